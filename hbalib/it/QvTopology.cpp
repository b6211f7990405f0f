// SAS and NVMe topology behind one adapter (QV_GET_TOPOLOGY_INFO): the
// adapter's PHYs, then each expander depth first, one record per expander and
// per end device, linked by byte offsets in one buffer. The walk remembers the
// expanders, expander PHYs and drives it reached, so that wide ports, loops and
// dual-ported drives give one record each.
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2PhyPages.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDriveList.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPassthru.h"
#include "hbalib/it/QvPhy.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaHandleWalk.h"
#include "hbalib/port/HbaTopologyWalk.h"
#include "transport/abi/HxLibRecords.h"

namespace {

enum : uint32_t {
    kWorkBufferSize = 45096,
    kNone = HBA_TOPO_NONE,
    kSmpBlockSize = 60,
    kSmpResponseLength = 32,
    kSmpRequestLength = 4,
};

// One per command: the work buffer and what the walk has reached.
typedef HbaTopologyWalk CTopologyDiscovery;

bool isExpander(uint8_t type) {
    return HbaTopoIsExpander(type);
}
uint8_t protocolFlags(uint32_t deviceInfo) {
    return HbaTopoProtocolFlags(deviceInfo);
}
HX_TOPO_EXPANDER* expanderAt(CTopologyDiscovery* t, uint32_t offset) {
    return HbaTopoExpanderAt(t, offset);
}
HX_TOPO_EXPANDER_PHY* expanderPhy(CTopologyDiscovery* t, uint32_t offset, uint32_t p) {
    return HbaTopoExpanderPhy(t, offset, p);
}

bool IsExpVisited(CTopologyDiscovery* t, uint64_t address) {
    HbaExpanderSlot* slot = HbaTopoSlotOf(t, address);
    if (!slot) {
        QvDebugLog(QV_DBG_ERROR, "IsExpVisited: expander not in the table");
        return false;
    }
    return slot->visited != 0;
}

void SetExpanderVisited(CTopologyDiscovery* t, uint64_t address) {
    if (HbaExpanderSlot* slot = HbaTopoSlotOf(t, address))
        slot->visited = 1;
    else
        QvDebugLog(QV_DBG_ERROR, "SetExpanderVisited: expander not in the table");
}

uint8_t IsExpPhyVisited(CTopologyDiscovery* t, uint64_t address, uint32_t phy) {
    return HbaTopoIsExpPhyVisited(t, address, phy);
}
void SetExpanderPhyVisited(CTopologyDiscovery* t, uint64_t address, uint32_t phy) {
    HbaTopoSetExpanderPhyVisited(t, address, phy);
}

uint32_t GetExpanderNumPhy(CTopologyDiscovery* t, uint64_t address) {
    uint8_t block[kSmpBlockSize];
    std::memset(block, 0, sizeof(block));
    std::memcpy(block + QV_SMP_PT_SAS_ADDRESS, &address, 8);
    uint32_t responseLength = kSmpResponseLength, requestLength = kSmpRequestLength;
    std::memcpy(block + QV_SMP_PT_RESPONSE_LENGTH, &responseLength, 4);
    std::memcpy(block + QV_SMP_PT_REQUEST_LENGTH, &requestLength, 4);
    uint8_t* request = block + QV_SMP_PT_HEADER + kSmpResponseLength;
    request[0] = 0x40; // SMP frame type
    request[1] = 0x00; // REPORT GENERAL
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_PASSTHRU_CMD_TYPE;
    record.cmd = QV_SMP_PASSTHRU;
    record.ctrlId = t->ctrlId;
    record.dataSize = sizeof(block); // header, response area and request
    record.pData = block;
    uint32_t status = SendSMPPassthru(&record);
    if (status != 0) {
        QvDebugLog(QV_DBG_ERROR,
                   status == QV_ERR_INVALID_CTRL ? "Invalid controller" : "REPORT GENERAL failed 0x%x",
                   status);
        return 0;
    }
    const uint8_t* response = block + QV_SMP_PT_HEADER;
    return response[2] == 0 ? response[9] : 0;
}

void logLine(const char* text) {
    QvDebugLog(QV_DBG_ERROR, "%s", text);
}

// What the IT library's walk gives the shared record makers.
class ItTopoRecords final : public HbaTopoRecordKind {
public:
    uint32_t numPhys(HbaTopologyWalk* t, uint64_t address) const override {
        return GetExpanderNumPhy(t, address);
    }
    void log(const char* text) const override { logLine(text); }
    uint32_t bufferSize() const override { return kWorkBufferSize; }
    bool endOnFailure() const override { return true; }
};

const ItTopoRecords kRecords{};

// The SAS address behind a device handle: a drive of the cache, else an expander.
uint32_t attachedAddress(CTopologyDiscovery* t, uint16_t handle, QvPageBuffer* page, uint64_t* address) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, t->ctrlId);
    QV_PD_ENTRY* entry = ctrl ? GetPdInfoByDeviceHandle(&ctrl->pdInfo, handle) : nullptr;
    if (entry) {
        *address = entry->sasAddr[0];
        return 0;
    }
    // A drive's second port: the address of that port, so that the record's
    // second path names it.
    entry = ctrl ? GetPdInfoByAltDeviceHandle(&ctrl->pdInfo, handle) : nullptr;
    if (entry) {
        *address = entry->sasAddr[1] ? entry->sasAddr[1] : entry->sasAddr[0];
        return 0;
    }
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = t->ctrlId;
    sel.handle = handle;
    sel.form = QV_EXP_FORM_HANDLE;
    page->clear();
    uint32_t status = GetSASExpanderPage0(&sel, &page->data);
    if (status != 0)
        return status;
    MPI2_CONFIG_PAGE_EXPANDER_0 expander;
    std::memcpy(&expander, page->data, sizeof(expander));
    *address = (static_cast<uint64_t>(expander.SASAddressHigh) << 32) | expander.SASAddressLow;
    return 0;
}

