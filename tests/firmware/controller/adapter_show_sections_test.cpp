// The "Basics", "Version", "Pending Images in Flash" and "Status" sections of
// the controller report over records built byte by byte: row order, the rows
// that depend on flags, a failing read in the middle of a section, and the
// wording of both editions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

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

// The offsets passed to set(), bit(), u16(), u32() and text() for the controller information count
// bytes from the start of this record.
const size_t kInfoSize = 2384;

using Fixture = fwtest::SectionFixture;

// The serial field starts at 0x02 and has 16 bytes, so it ends exactly where the rework date
// begins at 0x12. A 16-character serial therefore has no terminating zero, and the code that reads
// it must stop by length.
std::vector<uint8_t> mfgRecord(const char* serial, uint16_t mfgDate, uint16_t reworkDate,
                               const char* revision) {
    return RecordBytes(32).u16(0x00, mfgDate).text(0x02, serial).u16(0x12, reworkDate).text(0x14, revision);
}

// Packs the day into bits 0 to 4, the month into bits 5 to 8 and the year from bit 9 up. Day 15,
// month 3, year 21 gives 15 + 96 + 10752 = 10863, or 0x2A6F, which the section shows as
// "03/15/21". The year is the two-digit one; a full year such as 2021 would not fit the seven bits
// left.
uint16_t dateWord(unsigned day, unsigned month, unsigned year) {
    return static_cast<uint16_t>(day | (month << 5) | (year << 9));
}

// ---------------------------------------------------------------- Basics

TEST(BasicsSection, FullFieldsDatesAndTheMissingPciQuery) {
    // The clock rows depend on the local time zone, so it is fixed to UTC before the section runs.
    ZoneGuard zone("UTC0");
    Fixture f;
    // The controller clock counts seconds from 1 January 2000. 86400 is one day and 3723 is one
    // hour, two minutes and three seconds, which gives the expected "01/02/2000, 01:02:03".
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO,
                      RecordBytes(kInfoSize).text(0x540, "VEK 9460-16i").u32(0x5B4, 86400 + 3723));
    f.firmware.answer(HX_DCMD_CTRL_MFC_MFG_GET,
                      mfgRecord("SK0123456789ABCD", dateWord(15, 3, 21), dateWord(1, 12, 5), "REV12345"));
    // The defaults are readable but hold a zero SAS address. That shows "N/A", unlike an
    // unreadable record, for which the row is left out.
    f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, RecordBytes(76).u64(0x00, 0));
    json::Object rows;
    // No detection library here: the PCI query fails, and that is the status.
    EXPECT_NE(f.adapter.getShowBasic(&rows), 0u);
    // All nine rows are expected although the call reports a failure, so a failed PCI query does
    // not end the section. The system time changes from run to run, and only the presence of its
    // row is checked.
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Model", "Serial Number", "Current Controller Date/Time",
                                                     "Current System Date/time", "SAS Address", "PCI Address",
                                                     "Mfg Date", "Rework Date", "Revision No"}));
    EXPECT_EQ(text(rows, "Model"), "VEK 9460-16i");
    EXPECT_EQ(text(rows, "Serial Number"), "SK0123456789ABCD"); // all 16 bytes, no more
    EXPECT_EQ(text(rows, "Current Controller Date/Time"), "01/02/2000, 01:02:03");
    EXPECT_EQ(text(rows, "SAS Address"), "N/A");
    EXPECT_EQ(text(rows, "PCI Address"), "NA");
    EXPECT_EQ(text(rows, "Mfg Date"), "03/15/21");
    EXPECT_EQ(text(rows, "Rework Date"), "12/01/05");
    EXPECT_EQ(text(rows, "Revision No"), "REV12345");
    // The slot number is asked for only when its flag in the information record is set. It is
    // clear here, so neither the row nor the command may appear.
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_BIOS_WORD_GET), 0u);
}

