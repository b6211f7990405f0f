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
#include "hbalib/port/HbaHostInfo.h"
#include "hbalib/port/HbaOptionRom.h"

uint32_t GetAdapterInfo(uint32_t ctrlId, void* info80);

namespace {

const uint32_t kCtrlInfoWork = 2388;
const uint32_t kCtrlPropSize = 64;
const uint32_t kPciInfoSize = 112;
const uint32_t kPciConfigSpace = 256;

// Manufacturing page 0 and 5 offsets.
const uint32_t kMfg0Size = 76, kMfg0BoardName = 28, kMfg0Tracer = 60;
const uint32_t kMfg5Size = 32, kMfg5Wwid = 16;

void put16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
void put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
void put64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

// The chip families by their first PCI device id and length, and the
// revision texts of each.
struct ChipFamily {
    uint16_t first;
    uint16_t count;
    const char* revisions[4];
};
const ChipFamily kChipFamilies[] = {
    {0x00C0, 6, {"A0", "B0", "C0", nullptr}},
    {0x00E0, 10, {"A0", "A1", "B0", "C0"}},
    {0x02B0, 3, {"A0", "A0", "B0", "C0"}},
};

// IO unit pages 0 and 7, SAS IO unit page 1 and manufacturing page 7.
const uint32_t kIoUnit0Size = 20, kIoUnit0NvdataDefault = 12, kIoUnit0NvdataPersistent = 16;
const uint32_t kIoUnit7Size = 40, kIoUnit7PcieSpeed = 7, kIoUnit7IocTemperature = 16, kIoUnit7IocUnits = 18;
const uint32_t kIoUnit7BoardTemperature = 20, kIoUnit7BoardUnits = 22;
const uint32_t kSasIoUnit1Size = 32, kSasIoUnit1ControlFlags = 8;
const uint32_t kMfg7MinSize = 64, kMfg7NumPhys = 0x20, kMfg7Entries = 0x24, kMfg7EntrySize = 28,
               kMfg7ReceptacleId = 0x15;
const uint32_t kDriverInfoSize = 112, kDriverOsName = 12, kDriverOsVersion = 28, kDriverName = 40,
               kDriverVersion = 60;
const uint32_t kComponents = 184, kComponentSize = 72, kMaxComponents = 3;
const uint8_t kImageWholeFlash = 10;

uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t get32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::string dotted(uint32_t version) {
    char text[24];
    std::snprintf(text, sizeof(text), "%.2d.%.2d.%.2d.%.2d", static_cast<int>(version >> 24),
                  static_cast<int>((version >> 16) & 0xFF), static_cast<int>((version >> 8) & 0xFF),
                  static_cast<int>(version & 0xFF));
    return text;
}

// BIOS dotted, then "_" EFI dotted, then "_" FCode in hex, each only as far
// as a later part is present.
std::string bootVersionText(uint32_t bios, uint32_t efi, uint32_t fcode) {
    char text[64];
    HbaRomBootVersionText(bios, efi, fcode, text, sizeof(text));
    return text;
}

// Units 1 are degrees Fahrenheit, limited to 0..254 once converted; other
// units give the low byte as it is.
uint8_t celsius(uint16_t value, uint8_t units) {
    if (units != 1)
        return static_cast<uint8_t>(value & 0xFF);
    // (F - 32) / 1.8 in whole numbers, so that no floating-point rounding
    // moves an exact result (212 F is 100 C) below the integer.
    int degrees = (static_cast<int>(value) - 32) * 5 / 9;
    return static_cast<uint8_t>(degrees < 0 ? 0 : degrees > 254 ? 254 : degrees);
}

// Writes the next image component (name, version) and counts it.
void addComponent(uint8_t* block, uint32_t* count, const char* name, const char* version) {
    if (*count >= kMaxComponents)
        return;
    uint8_t* component = block + kComponents + kComponentSize * *count;
    std::memset(component, 0, kComponentSize);
    std::memcpy(component, name, std::strlen(name));
    size_t length = std::strlen(version);
    std::memcpy(component + 8, version, length < 31 ? length : 31);
    ++*count;
    put32(block + 180, *count);
}

// Reads one page into a fresh buffer of size bytes; the caller frees it.
uint32_t readPage(uint32_t (*reader)(uint32_t, uint8_t**), uint32_t ctrlId, uint32_t size, uint8_t** page) {
    *page = new (std::nothrow) uint8_t[size];
    if (!*page)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(*page, 0, size);
    return reader(ctrlId, page);
}

} // namespace

