// The links of a simulated adapter: connectors (manufacturing page 7), the
// PHYs' error counters (SAS PHY page 1) and what clears and sets them (SAS IO
// unit control: clear a PHY's error log, the PHY loop-back test), the
// expanders (SAS expander pages 0 and 1) and the PCIe lanes (PCIe IO unit
// pages 0 and 1).
#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2PhyPages.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const Json& member(const Json& object, const char* name) {
    static const Json kNone = Json::object();
    auto it = object.find(name);
    return it != object.end() ? *it : kNone;
}

Json* phyOf(Json& adapter, uint32_t index) {
    auto phys = adapter.find("phys");
    if (phys == adapter.end() || !phys->is_array() || index >= phys->size())
        return nullptr;
    return &(*phys)[index];
}

uint8_t locationOf(const Json& connector) {
    const Json& value = member(connector, "location");
    if (value.is_string() && !isNumberLike(value))
        return locationCode(value.get_ref<const std::string&>());
    return static_cast<uint8_t>(toNumber(value));
}

bool listsPhy(const Json& connector, uint64_t phy) {
    for (const Json& p : member(connector, "phys")) {
        if (toNumber(p) == phy)
            return true;
    }
    return false;
}

// The expanders that answer expander pages: those whose PHY count the world gives.
std::vector<Json*> expanders(Json& adapter) {
    return expandersOf(adapter);
}

uint32_t expanderPhys(const Json& expander) {
    return static_cast<uint32_t>(number(expander, "phys"));
}

// What an expander's PHY is wired to.
struct Link {
    bool present = false;
    uint16_t handle = 0;
    uint32_t deviceInfo = 0;
    uint8_t attachedPhy = 0;
    uint8_t linkRate = 0x0B;
};

// An expander PHY's link: the expander's own "links" entry for it, else an
// adapter PHY attached to it, else a device whose parent it is on that PHY.
Link linkOf(Json& adapter, const Json& expander, uint32_t phy) {
    Link link;
    uint64_t handle = number(expander, "handle");
    for (const Json& entry : member(expander, "links")) {
        if (number(entry, "phy") != phy)
            continue;
        link.present = true;
        link.handle = static_cast<uint16_t>(number(entry, "handle"));
        Json* device = deviceByHandle(adapter, link.handle);
        link.deviceInfo =
            static_cast<uint32_t>(number(entry, "deviceInfo", device ? deviceInfoOf(*device) : 0));
        link.attachedPhy = static_cast<uint8_t>(number(entry, "attachedPhy"));
        link.linkRate = static_cast<uint8_t>(number(entry, "linkRate", 0x0B));
        return link;
    }
    auto phys = adapter.find("phys");
    if (phys != adapter.end() && phys->is_array()) {
        for (size_t i = 0; i < phys->size(); ++i) {
            const Json& own = (*phys)[i];
            if (number(own, "attachedHandle") == handle && number(own, "attachedPhy") == phy) {
                link.present = true;
                link.deviceInfo = static_cast<uint32_t>(number(own, "deviceInfo", 0x70)) | 0x1;
                link.attachedPhy = static_cast<uint8_t>(i);
                link.linkRate = static_cast<uint8_t>(number(own, "linkRate", 0x0B));
                return link;
            }
        }
    }
    if (const Json* device = deviceOnParentPhy(adapter, handle, phy)) {
        link.present = true;
        link.handle = static_cast<uint16_t>(number(*device, "handle"));
        link.deviceInfo = deviceInfoOf(*device);
        link.attachedPhy = static_cast<uint8_t>(number(*device, "attachedPhy"));
    }
    return link;
}

bool expanderPage0(Json& adapter, uint32_t address, Page* page) {
    uint32_t form = address & MPI2_PGAD_FORM_MASK;
    uint32_t handle = address & MPI2_PGAD_HANDLE_MASK;
    for (Json* expander : expanders(adapter)) {
        uint32_t own = static_cast<uint32_t>(number(*expander, "handle"));
        bool chosen = form == MPI2_SAS_EXPAND_PGAD_FORM_HNDL            ? own == handle
                      : form == MPI2_SAS_EXPAND_PGAD_FORM_GET_NEXT_HNDL ? handle == 0xFFFF || own > handle
                                                                        : false;
        if (!chosen)
            continue;
        page->bytes.assign(sizeof(MPI2_CONFIG_PAGE_EXPANDER_0), 0);
        ByteWriter w(page->bytes);
        w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, PhysicalPort), number(*expander, "port"));
        w.u16(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, EnclosureHandle), number(*expander, "enclosureHandle"));
        w.u64(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, SASAddressLow), sasAddressOf(*expander));
        w.u16(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, DevHandle), own);
        w.u16(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, ParentDevHandle), number(*expander, "parentHandle"));
        w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_0, NumPhys), expanderPhys(*expander));
        return true;
    }
    return false;
}

