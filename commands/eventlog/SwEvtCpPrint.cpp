// The printer of one event record: its header lines, its time and the lines of
// its argument area by argType, on the console or into a file.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "commands/eventlog/SwEvtCp.h"
#include "output/CtMessage.h"
#include "output/DebugScope.h"

namespace {
// Message codes of the generic catalogue rows.
const uint32_t kText = 1, kNewLine = 2, kNumber = 3, kHexWord = 4;
// The largest argType the file printer covers; above it a file gets "None".
const uint8_t kLastFileArgType = 34;
// Array references that fit after byte 44 of the record (argType 22).
const size_t kMaxSpareArrays = (offsetof(HX_EVT_DETAIL, description) - 44) / 2;

// Event times are counted from this moment, midnight on 1 January 2000 in the local zone and in
// standard time.
time_t epoch2000() {
    struct tm base = {};
    base.tm_year = 100;
    base.tm_mday = 1;
    base.tm_isdst = 0;
    return mktime(&base);
}
} // namespace

// Takes the catalogue text as the format, fills in the arguments and passes the result on as plain
// text. The compiler cannot check the arguments, so their types and order must fit the message of
// that code. Only file output can fail; console output returns 0.
int EventSink::emit(uint32_t code, ...) {
    DebugScope scope("EventSink::emit");
    CtMessage message(code);
    const std::string format = message.getText();
    // A message without text writes nothing and counts as a success.
    if (format.empty())
        return 0;
    char text[2048];
    va_list args;
    va_start(args, code);
    // Longer results are cut to 2047 characters, which also bounds a CSV row.
    vsnprintf(text, sizeof(text), format.c_str(), args);
    va_end(args);
    if (!file) {
        CtMessage::print(kText, text);
        return 0;
    }
    return CtMessage::writeToFile(file, kText, text);
}

// Converts the same wall-clock time once as summer time and once as standard time. The difference
// is taken in whichever direction is positive, because the result is unsigned.
uint32_t getDstOffset() {
    struct tm summer = {};
    summer.tm_year = 100;
    summer.tm_mday = 1;
    summer.tm_isdst = 1;
    struct tm winter = summer;
    winter.tm_isdst = 0;
    time_t a = mktime(&summer);
    time_t b = mktime(&winter);
    return static_cast<uint32_t>(a > b ? a - b : b - a);
}

// All bits of the mask must be set for a time without a date. The callers then strip the mask and
// print the remaining bits as a plain number.
bool eventHasCalendarTime(uint32_t timeStamp) {
    return (timeStamp & kHxEvtTimeSinceBoot) != kHxEvtTimeSinceBoot;
}

// Returns the text with a trailing newline in every case, even when it fails and has nothing else,
// so callers can rely on it. A time stamp of 0 gives "Sat Jan  1 00:00:00 2000".
std::string eventTimeText(uint32_t timeStamp, bool dstCorrection) {
    DebugScope scope("eventTimeText");
    time_t t = epoch2000() + static_cast<time_t>(timeStamp);
    struct tm parts = {};
    if (!localtime_r(&t, &parts))
        return "\n";
    // Localtime moves summer dates forward, while the time stamp is counted from a standard-time
    // start. Where summer time adds an hour, a July stamp meant as 12:00 would read 13:00; taking
    // the offset off brings back 12:00.
    if (dstCorrection && parts.tm_isdst > 0) {
        t -= static_cast<time_t>(getDstOffset());
        if (!localtime_r(&t, &parts))
            return "\n";
    }
    // asctime_r needs at least 26 bytes.
    char text[64] = {};
    if (!asctime_r(&parts, text))
        return "\n";
    return text;
}

int SwEvtCp::printEventDetail(const HX_EVT_DETAIL* event) {
    DebugScope scope("SwEvtCp::printEventDetail", " seqNum=0x%08x", event->seqNum);
    EventSink console;
    return scope.exit(printEvent(event, console));
}

int SwEvtCp::printEventDetailToFile(const HX_EVT_DETAIL* event, FileHandle* file) {
    DebugScope scope("SwEvtCp::printEventDetailToFile", " with evt Seqnum=0x%08x", event->seqNum);
    EventSink sink(file);
    return scope.exit(printEvent(event, sink));
}

