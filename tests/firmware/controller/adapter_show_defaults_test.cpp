// The "Defaults", "Capabilities" and "Scheduled Tasks" sections of the
// controller report over records built byte by byte: the rows of an all-zero
// controller, the value words, a failing read in the middle of a section, the
// wording of both editions and the schedule times under a fixed zone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Globals.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "model/RaidManager.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "tests/firmware/controller/SectionRows.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::names;
using fwtest::number;
using fwtest::RecordBytes;
using fwtest::text;
using fwtest::ZoneGuard;

namespace {

// Byte lengths of the zero-filled replies the tests start from: controller information,
// manufacturing defaults and properties. Offsets given to set, u16, u32 and bit index into them
// and have to stay below these lengths; the highest one used in the information record is 0x849,
// or 2121 of 2384.
const size_t kInfoSize = 2384;
const size_t kMfcSize = 76;
const size_t kPropSize = 64;

using Fixture = fwtest::SectionFixture;

// One expected row: a text, or (text null) a number.
struct Row {
    const char* label;
    // Null selects the number check in expectRows, so a row expected to hold text has to give it
    // here.
    const char* value;
    // Compared only when value is null; the text rows carry a 0 that nothing reads.
    long numberValue;
};

// Compares the whole list of labels first, so a missing, extra or reordered row fails before a
// value is looked up. The ASSERT leaves only this helper: the calling test goes on after it, which
// matters if more checks are added behind the call.
void expectRows(json::Object& rows, const std::vector<Row>& expected) {
    std::vector<std::string> labels;
    for (const Row& row : expected)
        labels.push_back(row.label);
    ASSERT_EQ(names(rows), labels);
    for (const Row& row : expected) {
        if (row.value)
            EXPECT_EQ(text(rows, row.label), row.value) << row.label;
        else
            EXPECT_EQ(number(rows, row.label), row.numberValue) << row.label;
    }
}

// Sets the edition flag and terms for one test and clears them again.
class Edition {
public:
    // Both settings are process-wide and independent of each other, which lets BothEditions try
    // one without the other.
    Edition(uint8_t wording, int32_t terms) {
        gOemWording = wording;
        Resource::getInstance()->setTerms(terms);
    }
    // Resets to zero, not to what was set before, so two of these must not be nested. As a
    // destructor it also runs when an ASSERT returns early, which keeps the wording from leaking
    // into later tests.
    ~Edition() {
        gOemWording = 0;
        Resource::getInstance()->setTerms(0);
    }
};

// ---------------------------------------------------------------- Defaults

void answerDefaults(Fixture& f, const RecordBytes& mfc, const RecordBytes& info, const RecordBytes& prop) {
    // Scripts the three reads behind getShowDefaults. A test that wants one of them to fail calls
    // fail after this helper, as FailingReads does.
    f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, mfc);
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, prop);
}

// Pins the row order and what a zero byte means for each row. Zero isn't simply off: it gives
// 512Bytes for the strip size, Mode 6 for SMART, Enabled for power saving and 60 sec for the CME
// time.
TEST(DefaultsSection, FlagsAllClear) {
    Fixture f;
    answerDefaults(f, RecordBytes(kMfcSize), RecordBytes(kInfoSize), RecordBytes(kPropSize));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowDefaults(&rows), 0u);
    // These 35 labels fix the positions that BothEditions uses as indexes 12, 13, 15 and 29; a row
    // added or moved here means changing those too.
    expectRows(rows, {{"Phy Polarity", nullptr, 0},
                      {"Phy PolaritySplit", nullptr, 0},
                      {"Strip Size", "512Bytes", 0},
                      {"Write Policy", "WT", 0},
                      {"Read Policy", "No Read Ahead", 0},
                      {"Cache When BBU Bad", "Off", 0},
                      {"Cached IO", "Off", 0},
                      {"VD PowerSave Policy", "Controller Defined", 0},
                      {"Default spin down time (mins)", nullptr, 0},
                      {"Coercion Mode", "None", 0},
                      {"ZCR Config", "Unknown", 0},
                      {"Max Chained Enclosures", nullptr, 0},
                      {"Direct PD Mapping", "No", 0},
                      {"Restore Hot Spare on Insertion", "No", 0},
                      {"Expose Enclosure Devices", "No", 0},
                      {"Maintain PD Fail History", "No", 0},
                      {"Zero Based Enclosure Enumeration", "No", 0},
                      {"Disable Puncturing", "No", 0},
                      {"EnableLDBBM", "No", 0},
                      {"DisableHII", "No", 0},
                      {"Un-Certified Hard Disk Drives", "Block", 0},
                      {"SMART Mode", "Mode 6", 0},
                      {"Enable LED Header", "No", 0},
                      {"LED Show Drive Activity", "No", 0},
                      {"Dirty LED Shows Drive Activity", "No", 0},
                      {"EnableCrashDump", "No", 0},
                      {"Disable Online Controller Reset", "No", 0},
                      {"Treat Single span R1E as R10", "No", 0},
                      {"Power Saving option", "Enabled", 0},
                      {"TTY Log In Flash", "No", 0},
                      {"Auto Enhanced Import", "No", 0},
                      {"BreakMirror RAID Support", "No", 0},
                      {"Disable Join Mirror", "No", 0},
                      {"Enable Shield State", "No", 0},
                      {"Time taken to detect CME", "60 sec", 0}});
}