uint32_t GetChipName(uint16_t deviceId, uint8_t revision, char* out) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetChipName");
    for (const ChipFamily& family : kChipFamilies) {
        if (deviceId < family.first || deviceId >= family.first + family.count)
            continue;
        if (revision < 4 && family.revisions[revision]) {
            std::memcpy(out, family.revisions[revision], 2);
            return 0;
        }
        break;
    }
    char text[8];
    std::snprintf(text, sizeof(text), "X%x", revision);
    std::memcpy(out, text, 2);
    return 0;
}

uint32_t GetCtrlInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetCtrlInfoFunc");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    std::memset(block, 0, kCtrlInfoWork);
    // Listed although its adapter information could not be read at discovery.
    if (ctrl->adapterType != MPT3_ADAPTER_TYPE_SAS3)
        return QV_ERR_IOCTL_FAILED;

    uint8_t* page = nullptr;
    uint32_t status = readPage(GetIOCPage0, ctrlId, sizeof(MPI2_CONFIG_PAGE_IOC_0), &page);
    if (status == 0) {
        MPI2_CONFIG_PAGE_IOC_0 ioc0;
        std::memcpy(&ioc0, page, sizeof(ioc0));
        put16(block + 0, ioc0.VendorID);
        put16(block + 2, ioc0.DeviceID);
        put16(block + 4, ioc0.SubsystemVendorID);
        put16(block + 6, ioc0.SubsystemID);
        GetChipName(ioc0.DeviceID, ioc0.RevisionID, reinterpret_cast<char*>(block + 10));
    }
    delete[] page;
    if (status != 0)
        return status;

    block[32] = 0x02;
    block[39] = 1;
    block[104] = 0x7A;
    block[106] = 3;
    block[1959] = 0x10;
    block[2120] = 0x10;
    block[111] = ctrl->numPhys;
    if (ctrl->numPhys > 8)
        block[1506] |= 0x04;
    // Eight addresses fit the first table and sixteen the second.
    for (uint32_t i = 0; i < ctrl->numPhys && i < 24; ++i)
        put64(block + (i < 8 ? 112 + 8 * i : 1696 + 8 * (i - 8)), ctrl->attachedSasAddr[i]);

    status = readPage(GetManufacturingPage0, ctrlId, kMfg0Size, &page);
    if (status == 0) {
        std::memcpy(block + 1344, page + kMfg0BoardName, 16);
        std::memcpy(block + 1424, page + kMfg0Tracer, 16);
    }
    delete[] page;
    if (status != 0)
        return status;

    status = readPage(GetManufacturingPage5, ctrlId, kMfg5Size, &page);
    if (status == 0) {
        uint64_t wwid;
        std::memcpy(&wwid, page + kMfg5Wwid, 8);
        bool blank = true;
        for (uint32_t i = 0; i < 32; ++i)
            blank = blank && block[1424 + i] == 0;
        if (blank) {
            char text[24];
            std::snprintf(text, sizeof(text), "%.8x%.8x", static_cast<uint32_t>(wwid >> 32),
                          static_cast<uint32_t>(wwid));
            std::memcpy(block + 1424, text, 16);
        }
        put64(block + 40, wwid);
    }
    delete[] page;
    if (status != 0)
        return status;

    block[1456] = 0x20;
    put16(block + 1464, ctrl->m_iocFactsReply.RequestCredit);
    put16(block + 1466, ctrl->m_iocFactsReply.MaxChainDepth);
    put32(block + 1468, ctrl->m_iocFactsReply.IOCRequestFrameSize);
    put16(block + 1920, 256);
    put16(block + 1478, static_cast<uint16_t>(GetDeviceCount(&ctrl->pdInfo)));
    put16(block + 1480, static_cast<uint16_t>(GetDiskCount(&ctrl->pdInfo)));
    char firmware[32];
    std::memset(firmware, 0, sizeof(firmware));
    status = GetFirmwareVersion(ctrlId, firmware);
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
    if (ctrl->biosVersion || ctrl->efiVersion || ctrl->fcodeVersion)
        addComponent(block, &components, "BIOS",
                     bootVersionText(ctrl->biosVersion, ctrl->efiVersion, ctrl->fcodeVersion).c_str());
    std::memcpy(block + 1600, ctrl->packageVersion, 12);

    status = readPage(GetIOUnitPage0, ctrlId, kIoUnit0Size, &page);
    if (status == 0) {
        uint32_t nvDefault = get32(page + kIoUnit0NvdataDefault);
        uint32_t nvPersistent = get32(page + kIoUnit0NvdataPersistent);
        std::string nvdata = dotted(nvDefault);
        if (nvDefault != nvPersistent)
            nvdata += " (D) " + dotted(nvPersistent) + " (P)";
        addComponent(block, &components, "NVDATA", nvdata.c_str());
    }
    delete[] page;
    if (status != 0)
        return status;

    status = readPage(GetIOUnitPage7, ctrlId, kIoUnit7Size, &page);
    if (status == 0) {
        block[1993] = 0xFF;
        block[1994] = 0xFF;
        block[1457] &= static_cast<uint8_t>(~0x0C);
        block[107] = page[kIoUnit7PcieSpeed];
        if (page[kIoUnit7IocUnits]) {
            block[1457] |= 0x04;
            block[1993] = celsius(get16(page + kIoUnit7IocTemperature), page[kIoUnit7IocUnits]);
        }
        if (page[kIoUnit7BoardUnits]) {
            block[1457] |= 0x08;
            block[1994] = celsius(get16(page + kIoUnit7BoardTemperature), page[kIoUnit7BoardUnits]);
        }
    }
    delete[] page;
    if (status != 0)
        return status;

    uint32_t flashSize = 0;
    if (UploadImage(ctrlId, kImageWholeFlash, 0, nullptr, 0, &flashSize) == 0)
        put16(block + 1490, static_cast<uint16_t>(flashSize >> 20));

    status = readPage(GetSasIOUnitPage1, ctrlId, kSasIoUnit1Size, &page);
    if (status == 0) {
        uint32_t support = (get16(page + kSasIoUnit1ControlFlags) & 0x600) >> 9;
        if (support == 0)
            block[1520] |= 0x03;
        else if (support & 1)
            block[1520] = static_cast<uint8_t>((block[1520] | 0x01) & ~0x02);
        else
            block[1520] = static_cast<uint8_t>((block[1520] | 0x02) & ~0x01);
    }
    delete[] page;
    if (status != 0)
        return status;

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
    page = new (std::nothrow) uint8_t[kMfg7MinSize];
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(page, 0, kMfg7MinSize);
    status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, kMfg7MinSize, &page, &length);
    if (status == 0) {
        // Connector entries as far as the page read holds them.
        uint32_t count = page[kMfg7NumPhys];
        for (uint32_t i = 0; i < count && kMfg7Entries + kMfg7EntrySize * (i + 1) <= length; ++i) {
            uint8_t receptacle = page[kMfg7Entries + kMfg7EntrySize * i + kMfg7ReceptacleId];
            if (receptacle >= 1 && receptacle <= 8)
                block[1506] |= 0x20;
            else
                QvDebugLog(QV_DBG_ERROR, "GetCtrlInfoFunc: phy %u receptacle id %u", i, receptacle);
        }
    }
    delete[] page;
    if (status != 0)
        return status;

    return 0;
}

