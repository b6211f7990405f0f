// The adapter's links in the RAID firmware's formats (PHY connections, PCIe
// lanes, connectors, the PHY loop-back test) and the topology walk behind an
// adapter, over small simulated adapters.
#include <gtest/gtest.h>

#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPhy.h"
#include "sim/World.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "transport/abi/HbaLibEntries.h"

namespace {

using hbatest::HbaWorld;
using hbatest::Json;

// Assembles the value byte by byte, so the result depends neither on the host's byte order nor on
// the alignment of p; the blocks are read at arbitrary offsets.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
    // Only the top byte is widened to unsigned before its shift: a byte of 0x80 or more shifted by
    // 24 would not fit in a signed int. The lower three always fit.
    return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
// Runs from byte 7 down to byte 0, so the first byte in memory ends up lowest: the bytes 01 02 00
// 00 00 00 00 00 give 0x0201.
uint64_t le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// An adapter with the given PHYs and devices and one plain enclosure.
Json adapterWith(const char* phys, const char* devices) {
    // Only the three lists set below replace those of the small adapter; whatever else it
    // describes stays as it is.
    Json adapter = hbatest::smallAdapter();
    adapter["phys"] = Json::parse(phys);
    adapter["devices"] = Json::parse(devices);
    // Devices join this enclosure through "enclosureHandle": 1, so their slots should stay within
    // its eight.
    adapter["enclosures"] = Json::parse(R"([{"handle": 1, "logicalId": "0x5001D4B0C2A5F000", "slots": 8}])");
    return adapter;
}

// Brings the adapter up the way discovery does.
void start(HbaWorld& w, const Json& adapter) {
    // The world has to be written before discovery, which reads the adapter from it.
    w.writeWorld(Json::array({adapter}));
    w.discover();
    // A failed ASSERT leaves only this helper, not the calling test, and it compiles only because
    // the helper returns void.
    ASSERT_EQ(gQVSystemIT.ctrlCount, 1u);
    // Drops the requests that discovery made, so a test that reads the journal sees only what its
    // own command sent.
    w.clearJournal();
}

// One emulated firmware command: the input block around a data buffer.
struct Dcmd {
    // The blocks are chained by pointers: plcp to input, input to data. A copied Dcmd would still
    // point into the original, so each test builds its own in place. A nonzero fill shows
    // afterwards which bytes the command wrote and which it left.
    explicit Dcmd(uint32_t length, uint8_t fill = 0) : data(length, fill) {
        std::memset(&input, 0, sizeof(input));
        // The length of the data buffer travels here, while plcp.dataSize below is the size of the
        // input block around it. The size checks in these tests vary this length.
        input.dataTransferLength = length;
        input.pData = data.data();
        std::memset(&plcp, 0, sizeof(plcp));
        plcp.cmdType = QV_PASSTHRU_CMD_TYPE;
        plcp.cmd = QV_DCMD_PASSTHRU;
        plcp.ctrlId = hbatest::firstCtrl();
        plcp.dataSize = sizeof(input);
        plcp.pData = &input;
    }
    // Filled by the initializer list, so the pointer taken in the constructor body is already that
    // of the final buffer. Resizing or reassigning it later means setting input.pData again.
    std::vector<uint8_t> data;
    QV_DCMD_INPUT_S input;
    QV_LIB_CMD_PARAM plcp;
};

// The journal lines of SAS IO unit control: (operation, PHY) in order.
std::vector<std::pair<int, int>> ioUnitControls(const HbaWorld& w) {
    std::vector<std::pair<int, int>> out;
    for (const Json& line : w.journal()) {
        // The function code is compared as text, in exactly this spelling. A line without an
        // operation or PHY field yields -1 instead of throwing.
        if (line.value("function", "") == "0x0000001B")
            out.emplace_back(line.value("operation", -1), line.value("phy", -1));
    }
    return out;
}

// The PHY lists of the tests refer to these devices by handle: 9 is an expander, 10 a SAS drive,
// 11 a SATA drive.
const char* kEndDevices = R"([
  {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F0FF", "deviceInfo": "0x0102"},
  {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2C301", "enclosureHandle": 1, "slot": 0,
   "sectors": 1000},
  {"handle": 11, "interface": "SATA", "sasAddress": "0x5001D4B0C2A5F0C2", "enclosureHandle": 1, "slot": 1,
   "sectors": 2000}])";

