// The SAS and PCIe side: connector mux settings (read, changed, written back),
// connectors, the PHY connection table, lanes, the link speed of a PHY, the
// PHY count of an expander and the PHY loop-back test. The mux, connector and
// PHY records are read once and held; counts in them are bounded by the
// entries the record has room for.
#include <cstring>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"

using adpq::mailbox;

// The mux getters dereference muxSettings straight after a 0 status from here, so each of them has
// to return early on any other status.
uint32_t AdapterDataQmx::getMuxInfo() {
    return loadRecord("getMuxInfo", HX_DCMD_SAS_CONFIG_MUX_GET, muxSettings);
}

uint32_t AdapterDataQmx::getConnectors() {
    return loadRecord("getConnectors", HX_DCMD_SAS_CONFIG_GET_CONNECTORS, connectors);
}

uint32_t AdapterDataQmx::getAllPhyConnections() {
    return loadRecord("getAllPhyConnections", HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, phyConnections);
}

namespace {
// The limit is the size of mode in bytes, which equals the number of entries as long as one entry
// is one byte. A wider entry type would need a division here, or the index checks would let reads
// run past the array.
uint32_t muxCount(const HX_SAS_MUX_INFO* mux) {
    uint32_t n = mux->count;
    return n < sizeof(mux->mode) ? n : static_cast<uint32_t>(sizeof(mux->mode));
}
uint32_t connectorCount(const HX_SAS_CONNECTORS* table) {
    return table->count < hxsas::kMaxConnectors ? table->count : static_cast<uint32_t>(hxsas::kMaxConnectors);
}
// The smaller of the firmware's count and kMaxPhys. This bounds the index in phyGet and, through
// getPhyCount, also sizes the loop-back buffer.
uint32_t phyCount(const HX_SAS_PHY_CONNECTIONS* table) {
    return table->count < hxsas::kMaxPhys ? table->count : static_cast<uint32_t>(hxsas::kMaxPhys);
}
} // namespace

uint32_t AdapterDataQmx::getMuxCount(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getMuxCount");
    uint32_t status = getMuxInfo();
    if (status != 0)
        return status;
    if (out)
        *out = static_cast<uint8_t>(muxCount(muxSettings));
    return 0;
}

// Valid indexes run from 0 to count - 1: with a count of 4, index 4 fails and mode is left as it
// was. A null mode turns the call into a plain range check.
uint32_t AdapterDataQmx::getMuxMode(uint8_t* mode, uint8_t index) {
    DebugScope scope("AdapterDataQmx::getMuxMode");
    uint8_t count = 0;
    uint32_t status = getMuxCount(&count);
    if (status != 0)
        return status;
    if (index >= count)
        return kAdpFailure;
    if (mode)
        *mode = muxSettings->mode[index];
    return 0;
}

// Edits the held record in memory; nothing is sent until endMuxModeUpdate. beginMuxModeUpdate has
// to come first, because without a loaded record this fails instead of reading one.
uint32_t AdapterDataQmx::setMuxMode(uint8_t mode, uint8_t index) {
    DebugScope scope("AdapterDataQmx::setMuxMode");
    if (!muxSettings)
        return kAdpFailure;
    uint8_t count = 0;
    uint32_t status = getMuxCount(&count);
    if (status != 0)
        return status;
    // Zero is refused both as the new value and as the value being replaced. An entry holding 3
    // can become 5 but not 0, and an entry holding 0 cannot be changed here.
    if (index >= count || mode == 0 || muxSettings->mode[index] == 0)
        return kAdpFailure;
    muxSettings->mode[index] = mode;
    muxDirty = 1;
    return 0;
}

uint32_t AdapterDataQmx::beginMuxModeUpdate() {
    return getMuxInfo();
}

// Closes the sequence begin, set, end. The whole record is sent, not just the changed entries, so
// several setMuxMode calls cost one command, and a sequence that changed nothing returns 0 without
// a command.
uint32_t AdapterDataQmx::endMuxModeUpdate() {
    if (!muxSettings)
        return kAdpFailure;
    if (muxDirty != 1)
        return 0;
    muxDirty = 0;
    return sendSized(HX_DCMD_SAS_CONFIG_MUX_SET, mailbox(), muxSettings, 0, sizeof(HX_SAS_MUX_INFO));
}

