// The RAID controller's records as an IT adapter answers them: controller
// information (built from configuration pages, IOC facts and the device
// cache), the fixed controller properties and the PCI information.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvCtrlInfo.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvUpload.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaCtrlInfo.h"
#include "hbalib/port/HbaHostInfo.h"
#include "hbalib/port/HbaOptionRom.h"

uint32_t GetAdapterInfo(uint32_t ctrlId, void* info80);

namespace {

const uint32_t kCtrlInfoWork = HBA_CTRL_INFO_WORK;
const uint32_t kCtrlPropSize = 64;

// Manufacturing page 0 and 5 offsets.
const uint32_t kMfg0Size = 76, kMfg0BoardName = 28, kMfg0Tracer = 60;
const uint32_t kMfg5Size = 32, kMfg5Wwid = 16;

// The chip families by their PCI device ids, and the revision texts of each.
const uint16_t kFirstFamily[] = {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5};
const uint16_t kSecondFamily[] = {0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4,
                                  0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9};
const uint16_t kThirdFamily[] = {0x02B0, 0x02B1, 0x02B2};
const HbaChipFamily kChipFamilies[] = {
    {kFirstFamily, 6, {"A0", "B0", "C0", nullptr}},
    {kSecondFamily, 10, {"A0", "A1", "B0", "C0"}},
    {kThirdFamily, 3, {"A0", "A0", "B0", "C0"}},
};

// IO unit pages 0 and 7, SAS IO unit page 1 and manufacturing page 7.
const uint32_t kIoUnit0Size = 20, kIoUnit0NvdataDefault = 12, kIoUnit0NvdataPersistent = 16;
const uint32_t kIoUnit7Size = 40, kIoUnit7PcieSpeed = 7;
const uint32_t kSasIoUnit1Size = 32;
const uint32_t kMfg7MinSize = 64;
const uint32_t kDriverInfoSize = 112, kDriverOsName = 12, kDriverOsVersion = 28, kDriverName = 40,
               kDriverVersion = 60;
const uint32_t kComponentCount = 180, kComponentText = 31, kMaxComponents = 3;
const uint8_t kImageWholeFlash = 10;

// Writes the next image component (name, text) and counts it.
void addComponent(uint8_t* block, uint32_t* count, const char* name, const char* text) {
    if (*count >= kMaxComponents)
        return;
    HbaPutComponent(block, *count, name, text, kComponentText);
    ++*count;
    ByteWriter(block, kCtrlInfoWork).u32(kComponentCount, *count);
}

// Reads one page into a fresh buffer of size bytes and hands it to fill; the
// read's status.
template <class Fill>
uint32_t withPage(uint32_t (*reader)(uint32_t, uint8_t**), uint32_t ctrlId, uint32_t size, Fill fill) {
    uint8_t* page = new (std::nothrow) uint8_t[size]();
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = reader(ctrlId, &page);
    if (status == 0)
        fill(page, size);
    delete[] page;
    return status;
}

void unknownReceptacle(uint32_t phy, uint8_t receptacle) {
    QvDebugLog(QV_DBG_ERROR, "GetCtrlInfoFunc: phy %u receptacle id %u", phy, receptacle);
}

// IOC page 0 (the ids and chip revision), the fixed fields and the PHYs.
uint32_t fillIdentity(uint32_t ctrlId, const CQvCtrl* ctrl, uint8_t* block) {
    uint32_t status = withPage(GetIOCPage0, ctrlId, sizeof(MPI2_CONFIG_PAGE_IOC_0),
                               [&](const uint8_t* page, uint32_t length) {
                                   HbaFillIocIdentity(block, page, length, kChipFamilies, 3);
                               });
    if (status != 0)
        return status;
    block[32] = 0x02;
    block[39] = 1;
    block[104] = 0x7A;
    block[106] = 3;
    block[1959] = 0x10;
    block[2120] = 0x10;
    HbaFillPhys(block, ctrl->numPhys, ctrl->attachedSasAddr);
    return 0;
}

// The board name and tracer of manufacturing page 0, the WWID of page 5 (its
// text stands for a blank tracer).
uint32_t fillManufacturing(uint32_t ctrlId, uint8_t* block) {
    uint32_t status = withPage(GetManufacturingPage0, ctrlId, kMfg0Size, [&](const uint8_t* page, uint32_t) {
        std::memcpy(block + 1344, page + kMfg0BoardName, 16);
        std::memcpy(block + 1424, page + kMfg0Tracer, 16);
    });
    if (status != 0)
        return status;
    return withPage(GetManufacturingPage5, ctrlId, kMfg5Size, [&](const uint8_t* page, uint32_t length) {
        uint64_t wwid = ByteReader(page, length).u64(kMfg5Wwid);
        bool blank = true;
        for (uint32_t i = 0; i < 32; ++i)
            blank = blank && block[1424 + i] == 0;
        if (blank) {
            char text[24];
            std::snprintf(text, sizeof(text), "%.8x%.8x", static_cast<uint32_t>(wwid >> 32),
                          static_cast<uint32_t>(wwid));
            std::memcpy(block + 1424, text, 16);
        }
        ByteWriter(block, kCtrlInfoWork).u64(40, wwid);
    });
}

// The image components: firmware, boot images and NVDATA; the package version.
uint32_t fillComponents(uint32_t ctrlId, CQvCtrl* ctrl, uint8_t* block) {
    char firmware[32];
    std::memset(firmware, 0, sizeof(firmware));
    uint32_t status = GetFirmwareVersion(ctrlId, firmware);
    if (status != 0)
        return status;
    int parts[4] = {0, 0, 0, 0};
    if (std::sscanf(firmware, "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]) == 4)
        QvDebugLog(QV_DBG_ENTRY, "GetCtrlInfoFunc: firmware %d.%d.%d.%d", parts[0], parts[1], parts[2],
                   parts[3]);
    uint32_t components = 0;
    addComponent(block, &components, "APP ", firmware);

    if (ctrl->biosVersion == 0) {
        status = GetBiosVersions(ctrlId, &ctrl->biosVersion, &ctrl->efiVersion, &ctrl->fcodeVersion);
        if (status != 0)
            return status;
    }
    if (ctrl->biosVersion || ctrl->efiVersion || ctrl->fcodeVersion) {
        char text[64];
        HbaRomBootVersionText(ctrl->biosVersion, ctrl->efiVersion, ctrl->fcodeVersion, text, sizeof(text));
        addComponent(block, &components, "BIOS", text);
    }
    std::memcpy(block + 1600, ctrl->packageVersion, 12);

    return withPage(GetIOUnitPage0, ctrlId, kIoUnit0Size, [&](const uint8_t* page, uint32_t length) {
        ByteReader read(page, length);
        char text[64];
        HbaNvdataText(read.u32(kIoUnit0NvdataDefault), read.u32(kIoUnit0NvdataPersistent), "D", "P", text,
                      sizeof(text));
        addComponent(block, &components, "NVDATA", text);
    });
}

// The PCIe speed and temperatures of IO unit page 7, the flash size and the
// drive kinds of SAS IO unit page 1.
uint32_t fillHardware(uint32_t ctrlId, uint8_t* block) {
    uint32_t status =
        withPage(GetIOUnitPage7, ctrlId, kIoUnit7Size, [&](const uint8_t* page, uint32_t length) {
            block[107] = page[kIoUnit7PcieSpeed];
            HbaFillTemperatures(block, page, length);
        });
    if (status != 0)
        return status;
    uint32_t flashSize = 0;
    if (UploadImage(ctrlId, kImageWholeFlash, 0, nullptr, 0, &flashSize) == 0)
        HbaFillFlashSize(block, flashSize);
    return withPage(GetSasIOUnitPage1, ctrlId, kSasIoUnit1Size,
                    [&](const uint8_t* page, uint32_t length) { HbaFillDriveMix(block, page, length); });
}

// The feature bits of an IT adapter, and the connectors of manufacturing
// page 7.
uint32_t fillFeatures(uint32_t ctrlId, uint8_t* block) {
    if (IsCtrlIT(ctrlId)) {
        block[1555] = 1;
        block[1556] = 1;
        block[1565] = 1;
        block[1568] |= 0x01;
        block[1569] |= 0x20;
        block[1570] |= 0x01;
        block[1520] &= static_cast<uint8_t>(~0x68);
    }
    block[1528] |= 0x01;
    block[1507] |= 0x01;
    block[1501] |= 0x02;
    block[1506] |= 0x40;
    block[1520] &= static_cast<uint8_t>(~0x10);

    uint32_t length = 0;
    uint8_t* page = new (std::nothrow) uint8_t[kMfg7MinSize]();
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status =
        QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, kMfg7MinSize, &page, &length);
    if (status == 0 && HbaHasConnector(page, length, unknownReceptacle))
        block[1506] |= 0x20;
    delete[] page;
    return status;
}

} // namespace

uint32_t GetChipName(uint16_t deviceId, uint8_t revision, char* out) {
    QvTrace trace("GetChipName", HbaScopeLines::EntryOnly);
    HbaChipName(kChipFamilies, 3, deviceId, revision, out);
    return 0;
}

// Each step ends the record with the status of its first failed read.
uint32_t GetCtrlInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvTrace trace("GetCtrlInfoFunc", HbaScopeLines::EntryOnly);
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    std::memset(block, 0, kCtrlInfoWork);
    // Listed although a discovery step failed for it.
    if (ctrl->failedStatus != 0)
        return ctrl->failedStatus;
    uint32_t status = fillIdentity(ctrlId, ctrl, block);
    if (status == 0)
        status = fillManufacturing(ctrlId, block);
    if (status != 0)
        return status;
    block[1456] = 0x20;
    HbaFillLimits(block, ctrl->m_iocFactsReply.RequestCredit, ctrl->m_iocFactsReply.MaxChainDepth,
                  ctrl->m_iocFactsReply.IOCRequestFrameSize,
                  static_cast<uint16_t>(GetDeviceCount(&ctrl->pdInfo)),
                  static_cast<uint16_t>(GetDiskCount(&ctrl->pdInfo)));
    status = fillComponents(ctrlId, ctrl, block);
    if (status == 0)
        status = fillHardware(ctrlId, block);
    if (status == 0)
        status = fillFeatures(ctrlId, block);
    return status;
}