// Reads four bytes at the reference, a 16-bit number with the low byte first and two single bytes,
// so the caller must pass an offset with that much room behind it.
int SwEvtCp::printPdDetails(const uint8_t* reference, FileHandle* file) {
    DebugScope scope("SwEvtCp::printPdDetails");
    EventSink sink(file);
    return scope.exit(
        sink.emit(gOemWording ? 0x34026 : 0x34024, loadLe16(reference), reference[2], reference[3]));
}

// Uses only the first two bytes of the reference, low byte first.
int SwEvtCp::printLdDetails(const uint8_t* reference, FileHandle* file) {
    DebugScope scope("SwEvtCp::printLdDetails");
    EventSink sink(file);
    return scope.exit(sink.emit(0x34025, loadLe16(reference)));
}

// The header lines, then the argument lines; -1 as soon as a write fails.
int SwEvtCp::printEvent(const HX_EVT_DETAIL* event, EventSink& sink) {
    DebugScope scope("SwEvtCp::printEvent");
    // The two wordings take arguments of different types, here and for the code line below, so a
    // message code and its casts have to be changed together.
    int r = gOemWording ? sink.emit(0x34044, static_cast<long>(static_cast<int32_t>(event->seqNum)))
                        : sink.emit(0x34003, event->seqNum);
    if (r == 0) {
        // The time without a date goes out as an integer through its own message; the dated one is
        // a string that brings its newline along.
        if (!eventHasCalendarTime(event->timeStamp))
            r = sink.emit(0x34004, static_cast<int>(event->timeStamp & ~kHxEvtTimeSinceBoot));
        else
            r = sink.emit(0x34005, eventTimeText(event->timeStamp).c_str());
    }
    if (r == 0)
        r = gOemWording ? sink.emit(0x34045, static_cast<int>(event->code),
                                    static_cast<int>(event->eventClass), static_cast<int>(event->locale))
                        : sink.emit(0x34006, event->code, static_cast<int>(event->eventClass),
                                    static_cast<unsigned>(event->locale));
    if (r == 0)
        r = sink.emit(0x34007, event->description);
    if (r == 0)
        r = sink.emit(0x34008);
    if (r == 0)
        r = printArguments(event, sink);
    return scope.exit(r);
}