// Each case changes one byte of otherwise zero records and checks the one row it drives. A strip
// size code n reads as 2^(n-1) KB: 7 gives 64 KB and 40 gives 2^39 KB, which needs 64-bit
// arithmetic. For the write and read policies the low bit wins over the next one, so 3 reads like
// 1 and not like 2.
TEST(DefaultsSection, ValueWords) {
    enum Where { kMfc, kProp, kInfo };
    struct Case {
        // Which of the three records receives the byte; the other two keep their zeros.
        Where where;
        size_t offset;
        // Written as a raw byte. At offset 0x40 of the manufacturing defaults several rows share
        // one byte: 0x01, 0x02, 0x10 and 0x80 are separate flags, while the two bits under 0x0C
        // form one break-mirror choice with four wordings.
        uint8_t value;
        const char* label;
        const char* expected;
        bool maxWithCache; // ldOperations.supportPowersaveMaxWithCache
        bool breakMirror;  // ldOperations.supportBreakmirror
    } cases[] = {
        {kMfc, 0x0A, 1, "Strip Size", "1 KB", false, false},
        {kMfc, 0x0A, 7, "Strip Size", "64 KB", false, false},
        {kMfc, 0x0A, 8, "Strip Size", "128 KB", false, false},
        {kMfc, 0x0A, 40, "Strip Size", "549755813888 KB", false, false}, // no 32-bit wrap
        {kMfc, 0x0A, 200, "Strip Size", "0 KB", false, false},           // past any real code
        {kMfc, 0x0C, 1, "Write Policy", "WB", false, false},
        {kMfc, 0x0C, 2, "Write Policy", "Adaptive", false, false},
        {kMfc, 0x0C, 3, "Write Policy", "WB", false, false},
        {kMfc, 0x0D, 1, "Read Policy", "RA", false, false},
        {kMfc, 0x0D, 2, "Read Policy", "Adaptive", false, false},
        {kMfc, 0x0D, 3, "Read Policy", "RA", false, false},
        {kMfc, 0x0E, 2, "Cache When BBU Bad", "On", false, false},
        {kMfc, 0x0F, 1, "Cached IO", "On", false, false},
        {kProp, 0x28, 1, "VD PowerSave Policy", "Automatic", false, false},
        {kProp, 0x28, 5, "VD PowerSave Policy", "Automatic", false, false},
        {kProp, 0x28, 2, "VD PowerSave Policy", "Maximum with caching", false, false},
        {kProp, 0x28, 3, "VD PowerSave Policy", "Controller Defined", false, false},
        {kProp, 0x28, 6, "VD PowerSave Policy", "Maximum", false, false},
        {kProp, 0x28, 6, "VD PowerSave Policy", "Maximum without caching", true, false},
        {kProp, 0x28, 0xFF, "VD PowerSave Policy", "None", false, false},
        {kMfc, 0x12, 1, "Coercion Mode", "128 MB", false, false},
        {kMfc, 0x12, 2, "Coercion Mode", "1 GB", false, false},
        {kMfc, 0x12, 3, "Coercion Mode", "None", false, false},
        {kMfc, 0x13, 1, "ZCR Config", "RADIOS", false, false},
        {kMfc, 0x13, 15, "ZCR Config", "Unknown", false, false},
        {kMfc, 0x13, 16, "ZCR Config", "IDSEL", false, false},
        {kMfc, 0x13, 31, "ZCR Config", "IDSEL", false, false},
        {kMfc, 0x13, 32, "ZCR Config", "Unknown", false, false},
        {kMfc, 0x1F, 1, "Direct PD Mapping", "Yes", false, false},
        {kMfc, 0x1F, 2, "Direct PD Mapping", "No", false, false}, // only 1 is yes
        {kMfc, 0x21, 1, "Restore Hot Spare on Insertion", "Yes", false, false},
        {kMfc, 0x23, 1, "Maintain PD Fail History", "Yes", false, false},
        {kMfc, 0x31, 1, "Un-Certified Hard Disk Drives", "Allow", false, false},
        {kMfc, 0x31, 2, "Un-Certified Hard Disk Drives", "Warn & Allow", false, false},
        {kMfc, 0x31, 3, "Un-Certified Hard Disk Drives", "Block", false, false},
        {kMfc, 0x10, 1, "SMART Mode", "Disable", false, false},
        {kMfc, 0x10, 2, "SMART Mode", "Mode 2", false, false},
        {kMfc, 0x10, 6, "SMART Mode", "Mode 6", false, false},
        {kMfc, 0x37, 0xFF, "Power Saving option", "Disabled", false, false},
        {kMfc, 0x37, 1, "Power Saving option", "Enabled", false, false},
        {kMfc, 0x40, 0x01, "TTY Log In Flash", "Yes", false, false},
        {kMfc, 0x40, 0x02, "Auto Enhanced Import", "Yes", false, false},
        {kMfc, 0x40, 0x10, "Disable Join Mirror", "Yes", false, false},
        {kMfc, 0x40, 0x80, "Enable Shield State", "Yes", false, false},
        {kMfc, 0x41, 0x20, "DisableHII", "Yes", false, false},
        {kMfc, 0x40, 0x0C, "BreakMirror RAID Support", "No", false, false}, // the controller bit decides
        {kMfc, 0x40, 0x00, "BreakMirror RAID Support", "supported for all redundant RAID levels", false,
         true},
        {kMfc, 0x40, 0x04, "BreakMirror RAID Support", "single span R1", false, true},
        {kMfc, 0x40, 0x08, "BreakMirror RAID Support", "all R1 and R10 combinations", false, true},
        {kMfc, 0x40, 0x0C, "BreakMirror RAID Support", "N/A", false, true},
        {kMfc, 0x44, 30, "Time taken to detect CME", "30 sec", false, false},
    };
    for (const Case& c : cases) {
        // Names the failing case, since the checks below are the same lines for all of them.
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.value));
        RecordBytes mfc(kMfcSize), info(kInfoSize), prop(kPropSize);
        (c.where == kMfc ? mfc : c.where == kProp ? prop : info).set(c.offset, c.value);
        // Changes the wording for power-save value 6 only in the case that sets it: Maximum
        // becomes Maximum without caching.
        if (c.maxWithCache)
            info.bit(0x5E5, 5);
        // Without this bit the row reads No whatever the two choice bits hold; with it, choice 0
        // already means support for all redundant levels.
        if (c.breakMirror)
            info.bit(0x5E5, 6);
        // A new adapter for each case. OemInformationEveryCallAndItsFailure shows that the
        // information and manufacturing-defaults records are read once and then kept, so a shared
        // adapter could answer from the bytes of an earlier case.
        Fixture f;
        answerDefaults(f, mfc, info, prop);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowDefaults(&rows), 0u);
        // No value adds or drops a row: an unknown code still gets a word, such as Unknown or
        // None.
        EXPECT_EQ(names(rows).size(), 35u);
        EXPECT_EQ(text(rows, c.label), c.expected);
    }
}

