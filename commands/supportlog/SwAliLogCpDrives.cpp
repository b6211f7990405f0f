// The drive and logical-drive sections of the support log: every device the
// controller reports, with the defect counts of each disk, and every logical
// drive with its policies, spans, redundant space, progress and member drives.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "commands/supportlog/SwAliLogCp.h"
#include "dispatch/CpController.h"
#include "dispatch/FirmwareCommand.h"
#include "firmware/records/HxLdInfo.h"
#include "firmware/records/HxLinkSpeed.h"
#include "firmware/records/HxLists.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/QmxDataProvider.h"

namespace {

// The drive list: u32 size, u32 count, 24-byte entries from 8 (u16 device id first).
const uint32_t kPdListHead = 8;
const uint32_t kPdListEntry = 24;
const uint32_t kPdInfoSize = 512;
const uint32_t kLdInfoSize = 384;
const uint32_t kLdListSize = sizeof(HX_LD_LIST);

// Offsets of the drive information record.
namespace pd {
// Byte offsets into the record that printDrive reads. The text fields are addressed relative to
// kInquiry, so inquiry byte 8 sits at record byte 12. The three sizes are block counts that need
// kBlockSize to become megabytes.
const size_t kDeviceId = 0, kSeqNum = 2, kInquiry = 4, kDeviceType = 165, kLinkSpeed = 167;
const size_t kMediaErrors = 168, kOtherErrors = 172, kPredFail = 176, kFwState = 184, kInterface = 189;
const size_t kPathCount = 192, kSasAddress = 200, kRawSize = 232, kNonCoercedSize = 240, kCoercedSize = 248;
const size_t kEnclDeviceId = 256, kEnclIndex = 258, kSlot = 259, kOperations = 260, kProgress = 264;
const size_t kPowerState = 358, kBlockSize = 404;
} // namespace pd

// Offsets of the logical-drive information record.
namespace ld {
const size_t kTargetId = 0, kSeqNum = 2, kName = 4, kNameWidth = 16, kDefaultCache = 20, kAccess = 21;
const size_t kDiskCache = 22, kCurrentCache = 23, kNoBgi = 24, kPrimaryLevel = 32, kQualifier = 33;
const size_t kSecondaryLevel = 34, kStripe = 35, kDrivesPerSpan = 36, kSpanDepth = 37, kState = 38;
const size_t kInitState = 39, kConsistency = 40, kPreservedCache = 43, kSpans = 64, kSpanSize = 24;
// The span table runs from byte 64 to byte 256, so (256 - 64) / 24 gives 8 entries.
// printLogicalDrive caps its span loop with this, because the depth byte in the record can be as
// large as 255.
const size_t kSpanRoom = (256 - kSpans) / kSpanSize; // the spans the record holds
const size_t kSize = offsetof(HX_LD_INFO, size), kOperations = kLdInfoOperations, kProgress = kLdInfoProgress;
const size_t kOwner = kLdInfoOwner;
} // namespace ld

void printText(const std::string& text) {
    CtMessage::print(1, text.c_str());
}
void newline() {
    CtMessage::print(2);
}
void value(const std::string& text) {
    CtMessage::print(0x35, text.c_str());
}
// Narrows to int, which holds the 8-bit and 16-bit fields, loop index and list counts that the
// callers here pass.
void number(long n) {
    CtMessage::print(3, static_cast<int>(n));
}
// The attribute makes the compiler check the arguments against the pattern, so a 64-bit value
// needs its cast to match %lld or %llx.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // vsnprintf cuts anything beyond 511 characters. Longer sections are therefore joined from
    // several format() results instead of being built by one pattern.
    char text[512];
    va_list args;
    va_start(args, pattern);
    vsnprintf(text, sizeof(text), pattern, args);
    va_end(args);
    return text;
}

// Inquiry text with every character that is not printable replaced by a blank.
std::string inquiryText(ByteReader& in, size_t from, size_t to) {
    std::string text;
    // Both bounds are inclusive and count from the start of the inquiry data, so 8 to 15 yields
    // eight characters.
    for (size_t i = from; i <= to; ++i) {
        uint8_t c = in.u8(pd::kInquiry + i);
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
    }
    return text;
}