// Handle 0 on PHY 2 means nothing is attached. The 0xAB fill then separates the bytes the command
// writes from those it skips, both in the header and in the entry of that PHY.
TEST(HbaPhyConnections, EachAttachedPhyGetsAddressPhyTypeAndFlagsOthersKeepTheBuffer) {
    HbaWorld w;
    start(w,
          adapterWith(R"([{"attachedHandle": 10, "attachedPhy": 1}, {"attachedHandle": 9, "attachedPhy": 4},
                             {"attachedHandle": 0}, {"attachedHandle": 11}])",
                      kEndDevices));
    // 392 bytes are exactly an 8-byte header and 24 entries of 16 bytes.
    Dcmd d(392, 0xAB);
    ASSERT_EQ(GetPhyConnections(&d.plcp), 0u);
    const uint8_t* b = d.data.data();
    // The count includes PHY 2, which has nothing attached, so a reader of the block cannot take
    // every counted entry as filled in.
    EXPECT_EQ(le32(b), 4u);
    EXPECT_EQ(le32(b + 4), 0xABABABABu); // not written
    const struct {
        uint32_t phy;
        uint64_t address;
        uint8_t attachedPhy, flags12, flags13;
    } cases[] = {
        {0, 0x5000C500A1B2C301ull, 1, 0x01, 0x02}, // end device, SSP target
        {1, 0x5001D4B0C2A5F0FFull, 4, 0x82, 0x00}, // edge expander, SMP target
        {3, 0x5001D4B0C2A5F0C2ull, 0, 0x09, 0x00}, // end device, SATA
    };
    for (const auto& c : cases) {
        // Entries are indexed by PHY number and not compacted: PHY 3 sits at 8 + 16 * 3 = 56
        // although PHY 2 has no data.
        const uint8_t* e = b + 8 + 16 * c.phy;
        EXPECT_EQ(le64(e), c.address) << c.phy;
        EXPECT_EQ(e[8], c.attachedPhy) << c.phy;
        EXPECT_EQ(e[12], c.flags12) << c.phy;
        EXPECT_EQ(e[13], c.flags13) << c.phy;
    }
    // The entry of PHY 2 covers bytes 40 to 55. It is neither zeroed nor marked, so a caller that
    // wants to recognise it must clear the buffer beforehand.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b[8 + 16 * 2 + i], 0xAB) << "PHY 2 with nothing attached, byte " << i;

    // One byte below the 392 needed is refused as too small; a missing input block has a status of
    // its own, 0x800B.
    Dcmd shortBlock(391);
    EXPECT_EQ(GetPhyConnections(&shortBlock.plcp), 0x800Cu);
    shortBlock.plcp.pData = nullptr;
    EXPECT_EQ(GetPhyConnections(&shortBlock.plcp), 0x800Bu);
}

// The adapter has 30 PHYs but the block has room for 24. The count has to be cut as well as the
// entries, or a reader would run past the block.
TEST(HbaPhyConnections, MoreThan24PhysStopAtTheBlock) {
    Json phys = Json::array();
    for (int i = 0; i < 30; ++i)
        phys.push_back(Json::parse(R"({"attachedHandle": 10})"));
    HbaWorld w;
    start(w, adapterWith(phys.dump().c_str(), kEndDevices));
    // 64 guard bytes follow the 392 that the command is told about.
    std::vector<uint8_t> canary(392 + 64, 0x5A);
    Dcmd d(392);
    d.data.assign(canary.begin(), canary.end());
    // The assign above may have moved the vector's storage, so the input block needs the new
    // address. Its dataTransferLength stays 392, which keeps the guard bytes outside the stated
    // buffer.
    d.input.pData = d.data.data();
    ASSERT_EQ(GetPhyConnections(&d.plcp), 0u);
    EXPECT_EQ(le32(d.data.data()), 24u);
    // Entry 23 is the last that fits: it starts at 8 + 16 * 23 = 376 and ends at 391.
    EXPECT_EQ(le64(d.data.data() + 8 + 16 * 23), 0x5000C500A1B2C301ull);
    for (size_t i = 392; i < d.data.size(); ++i)
        ASSERT_EQ(d.data[i], 0x5A) << "written past the block at " << i;
}

// The block is an 8-byte header and eight slots of 20 bytes, 168 in all. A slot holds the
// location, a mask with one bit per PHY and, from byte 4, the name. Slots are filled without gaps
// in receptacle order, so receptacles 2 and 5 land in slots 0 and 1.
TEST(HbaConnectors, ReceptaclesGiveCompactedConnectorsWithTheirPhys) {
    // The masks follow from the PHY numbers: PHYs 4 to 7 give 0xF0, PHYs 6 and 7 give 0xC0. The
    // location "internal" is expected as 2 and "external" as 3, while a numeric 1 or no location
    // at all is expected as 0.
    const struct {
        const char* name;
        const char* connectors;
        uint32_t count;
        std::vector<std::tuple<uint8_t, uint8_t, std::string>> expected; // location, mask, name
    } cases[] = {
        {"two ports",
         R"([{"name": "C0.0", "location": "internal", "receptacle": 1, "phys": [0, 1, 2, 3]},
             {"name": "C1.0", "location": "external", "receptacle": 2, "phys": [4, 5, 6, 7]}])",
         2,
         {{2, 0x0F, "C0.0"}, {3, 0xF0, "C1.0"}}},
        {"receptacles 2 and 5 only",
         R"([{"name": "B", "location": 1, "receptacle": 2, "phys": [1]},
             {"name": "E", "location": "internal", "receptacle": 5, "phys": [6, 7]}])",
         2,
         {{0, 0x02, "B"}, {2, 0xC0, "E"}}},
        {"receptacle 0 and 9 ignored",
         R"([{"name": "Z", "receptacle": 0, "phys": [0]}, {"name": "N", "receptacle": 9, "phys": [1]},
             {"name": "A", "location": "external", "receptacle": 3, "phys": [2]}])",
         1,
         {{3, 0x04, "A"}}},
        {"a sixteen-character name",
         R"([{"name": "ABCDEFGHIJKLMNOP", "receptacle": 1, "phys": [0]}])",
         1,
         {{0, 0x01, "ABCDEFGHIJKLMNOP"}}},
    };
    for (const auto& c : cases) {
        Json adapter = hbatest::smallAdapter();
        adapter["connectors"] = Json::parse(c.connectors);
        HbaWorld w;
        start(w, adapter);
        // The 0xEE fill makes the check of the unused slots meaningful: they can only be zero if
        // the command cleared them.
        Dcmd d(168, 0xEE);
        ASSERT_EQ(GetControllerConnectorInfo(&d.plcp), 0u) << c.name;
        const uint8_t* b = d.data.data();
        EXPECT_EQ(le32(b), c.count) << c.name;
        for (size_t k = 0; k < 8; ++k) {
            const uint8_t* slot = b + 8 + 20 * k;
            if (k < c.expected.size()) {
                EXPECT_EQ(slot[0], std::get<0>(c.expected[k])) << c.name << " " << k;
                EXPECT_EQ(slot[1], std::get<1>(c.expected[k])) << c.name << " " << k;
                // A sixteen-character name fills its field up to the end of the slot with no
                // terminator, so the length is bounded by strnlen instead of being left to the
                // string constructor.
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot + 4),
                                      strnlen(reinterpret_cast<const char*>(slot + 4), 16)),
                          std::get<2>(c.expected[k]))
                    << c.name << " " << k;
            } else {
                EXPECT_EQ(std::vector<uint8_t>(slot, slot + 20), std::vector<uint8_t>(20, 0))
                    << c.name << " " << k;
            }
        }
    }
}

