/*
 * Flashes an image file to a host bus adapter: firmware, BIOS, EFI BIOS, FCode or CPLD. process()
 * parses the options into a Run, which then passes through readImage, checkFirmwareImage (firmware
 * only), decideReset, fillRecord and flashAndReport. The steps share nothing but that Run, and
 * their order matters, because the version flags set by one step decide what the next ones refuse.
 * Nothing is sent to the adapter for writing until the last step, so an earlier refusal leaves its
 * flash as it was.
 */
#include "commands/hba/ITCtFlshCp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "transport/PellixItDp.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint8_t kFlashCtrl = 3;
// The one information status that clears Run::valid; other failures leave it true and are judged
// by infoStatus.
const uint32_t kNotValidCtrl = 0x8135;
const uint32_t kPowerCycle = 0x8160;
const uint8_t kLibIt = 15, kLibIr3 = 16;
// The one board whose CPLD this command may write.
const char kCpldBoard[] = "VEK-HBA-4416E";

// Offsets of the controller information record.
enum : uint32_t {
    // Byte offsets into Run::info. The texts there are read with a size limit, so one that fills
    // its field needs no terminating zero.
    kProductName = 1344,
    kProductNameSize = 80,
    kPackageVersion = 1600,
    kPackageVersionSize = 96,
};

// A version text as numbers split at ".", the first count of them (0 when absent).
void versionNumbers(const char* text, size_t size, unsigned* out, int count) {
    // strnlen bounds the copy to the field, and out is zeroed before parsing so that missing parts
    // compare as 0. With count 2, "16.00.01" gives 16 and 0, and "16" gives 16 and 0 as well.
    std::string copy(text, strnlen(text, size));
    for (int i = 0; i < count; ++i)
        out[i] = 0;
    size_t from = 0;
    for (int i = 0; i < count && from <= copy.size(); ++i) {
        size_t dot = copy.find('.', from);
        std::string part = copy.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        out[i] = static_cast<unsigned>(std::atoi(part.c_str()));
        if (dot == std::string::npos)
            break;
        // After a trailing dot, from equals the text's size; substr accepts that and returns an
        // empty part, which atoi turns into 0.
        from = dot + 1;
    }
}

// What the adapter runs, as the version rules compare it.
struct AdapterVersions {
    // A member that stays 0 never makes an image look older, since the downgrade tests ask whether
    // the running number is greater than the image's.
    unsigned firmwareMajor = 0;
    unsigned nvdata = 0;  // (major << 8) | minor, 16 bits
    unsigned package = 0; // (first << 8) | second, 16 bits
};

// The firmware and NVDATA versions come from named component entries, which may be absent, while
// the package version sits at a fixed offset. Two-part versions are packed so that one integer
// comparison orders them: 14.3 becomes (14 << 8) | 3 = 0x0E03, which is above 14.1 at 0x0E01.
AdapterVersions adapterVersions(const uint8_t* info) {
    AdapterVersions v;
    unsigned n[2];
    if (const char* app = hba::componentVersion(info, "APP")) {
        versionNumbers(app, hba::kComponentTextRoom, n, 1);
        v.firmwareMajor = n[0];
    }
    if (const char* nvdata = hba::componentVersion(info, "NVDATA")) {
        versionNumbers(nvdata, hba::kComponentTextRoom, n, 2);
        v.nvdata = ((n[0] << 8) | n[1]) & 0xFFFF;
    }
    versionNumbers(reinterpret_cast<const char*>(info + kPackageVersion), kPackageVersionSize, n, 2);
    v.package = ((n[0] << 8) | n[1]) & 0xFFFF;
    return v;
}

// The version header of a firmware image: byte 23 the major, u16 at 26 the NVDATA.
struct ImageVersions {
    unsigned major = 0;
    unsigned nvdata = 0;
};

