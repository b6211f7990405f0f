// Show all on a host bus adapter: who the adapter is ("Basics", "Version",
// "PCI Version", "Pending Images in Flash").
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "commands/hba/ITSwCtAlCp.h"
#include "output/CtMessage.h"
#include "output/DebugScope.h"
#include "transport/ITUtils.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// Fields of the controller information read here.
enum : uint32_t {
    kCiVendorId = 0,
    kCiDeviceId = 2,
    kCiSubVendorId = 4,
    kCiSubDeviceId = 6,
    kCiChipRevision = 10,
    kCiHostInterface = 32,
    kCiSasAddress = 40,
    kCiDeviceInterface = 104,
    kCiComponentCount = 180,
    kCiComponents = 184,
    kCiPendingCount = 760,
    kCiPendingComponents = 764,
    kCiComponentSize = 72,
    kCiMaxComponents = 8,
    kCiComponentName = 8,
    kCiProductName = 1344,
    kCiSerial = 1424,
    kCiMaxCommands = 1464,
    kCiPackage = 1600,
    kPendingText = 50,
};

// The controller chips of the adapter family by PCI device id.
const struct {
    uint16_t deviceId;
    const char* chip;
} kChipModels[] = {
    {0x0097, "VK2308"},  {0x00C0, "VK3108"},  {0x00C1, "VK3116"},  {0x00C2, "VK3124"},  {0x00C3, " VK3108R"},
    {0x00C4, "VK3116R"}, {0x00C5, "VK3124R"}, {0x00D0, "VK3208"},  {0x00D1, "VK3216"},  {0x00D2, " VK3216E"},
    {0x00E0, "VK3908"},  {0x00E1, "VK3908E"}, {0x00E2, "VK3908T"}, {0x00E3, "VK3908S"}, {0x00E4, " VK3916E"},
    {0x00E5, "VK3916T"}, {0x00E6, "VK3916"},  {0x00E7, "VK3916S"}, {0x00E8, "VK3924"},  {0x00E9, "VK3924E"},
    {0x00EA, "VK3924S"}, {0x00EB, "VK3932"},  {0x02B0, "VK4116"},  {0x02B1, "VK4108"},  {0x02B2, "VK4124"},
};

const char* chipModel(uint16_t deviceId) {
    DebugScope scope("chipModel");
    for (const auto& row : kChipModels)
        if (row.deviceId == deviceId)
            return row.chip;
    return "UNKNOWN";
}

// The text of the first bit set of value, in the order of the table.
struct BitName {
    unsigned bit;
    const char* name;
};
template <size_t N> const char* firstBitName(uint8_t value, const BitName (&names)[N]) {
    DebugScope scope("firstBitName");
    for (const BitName& b : names)
        if (value & (1u << b.bit))
            return b.name;
    return "UNKNOWN";
}