TEST(HbaConnectors, TwelveReceptaclesStopAtEightAndPhysFromEightSetNoBit) {
    Json adapter = hbatest::smallAdapter();
    Json phys = Json::array();
    Json connectors = Json::array();
    // Connector i holds just PHY i. The first ten name receptacles 1 to 10, of which 9 and 10 are
    // beyond the block; the last two name receptacle 1 again.
    for (int i = 0; i < 12; ++i) {
        phys.push_back(Json::parse(R"({"attachedHandle": 0})"));
        connectors.push_back({{"name", "P" + std::to_string(i)},
                              {"receptacle", i < 10 ? i + 1 : 1},
                              {"phys", Json::array({i})}});
    }
    adapter["phys"] = phys;
    adapter["connectors"] = connectors;
    HbaWorld w;
    start(w, adapter);
    Dcmd d(168);
    ASSERT_EQ(GetControllerConnectorInfo(&d.plcp), 0u);
    EXPECT_EQ(le32(d.data.data()), 8u);
    // PHYs 10 and 11 name receptacle 1 too: its name is theirs, its mask only PHY 0's bit.
    EXPECT_EQ(d.data[8 + 1], 0x01);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.data.data() + 8 + 4), "P11");
    // The eighth slot starts at 8 + 20 * 7 = 148, and PHY 7 is the highest PHY the one-byte mask
    // can show.
    EXPECT_EQ(d.data[8 + 20 * 7 + 1], 0x80);

    Dcmd shortBlock(167);
    EXPECT_EQ(GetControllerConnectorInfo(&shortBlock.plcp), 0x800Cu);
    Dcmd noPage(168, 0xEE);
    // The world is replaced after discovery by an adapter that has no connectors, so the library
    // still knows the controller but its page read now fails. The status carries the IOC status
    // 0x22 as 0x4022, as in the lane test's injected fault.
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    EXPECT_EQ(GetControllerConnectorInfo(&noPage.plcp), 0x4022u);
    EXPECT_EQ(noPage.data, std::vector<uint8_t>(168, 0)); // zeroed before the read
}

// Lanes use the same 8 + 24 * 16 byte layout as the PHY connections, but here the whole block is
// cleared first, so the unused entries read as zero and not as the caller's fill.
TEST(HbaLanes, EveryLaneGetsWwidLinkAndSpeed) {
    Json adapter = hbatest::smallAdapter();
    adapter["pcieLanes"] = Json::parse(R"([
      {"link": 3, "attachedHandle": 15, "maxLinkRate": "0x40"},
      {"disabled": true, "maxLinkRate": "0x30"},
      {"link": 63, "attachedHandle": 10, "maxLinkRate": "0x50"},
      {"maxLinkRate": "0x45"}])");
    HbaWorld w;
    start(w, adapter);
    Dcmd d(392, 0xCC);
    ASSERT_EQ(GetCtrlPcieConfigLaneConnectionInfo(&d.plcp), 0u);
    const uint8_t* b = d.data.data();
    EXPECT_EQ(le32(b), 4u);
    // The link byte is the link number shifted left by one, with bit 7 set on an enabled lane:
    // link 3 gives 6 | 0x80 = 0x86 and link 63 gives 0x7E | 0x80 = 0xFE. The disabled lane lacks
    // bit 7. The rate codes 0x30, 0x40 and 0x50 become speeds 2, 4 and 8, and 0x45 becomes 0.
    const struct {
        uint64_t wwid;
        uint8_t link, speed;
    } cases[] = {
        {0x5001D4B2E0000042ull, 0x86, 4}, // NVMe on link 3
        {0, 0x02, 2},                     // disabled, nothing attached
        {0, 0xFE, 8},                     // a SAS handle is not a PCIe device
        {0, 0x86, 0},                     // an unknown rate code
    };
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t* e = b + 8 + 16 * i;
        EXPECT_EQ(le64(e), cases[i].wwid) << i;
        EXPECT_EQ(le16(e + 8), 0xFFFF) << i;
        EXPECT_EQ(e[10], 0) << i;
        EXPECT_EQ(e[11], 0xFF) << i;
        EXPECT_EQ(e[12], 7) << i;
        EXPECT_EQ(e[13], cases[i].link) << i;
        EXPECT_EQ(e[14], cases[i].speed) << i;
    }
    // Four lanes end at 8 + 64 = 72; the remaining 320 bytes must have lost their 0xCC fill.
    EXPECT_EQ(std::vector<uint8_t>(b + 8 + 64, b + 392), std::vector<uint8_t>(392 - 72, 0));

    Dcmd shortBlock(391);
    EXPECT_EQ(GetCtrlPcieConfigLaneConnectionInfo(&shortBlock.plcp), 0x800Cu);
    // The fault is put into the world only after discovery and the successful call above, so it
    // can affect only the call that follows.
    adapter["faults"] =
        Json::parse(R"([{"function": "0x04", "extPageType": 27, "pageNumber": 1, "iocStatus": "0x22"}])");
    w.writeWorld(Json::array({adapter}));
    Dcmd failed(392, 0xCC);
    EXPECT_EQ(GetCtrlPcieConfigLaneConnectionInfo(&failed.plcp), 0x4022u);
    // A failed read leaves a zeroed block, with neither the caller's fill nor a partial result in
    // it.
    EXPECT_EQ(failed.data, std::vector<uint8_t>(392, 0));
}