// The power state matters only for state 0, where it separates spun-up from spun-down drives.
// Every other state ignores it.
const char* stateWord(uint16_t state, uint8_t powerState) {
    switch (state) {
    case 0:
        return powerState == 0 ? "Unconfigured(good), Spun Up" : "Unconfigured(good), Spun down";
    case 1:
        return "Unconfigured(bad)";
    case 2:
        return "Hotspare";
    case 0x10:
        return "Offline";
    case 0x11:
        return "Failed";
    case 0x14:
        return "Rebuild";
    case 0x18:
        return "Online";
    case 0x20:
        return "Copyback";
    case 0x80:
        return "UGShld";
    case 0x82:
        return "HSPShld";
    case 0x90:
        return "CFShld";
    default:
        return "Unknown";
    }
}

// The caller passes a four-bit value, so codes 5 to 15 can arrive here and must not index the
// table.
const char* interfaceWord(uint8_t code) {
    static const char* const kWords[] = {"Unknown", "Parallel SCSI", "SAS", "SATA", "FC"};
    return code < 5 ? kWords[code] : "Unknown";
}

// Names the SCSI peripheral device types. Type 0 has no case because printDrive handles it as a
// disk and does not call this function for it.
const char* deviceTypeWord(uint8_t type) {
    switch (type) {
    case 1:
        return "TAPE";
    case 3:
        return "PROCESSOR";
    case 5:
        return "CDROM";
    case 13:
        return "SES ENCLOSURE";
    default:
        return "UNKNOWN";
    }
}

// Prints nothing when the path count is zero. Otherwise it prints two consecutive 8-byte
// addresses, the first padded so that the second starts in the right-hand column.
void printSasAddresses(ByteReader& in) {
    if (in.u8(pd::kPathCount) == 0)
        return;
    printText(format("\n%s %d%s0x%-23llx", "SAS Address", 0, ":     ",
                     static_cast<unsigned long long>(in.u64(pd::kSasAddress))));
    printText(format("%s %d%s0x%llx", "SAS Address", 1, ":       ",
                     static_cast<unsigned long long>(in.u64(pd::kSasAddress + 8))));
}

// Progress of 0..65535 in percent.
int percent(uint16_t progress) {
    // The largest product, 65535 * 100 = 6553500, fits easily in 32 bits. The division rounds
    // down, so 32768 gives 50, 65534 gives 99 and only 65535 gives 100.
    return static_cast<int>(progress * 100u / 65535u);
}

// The caller supplies the wording for no read ahead, since the default and current policy lines
// differ in a trailing blank.
const char* readPolicy(uint8_t policy, const char* none) {
    // Both bits must be tested before the single one: 0x0C is adaptive, 0x04 alone is plain read
    // ahead, and 0x08 alone falls through to the caller's text.
    if ((policy & 0x0C) == 0x0C)
        return "Adaptive Read Ahead";
    return (policy & 0x04) ? "Read Ahead" : none;
}
const char* cachePolicy(uint8_t policy) {
    // Both bits of 0x60 must be set; 0x20 or 0x40 alone still reads as direct.
    return (policy & 0x60) == 0x60 ? "Cached IO" : "Direct IO";
}

} // namespace

// Converts a block count to whole megabytes by way of kilobytes, rounding down. With 512-byte
// blocks, 2048 blocks become 1024 KB and then 1 MB. With 4096-byte blocks the factor is 4, so 256
// blocks also make 1 MB. A block size of 0 counts as 512, which lets ldBlockSize return 0 when it
// finds no drive.
uint64_t SwAliLogCp::scaledMb(uint64_t blocks, uint32_t blockSize) {
    DebugScope scope("SwAliLogCp::scaledMb");
    uint64_t kb = blockSize == 0 || blockSize == 512 ? blocks / 2 : blocks * (blockSize / 1024);
    return kb / 1024;
}

