// The estimate of the time an operation still needs, and the progress entry
// from the firmware's progress record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/vdops/ShowVdInfoCp.h"
#include "output/Json.h"

namespace {

// "name=value|..." of the entry's members in order.
std::string members(const json::Object& entry) {
    std::string text;
    for (json::Object::iterator it = entry.Begin(); it != entry.End(); ++it) {
        json::UnknownElement::const_toStringVisitor visitor;
        it->element.Accept(visitor);
        text += (text.empty() ? "" : "|") + it->name + "=" + visitor.text;
    }
    return text;
}

TEST(VdProgress, EstimatedTimeLeftCases) {
    struct Case {
        uint32_t progress;
        uint32_t seconds;
        uint8_t pointInTime;
        const char* expected;
    };
    const Case cases[] = {
        {13107, 150, 0, "10 Minutes"}, // 20 % after 150 s
        {13107, 6, 1, "8 Minutes"},    // 6 s for the last percent, 80 left
        {32768, 600, 0, "9 Minutes"},  // 599 s after truncation
        {0, 100, 0, "0 Seconds"},      // nothing done: no rate, no failure
        {65534, 36, 1, "0 Seconds"},   // almost done
        {6553, 359, 0, "53 Minutes"},  // 10 %: 3231 s
    };
    for (const Case& c : cases) {
        char out[128] = {};
        ShowVdInfoCp::formatEstimatedTimeLeft(c.progress, c.seconds, out, static_cast<uint16_t>(c.seconds),
                                              c.pointInTime);
        EXPECT_STREQ(out, c.expected) << c.progress << " " << c.seconds;
    }
    // The unit boundaries with point-in-time progress at 1 % done (99 % left).
    char out[128] = {};
    ShowVdInfoCp::formatEstimatedTimeLeft(0, 36, out, 36, 1); // 3600 s
    EXPECT_STREQ(out, "1 Hours 0 Minutes");
    ShowVdInfoCp::formatEstimatedTimeLeft(0, 864, out, 864, 1); // 86400 s
    EXPECT_STREQ(out, "1 Days 0 Hours 0 Minutes");
}

TEST(VdProgress, EntryForActivePausedAndCompleteOperations) {
    ShowVdInfoCp cp;
    uint8_t record[36] = {};
    auto put16 = [&](int at, uint16_t v) {
        record[at] = v & 0xFF;
        record[at + 1] = v >> 8;
    };
    // Consistency check paused, initialisation complete, erase shares the CC word.
    record[0] = 0x04 | 0x10;
    record[24] = 0x01;
    put16(12, 0xFFFF);
    put16(4, 13107);
    put16(6, 150);
    struct Case {
        uint8_t op;
        const char* expected;
    };
    const Case cases[] = {
        {1, "VD=3|Operation=CC|Progress%=-|Status=Paused|Estimated Time Left=-"},
        {0, "VD=3|Operation=INIT|Progress%=100|Status=Completed|Estimated Time Left=-"},
        {5, "VD=3|Operation=ERASE|Progress%=20|Status=In progress|Estimated Time Left=10 Minutes"},
        {2, "VD=3|Operation=BGI|Progress%=-|Status=Not in progress|Estimated Time Left=-"},
    };
    for (const Case& c : cases) {
        json::Object entry;
        cp.showVdOpProgress(3, record, c.op, entry, 0, 1, 1);
        EXPECT_EQ(members(entry), c.expected) << int(c.op);
    }
}

} // namespace
