// The "High Availability", "Boot" and "Secure Boot" sections of the controller
// report over records built byte by byte: the two shapes of the cluster
// section, the domain text, the peer and its incompatibilities, the boot rows
// and their inverted fields, a failing read in the middle of a section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/controller/AdapterDataQmx.h"
#include "output/Json.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "tests/firmware/controller/SectionRows.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::names;
using fwtest::number;
using fwtest::RecordBytes;
using fwtest::text;

namespace {

// Size in bytes of the controller information record. The constants below are byte offsets into
// it, and the highest one, 0x94F = 2383, is its last byte, so a smaller size would leave the
// secure boot flags outside the record.
const size_t kInfoSize = 2384;
// The value here, not the active byte after it, picks the shape of the cluster section: 0 and 1
// give the stand-alone rows, anything above 1 the clustered rows, where it is also shown as the
// node count.
const size_t kClusterPermitted = 0x5D8;
const size_t kClusterActive = 0x5D9;
// Bit 0 is the active peer, bit 1 an incompatible one and bit 7 exclusive LDs. Bits 2, 3, 4 and 6
// stand for reasons in the incompatibility list, and bit 5 has no text of its own.
const size_t kClusterFlags = 0x7D0;
// First of 16 bytes that the section prints as hexadecimal text.
const size_t kClusterId = 0x7D4;
// Flag byte of the secure boot section. The number of remaining key slots sits in the byte just
// before it.
const size_t kSecureBoot = 0x94F;

// Members are built in the order they are declared, and each later one takes the address of the
// one before, so the firmware must stay first and the adapter last. The adapter keeps the records
// it has read, which is why the tests build a new fixture for each case instead of changing an
// answer under an old one.
struct Fixture {
    Fixture() : controller(&firmware), adapter(&controller, nullptr) {}
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

// Starts from a record whose other bytes are 0 and sets only the value that picks the section's
// shape. It returns by value, so a caller can chain further set() or bit() calls on the result.
RecordBytes clusterInfo(uint8_t permitted) {
    RecordBytes info(kInfoSize);
    info.set(kClusterPermitted, permitted);
    return info;
}

// Reads the reasons in list order. It fits only records with at least one listed reason, because
// without one the row holds the plain text "None" and not an array. The checks inside are EXPECT
// and not ASSERT, since a fatal assertion needs a function that returns void.
std::vector<std::string> details(json::Object& rows) {
    std::vector<std::string> out;
    json::Array& list = rows["Incompatible Details"];
    for (size_t i = 0; i < list.Size(); ++i) {
        json::Object& entry = list[i];
        EXPECT_EQ(names(entry), std::vector<std::string>{"Details"});
        out.push_back(text(entry, "Details"));
    }
    return out;
}

// ---------------------------------------------------------------- High availability

TEST(HighAvailabilitySection, StandAloneOrClusteredByThePermittedValue) {
    // The two row sets share only "Topology Type". Comparing the full list of names also proves
    // that no row of the other shape slips in.
    const std::vector<std::string> kStandAlone = {"Topology Type", "Cluster Permitted", "Cluster Active"};
    const std::vector<std::string> kClustered = {"Topology Type", "Domain Id", "Peer Controller Status",
                                                 "Maximum Controller Nodes", "Incompatible Details"};
    struct Case {
        uint8_t permitted, active;
        std::vector<std::string> rows;
        const char* topology;
        const char* permittedText;
        const char* activeText;
    } cases[] = {
        {0, 0, kStandAlone, "None", "No", "No"},
        {0, 1, kStandAlone, "None", "No", "Yes"},
        {1, 0, kStandAlone, "None", "Yes", "No"},
        {2, 1, kClustered, "Server Storage Cluster", "(none)", "(none)"},
        {255, 0, kClustered, "Server Storage Cluster", "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        // The cast makes the trace show a number, since a uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(static_cast<int>(c.permitted));
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, clusterInfo(c.permitted).set(kClusterActive, c.active));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowClusterInfo(&rows), 0u);
        EXPECT_EQ(names(rows), c.rows);
        EXPECT_EQ(text(rows, "Topology Type"), c.topology);
        // text() gives "(none)" for a row that does not exist, so the clustered cases check here
        // that the two stand-alone rows are absent.
        EXPECT_EQ(text(rows, "Cluster Permitted"), c.permittedText);
        EXPECT_EQ(text(rows, "Cluster Active"), c.activeText);
        // Only the clustered shape has these rows. The node count is the permitted value itself,
        // so 255 has to come back as 255 and not as a negative number.
        if (c.permitted > 1) {
            // Flags all clear: a zero domain, no peer, no reason.
            EXPECT_EQ(text(rows, "Domain Id"), std::string(32, '0'));
            EXPECT_EQ(text(rows, "Peer Controller Status"), "Inactive");
            EXPECT_EQ(number(rows, "Maximum Controller Nodes"), c.permitted);
            EXPECT_EQ(text(rows, "Incompatible Details"), "None");
        }
    }
}

// Each byte becomes two lower-case digits, while 0xFF bytes are left out. A 0xFF in the middle is
// skipped and does not end the text: 01 FF 10 followed by thirteen 0xFF gives "0110". Zero bytes
// are printed, so 00 0A AB gives "000aab", and sixteen 0xFF bytes give an empty text.
TEST(HighAvailabilitySection, DomainIdBytes) {
    struct Case {
        std::vector<uint8_t> start; // the rest of the 16 bytes is 0xFF
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0x01, 0xFF, 0x10}, "0110"},
        {{0x00, 0x0A, 0xAB}, "000aab"},
        {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0xFE, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05},
         "123456789abcdef00ffe000102030405"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The domain row exists only in the clustered shape, so the permitted value must be above
        // 1.
        RecordBytes info = clusterInfo(2);
        for (size_t i = 0; i < 16; ++i)
            info.set(kClusterId + i, i < c.start.size() ? c.start[i] : 0xFF);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        json::Object rows;
        f.adapter.getShowClusterInfo(&rows);
        EXPECT_EQ(text(rows, "Domain Id"), c.text);
    }
}