// Reads the drive list twice: a short read to learn the count, then one sized to hold that many
// entries. It then fetches and prints each drive in list order.
int SwAliLogCp::PrintPDInfo(CpController* controller) {
    DebugScope scope("SwAliLogCp::PrintPDInfo");
    // Room for the 8-byte head and exactly one 24-byte entry, which is enough to read the count at
    // offset 4.
    uint8_t head[32] = {};
    int status = fwcommand::sendDcmd(controller, HX_DCMD_PD_GET_LIST, 0, 0, 0, head, sizeof(head));
    if (status != 0)
        return scope.exit(status);
    uint32_t count = loadLe32(head + 4);
    // The count bounds the second read; a count the list cannot hold is cut.
    const uint32_t kMaxDrives = 1024;
    if (count > kMaxDrives)
        count = kMaxDrives;
    // At the cap of 1024 drives this is 1024 * 24 + 8 = 24584 bytes. Without the cap, a huge count
    // could wrap the 32-bit product and leave the buffer smaller than the loop expects.
    uint32_t size = count * kPdListEntry + kPdListHead;
    // The trailing parentheses zero the buffer, so bytes the transfer does not fill read as zero.
    // A failed allocation gives null rather than an exception.
    std::unique_ptr<uint8_t[]> list(new (std::nothrow) uint8_t[size]());
    if (!list)
        return scope.exit(-1);
    uint32_t moved = 0;
    status = fwcommand::sendDcmd(controller, HX_DCMD_PD_GET_LIST, 0, 0, 0, list.get(), size, &moved);
    if (status != 0)
        return scope.exit(status);
    // The count is taken again because the list can change between the two reads. The loop uses
    // the smallest of the new count, the count the buffer was sized for, and the entries that
    // arrived. For example, 12 listed, room for 10 and 128 bytes moved give (128 - 8) / 24 = 5
    // drives.
    uint32_t listed = loadLe32(list.get() + 4);
    // The comparison comes first because the subtraction is unsigned and would wrap to a huge
    // number for a transfer shorter than the head.
    uint32_t held = moved > kPdListHead ? (moved - kPdListHead) / kPdListEntry : 0;
    if (listed > count)
        listed = count;
    if (listed > held)
        listed = held;
    printText("\n                              Device Information");
    printText("\n                              ==================");
    newline();
    debugLog(4, "SwAliLogCp::process total PD's=%d", listed);
    for (uint32_t i = 0; i < listed; ++i) {
        uint16_t deviceId = loadLe16(list.get() + kPdListHead + i * kPdListEntry);
        // Declared inside the loop so that each drive starts from a zeroed record and a short
        // answer cannot show values of the drive before it.
        uint8_t info[kPdInfoSize] = {};
        // One failed request ends the whole section with its status; drives already printed stay
        // in the log.
        status = fwcommand::sendDcmd(controller, HX_DCMD_PD_GET_INFO, deviceId, 0, 0, info, sizeof(info));
        if (status != 0)
            return scope.exit(status);
        printDrive(controller, info);
        newline();
        newline();
    }
    return scope.exit(0);
}