TEST(BasicsSection, SlotNumberAddressAndDaylightSaving) {
    // A zone with summer time: one hour ahead of UTC, with daylight saving from the last Sunday in
    // March to the last Sunday in October.
    ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    Fixture f;
    // 1 July 2000, 12:00 local standard time: in daylight saving, so shown as is
    // rather than one hour later.
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO,
                      RecordBytes(kInfoSize).u32(0x5B4, 182 * 86400 + 12 * 3600).bit(0x7FD, 2));
    f.firmware.answer(HX_DCMD_CTRL_MFC_MFG_GET, mfgRecord("S1", 0, 0, "A"));
    // A nonzero address is printed as 16 lower-case hexadecimal digits without a prefix.
    f.firmware.answer(HX_DCMD_CTRL_MFC_DEFAULTS_GET, RecordBytes(76).u64(0x00, 0x500605B00ABCDEF0ull));
    // The slot number is the first byte of this record. The command is sent because bit 2 of byte
    // 0x7FD is set above.
    f.firmware.answer(HX_DCMD_CTRL_BIOS_WORD_GET, RecordBytes(64).set(0, 7));
    json::Object rows;
    // The returned status is not checked, because the PCI query cannot succeed in this test
    // program.
    f.adapter.getShowBasic(&rows);
    // The slot row comes third, right after the serial number, and moves the rows after it down by
    // one.
    EXPECT_EQ(names(rows)[2], "PCI Slot Number");
    EXPECT_EQ(number(rows, "PCI Slot Number"), 7);
    EXPECT_EQ(text(rows, "Current Controller Date/Time"), "07/01/2000, 12:00:00");
    EXPECT_EQ(text(rows, "SAS Address"), "500605b00abcdef0");
}

// The information and the manufacturing data are both read before the first row, so losing either
// leaves the object empty. The slot number is read after the model and the serial number, and
// these two stay when it fails.
TEST(BasicsSection, FailuresInTheMiddle) {
    struct Case {
        const char* name;
        uint32_t failing;
        uint32_t status;
        std::vector<std::string> rows;
    } cases[] = {
        {"controller information", HX_DCMD_CTRL_GET_INFO, 4, {}},
        {"manufacturing data", HX_DCMD_CTRL_MFC_MFG_GET, 3, {}},
        {"slot number", HX_DCMD_CTRL_BIOS_WORD_GET, 5, {"Model", "Serial Number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // The slot flag has to be set in every case. Without it the slot command would not be sent
        // and the third case would have nothing to fail.
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).bit(0x7FD, 2));
        f.firmware.answer(HX_DCMD_CTRL_MFC_MFG_GET, mfgRecord("S1", 0, 0, "A"));
        f.firmware.answer(HX_DCMD_CTRL_BIOS_WORD_GET, RecordBytes(64));
        f.firmware.fail(c.failing, c.status);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowBasic(&rows), c.status);
        EXPECT_EQ(names(rows), c.rows);
    }
    // Unreadable manufacturing defaults only drop the SAS address.
    Fixture f;
    // No answer is set for the manufacturing defaults here, which makes them the unreadable
    // record.
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize));
    f.firmware.answer(HX_DCMD_CTRL_MFC_MFG_GET, mfgRecord("S1", 0, 0, "A"));
    json::Object rows;
    f.adapter.getShowBasic(&rows);
    // The revision is the last row of the section, so finding it shows that the rows after the
    // missing address are still written.
    EXPECT_TRUE(rows.Find("SAS Address").isEnd());
    EXPECT_EQ(text(rows, "Revision No"), "A");
}

// ---------------------------------------------------------------- Version

RecordBytes& component(RecordBytes& info, size_t table, unsigned index, const char* name,
                       const char* version) {
    // Each table entry takes 72 bytes, with the name at its start and the version 8 bytes in.
    // Entry 1 of the table at 0x0B8 begins at 0x100 and its version at 0x108. Eight entries fill
    // that table up to 0x2F8, where the count of pending images is stored, so an index of 8 would
    // overwrite the count.
    return info.text(table + 72 * index, name).text(table + 72 * index + 8, version);
}

// Names are matched by prefix: "APPXYZ" counts as the firmware and "SBR1" as the SBR, but "BIO" is
// too short for "BIOS" and adds nothing. The firmware row comes ahead of the BIOS row although the
// BIOS entry is first in the table.
TEST(VersionSection, ComponentRowsByPrefixAndPlace) {
    RecordBytes info(kInfoSize);
    // The word at 0x0B4 is the number of entries to read and must match the six components below;
    // with a smaller count the last BIOS entry would not be reached.
    info.text(0x640, "51.20.0-4500").u32(0x0B4, 6);
    component(info, 0x0B8, 0, "BIOS", "7.20.01.0");
    component(info, 0x0B8, 1, "APPXYZ", "5.200.02-3618");
    component(info, 0x0B8, 2, "BIO", "ignored");
    component(info, 0x0B8, 3, "NVDT", "6.1905.00-0153");
    component(info, 0x0B8, 4, "SBR1", "1.0");
    // A second entry with the same name replaces the version in the existing row and adds no new
    // one.
    component(info, 0x0B8, 5, "BIOS", "7.20.02.0");
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    json::Object rows;
    f.adapter.getShowVersion(&rows); // the driver rows need the library (end-to-end tests)
    EXPECT_EQ(names(rows), (std::vector<std::string>{"Firmware Package Build", "Firmware Version",
                                                     "Bios Version", "NVDATA Version", "SBR Version"}));
    EXPECT_EQ(text(rows, "Firmware Package Build"), "51.20.0-4500");
    EXPECT_EQ(text(rows, "Firmware Version"), "5.200.02-3618");
    EXPECT_EQ(text(rows, "Bios Version"), "7.20.02.0"); // the later entry, in the first place
}