ImageVersions imageVersions(const uint8_t* image, uint32_t length, uint8_t libType) {
    ImageVersions v;
    ByteReader file(image, length); // a word past the file's end reads 0
    // For IR3 the header starts the file; for the other library the word at 44 holds its offset,
    // which comes from the file and must be range checked before use.
    uint32_t at = libType == kLibIr3 ? 0 : file.u32(44);
    // A header that does not lie in the file reads as version 0.
    if (at > length || length - at < 28)
        return v;
    // The 28 bytes required above cover both reads, the last being the u16 at 26 and 27. Testing
    // at > length first keeps the unsigned length - at from wrapping. A header rejected there
    // leaves major 0, which counts as a downgrade against an adapter running, say, major 16.
    v.major = image[at + 23];
    v.nvdata = file.u16(at + 26);
    return v;
}

// The method depends on the kind: a package must have its bytes sum to 0 modulo 256, so F0 and 10
// cancel out, while firmware must have its 32-bit words sum to 0 modulo 2^32. An Oskel image is
// accepted without summing.
bool checksumPasses(ITCtFlshCp::ImageKind kind, const uint8_t* image, uint32_t length) {
    if (kind == ITCtFlshCp::kOskel)
        return true;
    if (kind == ITCtFlshCp::kPackage) {
        uint8_t sum = 0;
        for (uint32_t i = 0; i < length; ++i)
            sum = static_cast<uint8_t>(sum + image[i]);
        return sum == 0;
    }
    ByteReader file(image, length);
    uint32_t sum = 0;
    // Only whole words enter the sum; one to three bytes left over at the end are not counted.
    for (uint32_t i = 0; i + 4 <= length; i += 4)
        sum += file.u32(i);
    return sum == 0;
}

// One row of the status tables. The texts are literals, so a pointer returned from a table stays
// valid and must not be freed.
struct StatusText {
    uint32_t status;
    const char* text;
};

// Fallbacks of the firmware statuses when the firmware table has no text.
const StatusText kFirmwareFallbacks[] = {
    {3, "User specified size > whole image size"},
    {14, "Cannot allocate memory"},
    {15, "Flash download already in progress"},
    {16, "Flash operation failed; See event log for details"},
    {17, "Corrupt Image\n"},
    {18, "Firmware Image download not complete"},
    {19, "Firmware OPEN was not done"},
    {20, "Flash not issued"},
};

// Looked up after the firmware statuses have been handled. The kPowerCycle row is a success text
// kept among failures, so flashAndReport must pick that status out before its general lookup.
const StatusText kLibraryTexts[] = {
    {105, "newly flashed FW doesn\x92t support OFU and a system reboot is required...."},
    {0x4002, "Controller is busy. Please retry after sometime"},
    {0x800A, "Invalid controller"},
    {0x800F, "The firmware flash image is invalid"},
    {0x8010, "Invalid Flash Image Signature"},
    {0x8011, "Invalid Flash Image Size"},
    {0x8012, "Invalid Flash Image FW Section"},
    {0x8013, "Invalid Flash Image BIOS Section"},
    {0x8014, "Invalid Flash Image Boot Block Section"},
    {0x8109, "Invalid Flash Image Check Sum"},
    {0x810A, "Invalid Flash Image Product Id"},
    {0x810B, "Invalid Flash Image NVDATA"},
    {0x810C, "Invalid Flash Image BIOS Signature"},
    {0x810D, "Invalid Flash Image BIOS Check Sum"},
    {0x810E, "Invalid BIOS Flash Image. Possible reasons may be due to invalid PCI Device Id, PCI type or "
             "PCIR offset"},
    {0x8135, "Reset controller failed.Please restart the system."},
    {kPowerCycle, "CRITICAL! Flash successful. Please power cycle the system for the changes to take effect"},
};

// An option ROM flash the library refused because an image of the adapter's
// that the rebuilt region must keep could not be read back: a failed flash
// that names the image.
const StatusText kReadBackTexts[] = {
    {0x8170, "Flash failed. The x86 BIOS image in the adapter's flash could not be read back; nothing was "
             "written.\n"},
    {0x8171, "Flash failed. The EFI BIOS image in the adapter's flash could not be read back; nothing was "
             "written.\n"},
    {0x8172, "Flash failed. The FCode image in the adapter's flash could not be read back; nothing was "
             "written.\n"},
};