// Four PHYs: clean at 12 Gb/s, clean at 6 Gb/s, disabled, and one the test
// leaves with invalid dwords. Errors from before the test are cleared.
Json loopbackAdapter() {
    // "errors" are counts present before the test starts, "loopbackErrors" those the test itself
    // produces. PHY 0 can therefore pass only if its log was cleared first.
    Json adapter = adapterWith(
        R"([{"attachedHandle": 10, "errors": {"invalidDword": 7, "phyResetProblem": 2}},
            {"attachedHandle": 0, "linkRate": "0x0A"},
            {"attachedHandle": 0, "disabled": true},
            {"attachedHandle": 0, "loopbackErrors": {"invalidDword": 3, "lossDwordSync": 5}}])",
        kEndDevices);
    adapter["wwid"] = "0x5001D4B0C2A5F100";
    return adapter;
}

// The order matters: each PHY's error log is cleared, the loop-back runs for the requested time,
// and only then are the logs read and graded. Without the clears, PHY 0's seven old invalid dwords
// would count against it.
TEST(HbaPhyLoopback, ClearsEachLogRunsTheTestAndGradesEachPhy) {
    HbaWorld w;
    start(w, loopbackAdapter());
    Dcmd d(168, 0x77);
    // The first mailbox byte is the duration in seconds.
    d.input.mbox[0] = 5;
    // The clock is simulated, so the difference is the time the command asked to sleep and the
    // test itself does not wait.
    uint64_t before = w.port.clockMs;
    ASSERT_EQ(StartPhyLoopbackTest(&d.plcp), 0u);
    EXPECT_EQ(w.port.clockMs - before, 5000u);
    // Operation 8 clears one PHY's log and goes to the disabled PHY 2 as well; operation 0x83
    // starts the loop-back once, for the whole adapter.
    std::vector<std::pair<int, int>> expected = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {0x83, 0}};
    EXPECT_EQ(ioUnitControls(w), expected);
    const uint8_t* b = d.data.data();
    EXPECT_EQ(b[67], 0x77); // not written
    // This is the overall status and not the duration, although both are 5 here: the fault cases
    // further down also expect 5 when the duration byte is 0.
    EXPECT_EQ(b[68], 5);
    EXPECT_EQ(b[69], 4);
    // The result is 0 for a clean PHY at rate 0x0B, 2 for a clean one at 0x0A, 1 for a disabled
    // one and 4 for one with errors. For the disabled PHY only the flag and the result are
    // written, so its rate and counters keep the 0x77 fill.
    const struct {
        uint8_t disabled, result;
        uint16_t rate;
        uint32_t invalid, disparity, loss, reset;
    } cases[] = {
        {0x76, 0, 0x0B, 0, 0, 0, 0}, // only bit 0 of byte 0 is the test's
        {0x76, 2, 0x0A, 0, 0, 0, 0},
        {0x77, 1, 0x7777, 0x77777777, 0x77777777, 0x77777777, 0x77777777},
        {0x76, 4, 0x0B, 3, 0, 5, 0},
    };
    for (size_t i = 0; i < 4; ++i) {
        // The entries start at byte 72 and take 24 bytes each, so four of them end at 72 + 96 =
        // 168, the length of the buffer.
        const uint8_t* e = b + 72 + 24 * i;
        EXPECT_EQ(e[0], cases[i].disabled) << i;
        EXPECT_EQ(e[1], cases[i].result) << i;
        EXPECT_EQ(le16(e + 2), cases[i].rate) << i;
        EXPECT_EQ(le32(e + 4), cases[i].invalid) << i;
        EXPECT_EQ(le32(e + 8), cases[i].disparity) << i;
        EXPECT_EQ(le32(e + 12), cases[i].loss) << i;
        EXPECT_EQ(le32(e + 16), cases[i].reset) << i;
        EXPECT_EQ(le32(e + 20), 0x77777777u) << i;
    }
}

TEST(HbaPhyLoopback, DurationAndSizeAreCheckedBeforeAnythingIsSent) {
    // Durations below two seconds are raised to two, 180 is the longest accepted, and 181 is
    // refused with 0x8037 instead of being shortened.
    const struct {
        uint8_t seconds;
        uint32_t length;
        uint32_t status;
        uint64_t sleptMs;
    } cases[] = {
        {0, 168, 0, 2000},     {1, 168, 0, 2000},   {180, 168, 0, 180000},
        {181, 168, 0x8037, 0}, {3, 167, 0x800C, 0},
    };
    for (const auto& c : cases) {
        HbaWorld w;
        start(w, loopbackAdapter());
        Dcmd d(c.length);
        d.input.mbox[0] = c.seconds;
        uint64_t before = w.port.clockMs;
        EXPECT_EQ(StartPhyLoopbackTest(&d.plcp), c.status) << int(c.seconds) << " " << c.length;
        EXPECT_EQ(w.port.clockMs - before, c.sleptMs) << int(c.seconds);
        // A refused command must not have cleared a log either, so its journal holds no IO unit
        // control at all.
        EXPECT_EQ(ioUnitControls(w).empty(), c.status != 0) << int(c.seconds);
    }
}