// The CPLD row needs both of its flags, as either alone changes nothing. The dual image flag drops
// the package and firmware rows but leaves the CPLD row, so the two conditions work independently.
TEST(VersionSection, DualImagesAndTheCpldGate) {
    struct Case {
        const char* name;
        bool upgradable, updatable, dual;
        std::vector<std::string> rows;
    } cases[] = {
        {"flags all clear", false, false, false, {"Firmware Package Build", "Firmware Version"}},
        {"cpld fitted only", true, false, false, {"Firmware Package Build", "Firmware Version"}},
        {"cpld update only", false, true, false, {"Firmware Package Build", "Firmware Version"}},
        {"cpld", true, true, false, {"Firmware Package Build", "Firmware Version", "CPLD Version"}},
        {"dual images", true, true, true, {"CPLD Version"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes info(kInfoSize);
        // The package, CPLD and firmware versions are filled in for every case, so a missing row
        // can only come from the flags and not from an empty text.
        info.text(0x640, "51.20.0").text(0x7F0, "1.0.5").u32(0x0B4, 1);
        component(info, 0x0B8, 0, "APP", "5.2");
        if (c.upgradable)
            info.bit(0x5B1, 6);
        if (c.updatable)
            info.bit(0x7EA, 5);
        if (c.dual)
            info.bit(0x7FD, 3);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        json::Object rows;
        // No library here: the driver query fails and its rows are missing,
        // while every row before it stays.
        EXPECT_NE(f.adapter.getShowVersion(&rows), 0u);
        EXPECT_EQ(names(rows), c.rows);
    }
}

// An empty list is reported as one "Image name" row with a message. Otherwise the rows are an
// array under "Details" with one object for each entry.
TEST(PendingImagesSection, NoneOrOneObjectPerEntry) {
    {
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowPendingImages(&rows), 0u);
        EXPECT_EQ(names(rows), std::vector<std::string>{"Image name"});
        EXPECT_EQ(text(rows, "Image name"), "No pending images");
    }
    RecordBytes info(kInfoSize);
    // The count of pending images, followed at 0x2FC by a table with the same 72-byte entries as
    // the installed components.
    info.u32(0x2F8, 2);
    component(info, 0x2FC, 0, "ZZZZ", "9.9");
    component(info, 0x2FC, 1, "BIOS", "7.21.0");
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowPendingImages(&rows), 0u);
    json::Array& details = rows["Details"];
    ASSERT_EQ(details.Size(), 2u);
    // An entry with an unknown name still takes its place in the array as an empty object, so
    // positions in the array match those in the firmware's table.
    json::Object& unknown = details[0];
    EXPECT_TRUE(unknown.Begin().isEnd());
    json::Object& bios = details[1];
    EXPECT_EQ(text(bios, "Name"), "Bios Version");
    EXPECT_EQ(text(bios, "Version"), "7.21.0");
}

// ---------------------------------------------------------------- Status

TEST(StatusSection, FlagsAllClearAndNoPersonality) {
    // Byte 0x7E8 stays 0, which means no personality support: the row is missing below and the
    // command is not sent. The two counters are 16-bit words and get different values so that a
    // mixed-up offset would show.
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).u16(0x5D4, 3).u16(0x5F4, 2));
    f.firmware.answer(HX_DCMD_BBU_GET_STATUS, RecordBytes(64).u32(0x08, 0));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowStatus(&rows), 0u);
    // The complete list in its order, so an added, lost or moved row fails here. "Current
    // Personality" is the one conditional row and is absent.
    EXPECT_EQ(
        names(rows),
        (std::vector<std::string>{
            "Controller Status", "Memory Correctable Errors", "Memory Uncorrectable Errors",
            "ECC Bucket Count", "Any Offline VD Cache Preserved", "BBU Status",
            "PD Firmware Download in progress", "Support PD Firmware Download", "Lock Key Assigned",
            "Failed to get lock key on bootup", "Lock key has not been backed up",
            "Bios was not detected during boot", "Controller must be rebooted to complete security operation",
            "A rollback operation is in progress", "SSC Policy is WB", "Controller has booted into safe mode",
            "Controller shutdown required"}));
    EXPECT_EQ(number(rows, "Memory Correctable Errors"), 3);
    EXPECT_EQ(number(rows, "ECC Bucket Count"), 2);
    EXPECT_EQ(number(rows, "BBU Status"), 0); // a word of 0, not "NA"
    EXPECT_EQ(text(rows, "Lock Key Assigned"), "No");
    EXPECT_EQ(text(rows, "Controller shutdown required"), "No");
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_PERSONALITY_GET), 0u);
}