// Returns null for a status without a row; N is deduced from the table, so rows can be added
// without keeping a count.
template <size_t N> const char* findText(const StatusText (&table)[N], uint32_t status) {
    for (const StatusText& row : table) {
        if (row.status == status)
            return row.text;
    }
    return nullptr;
}

// The image file read whole.
struct ImageFile {
    // Owns the buffer that the command record later points into, so it has to outlive the send.
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t length = 0;
};

} // namespace

// Returns 0 with *length set, -1 when the file cannot be opened or measured, and -2 when its size
// does not fit 32 bits. *length is written only on success. readImage turns the two failures into
// different messages.
int ITCtFlshCp::getFileLength(const char* name, uint32_t* length) {
    DebugScope scope("ITCtFlshCp::getFileLength");
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io ? io->open(name, "rb") : nullptr;
    if (!file)
        return scope.exit(-1);
    // Starts at -1 so that a failed seek takes the same path as a failed tell, after the file has
    // been closed.
    int64_t end = -1;
    if (io->seek(file, 0, kSeekEnd) == 0)
        end = io->tell(file);
    io->close(file);
    if (end < 0)
        return scope.exit(-1);
    // The size is held in 64 bits up to this test; cast earlier, a file of 0x100000010 bytes would
    // pass as 16 bytes long.
    if (static_cast<uint64_t>(end) > 0xFFFFFFFFull)
        return scope.exit(-2);
    *length = static_cast<uint32_t>(end);
    debugLog(3, "Exiting ITCtFlshCp::getFileLength - File length:%lu", static_cast<unsigned long>(end));
    return scope.exit(0);
}

// Uses its own table, whose texts end in a newline, unlike most rows of kLibraryTexts. An unknown
// status gets a general failure text, so the result is never null.
const char* ITCtFlshCp::retrieveQVErrorStringForFWDownload(uint32_t status) {
    DebugScope scope("ITCtFlshCp::retrieveQVErrorStringForFWDownload");
    static const StatusText kTexts[] = {
        {0x800A, "Invalid controller\n"},
        {0x800F, "The firmware flash image is invalid\n"},
        {0x8010, "Invalid Flash Image Signature\n"},
        {0x8011, "Invalid Flash Image Size\n"},
        {0x8012, "Invalid Flash Image FW Section\n"},
        {0x8013, "Invalid Flash Image BIOS Section\n"},
        {0x8014, "Invalid Flash Image Boot Block Section\n"},
        {0x8109, "Invalid Flash Image Check Sum\n"},
        {0x810A, "Invalid Flash Image Product Id\n"},
        {0x810B, "Invalid Flash Image NVDATA\n"},
        {0x810C, "Invalid Flash Image BIOS Signature\n"},
        {0x810D, "Invalid Flash Image BIOS Check Sum\n"},
        {0x810E,
         "Invalid BIOS Flash Image. Possible reasons may be due to invalid PCI Device Id, PCI type or "
         "PCIR offset\n"},
        {0x8135, "Reset controller failed.Please restart the system.\n"},
    };
    const char* text = findText(kTexts, status);
    return text ? text : "Download Complete flash Failed\n";
}

