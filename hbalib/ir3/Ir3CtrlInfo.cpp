// The RAID controller's records as an integrated-RAID adapter answers them:
// controller information with the RAID levels, limits and volume counts,
// the controller properties and manufacturing defaults from manufacturing
// pages 4 and 10, the PCI information, and the firmware opcodes the library
// answers itself.
#include "hbalib/ir3/Ir3CtrlInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3Images.h"
#include "hbalib/ir3/Ir3Kept.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaCtrlInfo.h"
#include "hbalib/port/HbaHostInfo.h"
#include "hbalib/port/HbaOptionRom.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kCtrlInfoWork = HBA_CTRL_INFO_WORK;
const uint32_t kCtrlPropSize = 64;
const uint32_t kMfcDefaultsSize = 76;
const uint32_t kPciConfigSpace = 256;
const uint32_t kDriverOsName = 12, kDriverOsVersion = 28;
const uint8_t kImageWholeFlash = 10; // upload image type of the whole flash
const uint32_t kIoUnit0Size = 20, kIoUnit0NvdataDefault = 12, kIoUnit0NvdataPersistent = 16;
const uint32_t kIoUnit7Size = 40;
const uint32_t kSasIoUnit1Size = 32;
const uint32_t kMfg7MinSize = 64;
const uint32_t kMfg0Size = 76, kMfg0BoardName = 28;
const uint32_t kMfg5Size = 32, kMfg5Wwid = 16;
const uint32_t kVolumeFormHandle = 0x10000000;
const uint32_t kComponentCount = 180;
// An image component: 8 bytes of name, then the version text; the IR3
// two-version NVDATA text runs on into the 32 bytes after the text field,
// so the text may take 63 bytes and its terminator.
const uint32_t kComponentText = 64;

const uint16_t kFirstFamily[] = {0x0090, 0x0091, 0x0094, 0x0095, 0x0096, 0x0097};
const uint16_t kSecondFamily[] = {0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4,
                                  0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9};
const HbaChipFamily kChipFamilies[] = {
    {kFirstFamily, 6, {"A0", "B0", "C0", nullptr}},
    {kSecondFamily, 10, {"A0", "A1", nullptr, nullptr}},
};

// Drive limits: bits 0..3 the minimum, bits 4..15 the maximum.
uint16_t limits(uint8_t minimum, uint8_t maximum) {
    return static_cast<uint16_t>((minimum & 0x0F) | (static_cast<uint16_t>(maximum) << 4));
}