uint32_t GetCtrlInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetCtrlInfo", HbaScopeLines::EntryOnly);
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    uint8_t* work = new (std::nothrow) uint8_t[kCtrlInfoWork];
    if (!work)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetCtrlInfoFunc(plcp->ctrlId, work);
    std::memcpy(plcp->pData, work, plcp->dataSize < kCtrlInfoWork ? plcp->dataSize : kCtrlInfoWork);
    delete[] work;
    return status;
}

uint32_t GetCtrlProp(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetCtrlProp", HbaScopeLines::EntryOnly);
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < kCtrlPropSize) {
        QvDebugLog(QV_DBG_ERROR, "dataSize (%d) < HX_CTLR_PROP (%d)", static_cast<int>(plcp->dataSize),
                   static_cast<int>(kCtrlPropSize));
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    std::memset(out, 0, kCtrlPropSize);
    out[19] = 1;
    out[20] = 1;
    out[29] = 1;
    out[32] = 1;
    out[33] = 0x20;
    out[34] = 1;
    return 0;
}

uint32_t GetPCIInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetPCIInfo", HbaScopeLines::EntryOnly);
    const CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, plcp->ctrlId);
    HbaPciLocation where = {};
    if (ctrl)
        where = {ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction};
    return HbaPciInfoCommand(plcp, ctrl ? &where : nullptr, GetConfigSpaceFromBSF);
}