// The text is put together from the low four bits: 0x09 gives two modes, 0x06 the other two, and
// 0x10 none. With OEM value 2 the JBOD part becomes "eHBA-MODE", which has no trailing space while
// the other modes have one. When no known bit is set, the row is still there with an empty text.
TEST(StatusSection, PersonalityTextsAndTheOemWording) {
    struct Case {
        const char* name;
        uint8_t personality;
        uint8_t oem;
        int edition;
        const char* text;
        const char* packLabel;
        const char* downloadLabel;
    } cases[] = {
        {"raid and jbod", 0x09, 0, 0, "RAID-Mode JBOD-Mode ", "BBU Status", "Support PD Firmware Download"},
        {"raid and ehba", 0x09, 2, 0, "RAID-Mode eHBA-MODE", "BBU Status", "Support PD Firmware Download"},
        {"none", 0x00, 0, 3, "", "Energy Pack Status", "Support Drive Firmware Download"},
        {"high bits only", 0x10, 0, 3, "", "Energy Pack Status", "Support Drive Firmware Download"},
        {"hba and sds", 0x06, 0, 0, "HBA-Mode SDS-Mode ", "BBU Status", "Support PD Firmware Download"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wording is held by one shared object and outlasts the fixture, so it has to be set
        // before the section runs and put back afterwards.
        Resource::getInstance()->setTerms(c.edition);
        Fixture f;
        // Byte 0x7E8 is what makes the section ask for the personality. The test below sets 0x02
        // there instead of 0x01, and that leads to the same command.
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO,
                          RecordBytes(kInfoSize).set(0x7E8, 0x01).bit(0x5F8, 0).bit(0x94D, 0));
        f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24).set(0, c.oem));
        f.firmware.answer(HX_DCMD_CTRL_PERSONALITY_GET, RecordBytes(24).set(0, c.personality));
        // An unreadable battery status is no error for the section: its row shows "NA" and the
        // call still returns 0.
        f.firmware.fail(HX_DCMD_BBU_GET_STATUS, 2);
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowStatus(&rows), 0u);
        EXPECT_EQ(text(rows, "Current Personality"), c.text);
        EXPECT_EQ(text(rows, c.packLabel), "NA");
        EXPECT_EQ(text(rows, "PD Firmware Download in progress"), "Yes");
        EXPECT_EQ(text(rows, c.downloadLabel), "Yes");
        EXPECT_EQ(text(rows, "Controller shutdown required"), "Yes");
    }
    // Later tests in this program expect the default wording. The loop uses only EXPECT checks,
    // which do not leave the function, so this line is reached even when a case fails.
    Resource::getInstance()->setTerms(0);
}

// This failure is treated differently from a missing battery status. The personality row is left
// out and the remaining rows are written down to the last one, but the status is kept and returned
// at the end.
TEST(StatusSection, AFailingPersonalityReadIsTheSectionsStatus) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).set(0x7E8, 0x02));
    f.firmware.fail(HX_DCMD_CTRL_PERSONALITY_GET, 6);
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowStatus(&rows), 6u);
    EXPECT_TRUE(rows.Find("Current Personality").isEnd());
    EXPECT_EQ(names(rows).back(), "Controller shutdown required");

    // Without the controller information there is nothing to show, so the section returns at once
    // with the status and no rows.
    Fixture g;
    g.firmware.fail(HX_DCMD_CTRL_GET_INFO, 3);
    json::Object none;
    EXPECT_EQ(g.adapter.getShowStatus(&none), 3u);
    EXPECT_TRUE(none.Begin().isEnd());
}

// ---------------------------------------------------------------- Supported adapter operations

TEST(AdapterOperationsSection, FlagsAllClearWithAnEnergyPack) {
    // Bit 0 of byte 0x5B0 reports the energy pack, the only flag set here.
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).bit(0x5B0, 0));
    f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowSupportedAdpOperations(&rows), 0u);
    std::vector<std::string> labels = names(rows);
    EXPECT_EQ(labels.size(), 77u);
    EXPECT_EQ(labels.back(), "Support OnDemand Snapdump");
    // Every row is checked, not a sample. "BBU" is "Yes" because of its bit, while "Support Least
    // Latency Mode" is "Yes" because its flag is inverted and clear.
    for (const std::string& label : labels) {
        const bool yes = label == "BBU" || label == "Support Least Latency Mode";
        EXPECT_EQ(text(rows, label.c_str()), yes ? "Yes" : "No") << label;
    }
    // The trailing spaces in "BGI Rate " and "Support Uneven span " are part of the row names, and
    // a lookup without them would find nothing. Several of these names change with the edition, as
    // the next test shows.
    for (const char* label :
         {"BGI Rate ", "Support Uneven span ", "Reconstruction Rate", "Dedicated Hot Spare",
          "Revertible Hot Spares", "Global Hot Spares", "Dedicated HotSpares Limited", "Support JBOD"})
        EXPECT_FALSE(rows.Find(label).isEnd()) << label;
    EXPECT_TRUE(rows.Find("Support LDPI Type1").isEnd());
}