uint32_t AdapterDataQmx::getConnectorCount(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getConnectorCount");
    uint32_t status = getConnectors();
    if (status != 0)
        return status;
    if (out)
        *out = static_cast<uint8_t>(connectorCount(connectors));
    return 0;
}

uint32_t AdapterDataQmx::getConnectorLocation(uint8_t index, uint8_t* location) {
    DebugScope scope("AdapterDataQmx::getConnectorLocation");
    uint32_t status = getConnectors();
    if (status != 0)
        return status;
    if (index >= connectorCount(connectors))
        return kAdpFailure;
    if (location)
        *location = connectors->connectors[index].location;
    return 0;
}

// On success the caller owns the new string and has to delete it. If the connector record cannot
// be read, *name is left untouched, while a bad index sets it to null.
uint32_t AdapterDataQmx::getConnectorName(uint8_t index, std::string** name) {
    DebugScope scope("AdapterDataQmx::getConnectorName");
    uint32_t status = getConnectors();
    if (status != 0)
        return status;
    if (!name)
        return kAdpFailure;
    if (index >= connectorCount(connectors)) {
        *name = nullptr;
        return kAdpFailure;
    }
    // The name may fill its field with no terminator, so strnlen stops at the field width instead
    // of running into the next member.
    const HX_SAS_CONNECTOR& entry = connectors->connectors[index];
    *name = new (std::nothrow) std::string(entry.name, strnlen(entry.name, sizeof(entry.name)));
    if (!*name)
        return kAdpFailure;
    return 0;
}

// Copies the record whole, so out must have room for sizeof(HX_SAS_CONNECTORS). The count in the
// copy is the firmware's own, not the bounded one that getConnectorCount reports.
uint32_t AdapterDataQmx::getConnectorsValue(void* out) {
    DebugScope scope("AdapterDataQmx::getConnectorsValue");
    uint32_t status = getConnectors();
    if (status != 0)
        return status;
    if (out)
        std::memcpy(out, connectors, sizeof(HX_SAS_CONNECTORS));
    return 0;
}

uint32_t AdapterDataQmx::getPhyCount(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::getPhyCount");
    uint32_t status = getAllPhyConnections();
    if (status != 0)
        return status;
    if (out)
        *out = phyCount(phyConnections);
    return 0;
}

// Shared body of the per-PHY getters: load the table, check the PHY number, then let read pick the
// value out of one entry. The callers name Out explicitly because it could not be deduced from a
// lambda; with it fixed, a lambda without captures converts to the function pointer.
template <typename Out>
uint32_t AdapterDataQmx::phyGet(const char* name, uint32_t phy, Out* out,
                                Out (*read)(const HX_SAS_PHY_CONNECTION&)) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    uint32_t status = getAllPhyConnections();
    if (status != 0)
        return status;
    if (phy >= phyCount(phyConnections))
        return kAdpFailure;
    if (out)
        *out = read(phyConnections->phys[phy]);
    return 0;
}

namespace {
// Bits 16 to 23 of portWord. The valid bit and the link speed are taken from this byte, while the
// port number is cut from the full word because it straddles the byte boundary.
uint8_t portByte(const HX_SAS_PHY_CONNECTION& e) {
    return static_cast<uint8_t>(e.portWord >> 16);
}
} // namespace

