#include "hbalib/port/HbaCtrlInfo.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/port/HbaBytes.h"

namespace {

// Offsets in the controller information record.
const size_t kPciIds = 0, kChipRevision = 10, kPhyCount = 111, kFirstAddresses = 112, kMoreAddresses = 1696;
const size_t kPortFlags = 1506, kRequestCredit = 1464, kMaxChainDepth = 1466, kFrameSize = 1468;
const size_t kDevices = 1478, kDisks = 1480, kFlashSize = 1490, kDriveMix = 1520, kSensors = 1457;
const size_t kIocTemperature = 1993, kBoardTemperature = 1994, kComponents = 184, kMaxSgl = 1920;

// IOC page 0, IO unit page 7 and SAS IO unit page 1.
const size_t kIoc0VendorId = offsetof(MPI2_CONFIG_PAGE_IOC_0, VendorID),
             kIoc0DeviceId = offsetof(MPI2_CONFIG_PAGE_IOC_0, DeviceID),
             kIoc0Revision = offsetof(MPI2_CONFIG_PAGE_IOC_0, RevisionID),
             kIoc0SubsystemVendorId = offsetof(MPI2_CONFIG_PAGE_IOC_0, SubsystemVendorID),
             kIoc0SubsystemId = offsetof(MPI2_CONFIG_PAGE_IOC_0, SubsystemID);
const size_t kIoUnit7IocTemperature = 16, kIoUnit7IocUnits = 18, kIoUnit7BoardTemperature = 20,
             kIoUnit7BoardUnits = 22;
const size_t kSasIoUnit1ControlFlags = 8;
const size_t kMfg7NumPhys = 0x20, kMfg7Entries = 0x24, kMfg7EntrySize = 28, kMfg7ReceptacleId = 0x15;

std::string dotted(uint32_t version) {
    char text[24];
    std::snprintf(text, sizeof(text), "%.2d.%.2d.%.2d.%.2d", static_cast<int>(version >> 24),
                  static_cast<int>((version >> 16) & 0xFF), static_cast<int>((version >> 8) & 0xFF),
                  static_cast<int>(version & 0xFF));
    return text;
}

} // namespace

void HbaChipName(const HbaChipFamily* families, size_t familyCount, uint16_t deviceId, uint8_t revision,
                 char* out) {
    for (size_t f = 0; f < familyCount; ++f) {
        const HbaChipFamily& family = families[f];
        bool member = false;
        for (uint32_t i = 0; i < family.count; ++i)
            member = member || family.ids[i] == deviceId;
        if (!member)
            continue;
        if (revision < 4 && family.revisions[revision]) {
            std::memcpy(out, family.revisions[revision], 2);
            return;
        }
        break;
    }
    char text[8];
    std::snprintf(text, sizeof(text), "X%x", revision);
    std::memcpy(out, text, 2);
}

uint8_t HbaCelsius(uint16_t value, uint8_t units) {
    if (units != 1)
        return static_cast<uint8_t>(value & 0xFF);
    // (F - 32) / 1.8 in whole numbers, so that no floating-point rounding
    // moves an exact result (212 F is 100 C) below the integer.
    int degrees = (static_cast<int>(value) - 32) * 5 / 9;
    return static_cast<uint8_t>(degrees < 0 ? 0 : degrees > 254 ? 254 : degrees);
}

void HbaFillIocIdentity(uint8_t* block, const uint8_t* ioc0, uint32_t length, const HbaChipFamily* families,
                        size_t familyCount) {
    ByteReader page(ioc0, length);
    ByteWriter out(block, HBA_CTRL_INFO_WORK);
    out.u16(kPciIds + 0, page.u16(kIoc0VendorId));
    out.u16(kPciIds + 2, page.u16(kIoc0DeviceId));
    out.u16(kPciIds + 4, page.u16(kIoc0SubsystemVendorId));
    out.u16(kPciIds + 6, page.u16(kIoc0SubsystemId));
    HbaChipName(families, familyCount, page.u16(kIoc0DeviceId), page.u8(kIoc0Revision),
                reinterpret_cast<char*>(block + kChipRevision));
}

void HbaFillPhys(uint8_t* block, uint8_t numPhys, const uint64_t* attached) {
    ByteWriter out(block, HBA_CTRL_INFO_WORK);
    out.u8(kPhyCount, numPhys);
    if (numPhys > 8)
        block[kPortFlags] |= 0x04;
    for (uint32_t i = 0; i < numPhys && i < 24; ++i)
        out.u64(i < 8 ? kFirstAddresses + 8 * i : kMoreAddresses + 8 * (i - 8), attached[i]);
}