int qv_get_kernel_version(int* major, int* minor) {
    QvTrace trace("qv_get_kernel_version", HbaScopeLines::EntryOnly);
    return HbaKernelVersion(major, minor);
}

uint32_t GetOSVersion(uint8_t* block) {
    QvTrace trace("GetOSVersion", HbaScopeLines::EntryOnly);
    if (!HbaFillOsVersion(block, kDriverOsName, kDriverOsVersion))
        QvDebugLog(QV_DBG_ERROR, "GetOSVersion: uname failed");
    return 1;
}

uint32_t GetDriverInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetDriverInfo", HbaScopeLines::EntryOnly);
    if (plcp->dataSize < kDriverInfoSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    std::memset(out, 0, kDriverInfoSize);
    MPT3_IOCTL_IOC_INFO_DATA info;
    std::memset(&info, 0, sizeof(info));
    uint32_t status = GetAdapterInfo(plcp->ctrlId, &info);
    if (status == 0) {
        // "name-version": each part is shorter than the 32-byte text.
        char text[sizeof(info.driverVersion) + 1];
        std::memcpy(text, info.driverVersion, sizeof(info.driverVersion));
        text[sizeof(info.driverVersion)] = '\0';
        char* dash = std::strchr(text, '-');
        if (dash)
            *dash = '\0';
        std::memcpy(out + kDriverName, text, std::strlen(text));
        if (dash)
            std::memcpy(out + kDriverVersion, dash + 1, std::strlen(dash + 1));
    }
    GetOSVersion(out);
    return status;
}
