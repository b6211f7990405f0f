// The energy-pack view frame: creation, the command sender, the row builders,
// firmware times, the OEM query and the design-mode lines.
#include "commands/energypack/SwBbuCp.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "base/ByteOrder.h"
#include "base/ControllerCodes.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

// Supplies what the energy-pack views share: zeroed record state, one path for direct controller
// commands, row building, firmware time conversion and the two design-mode text lines. Commands go
// through sendCmd to the static sendTo, which finds the Controller behind the wrapper and executes
// the request. buildPropRow and buildPropRowNum fill a reused member row, and failureReply turns a
// failing row into the printed answer. The stat_ flags start at 1 and the module page flags at 0,
// so a record counts as fetched until its command fails, while a module page counts only after its
// command succeeds.
SwBbuCp::SwBbuCp()
    : adapter(nullptr), ctrlIndex(0), stat_hx_bbu_design_info(1), stat_hx_bbu_capacity_info(1),
      stat_hx_bbu_properties(1), moduleInfo1Ok(0), moduleInfo2Ok(0), oemId(0), isFQ(0) {
    // Some views read fields without asking whether the fetch worked, so a record that was not
    // filled has to read as zeros.
    memset(&bbuStatus, 0, sizeof(bbuStatus));
    memset(&designInfo, 0, sizeof(designInfo));
    memset(&capacityInfo, 0, sizeof(capacityInfo));
    memset(&mfgInfo2, 0, sizeof(mfgInfo2));
    memset(&bbuProperties, 0, sizeof(bbuProperties));
    memset(&moduleInfo1, 0, sizeof(moduleInfo1));
    memset(&moduleInfo2, 0, sizeof(moduleInfo2));
}

uint32_t SwBbuCp::sendCmd(uint32_t opcode, void* buffer, CpController* controller, uint32_t bufferSize,
                          uint32_t* moved) {
    DebugScope scope("SwBbuCp::sendCmd");
    return scope.exit(sendTo(opcode, buffer, controller, bufferSize, moved));
}

uint32_t SwBbuCp::sendTo(uint32_t opcode, void* buffer, CpController* controller, uint32_t bufferSize,
                         uint32_t* moved) {
    DebugScope scope("SwBbuCp::sendTo");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    // Nothing is sent in this case and moved stays unwritten, so callers set it to 0 beforehand.
    if (!ctrl)
        return scope.exit(static_cast<uint32_t>(-1));
    DcmdQmxDpParams params(opcode, 0, 0, 0, buffer, 0, 0, 0);
    if (bufferSize)
        params.setBufferSize(bufferSize);
    uint32_t status = static_cast<uint32_t>(ctrl->execute(&params));
    // Written even when the command failed, so the status has to be checked first. The result is
    // capped at bufferSize: with a 12-byte buffer a report of 20 gives 12, and a report of 4 gives
    // 4.
    if (moved) {
        uint32_t reported = params.getTransferredLength();
        *moved = reported == DcmdQmxDpParams::kTransferNotReported || reported > bufferSize ? bufferSize
                                                                                            : reported;
    }
    return scope.exit(status);
}

bool SwBbuCp::modeListHoldsCount(uint32_t moved) {
    return moved >= offsetof(HX_BBU_MODE_LIST, entries);
}

void SwBbuCp::buildPropRow(int status, const std::string& property, const std::string& value,
                           const std::string& errMsg) {
    // The failure form drops value and adds the controller index. The row only lands in the
    // member; putting it in an array is left to the caller.
    if (status != 0) {
        failRow.Clear();
        failRow["Ctrl"] = json::Number(ctrlIndex);
        failRow["Status"] = json::String("Failed");
        failRow["Property"] = json::String(property);
        failRow["ErrMsg"] = json::String(errMsg.empty() ? "-" : errMsg);
        failRow["ErrCd"] = json::Number(status);
        return;
    }
    okRow.Clear();
    okRow["Property"] = json::String(property);
    okRow["Value"] = json::String(value);
}

void SwBbuCp::buildPropRowNum(int status, const std::string& property, uint32_t value,
                              const std::string& errMsg) {
    // Failures go through the text builder, so both kinds of row fail with the same fields.
    if (status != 0) {
        buildPropRow(status, property, "", errMsg);
        return;
    }
    okRow.Clear();
    okRow["Property"] = json::String(property);
    okRow["Value"] = json::Number(static_cast<long>(value));
}

// The reply goes out from here, so a caller must return without reaching the handleOuput call in
// process, or the command would answer twice.
void SwBbuCp::failureReply(int status, const std::string& text) {
    buildPropRow(status, "-", "-", text);
    failRows.Insert(failRow);
    *detailedStatus = failRows;
    handleOuput(status, "");
}

