// The RAID controller's records as an integrated-RAID adapter answers them:
// controller information with the RAID levels, limits and volume counts,
// the controller properties and manufacturing defaults from manufacturing
// pages 4 and 10, the PCI information, and the firmware opcodes the library
// answers itself.
#include "hbalib/ir3/Ir3CtrlInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3Images.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaHostInfo.h"
#include "hbalib/port/HbaOptionRom.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kCtrlInfoWork = 2388;
const uint32_t kCtrlPropSize = 64;
const uint32_t kMfcDefaultsSize = 76;
const uint32_t kPciInfoSize = 112;
const uint32_t kPciConfigSpace = 256;
const uint32_t kDriverOsName = 12, kDriverOsVersion = 28;
const uint8_t kImageWholeFlash = 10; // upload image type of the whole flash
const uint32_t kIoUnit7Size = 40, kIoUnit7IocTemperature = 16, kIoUnit7IocUnits = 18;
const uint32_t kIoUnit7BoardTemperature = 20, kIoUnit7BoardUnits = 22;
const uint32_t kSasIoUnit1Size = 32, kSasIoUnit1ControlFlags = 8;
const uint32_t kMfg7MinSize = 64, kMfg7NumPhys = 0x20, kMfg7Entries = 0x24, kMfg7EntrySize = 28,
               kMfg7ReceptacleId = 0x15;
const uint32_t kMfg0BoardName = 28;
const uint32_t kMfg5Wwid = 16;
const uint32_t kVolumeFormHandle = 0x10000000;
// An image component: 8 bytes of name, then the version text; the IR3
// two-version NVDATA text runs on into the 32 bytes after the text field,
// so the text may take 63 bytes and its terminator.
const uint32_t kComponentSize = 72;
const uint32_t kComponentText = 64;

struct ChipFamily {
    const uint16_t* ids;
    uint32_t count;
    const char* revisions[3];
};
const uint16_t kFirstFamily[] = {0x0090, 0x0091, 0x0094, 0x0095, 0x0096, 0x0097};
const uint16_t kSecondFamily[] = {0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4,
                                  0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9};
const ChipFamily kChipFamilies[] = {
    {kFirstFamily, 6, {"A0", "B0", "C0"}},
    {kSecondFamily, 10, {"A0", "A1", nullptr}},
};

// A temperature in degrees Celsius: units 1 is Fahrenheit, converted in
// whole numbers; other units are Celsius already.
uint8_t celsius(uint16_t value, uint8_t units) {
    if (units != 1)
        return static_cast<uint8_t>(value & 0xFF);
    int degrees = (static_cast<int>(value) - 32) * 5 / 9;
    return static_cast<uint8_t>(degrees < 0 ? 0 : degrees > 254 ? 254 : degrees);
}

// Drive limits: bits 0..3 the minimum, bits 4..15 the maximum.
uint16_t limits(uint8_t minimum, uint8_t maximum) {
    return static_cast<uint16_t>((minimum & 0x0F) | (static_cast<uint16_t>(maximum) << 4));
}

// Runs one reader into a fresh buffer; the caller frees *page.
uint32_t readPage(uint32_t (*reader)(uint32_t, uint8_t**), uint32_t ctrlId, uint32_t size, uint8_t** page) {
    *page = QvAllocZeroed(size);
    if (!*page)
        return QV_ERR_MEMORY_ALLOC;
    return reader(ctrlId, page);
}