// None of these faults fails the command: it returns 0 and reports the trouble in the overall
// status byte or in the PHY's result. The duration byte stays 0, so each loop-back lasts the
// minimum of two seconds.
TEST(HbaPhyLoopback, RefusedClearsAndAnInvalidStateAreReported) {
    // The invalid state 0x08 is retried once after ten seconds, hence two loop-backs and 10000 +
    // 2000 = 12000 ms. If the retry is refused too, 0x08 becomes the overall status. Any other
    // refusal, such as 0x8004, is not retried and appears as 0x04, and the two seconds are still
    // waited.
    const struct {
        const char* name;
        const char* faults;
        uint8_t overall;
        uint8_t phy0Result;
        size_t loopbacks;
        uint64_t sleptMs;
    } cases[] = {
        {"PHY 0's log not cleared", R"([{"function": "0x1B", "match": "0800", "iocStatus": "0x07"}])", 5, 6,
         1, 2000},
        {"invalid state once", R"([{"function": "0x1B", "match": "83", "iocStatus": "0x08", "times": 1}])", 5,
         0, 2, 12000},
        {"invalid state twice", R"([{"function": "0x1B", "match": "83", "iocStatus": "0x08"}])", 0x08, 0, 2,
         12000},
        {"loop-back refused", R"([{"function": "0x1B", "match": "83", "iocStatus": "0x8004"}])", 0x04, 0, 1,
         2000},
    };
    for (const auto& c : cases) {
        Json adapter = loopbackAdapter();
        adapter["faults"] = Json::parse(c.faults);
        HbaWorld w;
        start(w, adapter);
        Dcmd d(168);
        uint64_t before = w.port.clockMs;
        ASSERT_EQ(StartPhyLoopbackTest(&d.plcp), 0u) << c.name;
        EXPECT_EQ(d.data[68], c.overall) << c.name;
        EXPECT_EQ(d.data[72 + 1], c.phy0Result) << c.name;
        size_t loopbacks = 0;
        for (const auto& op : ioUnitControls(w))
            loopbacks += op.first == 0x83 ? 1 : 0;
        EXPECT_EQ(loopbacks, c.loopbacks) << c.name;
        EXPECT_EQ(w.port.clockMs - before, c.sleptMs) << c.name;
    }
}

// Topology --------------------------------------------------------------------

struct Topology {
    uint32_t status;
    // What the command wrote back: the size used on success, the size needed when the buffer was
    // too small.
    uint32_t dataSize;
    std::vector<uint8_t> data;
    const uint8_t* at(uint32_t offset) const { return data.data() + offset; }
};

// Sends the command through the library's dispatcher, not straight to a handler. The 64 bytes
// behind the stated size are guard bytes, so data is longer than what the command may use.
Topology topology(uint32_t size = 4096) {
    Topology t;
    t.data.assign(size + 64, 0x5A);
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_CTRL_CMD_TYPE;
    plcp.cmd = QV_GET_TOPOLOGY_INFO;
    plcp.ctrlId = hbatest::firstCtrl();
    plcp.dataSize = size;
    plcp.pData = t.data.data();
    t.status = ProcessLibCommandIT(&plcp);
    t.dataSize = plcp.dataSize;
    return t;
}

const char* kOneDrive = R"([{"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2C301",
                             "enclosureHandle": 1, "slot": 0, "sectors": 1000}])";

// The header takes 200 bytes: 8 fixed ones and 24 PHY entries of 8 bytes, each with the attached
// PHY, the type and the offset of the attached record. An end device's record takes 44, so one
// drive gives 244.
TEST(HbaTopology, OneDriveOnPhyZeroIsTheHeaderAndOneRecord) {
    HbaWorld w;
    start(w, adapterWith(R"([{"attachedHandle": 10, "attachedPhy": 1}, {"attachedHandle": 0}])", kOneDrive));
    Topology t = topology();
    ASSERT_EQ(t.status, 0u);
    EXPECT_EQ(t.dataSize, 244u);
    EXPECT_EQ(t.data[0], 1);
    EXPECT_EQ(le16(t.at(2)), 244);
    EXPECT_EQ(t.data[7], 2);
    EXPECT_EQ(t.data[8], 1); // the drive's PHY
    EXPECT_EQ(t.data[9], 4); // an end device
    EXPECT_EQ(le16(t.at(10)), 200);
    EXPECT_EQ(t.data[17], 0); // PHY 1: nothing
    const uint8_t* r = t.at(200);
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(le16(r + 2), 0); // its device id in the drive list
    EXPECT_EQ(r[4], 0x10);     // SSP target
    EXPECT_EQ(le64(r + 12), 0x5000C500A1B2C301ull);
    // The second address belongs to a second path, which this drive does not have.
    EXPECT_EQ(le64(r + 28), 0u);
    EXPECT_EQ(t.data[244], 0x5A);

    // Too small: the first bytes, the size needed, and never more.
    Topology small = topology(100);
    EXPECT_EQ(small.status, 0x800Cu);
    // The needed size comes back with the refusal, so a caller can allocate 244 bytes and ask
    // again.
    EXPECT_EQ(small.dataSize, 244u);
    EXPECT_EQ(small.data[0], 1);
    EXPECT_EQ(le16(small.at(2)), 244);
    for (size_t i = 100; i < small.data.size(); ++i)
        ASSERT_EQ(small.data[i], 0x5A) << i;
}