void SwBbuCp::getFwTimeString(uint32_t fwTime, char* out) {
    if (fwTime == 0) {
        strcpy(out, "None");
        return;
    }
    // With a top byte of 0xFF only the low 24 bits count as seconds, and the year is forced to
    // 9999 further down: 0xFF00003C gives 9999/01/01 and 00:01:00.
    bool sinceStart = (fwTime >> 24) == 0xFF;
    uint32_t time = sinceStart ? (fwTime & 0x00FFFFFFu) : fwTime;
    uint32_t seconds = time % 60;
    time /= 60;
    uint32_t minutes = time % 60;
    time /= 60;
    uint32_t hours = time % 24;
    uint32_t days = time / 24;
    if (days == 36585)
        days = 36586;
    // Days count from 1 January 2000 in blocks of 1461, four years of which the first is the leap
    // year.
    uint32_t year = 2000 + 4 * (days / 1461);
    uint32_t d = days % 1461;
    uint32_t month = 1, day = 1;
    // The first 60 days of a block are handled apart because 29 February, d = 59, exists only in
    // its first year.
    if (d <= 30) {
        day = d + 1;
    } else if (d <= 59) {
        month = 2;
        day = d - 30;
    } else {
        static const uint32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Without the leap day all four years are 365 long and one length table serves. d = 60
        // becomes 59, less 31 and 28 leaves 0: 1 March. d = 366 becomes 365: 1 January of the next
        // year.
        d -= 1;
        year += d / 365;
        d %= 365;
        uint32_t m = 0;
        while (m < 11 && kLengths[m] <= d) {
            d -= kLengths[m];
            ++m;
        }
        month = m + 1;
        day = d + 1;
    }
    if (sinceStart)
        year = 9999;
    // The text takes 20 characters and the NUL, exactly the 21 bytes the caller must provide.
    snprintf(out, 21, "%04u/%02u/%02u  %02u:%02u:%02u", year % 10000, month, day, hours, minutes, seconds);
}

uint32_t SwBbuCp::getDstOffset() {
    // The C library may shift a time marked as summer time even in a zone that
    // has none; such a zone has no shift.
    tzset();
    if (!daylight)
        return 0;
    struct tm start;
    memset(&start, 0, sizeof(start));
    start.tm_year = 100;
    start.tm_mday = 1;
    start.tm_isdst = 1;
    // The same midnight is converted once as summer time and once as standard time; the gap is the
    // shift, 3600 for one hour. The struct is filled anew in between because mktime rewrites it.
    time_t summer = mktime(&start);
    memset(&start, 0, sizeof(start));
    start.tm_year = 100;
    start.tm_mday = 1;
    start.tm_isdst = 0;
    time_t winter = mktime(&start);
    return static_cast<uint32_t>(summer > winter ? summer - winter : winter - summer);
}

// Returns 0 whether or not the OEM could be read. On failure *oem keeps the caller's value, so it
// must be set before the call.
int SwBbuCp::getBbuGetOem(uint32_t* oem) {
    DebugScope scope("SwBbuCp::getBbuGetOem");
    uint32_t value = 0;
    if (adapter && oem && adapter->getOem(&value) == 0)
        *oem = value;
    return scope.exit(0);
}

int SwBbuCp::printBbuDesignMode(CpController* controller, std::string& line1, std::string& line2) {
    DebugScope scope("SwBbuCp::printBbuDesignMode");
    HX_BBU_PROPERTIES properties;
    memset(&properties, 0, sizeof(properties));
    if (sendCmd(HX_DCMD_BBU_GET_PROPERTIES, &properties, controller, sizeof(properties)) != 0)
        return scope.exit(0);
    // The first read is only for the count, which sizes the buffer for the second.
    HX_BBU_MODE_LIST probe;
    memset(&probe, 0, sizeof(probe));
    uint32_t moved = 0;
    if (sendCmd(HX_DCMD_BBU_MODES_GET, &probe, controller, sizeof(probe), &moved) != 0 ||
        !modeListHoldsCount(moved) || probe.count == 0)
        return scope.exit(0);
    // The whole list, its length kept in 8 bits: at most 31 entries.
    if (probe.count > 31)
        return scope.exit(0);
    // 31 entries give 4 + 8 * 31 = 252, which fits; 32 would give 260 and wrap to 4.
    uint8_t length = static_cast<uint8_t>(4 + 8 * probe.count);
    uint8_t* list = new (std::nothrow) uint8_t[length];
    if (!list)
        return scope.exit(0);
    memset(list, 0, length);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    DcmdQmxDpParams params(HX_DCMD_BBU_MODES_GET, 0, 0, 0, list, length, 0, 0);
    params.setBufferSize(length);
    if (!ctrl || ctrl->execute(&params) != 0) {
        delete[] list;
        return scope.exit(0);
    }
    if (!params.answerHolds(length)) {
        delete[] list; // a list cut short has no entries to trust past the cut
        return scope.exit(0);
    }
    // Tested after the list was read, so a failing list gives 0 even for a pack without a current
    // mode. The 1 returned here leaves both lines untouched.
    if (properties.bbuMode == 0) {
        delete[] list;
        return scope.exit(1);
    }
    const HX_BBU_MODE_ENTRY* found = nullptr;
    // The entries the list read holds, no more than the probe named.
    const uint32_t listed = loadLe32(list);
    const uint32_t count = listed < probe.count ? listed : probe.count;
    for (uint32_t i = 0; i < count; ++i) {
        const HX_BBU_MODE_ENTRY* entry = reinterpret_cast<const HX_BBU_MODE_ENTRY*>(list + 4 + 8 * i);
        if (entry->mode == properties.bbuMode) {
            found = entry;
            break;
        }
    }
    if (!found) {
        delete[] list;
        return scope.exit(0);
    }
    // Hours other than 24 and 48 read as 12+, and service life codes other than 3 and 5 as
    // moderate.
    const char* retention = found->retention == 24   ? "24+ Hrs"
                            : found->retention == 48 ? "48+ Hrs"
                                                     : "12+ Hrs";
    const char* life = found->serviceLife == 3 ? "balanced" : found->serviceLife == 5 ? "best" : "moderate";
    char text[128];
    snprintf(text, sizeof(text), "%d: %s retention with a %s learn cycle", properties.bbuMode, retention,
             (found->flags & 1) ? "transparent" : "non-transparent");
    line1 = text;
    snprintf(text, sizeof(text), "   and %s service life.", life);
    line2 = text;
    delete[] list;
    return scope.exit(1);
}