// The spin-down time comes from the properties, the other three numbers from the manufacturing
// defaults. 200 and 65535 have their top bit set, so reading either field as signed would show up
// as -56 or -1.
TEST(DefaultsSection, NumbersFromBothRecords) {
    Fixture f;
    answerDefaults(f, RecordBytes(kMfcSize).set(0x08, 3).set(0x1E, 200).set(0x1B, 16), RecordBytes(kInfoSize),
                   RecordBytes(kPropSize).u16(0x26, 65535));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowDefaults(&rows), 0u);
    EXPECT_EQ(number(rows, "Phy Polarity"), 3);
    EXPECT_EQ(number(rows, "Phy PolaritySplit"), 200);
    EXPECT_EQ(number(rows, "Max Chained Enclosures"), 16);
    EXPECT_EQ(number(rows, "Default spin down time (mins)"), 65535);
}

// Runs the four combinations of edition flag and terms. The four bytes set to 1 belong to the four
// rows whose labels change, so the test can check that a renamed row still carries its own value.
TEST(DefaultsSection, BothEditions) {
    struct Case {
        const char* name;
        uint8_t wording;
        // Handed to Resource::setTerms; only the label of the spare row depends on it here.
        int32_t terms;
        const char* mapping;
        const char* spare;
        const char* history;
        const char* log;
    } cases[] = {
        {"tool's own", 0, 0, "Direct PD Mapping", "Restore Hot Spare on Insertion",
         "Maintain PD Fail History", "TTY Log In Flash"},
        {"OEM edition", 1, 3, "Direct Drive Mapping", "Restore Spare on Insertion",
         "Maintain Drive Fail History", "Serial Log In Flash"},
        // The spare term follows the terms alone, the other three the edition flag.
        {"flag without terms", 1, 0, "Direct Drive Mapping", "Restore Hot Spare on Insertion",
         "Maintain Drive Fail History", "Serial Log In Flash"},
        {"terms without flag", 0, 3, "Direct PD Mapping", "Restore Spare on Insertion",
         "Maintain PD Fail History", "TTY Log In Flash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the section is built and outlive the call, because the labels are
        // chosen while the rows are added. It's undone at the end of each pass, before the next
        // case sets its own pair.
        Edition edition(c.wording, c.terms);
        Fixture f;
        answerDefaults(f, RecordBytes(kMfcSize).set(0x1F, 1).set(0x21, 1).set(0x23, 1).set(0x40, 1),
                       RecordBytes(kInfoSize), RecordBytes(kPropSize));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowDefaults(&rows), 0u);
        std::vector<std::string> labels = names(rows);
        // Stops the test before the fixed indexes below could run past a shorter list.
        ASSERT_EQ(labels.size(), 35u);
        EXPECT_EQ(labels[12], c.mapping);
        EXPECT_EQ(labels[13], c.spare);
        EXPECT_EQ(labels[15], c.history);
        EXPECT_EQ(labels[29], c.log);
        // Looks the rows up by the label actually found, so a wrong label is reported by the
        // checks above and doesn't also fail here.
        for (size_t at : {12, 13, 15, 29})
            EXPECT_EQ(text(rows, labels[at].c_str()), "Yes") << labels[at];
    }
}