// Works from signature words alone and returns a set of ImageKind bits. The 20 byte minimum covers
// the furthest word read, at 16 to 19. An Oskel image is settled by its first word and returned at
// once, so that bit never comes with another.
unsigned ITCtFlshCp::classifyImage(const uint8_t* image, uint32_t length) {
    DebugScope scope("ITCtFlshCp::classifyImage");
    // Too short to hold the signature words: no kind.
    if (length < 20)
        return kNoKind;
    ByteReader file(image, length);
    uint32_t first = file.u32(0);
    if (first == 0xEB000042)
        return file.u32(16) == 0x20424243 ? kOskel : kNoKind;
    unsigned kinds = kNoKind;
    if (first == 0x5ABC1234 && file.u32(4) == 0x5ADE5678)
        kinds |= kPackage;
    if (first == 0xEA000000 && file.u32(4) == 0x5AFAA55A && file.u32(8) == 0xA55AFAA5 &&
        file.u32(12) == 0x5AA55AFA)
        kinds |= kMpi2;
    // A mask test rather than a fixed value: only the bits in the mask count, and the lowest of
    // them may be set. The second words of the other two signatures fail it, 0x5ADE5678 leaving
    // 0x00145278 and 0x5AFAA55A leaving 0x0010005A, so a package or MPI2 image is not taken for IT
    // firmware too.
    uint32_t masked = file.u32(4) & 0xA5155AFF;
    if (masked <= 1)
        kinds |= kItFirmware;
    return kinds;
}

// The state of one flash command.
struct ITCtFlshCp::Run {
    hba::Adapter adapter;
    std::string fileName;
    bool noReset = false, noVerChk = false;
    bool bios = false, efiBios = false, fcode = false, cpld = false;
    bool firmware = false; // none of the component keywords
    ImageFile image;
    uint8_t info[hba::kCtrlInfoSize];
    int infoStatus = 0;
    bool valid = true;
    unsigned kinds = kNoKind;
    bool downgrade = false, packageDowngrade = false, sameMajor = false;
    ImageVersions fresh;
    AdapterVersions running;
    bool skipReset = false;
    QV_LIB_CMD_PARAM record;
};

// Reports the text and returns -1, which process() takes as the signal to stop, so a step can
// refuse and leave in one statement.
int ITCtFlshCp::refuse(const std::string& text) {
    DebugScope scope("ITCtFlshCp::refuse");
    handleOuput(-1, text);
    return scope.exit(-1);
}

int ITCtFlshCp::readImage(Run& run) {
    DebugScope scope("ITCtFlshCp::readImage");
    uint32_t length = 0;
    // The file is opened twice, once to measure it and once to read it, so the second open can
    // fail even after a good measurement and has its own message.
    int measured = getFileLength(run.fileName.c_str(), &length);
    if (measured != 0) {
        char text[512];
        snprintf(text, sizeof(text),
                 measured == -2 ? "\nThe image file is too large. Name %s.\n\n"
                                : "\nFile doesn't exists or not a regular file. Name %s.\n\n",
                 run.fileName.c_str());
        return scope.exit(refuse(text));
    }
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io ? io->open(run.fileName.c_str(), "rb") : nullptr;
    if (!file) {
        CtMessage::print(0x30009, run.fileName.c_str());
        return scope.exit(handleOuput(-1, ""));
    }
    // An empty file still gets a one byte buffer, so a null pointer here can only mean that the
    // allocation failed; the empty file is then refused below because nothing was read.
    run.image.bytes.reset(new (std::nothrow) uint8_t[length ? length : 1]());
    if (!run.image.bytes) {
        io->close(file);
        return scope.exit(refuse("Memory allocation failed"));
    }
    uint32_t got = length ? io->read(run.image.bytes.get(), 1, length, file) : 0;
    // Closed before the result is judged, so the refusal below does not leak the handle. The
    // classification, the checksum and the record's dataSize all use the count actually read.
    io->close(file);
    // Only what was read counts as the image.
    run.image.length = got;
    if (got == 0)
        return scope.exit(refuse("File read failed."));
    return scope.exit(0);
}