// The flags set here add four rows to the 77 of the plain case: the three LDPI types after
// "Support PI" and the firmware-triggered snapdump at the end, which makes 81.
TEST(AdapterOperationsSection, ConditionalRowsAndTheOemWording) {
    Resource::getInstance()->setTerms(3);
    Fixture f;
    f.firmware.answer(
        HX_DCMD_CTRL_GET_INFO,
        RecordBytes(kInfoSize).bit(0x7A4, 0).bit(0x7A4, 2).bit(0x849, 0).bit(0x849, 7).bit(0x7A5, 3));
    f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24).set(0, 2));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowSupportedAdpOperations(&rows), 0u);
    // The wording goes back to the default before the first ASSERT, because a failing ASSERT
    // leaves the test at once and would pass the changed wording on to the tests after it.
    Resource::getInstance()->setTerms(0);
    std::vector<std::string> labels = names(rows);
    ASSERT_EQ(labels.size(), 81u);
    auto pi = std::find(labels.begin(), labels.end(), "Support PI");
    ASSERT_NE(pi, labels.end());
    // The three type rows must follow "Support PI" directly and in order, not just appear
    // somewhere in the list.
    EXPECT_EQ(std::vector<std::string>(pi + 1, pi + 4),
              (std::vector<std::string>{"Support LDPI Type1", "Support LDPI Type2", "Support LDPI Type3"}));
    EXPECT_EQ(text(rows, "Support LDPI Type2"), "Yes");
    EXPECT_EQ(labels.back(), "Support FW Triggered Snapdump");
    EXPECT_EQ(text(rows, "Support FW Triggered Snapdump"), "Yes"); // its bit is 0
    EXPECT_EQ(text(rows, "Support Least Latency Mode"), "No");
    EXPECT_EQ(text(rows, "Support SystemPD"), "Yes");
    EXPECT_EQ(text(rows, "Energy Pack"), "NA"); // no hardware: never "No"
    for (const char* label : {"Transformation Rate", "Dedicated Spare", "Revertible Spares", "Global Spares",
                              "Dedicated Spares Limited"})
        EXPECT_FALSE(rows.Find(label).isEnd()) << label;
}

// The OEM record affects the wording of the rows, so it is read before the first one is written.
// Its failure returns the status with an empty object.
TEST(AdapterOperationsSection, AFailingOemReadAddsNoRow) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize));
    f.firmware.fail(HX_DCMD_CTRL_OEM_INFO_GET, 7);
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowSupportedAdpOperations(&rows), 7u);
    EXPECT_TRUE(rows.Begin().isEnd());
}

// ---------------------------------------------------------------- Key management

TEST(KeyManagementSection, BootAgentAndBindingValues) {
    // The agent has to be exactly 1 or 16. The neighbours 0, 2, 15 and 17 rule out a range, and
    // 17, which has both accepted bits set, also rules out a bit test. The binding counts as
    // configured only at 4, as 3 and 5 show, and the two rows do not affect each other.
    struct Case {
        uint8_t agent, binding;
        const char* agentText;
        const char* configured;
    } cases[] = {{1, 4, "Available", "Yes"},      {16, 3, "Available", "No"},
                 {0, 5, "Not Available", "No"},   {2, 0, "Not Available", "No"},
                 {15, 4, "Not Available", "Yes"}, {17, 4, "Not Available", "Yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        Fixture f;
        // Bit 5 of byte 0x5E3 is the key management capability. Without it the section stops after
        // its first row and neither value would be looked at.
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).bit(0x5E3, 5).set(0x78A, c.binding));
        f.firmware.answer(HX_DCMD_CTRL_BIOS_DATA_GET, RecordBytes(64).set(9, c.agent));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowSupportedAdpOperations2(&rows), 0u);
        EXPECT_EQ(names(rows), (std::vector<std::string>{"Capability", "Boot Agent", "Configured"}));
        EXPECT_EQ(text(rows, "Capability"), "Supported");
        EXPECT_EQ(text(rows, "Boot Agent"), c.agentText);
        EXPECT_EQ(text(rows, "Configured"), c.configured);
        // The second call gets an empty object, so the reuse can only come from the record kept in
        // the adapter and not from rows already present.
        json::Object again;
        f.adapter.getShowSupportedAdpOperations2(&again);
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_BIOS_DATA_GET), 1u); // the record is reused
    }
}

