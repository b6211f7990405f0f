// The controller section of the support log: identity, interfaces, images,
// memory, RAID levels, high availability, properties and the energy pack, from
// the records the command read before the log began.
#include <cstdio>
#include <string>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "commands/supportlog/SwAliLogCp.h"
#include "output/CtMessage.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {

// Offsets of the controller information record.
namespace info {
const size_t kSubVendorId = 4;
const size_t kHostInterface = 32;
const size_t kDeviceInterface = 104;
const size_t kPortCount = 111;
const size_t kImageCount = 180;
const size_t kImages = 184;
const size_t kImageSize = 72;
const size_t kImageName = 8;
const size_t kImageVersion = 8;
const size_t kImageVersionWidth = kImageSize - kImageVersion;
const size_t kImageRoom = (1344 - kImages) / kImageSize; // the entries the record holds
const size_t kProductName = 1344;
const size_t kProductNameWidth = 80;
const size_t kSerialNumber = 1424;
const size_t kSerialNumberWidth = 32;
const size_t kNvramSize = 1486;
const size_t kCacheSize = 1488;
const size_t kFlashSize = 1490;
const size_t kCorrectableErrors = 1492;
const size_t kUncorrectableErrors = 1494;
const size_t kClusterNodes = 1496;
const size_t kClusterActive = 1497;
const size_t kRaidLevels = 1500;
const size_t kMoreRaidLevels = 1501;
const size_t kRebuildRate = 1544;
const size_t kPatrolReadRate = 1545;
const size_t kBgiRate = 1546;
const size_t kCcRate = 1547;
const size_t kReconRate = 1548;
const size_t kSpinupDrives = 1550;
const size_t kSpinupDelay = 1551;
const size_t kClusterEnable = 1552;
const size_t kCoercionMode = 1553;
const size_t kAlarmEnable = 1554;
const size_t kAutoRebuildDisabled = 1555;
const size_t kBatteryWarningDisabled = 1556;
const size_t kRestoreHotSpare = 1560;
const size_t kExposeEnclosures = 1561;
const size_t kPeerState = 2000;
const size_t kPeerKeyState = 2001;
const size_t kDomainId = 2004;
} // namespace info

// Board names of an OEM customer's boards, by PCI subsystem vendor id.
struct BoardName {
    uint16_t subVendorId;
    const char* name;
};
const BoardName kOemBoards[] = {
    {0x1E71, "Tessarine RC-8i"},  {0x1E72, "Tessarine RC-8i"}, {0x1E73, "Tessarine RC-8i"},
    {0x1E74, "Tessarine RC-16e"}, {0x1E75, "Tessarine RC-4x"},
};

// Battery names by type code (0: none).
const char* const kBatteryNames[] = {"No Battery", "Li-Ion BBU",   "Li-Ion BBU-2",
                                     "NiMH BBU",   "Li-Ion BBU-3", "Li-Ion BBU-4"};

void printText(const std::string& text) {
    CtMessage::print(1, text.c_str());
}
void newline() {
    CtMessage::print(2);
}
void label(const char* text) {
    CtMessage::print(0x34, text);
}
void value(const std::string& text) {
    CtMessage::print(0x35, text.c_str());
}
void number(long n) {
    CtMessage::print(3, static_cast<int>(n));
}
std::string format(const char* pattern, long n) {
    char text[64];
    snprintf(text, sizeof(text), pattern, n);
    return text;
}
const char* trueFalse(uint8_t flag) {
    return flag ? "TRUE" : "FALSE";
}
const char* yesNo(uint8_t flag) {
    return flag ? "YES" : "NO";
}

// The word of the first bit set, in the table's order.
struct BitWord {
    uint8_t bit;
    const char* word;
};
template <size_t N> const char* firstBit(uint8_t bits, const BitWord (&words)[N]) {
    for (const BitWord& w : words)
        if (bits & w.bit)
            return w.word;
    return "UNKNOWN";
}

} // namespace

