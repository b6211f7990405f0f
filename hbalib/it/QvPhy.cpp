#include "hbalib/it/QvPhy.h"

#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2PhyPages.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvSystem.h"

QvPageBuffer::QvPageBuffer(uint32_t bytes)
    : data(new (std::nothrow) uint8_t[bytes ? bytes : 1]()), size(bytes) {}

QvPageBuffer::~QvPageBuffer() {
    delete[] data;
}

void QvPageBuffer::clear() {
    if (data)
        std::memset(data, 0, size);
}

namespace {

template <typename T> T read(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

uint64_t join(uint32_t low, uint32_t high) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

// Entries of `entrySize` bytes from `head` that a page of `length` bytes holds,
// at most `count` and at most the 24 of the link records.
uint32_t entriesIn(uint32_t count, uint32_t length, uint32_t head, uint32_t entrySize) {
    uint32_t fit = length > head ? (length - head) / entrySize : 0;
    if (count > fit)
        count = fit;
    return count < HX_LINK_MAX_PHYS ? count : HX_LINK_MAX_PHYS;
}

// The input block of an emulated command and its data buffer, checked in the
// order the commands check them.
uint32_t dcmdBuffer(QV_LIB_CMD_PARAM* plcp, uint32_t minimum, uint8_t** buffer) {
    if (!plcp || !plcp->pData) {
        QvDebugLog(QV_DBG_ERROR, "plcp->pData is NULL");
        return QV_ERR_NULL_POINTER;
    }
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (input->dataTransferLength < minimum) {
        QvDebugLog(QV_DBG_ERROR, "Invalid Input Size %u", input->dataTransferLength);
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    *buffer = static_cast<uint8_t*>(input->pData);
    return *buffer ? 0u : static_cast<uint32_t>(QV_ERR_NULL_POINTER);
}

devSel byHandle(uint32_t ctrlId, uint16_t handle) {
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = ctrlId;
    sel.handle = handle;
    sel.form = 2;
    return sel;
}

// The DeviceInfo bits a PHY connection entry carries: byte 12 or 13, and its bit.
struct ConnectionBit {
    uint32_t deviceInfo;
    bool inByte13;
    uint8_t flag;
};
const ConnectionBit kConnectionBits[] = {
    {0x80, false, HX_PHY_CONN_SATA_DEVICE},   {0x10, false, HX_PHY_CONN_SMP_INITIATOR},
    {0x20, false, HX_PHY_CONN_STP_INITIATOR}, {0x40, false, HX_PHY_CONN_SSP_INITIATOR},
    {0x100, false, HX_PHY_CONN_SMP_TARGET},   {0x200, true, HX_PHY_CONN_STP_TARGET},
    {0x400, true, HX_PHY_CONN_SSP_TARGET},
};

// The PHY connection entry's type and flag bytes from an MPI2 DeviceInfo.
void connectionFlags(uint32_t deviceInfo, uint8_t type, HX_PHY_CONNECTION* entry) {
    entry->typeFlags = type & HX_PHY_CONN_TYPE_MASK;
    entry->targetFlags = 0;
    for (const ConnectionBit& bit : kConnectionBits) {
        if (deviceInfo & bit.deviceInfo)
            (bit.inByte13 ? entry->targetFlags : entry->typeFlags) |= bit.flag;
    }
}

uint8_t laneSpeedMask(uint8_t maxMinLinkRate) {
    switch (maxMinLinkRate) {
    case 0x20:
        return 1;
    case 0x30:
        return 2;
    case 0x40:
        return 4;
    case 0x50:
        return 8;
    default:
        return 0;
    }
}

// PCIe IO unit pages 0 and 1 and the number of PHYs both describe.
struct LanePages {
    QvPageBuffer unit0{sizeof(MPI26_CONFIG_PAGE_PIOUNIT_0)};
    QvPageBuffer unit1{sizeof(MPI26_CONFIG_PAGE_PIOUNIT_1)};
    uint32_t numPhys = 0; // NumPhys of page 0, within the 24 entries
    uint32_t inPage1 = 0; // PHYs page 1 holds
};

uint32_t readLanePages(uint32_t ctrlId, LanePages* pages) {
    if (!pages->unit0.data || !pages->unit1.data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length0 = 0, length1 = 0;
    uint32_t status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT,
                                 0, 0, sizeof(MPI26_CONFIG_PAGE_PIOUNIT_0), &pages->unit0.data, &length0);
    if (status != 0)
        return status;
    status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT, 1, 0,
                        sizeof(MPI26_CONFIG_PAGE_PIOUNIT_1), &pages->unit1.data, &length1);
    if (status != 0)
        return status;
    pages->numPhys =
        entriesIn(pages->unit0.data[offsetof(MPI26_CONFIG_PAGE_PIOUNIT_0, NumPhys)], length0,
                  offsetof(MPI26_CONFIG_PAGE_PIOUNIT_0, PhyData), sizeof(MPI26_PCIE_IO_UNIT0_PHY_DATA));
    pages->inPage1 =
        entriesIn(pages->unit1.data[offsetof(MPI26_CONFIG_PAGE_PIOUNIT_1, NumPhys)], length1,
                  offsetof(MPI26_CONFIG_PAGE_PIOUNIT_1, PhyData), sizeof(MPI26_PCIE_IO_UNIT1_PHY_DATA));
    return 0;
}

MPI26_PCIE_IO_UNIT0_PHY_DATA lanePhy(const LanePages& pages, uint32_t i) {
    return read<MPI26_PCIE_IO_UNIT0_PHY_DATA>(pages.unit0.data +
                                              offsetof(MPI26_CONFIG_PAGE_PIOUNIT_0, PhyData) +
                                              i * sizeof(MPI26_PCIE_IO_UNIT0_PHY_DATA));
}

// PCIe device page 0 of a handle into `device` (zeroed when it cannot be read).
MPI26_CONFIG_PAGE_PCIEDEV_0 pcieDevice(uint32_t ctrlId, uint16_t handle, QvPageBuffer* buffer) {
    MPI26_CONFIG_PAGE_PCIEDEV_0 device;
    std::memset(&device, 0, sizeof(device));
    buffer->clear();
    devSel sel = byHandle(ctrlId, handle);
    if (GetPCIEDevicePage0(&sel, &buffer->data) == 0)
        std::memcpy(&device, buffer->data, sizeof(device));
    return device;
}

uint8_t laneLinkByte(const MPI26_PCIE_IO_UNIT0_PHY_DATA& phy) {
    uint8_t link = static_cast<uint8_t>((phy.Link & 0x3F) << 1);
    if (!(phy.LinkFlags & MPI26_PCIEIOUNIT0_LINKFLAGS_LINK_DISABLED))
        link |= 0x80;
    return link;
}

} // namespace

uint32_t QvConnectionDeviceInfo(const HX_PHY_CONNECTION& entry) {
    uint32_t info = 0;
    for (const ConnectionBit& bit : kConnectionBits) {
        if ((bit.inByte13 ? entry.targetFlags : entry.typeFlags) & bit.flag)
            info |= bit.deviceInfo;
    }
    return info;
}

uint32_t GetSASPhyConnection(uint32_t ctrlId, HX_PHY_CONNECTION_BLOCK* block) {
    QvTrace trace("GetSASPhyConnection", HbaScopeLines::EntryOnly);
    QvPageBuffer unit(sizeof(MPI2_CONFIG_PAGE_SASIOUNIT_0) + 8);
    if (!unit.data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    uint32_t status = GetSasIOUnitPage0(ctrlId, &unit.data, &length);
    QvPageBuffer phy(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_0));
    QvPageBuffer device(sizeof(MPI2_CONFIG_PAGE_SAS_DEV_0));
    if (!phy.data || !device.data)
        return QV_ERR_MEMORY_ALLOC;
    if (status != 0)
        return status;
    uint32_t numPhys =
        entriesIn(unit.data[offsetof(MPI2_CONFIG_PAGE_SASIOUNIT_0, NumPhys)], length,
                  offsetof(MPI2_CONFIG_PAGE_SASIOUNIT_0, PhyData), sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA));
    block->numPhys = numPhys;
    uint8_t previousType = 0;
    for (uint32_t i = 0; i < numPhys; ++i) {
        phy.clear();
        GetSASPhyPage0(ctrlId, static_cast<uint8_t>(i), &phy.data);
        MPI2_CONFIG_PAGE_SAS_PHY_0 phyPage = read<MPI2_CONFIG_PAGE_SAS_PHY_0>(phy.data);
        devSel sel = byHandle(ctrlId, phyPage.AttachedDevHandle);
        device.clear();
        if (GetSASDevicePage0(&sel, &device.data) != 0)
            continue;
        MPI2_CONFIG_PAGE_SAS_DEV_0 page = read<MPI2_CONFIG_PAGE_SAS_DEV_0>(device.data);
        uint8_t type;
        switch (page.DeviceInfo & MPI2_SAS_DEVICE_INFO_MASK_DEVICE_TYPE) {
        case 0:
            continue;
        case 1:
        case 2:
            type = static_cast<uint8_t>(page.DeviceInfo & MPI2_SAS_DEVICE_INFO_MASK_DEVICE_TYPE);
            break;
        case 4:
            type = HX_TOPO_FANOUT_EXPANDER;
            break;
        default:
            // An unknown kind takes the type of the PHY before it.
            if (previousType == 0)
                continue;
            type = previousType;
            break;
        }
        previousType = type;
        HX_PHY_CONNECTION& entry = block->phys[i];
        entry.sasAddress = join(page.SASAddressLow, page.SASAddressHigh);
        entry.attachedPhy = phyPage.AttachedPhyIdentifier;
        connectionFlags(page.DeviceInfo, type, &entry);
    }
    return 0;
}