TEST(HbaTopology, AnNvmeLaneIsAnEndDeviceWithNoProtocol) {
    // Nothing is attached to the SAS PHYs, so the record found can only come from PCIe lane 1,
    // whose entry starts at 8 + 8 = 16.
    Json adapter = adapterWith(R"([{"attachedHandle": 0}, {"attachedHandle": 0}])", R"([
      {"handle": 15, "interface": "NVMe", "sasAddress": "0x5001D4B2E0000042", "enclosureHandle": 1, "slot": 4}])");
    adapter["pcieLanes"] = Json::parse(R"([{"attachedHandle": 0}, {"attachedHandle": 15}])");
    HbaWorld w;
    start(w, adapter);
    Topology t = topology();
    ASSERT_EQ(t.status, 0u);
    EXPECT_EQ(t.dataSize, 244u);
    EXPECT_EQ(t.data[9], 0);
    // The entry carries 0xFF where a SAS device has its attached PHY number.
    EXPECT_EQ(t.data[16], 0xFF);
    EXPECT_EQ(t.data[17], 4);
    EXPECT_EQ(le16(t.at(18)), 200);
    EXPECT_EQ(t.data[200 + 4], 0);
    EXPECT_EQ(le64(t.at(200 + 12)), 0x5001D4B2E0000042ull);
}

// An eight-PHY expander behind a four-PHY wide port (its PHYs 4..7), drives on
// its PHYs 0 and 1, and a second expander on its PHY 2 with a drive on PHY 3.
Json expanderAdapter() {
    return adapterWith(
        R"([{"attachedHandle": 9, "attachedPhy": 4}, {"attachedHandle": 9, "attachedPhy": 5},
            {"attachedHandle": 9, "attachedPhy": 6}, {"attachedHandle": 9, "attachedPhy": 7}])",
        R"([
          {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F0FF", "phys": 8, "deviceInfo": "0x0102"},
          {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2C301", "enclosureHandle": 1, "slot": 0,
           "parentHandle": 9, "phy": 0},
          {"handle": 11, "interface": "SATA", "sasAddress": "0x5001D4B0C2A5F0C2", "enclosureHandle": 1, "slot": 1,
           "parentHandle": 9, "phy": 1},
          {"handle": 20, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F1FF", "phys": 4, "deviceInfo": "0x0103",
           "parentHandle": 9, "phy": 2, "attachedPhy": 0},
          {"handle": 21, "interface": "SAS", "sasAddress": "0x5000C500A1B2C399", "enclosureHandle": 1, "slot": 2,
           "parentHandle": 20, "phy": 3}])");
}

// An expander's record is 16 bytes and 8 per PHY, so the offsets add up as 200 + 80 = 280, + 44 =
// 324, + 44 = 368, + 48 = 416, + 44 = 460.
TEST(HbaTopology, AWidePortGivesOneExpanderAndTheWalkGoesDepthFirst) {
    HbaWorld w;
    start(w, expanderAdapter());
    Topology t = topology();
    ASSERT_EQ(t.status, 0u);
    // Header, expander 9 (16 + 64), its drives, expander 20 (16 + 32), its drive.
    const uint32_t exp9 = 200, drive10 = 280, drive11 = 324, exp20 = 368, drive21 = 416;
    EXPECT_EQ(t.dataSize, 460u);
    EXPECT_EQ(le16(t.at(2)), 460);
    EXPECT_EQ(t.data[7], 4);
    // The four links of the wide port differ only in the attached PHY, 4 to 7; they share one
    // record, so the expander is not listed four times.
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t.data[8 + 8 * i], 4 + i) << i;
        EXPECT_EQ(t.data[9 + 8 * i], 2) << i;
        EXPECT_EQ(le16(t.at(10 + 8 * i)), exp9) << i;
    }
    const uint8_t* e = t.at(exp9);
    EXPECT_EQ(e[0], 2);
    EXPECT_EQ(e[1], 8);
    EXPECT_EQ(e[4], 0x40); // SMP target
    EXPECT_EQ(le64(e + 8), 0x5001D4B0C2A5F0FFull);
    // PHY 3 has nothing attached (type 0), yet its offset is 416: the end of the records when the
    // entry was written, 368 + 48, where drive 21 is placed later. A reader must check the type
    // before following an offset. PHYs 4 to 7 lead back to the adapter, type 1, whose header is at
    // offset 0.
    const struct {
        uint32_t phy;
        uint8_t type, attachedPhy;
        uint16_t offset;
    } phys[] = {
        {0, 4, 0, drive10}, {1, 4, 0, drive11}, {2, 3, 0, exp20}, {3, 0, 0, drive21},
        {4, 1, 0, 0},       {5, 1, 1, 0},       {6, 1, 2, 0},     {7, 1, 3, 0},
    };
    for (const auto& p : phys) {
        // In an expander's entry the offset is at byte 4, whereas the header's entries have it at
        // byte 2.
        const uint8_t* entry = e + 16 + 8 * p.phy;
        EXPECT_EQ(entry[0], p.type) << p.phy;
        EXPECT_EQ(entry[1], p.attachedPhy) << p.phy;
        EXPECT_EQ(le16(entry + 4), p.offset) << p.phy;
    }
    EXPECT_EQ(t.data[drive11 + 4], 0x80); // SATA device
    const uint8_t* f = t.at(exp20);
    EXPECT_EQ(f[0], 3);
    EXPECT_EQ(f[1], 4);
    EXPECT_EQ(f[16], 2); // PHY 0: back to expander 9
    EXPECT_EQ(f[17], 2); // on its PHY 2
    EXPECT_EQ(le16(f + 20), exp9);
    EXPECT_EQ(f[16 + 8 * 3], 4); // PHY 3: the drive
    EXPECT_EQ(le16(f + 16 + 8 * 3 + 4), drive21);
    EXPECT_EQ(le64(t.at(drive21 + 12)), 0x5000C500A1B2C399ull);
}