void SwAliLogCp::printControllerSection() {
    DebugScope scope("SwAliLogCp::printControllerSection");
    ByteReader in(ctrlInfo, sizeof(ctrlInfo));
    std::string raidType = in.text(info::kProductName, info::kProductNameWidth);
    uint16_t subVendor = in.u16(info::kSubVendorId);
    for (const BoardName& board : kOemBoards)
        if (board.subVendorId == subVendor)
            raidType = board.name;
    label("RAID Type:");
    char line[160];
    snprintf(line, sizeof(line), "%-25s\n", raidType.c_str());
    printText(line);

    newline();
    label("Host Intr:");
    static const BitWord kHost[] = {{0x01, "PCIX"}, {0x02, "PCIE"}, {0x04, "iSCSI"}, {0x08, "SAS-3G"}};
    value(firstBit(in.u8(info::kHostInterface), kHost));
    newline();
    label("Device Intr:");
    static const BitWord kDevice[] = {{0x01, "SPI"},    {0x04, "SATA-1-5G"}, {0x08, "SATA-3G"},
                                      {0x02, "SAS-3G"}, {0x10, "SAS-6G"},    {0x20, "SAS-12G"}};
    printText(firstBit(in.u8(info::kDeviceInterface), kDevice));
    newline();
    label("Port Count:");
    value(format("%-25ld", in.u8(info::kPortCount)));
    newline();
    label("Serial #");
    CtMessage::print(0x36, in.text(info::kSerialNumber, info::kSerialNumberWidth).c_str());

    uint32_t images = in.u32(info::kImageCount);
    if (images > info::kImageRoom)
        images = info::kImageRoom;
    for (uint32_t i = 0; i < images; ++i) {
        size_t at = info::kImages + i * info::kImageSize;
        newline();
        snprintf(line, sizeof(line), "%-4s %-15s%-25s", in.text(at, info::kImageName).c_str(),
                 "Version:", in.text(at + info::kImageVersion, info::kImageVersionWidth).c_str());
        value(line);
    }

    newline();
    label("NVRAM Size:");
    value(format("%ld", in.u16(info::kNvramSize)) + " KB");

    uint8_t levels = in.u8(info::kRaidLevels);
    uint8_t more = in.u8(info::kMoreRaidLevels);
    const struct {
        bool present;
        const char* word;
    } kLevels[] = {{(levels & 0x01) != 0, "0"},
                   {(levels & 0x02) != 0, "1"},
                   {(levels & 0x04) != 0, "5"},
                   {(levels & 0x08) != 0, "1E"},
                   {(levels & 0x10) != 0, "6"},
                   {(more & 0x02) == 0, "00"},
                   {(levels & 0x20) != 0, "10"},
                   {(levels & 0x40) != 0, "50"},
                   {(levels & 0x80) != 0, "60"},
                   {(more & 0x04) != 0, "PRL 11"},
                   {(more & 0x08) != 0, "PRL 11 with spanning"},
                   {(more & 0x01) != 0, "SRL 3 supported"}};
    std::string levelText;
    for (const auto& level : kLevels) {
        if (!level.present)
            continue;
        if (!levelText.empty())
            levelText += " ";
        levelText += level.word;
    }
    newline();
    label("RAID Level:");
    printText(levelText.empty() ? "NONE" : levelText);
    newline();

    label("Cache Size:");
    value(format("%ld", in.u16(info::kCacheSize)) + " MB");
    newline();
    label("Flash Size:");
    label((format("%ld", in.u16(info::kFlashSize)) + " MB").c_str());
    newline();
    snprintf(line, sizeof(line), "%-20s%-25d", "RCV Error:", in.u16(info::kCorrectableErrors));
    value(line);
    newline();
    snprintf(line, sizeof(line), "%-20s%d\n", "Un-RCV Error:", in.u16(info::kUncorrectableErrors));
    label(line);

    uint8_t nodes = in.u8(info::kClusterNodes);
    printHighAvailability(nodes);
    newline();
    printText("Controller Properties\n");
    printText("---------------------\n");
    printControllerProperties(nodes);
    newline();
    newline();
    if (!gOemWording)
        printEnergyPack();
    newline();
    newline();
}

void SwAliLogCp::printHighAvailability(uint8_t nodes) {
    DebugScope scope("SwAliLogCp::printHighAvailability");
    ByteReader in(ctrlInfo, sizeof(ctrlInfo));
    printText("                ");
    printText("High Availability Properties\n");
    printText("                ");
    CtMessage::print(10);
    label("Topology Type:");
    label(nodes < 2 ? "None" : "Server Storage Cluster");
    newline();
    if (nodes >= 2) {
        printText("Domain Id                    : ");
        std::string domain;
        for (size_t i = 0; i < 16; ++i) {
            uint8_t byte = in.u8(info::kDomainId + i);
            if (byte != 0xFF) {
                char hex[3];
                snprintf(hex, sizeof(hex), "%02x", byte);
                domain += hex;
            }
        }
        printText(domain);
        newline();
        uint8_t peer = in.u8(info::kPeerState);
        printText("Peer Controller Status       : ");
        printText((peer & 0x03) == 0x03 ? "Incompatible" : (peer & 0x01) ? "Active" : "Inactive");
        newline();
        printText("Mamimum Controller Nodes      : ");
        number(nodes);
        newline();
        printText("Incompatible Details          :\n");
        const struct {
            bool present;
            const char* text;
        } kReasons[] = {
            {(peer & 0x04) != 0, "Hardware Incompatibility.\n"},
            {(peer & 0x08) != 0, "FW Level Mismatch.\n"},
            {(peer & 0x10) != 0, "Controller Property Mismatch.\n"},
            {(peer & 0x40) != 0, "Cluster is Passive.\n"},
            {(in.u8(info::kPeerKeyState) & 0x01) != 0, "Security key mismatch between controllers.\n"}};
        bool any = false;
        for (const auto& reason : kReasons) {
            if (!reason.present)
                continue;
            any = true;
            printText(reason.text);
            newline();
        }
        if (!any) {
            printText("None.\n");
            newline();
        }
        return;
    }
    label("Support Cluster:");
    value(nodes == 1 ? "Yes" : "No");
    newline();
    label("Cluster Mode:");
    label(in.u8(info::kClusterActive) ? "Active" : "Inactive");
    newline();
}