// Tests the kind against the adapter's library first, then the checksum, then the versions. A
// downgrade is only noted here: whether it is allowed depends on the noreset and noverchk options,
// which decideReset and fillRecord apply.
int ITCtFlshCp::checkFirmwareImage(Run& run) {
    DebugScope scope("ITCtFlshCp::checkFirmwareImage");
    const uint8_t* image = run.image.bytes.get();
    const uint32_t length = run.image.length;
    run.kinds = classifyImage(image, length);
    const bool ir3 = run.adapter.libType == kLibIr3;
    // Packages get their own message on IR3; other kinds that the library does not take fall
    // through to the signature refusal.
    if (ir3 && (run.kinds & kPackage))
        return scope.exit(refuse("Unsupported image."));
    bool accepted = ir3 ? (run.kinds & kMpi2) != 0 : (run.kinds & (kItFirmware | kOskel | kPackage)) != 0;
    if (!accepted)
        return scope.exit(refuse("The image signature is invalid."));
    debugLog(4, "ITCtFlshCp::process - Signature passed");
    debugLog(4, "ITCtFlshCp::process - Is Oskel image:%d", (run.kinds & kOskel) ? 1 : 0);
    // Picks the checksum method, not the exact kind: an accepted MPI2 image on IR3 also ends up as
    // kItFirmware and is summed by words.
    const unsigned kind = (run.kinds & kOskel) ? kOskel : (run.kinds & kPackage) ? kPackage : kItFirmware;
    if (!checksumPasses(static_cast<ImageKind>(kind), image, length))
        return scope.exit(refuse("The image checksum is invalid."));
    // Without the adapter's versions the image cannot be told from an older one.
    if (run.infoStatus != 0 && !run.noVerChk)
        return scope.exit(refuse("Failed to get controller information. The firmware is not flashed."));
    // Reached with valid false only under noverchk, because that status is a failure and was
    // refused above otherwise. The version flags stay false, so neither the reset rules nor the
    // downgrade refusal apply.
    if (!run.valid)
        return scope.exit(0);
    if (kind == kPackage) {
        // Compares the packed package numbers: an adapter at 16.12 holds 0x100C, so an image word
        // of 0x1000 is a downgrade and 0x100C is not.
        run.packageDowngrade = run.running.package > ByteReader(image, length).u16(14);
    } else {
        run.fresh = imageVersions(image, length, run.adapter.libType);
        // Only the major number decides a firmware downgrade. Within one major, decideReset looks
        // at the NVDATA version instead.
        run.downgrade = run.running.firmwareMajor > run.fresh.major;
        run.sameMajor = run.running.firmwareMajor == run.fresh.major;
    }
    return scope.exit(0);
}

// skipReset becomes true only when noreset was asked for and the versions permit it; a combination
// that is not permitted refuses the whole command instead of resetting after all. It must run
// after checkFirmwareImage, whose flags it reads.
int ITCtFlshCp::decideReset(Run& run) {
    DebugScope scope("ITCtFlshCp::decideReset");
    if (!run.noReset || !run.valid)
        return scope.exit(0);
    // The component keywords skip the version rules, since no kind or version was worked out for
    // their images.
    if (!run.firmware) {
        run.skipReset = true;
    } else if (run.kinds & kPackage) {
        if (run.packageDowngrade)
            return scope.exit(refuse("noreset option is not allowed during package downgrade."));
        run.skipReset = true;
    } else if (run.downgrade) {
        // Applies even with noverchk: that option lets an older image through fillRecord, but not
        // together with noreset.
        return scope.exit(refuse("noreset option is not allowed during firmware downgrade"));
    } else if (run.sameMajor && run.adapter.libType == kLibIt) {
        // With equal majors the IT library also needs NVDATA that is not older: running 0x0E03
        // against an image with 0x0E01 is refused, while equal values pass.
        if (run.running.nvdata > run.fresh.nvdata)
            return scope.exit(refuse("NVDATA mismatch found.noreset option is not allowed"));
        run.skipReset = true;
    } else {
        // What remains is a newer major on either library, or the same major on IR3, where NVDATA
        // is not compared.
        run.skipReset = true;
    }
    return scope.exit(0);
}