// The incompatible bit counts only together with the active bit: bit 1 alone still reads
// "Inactive", bits 0 and 1 together read "Incompatible". The balance row needs bit 7 as well; the
// first case has the support and enable bits set but no bit 7, and gets no such row.
TEST(HighAvailabilitySection, PeerStatusAndAutoBalance) {
    struct Case {
        const char* name;
        std::vector<unsigned> bits; // of byte 0x7D0
        bool supported, enabled;
        const char* peer;
        const char* balanceLabel;
        const char* balance;
    } cases[] = {
        {"absent peer, though incompatible", {1}, true, true, "Inactive", nullptr, nullptr},
        {"active peer", {0}, false, false, "Active", nullptr, nullptr},
        {"incompatible peer", {0, 1}, false, false, "Incompatible", nullptr, nullptr},
        {"exclusive LDs, enabled", {0, 7}, true, true, "Active", "ConfigAutoBalance", "Enable"},
        {"exclusive LDs, disabled", {0, 7}, true, false, "Active", "ConfigAutoBalance", "Disable"},
        {"exclusive LDs, unsupported",
         {7},
         false,
         true,
         "Inactive",
         "Configuration Auto Balance",
         "Not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes info = clusterInfo(4);
        // These bits describe the peer and the exclusive LDs. The support bit (0x7A7 bit 0) and
        // the enable bit (0x622 bit 6) lie elsewhere in the same record. Without support the row
        // gets another label and "Not supported", even with the enable bit set.
        for (unsigned b : c.bits)
            info.bit(kClusterFlags, b);
        if (c.supported)
            info.bit(0x7A7, 0);
        if (c.enabled)
            info.bit(0x622, 6);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        // The separately read properties say otherwise; the section ignores them.
        f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64).bit(0x22, 6));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowClusterInfo(&rows), 0u);
        EXPECT_EQ(text(rows, "Peer Controller Status"), c.peer);
        std::vector<std::string> expected = {"Topology Type", "Domain Id", "Peer Controller Status",
                                             "Maximum Controller Nodes"};
        // The balance row has a fixed place between the node count and the incompatibility
        // details, so it has to be added to the expected list before the last name.
        if (c.balanceLabel)
            expected.push_back(c.balanceLabel);
        expected.push_back("Incompatible Details");
        EXPECT_EQ(names(rows), expected);
        // Cases without a balance row carry null pointers for label and value, which must not be
        // used as text.
        if (c.balanceLabel) {
            EXPECT_EQ(text(rows, c.balanceLabel), c.balance);
        }
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_GET_PROPERTIES), 0u);
        EXPECT_EQ(f.firmware.sent().size(), 1u); // the controller information alone
    }
}