// Prints one drive from its information record as rows of two columns, where a label starting with
// a line break opens a new row. Devices that are not disks get a shorter block and return early,
// before the error counters, sizes and defect counts.
void SwAliLogCp::printDrive(CpController* controller, const uint8_t* info) {
    DebugScope scope("SwAliLogCp::printDrive");
    ByteReader in(info, kPdInfoSize);
    printText("\nDevice Name:       ");
    // These ranges follow the standard SCSI inquiry layout: vendor in bytes 8 to 15, product in 16
    // to 31, revision in 32 to 35, vendor-specific data from 36.
    value(inquiryText(in, 8, 15));
    printText("Product Id:          ");
    printText(inquiryText(in, 16, 31));
    printText("\nRev:               ");
    value(inquiryText(in, 32, 35));
    printText("Vendor Specific:     ");
    printText(inquiryText(in, 36, 55));
    uint8_t type = in.u8(pd::kDeviceType);
    uint16_t deviceId = in.u16(pd::kDeviceId);
    // Type 0 is the SCSI direct-access type, meaning a disk; everything else takes this branch.
    if (type != 0) {
        printText(format("%-s%-25d", "\nDevice ID:         ", deviceId));
        printText(format("%s%d\n", "Sequence Number:     ", in.u16(pd::kSeqNum)));
        printText(format("%s%-25d", "Enclosure's ID:    ", in.u16(pd::kEnclDeviceId)));
        printText(format("%s%d", "Enclosure index:     ", in.u8(pd::kEnclIndex)));
        printText("\nDevice Type:       ");
        value(deviceTypeWord(type));
        printText(format("%s%d\n", "Path Count:          ", in.u8(pd::kPathCount)));
        printSasAddresses(in);
        return;
    }
    printText("\nDevice Type:       ");
    value("DISK");
    printText("Device ID:           ");
    number(deviceId);
    printSasAddresses(in);
    printText(format("%-s%-25u", "\nMedia Error:       ", in.u32(pd::kMediaErrors)));
    printText(format("%-s%u", "Other Error:         ", in.u32(pd::kOtherErrors)));
    printText(format("%-s%-25u", "\nPredictiveFail:    ", in.u32(pd::kPredFail)));
    printText("Firmware State:      ");
    printText(stateWord(in.u16(pd::kFwState), in.u8(pd::kPowerState)));
    printText("\nSpeed:             ");
    value(hxLinkSpeedText(in.u8(pd::kLinkSpeed)));
    printText("DDF State:           ");
    // The code sits in the upper four bits of the byte, so 0x20 shifts down to 2 and prints SAS.
    printText(interfaceWord(in.u8(pd::kInterface) >> 4));
    // The status is dropped on purpose of flow: a drive that refuses the defect query shows
    // dashes, and its remaining fields are still printed.
    SCSIReadDefect(controller, static_cast<uint8_t>(deviceId));
    uint16_t blockSize = in.u16(pd::kBlockSize);
    printText("\nRaw size:          ");
    value(format("%lld MB", static_cast<long long>(scaledMb(in.u64(pd::kRawSize), blockSize))));
    printText("Non-coerced size:    ");
    printText(format("%lld MB", static_cast<long long>(scaledMb(in.u64(pd::kNonCoercedSize), blockSize))));
    printText("\nCoerced size:      ");
    value(format("%lld MB", static_cast<long long>(scaledMb(in.u64(pd::kCoercedSize), blockSize))));
    printText("Enclosure index:     ");
    number(in.u8(pd::kEnclIndex));
    printText(format("\n%s%-25d", "Path Count:        ", in.u8(pd::kPathCount)));
    printText("Slot Number          ");
    number(in.u8(pd::kSlot));
    uint8_t operations = in.u8(pd::kOperations);
    // The low three bits flag the running operations. Without this test an idle drive would get
    // the heading with nothing under it.
    if (operations & 0x07) {
        printText(format("\n%-35s :", "Drive Progress Information"));
        const char* const kNames[] = {"Rebuild in progress", "Patrol Read in progress", "Clear in progress"};
        for (unsigned bit = 0; bit < 3; ++bit) {
            if (!(operations & (1u << bit)))
                continue;
            // Each operation has its own 4-byte slot, a 16-bit progress followed by 16-bit elapsed
            // seconds. Bit 1 therefore reads its progress at 264 + 4 = 268 and its seconds at 270.
            size_t at = pd::kProgress + 4 * bit;
            printText(format("%-35s : Progress = %d; Elapsed Seconds = %d\n", kNames[bit],
                             percent(in.u16(at)), in.u16(at + 2)));
        }
    }
}