// Counts the volumes of the active configuration by state and their members
// that are neither optimal nor online.
uint32_t countVolumes(uint32_t ctrlId, uint8_t* block) {
    uint8_t* config = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
    if (!config)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    uint32_t status = GetRaidConfigPage(ctrlId, MPI2_RAID_PGAD_ACTIVE_CONFIG, &config, &length);
    if (status != 0) {
        delete[] config;
        return status;
    }
    uint16_t present = 0, degraded = 0, offline = 0, failedDisks = 0;
    uint32_t elements = config[MPI2_RAIDCONFIG0_NUM_ELEMENTS];
    for (uint32_t e = 0; e < elements; ++e) {
        uint32_t at = MPI2_RAIDCONFIG0_ELEMENTS + e * MPI2_RAIDCONFIG0_ELEMENT_SIZE;
        if (at + MPI2_RAIDCONFIG0_ELEMENT_SIZE > length)
            break; // only elements inside the page read
        if (QvGet16(config + at) & 0xF)
            continue;
        uint16_t handle = QvGet16(config + at + MPI2_RAIDCONFIG0_EL_VOL_HANDLE);
        uint8_t* volume = nullptr;
        uint32_t volumeLength = 0;
        status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0, kVolumeFormHandle | handle,
                               MPI2_RAIDVOL0_SIZE, &volume, &volumeLength);
        if (!volume) {
            delete[] config;
            return QV_ERR_MEMORY_ALLOC;
        }
        if (status != 0) {
            QvDebugLog("GetCtrlInfoFunc: volume page 0 of handle 0x%x failed 0x%x", handle, status);
            delete[] volume;
            continue;
        }
        switch (volume[MPI2_RAIDVOL0_STATE]) {
        case MPI2_RAID_VOL_STATE_OPTIMAL:
            ++present;
            break;
        case MPI2_RAID_VOL_STATE_DEGRADED:
            ++present, ++degraded;
            break;
        case MPI2_RAID_VOL_STATE_FAILED:
            ++present, ++offline;
            break;
        default:
            break;
        }
        uint32_t members = volume[MPI2_RAIDVOL0_NUM_PHYS_DISKS];
        for (uint32_t i = 0; i < members; ++i) {
            uint32_t memberAt = MPI2_RAIDVOL0_PHYS_DISK + 4 * i;
            if (memberAt >= volumeLength)
                break;
            uint8_t* disk = QvAllocZeroed(MPI2_RAIDPD0_SIZE);
            if (!disk) {
                delete[] volume;
                delete[] config;
                return QV_ERR_MEMORY_ALLOC;
            }
            GetPhysDiskPage0(ctrlId, volume[memberAt], &disk);
            uint8_t state = disk[MPI2_RAIDPD0_STATE];
            if (state != MPI2_RAID_PD_STATE_OPTIMAL && state != MPI2_RAID_PD_STATE_ONLINE)
                ++failedDisks;
            delete[] disk;
        }
        delete[] volume;
    }
    delete[] config;
    QvPut16(block + 1472, present);
    QvPut16(block + 1474, degraded);
    QvPut16(block + 1476, offline);
    QvPut16(block + 1484, failedDisks);
    return 0;
}

// The IR3 properties; ir: the adapter runs integrated-RAID firmware.
uint32_t fillCtrlProp(uint32_t ctrlId, uint8_t* out) {
    std::memset(out, 0, kCtrlPropSize);
    uint32_t status = 0;
    if (IsCtrlIT(ctrlId)) {
        out[19] = 1;
    } else {
        uint8_t* mfg4 = nullptr;
        uint32_t read = readPage(GetManufacturingPage4, ctrlId, MPI2_MFG4_SIZE, &mfg4);
        if (!mfg4)
            return QV_ERR_MEMORY_ALLOC;
        if (read == 0) {
            out[8] = out[10] = out[11] = mfg4[MPI2_MFG4_RESYNC_RATE];
            out[17] = static_cast<uint8_t>((QvGet32(mfg4 + MPI2_MFG4_FLAGS) & 0x1C00) >> 10);
            bool writeCache = (QvGet32(mfg4 + MPI2_MFG4_RAID1E_VOLUME_SETTINGS) & 0x4) ||
                              (QvGet32(mfg4 + MPI2_MFG4_RAID1_VOLUME_SETTINGS) & 0x4);
            out[19] = writeCache ? 1 : 0;
        }
        delete[] mfg4;
        uint8_t* mfg10 = nullptr;
        status = readPage(GetManufacturingPage10, ctrlId, MPI2_MFG10_SIZE, &mfg10);
        if (!mfg10)
            return QV_ERR_MEMORY_ALLOC;
        if (status == 0)
            out[34] = mfg10[MPI2_MFG10_GENERIC_FLAGS0 + 1] & 0x01;
        delete[] mfg10;
    }
    out[20] = 1;
    out[29] = 1;
    out[32] |= 0x01;
    return status;
}

} // namespace