// The status of the failing command comes back unchanged, and the statuses differ so that one
// can't pass for another. Manufacturing defaults and controller information are needed before the
// first row. The properties are read only when the power-save row is due, so the seven rows up to
// Cached IO are already in the object and stay there.
TEST(DefaultsSection, FailingReads) {
    struct Case {
        const char* name;
        uint32_t failing;
        uint32_t status;
        // Rows left in the object after the failure, not rows taken back.
        size_t rows;
    } cases[] = {
        {"manufacturing defaults", HX_DCMD_CTRL_MFC_DEFAULTS_GET, 3, 0},
        {"controller information", HX_DCMD_CTRL_GET_INFO, 4, 0},
        {"properties, in the middle", HX_DCMD_CTRL_GET_PROPERTIES, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        answerDefaults(f, RecordBytes(kMfcSize), RecordBytes(kInfoSize), RecordBytes(kPropSize));
        // Comes after answerDefaults so that the failure takes the place of the good reply
        // scripted there.
        f.firmware.fail(c.failing, c.status);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowDefaults(&rows), c.status);
        ASSERT_EQ(names(rows).size(), c.rows);
        // Calling back on an empty vector is undefined, so the last label is checked only where
        // rows are expected.
        if (c.rows) {
            EXPECT_EQ(names(rows).back(), "Cached IO");
        }
    }
    // A short manufacturing-defaults answer is a failure too, not a record of zeros.
    Fixture f;
    // 40 bytes instead of 76. The exact status isn't pinned, only that it is nonzero and that no
    // row was added.
    answerDefaults(f, RecordBytes(40), RecordBytes(kInfoSize), RecordBytes(kPropSize));
    json::Object rows;
    EXPECT_NE(f.adapter.getShowDefaults(&rows), 0u);
    EXPECT_TRUE(names(rows).empty());
}

// ---------------------------------------------------------------- Capabilities

void answerCaps(Fixture& f, const RecordBytes& info, const RecordBytes& mfc) {
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, mfc);
    f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24));
}

// Two rows run against the rest: RAID00 and SCSI Unmap are on when their bits are clear, so an
// all-zero record reports both as available.
TEST(CapabilitiesSection, FlagsAllClear) {
    Fixture f;
    answerCaps(f, RecordBytes(kInfoSize), RecordBytes(kMfcSize));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowCapabilities(&rows), 0u);
    // These 22 rows fix the positions that other tests use: index 2 for the JBOD label, 11 and 12
    // for the two virtual-drive limits.
    expectRows(rows, {{"Supported Drives", "NONE", 0},
                      {"RAID Level Supported", "RAID00", 0}, // only a clear bit enables RAID 00
                      {"Enable JBOD", "No", 0},
                      {"Mix in Enclosure", "Not Allowed", 0},
                      {"Mix of SAS/SATA of HDD type in VD", "Not Allowed", 0},
                      {"Mix of SAS/SATA of SSD type in VD", "Not Allowed", 0},
                      {"Mix of SSD/HDD in VD", "Not Allowed", 0},
                      {"SAS Disable", "No", 0},
                      {"Max Arms Per VD", nullptr, 0},
                      {"Max Spans Per VD", nullptr, 0},
                      {"Max Arrays", nullptr, 0},
                      {"Max VD per array", nullptr, 0},
                      {"Max Number of VDs", nullptr, 0},
                      {"Max Parallel Commands", nullptr, 0},
                      {"Max SGE Count", nullptr, 0},
                      {"Max Data Transfer Size", "0 sectors", 0},
                      {"Max Strips PerIO", nullptr, 0},
                      {"Max Configurable Cindrel Size(GB)", nullptr, 0},
                      {"Max Transportable DGs", nullptr, 0},
                      {"Enable Snapdump", "No", 0},
                      {"Enable SCSI Unmap", "Yes", 0},
                      {"FDE Drive Mix Support", "No", 0}});
}