// Asks the disk itself for its defect counts by sending a SCSI command through the controller.
// Prints one row with the primary and grown counts, with dashes for a count that could not be
// read.
int SwAliLogCp::SCSIReadDefect(CpController* controller, uint8_t target) {
    DebugScope scope("SwAliLogCp::SCSIReadDefect");
    Controller* device = controller ? controller->getController() : nullptr;
    if (!device || !QmxDataProvider::getProvider(0)) {
        CtMessage::print(0x36016, controller ? getCtrlIndex() : 0);
        return scope.exit(-1);
    }
    // Primary list, then grown list; the 4-byte header only (allocation length 4).
    auto readCount = [&](uint8_t list, uint32_t* count) {
        // Zeroed so that a command that returns no data yields a count of 0 rather than stack
        // contents.
        uint8_t answer[512] = {};
        // Opcode 0x37 is READ DEFECT DATA(10). The list byte combines the choice of list, 0x10 for
        // primary or 0x08 for grown, with format 5, whose descriptors take 8 bytes each. The
        // header carries the list length big-endian in bytes 2 and 3, so 0x01 0x90 is 400 bytes,
        // or 50 defects.
        uint8_t cdb[10] = {0x37, 0x00, list, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};
        DcdbQmxDpParams params(4, target, 0, sizeof(cdb), cdb, sizeof(answer), answer, 2, 32, 0, 0, 0);
        int status = device->execute(&params);
        *count = ((static_cast<uint32_t>(answer[2]) << 8) | answer[3]) / 8;
        return status;
    };
    uint32_t count = 0;
    int status = readCount(0x15, &count);
    // If the primary list fails, the grown list is not tried; both columns get dashes and the row
    // stays complete.
    if (status != 0) {
        printText(format("\n%-19s%-25s%-21s---", "Primary Defect:", "---", "Grown Defect:"));
        return scope.exit(status);
    }
    printText(format("\n%-19s%-25u", "Primary Defect:", count));
    // Reuses count, whose primary value is already printed. From here on the returned status is
    // that of the grown list.
    status = readCount(0x0D, &count);
    if (status != 0)
        printText(format("%-21s---", "Grown Defect:"));
    else
        printText(format("%-21s%-25u", "Grown Defect:", count));
    return scope.exit(status);
}

// Unlike the drive list, this one is read once into a buffer of the full list size, so no count is
// needed beforehand. The first logical drive that fails ends the section.
int SwAliLogCp::PrintLDInfo(CpController* controller) {
    DebugScope scope("SwAliLogCp::PrintLDInfo");
    std::unique_ptr<uint8_t[]> list(new (std::nothrow) uint8_t[kLdListSize]());
    if (!list)
        return scope.exit(-1);
    uint32_t moved = 0;
    int status =
        fwcommand::sendDcmd(controller, HX_DCMD_LD_GET_LIST, 0, 0, 0, list.get(), kLdListSize, &moved);
    if (status != 0)
        return scope.exit(status);
    uint32_t count = loadLe16(list.get());
    // Entries that really arrived, after the 8-byte head. A transfer of 8 bytes or less gives 0
    // instead of wrapping.
    uint32_t held = moved > 8 ? (moved - 8) / sizeof(HX_LD_LIST_ENTRY) : 0;
    if (count > kHxLdListMaxEntries)
        count = kHxLdListMaxEntries;
    printText("\n\n# of Logical Drives :");
    // Shows the count as the controller reported it; the loop below uses the value limited to the
    // list maximum and to the entries received.
    number(loadLe16(list.get()));
    newline();
    debugLog(4, "SwAliLogCp::PrintLDInfo vdCount=%d", count);
    if (count > held)
        count = held;
    for (uint32_t i = 0; i < count; ++i) {
        status = printLogicalDrive(controller, i, list.get() + 8 + i * sizeof(HX_LD_LIST_ENTRY));
        if (status != 0)
            return scope.exit(status);
    }
    return scope.exit(0);
}

