// IR3 events: the library's own event table, the driver events mapped to
// event records, and the delivery of driver, firmware log and library events
// to the registered callbacks.
#include <gtest/gtest.h>

#include <cstring>

#include "hbalib/ir3/Ir3EventLog.h"
#include "hbalib/ir3/Ir3Events.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using namespace __VEK_PELLIX_IR3__;

TEST(Ir3LibraryEvents, ARowHoldsAtMost128RecordsNumberedOnFromTheSlotsCounter) {
    std::memset(gQVEventCount, 0, sizeof(gQVEventCount));
    gMaxQvirEvents[5] = 70;
    for (uint32_t n = 0; n < QV_MAX_LIB_EVENTS; ++n) {
        HX_EVT_DETAIL* record = QvNextLibEvent(5);
        ASSERT_NE(record, nullptr) << n;
        record->description[0] = 'x';
        if (n % 2)
            InitLibPdEvent(5, record, 0x05B, 0, 0x0107, 2, 3);
        else
            InitLibEnclEvent(5, record, 0x0AD, 1, 4, 0x020E);
        EXPECT_EQ(record->seqNum, 70 + n);
    }
    EXPECT_EQ(gMaxQvirEvents[5], 70 + QV_MAX_LIB_EVENTS);
    EXPECT_EQ(QvNextLibEvent(5), nullptr) << "the 129th record";
    EXPECT_EQ(QvNextLibEvent(QV_MAX_CONTROLLERS), nullptr);
    EXPECT_EQ(gQVEventCount[5], QV_MAX_LIB_EVENTS);
    EXPECT_EQ(gQVEventCount[4], 0u);

    const HX_EVT_DETAIL& drive = gQVEvent[5][127];
    EXPECT_EQ(drive.code, 0x05Bu);
    EXPECT_EQ(drive.locale, 0x02);
    EXPECT_EQ(drive.eventClass, 0);
    EXPECT_EQ(drive.argType, 10);
    const uint8_t driveArgs[] = {0x07, 0x01, 2, 3};
    EXPECT_EQ(std::memcmp(drive.args, driveArgs, 4), 0);
    EXPECT_EQ(drive.description[0], 'x') << "the header fill leaves the description";
    const HX_EVT_DETAIL& enclosure = gQVEvent[5][0];
    EXPECT_EQ(enclosure.code, 0x0ADu);
    EXPECT_EQ(enclosure.locale, 0x04);
    EXPECT_EQ(enclosure.eventClass, 1);
    EXPECT_EQ(enclosure.argType, 23);
    const uint8_t enclArgs[] = {0x0E, 0x02, 4, 0};
    EXPECT_EQ(std::memcmp(enclosure.args, enclArgs, 4), 0);

    // A record handed out again comes zeroed; out-of-range slots are ignored.
    gQVEventCount[5] = 0;
    EXPECT_EQ(QvNextLibEvent(5)->description[0], '\0');
    InitLibPdEvent(QV_MAX_CONTROLLERS, &gQVEvent[5][1], 1, 0, 1, 1, 1);
    InitLibPdEvent(5, nullptr, 1, 0, 1, 1, 1);
    EXPECT_EQ(gMaxQvirEvents[5], 70 + QV_MAX_LIB_EVENTS);
    gQVEventCount[5] = 0;
    gMaxQvirEvents[5] = 0;
}

} // namespace