// The eleven limits all have different values, so a row filled from a neighbouring field would
// show. Three mix bytes hold 1, 2 and 0xFF and three mix rows read Allowed: a nonzero byte is
// enough here, unlike Direct PD Mapping, where 2 still reads No.
TEST(CapabilitiesSection, LimitsMixesAndFlags) {
    Fixture f;
    answerCaps(f,
               RecordBytes(kInfoSize)
                   .set(0x53C, 32)
                   .set(0x53D, 8)
                   .set(0x53E, 128)
                   .set(0x53F, 240)
                   .u16(0x5B8, 5101)
                   .u16(0x5BA, 60)
                   .u32(0x5BC, 2048)
                   .u16(0x5DA, 42)
                   .set(0x788, 16)
                   .u16(0x790, 512)
                   .set(0x7CE, 9)
                   .bit(0x621, 5)
                   .bit(0x624, 4)
                   .bit(0x624, 5)
                   .bit(0x849, 1),
               RecordBytes(kMfcSize).set(0x18, 1).set(0x19, 2).set(0x2C, 0).set(0x2D, 0xFF));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowCapabilities(&rows), 0u);
    EXPECT_EQ(text(rows, "Enable JBOD"), "Yes");
    EXPECT_EQ(text(rows, "Mix in Enclosure"), "Allowed");
    EXPECT_EQ(text(rows, "Mix of SAS/SATA of HDD type in VD"), "Allowed");
    EXPECT_EQ(text(rows, "Mix of SAS/SATA of SSD type in VD"), "Not Allowed");
    EXPECT_EQ(text(rows, "Mix of SSD/HDD in VD"), "Allowed");
    EXPECT_EQ(number(rows, "Max Arms Per VD"), 32);
    EXPECT_EQ(number(rows, "Max Spans Per VD"), 8);
    EXPECT_EQ(number(rows, "Max Arrays"), 128);
    EXPECT_EQ(number(rows, "Max VD per array"), 16);
    EXPECT_EQ(number(rows, "Max Number of VDs"), 240);
    EXPECT_EQ(number(rows, "Max Parallel Commands"), 5101);
    EXPECT_EQ(number(rows, "Max SGE Count"), 60);
    EXPECT_EQ(text(rows, "Max Data Transfer Size"), "2048 sectors");
    EXPECT_EQ(number(rows, "Max Strips PerIO"), 42);
    EXPECT_EQ(number(rows, "Max Configurable Cindrel Size(GB)"), 512);
    EXPECT_EQ(number(rows, "Max Transportable DGs"), 9);
    EXPECT_EQ(text(rows, "Enable Snapdump"), "Yes");
    EXPECT_EQ(text(rows, "Enable SCSI Unmap"), "No"); // the bit disables it
    EXPECT_EQ(text(rows, "FDE Drive Mix Support"), "Yes");
    // The virtual-drive-per-array limit comes before the virtual-drive count.
    std::vector<std::string> labels = names(rows);
    // Pins the order on its own, since the lookups by label above would pass in whatever order the
    // rows came.
    EXPECT_EQ(labels[11], "Max VD per array");
    EXPECT_EQ(labels[12], "Max Number of VDs");
}

// Drives: bit 0x01 of the mix byte gives SAS, 0x02 SATA, and a separate bit adds NVMe. Levels: in
// the first byte 0x01 is RAID0, 0x02 RAID1, 0x20 RAID10 and 0x40 RAID50. In the second, 0x02
// removes RAID00, 0x04 adds the drive-count note to RAID1 and 0x08 the one to RAID10. So 0x21 with
// 0x0A reads RAID0, RAID10(2 or more drives per span), with no RAID00.
TEST(CapabilitiesSection, DriveTypesAndRaidLevels) {
    struct Case {
        // The last of these comes from the manufacturing defaults, the others from the controller
        // information. Set to 1, it drops the note from RAID1 even though 0x04 is set in levels2.
        uint8_t mix, pcie, levels, levels2, treatR1eAsR10;
        const char* drives;
        // Empty when no level is enabled; unlike the drive list, this row has no NONE.
        const char* raid;
    } cases[] = {
        {0x02, 0, 0x00, 0x02, 0, "SATA", ""},
        {0x00, 1, 0x00, 0x02, 0, "NVMe", ""},
        {0x03, 1, 0x00, 0x02, 0, "SAS, SATA, NVMe", ""},
        {0x01, 1, 0x00, 0x02, 0, "SAS, NVMe", ""},
        {0x03, 0, 0x03, 0x04, 0, "SAS, SATA", "RAID0, RAID1(2 or more drives), RAID00"},
        {0x03, 0, 0x03, 0x04, 1, "SAS, SATA", "RAID0, RAID1, RAID00"},
        {0x03, 0, 0x21, 0x0A, 0, "SAS, SATA", "RAID0, RAID10(2 or more drives per span)"},
        {0x00, 0, 0xFF, 0x00, 0, "NONE",
         "RAID0, RAID1, RAID5, RAID1E, RAID6, RAID00, RAID10, RAID50, RAID60"},
        {0x00, 0, 0x40, 0x02, 0, "NONE", "RAID50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drives) + " / " + c.raid);
        RecordBytes info(kInfoSize);
        info.set(0x5F0, c.mix).set(0x5DC, c.levels).set(0x5DD, c.levels2);
        if (c.pcie)
            info.bit(0x848, 4);
        Fixture f;
        answerCaps(f, info, RecordBytes(kMfcSize).set(0x32, c.treatR1eAsR10));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowCapabilities(&rows), 0u);
        EXPECT_EQ(text(rows, "Supported Drives"), c.drives);
        EXPECT_EQ(text(rows, "RAID Level Supported"), c.raid);
    }
}