uint32_t GetCtrlInfo(QV_LIB_CMD_PARAM* plcp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetCtrlInfo");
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
    QvDebugLog(QV_DBG_ENTRY, "Entering GetCtrlProp");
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
    QvDebugLog(QV_DBG_ENTRY, "Entering GetPCIInfo");
    if (plcp->dataSize < kPciInfoSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint8_t space[kPciConfigSpace];
    std::memset(space, 0, sizeof(space));
    uint32_t status = GetConfigSpaceFromBSF(plcp->ctrlId, space, sizeof(space));
    if (status != 0)
        return status;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    put32(out + 0, ctrl->pciBus);
    out[4] = ctrl->pciDevice;
    out[5] = ctrl->pciFunction;
    out[6] = space[0x3C];
    std::memcpy(out + 8, space, 64);
    return 0;
}

int qv_get_kernel_version(int* major, int* minor) {
    QvDebugLog(QV_DBG_ENTRY, "Entering qv_get_kernel_version");
    return HbaKernelVersion(major, minor);
}

uint32_t GetOSVersion(uint8_t* block) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetOSVersion");
    if (!HbaFillOsVersion(block, kDriverOsName, kDriverOsVersion))
        QvDebugLog(QV_DBG_ERROR, "GetOSVersion: uname failed");
    return 1;
}

uint32_t GetDriverInfo(QV_LIB_CMD_PARAM* plcp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetDriverInfo");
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