// The argument lines of the record's argType. Every offset lies inside the
// 256-byte record.
int SwEvtCp::printArguments(const HX_EVT_DETAIL* event, EventSink& sink) {
    DebugScope scope("SwEvtCp::printArguments");
    const uint8_t* rec = reinterpret_cast<const uint8_t*>(event);
    ByteReader in(rec, sizeof(HX_EVT_DETAIL));
    // The helpers for drive references hand over the raw address and open a new sink on the same
    // file, so their lines land in the same place as the others. The number helpers read through
    // the reader. All offsets count from the start of the record, not from its argument area.
    auto pd = [&](size_t at) { return printPdDetails(rec + at, sink.handle()); };
    auto ld = [&](size_t at) { return printLdDetails(rec + at, sink.handle()); };
    auto u64 = [&](size_t at) { return static_cast<unsigned long long>(in.u64(at)); };
    auto i32 = [&](size_t at) { return static_cast<int>(in.u32(at)); };
    uint8_t type = event->argType;
    // Sends the types above 34 to the same message as the default case. That is why the
    // media-error case further down is reached on the console only.
    if (sink.toFile() && type > kLastFileArgType)
        return scope.exit(sink.emit(0x34023));
    int r = 0;
    switch (type) {
    case 0:
        r = sink.emit(0x34009);
        break;
    case 1:
        r = pd(32);
        if (r == 0)
            r = sink.emit(0x3400B, in.u8(36));
        // All 16 bytes at 40 and all 64 at 56 are printed; the values at 36 and 37 are shown but
        // do not shorten the loops.
        for (size_t i = 0; r == 0 && i < 16; ++i)
            r = sink.emit(kHexWord, in.u8(40 + i));
        if (r == 0)
            r = sink.emit(0x3400C, in.u8(37));
        for (size_t i = 0; r == 0 && i < 64; ++i)
            r = sink.emit(kHexWord, in.u8(56 + i));
        break;
    case 2:
        r = ld(32);
        break;
    case 3:
        r = sink.emit(0x3400A, i32(36));
        if (r == 0)
            r = ld(32);
        break;
    case 4:
        r = sink.emit(0x3400D, u64(32));
        // In several types the reference lies behind a 64-bit value. The order of the calls is the
        // order on the page and need not follow the record, as type 9 shows.
        if (r == 0)
            r = ld(40);
        break;
    case 5:
        r = sink.emit(0x34011, i32(36), i32(40));
        if (r == 0)
            r = ld(32);
        break;
    case 6:
        r = sink.emit(0x3400E, u64(32));
        if (r == 0)
            r = sink.emit(0x36064, u64(40));
        if (r == 0)
            r = ld(48);
        if (r == 0)
            r = pd(52);
        break;
    case 8:
        r = ld(32);
        if (r == 0)
            r = sink.emit(0x34012, i32(36), i32(40));
        break;
    case 9:
        r = ld(40);
        if (r == 0)
            r = sink.emit(0x3400F, u64(32));
        break;
    case 10:
        r = pd(32);
        break;
    case 11:
        r = pd(32);
        if (r == 0)
            r = sink.emit(0x34013, i32(36));
        break;
    case 12:
        r = pd(40);
        if (r == 0)
            r = sink.emit(0x3400D, u64(32));
        break;
    case 13:
        r = pd(40);
        if (r == 0)
            r = ld(44);
        if (r == 0)
            r = sink.emit(0x3400D, u64(32));
        break;
    // Known but without lines of its own, so it prints nothing, unlike an unlisted type such as 7,
    // which gets the default message.
    case 14:
        break;
    case 15:
        r = pd(32);
        if (r == 0)
            r = sink.emit(0x34012, i32(36), i32(40));
        break;
    case 16:
        r = sink.emit(0x34014, static_cast<unsigned>(in.u16(32)), static_cast<unsigned>(in.u16(34)),
                      static_cast<unsigned>(in.u16(36)), static_cast<unsigned>(in.u16(38)));
        break;
    case 17:
        r = sink.emit(0x34015, i32(32));
        break;
    case 18:
        r = sink.emit(0x34016, reinterpret_cast<const char*>(rec + 32));
        break;
    case 19:
        r = sink.emit(0x34017, i32(36));
        // This time comes from the argument area and is shown without the summer-time correction
        // that the record's own time can get.
        if (r == 0)
            r = sink.emit(0x34005, eventTimeText(in.u32(32), false).c_str());
        break;
    case 20:
        r = sink.emit(0x34018, in.u32(32), in.u32(36), reinterpret_cast<const char*>(rec + 40));
        break;
    case 21:
        r = ld(32);
        // Two blocks of 32 bytes with the same layout, text first and single bytes from offset 16
        // on; in the second block the byte at +17 is byte 89 of the record. Each block gets its
        // own title.
        for (size_t at : {size_t(40), size_t(72)}) {
            if (r == 0)
                r = sink.emit(at == 40 ? 0x34019 : 0x3401A);
            if (r == 0)
                r = sink.emit(0x3401B, in.u8(at + 17), in.u8(at + 19), in.u8(at + 16), in.u8(at + 18),
                              reinterpret_cast<const char*>(rec + at), in.u8(at + 20));
        }
        break;
    case 22: {
        r = pd(32);
        uint8_t flags = in.u8(40);
        // Each flag stands by itself and an unset one prints as an empty string: 5 gives
        // "Dedicated" and "Enclosure Affinity".
        if (r == 0)
            r = sink.emit(0x3401C, (flags & 1) ? "Dedicated" : "", (flags & 2) ? "Revertible" : "",
                          (flags & 4) ? "Enclosure Affinity" : "");
        size_t arrays = in.u8(43);
        // The number comes from the record itself, so it is cut to the entries that fit before the
        // description; otherwise the loop would print description bytes as array numbers.
        if (arrays > kMaxSpareArrays)
            arrays = kMaxSpareArrays;
        for (size_t i = 0; r == 0 && i < arrays; ++i)
            r = sink.emit(kNumber, static_cast<int>(in.u16(44 + 2 * i)));
        // Ends the line of numbers, and is written even when there are none.
        if (r == 0)
            r = sink.emit(kNewLine);
        break;
    }
    case 23:
        r = pd(32);
        if (r == 0)
            r = sink.emit(0x3401D, static_cast<long>(static_cast<int32_t>(in.u32(36))));
        break;
    case 24:
        r = sink.emit(0x3401E, static_cast<long>(static_cast<int32_t>(in.u32(32))),
                      reinterpret_cast<const char*>(rec + 36));
        break;
    case 25:
        r = sink.emit(0x3401F, static_cast<long>(static_cast<int32_t>(in.u32(32))),
                      static_cast<long>(static_cast<int32_t>(in.u32(36))), in.u8(40), in.u8(41),
                      reinterpret_cast<const char*>(rec + 44));
        break;
    case 26: {
        r = pd(48);
        char text[128];
        // At most 70 characters, with 20 digits for each address, so the buffer is large enough.
        snprintf(text, sizeof(text), "Bad LBA     : %llu\nRemapped LBA: %llu\n", u64(32), u64(40));
        if (r == 0)
            r = sink.emit(kText, text);
        break;
    }
    case 27:
        r = sink.emit(0x34021, static_cast<unsigned long>(in.u32(32)),
                      static_cast<unsigned long>(in.u32(36)));
        break;
    case 28:
        r = pd(32);
        if (r == 0)
            r = sink.emit(0x34022, static_cast<unsigned long>(in.u32(36)),
                          static_cast<unsigned long>(in.u32(40)));
        break;
    case 29:
        r = sink.emit(gOemWording ? 0x34042 : 0x34010, static_cast<int>(in.u16(32)),
                      static_cast<int>(in.u16(34)), in.u8(36), in.u8(37), u64(40));
        if (r == 0)
            r = sink.emit(0x36061, u64(48));
        break;
    case 34:
        r = sink.emit(0x36044, i32(36));
        break;
    case kHxEvtArgPdMediaErrors:
        r = printMediaErrors(event, sink);
        break;
    default:
        r = sink.emit(0x34023);
        break;
    }
    return scope.exit(r);
}