// OEM information is optional to this section: when the read fails, the call still returns 0 with
// all 22 rows. Byte 0 of the reply is the OEM id, which picks the label of the JBOD row, and byte
// 2 is the SAS disable flag, which counts only if the read succeeded.
TEST(CapabilitiesSection, OemInformationEveryCallAndItsFailure) {
    struct Case {
        const char* name;
        // What the controller writes before returning the status; an empty reply leaves the
        // caller's buffer untouched.
        std::vector<uint8_t> reply;
        uint32_t status;
        const char* jbodLabel;
        const char* sasDisable;
    } cases[] = {
        {"OEM id 2", RecordBytes(24).set(0, 2), 0, "Enable SystemPD", "No"},
        {"OEM id 3", RecordBytes(24).set(0, 3).set(2, 1), 0, "Enable JBOD", "Yes"},
        {"failed, nothing written", {}, 4, "Enable JBOD", "No"},
        // What a failing controller wrote is kept, but never a disabled SAS.
        {"failed after writing", RecordBytes(24).set(0, 2).set(2, 1), 4, "Enable SystemPD", "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        answerCaps(f, RecordBytes(kInfoSize), RecordBytes(kMfcSize));
        // Replaces the zero reply from answerCaps, so it has to come after that call.
        f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, c.reply, c.status);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowCapabilities(&rows), 0u);
        EXPECT_EQ(names(rows).size(), 22u);
        EXPECT_EQ(names(rows)[2], c.jbodLabel);
        EXPECT_EQ(text(rows, "SAS Disable"), c.sasDisable);
        // The second call goes to its own object and the same adapter, so the counts below show
        // which replies the adapter keeps.
        json::Object again;
        EXPECT_EQ(f.adapter.getShowCapabilities(&again), 0u);
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_OEM_INFO_GET), 2u); // not kept
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_MFC_DEFAULTS_GET), 1u);
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_GET_INFO), 1u);
        const fwtest::SentCommand* sent = f.firmware.last(HX_DCMD_CTRL_OEM_INFO_GET);
        ASSERT_NE(sent, nullptr);
        // The read is sent with the first word of its mailbox zero.
        EXPECT_EQ(sent->mbox.w[0], 0u);
    }
}

// Both records are fetched before the first row and before the OEM read: a failure of either
// returns its status with no rows, and the OEM command is never sent.
TEST(CapabilitiesSection, FailingRecordReads) {
    for (uint32_t failing : {HX_DCMD_CTRL_MFC_DEFAULTS_GET, HX_DCMD_CTRL_GET_INFO}) {
        SCOPED_TRACE(failing);
        Fixture f;
        answerCaps(f, RecordBytes(kInfoSize), RecordBytes(kMfcSize));
        f.firmware.fail(failing, 6);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowCapabilities(&rows), 6u);
        EXPECT_TRUE(names(rows).empty());
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_OEM_INFO_GET), 0u);
    }
}

// ---------------------------------------------------------------- Scheduled tasks

const uint32_t kNever = 0xFFFFFFFFu;

// Inputs for one controller with defaults that give a full report: automatic check on, energy pack
// present. Delays and periods are in seconds, so 7200, 86400 and 604800 show as 2, 24 and 168 hrs.
// Start times are seconds counted from 1 January 2000.
struct Schedules {
    bool extended = false;
    // Zero turns the automatic consistency check off, and its launch row then reads NA whatever
    // ccStart holds.
    uint8_t ccMode = 1;
    uint32_t ccStart = 0, ccDelay = 7200;
    uint32_t prStart = 0, prDelay = 86400;
    // False makes the energy pack read fail, which turns its two rows into NA and doesn't fail the
    // section.
    bool pack = true;
    uint32_t learnPeriod = 604800, nextLearn = 0;
    // Chooses the name in the last row; id 2 also drops the Next Battery Learn row.
    uint8_t oemId = 1;
};