uint32_t GetPhyConnections(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetPhyConnections", HbaScopeLines::EntryOnly);
    uint8_t* buffer = nullptr;
    uint32_t status = dcmdBuffer(plcp, sizeof(HX_PHY_CONNECTION_BLOCK), &buffer);
    if (status != 0)
        return status;
    // Entries of PHYs with nothing attached keep what the caller's buffer held.
    HX_PHY_CONNECTION_BLOCK block;
    std::memcpy(&block, buffer, sizeof(block));
    status = GetSASPhyConnection(plcp->ctrlId, &block);
    std::memcpy(buffer, &block, sizeof(block));
    return status;
}

uint32_t GetPCIeLaneConnection(uint32_t ctrlId, HX_PCIE_LANE_CONNECTIONS* list) {
    QvTrace trace("GetPCIeLaneConnection", HbaScopeLines::EntryOnly);
    LanePages pages;
    uint32_t status = readLanePages(ctrlId, &pages);
    if (status != 0)
        return status;
    QvPageBuffer device(sizeof(MPI26_CONFIG_PAGE_PCIEDEV_0));
    if (!device.data)
        return QV_ERR_MEMORY_ALLOC;
    list->numPhys = pages.numPhys;
    for (uint32_t i = 0; i < pages.numPhys; ++i) {
        MPI26_PCIE_IO_UNIT0_PHY_DATA phy = lanePhy(pages, i);
        MPI26_CONFIG_PAGE_PCIEDEV_0 page = pcieDevice(ctrlId, phy.AttachedDevHandle, &device);
        if ((page.DeviceInfo & MPI26_PCIE_DEVINFO_MASK_DEVICE_TYPE) != MPI26_PCIE_DEVINFO_NVME)
            continue;
        HX_PCIE_LANE_CONNECTION& entry = list->phys[i];
        entry.wwid = join(page.WWIDLow, page.WWIDHigh);
        entry.word8 = 0xFFFF;
        entry.link = laneLinkByte(phy) & 0x80;
    }
    return 0;
}