// An unsupported controller gets a single row and a status of 0, and the BIOS data is not
// requested. If the feature is supported but that read fails, the capability row is already
// written and stays, and the status is returned.
TEST(KeyManagementSection, UnsupportedOrUnreadable) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowSupportedAdpOperations2(&rows), 0u);
    EXPECT_EQ(names(rows), std::vector<std::string>{"Capability"});
    EXPECT_EQ(text(rows, "Capability"), "Not Supported");
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_BIOS_DATA_GET), 0u);

    Fixture g;
    g.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).bit(0x5E3, 5));
    g.firmware.fail(HX_DCMD_CTRL_BIOS_DATA_GET, 4);
    json::Object partial;
    EXPECT_EQ(g.adapter.getShowSupportedAdpOperations2(&partial), 4u);
    EXPECT_EQ(names(partial), std::vector<std::string>{"Capability"});
}

// ---------------------------------------------------------------- Drive and virtual-drive operations

TEST(DriveOperationSections, AllClearAllSetAndTheUnlistedBits) {
    // Whole bytes are filled, so bits without a row are set too; they must not add rows or change
    // the counts of 18 and 21. As every label turns from "No" to "Yes", none of these flags is
    // inverted.
    struct Case {
        const char* name;
        uint8_t fill;
        const char* expected;
    } cases[] = {{"every flag 0", 0x00, "No"}, {"every flag 1", 0xFF, "Yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordBytes info(kInfoSize);
        for (size_t at : {0x5E4, 0x5E5, 0x5E6, 0x5EC, 0x5ED, 0x5EE, 0x7EA})
            info.set(at, c.fill);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        // Both sections run on one adapter and take their flags from the same information record,
        // which is why the command count at the end is 1.
        json::Object drives, vds;
        EXPECT_EQ(f.adapter.getShowSupportedPDOperations(&drives), 0u);
        EXPECT_EQ(f.adapter.getShowSupportedVDOperations(&vds), 0u);
        EXPECT_EQ(names(drives).size(), 18u);
        ASSERT_EQ(names(vds).size(), 21u);
        for (json::Object* rows : {&drives, &vds})
            for (const std::string& label : names(*rows))
                EXPECT_EQ(text(*rows, label.c_str()), c.expected) << label;
        EXPECT_EQ(names(vds)[5], "Reconstruction");
        EXPECT_EQ(names(vds).back(), "Support VD Scsi Unmap");
        // A second call overwrites in place and sends nothing.
        EXPECT_EQ(f.adapter.getShowSupportedPDOperations(&drives), 0u);
        EXPECT_EQ(names(drives).size(), 18u);
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_GET_INFO), 1u);
    }
}

// With these two bits set, "Deny Locate" is "Yes" for the drives and "No" for the virtual drives,
// so the rows of the same name must not share a flag. The edition also renames "Reconstruction" to
// "Transformation".
TEST(DriveOperationSections, DenyLocateHasItsOwnBitInEachAndTheOemTerm) {
    Resource::getInstance()->setTerms(3);
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).bit(0x5EC, 7).bit(0x5E4, 5));
    json::Object drives, vds;
    f.adapter.getShowSupportedPDOperations(&drives);
    f.adapter.getShowSupportedVDOperations(&vds);
    Resource::getInstance()->setTerms(0);
    EXPECT_EQ(text(drives, "Deny Locate"), "Yes");
    EXPECT_EQ(text(vds, "Deny Locate"), "No");
    EXPECT_EQ(text(vds, "Transformation"), "Yes");

    // Both calls write to the same object, so the last check covers them together: a failed read
    // leaves no row from either section.
    Fixture g;
    g.firmware.fail(HX_DCMD_CTRL_GET_INFO, 3);
    json::Object none;
    EXPECT_EQ(g.adapter.getShowSupportedPDOperations(&none), 3u);
    EXPECT_EQ(g.adapter.getShowSupportedVDOperations(&none), 3u);
    EXPECT_TRUE(none.Begin().isEnd());
}

// ---------------------------------------------------------------- Hardware configuration