// Builds the replies in the layout that the controller information announces. The extended bit,
// the reply sizes and the offsets have to change together, or the section would look for the times
// in the wrong place.
void answerSchedules(Fixture& f, const Schedules& s) {
    RecordBytes info(kInfoSize);
    if (s.extended)
        info.bit(0x7E8, 5);
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24).set(0, s.oemId));
    // Extended replies are 120 bytes for both tasks. The standard ones differ: 168 bytes for the
    // consistency check and 208 for patrol read.
    const size_t ccSize = s.extended ? 120 : 168, prSize = s.extended ? 120 : 208;
    // Offset of the start time; the delay follows in the next four bytes. In the standard patrol
    // read record that is 196 and 200, which ends at 204 of 208.
    const size_t ccStartAt = s.extended ? 0x68 : 0x98, prStartAt = s.extended ? 0x68 : 0xC4;
    f.firmware.answer(
        HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES,
        RecordBytes(ccSize).set(0, s.ccMode).u32(ccStartAt, s.ccStart).u32(ccStartAt + 4, s.ccDelay));
    f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES,
                      RecordBytes(prSize).u32(prStartAt, s.prStart).u32(prStartAt + 4, s.prDelay));
    if (s.pack)
        f.firmware.answer(HX_DCMD_BBU_GET_PROPERTIES,
                          RecordBytes(32).u32(0, s.learnPeriod).u32(4, s.nextLearn));
    else
        f.firmware.fail(HX_DCMD_BBU_GET_PROPERTIES, 0x22);
}

// The same inputs must give identical rows from both layouts, which shows that each layout's own
// offsets are used.
TEST(ScheduledTasksSection, RowsInBothLayoutsUnderUtc) {
    // The times are formatted in the local zone, so the guard has to be in place before the
    // section is built; without it the hours would depend on the machine.
    ZoneGuard zone("UTC0");
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended layout" : "standard layout");
        Schedules s;
        s.extended = extended;
        // Day 45 after 1 January is 15 February, at 07:59:59, and shows as 07:00:00. The hour is
        // cut off, not rounded.
        s.ccStart = 86400 * 45 + 7 * 3600 + 59 * 60 + 59; // minutes and seconds are not shown
        // 31 days and 90 minutes: 1 February at 01:30, shown as 01:00:00.
        s.prStart = 86400 * 31 + 5400;
        // Zero is a valid time, the first second of 2000, and doesn't read as NA.
        s.nextLearn = 0;
        Fixture f;
        answerSchedules(f, s);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowNextSchdTask(&rows), 0u);
        expectRows(rows, {{"Consistency Check Reoccurrence", "2 hrs", 0},
                          {"Next Consistency check launch", "02/15/2000, 07:00:00", 0},
                          {"Patrol Read Reoccurrence", "24 hrs", 0},
                          {"Next Patrol Read launch", "02/01/2000, 01:00:00", 0},
                          {"Battery learn Reoccurrence", "168 hrs", 0},
                          {"Next Battery Learn", "01/01/2000, 00:00:00", 0},
                          {"OEMID", "VEK", 0}});
    }
}

// Periods are seconds divided by 3600 with the rest dropped: 5400 gives 1 hrs and 3599 gives 0
// hrs. The special values differ by task. All ones means Continuous for the check and patrol read,
// but for learning it is divided like the rest, 4294967295 / 3600 = 1193046. Zero is Unknown for
// patrol read only.
TEST(ScheduledTasksSection, Recurrences) {
    ZoneGuard zone("UTC0");
    struct Case {
        uint32_t ccDelay, prDelay, learnPeriod;
        const char* cc;
        const char* pr;
        const char* learn;
    } cases[] = {
        {kNever, kNever, kNever, "Continuous", "Continuous", "1193046 hrs"}, // learning has no continuous
        {0, 0, 0, "0 hrs", "Unknown", "0 hrs"},
        {5400, 3599, 3600, "1 hrs", "0 hrs", "1 hrs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ccDelay);
        Schedules s;
        s.ccDelay = c.ccDelay;
        s.prDelay = c.prDelay;
        s.learnPeriod = c.learnPeriod;
        Fixture f;
        answerSchedules(f, s);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowNextSchdTask(&rows), 0u);
        EXPECT_EQ(text(rows, "Consistency Check Reoccurrence"), c.cc);
        EXPECT_EQ(text(rows, "Patrol Read Reoccurrence"), c.pr);
        EXPECT_EQ(text(rows, "Battery learn Reoccurrence"), c.learn);
    }
}

