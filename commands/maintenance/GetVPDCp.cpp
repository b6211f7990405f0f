#include "commands/maintenance/GetVPDCp.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/FirmwareCommand.h"
#include "grammar/TokenCodes.h"
#include "help/ToolName.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/UserFile.h"
#include "transport/DcmdOpcodes.h"

namespace {

const uint32_t kOpenFailed = 0x30009;
const size_t kFieldRoom = 100; // names and values of region 0
const size_t kNameRoom = 256;  // the product name of region 1
const size_t kValueRoom = 260; // keyword values of region 1

// The byte at the index, or false when the index is past the region.
struct Cursor {
    const uint8_t* bytes;
    size_t at;
    bool has(size_t n) const { return at + n <= GetVPDCp::kRegionSize; }
};

} // namespace

GetVPDCp::GetVPDCp() : used(0), full(false) {
    buffer[0] = '\0';
    *operationName = "Get VPD";
}

void GetVPDCp::copyField(char* destination, size_t room, const uint8_t* source, uint16_t length) {
    DebugScope scope("GetVPDCp::copyField");
    size_t n = length < room ? length : room - 1;
    std::memcpy(destination, source, n);
    destination[n] = '\0';
}

bool GetVPDCp::append(const char* format, ...) {
    if (full)
        return false;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer + used, sizeof(buffer) - used, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= sizeof(buffer) - used) {
        buffer[used] = '\0'; // the text stays whole up to the last line that fit
        full = true;
        return false;
    }
    used += static_cast<size_t>(n);
    return true;
}

void GetVPDCp::banner(int hyphens, const char* title) {
    DebugScope scope("GetVPDCp::banner");
    std::string stars(76, '*');
    std::string line(static_cast<size_t>(hyphens), '-');
    append("%s\n\t%s VPD dump\n\tThe data below is the controller's own, as it reported it.\n%s\n\n",
           stars.c_str(), getToolName(1), stars.c_str());
    append("%s\n%s\n%s\n", line.c_str(), title, line.c_str());
}

bool GetVPDCp::formatRegion0(const uint8_t* region) {
    DebugScope scope("GetVPDCp::formatRegion0");
    Cursor c{region, 0};
    char field[kFieldRoom];
    // Identifier string: 0x82, u16 length, the product name.
    if (!c.has(3) || region[c.at] != 0x82)
        return false;
    uint16_t length = loadLe16(region + c.at + 1);
    c.at += 3;
    if (!c.has(length))
        return false;
    copyField(field, sizeof(field), region + c.at, length);
    append("%-16s ", "Product Name");
    append(": %s\n", field);
    c.at += length;
    // Read-only section: 0x90 and its length.
    if (!c.has(3) || region[c.at] != 0x90)
        return false;
    c.at += 3;
    // V0 to V7.
    for (char digit = '0'; digit <= '7'; ++digit) {
        if (!c.has(3))
            return false;
        char k0 = static_cast<char>(region[c.at]);
        char k1 = static_cast<char>(region[c.at + 1]);
        if ((k0 != 'V' && k0 != 'v') || k1 != digit)
            return false;
        length = region[c.at + 2];
        c.at += 3;
        if (!c.has(length))
            return false;
        copyField(field, sizeof(field), region + c.at, length);
        char keyword[3] = {k0, k1, '\0'};
        append("%-16s : %s\n", keyword, field);
        c.at += length;
    }
    // Checksum keyword: RV, a length byte, the checksum.
    if (!c.has(4))
        return false;
    char keyword[3] = {static_cast<char>(region[c.at]), static_cast<char>(region[c.at + 1]), '\0'};
    append("%-16s : ", keyword);
    if ((keyword[0] != 'R' && keyword[0] != 'r') || (keyword[1] != 'V' && keyword[1] != 'v'))
        return false;
    uint8_t checksum = region[c.at + 3];
    c.at += 4;
    append("%0#x", checksum);
    append("\n%s\n", std::string(59, '-').c_str());
    // End tag.
    return c.has(1) && region[c.at] == 0x79 && !full;
}