// The list follows the section's own order, whatever order the bits are set in: the last case sets
// them in reverse and still expects the hardware reason first. It sets six bits and gets five
// reasons, as 0x7D0 bit 5 adds none. The peer bits stay clear in these cases, so the reasons do
// not depend on an active peer.
TEST(HighAvailabilitySection, IncompatibilityReasonsInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, unsigned>> bits;
        std::vector<std::string> reasons;
    } cases[] = {
        {"hardware and security key",
         {{0x7D0, 2}, {0x7D1, 0}},
         {"Hardware Incompatible", "Security key mismatch between controllers"}},
        {"passive alone", {{0x7D0, 6}}, {"Cluster is Passive"}},
        {"every reason, and the unlisted mismatch bit",
         {{0x7D1, 0}, {0x7D0, 6}, {0x7D0, 5}, {0x7D0, 4}, {0x7D0, 3}, {0x7D0, 2}},
         {"Hardware Incompatible", "FW Level Mismatch", "Controller Property Mismatch", "Cluster is Passive",
          "Security key mismatch between controllers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes info = clusterInfo(2);
        for (const auto& b : c.bits)
            info.bit(b.first, b.second);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowClusterInfo(&rows), 0u);
        EXPECT_EQ(details(rows), c.reasons);
    }
    // Only the mismatch bit no reason names: no list.
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, clusterInfo(2).bit(0x7D0, 5));
    json::Object rows;
    f.adapter.getShowClusterInfo(&rows);
    EXPECT_EQ(text(rows, "Incompatible Details"), "None");
}

// The firmware status is passed on unchanged. Not even the topology row may appear, because the
// record is needed before the first row can be written.
TEST(HighAvailabilitySection, AnUnreadableInformationAddsNoRow) {
    Fixture f;
    f.firmware.fail(HX_DCMD_CTRL_GET_INFO, 4);
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowClusterInfo(&rows), 4u);
    EXPECT_TRUE(names(rows).empty());
}

// ---------------------------------------------------------------- Boot

const std::vector<std::string> kBootRows = {"BIOS Enumerate VDs",
                                            "Stop BIOS on Error",
                                            "Delay during POST",
                                            "Spin Down Mode",
                                            "Enable Ctrl-R",
                                            "Enable Qavo",
                                            "Enable PreBoot CLI",
                                            "Enable BIOS",
                                            "Max Drives to Spinup at One Time",
                                            "Maximum number of direct attached drives to spin up in 1 min",
                                            "Delay Among Spinup Groups (sec)",
                                            "Allow Boot with Preserved Cache"};

// All four parameters have the same type, so two swapped arguments would still compile and put a
// record under the wrong opcode. The order is defaults, BIOS data, properties, information.
void answerBootRecords(Fixture& f, const RecordBytes& mfc, const RecordBytes& bios, const RecordBytes& prop,
                       const RecordBytes& info) {
    f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, mfc);
    f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET, bios);
    f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, prop);
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
}