// Builds the record for the send and makes the last refusals. Fields not set below stay 0 from the
// memset.
int ITCtFlshCp::fillRecord(Run& run) {
    DebugScope scope("ITCtFlshCp::fillRecord");
    QV_LIB_CMD_PARAM& r = run.record;
    std::memset(&r, 0, sizeof(r));
    r.cmdType = QV_CTRL_CMD_TYPE;
    r.cmd = kFlashCtrl;
    r.ctrlId = run.adapter.libCtrlId;
    // Without noverchk an older image stops here. With it the flash goes ahead, and for an IR3
    // firmware downgrade the record is marked in cmdParam_1b[1].
    if (run.firmware && !run.noVerChk && (run.downgrade || run.packageDowngrade))
        return scope.exit(refuse(
            "The image file has older version than that of the controller. The firmware is not flashed."));
    if (run.firmware && run.noVerChk && run.downgrade && run.adapter.libType == kLibIr3)
        r.cmdParam_1b[1] = 1;
    // Selects the flash region: 0 stands for firmware, and for a CPLD flash the value is replaced
    // by 5 once the board has been checked.
    r.cmdParam_1b[0] = run.bios ? 1 : run.efiBios ? 3 : run.fcode ? 2 : 0;
    if (run.cpld) {
        const char* product = reinterpret_cast<const char*>(run.info + kProductName);
        // Length and text must both match, so a product name that merely begins with the board's
        // name is refused. An information record left at zero gives length 0 and is refused as
        // well.
        bool board = strnlen(product, kProductNameSize) == sizeof(kCpldBoard) - 1 &&
                     std::strncmp(product, kCpldBoard, sizeof(kCpldBoard) - 1) == 0;
        if (run.adapter.libType != kLibIt || !board)
            return scope.exit(refuse("CPLD download is un-supported"));
        r.cmdParam_1b[0] = 5;
    }
    r.cmdParam_1b[2] = run.noReset && run.skipReset ? 1 : 0;
    r.dataSize = run.image.length;
    // Borrowed, not copied into the record here: run.image keeps ownership of the buffer.
    r.pData = run.image.bytes.get();
    return scope.exit(0);
}

// Sends the record and maps the status to a text and a return value. The tests run from specific
// to general: success, firmware statuses, power cycle, library statuses, read-back failures, then
// a plain failure text.
int ITCtFlshCp::flashAndReport(Run& run) {
    DebugScope scope("ITCtFlshCp::flashAndReport");
    CtMessage::print(1, "Downloading image.Please wait...\n\n");
    uint32_t status = static_cast<uint32_t>(hba::sendRecord(run.adapter.libType, &run.record));
    if (status == 0) {
        debugLog(4, "ITCtFlshCp::process - Flash successful");
        // For IR3 the reset is a separate call made here after a good flash, unless it is to be
        // skipped. For IT no reset call is made here; the choice travels only in the record's
        // cmdParam_1b[2].
        if (run.adapter.libType == kLibIr3 && !run.skipReset) {
            debugLog(4, "ITCtFlshCp::process - Issuing reset");
            int reset = hba::qvResetCtrl(run.adapter.libType, run.adapter.libCtrlId);
            // The flash itself has already succeeded at this point, yet the command fails: the
            // output carries the reset's own status while the return value is -1.
            if (reset != 0) {
                char text[80];
                snprintf(text, sizeof(text), "Reset Controller failed. Return code = 0x%x\n",
                         static_cast<unsigned>(reset));
                handleOuput(reset, text);
                return scope.exit(-1);
            }
        }
        const char* done = run.bios      ? "Bios Flash Successful"
                           : run.efiBios ? "EFI Bios Flash Successful"
                           : run.fcode   ? "Fcode Flash Successful"
                           : run.cpld    ? "CPLD Flash Successful"
                                         : "Firmware Flash Successful";
        return scope.exit(handleOuput(0, done));
    }
    if ((status >= 14 && status <= 20) || status == 3) {
        std::string text = getfwerrordescription(static_cast<int>(status));
        // A null pointer must not be assigned to a std::string, so each status this branch admits,
        // 3 and 14 to 20, needs its row in kFirmwareFallbacks. Extend the two together.
        if (text.empty())
            text = findText(kFirmwareFallbacks, status);
        handleOuput(static_cast<int>(status), text);
        return scope.exit(static_cast<int>(status));
    }
    // Counts as success and returns 0, but lies outside the status 0 branch, so no reset is issued
    // and the text asks for a power cycle instead.
    if (status == kPowerCycle) {
        handleOuput(0, findText(kLibraryTexts, status));
        return scope.exit(0);
    }
    if (const char* text = findText(kLibraryTexts, status)) {
        handleOuput(static_cast<int>(status), text);
        return scope.exit(static_cast<int>(status));
    }
    // Unlike the table lookups above, these failures return -1; the library's status appears only
    // in the output.
    const char* text = findText(kReadBackTexts, status);
    handleOuput(static_cast<int>(status), text ? text : "Flash failed.\n");
    return scope.exit(-1);
}