bool expanderPage1(Json& adapter, uint32_t address, Page* page) {
    uint32_t handle = address & MPI2_PGAD_HANDLE_MASK;
    uint32_t phy = (address & MPI2_PGAD_FORM_MASK) == MPI2_SAS_EXPAND_PGAD_FORM_HNDL_PHY_NUM
                       ? (address >> MPI2_SAS_EXPAND_PGAD_PHYNUM_SHIFT) & 0xFF
                       : 0;
    for (Json* expander : expanders(adapter)) {
        if (number(*expander, "handle") != handle)
            continue;
        if (phy >= expanderPhys(*expander))
            return false;
        Link link = linkOf(adapter, *expander, phy);
        page->bytes.assign(sizeof(MPI2_CONFIG_PAGE_EXPANDER_1), 0);
        ByteWriter w(page->bytes);
        w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, PhysicalPort), number(*expander, "port"));
        w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, NumPhys), expanderPhys(*expander));
        w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, Phy), phy);
        w.u16(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, ExpanderDevHandle), handle);
        w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, PhyIdentifier), phy);
        if (link.present) {
            w.u16(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, AttachedDevHandle), link.handle);
            w.u32(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, AttachedDeviceInfo), link.deviceInfo);
            w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, AttachedPhyIdentifier), link.attachedPhy);
            w.u8(offsetof(MPI2_CONFIG_PAGE_EXPANDER_1, NegotiatedLinkRate), link.linkRate);
        }
        return true;
    }
    return false;
}

void setCounters(Json& phy, const Json& counters) {
    Json errors = Json::object();
    for (const char* key : {"invalidDword", "runningDisparity", "lossDwordSync", "phyResetProblem"})
        errors[key] = number(counters, key);
    phy["errors"] = errors;
}

} // namespace

uint8_t locationCode(const std::string& name) {
    if (name == "internal")
        return MPI2_MANPAGE7_LOCATION_INTERNAL;
    if (name == "external")
        return MPI2_MANPAGE7_LOCATION_EXTERNAL;
    return 0;
}

// Manufacturing page 7: one connector entry per PHY, from the connector that
// lists the PHY (none: an empty entry).
bool manufacturingPage7(Json& adapter, Page* page) {
    const Json& connectors = member(adapter, "connectors");
    uint64_t numPhys = adapter.contains("phys") && adapter["phys"].is_array() ? adapter["phys"].size() : 0;
    for (const Json& connector : connectors) {
        for (const Json& p : member(connector, "phys"))
            numPhys = std::max<uint64_t>(numPhys, toNumber(p) + 1);
    }
    numPhys = std::min<uint64_t>(numPhys, 255);
    size_t head = offsetof(MPI2_CONFIG_PAGE_MAN_7, ConnectorInfo);
    size_t entry = sizeof(MPI2_MANPAGE7_CONNECTOR_INFO);
    page->bytes.assign(head + entry * (numPhys ? numPhys : 1), 0);
    ByteWriter w(page->bytes);
    w.text(offsetof(MPI2_CONFIG_PAGE_MAN_7, EnclosureName), 16, text(adapter, "enclosureName"));
    w.u8(offsetof(MPI2_CONFIG_PAGE_MAN_7, NumPhys), numPhys);
    for (uint64_t p = 0; p < numPhys; ++p) {
        for (const Json& connector : connectors) {
            if (!listsPhy(connector, p))
                continue;
            size_t at = head + entry * p;
            w.text(at + offsetof(MPI2_MANPAGE7_CONNECTOR_INFO, Connector), 16, text(connector, "name"));
            w.u8(at + offsetof(MPI2_MANPAGE7_CONNECTOR_INFO, Location), locationOf(connector));
            w.u8(at + offsetof(MPI2_MANPAGE7_CONNECTOR_INFO, ReceptacleID), number(connector, "receptacle"));
            w.u16(at + offsetof(MPI2_MANPAGE7_CONNECTOR_INFO, Slot), number(connector, "slot"));
            break;
        }
    }
    return true;
}

// SAS PHY page 1 (page address = PHY number): the PHY's "errors".
bool sasPhyPage1(Json& adapter, uint32_t address, Page* page) {
    Json* phy = phyOf(adapter, address);
    if (!phy)
        return false;
    const Json& errors = member(*phy, "errors");
    page->bytes.assign(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_1), 0);
    ByteWriter w(page->bytes);
    w.u32(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_1, InvalidDwordCount), number(errors, "invalidDword"));
    w.u32(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_1, RunningDisparityErrorCount),
          number(errors, "runningDisparity"));
    w.u32(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_1, LossDwordSynchCount), number(errors, "lossDwordSync"));
    w.u32(offsetof(MPI2_CONFIG_PAGE_SAS_PHY_1, PhyResetProblemCount), number(errors, "phyResetProblem"));
    return true;
}