uint32_t AdapterDataQmx::isPhyDisable(uint32_t phy, uint8_t* out) {
    return phyGet<uint8_t>("isPhyDisable", phy, out, [](const HX_SAS_PHY_CONNECTION& e) -> uint8_t {
        return e.connectorIndex == hxsas::kConnectorDisabled ? 1 : 0;
    });
}
uint32_t AdapterDataQmx::getConnectorIndex(uint32_t phy, uint8_t* out) {
    return phyGet<uint8_t>("getConnectorIndex", phy, out,
                           [](const HX_SAS_PHY_CONNECTION& e) -> uint8_t { return e.connectorIndex; });
}
// Six bits, 11 to 16 of portWord. With portWord 0x221800 the shift gives 0x443 and the mask leaves
// port 3; the same word has portByte 0x22, hence valid 1 and link speed 8.
uint32_t AdapterDataQmx::getSASPortNumber(uint32_t phy, uint32_t* out) {
    return phyGet<uint32_t>("getSASPortNumber", phy, out, [](const HX_SAS_PHY_CONNECTION& e) -> uint32_t {
        return (e.portWord >> 11) & 0x3F;
    });
}
uint32_t AdapterDataQmx::getSASPortNumberValid(uint32_t phy, uint32_t* out) {
    return phyGet<uint32_t>(
        "getSASPortNumberValid", phy, out,
        [](const HX_SAS_PHY_CONNECTION& e) -> uint32_t { return (portByte(e) >> 1) & 1u; });
}
uint32_t AdapterDataQmx::getLinkSpeed(uint32_t phy, uint32_t* out) {
    return phyGet<uint32_t>("getLinkSpeed", phy, out, [](const HX_SAS_PHY_CONNECTION& e) -> uint32_t {
        return (portByte(e) >> 2) & 0x3F;
    });
}
// Joins two fields into one value, first in the low 32 bits and second in the high 32. The cast of
// second comes before the shift, since shifting a 32-bit value by 32 is undefined.
uint32_t AdapterDataQmx::getLaneConnectionInfo(uint32_t phy, uint64_t* out) {
    return phyGet<uint64_t>(
        "getLaneConnectionInfo", phy, out, [](const HX_SAS_PHY_CONNECTION& e) -> uint64_t {
            return static_cast<uint64_t>(e.first) | (static_cast<uint64_t>(e.second) << 32);
        });
}
// The connector byte of the PHY's entry (the value the mux displays use).
uint32_t AdapterDataQmx::getPhyConnection(uint8_t* out, uint8_t phy) {
    return phyGet<uint8_t>("getPhyConnection", phy, out,
                           [](const HX_SAS_PHY_CONNECTION& e) -> uint8_t { return e.connectorIndex; });
}

// Byte 0 of the mailbox carries the PHY and byte 1 the speed, so both are cut to 8 bits. The PHY
// number is not compared with the PHY table, and the held phyConnections record is not changed.
uint32_t AdapterDataQmx::setLinkSpeed(uint32_t phy, uint32_t speed) {
    DebugScope scope("AdapterDataQmx::setLinkSpeed");
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = static_cast<uint8_t>(phy);
    mbox.b[1] = static_cast<uint8_t>(speed);
    return sendSized(HX_DCMD_SAS_CONFIG_SET_LINK_SPEED, mbox, nullptr, 0, 0);
}

// The caller's buffer must hold kLaneTableSize bytes, as no size is passed in to check against.
uint32_t AdapterDataQmx::getAllLaneConnectionInfo(void* buffer) {
    DebugScope scope("AdapterDataQmx::getAllLaneConnectionInfo");
    if (!buffer)
        return kAdpFailure;
    uint32_t status =
        sendSized(HX_DCMD_PCIE_GET_LANE_CONNECTIONS, mailbox(), buffer, 0, hxsas::kLaneTableSize);
    return status;
}

// Fetches the complete lane table into a temporary buffer for one entry, so a caller that wants
// many lanes does better with getAllLaneConnectionInfo. entry needs room for kLaneEntrySize bytes.
uint32_t AdapterDataQmx::getLaneConnectionInfo(void* entry, uint8_t lane) {
    DebugScope scope("AdapterDataQmx::getLaneConnectionInfo");
    uint8_t* table = new (std::nothrow) uint8_t[hxsas::kLaneTableSize];
    if (!table)
        return kAdpFailure;
    std::memset(table, 0, hxsas::kLaneTableSize);
    AdapterData& self = *this;
    uint32_t status = self.getAllLaneConnectionInfo(table);
    if (status == 0) {
        // The table starts with a little-endian count and its entries begin at byte 8. The count
        // is capped before it is compared with lane, which keeps the copy inside the buffer
        // whatever the firmware reports.
        uint32_t count = loadLe32(table);
        if (count > hxsas::kLaneEntries)
            count = hxsas::kLaneEntries;
        if (lane < count && entry)
            std::memcpy(entry, table + 8 + lane * hxsas::kLaneEntrySize, hxsas::kLaneEntrySize);
    }
    delete[] table;
    return status;
}