TEST(HwConfigSection, RowsFromTheRecordAndTheQueries) {
    // Most rows come from the information record. The battery FRU, the alarm and one flash size
    // each need a command of their own, and a failure of such a command changes the text of its
    // row and not the status of the section.
    Fixture f;
    // The size words are plain numbers with units added by the section: 32 becomes "32KB", 16
    // becomes "16MB" and 4096 becomes "4096MB". The port counts, the cache size and the
    // temperatures stay numbers.
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize)
                                                 .text(0x0A, "B1")
                                                 .set(0x27, 8)
                                                 .set(0x6F, 16)
                                                 .bit(0x5E0, 7)
                                                 .bit(0x5B0, 0)
                                                 .bit(0x5B1, 2)
                                                 .bit(0x5B1, 3)
                                                 .u16(0x5CE, 32)
                                                 .u16(0x5D2, 16)
                                                 .u16(0x5D0, 4096)
                                                 .u16(0x7A2, 3891)
                                                 .set(0x7C9, 55)
                                                 .set(0x7CA, 44));
    f.firmware.answer(HX_DCMD_CTRL_MFC_MFG_2_GET, RecordBytes(32).text(0, "FRU42"));
    // Status 34 is the one that means a missing alarm and gives "Missing". Another failure, such
    // as 5 in the next test, gives "Unknown".
    f.firmware.fail(HX_DCMD_CTRL_ALARM_GET, 34); // no alarm fitted
    // Whatever its name suggests, the section uses this command as a query: the first 8 bytes of
    // the reply hold the size, so 2 is shown as "2.000 MB".
    f.firmware.answer(HX_DCMD_CTRL_FLASH_ERASE, RecordBytes(24).u64(0, 2));
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowHwConfig(&rows), 0u);
    // Two more rows than with the flags clear: the temperature rows appear only when the record
    // says that the sensors are there.
    EXPECT_EQ(names(rows).size(), 21u);
    // The section puts a space before the revision, so an empty revision gives a single space and
    // not an empty text.
    EXPECT_EQ(text(rows, "ChipRevision"), " B1");
    EXPECT_EQ(text(rows, "BatteryFRU"), "FRU42");
    EXPECT_EQ(number(rows, "Front End Port Count"), 8);
    EXPECT_EQ(number(rows, "Backend Port Count"), 16);
    EXPECT_EQ(text(rows, "BBU"), "Present");
    EXPECT_EQ(text(rows, "Alarm"), "Missing");
    EXPECT_EQ(text(rows, "NVRAM Size"), "32KB");
    EXPECT_EQ(text(rows, "Flash Size"), "16MB");
    EXPECT_EQ(text(rows, "On Board Memory Size"), "4096MB");
    EXPECT_EQ(text(rows, "Ferrix Flash Size"), "2.000 MB"); // the query answers MB
    EXPECT_EQ(number(rows, "Current Size of FW Cache (MB)"), 3891);
    EXPECT_EQ(number(rows, "ROC temperature(Degree Celsius)"), 55);
    EXPECT_EQ(names(rows).back(), "Ctrl temperature(Degree Celsius)");
}

// Flags decide before values do. With no flag set the FRU command is not sent and the row reads
// "N/A", and the flash size stays "NA" even though its query has a good answer.
TEST(HwConfigSection, FlagsAllClearAndFailingQueries) {
    Fixture f;
    // The word at 0x792 is the size shown for "Cindrel" when the configured cache size is 0, as it
    // is here.
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).u16(0x792, 7));
    f.firmware.answer(HX_DCMD_CTRL_ALARM_GET, RecordBytes(1).set(0, 7));    // not a state: shown as on
    f.firmware.answer(HX_DCMD_CTRL_FLASH_ERASE, RecordBytes(24).u64(0, 2)); // no pack: still NA
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowHwConfig(&rows), 0u);
    EXPECT_EQ(names(rows).size(), 19u);
    EXPECT_EQ(names(rows).back(), "Current Size of FW Cache (MB)");
    EXPECT_EQ(text(rows, "ChipRevision"), " ");
    EXPECT_EQ(text(rows, "BatteryFRU"), "N/A");
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_MFC_MFG_2_GET), 0u);
    EXPECT_EQ(text(rows, "BBU"), "Absent");
    EXPECT_EQ(text(rows, "Alarm"), "On");
    EXPECT_EQ(text(rows, "Ferrix Flash Size"), "NA");
    EXPECT_EQ(number(rows, "Current Size of Cindrel (GB)"), 7); // no configured cache size
    EXPECT_EQ(text(rows, "TPM"), "Absent");

    // A failing alarm command with a status other than 34 tells nothing about the hardware, so the
    // row must not say "Missing".
    Fixture g;
    g.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize));
    g.firmware.fail(HX_DCMD_CTRL_ALARM_GET, 5);
    json::Object other;
    g.adapter.getShowHwConfig(&other);
    EXPECT_EQ(text(other, "Alarm"), "Unknown");
}

// ---------------------------------------------------------------- Policies