bool expanderPage(Json& adapter, uint8_t pageNumber, uint32_t address, Page* page) {
    if (pageNumber == 0)
        return expanderPage0(adapter, address, page);
    return pageNumber == 1 && expanderPage1(adapter, address, page);
}

// PCIe IO unit pages 0 and 1 from "pcieLanes" (no member: no lanes).
bool pcieIoUnitPage(Json& adapter, uint8_t pageNumber, Page* page) {
    const Json& raw = member(adapter, "pcieLanes");
    const Json list = raw.is_array() ? raw : Json::array();
    size_t count = list.size();
    if (pageNumber == 0) {
        size_t head = offsetof(MPI26_CONFIG_PAGE_PIOUNIT_0, PhyData);
        size_t entry = sizeof(MPI26_PCIE_IO_UNIT0_PHY_DATA);
        page->bytes.assign(head + entry * (count ? count : 1), 0);
        ByteWriter w(page->bytes);
        w.u8(offsetof(MPI26_CONFIG_PAGE_PIOUNIT_0, NumPhys), count);
        for (size_t i = 0; i < count; ++i) {
            size_t at = head + entry * i;
            const Json& lane = list[i];
            w.u8(at + offsetof(MPI26_PCIE_IO_UNIT0_PHY_DATA, Link), number(lane, "link", i));
            w.u8(at + offsetof(MPI26_PCIE_IO_UNIT0_PHY_DATA, LinkFlags),
                 boolean(lane, "disabled") ? MPI26_PCIEIOUNIT0_LINKFLAGS_LINK_DISABLED : 0);
            w.u8(at + offsetof(MPI26_PCIE_IO_UNIT0_PHY_DATA, NegotiatedLinkRate), number(lane, "linkRate"));
            w.u16(at + offsetof(MPI26_PCIE_IO_UNIT0_PHY_DATA, AttachedDevHandle),
                  number(lane, "attachedHandle"));
        }
        return true;
    }
    if (pageNumber != 1)
        return false;
    size_t head = offsetof(MPI26_CONFIG_PAGE_PIOUNIT_1, PhyData);
    size_t entry = sizeof(MPI26_PCIE_IO_UNIT1_PHY_DATA);
    page->bytes.assign(head + entry * (count ? count : 1), 0);
    ByteWriter w(page->bytes);
    w.u8(offsetof(MPI26_CONFIG_PAGE_PIOUNIT_1, NumPhys), count);
    for (size_t i = 0; i < count; ++i) {
        size_t at = head + entry * i;
        w.u8(at + offsetof(MPI26_PCIE_IO_UNIT1_PHY_DATA, Link), number(list[i], "link", i));
        w.u8(at + offsetof(MPI26_PCIE_IO_UNIT1_PHY_DATA, MaxMinLinkRate),
             number(list[i], "maxLinkRate", 0x40));
    }
    return true;
}

// SAS IO unit control: clearing a PHY's error log zeroes its "errors"; the
// loop-back test leaves each PHY's "loopbackErrors" as its errors. A fault's
// IOCStatus answers instead and changes nothing.
bool answerIoUnitControl(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_SAS_IOUNIT_CONTROL_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    std::memcpy(&frame, request.frame, std::min<size_t>(sizeof(frame), request.frameSize));
    MPI2_SAS_IOUNIT_CONTROL_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.Operation = frame.Operation;
    reply.Function = MPI2_FUNCTION_SAS_IO_UNIT_CONTROL;
    reply.MsgLength = sizeof(reply) / 4;
    line["operation"] = frame.Operation;
    line["phy"] = frame.PhyNum;
    bool changed = false;
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (frame.Operation == MPI2_SAS_OP_PHY_CLEAR_ERROR_LOG) {
        if (Json* phy = phyOf(adapter, frame.PhyNum)) {
            setCounters(*phy, Json::object());
            changed = true;
        } else {
            reply.IOCStatus = MPI2_IOCSTATUS_INVALID_FIELD;
        }
    } else if (frame.Operation == MPI2_SAS_OP_PHY_LOOPBACK_TEST) {
        for (uint32_t i = 0; Json* phy = phyOf(adapter, i); ++i) {
            if (phy->contains("loopbackErrors")) {
                setCounters(*phy, (*phy)["loopbackErrors"]);
                changed = true;
            }
        }
    }
    line["iocStatus"] = hex32(reply.IOCStatus);
    if (reply.IOCLogInfo)
        line["logInfo"] = hex32(reply.IOCLogInfo);
    if (request.reply)
        std::memcpy(request.reply, &reply, std::min<size_t>(sizeof(reply), request.replySize));
    return changed;
}

} // namespace hba
} // namespace sim