// Asks the expander itself with an SMP request instead of a controller command. If a buffer cannot
// be allocated or there is no controller, count is not written; once the request has run, it holds
// the answer or 0.
uint32_t AdapterDataQmx::GetExpanderNumPhy(uint64_t sasAddress, uint8_t* count) {
    DebugScope scope("AdapterDataQmx::GetExpanderNumPhy");
    const uint32_t kRequest = 4, kResponse = 1032;
    uint8_t* request = new (std::nothrow) uint8_t[kRequest];
    uint8_t* response = new (std::nothrow) uint8_t[kResponse];
    uint32_t status = kAdpFailure;
    if (request && response && controller) {
        std::memset(request, 0, kRequest);
        std::memset(response, 0, kResponse);
        // The other three bytes stay zero from the memset, and function code 0 is what makes this
        // frame REPORT GENERAL.
        request[0] = 0x40; // SMP frame, REPORT GENERAL
        // The address goes in as two halves, low first: 0x1122334455667788 becomes 0x55667788 and
        // 0x11223344.
        SMPQmxDpParams params(7, static_cast<uint32_t>(sasAddress), static_cast<uint32_t>(sasAddress >> 32),
                              3, request, response, kRequest, kResponse, 0, 64, 0, 0, 0);
        status = static_cast<uint32_t>(controller->execute(&params));
        // Byte 9 of a REPORT GENERAL response is the number of PHYs.
        if (count)
            *count = status == 0 ? response[9] : 0;
    }
    delete[] request;
    delete[] response;
    return status;
}

// The codes are single bits, not a running number, so 3 is not a speed and falls to "N/A". The
// strings are literals and must not be freed.
const char* AdapterDataQmx::GetSASPhyLinkSpeed(uint8_t code) {
    switch (code) {
    case 0:
        return "No limit";
    case 1:
        return "1.5 Gbps";
    case 2:
        return "3.0 Gbps";
    case 4:
        return "6.0 Gbps";
    case 8:
        return "12.0 Gbps";
    default:
        return "N/A";
    }
}

// The status has to be checked before passed: passed is set to 1 up front, and it stays 1 when the
// test could not be run. Both rows and passed may be null.
uint32_t AdapterDataQmx::startDiagPhyLoopBackTest(uint32_t mode, json::Array* rows, uint8_t* passed) {
    DebugScope scope("AdapterDataQmx::startDiagPhyLoopBackTest");
    if (passed)
        *passed = 1;
    uint32_t count = 0;
    if (getPhyCount(&count) != 0)
        return kAdpFailure;
    // One result entry for each PHY in the connection table, behind a fixed head. The same count
    // later caps the loop over the results.
    uint32_t size = hxsas::kLoopbackHead + hxsas::kLoopbackEntry * count;
    uint8_t* buffer = new (std::nothrow) uint8_t[size];
    if (!buffer)
        return kAdpFailure;
    std::memset(buffer, 0, size);
    // The buffer begins with its own total size. This must follow the memset, which would wipe it.
    storeLe32(buffer, size);
    uint32_t status = kAdpFailure;
    if (controller) {
        HX_DCMD_MBOX mbox = mailbox();
        mbox.b[0] = static_cast<uint8_t>(mode);
        DcmdQmxDpPrvParams params(HX_DCMD_CTRL_PHY_LOOPBACK_TEST, mbox, buffer, size);
        params.setBufferSize(size);
        status = static_cast<uint32_t>(controller->execute(&params));
    }
    if (status == 0) {
        // The firmware's entry count never reaches past the PHYs the buffer was made for.
        uint32_t entries = buffer[hxsas::kLoopbackCount];
        if (entries > count)
            entries = count;
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = buffer + hxsas::kLoopbackHead + i * hxsas::kLoopbackEntry;
            // Entries with bit 0 set are passed over completely: they add no row and cannot fail
            // the test. Row numbers may therefore have gaps, such as Phy 0 and 2 when entry 1 is
            // skipped.
            if (e[0] & 1u)
                continue;
            // Comes before the check of rows so that a caller who wants just the verdict still
            // gets it. One nonzero result byte is enough to turn the verdict to 0, and nothing
            // later sets it back.
            if (e[1] != 0 && passed)
                *passed = 0;
            if (!rows)
                continue;
            json::Object row;
            row["Phy"] = json::Number(i);
            // The rate is a 16-bit field of which the low byte is looked up, so 0x0008 shows as
            // "12.0 Gbps".
            row["PhysicalLinkRate"] = json::String(GetSASPhyLinkSpeed(static_cast<uint8_t>(loadLe16(e + 2))));
            row["InvalidDword"] = json::Number(loadLe32(e + 4));
            row["DisparityErrors"] = json::Number(loadLe32(e + 8));
            row["LossDwordSync"] = json::Number(loadLe32(e + 12));
            row["PhyResetProblem"] = json::Number(loadLe32(e + 16));
            rows->Insert(row);
        }
    }
    delete[] buffer;
    return status;
}
