// Connector texts of an enclosure: the names of the controller connectors
// whose PHYs serve each path of the enclosure, with the lane count, and for an
// enclosure reached over two paths both texts joined in order.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/Globals.h"
#include "commands/enclosure/ShowEncInfoCp.h"
#include "firmware/records/HxPdInfo.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/ConnectorText.h"
#include "output/DebugScope.h"

namespace {
// The drive record buffer is kPdInfoSize bytes, and kMaxConnectorSlots caps how many different
// connectors one path's text can name.
enum : uint32_t { kPdInfoSize = 512, kMaxConnectorSlots = 8 };

// Appends to out without passing its room.
void append(char* out, size_t room, const char* format, const char* name, int lanes) {
    size_t used = std::strlen(out);
    // With one byte or less left there is room only for the terminator, so the text stays as it
    // is. Leaving here also keeps room - used from wrapping to a huge size when used exceeds room.
    if (used + 1 >= room)
        return;
    // The lane count is passed for every format. A format with only %s ignores the surplus
    // argument, so callers without a count pass 0.
    std::snprintf(out + used, room - used, format, name, lanes);
}

void copyText(char* out, size_t room, const char* text) {
    std::snprintf(out, room, "%s", text);
}
} // namespace

int ShowEncInfoCp::getFirstNumber(const char* text, uint32_t* number) {
    DebugScope scope("ShowEncInfoCp::getFirstNumber");
    return scope.exit(static_cast<int>(firstConnectorNumber(text, number)));
}

int ShowEncInfoCp::joinConnectorTexts(const char* a, const char* b, char* out, size_t room) {
    DebugScope scope("ShowEncInfoCp::joinConnectorTexts");
    joinConnectorNames(a, b, out, room);
    return scope.exit(0);
}

// Builds the text of one path by scanning every PHY of the controller, keeping those attached to
// something on sasPort, collecting their distinct connectors and then looking up each name. When
// no name is found, out is left untouched, so the caller must hand in an initialised buffer.
void ShowEncInfoCp::getPortConnectorText(Adapter* adapter, uint8_t sasPort, char* out, size_t room) {
    DebugScope scope("ShowEncInfoCp::getPortConnectorText");
    if (!adapter)
        return;
    uint32_t phyCount = 0;
    uint8_t connectorCount = 0;
    adapter->getPhyCount(&phyCount);
    adapter->getConnectorCount(&connectorCount);
    // One slot per controller connector, never more than the record holds.
    uint8_t slots = connectorCount < kMaxConnectorSlots ? connectorCount : uint8_t(kMaxConnectorSlots);
    uint8_t list[kMaxConnectorSlots];
    // 0xFF marks a free slot. A PHY without a connector reports the same value, which is why such
    // PHYs are skipped before the slot search.
    std::memset(list, 0xFF, sizeof(list));
    int lanes = 0;
    uint8_t distinct = 0;
    for (uint32_t phy = 0; phy < phyCount; ++phy) {
        // The three values are reset for each PHY because the results of the getters are not
        // checked. If the lane query writes nothing, attached stays 0 and the PHY is passed over.
        uint32_t port = 0;
        uint8_t connector = 0xFF;
        uint64_t attached = 0;
        adapter->getSASPortNumber(phy, &port);
        adapter->getConnectorIndex(phy, &connector);
        adapter->getLaneConnectionInfo(phy, &attached);
        if (attached == 0 || port != sasPort)
            continue;
        // Lanes are counted before the connector test, so a PHY that names no connector still
        // widens the path.
        ++lanes;
        if (connector == 0xFF)
            continue; // a PHY without a connector names none
        uint8_t slot = 0;
        // The search stops at the connector's own slot, at the first free slot or at the end.
        // Connectors 1, 1, 0, 0 give the list {1, 0} with distinct 2 and lanes 4. A new connector
        // that finds no free slot is dropped from the text.
        while (slot < slots && list[slot] != 0xFF && list[slot] != connector)
            ++slot;
        if (slot < slots && list[slot] == 0xFF) {
            list[slot] = connector;
            ++distinct;
        }
    }
    // Bubble sort of the used slots, so that names appear in connector order and not in PHY order:
    // {1, 0} becomes {0, 1}.
    for (uint8_t i = 0; distinct > 1 && i + 1 < distinct; ++i) {
        for (uint8_t j = 0; j + 1 < distinct - i; ++j) {
            if (list[j] > list[j + 1]) {
                uint8_t swap = list[j];
                list[j] = list[j + 1];
                list[j + 1] = swap;
            }
        }
    }
    char text[kPortTextRoom] = {};
    bool started = false;
    for (uint8_t j = 0; j < distinct; ++j) {
        std::string* name = nullptr;
        if (adapter->getConnectorName(list[j], &name) != 0 || !name) {
            delete name;
            continue;
        }
        if (!started) {
            // With names C0 and C1 and eight lanes, the pieces "C0 " and "& C1 x8" make "C0 & C1
            // x8". A lone connector gives "C0 x8". The OEM wording leaves the lane count out.
            if (distinct >= 2 || gOemWording)
                append(text, sizeof(text), "%s ", name->c_str(), 0);
            else
                append(text, sizeof(text), "%s x%d", name->c_str(), lanes);
            started = true;
        } else if (gOemWording) {
            append(text, sizeof(text), "& %s ", name->c_str(), 0);
        } else {
            append(text, sizeof(text), "& %s x%d", name->c_str(), lanes);
        }
        // The name string belongs to this loop once it is returned, so both the skip path and this
        // one delete it.
        delete name;
    }
    if (started)
        copyText(out, room, text);
}