// Prints a short block from the list entry, then requests the full record for the details. If that
// request fails, the short block is already in the log and the status goes back to PrintLDInfo.
// The entry holds the target id at byte 0, the sequence number at 2 and the size in blocks at 8.
int SwAliLogCp::printLogicalDrive(CpController* controller, uint32_t index, const uint8_t* entry) {
    DebugScope scope("SwAliLogCp::printLogicalDrive");
    uint8_t targetId = entry[0];
    // Looked up once from a member drive and used for every size printed below, since both sources
    // give sizes in blocks.
    uint16_t blockSize = ldBlockSize(targetId);
    printText("\nLogical Drive# ");
    number(index);
    printText("\n================");
    printText("\n        Target ID            : ");
    number(targetId);
    printText("\n        Sequence Number      : ");
    number(loadLe16(entry + 2));
    printText(format("\n        Size                 : %lld MB",
                     static_cast<long long>(scaledMb(loadLe64(entry + 8), blockSize))));

    uint8_t record[kLdInfoSize] = {};
    int status = fwcommand::sendDcmd(controller, HX_DCMD_LD_GET_INFO, targetId, 0, 0, record, sizeof(record));
    if (status != 0)
        return scope.exit(status);
    ByteReader in(record, sizeof(record));
    printText("\n\nDetail Logical Drive Information");
    printText("\n--------------------------------");
    newline();
    printText("\nTarget ID                      : ");
    number(in.u8(ld::kTargetId));
    printText("\nSequence Number                : ");
    number(in.u16(ld::kSeqNum));
    printText("\nLogical Drive name             : ");
    printText(in.text(ld::kName, ld::kNameWidth));
    // Has no failing path, so its result can be ignored.
    PrintLDDataReduSpaceInfo(record, blockSize);

    uint8_t defaults = in.u8(ld::kDefaultCache), current = in.u8(ld::kCurrentCache);
    uint8_t diskCache = in.u8(ld::kDiskCache), access = in.u8(ld::kAccess);
    std::string policies;
    policies += format("\nDefault Read Policy            : %s", readPolicy(defaults, "No Read Ahead"));
    // The combined test for 0x11 must come before the one for 0x01, or the bad-battery case would
    // print as plain write back. 0x10 without 0x01 still means write through.
    policies += format("\nDefault Write Policy           : %s", (defaults & 0x11) == 0x11
                                                                    ? "Write caching ok if bad BBU"
                                                                : (defaults & 0x01) ? "WriteBack "
                                                                                    : "Write through");
    policies += format("\nDefault Cache Policy           : %s", cachePolicy(defaults));
    policies += format("\nCurrent Read Policy            : %s", readPolicy(current, "No Read Ahead "));
    policies += format("\nCurrent Write Policy           : %s", (current & 0x11) == 0x11
                                                                    ? "Write caching ok if bad BBU\n"
                                                                : (current & 0x01) ? "Write Back"
                                                                                   : "Write through");
    policies += format("\nCurrent Cache Policy           : %s", cachePolicy(current));
    policies += format("\nPD Cache Policy                : %s", diskCache == 0   ? "UNCHANGED"
                                                                : diskCache == 1 ? "ENABLED"
                                                                                 : "DISABLED");
    policies += format("\nAccess Policy                  : %s", access == 3   ? "Blocked"
                                                                : access == 2 ? "Read Only"
                                                                              : "Read/Write");
    printText(policies);

    uint8_t stripe = in.u8(ld::kStripe);
    uint8_t spanDepth = in.u8(ld::kSpanDepth);
    std::string layout;
    // The flag is inverted: a nonzero byte means background initialization is off.
    layout += format("\nBackground Initialization      : %s", in.u8(ld::kNoBgi) ? "Disabled" : "Enabled");
    layout += format("\nPrimary RAID Level             : %d", in.u8(ld::kPrimaryLevel));
    layout += format("\nRAID Level Qualifier           : %d", in.u8(ld::kQualifier));
    layout += format("\nSecondary RAID Level           : %d", in.u8(ld::kSecondaryLevel));
    // The byte is a power of two counted in 512-byte sectors, and halving turns sectors into
    // kilobytes: 7 gives 128 sectors, or 64K. The limit of 31 keeps the shift within 32 bits;
    // larger values print 0K.
    layout += format("\nStrip Size per DDF            : %d (%dK)", stripe,
                     stripe < 31 ? static_cast<int>((1u << stripe) / 2) : 0);
    layout += format("\n# of drivers per span          : %d", in.u8(ld::kDrivesPerSpan));
    layout += format("\n# of spans                     : %d", spanDepth);
    if (in.u8(ld::kPreservedCache))
        layout += "\nPreserved Cache Data\t\t   : Yes";
    uint8_t init = in.u8(ld::kInitState);
    static const char* const kInit[] = {"No init in progress", "Quick init in progress",
                                        "Full init in progress"};
    // The range check keeps the byte from indexing past the table; an unlisted value is printed as
    // a number instead.
    layout += "\nInit Progress State            : " +
              (init < 3 ? std::string(kInit[init]) : format("Unknown Init State : %d", init));
    uint8_t state = in.u8(ld::kState);
    static const char* const kStates[] = {"OFFLINE", "PARTIALLY DEGRADED", "DEGRADED", "OPTIMAL"};
    layout += "\nState                          : " +
              (state < 4 ? std::string(kStates[state]) : format("Undefined; val = 0x%X\n", state));
    uint8_t consistent = in.u8(ld::kConsistency);
    layout += "\nConsistentcy                   : " +
              (consistent == 0   ? std::string("Not Consistent or Not Applicable")
               : consistent == 1 ? std::string("Consistent")
                                 : format("Unknown State : %d", consistent));
    printText(layout);

    // The depth printed above is the raw byte, while the loop stops at the 8 spans the table has
    // room for, so it never reads into the fields behind it.
    uint32_t spans = spanDepth < ld::kSpanRoom ? spanDepth : ld::kSpanRoom;
    for (uint32_t s = 0; s < spans; ++s) {
        // Each 24-byte entry holds the start block at 0, the block count at 8 and the 16-bit array
        // index at 16.
        size_t at = ld::kSpans + s * ld::kSpanSize;
        printText(
            format("\nSpan# %d                        :", s) +
            format("\n Start Block     : %lldMB", static_cast<long long>(scaledMb(in.u64(at), blockSize))) +
            format("\n # blocks        : %lldMB",
                   static_cast<long long>(scaledMb(in.u64(at + 8), blockSize))) +
            format("\n Array Index     : %d", in.u16(at + 16)));
    }
    printText(format("\n\nTotal size of the logical drive: %lldMB",
                     static_cast<long long>(scaledMb(in.u64(ld::kSize), blockSize))));
    uint8_t operations = in.u8(ld::kOperations);
    if (operations & 0x0F) {
        printText("Progress Information\n");
        const char* const kNames[] = {"Check Consistency", "Background Initialization",
                                      "Foreground Initialization", "Reconstruction"};
        for (unsigned bit = 0; bit < 4; ++bit) {
            if (!(operations & (1u << bit)))
                continue;
            // Same slot layout as for the drives: 16-bit progress, then 16-bit seconds, four bytes
            // per operation. Bit 3, reconstruction, reads 12 bytes after the first slot.
            size_t at = ld::kProgress + 4 * bit;
            printText(format("\t%s in progress : Progress = %d; Elapsed Secs = %d\n", kNames[bit],
                             percent(in.u16(at)), in.u16(at + 2)));
        }
    }
    printText(format("\n%-30s: %d\n", "Logical Drive owner's Device ID", in.u16(ld::kOwner)));
    status = PrintPdInLdInfo(controller, targetId);
    if (status != 0)
        return scope.exit(status);
    newline();
    newline();
    return scope.exit(0);
}

