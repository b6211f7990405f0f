// The time-left estimate of drive operation progress: both formulas, the
// single-precision truncation and each text form.
#include <gtest/gtest.h>

#include <string>

#include "commands/drives/ShowDrvOpStatus.h"

namespace {

std::string estimate(uint32_t progress, uint16_t word, uint8_t pointInTime) {
    ShowDrvOpStatus processor;
    char out[128] = "untouched";
    processor.getEstimatedTimeLeft(progress, word, out, word, pointInTime);
    return out;
}

TEST(DriveProgressEstimate, FormulasAndTexts) {
    const struct {
        uint32_t progress;
        uint16_t word;
        uint8_t pointInTime;
        const char* text;
    } cases[] = {
        {32768, 10, 1, "8 Minutes"},                   // 499 s
        {16384, 120, 0, "5 Minutes"},                  // 359 s from elapsed time
        {16384, 120, 1, "2 Hours 29 Minutes"},         // 8999 s
        {6554, 3600, 1, "3 Days 17 Hours 59 Minutes"}, // 323997 s
        {65535 - 39, 1000, 1, "59 Seconds"},           // 0.0595 % left
        {0, 36, 1, "1 Hours 0 Minutes"},               // 3600 s
        {0, 864, 1, "1 Days 0 Hours 0 Minutes"},       // 86400 s
        {0, 120, 0, "-"},                              // nothing done: no rate
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " " + std::to_string(c.word));
        EXPECT_EQ(estimate(c.progress, c.word, c.pointInTime), c.text);
    }
}

} // namespace