void HbaFillLimits(uint8_t* block, uint16_t requestCredit, uint16_t maxChainDepth, uint32_t frameSize,
                   uint16_t devices, uint16_t disks) {
    ByteWriter out(block, HBA_CTRL_INFO_WORK);
    out.u16(kRequestCredit, requestCredit);
    out.u16(kMaxChainDepth, maxChainDepth);
    out.u32(kFrameSize, frameSize);
    out.u16(kMaxSgl, 256);
    out.u16(kDevices, devices);
    out.u16(kDisks, disks);
}

void HbaFillTemperatures(uint8_t* block, const uint8_t* ioUnit7, uint32_t length) {
    ByteReader page(ioUnit7, length);
    block[kIocTemperature] = 0xFF;
    block[kBoardTemperature] = 0xFF;
    block[kSensors] &= static_cast<uint8_t>(~0x0C);
    if (uint8_t units = page.u8(kIoUnit7IocUnits)) {
        block[kSensors] |= 0x04;
        block[kIocTemperature] = HbaCelsius(page.u16(kIoUnit7IocTemperature), units);
    }
    if (uint8_t units = page.u8(kIoUnit7BoardUnits)) {
        block[kSensors] |= 0x08;
        block[kBoardTemperature] = HbaCelsius(page.u16(kIoUnit7BoardTemperature), units);
    }
}

void HbaFillDriveMix(uint8_t* block, const uint8_t* sasIoUnit1, uint32_t length) {
    ByteReader page(sasIoUnit1, length);
    uint32_t support = (page.u16(kSasIoUnit1ControlFlags) & 0x600) >> 9;
    if (support == 0)
        block[kDriveMix] |= 0x03;
    else if (support & 1)
        block[kDriveMix] = static_cast<uint8_t>((block[kDriveMix] | 0x01) & ~0x02);
    else
        block[kDriveMix] = static_cast<uint8_t>((block[kDriveMix] | 0x02) & ~0x01);
}

void HbaFillFlashSize(uint8_t* block, uint32_t bytes) {
    ByteWriter(block, HBA_CTRL_INFO_WORK).u16(kFlashSize, static_cast<uint16_t>(bytes >> 20));
}

void HbaPutComponent(uint8_t* block, uint32_t index, const char* name, const char* text, size_t textLimit) {
    uint8_t* component = block + kComponents + HBA_COMPONENT_SIZE * index;
    std::memset(component, 0, HBA_COMPONENT_SIZE);
    std::memcpy(component, name, std::strlen(name));
    size_t length = std::strlen(text);
    std::memcpy(component + 8, text, length < textLimit ? length : textLimit);
}

void HbaNvdataText(uint32_t nvDefault, uint32_t nvPersistent, const char* defaultWord,
                   const char* persistentWord, char* text, size_t size) {
    std::string out = dotted(nvDefault);
    if (nvDefault != nvPersistent)
        out += std::string(" (") + defaultWord + ") " + dotted(nvPersistent) + " (" + persistentWord + ")";
    std::snprintf(text, size, "%s", out.c_str());
}

bool HbaHasConnector(const uint8_t* mfg7, uint32_t length,
                     void (*unknown)(uint32_t phy, uint8_t receptacle)) {
    ByteReader page(mfg7, length);
    bool found = false;
    uint32_t count = page.u8(kMfg7NumPhys);
    for (uint32_t i = 0; i < count && page.has(kMfg7Entries + kMfg7EntrySize * i, kMfg7EntrySize); ++i) {
        uint8_t receptacle = page.u8(kMfg7Entries + kMfg7EntrySize * i + kMfg7ReceptacleId);
        if (receptacle >= 1 && receptacle <= 8)
            found = true;
        else if (unknown)
            unknown(i, receptacle);
    }
    return found;
}

uint32_t HbaPciInfoCommand(QV_LIB_CMD_PARAM* plcp, const HbaPciLocation* where,
                           uint32_t (*readSpace)(uint32_t ctrlId, void* space, uint32_t size)) {
    if (plcp->dataSize < HBA_PCI_INFO_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (!where)
        return QV_ERR_INVALID_CTRL;
    uint8_t space[256];
    std::memset(space, 0, sizeof(space));
    uint32_t status = readSpace(plcp->ctrlId, space, sizeof(space));
    if (status != 0)
        return status;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    ByteWriter(out, HBA_PCI_INFO_SIZE).u32(0, where->bus);
    out[4] = where->device;
    out[5] = where->function;
    out[6] = space[0x3C];
    std::memcpy(out + 8, space, 64);
    return 0;
}
