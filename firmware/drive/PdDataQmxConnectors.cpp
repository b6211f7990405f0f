// Connector names of a drive's ports: the names of the controller connectors
// whose PHYs (SAS) or lanes (NVMe) carry the port, and the port's width.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "firmware/drive/PdDataQmx.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/ConnectorText.h"
#include "output/DebugLog.h"

namespace {

enum : uint32_t {
    kMaxConnectors = 8,
    kLaneRecordSize = 392,
    kLaneEntriesOffset = 8,
    kLaneEntrySize = 16,
    kLaneMaxEntries = 24,
    kLaneConnectorByte = 11,
    kLanePortByte = 13,
};

void appendText(char* out, const char* format, const char* value) {
    size_t used = std::strlen(out);
    std::snprintf(out + used, used < 50 ? 50 - used : 0, format, value);
}

} // namespace

void PdDataQmx::collectConnector(uint8_t index, uint8_t connectorCount, uint8_t* list, uint8_t* distinct) {
    uint8_t entry = 0;
    while (entry < kMaxConnectors && entry < connectorCount && list[entry] != 0xFF && list[entry] != index)
        ++entry;
    if (entry < kMaxConnectors && list[entry] == 0xFF) {
        list[entry] = index;
        ++*distinct;
    }
}

// Appends to `out`, which the caller zeroed and which holds 50 bytes.
uint32_t PdDataQmx::getConnectorName(uint8_t port, char* out, uint8_t noWidth) {
    uint8_t interfaceType = pdInfo ? pdInfo->deviceInterfaceType : 0;
    debugLog(3, "Drive deviceID=%d (PdDataQmx::getConnectorName) value=0x%02X intf=%d", logDeviceId(), port,
             interfaceType);
    Adapter* adapter = nullptr;
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager)
        return kPdFailure;
    uint32_t status = static_cast<uint32_t>(manager->getAdapter(&adapter));
    if (status != 0)
        return status;
    if (!adapter || !out)
        return kPdFailure;
    uint8_t connectorCount = 0;
    adapter->getConnectorCount(&connectorCount);
    uint8_t list[kMaxConnectors];
    std::memset(list, 0xFF, sizeof(list));
    uint8_t width = 0;
    uint8_t distinct = 0;
    if (interfaceType != HX_PD_INTF_NVME) {
        uint32_t phyCount = 0;
        adapter->getPhyCount(&phyCount);
        for (uint32_t phy = 0; phy < phyCount; ++phy) {
            uint32_t phyPort = 0;
            uint32_t valid = 0;
            uint8_t connector = 0xFF;
            adapter->getSASPortNumber(phy, &phyPort);
            adapter->getSASPortNumberValid(phy, &valid);
            adapter->getConnectorIndex(phy, &connector);
            if (valid && phyPort == port) {
                ++width;
                collectConnector(connector, connectorCount, list, &distinct);
            }
        }
    } else {
        uint8_t* lanes = new (std::nothrow) uint8_t[kLaneRecordSize];
        if (lanes) {
            std::memset(lanes, 0, kLaneRecordSize);
            if (adapter->getAllLaneConnectionInfo(lanes) == 0) {
                uint32_t count = ByteReader(lanes, kLaneRecordSize).u32(0);
                if (count > kLaneMaxEntries)
                    count = kLaneMaxEntries;
                for (uint32_t k = 0; k < count; ++k) {
                    const uint8_t* entry = lanes + kLaneEntriesOffset + k * kLaneEntrySize;
                    bool valid = (entry[kLanePortByte] & 0x80) != 0;
                    uint8_t lanePort = (entry[kLanePortByte] >> 1) & 0x3F;
                    if (valid && lanePort == port) {
                        ++width;
                        collectConnector(entry[kLaneConnectorByte], connectorCount, list, &distinct);
                    }
                }
            }
            delete[] lanes;
        }
    }
    for (uint8_t i = 0; distinct > 1 && i + 1 < distinct; ++i) {
        for (uint8_t j = static_cast<uint8_t>(i + 1); j < distinct; ++j) {
            if (list[j] < list[i]) {
                uint8_t swap = list[i];
                list[i] = list[j];
                list[j] = swap;
            }
        }
    }
    for (uint8_t i = 0; i < distinct; ++i) {
        std::string text;
        std::string* name = &text;
        if (adapter->getConnectorName(list[i], &name) != 0 || !name)
            continue;
        // The adapter hands back a string of its own making: ours to free.
        if (name != &text) {
            text = *name;
            delete name;
            name = &text;
        }
        debugLog(4, "Drive deviceID=%d (PdDataQmx::getConnectorName) index=%d name=%s", logDeviceId(),
                 list[i], name->c_str());
        if (out[0] == '\0')
            appendText(out, "%s ", name->c_str());
        else if (std::strncmp(out, name->c_str(), name->size()) != 0)
            appendText(out, "& %s ", name->c_str());
    }
    if (noWidth != 1 && width != 0) {
        size_t used = std::strlen(out);
        std::snprintf(out + used, used < 50 ? 50 - used : 0, "x%d", width);
    }
    debugLog(4, "Drive deviceID=%d (PdDataQmx::getConnectorName) ret with connname=%s", logDeviceId(), out);
    return 0;
}

uint32_t PdDataQmx::splitConnectorName(const char* name, uint32_t* number) {
    debugLog(4, "Drive deviceID=%d (PdDataQmx::splitConnectorName) split=%s", logDeviceId(),
             name ? name : "");
    return firstConnectorNumber(name, number);
}

// Writes the joined text into `out` (30 bytes, as the callers provide).
uint32_t PdDataQmx::sortConName(const char* name1, const char* name2, char* out) {
    debugLog(4, "Drive deviceID=%d (PdDataQmx::sortConName) name1=%s name2=%s", logDeviceId(), name1, name2);
    joinConnectorNames(name1, name2, out, 30);
    return 0;
}