bool GetVPDCp::formatKeywordList(uint16_t length, const uint8_t* entries) {
    DebugScope scope("GetVPDCp::formatKeywordList");
    size_t at = 0;
    char value[kValueRoom];
    while (at < length) {
        if (at + 3 > length)
            return false;
        char k0 = static_cast<char>(entries[at]);
        char k1 = static_cast<char>(entries[at + 1]);
        uint8_t size = entries[at + 2];
        at += 3;
        if (at + size > length)
            return false;
        std::memset(value, 0, sizeof(value));
        copyField(value, sizeof(value), entries + at, size);
        if (k0 == 'R' && k1 == 'V')
            append("\n %c%c             : 0x%02x ", k0, k1, size ? entries[at] : 0);
        else
            append("\n %c%c             : %s", k0, k1, value);
        at += size;
    }
    return !full;
}

bool GetVPDCp::formatRegion1(const uint8_t* region, bool* raw) {
    DebugScope scope("GetVPDCp::formatRegion1");
    if (region[0] != 0x82) {
        handleOuput(0, "VPD information is not programmed on this controller");
        return false;
    }
    uint16_t length = loadLe16(region + 1);
    char name[kNameRoom];
    if (3u + length > kRegionSize)
        length = static_cast<uint16_t>(kRegionSize - 3);
    copyField(name, sizeof(name), region + 3, length);
    banner(77, ("\t\t\t\t\t\t\t\tVPD Information"));
    append("\n Product Name   : %s ", name);
    size_t at = 3u + length;
    *raw = false;
    while (at < kRegionSize) {
        uint8_t tag = region[at];
        if (tag <= 0x80) {
            *raw = tag != 0x78;
            break;
        }
        if (at + 3 > kRegionSize) {
            *raw = true;
            break;
        }
        uint16_t size = loadLe16(region + at + 1);
        at += 3;
        if (at + size > kRegionSize || !formatKeywordList(size, region + at)) {
            *raw = true; // a section that runs past the region
            break;
        }
        at += size;
    }
    append("\n%s\n", std::string(79, '-').c_str());
    if (full)
        *raw = true;
    return true;
}

void GetVPDCp::formatVpd(const uint8_t* region, uint8_t number, bool* raw, bool* write) {
    DebugScope scope("GetVPDCp::formatVpd");
    used = 0;
    full = false;
    std::memset(buffer, 0, sizeof(buffer));
    *write = true;
    *raw = true;
    if (number == 1) {
        *write = formatRegion1(region, raw);
        return;
    }
    banner(59, "\t\t\t  VPD Information");
    *raw = !formatRegion0(region);
}

int GetVPDCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("GetVPDCp::process");
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance"));
    manager->refresh();
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the adapter.", &replied);
    if (!adapter)
        return scope.exit(replied);
    KeyValueView& options = context.options;
    KeyValue* region = options.get(TOKEN_REGION, 0);
    int64_t number = region ? region->getLongValue() : 0;
    if (number != 0 && number != 1)
        return scope.exit(handleOuput(-1, "Invalid VPD region"));
    if (number == 1 && !adapter->isExtMfgVPDFlashSupported())
        return scope.exit(handleOuput(0, "Controller does not support flashing VPD in MPB"));

    KeyValue* path = options.get(TOKEN_FILEPATH, 0);
    FileIO* io = FileIO::getInstance();
    UserFile output;
    if (!path || output.open(path->getValue(), UserFile::kReplace) != 0) {
        if (output.refused())
            return scope.exit(handleOuput(-1, output.refusal()));
        CtMessage::print(kOpenFailed, path ? path->getValueCStr() : "");
        return scope.exit(-1);
    }
    FileHandle* file = output.handle();
    uint8_t data[kRegionSize];
    std::memset(data, 0, sizeof(data));
    uint32_t moved = 0;
    int status = fwcommand::sendDcmd(controller, HX_DCMD_CTRL_VPD_GET, static_cast<uint32_t>(number), 0, 0,
                                     data, kRegionSize, &moved);
    if (status == 0 && moved < kRegionSize)
        status = -1; // a short region cannot be told from a programmed one
    if (status != 0)
        return scope.exit(handleOuput(status, "Get VPD Failed"));
    bool raw = true;
    bool write = true;
    formatVpd(data, static_cast<uint8_t>(number), &raw, &write);
    bool written = true;
    if (write) {
        if (raw)
            written = io->write(data, kRegionSize, 1, file) == 1;
        else if (used > 0)
            written = io->write(buffer, static_cast<uint32_t>(used), 1, file) == 1;
    }
    if (!written || output.commit() != 0)
        return scope.exit(handleOuput(-1, "File write failed."));
    return scope.exit(handleOuput(0, ""));
}