// The switch rows read 1 and 255 alike, while the number rows show the whole byte unsigned, so 255
// must stay 255. The three "Enable" rows with inverted fields answer "Yes" to 0, and "Stop BIOS on
// Error" is inverted too: 0 gives "On".
TEST(BootSection, FlagsAllClearAndAllSet) {
    struct Case {
        const char* name;
        uint8_t value;
        long number;
        const char* stopOnError;
        const char* enabled; // Ctrl-R, PreBoot CLI, BIOS: inverted fields
        const char* qavo;
        const char* preserved;
    } cases[] = {
        {"every field 0", 0, 0, "On", "Yes", "No", "Off"},
        {"every field 1", 1, 1, "Off", "No", "Yes", "On"},
        {"every field 255", 255, 255, "Off", "No", "Yes", "On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes mfc(76), bios(64), prop(64), info(kInfoSize);
        for (size_t at : {0x1C, 0x1D, 0x20, 0x26, 0x2E})
            mfc.set(at, c.value);
        bios.set(0x02, c.value).set(0x03, c.value);
        // The preserved cache boot is a single bit, 0x08 of byte 0x21, so only that bit follows
        // the case while the other bits of the byte stay clear.
        prop.set(0x0E, c.value).set(0x0F, c.value).set(0x21, c.value ? 0x08 : 0);
        info.set(0x7C8, c.value);
        Fixture f;
        answerBootRecords(f, mfc, bios, prop, info);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowBoot(&rows), 0u);
        EXPECT_EQ(names(rows), kBootRows);
        EXPECT_EQ(number(rows, "BIOS Enumerate VDs"), c.number);
        EXPECT_EQ(text(rows, "Stop BIOS on Error"), c.stopOnError);
        EXPECT_EQ(number(rows, "Delay during POST"), c.number);
        EXPECT_EQ(text(rows, "Spin Down Mode"), "None"); // its byte stays 0 here
        EXPECT_EQ(text(rows, "Enable Ctrl-R"), c.enabled);
        EXPECT_EQ(text(rows, "Enable Qavo"), c.qavo);
        EXPECT_EQ(text(rows, "Enable PreBoot CLI"), c.enabled);
        EXPECT_EQ(text(rows, "Enable BIOS"), c.enabled);
        EXPECT_EQ(number(rows, "Max Drives to Spinup at One Time"), c.number);
        EXPECT_EQ(number(rows, "Maximum number of direct attached drives to spin up in 1 min"), c.number);
        EXPECT_EQ(number(rows, "Delay Among Spinup Groups (sec)"), c.number);
        EXPECT_EQ(text(rows, "Allow Boot with Preserved Cache"), c.preserved);
    }
}

// Modes 0 to 3 have their own texts, and 4, the first value past them, falls back to "None". The
// properties byte is 0xF7, every bit but 0x08, so an "On" for the preserved cache would mean that
// the wrong bit is tested.
TEST(BootSection, SpinDownModesAndTheOneBitOfThePreservedCache) {
    const char* kModes[] = {"None", "Internal Only", "external only", "all", "None"};
    for (uint8_t mode = 0; mode < 5; ++mode) {
        SCOPED_TRACE(static_cast<int>(mode));
        Fixture f;
        // Every on/off switch but the preserved-cache boot.
        answerBootRecords(f, RecordBytes(76).set(0x16, mode), RecordBytes(64),
                          RecordBytes(64).set(0x21, static_cast<uint8_t>(~0x08u)), RecordBytes(kInfoSize));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowBoot(&rows), 0u);
        EXPECT_EQ(text(rows, "Spin Down Mode"), kModes[mode]);
        EXPECT_EQ(text(rows, "Allow Boot with Preserved Cache"), "Off");
    }
}