TEST(HbaTopology, AnExpanderWithoutPhysLeavesNoRecordAndIsNotWalked) {
    Json adapter = expanderAdapter();
    // A fifth adapter PHY gets drive 10, and erasing its parent below takes the drive off the
    // expander, so it stays reachable without one.
    adapter["phys"].push_back(Json::parse(R"({"attachedHandle": 10})"));
    adapter["devices"][1].erase("parentHandle");
    adapter["faults"] = Json::parse(R"([{"function": "0x1A", "iocStatus": "0x0043"}])");
    HbaWorld w;
    start(w, adapter);
    Topology t = topology();
    ASSERT_EQ(t.status, 0u);
    EXPECT_EQ(t.dataSize, 244u);
    for (uint32_t i = 0; i < 4; ++i) {
        // The links are still reported as leading to an expander, but their offset is only the
        // place where its record would have started.
        EXPECT_EQ(t.data[9 + 8 * i], 2) << i;
        EXPECT_EQ(le16(t.at(10 + 8 * i)), 200) << i; // the end of the data then
    }
    EXPECT_EQ(t.data[9 + 32], 4);
    EXPECT_EQ(le16(t.at(10 + 32)), 200);
    // The expander's entries and the drive's share offset 200. Walking on from such an expander
    // entry would take the drive's record for an expander's, which the journal check below rules
    // out.
    EXPECT_EQ(t.data[200], 4); // the drive's record, not read as an expander
    for (const Json& line : w.journal())
        EXPECT_NE(line.value("extPageType", -1), 0x11) << "no expander page read";
}

// Two expanders, each with one port of the same drive (two handles, one
// enclosure slot), and a blocked drive that is not in the drive list.
TEST(HbaTopology, ADualPortedDriveIsOneRecordWithTwoPathsAndAnUnlistedDriveHasNoId) {
    HbaWorld w;
    Json adapter = adapterWith(
        R"([{"attachedHandle": 9, "attachedPhy": 3}, {"attachedHandle": 20, "attachedPhy": 3},
                     {"attachedHandle": 13}])",
        R"([
          {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F0FF", "phys": 4},
          {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2C301", "enclosureHandle": 1, "slot": 0,
           "parentHandle": 9, "phy": 0, "attachedPhy": 0},
          {"handle": 12, "interface": "SAS", "sasAddress": "0x5000C500A1B2C302", "enclosureHandle": 1, "slot": 0,
           "parentHandle": 20, "phy": 0, "attachedPhy": 1},
          {"handle": 13, "interface": "SAS", "sasAddress": "0x5000C500A1B2C3AA", "enclosureHandle": 1, "slot": 5,
           "accessStatus": 7},
          {"handle": 20, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F1FF", "phys": 4}])");
    adapter["enclosures"][0]["management"] = "SES"; // the cache pairs the two ports by enclosure and slot
    adapter["enclosures"][0]["sepHandle"] = 14;
    start(w, adapter);
    Topology t = topology();
    ASSERT_EQ(t.status, 0u);
    // Header, expander 9 (48), expander 20 (48), the blocked drive, then the
    // dual-ported one (reached from expander 9 first).
    const uint32_t exp9 = 200, exp20 = 248, blocked = 296, dual = 340;
    // What hangs directly on the adapter gets its record before anything behind an expander, so
    // the blocked drive comes third and the dual-ported one last, at 340 + 44 = 384.
    EXPECT_EQ(t.dataSize, 384u);
    EXPECT_EQ(le16(t.at(10)), exp9);
    EXPECT_EQ(le16(t.at(18)), exp20);
    EXPECT_EQ(le16(t.at(26)), blocked);
    // 0xFFFF marks a drive without an id in the drive list; 0 would be mistaken for the first
    // drive, which is the dual-ported one here.
    EXPECT_EQ(le16(t.at(blocked + 2)), 0xFFFF);
    const uint8_t* d = t.at(dual);
    EXPECT_EQ(d[0], 4);
    EXPECT_EQ(d[1], 2);
    EXPECT_EQ(le16(d + 2), 0);
    EXPECT_EQ(le64(d + 12), 0x5000C500A1B2C301ull);
    EXPECT_EQ(le64(d + 28), 0x5000C500A1B2C302ull);
    // Both expanders refer to the one shared record; the attached PHY in their entries tells the
    // drive's two ports apart.
    EXPECT_EQ(le16(t.at(exp9 + 16 + 4)), dual);
    EXPECT_EQ(le16(t.at(exp20 + 16 + 4)), dual);
    EXPECT_EQ(t.data[exp20 + 16 + 1], 1); // the drive's second port
}