std::string hexNumber(const char* format, unsigned long long value) {
    char text[40];
    snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace

uint32_t ITSwCtAlCp::getPciInfo(uint8_t type, uint32_t ctrlId, uint8_t* out112) {
    DebugScope scope("ITSwCtAlCp::getPciInfo");
    uint32_t status = static_cast<uint32_t>(hba::getCtrlPciIds(type, ctrlId, out112));
    if (status != 0) {
        std::memset(out112, 0, hba::kPciInfoSize);
        handleOuput(static_cast<int>(status), "GetPciInfo Failed");
    }
    return scope.exit(status);
}

uint32_t ITSwCtAlCp::getShowBasic(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowBasic");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    json::Object& out = *section;
    char text[80];
    snprintf(text, sizeof(text), " %s(%.2s)", chipModel(ci.u16(kCiDeviceId)),
             ci.text(kCiChipRevision, 2).c_str());
    out["Adapter Type"] = json::String(text);
    out["Model"] = json::String(ci.text(kCiProductName, 80));
    out["Serial Number"] = json::String(ci.text(kCiSerial, 32));
    out["Current System Date/time"] = json::String(hba::localTimeText());
    out["Concurrent commands supported"] = json::Number(ci.u16(kCiMaxCommands));
    out["SAS Address"] = json::String(hexNumber(" %llx", ci.u64(kCiSasAddress)));
    uint8_t pci[hba::kPciInfoSize];
    uint32_t status = getPciInfo(type, ctrlId, pci);
    snprintf(text, sizeof(text), "00:%02x:%02x:%02x", loadLe32(pci + QV_PCI_INFO_BUS),
             pci[QV_PCI_INFO_DEVICE], pci[QV_PCI_INFO_FUNCTION]);
    out["PCI Address"] = json::String(text);
    out["Mfg Date"] = json::String("00/00/00");
    out["Rework Date"] = json::String("00/00/00");
    out["Revision No"] = json::String("N/A");
    return scope.exit(status);
}

uint32_t ITSwCtAlCp::getShowVersion(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowVersion");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    json::Object& out = *section;
    const std::string package = ci.text(kCiPackage, 96);
    out["Firmware Package Build"] = json::String(package);
    out["Firmware Version"] = json::String(package);
    static const struct {
        const char* prefix;
        const char* member;
    } kComponents[] = {{"APP", "Firmware Version"},
                       {"BIOS", "Bios Version"},
                       {"BTBL", "Boot Block Version"},
                       {"NVDATA", "NVDATA Version"},
                       {"BOOT", "Bootloader Version"}};
    // The table holds 8 components; a larger count reads no further.
    const int32_t count = static_cast<int32_t>(ci.u32(kCiComponentCount));
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(kCiMaxComponents); ++i) {
        const uint32_t at = kCiComponents + static_cast<uint32_t>(i) * kCiComponentSize;
        const std::string name = ci.text(at, kCiComponentName);
        for (const auto& c : kComponents) {
            if (name.compare(0, strlen(c.prefix), c.prefix) == 0) {
                out[c.member] = json::String(ci.text(at + kCiComponentName, hba::kComponentTextRoom));
                break;
            }
        }
    }
    uint8_t driver[hba::kPciInfoSize];
    uint32_t status = static_cast<uint32_t>(hba::getInfo112(type, ctrlId, QV_GET_DRIVER_INFO, driver));
    if (status != 0) {
        std::memset(driver, 0, sizeof(driver));
        char text[96];
        snprintf(text, sizeof(text), "\nError executing command _GET_DRIVER_VER.\nReturn Code: 0x%.4x \n",
                 status);
        CtMessage::print(1, text);
    }
    ByteReader d(driver, sizeof(driver));
    out["Driver Name"] =
        json::String(d.text(QV_DRIVER_INFO_NAME, QV_DRIVER_INFO_VERSION - QV_DRIVER_INFO_NAME));
    out["Driver Version"] =
        json::String(d.text(QV_DRIVER_INFO_VERSION, sizeof(driver) - QV_DRIVER_INFO_VERSION));
    return scope.exit(status);
}

uint32_t ITSwCtAlCp::getShowBus(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowBus");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    json::Object& out = *section;
    out["Vendor Id"] = json::Number(ci.u16(kCiVendorId), 1);
    out["Device Id"] = json::Number(ci.u16(kCiDeviceId), 1);
    out["SubVendor Id"] = json::Number(ci.u16(kCiSubVendorId), 1);
    out["SubDevice Id"] = json::Number(ci.u16(kCiSubDeviceId), 1);
    static const BitName kHost[] = {{0, "PCIX"}, {1, "PCIE"}, {2, "iSCSI"}, {3, "SAS-3G"}};
    static const BitName kDevice[] = {{5, "SAS-12G"}, {4, "SAS-6G"},    {1, "SAS-3G"}, {6, "SATA-6G"},
                                      {3, "SATA-3G"}, {2, "SATA-1-5G"}, {0, "SPI"}};
    out["Host Interface"] = json::String(firstBitName(ci.u8(kCiHostInterface), kHost));
    out["Device Interface"] = json::String(firstBitName(ci.u8(kCiDeviceInterface), kDevice));
    uint8_t pci[hba::kPciInfoSize];
    uint32_t status = getPciInfo(type, ctrlId, pci);
    out["Bus Number"] = json::Number(static_cast<long>(loadLe32(pci + QV_PCI_INFO_BUS)));
    out["Device Number"] = json::Number(pci[QV_PCI_INFO_DEVICE]);
    out["Function Number"] = json::Number(pci[QV_PCI_INFO_FUNCTION]);
    return scope.exit(status);
}

uint32_t ITSwCtAlCp::getShowPendingImages(uint8_t type, uint32_t ctrlId, json::Object* section) {
    DebugScope scope("ITSwCtAlCp::getShowPendingImages");
    CtrlInfo info;
    if (uint32_t status = readCtrlInfo(type, ctrlId, &info))
        return scope.exit(status);
    ByteReader ci = info.reader();
    const int32_t count = static_cast<int32_t>(ci.u32(kCiPendingCount));
    if (count == 0) {
        (*section)["Image name"] = json::String("No pending images");
        return scope.exit(0u);
    }
    // The names joined without separator, held to the table's 8 entries and
    // to 49 characters.
    std::string joined;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(kCiMaxComponents); ++i)
        joined +=
            ci.text(kCiPendingComponents + static_cast<uint32_t>(i) * kCiComponentSize, kCiComponentName);
    if (joined.size() > kPendingText - 1)
        joined.resize(kPendingText - 1);
    (*section)["Image name"] = json::String(joined);
    return scope.exit(0u);
}