uint32_t VisitExpander(uint32_t ctrlId, CTopologyDiscovery* t, uint32_t offset) {
    QvTrace trace("CTopologyDiscovery::VisitExpander", HbaScopeLines::EntryOnly);
    HX_TOPO_EXPANDER* record = expanderAt(t, offset);
    if (!record || record->sasAddress == 0)
        return QV_ERR_NULL_POINTER;
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return QV_ERR_INVALID_CTRL;
    QvPageBuffer page0(QV_EXPANDER_PAGE0_SIZE), other0(QV_EXPANDER_PAGE0_SIZE), page1(QV_EXPANDER_PAGE1_SIZE);
    if (!page0.data || !other0.data || !page1.data)
        return QV_ERR_MEMORY_ALLOC;
    uint64_t address = record->sasAddress;
    uint8_t ownType = record->type;
    uint32_t numPhys = record->numPhys;
    SetExpanderVisited(t, address);

    // The expander's handle: walk the expanders until its address comes up.
    HbaHandleWalk walk;
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = ctrlId;
    sel.form = QV_EXP_FORM_NEXT;
    MPI2_CONFIG_PAGE_EXPANDER_0 expander;
    for (;;) {
        sel.handle = walk.after();
        page0.clear();
        uint32_t status = GetSASExpanderPage0(&sel, &page0.data);
        if (status != 0)
            return status;
        std::memcpy(&expander, page0.data, sizeof(expander));
        if (!walk.moveTo(expander.DevHandle))
            return HBA_WALK_END;
        uint64_t found = (static_cast<uint64_t>(expander.SASAddressHigh) << 32) | expander.SASAddressLow;
        if (found == address)
            break;
    }
    uint16_t handle = expander.DevHandle;

    if (expander.NumPhys != 0 && numPhys != 0) {
        for (uint32_t p = 0; p < numPhys; ++p) {
            uint8_t visited = IsExpPhyVisited(t, address, p);
            if (visited == 0xFF)
                return QV_ERR_INVALID_PARAM;
            if (visited)
                continue;
            devSel phySel;
            std::memset(&phySel, 0, sizeof(phySel));
            phySel.ctrlId = ctrlId;
            phySel.handle = handle;
            phySel.phyNum = static_cast<uint8_t>(p);
            phySel.form = QV_EXP_FORM_HANDLE_PHY;
            page1.clear();
            uint32_t status = GetSASExpanderPage1(&phySel, &page1.data);
            if (status != 0)
                return status;
            MPI2_CONFIG_PAGE_EXPANDER_1 link;
            std::memcpy(&link, page1.data, sizeof(link));
            uint8_t type =
                HbaTopoDeviceType(kRecords, link.AttachedDeviceInfo & MPI2_SAS_DEVICE_INFO_MASK_DEVICE_TYPE);
            HX_TOPO_EXPANDER_PHY* phy = expanderPhy(t, offset, p);
            phy->attachedType = type;
            phy->attachedPhy = link.AttachedPhyIdentifier;
            SetExpanderPhyVisited(t, address, p);
            uint32_t target = t->end;
            if (type != HX_TOPO_NONE) {
                uint64_t attached = 0;
                status = attachedAddress(t, link.AttachedDevHandle, &other0, &attached);
                if (status != 0)
                    return status;
                uint8_t protocol = protocolFlags(link.AttachedDeviceInfo);
                if (isExpander(type))
                    target = HbaTopoReachExpander(kRecords, t, attached, type, protocol,
                                                  link.AttachedPhyIdentifier, ownType,
                                                  static_cast<uint8_t>(p), static_cast<uint16_t>(offset));
                else
                    target = HbaTopoReachEndDevice(kRecords, t, attached, protocol);
            }
            expanderPhy(t, offset, p)->offset = static_cast<uint16_t>(target);
        }
    }

    uint32_t result = 0;
    for (uint32_t p = 0; p < numPhys; ++p) {
        HX_TOPO_EXPANDER_PHY* phy = expanderPhy(t, offset, p);
        if (!phy || !isExpander(phy->attachedType))
            continue;
        HX_TOPO_EXPANDER* next = expanderAt(t, phy->offset);
        if (next && !IsExpVisited(t, next->sasAddress))
            result = VisitExpander(ctrlId, t, phy->offset);
    }
    return result;
}