TEST(PoliciesSection, TableRowsAndTheSettingWords) {
    // The leak rate is stored in minutes and shown in whole hours, rounded down: 1439 gives 23, 60
    // gives 1 and 59 gives 0. For the load balance only 0 reads "Auto"; 1 and 2 both read "None".
    struct Case {
        uint8_t coercion, backplane, loadBalance;
        uint16_t leakRate;
        const char* coercionText;
        const char* backplaneText;
        const char* balanceText;
        long leakHours;
    } cases[] = {
        {3, 4, 2, 1439, "none", "SGPIO/i2c SEP", "None", 23},
        {1, 1, 0, 60, "128MB", "disable auto detect SGPIO", "Auto", 1},
        {2, 3, 1, 59, "1GB", "disable both auto detect", "None", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leakRate);
        Fixture f;
        // The properties record holds the rates and modes. The poll interval at 0x02 and the leak
        // rate at 0x16 are 16-bit words, so 300 and 1439 need both of their bytes.
        f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64)
                                                           .u16(0x02, 300)
                                                           .set(0x08, 30)
                                                           .set(0x0D, 4)
                                                           .set(0x11, c.coercion)
                                                           .set(0x18, 1)
                                                           .set(0x1B, 1)
                                                           .set(0x1D, c.loadBalance)
                                                           .set(0x1E, c.backplane)
                                                           .u16(0x16, c.leakRate)
                                                           .bit(0x21, 7));
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(kInfoSize).bit(0x5F8, 1));
        json::Object rows;
        EXPECT_EQ(f.adapter.getShowPolicies(&rows), 0u);
        // The first nine policies are objects in an array, each with a current and a default
        // value. The remaining settings are plain rows after it.
        json::Array& table = rows["Policies Table"];
        ASSERT_EQ(table.Size(), 9u);
        json::Object& poll = table[0];
        EXPECT_EQ(names(poll), (std::vector<std::string>{"Policy", "Current", "Default"}));
        EXPECT_EQ(text(poll, "Current"), "300 sec");
        // The poll interval has no default to show, but the column is still present with an empty
        // text, as the check of the names above requires.
        EXPECT_EQ(text(poll, "Default"), "");
        json::Object& rebuild = table[3];
        // The two columns are written differently: the current rate has a space before the percent
        // sign and the default has none.
        EXPECT_EQ(text(rebuild, "Current"), "30 %");
        EXPECT_EQ(text(rebuild, "Default"), "30%");
        json::Object& recon = table[7];
        EXPECT_EQ(text(recon, "Policy"), "Reconstruction Rate");
        json::Object& flush = table[8];
        EXPECT_EQ(text(flush, "Current"), "4s");
        EXPECT_EQ(text(rows, "Drive Coercion Mode"), c.coercionText);
        EXPECT_EQ(text(rows, "Auto detect BackPlane"), c.backplaneText);
        EXPECT_EQ(text(rows, "Load Balance Mode"), c.balanceText);
        EXPECT_EQ(number(rows, "ECC Bucket Leak Rate (hrs)"), c.leakHours);
        // This flag is inverted, so a byte of 0 means that the automatic rebuild is on.
        EXPECT_EQ(text(rows, "Auto Rebuild"), "On"); // byte 0
        EXPECT_EQ(text(rows, "Restore Hot Spare on Insertion"), "On");
        EXPECT_EQ(text(rows, "Maintain PD Fail History"), "Off");
        EXPECT_EQ(text(rows, "Reorder Host Requests"), "Off");
        EXPECT_EQ(text(rows, "Security Key Assigned"), "On");
        EXPECT_EQ(text(rows, "Disable Online Controller Reset"), "Off");
        EXPECT_EQ(names(rows).back(), "Use drive activity for locate");
        EXPECT_EQ(text(rows, "Use drive activity for locate"), "On");
    }
}

// The properties are read before anything is written, so their failure leaves the object empty.
// The information is read only after the load balance row, and the rows up to there stay when it
// fails.
TEST(PoliciesSection, FailingReads) {
    Fixture f;
    f.firmware.fail(HX_DCMD_CTRL_GET_PROPERTIES, 3);
    json::Object none;
    EXPECT_EQ(f.adapter.getShowPolicies(&none), 3u);
    EXPECT_TRUE(none.Begin().isEnd());

    Fixture g;
    g.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64));
    g.firmware.fail(HX_DCMD_CTRL_GET_INFO, 4);
    json::Object partial;
    EXPECT_EQ(g.adapter.getShowPolicies(&partial), 4u);
    EXPECT_EQ(names(partial).size(), 13u); // the table and twelve rows
    EXPECT_EQ(names(partial).back(), "Load Balance Mode");
}

} // namespace