uint32_t GetChipName(uint16_t deviceId, uint8_t revision, char* out) {
    QvScope scope("GetChipName");
    for (const ChipFamily& family : kChipFamilies) {
        bool member = false;
        for (uint32_t i = 0; i < family.count; ++i)
            member = member || family.ids[i] == deviceId;
        if (!member)
            continue;
        if (revision < 3 && family.revisions[revision]) {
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

// The capability walk stops at the end of the 256 bytes read, at a pointer
// into the header, and after as many steps as capabilities fit.
uint32_t GetPCIBusType(uint32_t ctrlId, uint32_t* type) {
    QvScope scope("GetPCIBusType");
    *type = 1;
    uint8_t space[kPciConfigSpace];
    std::memset(space, 0, sizeof(space));
    uint32_t status = GetConfigSpaceFromBSF(ctrlId, space, sizeof(space));
    if (status != 0)
        return status;
    uint32_t at = space[0x34];
    for (uint32_t steps = 0; steps < kPciConfigSpace / 2 && at >= 0x40 && at + 1 < kPciConfigSpace; ++steps) {
        uint8_t id = space[at];
        if (id == 0x07) {
            *type = 3;
            break;
        }
        if (id == 0x10) {
            *type = 2;
            break;
        }
        at = space[at + 1];
        if (at == 0)
            break;
    }
    return 0;
}

uint32_t GetCtrlInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvScope scope("GetCtrlInfoFunc");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    std::memset(block, 0, kCtrlInfoWork);

    uint8_t* page = nullptr;
    uint32_t status = readPage(GetIOCPage0, ctrlId, sizeof(MPI2_CONFIG_PAGE_IOC_0), &page);
    if (status == 0) {
        MPI2_CONFIG_PAGE_IOC_0 ioc0;
        std::memcpy(&ioc0, page, sizeof(ioc0));
        QvPut16(block + 0, ioc0.VendorID);
        QvPut16(block + 2, ioc0.DeviceID);
        QvPut16(block + 4, ioc0.SubsystemVendorID);
        QvPut16(block + 6, ioc0.SubsystemID);
        GetChipName(ioc0.DeviceID, ioc0.RevisionID, reinterpret_cast<char*>(block + 10));
    }
    delete[] page;
    if (status != 0)
        return status;

    uint32_t busType = 0;
    if (GetPCIBusType(ctrlId, &busType) == 0) {
        if (busType == 3)
            block[32] |= 0x01;
        else if (busType == 2)
            block[32] |= 0x02;
    }
    block[39] = 1;
    block[1959] |= 0x10;
    block[104] = 0x3E;
    block[111] = ctrl->numPhys;
    if (ctrl->numPhys > 8)
        block[1506] |= 0x04;
    for (uint32_t i = 0; i < ctrl->numPhys && i < 24; ++i)
        QvPut64(block + (i < 8 ? 112 + 8 * i : 1696 + 8 * (i - 8)), ctrl->attachedSasAddr[i]);

    uint8_t* ioc6 = QvAllocZeroed(MPI2_IOC6_SIZE);
    if (!ioc6)
        return QV_ERR_MEMORY_ALLOC;
    if (GetIOCPage6(ctrlId, &ioc6) == 0)
        block[1343] = ioc6[MPI2_IOC6_MAX_VOLUMES];
    else
        QvDebugLog("GetCtrlInfoFunc: GetIOCPage6 failed");
    block[1928] = 1;
    uint8_t maxVolumes = block[1343];

    status = readPage(GetManufacturingPage0, ctrlId, 76, &page);
    if (status == 0)
        std::memcpy(block + 1344, page + kMfg0BoardName, 16);
    delete[] page;
    if (status != 0) {
        delete[] ioc6;
        return status;
    }
    status = readPage(GetManufacturingPage5, ctrlId, 32, &page);
    if (status == 0) {
        uint64_t wwid = QvGet64(page + kMfg5Wwid);
        char text[24];
        std::snprintf(text, sizeof(text), "%.8x%.8x", static_cast<uint32_t>(wwid >> 32),
                      static_cast<uint32_t>(wwid));
        std::memcpy(block + 1424, text, 16);
        QvPut64(block + 40, wwid);
    }
    delete[] page;
    if (status != 0) {
        delete[] ioc6;
        return status;
    }

    block[1456] = maxVolumes ? 0x24 : 0x20;
    QvPut16(block + 1464, ctrl->m_iocFactsReply.RequestCredit);
    QvPut16(block + 1466, ctrl->m_iocFactsReply.MaxChainDepth);
    QvPut32(block + 1468, ctrl->m_iocFactsReply.IOCRequestFrameSize);
    QvPut16(block + 1482, 0);
    QvPut16(block + 1920, 256);
    QvPut16(block + 1478, static_cast<uint16_t>(GetDeviceCount(&ctrl->pdInfo)));
    QvPut16(block + 1480, static_cast<uint16_t>(GetDiskCount(&ctrl->pdInfo)));

    if (maxVolumes) {
        status = countVolumes(ctrlId, block);
        if (status != 0) {
            delete[] ioc6;
            return status;
        }
    }

    // Image components: APP when the firmware version can be read.
    uint32_t components = 0;
    char firmware[32];
    std::memset(firmware, 0, sizeof(firmware));
    if (GetFirmwareVersion(ctrlId, firmware) == 0) {
        uint8_t* component = block + 184 + kComponentSize * components;
        std::memcpy(component, "APP ", 4);
        std::memcpy(component + 8, firmware, std::strlen(firmware));
        ++components;
    }
    // Boot images: the option ROM versions, read while the record has none.
    bool bootVersions =
        ctrl->biosVersion != 0 ||
        GetBiosVersions(ctrlId, &ctrl->biosVersion, &ctrl->efiVersion, &ctrl->fcodeVersion) == 0;
    if (bootVersions && (ctrl->biosVersion || ctrl->efiVersion || ctrl->fcodeVersion)) {
        uint8_t* component = block + 184 + kComponentSize * components;
        std::memcpy(component, "BIOS", 4);
        HbaRomBootVersionText(ctrl->biosVersion, ctrl->efiVersion, ctrl->fcodeVersion,
                              reinterpret_cast<char*>(component + 8), kComponentText);
        ++components;
    }
    std::memcpy(block + 1600, ctrl->packageVersion, 12);
    page = QvAllocZeroed(20);
    if (!page) {
        delete[] ioc6;
        return QV_ERR_MEMORY_ALLOC;
    }
    if (GetIOUnitPage0(ctrlId, &page) == 0) {
        uint32_t nvdefault = QvGet32(page + 12), persistent = QvGet32(page + 16);
        auto part = [](uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
        char text[64];
        if (nvdefault == persistent)
            std::snprintf(text, sizeof(text), "%.2d.%.2d.%.2d.%.2d", part(nvdefault, 24), part(nvdefault, 16),
                          part(nvdefault, 8), part(nvdefault, 0));
        else
            std::snprintf(
                text, sizeof(text), "%.2d.%.2d.%.2d.%.2d (default) %.2d.%.2d.%.2d.%.2d (persistent)",
                part(nvdefault, 24), part(nvdefault, 16), part(nvdefault, 8), part(nvdefault, 0),
                part(persistent, 24), part(persistent, 16), part(persistent, 8), part(persistent, 0));
        uint8_t* component = block + 184 + kComponentSize * components;
        std::memcpy(component, "NVDATA", 6);
        size_t n = std::strlen(text);
        std::memcpy(component + 8, text, n < kComponentText - 1 ? n : kComponentText - 1);
        ++components;
    }
    delete[] page;
    QvPut32(block + 180, components);

    // Temperatures of IO unit page 7 (the PCIe speed byte is not written).
    page = QvAllocZeroed(kIoUnit7Size);
    if (!page) {
        delete[] ioc6;
        return QV_ERR_MEMORY_ALLOC;
    }
    if (GetIOUnitPage7(ctrlId, &page) == 0) {
        block[1993] = 0xFF;
        block[1994] = 0xFF;
        block[1457] &= static_cast<uint8_t>(~0x0C);
        if (page[kIoUnit7IocUnits]) {
            block[1457] |= 0x04;
            block[1993] = celsius(QvGet16(page + kIoUnit7IocTemperature), page[kIoUnit7IocUnits]);
        }
        if (page[kIoUnit7BoardUnits]) {
            block[1457] |= 0x08;
            block[1994] = celsius(QvGet16(page + kIoUnit7BoardTemperature), page[kIoUnit7BoardUnits]);
        }
    } else {
        QvDebugLog("GetCtrlInfoFunc: IO unit page 7 failed");
    }
    delete[] page;

    // The flash size in MiB: the size the adapter reports for the whole-flash
    // image; a failed query leaves the field 0.
    uint32_t flashSize = 0;
    if (UploadImage(ctrlId, kImageWholeFlash, 0, nullptr, 0, &flashSize) == 0)
        QvPut16(block + 1490, static_cast<uint16_t>(flashSize >> 20));

    // SAS IO unit page 1: which drive kinds a port may mix.
    page = QvAllocZeroed(kSasIoUnit1Size);
    if (!page) {
        delete[] ioc6;
        return QV_ERR_MEMORY_ALLOC;
    }
    if (GetSasIOUnitPage1(ctrlId, &page) == 0) {
        uint32_t support = (QvGet16(page + kSasIoUnit1ControlFlags) & 0x600) >> 9;
        if (support == 0)
            block[1520] |= 0x03;
        else if (support & 1)
            block[1520] = static_cast<uint8_t>((block[1520] | 0x01) & ~0x02);
        else
            block[1520] = static_cast<uint8_t>((block[1520] | 0x02) & ~0x01);
    } else {
        QvDebugLog("GetCtrlInfoFunc: SAS IO unit page 1 failed");
    }
    delete[] page;

    QvPut16(block + 1926, 64);
    uint8_t* mfg4 = QvAllocZeroed(MPI2_MFG4_SIZE);
    if (!mfg4) {
        delete[] ioc6;
        return QV_ERR_MEMORY_ALLOC;
    }
    if (GetManufacturingPage4(ctrlId, &mfg4) == 0) {
        block[1520] &= static_cast<uint8_t>(~0x08);
        fillCtrlProp(ctrlId, block + 1536);
        QvPut16(block + 1926, 512);
        uint32_t flags = QvGet32(mfg4 + MPI2_MFG4_FLAGS);
        if (flags & (1u << 22))
            block[1520] |= 0x40;
        if (flags & (1u << 23))
            block[1520] |= 0x20;
    } else {
        std::memset(mfg4, 0, MPI2_MFG4_SIZE);
    }
    block[1528] |= 0x01;
    if (maxVolumes) {
        uint32_t capabilities = QvGet32(ioc6 + MPI2_IOC6_CAPABILITIES);
        uint32_t flags = QvGet32(mfg4 + MPI2_MFG4_FLAGS);
        if ((capabilities & 0x2) && !(flags & 0x8))
            block[1500] |= 0x01;
        if ((capabilities & 0x8) && !(flags & 0x10))
            block[1500] |= 0x02;
        if ((capabilities & 0x4) && !(flags & 0x20)) {
            block[1500] |= 0x08;
            block[1501] |= 0x04;
        }
        block[1505] |= 0x48;
        block[1507] |= 0x13;
        uint8_t* mfg10 = QvAllocZeroed(MPI2_MFG10_SIZE);
        if (mfg10 && GetManufacturingPage10(ctrlId, &mfg10) == 0) {
            uint32_t generic = QvGet32(mfg10 + MPI2_MFG10_GENERIC_FLAGS0);
            if (mfg10[MPI2_MFG10_OEM_IDENTIFIER] != 0) {
                block[1507] = static_cast<uint8_t>((block[1507] & ~0x12) | ((generic & 0x2) ? 0 : 0x02) |
                                                   ((generic & 0x1) ? 0 : 0x10));
            }
            if (generic & 0x100) {
                block[1956] |= 0x01;
                block[1570] |= 0x01;
            } else {
                block[1956] &= static_cast<uint8_t>(~0x01);
                block[1570] &= static_cast<uint8_t>(~0x01);
            }
        }
        delete[] mfg10;
        block[1508] = 0x10;
        block[1516] |= 0x07;
    } else {
        block[1507] |= 0x01;
    }
    block[1501] |= 0x02;
    block[1520] &= static_cast<uint8_t>(~0x10);
    if (maxVolumes) {
        block[1512] = block[1513] = 7;
        uint16_t raid0 = limits(2, 8), raid1 = limits(2, 2), raid1e = limits(3, 8);
        uint16_t spares = 1;
        if (HasIocCapabilityBit12(&ctrl->m_iocFactsReply)) {
            raid0 = limits(ioc6[MPI2_IOC6_MIN_DRIVES_RAID0], ioc6[MPI2_IOC6_MAX_DRIVES_RAID0]);
            raid1 = limits(ioc6[MPI2_IOC6_MIN_DRIVES_RAID1], ioc6[MPI2_IOC6_MAX_DRIVES_RAID1]);
            raid1e = limits(ioc6[MPI2_IOC6_MIN_DRIVES_RAID1E], ioc6[MPI2_IOC6_MAX_DRIVES_RAID1E]);
            QvPut16(block + 1904, raid1e);
            spares = ioc6[MPI2_IOC6_MAX_GLOBAL_HOT_SPARES];
            uint8_t coded =
                static_cast<uint8_t>(LowestSetBitIndex(QvGet32(ioc6 + MPI2_IOC6_STRIPE_MAP_RAID0)));
            block[1512] = block[1513] = coded;
        }
        QvPut16(block + 1888, raid0);
        QvPut16(block + 1890, raid1);
        QvPut16(block + 1894, raid1e);
        QvPut16(block + 1924, spares);
        block[1340] = static_cast<uint8_t>(raid0 >> 4);
        block[1341] = 1;
        block[1342] = 2;
    }
    block[1929] = block[1343];
    block[1506] |= 0x40;
    delete[] mfg4;
    delete[] ioc6;

    // Manufacturing page 7: a connector with a receptacle id 1..8, among the
    // entries the page read holds.
    uint32_t length = 0;
    page = nullptr;
    if (QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, kMfg7MinSize, &page, &length) ==
        0) {
        uint32_t count = page[kMfg7NumPhys];
        for (uint32_t i = 0; i < count && kMfg7Entries + kMfg7EntrySize * (i + 1) <= length; ++i) {
            uint8_t receptacle = page[kMfg7Entries + kMfg7EntrySize * i + kMfg7ReceptacleId];
            if (receptacle >= 1 && receptacle <= 8)
                block[1506] |= 0x20;
        }
    } else {
        QvDebugLog("GetCtrlInfoFunc: manufacturing page 7 failed");
    }
    delete[] page;
    return 0;
}

uint32_t GetCtrlInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetCtrlInfo");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    uint8_t* work = QvAllocZeroed(kCtrlInfoWork);
    if (!work)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetCtrlInfoFunc(plcp->ctrlId, work);
    std::memcpy(plcp->pData, work, plcp->dataSize < QV_CTRL_INFO_SIZE ? plcp->dataSize : QV_CTRL_INFO_SIZE);
    delete[] work;
    return status;
}

uint32_t GetCtrlProp(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetCtrlProp");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < kCtrlPropSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    return fillCtrlProp(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData));
}

uint32_t GetMFCDefaults(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetMFCDefaults");
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (!input)
        return QV_ERR_NULL_POINTER;
    if (input->dataTransferLength < kMfcDefaultsSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* out = static_cast<uint8_t*>(input->pData);
    if (!out)
        return QV_ERR_NULL_POINTER;
    if (IsCtrlIT(plcp->ctrlId)) {
        std::memset(out, 0, input->dataTransferLength);
        return 0;
    }
    uint8_t* mfg10 = QvAllocZeroed(MPI2_MFG10_SIZE);
    if (!mfg10)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetManufacturingPage10(plcp->ctrlId, &mfg10);
    if (status == 0 && mfg10[MPI2_MFG10_OEM_IDENTIFIER] != 0)
        out[50] = (QvGet32(mfg10 + MPI2_MFG10_GENERIC_FLAGS0) >> 2) & 1; // treatR1EAsR10
    delete[] mfg10;
    return status;
}

uint32_t GetPCIInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPCIInfo");
    if (plcp->dataSize < kPciInfoSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    CQvCtrl* ctrl = GetCtrl(plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint8_t space[kPciConfigSpace];
    std::memset(space, 0, sizeof(space));
    uint32_t status = GetConfigSpaceFromBSF(plcp->ctrlId, space, sizeof(space));
    if (status != 0)
        return status;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    QvPut32(out + 0, ctrl->pciBus);
    out[4] = ctrl->pciDevice;
    out[5] = ctrl->pciFunction;
    out[6] = space[0x3C];
    std::memcpy(out + 8, space, 64);
    return 0;
}

uint32_t SendDCMDPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SendDCMDPassthru");
    if (plcp->dataSize < 32)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    switch (input->opcode) {
    case 0x07040000:
        // The first cmdParam byte 1 selects the full page access (reads and
        // writes); otherwise the read sized by the page-length table.
        return plcp->cmdParam_1b[0] == 1 ? GetSASConfigPageFunc(plcp) : GetConfigPageBySizeTable(plcp);
    case 0x010E0201:
        return GetMFCDefaults(plcp);
    case 0x01130200:
        return PrepareForPDFirmwareDownload(plcp);
    default:
        return QV_ERR_INVALID_COMMAND;
    }
}

int qv_get_kernel_version(int* major, int* minor) {
    QvScope scope("qv_get_kernel_version");
    return HbaKernelVersion(major, minor);
}

uint32_t GetOSVersion(uint8_t* block) {
    QvScope scope("GetOSVersion");
    if (!HbaFillOsVersion(block, kDriverOsName, kDriverOsVersion))
        QvDebugLog("GetOSVersion: uname failed");
    return 1;
}

uint32_t GetDriverInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetDriverInfo");
    if (plcp->dataSize < QV_DRIVER_INFO_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    std::memset(out, 0, QV_DRIVER_INFO_SIZE);
    MPT3_IOCTL_IOC_INFO_DATA info;
    uint32_t status = GetAdapterInfoCommon(plcp->ctrlId, &info);
    if (status == 0) {
        // "name-version"; the text need not end inside its 32 bytes.
        std::string text(info.driverVersion, strnlen(info.driverVersion, sizeof(info.driverVersion)));
        size_t dash = text.find('-');
        std::string name = text.substr(0, dash);
        std::memcpy(out + QV_DRIVER_INFO_NAME, name.data(), name.size() < 20 ? name.size() : 20);
        if (dash != std::string::npos) {
            std::string version = text.substr(dash + 1);
            std::memcpy(out + QV_DRIVER_INFO_VERSION, version.data(),
                        version.size() < 32 ? version.size() : 32);
        }
    }
    GetOSVersion(out);
    return status;
}

uint32_t ResetController(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ResetController");
    uint32_t status = ResetControllerFunc(plcp->ctrlId);
    if (status != 0)
        QvDebugLog("ResetController: reset failed 0x%x", status);
    return status;
}

} // namespace __VEK_PELLIX_IR3__