// Takes the block size of the first member drive as that of the whole logical drive. Returns 0
// when there is no manager, the lookup fails or no drive is found, and scaledMb then assumes 512
// bytes.
uint16_t SwAliLogCp::ldBlockSize(uint8_t targetId) {
    DebugScope scope("SwAliLogCp::ldBlockSize");
    if (!raidManager)
        return 0;
    PdList drives(32);
    uint16_t blockSize = 0;
    // The order matters: the first drive is asked for only once the lookup has succeeded and the
    // list is known not to be empty.
    if (raidManager->getPdListInLd(&drives, targetId) == 0 && drives.getCount() > 0 && drives.get(0))
        drives.get(0)->getBlockSize(&blockSize);
    return blockSize;
}

// Derives the redundant space from the RAID level, the logical size and the span layout, working
// in blocks until the final conversion. Levels without a case print 0.
int SwAliLogCp::PrintLDDataReduSpaceInfo(const uint8_t* record, uint16_t blockSize) {
    DebugScope scope("SwAliLogCp::PrintLDDataReduSpaceInfo");
    ByteReader in(record, kLdInfoSize);
    uint64_t size = in.u64(ld::kSize);
    uint64_t depth = in.u8(ld::kSpanDepth);
    uint64_t perSpan = in.u8(ld::kDrivesPerSpan);
    uint64_t blocks = 0;
    switch (in.u8(ld::kPrimaryLevel)) {
    case 1:
    case 17:
        blocks = size * depth;
        break;
    case 5:
        // Divides the size by the data drives in a span, one fewer than its members. With one span
        // of 4 drives and 3000 blocks, that is 3000 / 3 = 1000. The guard avoids dividing by zero
        // for a single drive.
        blocks = perSpan >= 2 ? size / (perSpan - 1) * depth : 0;
        break;
    case 6:
        // Two drives' worth of each span is redundant here: one span of 6 drives and 4000 blocks
        // gives 4000 / 4 * 2 = 2000. Fewer than 3 drives would make the divisor zero or wrap it.
        blocks = perSpan >= 3 ? size / (perSpan - 2) * depth * 2 : 0;
        break;
    default:
        break;
    }
    printText(format("\n%s %u\n", "Total Redundant space(MB)       :",
                     static_cast<uint32_t>(scaledMb(blocks, blockSize))));
    return scope.exit(0);
}