// Turns the drive record of one enclosure device into a text: one port text for each path with a
// SAS address, joined when both exist. If the adapter, the memory or the record is not available
// it returns early and out keeps its content.
void ShowEncInfoCp::getDeviceConnectorText(CommandContext& context, uint16_t deviceId, char* out,
                                           size_t room) {
    DebugScope scope("ShowEncInfoCp::getDeviceConnectorText");
    RaidManager* rm = context.manager;
    Adapter* adapter = nullptr;
    if (context.getAdapter(&adapter) != 0 || !adapter)
        return;
    uint8_t* info = new (std::nothrow) uint8_t[kPdInfoSize]();
    if (!info)
        return;
    if (rm->getEnclPDInfo(deviceId, info) != 0) {
        delete[] info;
        return;
    }
    const HX_PD_INFO* pd = reinterpret_cast<const HX_PD_INFO*>(info);
    uint8_t more8 = 0;
    uint8_t more16 = 0;
    // A failed query counts as "no", whatever it left in the flag.
    if (adapter->moreThan8Phys(&more8) != 0)
        more8 = 0;
    if (adapter->moreThan16Phys(&more16) != 0)
        more16 = 0;
    char a[kPortTextRoom] = {};
    char b[kPortTextRoom] = {};
    bool haveA = false;
    bool haveB = false;
    if (more16 || more8) {
        // Controllers with more than 16 PHYs use a full byte per path. Otherwise both ports share
        // one byte, low nibble first: 0x21 means port 1 for the first path and port 2 for the
        // second.
        uint8_t port0 = more16 ? pd->pathPortNumber[0] : pd->connectedPortNumbers & 0x0F;
        uint8_t port1 = more16 ? pd->pathPortNumber[1] : pd->connectedPortNumbers >> 4;
        // The SAS address decides whether the path exists. haveA is set even if the port text
        // comes back empty, so "Internal" stands only for a device with no usable path.
        if (pd->sasAddr[0] != 0) {
            getPortConnectorText(adapter, port0, a, sizeof(a));
            haveA = true;
        }
        if (pd->sasAddr[1] != 0) {
            getPortConnectorText(adapter, port1, b, sizeof(b));
            haveB = true;
        }
    }
    // pd points into this buffer, so ports and addresses must be used before it is released.
    delete[] info;
    if (haveA && haveB)
        joinConnectorTexts(a, b, out, room);
    else if (haveA)
        copyText(out, room, a);
    else if (haveB)
        copyText(out, room, b);
    else
        copyText(out, room, "Internal");
}

// Every failure on the way, including missing firmware support for either feature, answers false,
// which makes the callers treat the enclosure as single path.
bool ShowEncInfoCp::isEnclMultipath(CommandContext& context, uint16_t deviceId) {
    DebugScope scope("ShowEncInfoCp::isEnclMultipath");
    RaidManager* rm = context.manager;
    Adapter* adapter = nullptr;
    if (context.getAdapter(&adapter) != 0 || !adapter)
        return false;
    uint8_t enumeration = 0;
    uint8_t partners = 0;
    if (adapter->isEnclEnumSupported(&enumeration) != 0 ||
        adapter->isEnclPartnerDevIdSupported(&partners) != 0 || !enumeration || !partners)
        return false;
    uint8_t* info = new (std::nothrow) uint8_t[kPdInfoSize]();
    if (!info)
        return false;
    bool multipath = false;
    if (rm->getEnclPDInfo(deviceId, info) == 0) {
        const HX_PD_INFO* pd = reinterpret_cast<const HX_PD_INFO*>(info);
        // Either sign is enough: a partner device id, or a connector recorded for both paths of
        // the device itself.
        multipath =
            pd->enclPartnerDevId != HX_PD_NO_PARTNER ||
            (pd->connectorIndex[0] != HX_PD_NO_CONNECTOR && pd->connectorIndex[1] != HX_PD_NO_CONNECTOR);
    }
    delete[] info;
    return multipath;
}

void ShowEncInfoCp::getEnclConnectorText(CommandContext& context, uint16_t deviceId, uint16_t partnerDeviceId,
                                         char* out, size_t room) {
    DebugScope scope("ShowEncInfoCp::getEnclConnectorText");
    char own[kDeviceTextRoom] = {};
    char partner[kPartnerTextRoom] = {};
    getDeviceConnectorText(context, deviceId, own, sizeof(own));
    // No partner has no drive record to read: its text stays empty.
    if (partnerDeviceId != HX_PD_NO_PARTNER)
        getDeviceConnectorText(context, partnerDeviceId, partner, sizeof(partner));
    // The partner's text is used only for a multipath enclosure. Both buffers start zeroed because
    // getDeviceConnectorText may return without writing.
    if (isEnclMultipath(context, deviceId))
        joinConnectorTexts(own, partner, out, room);
    else
        copyText(out, room, own);
}