// Runs one reader into a fresh buffer of at least size bytes (null when it
// cannot be had: QV_ERR_MEMORY_ALLOC); the length is set by a good read.
uint32_t readPage(QvPage* page, uint32_t (*reader)(uint32_t, uint8_t**), uint32_t ctrlId, uint32_t size) {
    page->data = QvAllocZeroed(size);
    if (!page->data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = reader(ctrlId, &page->data);
    if (status == 0)
        page->length = size;
    return status;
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
        ByteReader element(config + at, MPI2_RAIDCONFIG0_ELEMENT_SIZE);
        if (element.u16(0) & 0xF)
            continue;
        uint16_t handle = element.u16(MPI2_RAIDCONFIG0_EL_VOL_HANDLE);
        uint8_t* volume = nullptr;
        uint32_t volumeLength = 0;
        status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0, kVolumeFormHandle | handle,
                               MPI2_RAIDVOL0_SIZE, &volume, &volumeLength);
        if (!volume) {
            delete[] config;
            return QV_ERR_MEMORY_ALLOC;
        }
        if (status != 0) {
            Ir3DebugLog("GetCtrlInfoFunc: volume page 0 of handle 0x%x failed 0x%x", handle, status);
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
    ByteWriter out(block, kCtrlInfoWork);
    out.u16(1472, present);
    out.u16(1474, degraded);
    out.u16(1476, offline);
    out.u16(1484, failedDisks);
    return 0;
}

// The IR3 properties; ir: the adapter runs integrated-RAID firmware.
uint32_t fillCtrlProp(uint32_t ctrlId, uint8_t* out) {
    std::memset(out, 0, kCtrlPropSize);
    uint32_t status = 0;
    if (IsCtrlIT(ctrlId)) {
        out[19] = 1;
    } else {
        QvPage mfg4;
        readPage(&mfg4, GetManufacturingPage4, ctrlId, MPI2_MFG4_SIZE);
        if (!mfg4.data)
            return QV_ERR_MEMORY_ALLOC;
        if (mfg4.length) {
            ByteReader page(mfg4.data, mfg4.length);
            out[8] = out[10] = out[11] = page.u8(MPI2_MFG4_RESYNC_RATE);
            out[17] = static_cast<uint8_t>((page.u32(MPI2_MFG4_FLAGS) & 0x1C00) >> 10);
            bool writeCache = (page.u32(MPI2_MFG4_RAID1E_VOLUME_SETTINGS) & 0x4) ||
                              (page.u32(MPI2_MFG4_RAID1_VOLUME_SETTINGS) & 0x4);
            out[19] = writeCache ? 1 : 0;
        }
        QvPage mfg10;
        status = readPage(&mfg10, GetManufacturingPage10, ctrlId, MPI2_MFG10_SIZE);
        if (!mfg10.data)
            return QV_ERR_MEMORY_ALLOC;
        if (status == 0)
            out[34] = mfg10.data[MPI2_MFG10_GENERIC_FLAGS0 + 1] & 0x01;
    }
    out[20] = 1;
    out[29] = 1;
    out[32] |= 0x01;
    return status;
}

// IOC page 0 (the ids and chip revision), the bus type, the fixed fields
// and the PHYs.
uint32_t fillIdentity(uint32_t ctrlId, const CQvCtrl* ctrl, uint8_t* block) {
    QvPage ioc0;
    uint32_t status = readPage(&ioc0, GetIOCPage0, ctrlId, sizeof(MPI2_CONFIG_PAGE_IOC_0));
    if (status != 0)
        return status;
    HbaFillIocIdentity(block, ioc0.data, ioc0.length, kChipFamilies, 2);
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
    HbaFillPhys(block, ctrl->numPhys, ctrl->attachedSasAddr);
    return 0;
}

// The board name of manufacturing page 0, the WWID of page 5 and its text.
uint32_t fillManufacturing(uint32_t ctrlId, uint8_t* block) {
    QvPage mfg0;
    uint32_t status = readPage(&mfg0, GetManufacturingPage0, ctrlId, kMfg0Size);
    if (status != 0)
        return status;
    std::memcpy(block + 1344, mfg0.data + kMfg0BoardName, 16);
    QvPage mfg5;
    status = readPage(&mfg5, GetManufacturingPage5, ctrlId, kMfg5Size);
    if (status != 0)
        return status;
    uint64_t wwid = ByteReader(mfg5.data, mfg5.length).u64(kMfg5Wwid);
    char text[24];
    std::snprintf(text, sizeof(text), "%.8x%.8x", static_cast<uint32_t>(wwid >> 32),
                  static_cast<uint32_t>(wwid));
    std::memcpy(block + 1424, text, 16);
    ByteWriter(block, kCtrlInfoWork).u64(40, wwid);
    return 0;
}

// The image components, each where it can be read: firmware, boot images
// (the option ROM versions, read while the record has none) and NVDATA; the
// package version.
uint32_t fillComponents(uint32_t ctrlId, CQvCtrl* ctrl, uint8_t* block) {
    uint32_t components = 0;
    char firmware[32];
    std::memset(firmware, 0, sizeof(firmware));
    if (GetFirmwareVersion(ctrlId, firmware) == 0)
        HbaPutComponent(block, components++, "APP ", firmware, kComponentText - 1);
    bool bootVersions =
        ctrl->biosVersion != 0 ||
        GetBiosVersions(ctrlId, &ctrl->biosVersion, &ctrl->efiVersion, &ctrl->fcodeVersion) == 0;
    if (bootVersions && (ctrl->biosVersion || ctrl->efiVersion || ctrl->fcodeVersion)) {
        char text[kComponentText];
        HbaRomBootVersionText(ctrl->biosVersion, ctrl->efiVersion, ctrl->fcodeVersion, text, sizeof(text));
        HbaPutComponent(block, components++, "BIOS", text, kComponentText - 1);
    }
    std::memcpy(block + 1600, ctrl->packageVersion, 12);
    QvPage ioUnit0;
    readPage(&ioUnit0, GetIOUnitPage0, ctrlId, kIoUnit0Size);
    if (!ioUnit0.data)
        return QV_ERR_MEMORY_ALLOC;
    if (ioUnit0.length) {
        ByteReader page(ioUnit0.data, ioUnit0.length);
        char text[kComponentText];
        HbaNvdataText(page.u32(kIoUnit0NvdataDefault), page.u32(kIoUnit0NvdataPersistent), "default",
                      "persistent", text, sizeof(text));
        HbaPutComponent(block, components++, "NVDATA", text, kComponentText - 1);
    }
    ByteWriter(block, kCtrlInfoWork).u32(kComponentCount, components);
    return 0;
}

// The temperatures of IO unit page 7 (the PCIe speed byte is not written),
// the flash size (a failed query leaves it 0) and the drive kinds a port may
// mix (SAS IO unit page 1); a failed page read leaves its fields.
uint32_t fillHardware(uint32_t ctrlId, uint8_t* block) {
    QvPage ioUnit7;
    readPage(&ioUnit7, GetIOUnitPage7, ctrlId, kIoUnit7Size);
    if (!ioUnit7.data)
        return QV_ERR_MEMORY_ALLOC;
    if (ioUnit7.length)
        HbaFillTemperatures(block, ioUnit7.data, ioUnit7.length);
    else
        Ir3DebugLog("GetCtrlInfoFunc: IO unit page 7 failed");
    uint32_t flashSize = 0;
    if (UploadImage(ctrlId, kImageWholeFlash, 0, nullptr, 0, &flashSize) == 0)
        HbaFillFlashSize(block, flashSize);
    QvPage sasIoUnit1;
    readPage(&sasIoUnit1, GetSasIOUnitPage1, ctrlId, kSasIoUnit1Size);
    if (!sasIoUnit1.data)
        return QV_ERR_MEMORY_ALLOC;
    if (sasIoUnit1.length)
        HbaFillDriveMix(block, sasIoUnit1.data, sasIoUnit1.length);
    else
        Ir3DebugLog("GetCtrlInfoFunc: SAS IO unit page 1 failed");
    return 0;
}

// The RAID levels a volume may take, from IOC page 6 and manufacturing pages
// 4 and 10.
void fillRaidLevels(uint32_t ctrlId, uint8_t* block, const uint8_t* ioc6, const uint8_t* mfg4) {
    ByteReader capabilitiesPage(ioc6, MPI2_IOC6_SIZE);
    uint32_t capabilities = capabilitiesPage.u32(MPI2_IOC6_CAPABILITIES);
    uint32_t flags = ByteReader(mfg4, MPI2_MFG4_SIZE).u32(MPI2_MFG4_FLAGS);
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
    QvPage mfg10;
    readPage(&mfg10, GetManufacturingPage10, ctrlId, MPI2_MFG10_SIZE);
    if (mfg10.length) {
        ByteReader page(mfg10.data, mfg10.length);
        uint32_t generic = page.u32(MPI2_MFG10_GENERIC_FLAGS0);
        if (page.u8(MPI2_MFG10_OEM_IDENTIFIER) != 0) {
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
    block[1508] = 0x10;
    block[1516] |= 0x07;
}

// The drive limits of each RAID level and the hot spares: IOC page 6 where
// the IOC has it (capability bit 12), else the fixed limits.
void fillRaidLimits(const CQvCtrl* ctrl, uint8_t* block, const uint8_t* ioc6) {
    ByteWriter out(block, kCtrlInfoWork);
    block[1512] = block[1513] = 7;
    uint16_t raid0 = limits(2, 8), raid1 = limits(2, 2), raid1e = limits(3, 8);
    uint16_t spares = 1;
    if (HasIocCapabilityBit12(&ctrl->m_iocFactsReply)) {
        ByteReader page(ioc6, MPI2_IOC6_SIZE);
        raid0 = limits(page.u8(MPI2_IOC6_MIN_DRIVES_RAID0), page.u8(MPI2_IOC6_MAX_DRIVES_RAID0));
        raid1 = limits(page.u8(MPI2_IOC6_MIN_DRIVES_RAID1), page.u8(MPI2_IOC6_MAX_DRIVES_RAID1));
        raid1e = limits(page.u8(MPI2_IOC6_MIN_DRIVES_RAID1E), page.u8(MPI2_IOC6_MAX_DRIVES_RAID1E));
        out.u16(1904, raid1e);
        spares = page.u8(MPI2_IOC6_MAX_GLOBAL_HOT_SPARES);
        uint8_t coded = static_cast<uint8_t>(LowestSetBitIndex(page.u32(MPI2_IOC6_STRIPE_MAP_RAID0)));
        block[1512] = block[1513] = coded;
    }
    out.u16(1888, raid0);
    out.u16(1890, raid1);
    out.u16(1894, raid1e);
    out.u16(1924, spares);
    block[1340] = static_cast<uint8_t>(raid0 >> 4);
    block[1341] = 1;
    block[1342] = 2;
}

// The properties and feature bits of manufacturing page 4, and with volumes
// the RAID levels and limits.
uint32_t fillFeatures(uint32_t ctrlId, const CQvCtrl* ctrl, uint8_t* block, const uint8_t* ioc6,
                      uint8_t maxVolumes) {
    ByteWriter out(block, kCtrlInfoWork);
    out.u16(1926, 64);
    QvPage mfg4;
    readPage(&mfg4, GetManufacturingPage4, ctrlId, MPI2_MFG4_SIZE);
    if (!mfg4.data)
        return QV_ERR_MEMORY_ALLOC;
    if (mfg4.length) {
        block[1520] &= static_cast<uint8_t>(~0x08);
        fillCtrlProp(ctrlId, block + 1536);
        out.u16(1926, 512);
        uint32_t flags = ByteReader(mfg4.data, mfg4.length).u32(MPI2_MFG4_FLAGS);
        if (flags & (1u << 22))
            block[1520] |= 0x40;
        if (flags & (1u << 23))
            block[1520] |= 0x20;
    } else {
        std::memset(mfg4.data, 0, MPI2_MFG4_SIZE);
    }
    block[1528] |= 0x01;
    if (maxVolumes)
        fillRaidLevels(ctrlId, block, ioc6, mfg4.data);
    else
        block[1507] |= 0x01;
    block[1501] |= 0x02;
    block[1520] &= static_cast<uint8_t>(~0x10);
    if (maxVolumes)
        fillRaidLimits(ctrl, block, ioc6);
    block[1929] = block[1343];
    block[1506] |= 0x40;
    return 0;
}

// Manufacturing page 7: a connector with a receptacle id 1..8, among the
// entries the page read holds.
void fillConnectors(uint32_t ctrlId, uint8_t* block) {
    uint32_t length = 0;
    uint8_t* page = nullptr;
    if (QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, kMfg7MinSize, &page, &length) ==
        0) {
        if (HbaHasConnector(page, length, nullptr))
            block[1506] |= 0x20;
    } else {
        Ir3DebugLog("GetCtrlInfoFunc: manufacturing page 7 failed");
    }
    delete[] page;
}

} // namespace

uint32_t GetChipName(uint16_t deviceId, uint8_t revision, char* out) {
    QvScope scope("GetChipName");
    HbaChipName(kChipFamilies, 2, deviceId, revision, out);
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

// Only the identity and manufacturing pages 0 and 5 end the record with
// their status; the other pages leave their fields when they fail.
namespace {

uint32_t buildCtrlInfo(uint32_t ctrlId, CQvCtrl* ctrl, uint8_t* block);

// The controller information as last built, kept while the adapter's answers
// and the device cache stand (Ir3Kept.h): every drive's hot-spare check and
// every command that shows the controller asks for it.
struct KeptInfo {
    QvKeptKey key;
    bool held = false;
    std::vector<uint8_t> block;
};
KeptInfo gKeptInfos[QV_MAX_CONTROLLERS];
std::mutex gKeptInfoLock;

} // namespace

uint32_t GetCtrlInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvScope scope("GetCtrlInfoFunc");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    QvKeptKey key;
    const bool keep = QvKeptKeyOf(ctrlId, &key) && !gQVCacheInfo.updateInProgress;
    if (keep) {
        std::lock_guard<std::mutex> guard(gKeptInfoLock);
        const KeptInfo& kept = gKeptInfos[key.slot];
        if (kept.held && kept.key == key) {
            std::memcpy(block, kept.block.data(), kCtrlInfoWork);
            return 0;
        }
    }
    uint32_t status = buildCtrlInfo(ctrlId, ctrl, block);
    if (status == 0 && keep && QvKeptStands(key) && !gQVCacheInfo.updateInProgress) {
        std::lock_guard<std::mutex> guard(gKeptInfoLock);
        KeptInfo& kept = gKeptInfos[key.slot];
        kept.key = key;
        kept.held = true;
        kept.block.assign(block, block + kCtrlInfoWork);
    }
    return status;
}

namespace {

uint32_t buildCtrlInfo(uint32_t ctrlId, CQvCtrl* ctrl, uint8_t* block) {
    std::memset(block, 0, kCtrlInfoWork);
    // Listed although a discovery step failed for it.
    if (ctrl->failedStatus != 0)
        return ctrl->failedStatus;
    uint32_t status = fillIdentity(ctrlId, ctrl, block);
    if (status != 0)
        return status;
    QvPage ioc6;
    readPage(&ioc6, GetIOCPage6, ctrlId, MPI2_IOC6_SIZE);
    if (!ioc6.data)
        return QV_ERR_MEMORY_ALLOC;
    if (ioc6.length)
        block[1343] = ioc6.data[MPI2_IOC6_MAX_VOLUMES];
    else
        Ir3DebugLog("GetCtrlInfoFunc: GetIOCPage6 failed");
    block[1928] = 1;
    uint8_t maxVolumes = block[1343];
    status = fillManufacturing(ctrlId, block);
    if (status != 0)
        return status;
    block[1456] = maxVolumes ? 0x24 : 0x20;
    HbaFillLimits(block, ctrl->m_iocFactsReply.RequestCredit, ctrl->m_iocFactsReply.MaxChainDepth,
                  ctrl->m_iocFactsReply.IOCRequestFrameSize,
                  static_cast<uint16_t>(GetDeviceCount(&ctrl->pdInfo)),
                  static_cast<uint16_t>(GetDiskCount(&ctrl->pdInfo)));
    if (maxVolumes) {
        status = countVolumes(ctrlId, block);
        if (status != 0)
            return status;
    }
    status = fillComponents(ctrlId, ctrl, block);
    if (status == 0)
        status = fillHardware(ctrlId, block);
    if (status == 0)
        status = fillFeatures(ctrlId, ctrl, block, ioc6.data, maxVolumes);
    if (status != 0)
        return status;
    fillConnectors(ctrlId, block);
    return 0;
}

} // namespace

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
        out[50] =
            (ByteReader(mfg10, MPI2_MFG10_SIZE).u32(MPI2_MFG10_GENERIC_FLAGS0) >> 2) & 1; // treatR1EAsR10
    delete[] mfg10;
    return status;
}

uint32_t GetPCIInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPCIInfo");
    const CQvCtrl* ctrl = GetCtrl(plcp->ctrlId);
    HbaPciLocation where = {};
    if (ctrl)
        where = {ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction};
    return HbaPciInfoCommand(plcp, ctrl ? &where : nullptr, GetConfigSpaceFromBSF);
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
        Ir3DebugLog("GetOSVersion: uname failed");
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
        Ir3DebugLog("ResetController: reset failed 0x%x", status);
    return status;
}

} // namespace __VEK_PELLIX_IR3__