// Finds the member drives by walking the object model from disk groups to arrays to virtual disks,
// and lists the drives of each array that carries the target id. The controller argument is not
// used; everything comes from raidManager. A list that cannot be read ends the walk with an error.
int SwAliLogCp::PrintPdInLdInfo(CpController*, uint8_t targetId) {
    DebugScope scope("SwAliLogCp::PrintPdInLdInfo");
    // The model is refreshed before any list is taken from it, so the walk sees the current
    // configuration.
    if (!raidManager || raidManager->refresh() != 0)
        return scope.exit(-1);
    ArrayList<DiskGroup*>* groups = nullptr;
    int status = raidManager->getDiskGroupList(&groups);
    if (status != 0 || !groups) {
        CtMessage::print(0x30024);
        // A missing list with status 0 still has to count as a failure, hence the -1; the same
        // pattern recurs for the lists below.
        return scope.exit(status ? status : -1);
    }
    debugLog(4, "SwAliLogCp::PrintPdInLdInfo total DG's=%d", groups->getCount());
    for (uint32_t g = 0; g < groups->getCount(); ++g) {
        DiskGroup* group = groups->get(g);
        ArrayList<::Array*>* arrays = nullptr;
        // A null group is turned into a failure status here, so the check below covers it as well.
        status = group ? static_cast<int>(group->getArrayList(&arrays)) : -1;
        if (status != 0 || !arrays) {
            CtMessage::print(0x35017, "Array List");
            return scope.exit(status ? status : -1);
        }
        for (uint32_t a = 0; a < arrays->getCount(); ++a) {
            ::Array* array = arrays->get(a);
            if (!array) {
                CtMessage::print(0x35017, "Array");
                return scope.exit(-1);
            }
            ArrayList<VirtualDisk*>* vds = nullptr;
            status = static_cast<int>(array->getVdList(&vds));
            if (status != 0 || !vds) {
                CtMessage::print(0x35017, "VD");
                return scope.exit(status ? status : -1);
            }
            bool holds = false;
            // Stops at the first virtual disk that matches, which is enough to decide that the
            // array belongs to the logical drive.
            for (uint32_t v = 0; v < vds->getCount() && !holds; ++v) {
                // The cast gives null for an id that is not a VdId; such entries and null virtual
                // disks are passed over without an error.
                VdId* id = vds->get(v) ? dynamic_cast<VdId*>(vds->get(v)->getId()) : nullptr;
                holds = id && id->getTargetId() == targetId;
            }
            // The walk goes on after a match, so a logical drive that lies on several arrays gets
            // one block of device ids for each.
            if (!holds)
                continue;
            ArrayList<PhysicalDevice*>* drives = nullptr;
            status = static_cast<int>(array->getPdList(&drives));
            if (status != 0 || !drives) {
                CtMessage::print(0x35017, "PD");
                return scope.exit(status ? status : -1);
            }
            printText("Number of Physical Devices  : ");
            number(drives->getCount());
            newline();
            for (uint32_t j = 0; j < drives->getCount(); ++j) {
                if (j % 16 != 0)
                    newline();
                printText("Device IDs:     ");
                // Reset for each drive, so a null list entry prints 0 rather than the id of the
                // drive before it.
                uint16_t deviceId = 0;
                if (drives->get(j))
                    drives->get(j)->getDeviceId(&deviceId);
                number(deviceId);
            }
        }
    }
    return scope.exit(0);
}