uint32_t GetCtrlPcieConfigLaneConnectionInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetCtrlPcieConfigLaneConnectionInfo", HbaScopeLines::EntryOnly);
    uint8_t* buffer = nullptr;
    uint32_t status = dcmdBuffer(plcp, sizeof(HX_PCIE_LANE_CONNECTIONS), &buffer);
    if (status != 0)
        return status;
    std::memset(buffer, 0, sizeof(HX_PCIE_LANE_CONNECTIONS));
    if (!GetCtrl(&gQVSystemIT, plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    LanePages pages;
    status = readLanePages(plcp->ctrlId, &pages);
    if (status != 0)
        return status;
    QvPageBuffer device(sizeof(MPI26_CONFIG_PAGE_PCIEDEV_0));
    if (!device.data)
        return QV_ERR_MEMORY_ALLOC;
    HX_PCIE_LANE_CONNECTIONS list;
    std::memset(&list, 0, sizeof(list));
    list.numPhys = pages.numPhys;
    for (uint32_t i = 0; i < pages.numPhys; ++i) {
        MPI26_PCIE_IO_UNIT0_PHY_DATA phy = lanePhy(pages, i);
        MPI26_CONFIG_PAGE_PCIEDEV_0 page = pcieDevice(plcp->ctrlId, phy.AttachedDevHandle, &device);
        HX_PCIE_LANE_CONNECTION& entry = list.phys[i];
        entry.wwid = join(page.WWIDLow, page.WWIDHigh);
        entry.word8 = 0xFFFF;
        entry.byte11 = 0xFF;
        entry.byte12 = 7;
        entry.link = laneLinkByte(phy);
        if (i < pages.inPage1) {
            const uint8_t* phy1 = pages.unit1.data + offsetof(MPI26_CONFIG_PAGE_PIOUNIT_1, PhyData) +
                                  i * sizeof(MPI26_PCIE_IO_UNIT1_PHY_DATA);
            entry.speedMask = laneSpeedMask(phy1[offsetof(MPI26_PCIE_IO_UNIT1_PHY_DATA, MaxMinLinkRate)]);
        }
    }
    std::memcpy(buffer, &list, sizeof(list));
    return 0;
}

uint32_t GetControllerConnectorInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetControllerConnectorInfo", HbaScopeLines::EntryOnly);
    uint8_t* buffer = nullptr;
    uint32_t status = dcmdBuffer(plcp, sizeof(HX_HBA_CONNECTORS), &buffer);
    if (status != 0)
        return status;
    std::memset(buffer, 0, sizeof(HX_HBA_CONNECTORS));
    if (!GetCtrl(&gQVSystemIT, plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    QvPageBuffer page(sizeof(MPI2_CONFIG_PAGE_MAN_7));
    if (!page.data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    status = QvReadPage(plcp->ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0,
                        sizeof(MPI2_CONFIG_PAGE_MAN_7), &page.data, &length);
    if (status != 0)
        return status;
    // One connector entry per PHY, as far as the page read holds them.
    uint32_t count = page.data[offsetof(MPI2_CONFIG_PAGE_MAN_7, NumPhys)];
    uint32_t head = offsetof(MPI2_CONFIG_PAGE_MAN_7, ConnectorInfo);
    uint32_t fit = length > head ? (length - head) / sizeof(MPI2_MANPAGE7_CONNECTOR_INFO) : 0;
    if (count > fit)
        count = fit;
    HX_HBA_CONNECTORS connectors;
    std::memset(&connectors, 0, sizeof(connectors));
    for (uint32_t p = 0; p < count; ++p) {
        MPI2_MANPAGE7_CONNECTOR_INFO info =
            read<MPI2_MANPAGE7_CONNECTOR_INFO>(page.data + head + p * sizeof(MPI2_MANPAGE7_CONNECTOR_INFO));
        if (info.ReceptacleID < 1 || info.ReceptacleID > HX_MAX_CONNECTORS) {
            QvDebugLog(QV_DBG_ERROR, "Connector entry %u: receptacle %u skipped", p, info.ReceptacleID);
            continue;
        }
        HX_HBA_CONNECTOR& slot = connectors.connectors[info.ReceptacleID - 1];
        slot.location = info.Location == MPI2_MANPAGE7_LOCATION_INTERNAL   ? 2
                        : info.Location == MPI2_MANPAGE7_LOCATION_EXTERNAL ? 3
                                                                           : 0;
        std::memcpy(slot.name, info.Connector, sizeof(slot.name));
        if (p < 8)
            slot.phyMask |= static_cast<uint8_t>(1u << p);
    }
    // Connectors without a PHY drop out; the others close up in slot order.
    for (uint32_t k = 0; k < HX_MAX_CONNECTORS; ++k) {
        if (connectors.connectors[k].phyMask == 0)
            continue;
        if (k != connectors.count) {
            connectors.connectors[connectors.count] = connectors.connectors[k];
            std::memset(&connectors.connectors[k], 0, sizeof(HX_HBA_CONNECTOR));
        }
        ++connectors.count;
    }
    std::memcpy(buffer, &connectors, sizeof(connectors));
    return 0;
}

uint32_t StartPhyLoopbackTest(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("StartPhyLoopbackTest", HbaScopeLines::EntryOnly);
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (!GetCtrl(&gQVSystemIT, plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    uint32_t seconds = input->mbox[0] & 0xFF;
    if (seconds < 2)
        seconds = 2;
    if (seconds > QV_LOOPBACK_MAX_SECONDS)
        return QV_ERR_INVALID_TIME;
    uint32_t ctrlId = plcp->ctrlId;
    QvPageBuffer man5(32);
    if (!man5.data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetManufacturingPage5(ctrlId, &man5.data);
    if (status != 0)
        return status;
    uint32_t numPhys = man5.data[4];
    if (input->dataTransferLength < HX_LOOPBACK_HEAD + 24 * numPhys) {
        QvDebugLog(QV_DBG_ERROR, "Invalid Input Size");
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    uint8_t* buffer = static_cast<uint8_t*>(input->pData);
    if (!buffer)
        return QV_ERR_NULL_POINTER;
    // The result holds 24 PHYs.
    if (numPhys > HX_LINK_MAX_PHYS)
        numPhys = HX_LINK_MAX_PHYS;
    uint32_t resultSize = HX_LOOPBACK_HEAD + 24 * numPhys;
    HX_LOOPBACK_RESULT result;
    std::memset(&result, 0, sizeof(result));
    std::memcpy(&result, buffer, resultSize);

    MPI2_SAS_IOUNIT_CONTROL_REPLY reply;
    for (uint32_t i = 0; i < numPhys; ++i) {
        std::memset(&reply, 0, sizeof(reply));
        status = DoIoUnitControlRequestResponse(static_cast<uint8_t>(i), ctrlId,
                                                MPI2_SAS_OP_PHY_CLEAR_ERROR_LOG, &reply);
        if (status != 0)
            return status;
        result.phys[i].result = (reply.IOCStatus & MPI2_IOCSTATUS_MASK) ? 6 : 0;
    }
    std::memset(&reply, 0, sizeof(reply));
    status = DoIoUnitControlRequestResponse(0, ctrlId, MPI2_SAS_OP_PHY_LOOPBACK_TEST, &reply);
    if (status != 0)
        return status;
    if ((reply.IOCStatus & MPI2_IOCSTATUS_MASK) == 0x0008) { // invalid state: once more after a while
        QVSleep(QV_LOOPBACK_RETRY_MS);
        std::memset(&reply, 0, sizeof(reply));
        status = DoIoUnitControlRequestResponse(0, ctrlId, MPI2_SAS_OP_PHY_LOOPBACK_TEST, &reply);
        if (status != 0)
            return status;
    }
    uint32_t masked = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    uint32_t loopbackStatus = masked ? (QV_MPI_STATUS_FLAG | masked) : 0;
    if (masked)
        QvDebugLog(QV_DBG_ERROR, "PHY loop-back: IOCStatus 0x%x (%s)", masked, GetIOCStatusString(masked));
    QVSleep(seconds * 1000);

    QvPageBuffer unit(496);
    QvPageBuffer phy1(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_1));
    if (!unit.data || !phy1.data)
        return QV_ERR_MEMORY_ALLOC;
    status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 0, 0,
                        unit.size, &unit.data);
    if (status != 0)
        return status;
    uint8_t overall = 0;
    for (uint32_t i = 0; i < numPhys; ++i) {
        // The buffer holds 40 PHYs and is zero past the page.
        MPI2_SAS_IO_UNIT0_PHY_DATA phy =
            read<MPI2_SAS_IO_UNIT0_PHY_DATA>(unit.data + offsetof(MPI2_CONFIG_PAGE_SASIOUNIT_0, PhyData) +
                                             i * sizeof(MPI2_SAS_IO_UNIT0_PHY_DATA));
        HX_LOOPBACK_PHY& entry = result.phys[i];
        if (phy.PhyFlags == MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED) {
            entry.disabled |= 1;
            entry.result = 1;
            overall = 5;
            continue;
        }
        phy1.clear();
        status = GetSASPhyPage1(ctrlId, static_cast<uint8_t>(i), &phy1.data);
        if (status != 0)
            return status;
        MPI2_CONFIG_PAGE_SAS_PHY_1 counters = read<MPI2_CONFIG_PAGE_SAS_PHY_1>(phy1.data);
        entry.disabled &= static_cast<uint8_t>(~1u);
        entry.linkRate = phy.NegotiatedLinkRate & 0x0F;
        entry.invalidDwordCount = counters.InvalidDwordCount;
        entry.disparityErrorCount = counters.RunningDisparityErrorCount;
        entry.lossDwordSynchCount = counters.LossDwordSynchCount;
        entry.phyResetProblemCount = counters.PhyResetProblemCount;
        bool rate12 = entry.linkRate == 0x0B;
        if (entry.result == 0 &&
            (counters.InvalidDwordCount || counters.RunningDisparityErrorCount || !rate12)) {
            entry.result = rate12 ? 4 : 2;
            overall = 5;
        }
    }
    result.result = (loopbackStatus & 0xFF) ? static_cast<uint8_t>(loopbackStatus & 0xFF) : overall;
    result.numPhys = static_cast<uint8_t>(numPhys);
    std::memcpy(buffer, &result, resultSize);
    return 0;
}

namespace {

void logExpanderFailure(const char* page, uint32_t address, uint32_t status) {
    QvDebugLog(QV_DBG_ERROR, "%s: page address 0x%x failed 0x%x", page, address, status);
}

} // namespace

uint32_t GetSASExpanderPage0(const devSel* sel, uint8_t** page) {
    QvTrace trace("GetSASExpanderPage0", HbaScopeLines::EntryOnly);
    uint32_t address =
        sel->form == QV_EXP_FORM_HANDLE ? (MPI2_SAS_EXPAND_PGAD_FORM_HNDL | sel->handle) : sel->handle;
    uint32_t status =
        QvReadPage(sel->ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_EXPANDER, 0,
                   address, QV_EXPANDER_PAGE0_SIZE, page);
    if (status != 0) {
        logExpanderFailure("GetSASExpanderPage0", address, status);
        return status;
    }
    MPI2_CONFIG_PAGE_EXPANDER_0 p = read<MPI2_CONFIG_PAGE_EXPANDER_0>(*page);
    QvDebugLog(QV_DBG_CACHE,
               "Expander 0: DevHandle 0x%x Parent 0x%x SASAddress 0x%08x%08x NumPhys %u Port %u", p.DevHandle,
               p.ParentDevHandle, p.SASAddressHigh, p.SASAddressLow, p.NumPhys, p.PhysicalPort);
    return 0;
}

uint32_t GetSASExpanderPage1(const devSel* sel, uint8_t** page) {
    QvTrace trace("GetSASExpanderPage1", HbaScopeLines::EntryOnly);
    uint32_t address = sel->handle;
    if (sel->form == QV_EXP_FORM_HANDLE)
        address |= MPI2_SAS_EXPAND_PGAD_FORM_HNDL_PHY_NUM;
    else if (sel->form == QV_EXP_FORM_HANDLE_PHY)
        address |= MPI2_SAS_EXPAND_PGAD_FORM_HNDL_PHY_NUM |
                   (static_cast<uint32_t>(sel->phyNum) << MPI2_SAS_EXPAND_PGAD_PHYNUM_SHIFT);
    uint32_t status =
        QvReadPage(sel->ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_EXPANDER, 1,
                   address, QV_EXPANDER_PAGE1_SIZE, page);
    if (status != 0) {
        logExpanderFailure("GetSASExpanderPage1", address, status);
        return status;
    }
    MPI2_CONFIG_PAGE_EXPANDER_1 p = read<MPI2_CONFIG_PAGE_EXPANDER_1>(*page);
    QvDebugLog(QV_DBG_CACHE,
               "Expander 1: Phy %u AttachedDevHandle 0x%x AttachedDeviceInfo 0x%x AttachedPhy %u Port %u",
               p.Phy, p.AttachedDevHandle, p.AttachedDeviceInfo, p.AttachedPhyIdentifier, p.PhysicalPort);
    return 0;
}