TEST(ScheduledTasksSection, ModeOemAndAMissingPack) {
    ZoneGuard zone("UTC0");
    {
        SCOPED_TRACE("no automatic consistency check, OEM id 2");
        Schedules s;
        s.ccMode = 0;
        // A real start time, so that the NA below can come only from the mode.
        s.ccStart = 86400;
        s.oemId = 2;
        Fixture f;
        answerSchedules(f, s);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowNextSchdTask(&rows), 0u);
        EXPECT_EQ(text(rows, "Next Consistency check launch"), "NA");
        EXPECT_EQ(names(rows).size(), 6u);
        // The row is left out altogether for this OEM id, not shown as NA, which is why six rows
        // remain.
        EXPECT_TRUE(rows.Find("Next Battery Learn").isEnd());
        EXPECT_EQ(text(rows, "OEMID"), "Torvane");
    }
    {
        SCOPED_TRACE("no energy pack");
        Schedules s;
        s.pack = false;
        s.oemId = 0;
        Fixture f;
        answerSchedules(f, s);
        json::Object rows;
        // A missing pack is a normal state: the call succeeds and keeps all seven rows.
        EXPECT_EQ(f.adapter.getShowNextSchdTask(&rows), 0u);
        EXPECT_EQ(names(rows).size(), 7u);
        EXPECT_EQ(text(rows, "Battery learn Reoccurrence"), "NA");
        EXPECT_EQ(text(rows, "Next Battery Learn"), "NA");
        EXPECT_EQ(text(rows, "OEMID"), "Unknown");
    }
    // Ids without a name, up to the largest a byte can hold, fall back to Unknown.
    for (uint8_t id : {10, 11, 255}) {
        Schedules s;
        s.oemId = id;
        Fixture f;
        answerSchedules(f, s);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowNextSchdTask(&rows), 0u);
        // The cast makes the failure message print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(text(rows, "OEMID"), id == 10 ? "Helmcor" : "Unknown") << int(id);
    }
}

TEST(ScheduledTasksSection, SummerTimesReadAsTheControllerSetThem) {
    // Controller times count local standard time: a start set as 02:00 on a
    // summer day shows as 02:00, not as the 03:00 the plain conversion gives.
    ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Under this zone the clock is one hour ahead from the last Sunday in March to the last Sunday
    // in October, so two of the three times fall in summer and the January one is the control.
    Schedules s;
    s.prStart = 182 * 86400 + 2 * 3600; // 1 July 2000
    s.ccStart = 10 * 86400 + 2 * 3600;  // 11 January 2000, no daylight saving
    // 19 July 2000 at 23:30. An added summer hour would make it 00:30 on the 20th, so this case
    // would show a wrong date as well as a wrong hour.
    s.nextLearn = 200 * 86400 + 23 * 3600 + 1800;
    Fixture f;
    answerSchedules(f, s);
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowNextSchdTask(&rows), 0u);
    EXPECT_EQ(text(rows, "Next Patrol Read launch"), "07/01/2000, 02:00:00");
    EXPECT_EQ(text(rows, "Next Consistency check launch"), "01/11/2000, 02:00:00");
    EXPECT_EQ(text(rows, "Next Battery Learn"), "07/19/2000, 23:00:00");
}

// Unlike in the capabilities section, a failed OEM read ends this one with its status and no rows.
// Patrol read properties are fetched only after the two consistency check rows are in place, so
// those stay when that read fails. The energy pack isn't in the table because its failure is
// reported as NA.
TEST(ScheduledTasksSection, FailingReads) {
    ZoneGuard zone("UTC0");
    struct Case {
        const char* name;
        uint32_t failing;
        uint32_t status;
        size_t rows;
    } cases[] = {
        {"OEM information", HX_DCMD_CTRL_OEM_INFO_GET, 4, 0},
        {"no scheduling", HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, 2, 0},
        {"patrol read, in the middle", HX_DCMD_CTRL_PR_GET_PROPERTIES, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        answerSchedules(f, Schedules());
        // Has to follow answerSchedules, which scripts a good reply for the same command.
        f.firmware.fail(c.failing, c.status);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowNextSchdTask(&rows), c.status);
        ASSERT_EQ(names(rows).size(), c.rows);
        if (c.rows) {
            EXPECT_EQ(names(rows).back(), "Next Consistency check launch");
        }
    }
}

// Two calls on one adapter. OEM information and patrol read properties are asked for each time,
// while the energy pack properties and the standard consistency check schedule come from the first
// read, so a change to those on the controller wouldn't show in the second report.
TEST(ScheduledTasksSection, WhatIsReadAgain) {
    ZoneGuard zone("UTC0");
    Fixture f;
    answerSchedules(f, Schedules());
    json::Object first, second;
    EXPECT_EQ(f.adapter.getShowNextSchdTask(&first), 0u);
    EXPECT_EQ(f.adapter.getShowNextSchdTask(&second), 0u);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_OEM_INFO_GET), 2u);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_PR_GET_PROPERTIES), 2u);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES), 1u); // the standard layout is kept
    EXPECT_EQ(f.firmware.count(HX_DCMD_BBU_GET_PROPERTIES), 1u);
}

} // namespace