void SwAliLogCp::printControllerProperties(uint8_t nodes) {
    DebugScope scope("SwAliLogCp::printControllerProperties");
    ByteReader in(ctrlInfo, sizeof(ctrlInfo));
    const struct {
        const char* text;
        size_t offset;
    } kRates[] = {
        {"Rebuild Rate                                  : ", info::kRebuildRate},
        {"\nPatrol Read Rate                              : ", info::kPatrolReadRate},
        {"\nBack Ground Initialization(BGI) Rate          : ", info::kBgiRate},
        {"\nConsistency Check(CC) Rate                    : ", info::kCcRate},
        {"\nReconstruction Rate                           : ", info::kReconRate},
        {"\nMaximum # of drives to spin up at one time    : ", info::kSpinupDrives},
        {"\n# of seconds to delay among spinup groups     : ", info::kSpinupDelay},
    };
    for (const auto& rate : kRates) {
        printText(rate.text);
        number(in.u8(rate.offset));
    }
    if (nodes < 2) {
        printText("\nCluster Enable                                : ");
        printText(trueFalse(in.u8(info::kClusterEnable)));
    }
    printText("\nDrive capacity coercion mode                  : ");
    uint8_t coercion = in.u8(info::kCoercionMode);
    printText(coercion == 0 ? "None" : coercion == 2 ? "1GB" : "128MB");
    printText("\nAlarm Enable                                  : ");
    printText(trueFalse(in.u8(info::kAlarmEnable)));
    printText("\nDisable AutoRebuild                           : ");
    printText(trueFalse(in.u8(info::kAutoRebuildDisabled)));
    printText("\nDisable Battery Warning                       : ");
    printText(trueFalse(in.u8(info::kBatteryWarningDisabled)));
    char restore[96];
    snprintf(restore, sizeof(restore),
             "\nRestore %s on Insertion                 : ", Resource::getInstance()->spareTerm);
    printText(restore);
    printText(yesNo(in.u8(info::kRestoreHotSpare)));
    printText("\nExpose Enclosure Devices                      : ");
    printText(yesNo(in.u8(info::kExposeEnclosures)));
}

void SwAliLogCp::printEnergyPack() {
    DebugScope scope("SwAliLogCp::printEnergyPack");
    ByteReader status(bbuStatus, sizeof(bbuStatus));
    ByteReader design(bbuDesign, sizeof(bbuDesign));
    printText("BBU Properties\n");
    printText("--------------");
    printText("\nBBU Battery Type:                             ");
    uint8_t type = status.u8(0);
    bool named = type < 5 || (type == 5 && status.u8(1) == 0);
    printText(named ? kBatteryNames[type] : design.text(26, 8));
    if (type == 0)
        return;
    const struct {
        const char* text;
        const char* pattern;
        long value;
    } kValues[] = {
        {"\nBBU Voltage:                                  ", "%ld mV", status.u16(2)},
        {"\nBBU Current:                                  ", "%ld mA", static_cast<int16_t>(status.u16(4))},
        {"\nBBU Temperature:                              ", "%ld C", status.u16(6)},
        {"\nQERN Relative State Of Charge:                ", "%ld ", status.u16(34)},
        {"\nQERN Charging Current:                        ", "%ld mA", status.u16(40)},
        {"\nQERN Absolute State Of Charge:                ", "%ld", status.u16(42)},
    };
    for (const auto& v : kValues) {
        printText(v.text);
        printText(format(v.pattern, v.value));
    }
    newline();
    newline();
    printText("BBU Firmware Status\n");
    printText("-------------------");
    uint8_t bits = status.u8(8);
    const struct {
        const char* text;
        bool set;
        const char* onWord;
        const char* offWord;
    } kFlags[] = {
        {"\nvoltageLow:                                   ", (bits & 0x02) != 0, "Low", "OK"},
        {"\ntemperatureHigh                               ", (bits & 0x04) != 0, "High", "OK"},
        {"\nlearnCycleRequested:                          ", (bits & 0x20) != 0, "Yes", "No"},
        {"\nlearnCycleActive:                             ", (bits & 0x40) != 0, "Yes", "No"},
        {"\nlearnCycleFailed                              ", (bits & 0x80) != 0, "Failed", "OK"},
        {"\nlearnCycleTimeout:                            ", (status.u8(9) & 0x01) != 0, "Yes", "No"},
    };
    for (const auto& flag : kFlags) {
        printText(flag.text);
        CtMessage::print(0x32, flag.set ? flag.onWord : flag.offWord);
    }
}