// argType 51 on the console: the drive, its bad-media count, and the period
// or the error count of each of 16 regions of the drive.
int SwEvtCp::printMediaErrors(const HX_EVT_DETAIL* event, EventSink& sink) {
    DebugScope scope("SwEvtCp::printMediaErrors");
    ByteReader in(reinterpret_cast<const uint8_t*>(event), sizeof(HX_EVT_DETAIL));
    const char* rec = reinterpret_cast<const char*>(event);
    // Same packing as in the CSV row: bit 0 is the unit, the rest the size.
    uint16_t capacityWord = in.u16(hxevt51::kCapacity);
    int capacity = capacityWord >> 1;
    const char* unit = (capacityWord & 1) ? "TB" : "GB";
    int r = sink.emit(
        gOemWording ? 0x37238 : 0x37235, rec + hxevt51::kVendor, rec + hxevt51::kModel,
        rec + hxevt51::kSerial, capacity, unit, static_cast<int>(in.u16(hxevt51::kBadMediaCount)),
        static_cast<int>(in.u16(hxevt51::kDeviceId)), in.u8(hxevt51::kEnclosure), in.u8(hxevt51::kSlot));
    char text[128];
    // With bit 0 of the form byte set the event carries a period instead of region counts, so this
    // branch returns and no region lines follow. If the head line failed, neither part is printed
    // and its error is returned.
    if (r == 0 && (in.u8(hxevt51::kPeriodForm) & 1)) {
        unsigned minutes = in.u16(hxevt51::kPeriodMinutes);
        char period[64];
        // 125 minutes become "2 Hours 5 Mins", while 45 stay "45 Mins".
        if (minutes >= 60)
            snprintf(period, sizeof(period), "%d Hours %d Mins", minutes / 60, minutes % 60);
        else
            snprintf(period, sizeof(period), "%d Mins", minutes);
        snprintf(text, sizeof(text), "\t  Time Period %s\n", period);
        return scope.exit(sink.emit(kText, text));
    }
    if (r == 0)
        r = sink.emit(kText, "Error Localitiy Information\n");
    // Floating point keeps the fractions of small sizes: 4 TB gives steps of 0.25 TB, where
    // integer division would give 0.
    float step = static_cast<float>(capacity) / 16.0f;
    for (int i = 0; r == 0 && i < static_cast<int>(hxevt51::kRegionCount); ++i) {
        char range[64];
        // Unlike the CSV row, which has only the starting point, this shows both ends. For 1600 GB
        // region 3 reads "300.00 GB to 400.00 GB".
        snprintf(range, sizeof(range), "%.2f %s to %.2f %s",
                 static_cast<double>(step * static_cast<float>(i)), unit,
                 static_cast<double>(step * static_cast<float>(i + 1)), unit);
        snprintf(text, sizeof(text), "     Region %d (%s) is errors %d\n", i, range,
                 in.u8(hxevt51::kRegions + static_cast<size_t>(i)));
        r = sink.emit(kText, text);
    }
    return scope.exit(r);
}