void TopologyConstructor(CTopologyDiscovery* t, const QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("TopologyConstructor", HbaScopeLines::EntryOnly);
    std::memset(t, 0, sizeof(*t));
    t->ctrlId = plcp->ctrlId;
    t->limit = kWorkBufferSize;
    t->pdList =
        static_cast<HX_PD_LIST*>(static_cast<void*>(new (std::nothrow) uint8_t[sizeof(HX_PD_LIST)]()));
    if (!t->pdList) {
        QvDebugLog(QV_DBG_ERROR, "TopologyConstructor: no memory for the drive list");
        return;
    }
    uint32_t status = GetPDListIT(t->ctrlId, t->pdList, sizeof(HX_PD_LIST));
    if (status != 0) {
        QvDebugLog(QV_DBG_ERROR, "TopologyConstructor: drive list failed 0x%x", status);
        std::memset(t->pdList, 0, sizeof(HX_PD_LIST));
    }
}

void TopologyDestructor(CTopologyDiscovery* t) {
    delete[] t->buffer;
    delete[] reinterpret_cast<uint8_t*>(t->pdList);
    delete[] t->m_pPdVisited;
    t->buffer = nullptr;
    t->pdList = nullptr;
    t->m_pPdVisited = nullptr;
}

// The walk with the object built; the caller releases it.
uint32_t walkTopology(CTopologyDiscovery* t, QV_LIB_CMD_PARAM* plcp) {
    HX_PHY_CONNECTION_BLOCK phys;
    HX_PCIE_LANE_CONNECTIONS lanes;
    std::memset(&phys, 0, sizeof(phys));
    std::memset(&lanes, 0, sizeof(lanes));
    uint32_t status = GetSASPhyConnection(t->ctrlId, &phys);
    if (status != 0)
        return status;
    status = GetPCIeLaneConnection(t->ctrlId, &lanes);
    if (status != 0)
        return status;
    t->buffer = new (std::nothrow) uint8_t[kWorkBufferSize]();
    t->m_pPdVisited = new (std::nothrow) HbaPdVisit[HX_PD_LIST_MAX_ENTRIES]();
    if (!t->buffer || !t->m_pPdVisited)
        return QV_ERR_MEMORY_ALLOC;
    HX_TOPO_HEADER* header = reinterpret_cast<HX_TOPO_HEADER*>(t->buffer);
    uint32_t numPhys = phys.numPhys < HX_LINK_MAX_PHYS ? phys.numPhys : HX_LINK_MAX_PHYS;
    header->type = HX_TOPO_ADAPTER;
    header->numPhys = static_cast<uint8_t>(numPhys);
    t->end = HX_TOPOLOGY_HEADER_SIZE;

    for (uint32_t i = 0; i < numPhys; ++i) {
        const HX_PHY_CONNECTION& connection = phys.phys[i];
        const HX_PCIE_LANE_CONNECTION& lane = lanes.phys[i];
        HX_TOPO_ADAPTER_PHY& entry = header->phys[i];
        if (connection.sasAddress != 0) {
            entry.attachedPhy = connection.attachedPhy;
            entry.attachedType = HbaTopoDeviceType(kRecords, connection.typeFlags & HX_PHY_CONN_TYPE_MASK);
            uint8_t protocol = protocolFlags(QvConnectionDeviceInfo(connection));
            uint32_t offset = t->end;
            if (isExpander(entry.attachedType))
                offset =
                    HbaTopoReachExpander(kRecords, t, connection.sasAddress, entry.attachedType, protocol,
                                         connection.attachedPhy, HX_TOPO_ADAPTER, static_cast<uint8_t>(i), 0);
            else if (entry.attachedType == HX_TOPO_END_DEVICE)
                offset = HbaTopoReachEndDevice(kRecords, t, connection.sasAddress, protocol);
            entry.offset = static_cast<uint16_t>(offset);
        } else if (lane.wwid != 0) {
            entry.attachedPhy = static_cast<uint8_t>(lane.word8 & 0xFF);
            entry.attachedType = HX_TOPO_END_DEVICE;
            entry.offset = static_cast<uint16_t>(HbaTopoReachEndDevice(kRecords, t, lane.wwid, 0));
        } else {
            entry.attachedType = HX_TOPO_NONE;
            QvDebugLog(QV_DBG_CACHE, "Adapter phy %u: nothing attached", i);
        }
    }

    status = 0;
    for (uint32_t i = 0; i < numPhys; ++i) {
        const HX_TOPO_ADAPTER_PHY& entry = header->phys[i];
        if (phys.phys[i].sasAddress == 0 || !isExpander(entry.attachedType))
            continue;
        // An expander that was not kept left the entry pointing at another record.
        HX_TOPO_EXPANDER* record = expanderAt(t, entry.offset);
        if (!record || record->sasAddress != phys.phys[i].sasAddress)
            continue;
        if (!IsExpVisited(t, record->sasAddress))
            status = VisitExpander(t->ctrlId, t, entry.offset);
    }

    uint32_t total = t->end;
    header->totalLength = static_cast<uint16_t>(total);
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (total <= plcp->dataSize) {
        std::memcpy(plcp->pData, t->buffer, total);
    } else {
        std::memcpy(plcp->pData, t->buffer, plcp->dataSize);
        QvDebugLog(QV_DBG_ERROR, "Data buffer not large enough: Need:%d  Got:%d", static_cast<int>(total),
                   static_cast<int>(plcp->dataSize));
        status = QV_ERR_INCORRECT_DATA_SIZE;
    }
    plcp->dataSize = total;
    return status;
}

} // namespace

uint32_t GetTopologyInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetTopologyInfo");
    if (!plcp)
        return QV_ERR_NULL_POINTER;
    CTopologyDiscovery* t = new (std::nothrow) CTopologyDiscovery;
    if (!t)
        return QV_ERR_MEMORY_ALLOC;
    TopologyConstructor(t, plcp);
    uint32_t status = walkTopology(t, plcp);
    TopologyDestructor(t);
    delete t;
    return status;
}