// Two expanders of 71 PHYs behind the adapter, each with an expander on every
// PHY but the last: 142 expanders, of which the walk keeps 128.
TEST(HbaTopology, MoreThan128ExpandersStopAtTheTable) {
    Json devices = Json::array();
    for (int root = 0; root < 2; ++root) {
        // The roots have handles 9 and 10, their children 100 to 169 and 170 to 239. PHY 70 of
        // each root is left for the link to the adapter.
        devices.push_back({{"handle", 9 + root},
                           {"interface", "expander"},
                           {"sasAddress", 0x5001D4B0C2A50000ull + root},
                           {"phys", 71}});
        for (int k = 0; k < 70; ++k)
            devices.push_back({{"handle", 100 + 70 * root + k},
                               {"interface", "expander"},
                               {"sasAddress", 0x5001D4B0C2A60000ull + 70 * root + k},
                               {"phys", 1},
                               {"parentHandle", 9 + root},
                               {"phy", k}});
    }
    HbaWorld w;
    start(w, adapterWith(
                 R"([{"attachedHandle": 9, "attachedPhy": 70}, {"attachedHandle": 10, "attachedPhy": 70}])",
                 devices.dump().c_str()));
    // The result needs 200 + 2 * 584 + 126 * 24 = 4392 bytes, more than the default 4096.
    Topology t = topology(8192);
    ASSERT_EQ(t.status, 0u);
    const uint32_t root = 16 + 8 * 71, leaf = 16 + 8;
    EXPECT_EQ(t.dataSize, 200 + 2 * root + 126 * leaf);
    uint32_t records = 0;
    // Steps from record to record by the PHY count in byte 1. This works because there are only
    // expanders here; an end device's record has another size.
    for (uint32_t at = 200; at < t.dataSize; ++records)
        at += 16 + 8 * t.data[at + 1];
    EXPECT_EQ(records, 128u);
    // The second root's last 14 PHYs reach expanders that have no record.
    const uint8_t* second = t.at(200 + root);
    EXPECT_EQ(le64(second + 8), 0x5001D4B0C2A50001ull);
    // The first root's 70 children and the second's first 56 fill the table. PHY 55 therefore
    // leads to the last record, number 70 + 55 = 125 counted from 0.
    EXPECT_EQ(le16(second + 16 + 8 * 55 + 4), 200 + 2 * root + 125 * leaf);
    EXPECT_EQ(second[16 + 8 * 56], 2);
    // The offset of an expander without a record is the end of the data, so it must be compared
    // with the size before it is followed.
    EXPECT_EQ(le16(second + 16 + 8 * 56 + 4), t.dataSize);
}

// The adapter's PHY 2 names PHY 8 of an eight-PHY expander: nothing is written
// past the expander's record, into the drive's record behind it.
TEST(HbaTopology, AnAttachedPhyBeyondTheExpanderWritesNothing) {
    HbaWorld w;
    start(w, adapterWith(R"([{"attachedHandle": 9, "attachedPhy": 0}, {"attachedHandle": 10},
                             {"attachedHandle": 9, "attachedPhy": 8}])",
                         R"([
      {"handle": 9, "interface": "expander", "sasAddress": "0x5001D4B0C2A5F0FF", "phys": 8},
      {"handle": 10, "interface": "SAS", "sasAddress": "0x5000C500A1B2C301", "enclosureHandle": 1, "slot": 0}])"));
    Topology t = topology();
    ASSERT_EQ(t.status, 0u);
    EXPECT_EQ(t.dataSize, 200u + 80 + 44);
    EXPECT_EQ(le16(t.at(10)), 200);
    EXPECT_EQ(le16(t.at(18)), 280);
    EXPECT_EQ(le16(t.at(26)), 200);
    // An entry for PHY 8 would lie at 200 + 16 + 8 * 8 = 280, right on this record: its type on
    // byte 280, its attached PHY on 281 and its offset from 284. These checks cover those bytes.
    EXPECT_EQ(t.data[280], 4);
    EXPECT_EQ(t.data[281], 1);
    EXPECT_EQ(le16(t.at(282)), 0);
    EXPECT_EQ(t.data[284], 0x10);
}

// The default world's adapter: two internal four-PHY connectors, and the wide
// port of PHYs 0..3 to the expander's PHYs 24..27 with three drives behind it.
TEST(HbaDefaultWorld, ConnectorsAndTopologyOfTheAdapter) {
    HbaWorld w;
    start(w, Json::parse(sim::World::defaultWorldText())["adapters"][0]);
    Dcmd d(168);
    ASSERT_EQ(GetControllerConnectorInfo(&d.plcp), 0u);
    EXPECT_EQ(le32(d.data.data()), 2u);
    EXPECT_EQ(d.data[8], 2);
    EXPECT_EQ(d.data[9], 0x0F);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.data.data() + 12), "C0.0");
    EXPECT_EQ(d.data[28], 2);
    EXPECT_EQ(d.data[29], 0xF0);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.data.data() + 32), "C0.1");

    Topology t = topology();
    ASSERT_EQ(t.status, 0u);
    // The single expander has 28 PHYs, so the drives' records start at 200 + 16 + 224 = 440.
    const uint32_t drives = 200 + 16 + 8 * 28;
    EXPECT_EQ(t.dataSize, drives + 3 * 44);
    EXPECT_EQ(t.data[7], 8);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(t.data[8 + 8 * i], i < 4 ? 24 + i : 0) << i;
        EXPECT_EQ(t.data[9 + 8 * i], i < 4 ? 2 : 0) << i;
    }
    const uint8_t* e = t.at(200);
    EXPECT_EQ(e[1], 28);
    for (uint32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(e[16 + 8 * p], 4) << p;
        EXPECT_EQ(le16(e + 16 + 8 * p + 4), drives + 44 * p) << p;
        EXPECT_EQ(le16(t.at(drives + 44 * p + 2)), p) << p; // device ids 0..2 of the drive list
    }
    // The expander's side of the wide port: PHYs 24 to 27 lead back to the adapter's PHYs 0 to 3.
    for (uint32_t p = 24; p < 28; ++p) {
        EXPECT_EQ(e[16 + 8 * p], 1) << p;
        EXPECT_EQ(e[17 + 8 * p], p - 24) << p;
    }
}

} // namespace