int ITCtFlshCp::process(CommandContext& context) {
    DebugScope scope("ITCtFlshCp::process");
    // The parentheses matter: they zero the members without initialisers, such as info and record,
    // before the defaults are applied.
    std::unique_ptr<Run> run(new (std::nothrow) Run());
    if (!run)
        return scope.exit(refuse("Memory allocation failed"));
    if (!hba::adapterOf(context, &run->adapter) || !PellixItDp::getInstance(run->adapter.libType))
        return scope.exit(refuse("\nFailed to get PellixIt data provider"));
    KeyValueView& view = context.options;
    // The count is tested before get(), so the value at index 0 is only fetched when the option
    // was given.
    if (view.count(TOKEN_FILEPATH) == 0)
        return scope.exit(refuse("File option is missing"));
    run->fileName = view.get(TOKEN_FILEPATH, 0)->getValue();
    if (run->fileName.empty())
        return scope.exit(refuse("source file name is missing"));
    run->noReset = view.count(TOKEN_NORESET) > 0;
    run->noVerChk = view.count(TOKEN_NOVERCHK) > 0;
    // Refused for both libraries; only the wording differs.
    if (view.count(TOKEN_FORCE_HCB) > 0)
        return scope.exit(refuse(run->adapter.libType == kLibIr3
                                     ? "ForceHCB option is unsupported."
                                     : "ForceHCB option is unsupported in this platform."));
    run->bios = view.count(TOKEN_BIOS) > 0;
    run->efiBios = view.count(TOKEN_EFIBIOS) > 0;
    run->fcode = view.count(TOKEN_FCODE) > 0;
    run->cpld = view.count(TOKEN_CPLD) > 0;
    // Firmware is the default target, chosen when no component keyword is given.
    run->firmware = !run->bios && !run->efiBios && !run->fcode && !run->cpld;
    // The file is read before the adapter is queried, so a bad file name fails without a
    // controller information call.
    if (int status = readImage(*run))
        return scope.exit(status);

    // A failure does not end the command here. checkFirmwareImage refuses it for firmware unless
    // noverchk is set, and running then keeps its zeros.
    run->infoStatus = hba::getQvCtrlInfo(run->adapter.libType, run->adapter.libCtrlId, run->info);
    debugLog(4, "ITCtFlshCp::process - Get controller info retCode:%d", run->infoStatus);
    run->valid = static_cast<uint32_t>(run->infoStatus) != kNotValidCtrl;
    debugLog(4, "ITCtFlshCp::process - Is controller valid:%d", run->valid ? 0 : 1);
    if (run->infoStatus == 0)
        run->running = adapterVersions(run->info);
    debugLog(4, "ITCtFlshCp::process - Firmware found:%d", run->firmware ? 1 : 0);
    // For a component keyword kinds stays kNoKind and the version flags stay false, which
    // decideReset and fillRecord rely on.
    if (run->firmware) {
        if (int status = checkFirmwareImage(*run))
            return scope.exit(status);
    }
    // Must come before fillRecord, which copies skipReset into the record. It also means that a
    // firmware downgrade with noreset gets the noreset message rather than the older version one.
    if (int status = decideReset(*run))
        return scope.exit(status);
    if (int status = fillRecord(*run))
        return scope.exit(status);
    return scope.exit(flashAndReport(*run));
}