// The row lists show where each read happens. The defaults and the information come before the
// first row, the BIOS data after one row and the properties after eight. Rows already written
// stay, and the status of the failed read is returned.
TEST(BootSection, AFailingReadInTheMiddle) {
    struct Case {
        const char* name;
        uint32_t failing;
        uint32_t status;
        std::vector<std::string> rows;
    } cases[] = {
        {"manufacturing defaults", HX_DCMD_CTRL_MFC_DEFAULTS_GET, 3, {}},
        {"controller information", HX_DCMD_CTRL_GET_INFO, 4, {}},
        {"BIOS settings", HX_DCMD_CTRL_BIOS_DATA_GET, 5, {"BIOS Enumerate VDs"}},
        {"controller properties", HX_DCMD_CTRL_GET_PROPERTIES, 6,
         std::vector<std::string>(kBootRows.begin(), kBootRows.begin() + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        answerBootRecords(f, RecordBytes(76), RecordBytes(64), RecordBytes(64), RecordBytes(kInfoSize));
        // This comes after the answers so that it replaces the good one for the failing opcode;
        // the other three records stay readable.
        f.firmware.fail(c.failing, c.status);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowBoot(&rows), c.status);
        EXPECT_EQ(names(rows), c.rows);
    }
}

// The adapter keeps the four records, so the second call has no need of the firmware. Writing into
// the same object must replace values under their old names: twelve rows again, not twenty-four.
TEST(BootSection, ASecondCallRewritesInPlaceAndSendsNothing) {
    Fixture f;
    answerBootRecords(f, RecordBytes(76).set(0x20, 1), RecordBytes(64), RecordBytes(64).set(0x0E, 4),
                      RecordBytes(kInfoSize));
    json::Object rows;
    ASSERT_EQ(f.adapter.getShowBoot(&rows), 0u);
    const size_t sent = f.firmware.sent().size();
    EXPECT_EQ(sent, 4u); // each record once
    ASSERT_EQ(f.adapter.getShowBoot(&rows), 0u);
    EXPECT_EQ(names(rows), kBootRows);
    EXPECT_EQ(number(rows, "Max Drives to Spinup at One Time"), 4);
    EXPECT_EQ(f.firmware.sent().size(), sent);
}

// ---------------------------------------------------------------- Secure boot

TEST(SecureBootSection, EachFlagInTheRowOrder) {
    // The rows do not follow the bit order: 0x04 is the first row, 0x01 the second, 0x02 the third
    // and 0x08 the fourth. The upper four bits have no row, so 0xF0 gives "No" throughout.
    const std::vector<std::string> kRows = {"Secure Boot Enabled", "Controller in Soft Secure Mode",
                                            "Controller in Hard Secure Mode", "Key Update Pending",
                                            "Remaining Secure Boot Key Slots"};
    struct Case {
        uint8_t flags, slots;
        std::vector<std::string> values; // the four flag rows
    } cases[] = {
        {0x00, 0, {"No", "No", "No", "No"}},       {0x04, 7, {"Yes", "No", "No", "No"}},
        {0x01, 1, {"No", "Yes", "No", "No"}},      {0x02, 2, {"No", "No", "Yes", "No"}},
        {0x08, 3, {"No", "No", "No", "Yes"}},      {0xF0, 128, {"No", "No", "No", "No"}},
        {0xFF, 255, {"Yes", "Yes", "Yes", "Yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO,
                          RecordBytes(kInfoSize).set(kSecureBoot, c.flags).set(kSecureBoot - 1, c.slots));
        json::Object rows;
        EXPECT_EQ(f.adapter.getSecureBootDetails(&rows), 0u);
        EXPECT_EQ(names(rows), kRows);
        // Only the first four rows are Yes/No texts. The fifth is a number and is checked on its
        // own below, with 128 and 255 showing that the byte is read unsigned.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(text(rows, kRows[i].c_str()), c.values[i]) << kRows[i];
        EXPECT_EQ(number(rows, "Remaining Secure Boot Key Slots"), c.slots);
    }
    // A failed read returns its status and leaves the object empty, with no row of default values.
    Fixture f;
    f.firmware.fail(HX_DCMD_CTRL_GET_INFO, 3);
    json::Object rows;
    EXPECT_EQ(f.adapter.getSecureBootDetails(&rows), 3u);
    EXPECT_TRUE(names(rows).empty());
}

} // namespace
