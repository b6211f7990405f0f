// Show all on a host bus adapter against a fake HBA library: the section
// order whatever fails, the one status row of the last failure, and the field
// rules the simulated adapters cannot reach.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/hba/ITSwCtAlCp.h"
#include "output/Json.h"
#include "tests/commands/hba/HbaFixture.h"
#include "transport/abi/HxDriveRecords.h"

namespace {

// Differs from the 2 that the fixture also receives, so the 2 expected under Controller and in the
// status rows cannot be this id showing by accident.
const uint32_t kCtrlId = 9;
// Equals 32778 in decimal, the form in which the status rows show it; the notices print it as
// 0x800a.
const uint32_t kInvalidCtrl = 0x800A;

struct FakeEnclosure {
    uint16_t device;
    uint8_t fault;
};

// Holds all that the fake library answers for one run. A default object succeeds with zeroed
// records, no drives and no enclosures, so a test plants only the bytes, list entries or failures
// it is about and then calls run(). The counters record what the command asked for.
struct FakeHba {
    // The length matters as much as the content: answer() copies the whole vector into the
    // caller's buffer, so a test may change bytes in it but must not let it grow.
    std::vector<uint8_t> info = std::vector<uint8_t>(2384);
    std::vector<uint8_t> props = std::vector<uint8_t>(64);
    std::vector<std::pair<uint16_t, uint8_t>> drives; // (enclosure, slot); device = index + 100
    std::vector<FakeEnclosure> enclosures;
    // Matched on both values, because the same command number means different things under
    // different command types.
    std::set<std::pair<uint8_t, uint8_t>> failing; // (command type, command)
    bool allFail = false;
    // Kept apart from the failing set because it returns another code, 12. It hits drive
    // information for any device, not just for enclosures.
    bool enclosureInquiryFails = false;
    // Counts requests, including those that are then refused.
    int ctrlInfoAsked = 0;
    std::map<uint16_t, int> pdInfoAsked; // by device

    // Stands in for the library's single entry point. The order of checks is system commands,
    // counting, forced failures, then data. A request that no branch serves ends in
    // QV_ERR_INVALID_COMMAND.
    uint32_t answer(QV_LIB_CMD_PARAM* r) {
        // System commands succeed ahead of the failure check, so even allFail leaves them working
        // and only controller and drive commands are refused.
        if (r->cmdType == QV_SYSTEM_CMD_TYPE)
            return 0;
        // Adds the truth value, 0 or 1. Counting comes before the failure check so that
        // EachRecordIsAskedOnce can see repeated requests after a refused one.
        ctrlInfoAsked += r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_CTRL_INFO;
        if (r->cmdType == QV_PD_CMD_TYPE && r->cmd == 0)
            ++pdInfoAsked[r->devId];
        // Returns before pData is touched, so after a refusal the caller's buffer holds just what
        // the caller put there.
        if (allFail || failing.count({r->cmdType, r->cmd}))
            return kInvalidCtrl;
        uint8_t* data = static_cast<uint8_t*>(r->pData);
        if (r->cmdType == QV_CTRL_CMD_TYPE) {
            // There is no default case: an unlisted controller command leaves the switch, fails
            // the drive test below and is answered as invalid.
            switch (r->cmd) {
            case QV_GET_CTRL_INFO:
                std::memcpy(data, info.data(), info.size());
                return 0;
            case 1: // properties
                std::memcpy(data, props.data(), props.size());
                return 0;
            case QV_GET_PCI_INFO:
                // These three bytes become the last three parts of the address that IdentityFields
                // expects, 00:5e:01:02.
                data[0] = 0x5E;
                data[4] = 1;
                data[5] = 2;
                return 0;
            case QV_GET_DRIVER_INFO:
                // Neither copy brings a terminating zero, so the texts end correctly only in a
                // buffer that was zeroed before the call.
                std::memcpy(data + 40, "vekdrv", 6);
                std::memcpy(data + 60, "1.2.3", 5);
                return 0;
            case QV_GET_PD_LIST: {
                HX_PD_LIST* list = static_cast<HX_PD_LIST*>(r->pData);
                // The count is not checked against the array in the list, so tests must keep
                // drives short.
                list->count = static_cast<uint32_t>(drives.size());
                for (size_t i = 0; i < drives.size(); ++i) {
                    // Device ids follow the position in the vector: with three drives the last one
                    // is device 102, which EachRecordIsAskedOnce reuses as an enclosure.
                    list->addr[i].deviceId = static_cast<uint16_t>(100 + i);
                    list->addr[i].enclDeviceId = drives[i].first;
                    list->addr[i].slotNumber = drives[i].second;
                }
                return 0;
            }
            case QV_GET_ENCL_LIST: {
                HX_ENCL_LIST* list = static_cast<HX_ENCL_LIST*>(r->pData);
                list->count = static_cast<uint32_t>(enclosures.size());
                for (size_t i = 0; i < enclosures.size(); ++i) {
                    list->encl[i].deviceId = enclosures[i].device;
                    list->encl[i].slotCount = 12;
                    list->encl[i].faultFlag = enclosures[i].fault;
                    list->encl[i].pdCount = 4;
                }
                return 0;
            }
            }
        }
        if (r->cmdType == QV_PD_CMD_TYPE && r->cmd == 0) {
            // Sits after the counter above, so a failed inquiry is still counted for its device.
            if (enclosureInquiryFails)
                return 12;
            HX_PD_INFO* pd = static_cast<HX_PD_INFO*>(r->pData);
            // In SCSI standard inquiry data the product identification takes bytes 16 to 31 and
            // vendor specific data starts at 36. The tab and the trailing blanks are there for
            // EnclosureRows, which expects them cleaned up.
            std::memcpy(pd->inquiryData + 16, "BP12\tplane      ", 16);
            std::memcpy(pd->inquiryData + 36, "rev 7   ", 8);
            return 0;
        }
        // Reached by controller commands without a case and by drive commands other than 0.
        return QV_ERR_INVALID_COMMAND;
    }
};
// Global because the entry point is a plain function and has no object through which to reach the
// fake.
FakeHba gFake;

uint32_t entry(QV_LIB_CMD_PARAM* r) {
    return gFake.answer(r);
}

// Stores the low byte first, as the records expect: 0x1234 becomes 0x34, then 0x12. The caller
// must leave room for both bytes, as operator[] checks nothing.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Copies no terminator. The text ends at the zeros already in the record, so writing a shorter
// text over a longer one would leave the old tail.
void putText(std::vector<uint8_t>& b, size_t at, const char* text) {
    std::memcpy(b.data() + at, text, std::strlen(text));
}

class HbaShowAll : public hbatest::Fixture {
protected:
    HbaShowAll() : Fixture(kCtrlId, 2) {}
    // Tests also call this by hand between cases. It replaces the whole fake, so bytes, lists and
    // failures must be set after it and not before.
    void SetUp() override {
        gFake = FakeHba();
        begin(&entry);
    }
    int run() {
        // A new processor for each run, so nothing it has stored can answer for a later run.
        ITSwCtAlCp cp;
        return Fixture::run(cp);
    }
    json::Object& response() { return *getReplyContainers().responseObject; }
    json::Array& details() { return *getReplyContainers().detailedStatus; }
    // Keeps the object's own order, so comparing the result checks the order of the members as
    // well as their presence.
    std::vector<std::string> names(const json::Object& o) {
        std::vector<std::string> out;
        for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it)
            out.push_back(it->name);
        return out;
    }
    // The cast of the response to const selects the const operator[]. The member must be an
    // object, since the outer cast is unchecked.
    const json::Object& section(const char* name) {
        return static_cast<const json::Object&>(static_cast<const json::Object&>(response())[name]);
    }
    static std::string text(const json::Object& o, const char* name) {
        json::Object::const_iterator it = o.Find(name);
        return it == o.End() ? "<none>" : static_cast<const json::String&>(it->element).Value();
    }
    // Unlike text(), this has no answer for an absent member; ask only for numbers that must be
    // there.
    static long number(const json::Object& o, const char* name) {
        return static_cast<const json::Number&>(o[name]).Value();
    }
    // Joins the four fields so that one comparison covers the row, for example
    // "2|Failed|32778|Failed to get PD Info".
    std::string row(size_t i) {
        const json::Object& r = static_cast<const json::Object&>(details()[i]);
        return std::to_string(number(r, "Ctrl")) + "|" + text(r, "Status") + "|" +
               std::to_string(number(r, "ErrCd")) + "|" + text(r, "ErrMsg");
    }
};

// The members present in every answer, in order. Enclosure and drive information are left out
// because they appear only when the lists have entries.
const std::vector<std::string> kSections = {"Basics",       "Version",
                                            "PCI Version",  "Pending Images in Flash",
                                            "Status",       "Supported Adapter Operations",
                                            "HwCfg",        "Policies",
                                            "Boot",         "Defaults",
                                            "Capabilities", "Scheduled Tasks"};

// Every library command fails: each section keeps its place, empty, the
// strip sizes read a zero record, and the drive section's row is the one left.
TEST_F(HbaShowAll, EveryCommandFailingKeepsTheOrderAndLeavesTheLastRow) {
    gFake.allFail = true;
    EXPECT_EQ(run(), static_cast<int>(kInvalidCtrl));
    EXPECT_EQ(names(response()), kSections);
    EXPECT_EQ(names(section("Basics")), std::vector<std::string>{"Controller"});
    EXPECT_EQ(number(section("Basics"), "Controller"), 2);
    for (const char* empty : {"Version", "PCI Version", "Pending Images in Flash", "Status",
                              "Supported Adapter Operations", "HwCfg", "Policies", "Boot", "Defaults"})
        EXPECT_TRUE(section(empty).Empty()) << empty;
    EXPECT_EQ(names(section("Capabilities")), (std::vector<std::string>{"Min Strip Size", "Max Strip Size"}));
    EXPECT_EQ(text(section("Capabilities"), "Min Strip Size"), "512Bytes");
    EXPECT_EQ(text(section("Capabilities"), "Max Strip Size"), "512Bytes");
    EXPECT_EQ(text(response(), "Scheduled Tasks"), "NA");
    // Many steps fail in this run, yet a single row is expected: a later failure replaces the row
    // and does not add one.
    ASSERT_EQ(details().Size(), 1u);
    EXPECT_EQ(row(0), "2|Failed|32778|Failed to get PD Info");
    EXPECT_EQ(printed, "Invalid controller ID\n") << "the enclosure list's notice, and no reply of a section";
}

// The row belongs to the last failing step; a failure before the drive
// section does not change the command's status.
TEST_F(HbaShowAll, TheRowIsTheLastFailuresAndOnlyTheDriveSectionSetsTheStatus) {
    gFake.failing = {{QV_CTRL_CMD_TYPE, QV_GET_DRIVER_INFO}};
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(details().Size(), 1u);
    EXPECT_EQ(row(0), "2|Failed|32778|Failed to get Version Info");
    EXPECT_EQ(text(section("Version"), "Driver Name"), "") << "the section is still filled";
    EXPECT_NE(printed.find("\nError executing command _GET_DRIVER_VER.\nReturn Code: 0x800a \n"),
              std::string::npos)
        << printed;

    // Inserted beside the driver failure, which stays in force, so this run has several failures
    // and the row must name the last of them.
    gFake.failing.insert({QV_CTRL_CMD_TYPE, 1}); // the properties: policies, boot, defaults
    // SetUp is not called between these two runs, so the first run's reply has to be emptied by
    // hand or its members and row would mix with the second's.
    response().Clear();
    details().Clear();
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(details().Size(), 1u);
    EXPECT_EQ(row(0), "2|Failed|32778|Failed to get Defaults Info");
    EXPECT_TRUE(section("Policies").Empty());
    EXPECT_EQ(names(response()), kSections) << "no enclosure, no drive: neither member";
}

TEST_F(HbaShowAll, StatusRowValues) {
    // A status of 0 drops the message and shows a dash. The code is shown as a signed 32-bit
    // number, so 0xFFFFFFFF becomes -1 while 0x800D stays 32781.
    const struct {
        uint32_t status;
        const char* message;
        std::string expected;
    } cases[] = {{0, "ignored", "1|Success|0|-"},
                 {0x800D, "Not supported", "1|Failed|32781|Not supported"},
                 {0xFFFFFFFF, "Any", "1|Failed|-1|Any"}};
    for (const auto& c : cases) {
        json::Object r;
        ITSwCtAlCp::fillCtrlStatusRow(1, c.status, c.message, &r);
        EXPECT_EQ(names(r), (std::vector<std::string>{"Ctrl", "Status", "ErrCd", "ErrMsg"}));
        EXPECT_EQ(std::to_string(number(r, "Ctrl")) + "|" + text(r, "Status") + "|" +
                      std::to_string(number(r, "ErrCd")) + "|" + text(r, "ErrMsg"),
                  c.expected);
    }
}

TEST_F(HbaShowAll, StripSizeCodes) {
    // The code is a power of two over 512 bytes: code 7 gives 512 * 128 = 65536 bytes, shown as 64
    // KB, and code 11 gives 1 MB. The unit and the number of decimals change with the size, so
    // each form has a case.
    const struct {
        uint8_t code;
        const char* text;
    } cases[] = {{0, "512Bytes"}, {1, "1 KB"}, {7, "64 KB"}, {8, "128 KB"}, {11, "1.000 MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts each code from a fresh fake and reply.
        SetUp();
        gFake.info[1512] = c.code;
        gFake.info[1513] = c.code;
        run();
        EXPECT_EQ(text(section("Capabilities"), "Min Strip Size"), c.text);
        EXPECT_EQ(text(section("Capabilities"), "Max Strip Size"), c.text);
    }
}

// The identity sections from one controller-information record.
TEST_F(HbaShowAll, IdentityFields) {
    put16(gFake.info, 2, 0x1234); // not a chip of the family
    putText(gFake.info, 10, "C0");
    gFake.info[32] = 0x03;
    gFake.info[40] = 0xFF;
    gFake.info[104] = 0x7A;
    putText(gFake.info, 1600, "24.00.01.00");
    // The component count, followed at 184 by entries of 72 bytes with the name first and the text
    // 8 bytes later. Entry 1 therefore starts at 256 and its text at 264.
    put32(gFake.info, 180, 3);
    const char* components[][2] = {{"APP", "24.1"}, {"NVDATA", "nv-7"}, {"BIOS", "b-9"}};
    for (int i = 0; i < 3; ++i) {
        putText(gFake.info, 184 + 72 * i, components[i][0]);
        putText(gFake.info, 184 + 72 * i + 8, components[i][1]);
    }
    // The pending images have their own count and a table of the same 72-byte step, from 764.
    put32(gFake.info, 760, 2);
    putText(gFake.info, 764, "APP");
    putText(gFake.info, 764 + 72, "BIOS");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(text(section("Basics"), "Adapter Type"), " UNKNOWN(C0)");
    EXPECT_EQ(text(section("Basics"), "SAS Address"), " ff");
    EXPECT_EQ(text(section("Basics"), "PCI Address"), "00:5e:01:02");
    EXPECT_EQ(names(section("Version")),
              (std::vector<std::string>{"Firmware Package Build", "Firmware Version", "NVDATA Version",
                                        "Bios Version", "Driver Name", "Driver Version"}));
    EXPECT_EQ(text(section("Version"), "Firmware Version"), "24.1");
    EXPECT_EQ(text(section("Version"), "Driver Version"), "1.2.3");
    // One name is expected for each interface although bytes 32 and 104 both have more than one
    // bit set.
    EXPECT_EQ(text(section("PCI Version"), "Host Interface"), "PCIX");
    EXPECT_EQ(text(section("PCI Version"), "Device Interface"), "SAS-12G");
    EXPECT_EQ(number(section("PCI Version"), "Device Id"), 0x1234);
    // The names are joined without a separator, in table order.
    EXPECT_EQ(text(section("Pending Images in Flash"), "Image name"), "APPBIOS");

    // A component count past the table and pending names past 49 characters.
    SetUp();
    // The table has room for (760 - 184) / 72 = 8 entries, so a count this large has to be cut or
    // the search would run far beyond the record. No component is planted, hence the empty
    // version.
    put32(gFake.info, 180, 0x7FFFFFFF);
    put32(gFake.info, 760, 9);
    for (int i = 0; i < 8; ++i)
        putText(gFake.info, 764 + 72 * i, "ABCDEFGH");
    run();
    EXPECT_EQ(text(section("Version"), "Firmware Version"), "");
    std::string joined;
    // Six names make 48 characters; the single "A" added below brings the expected text to the
    // limit of 49.
    for (int i = 0; i < 6; ++i)
        joined += "ABCDEFGH";
    EXPECT_EQ(text(section("Pending Images in Flash"), "Image name"), joined + "A");
}

TEST_F(HbaShowAll, ProtectionInformationRowsOnlyWithItsSupport) {
    gFake.info[1956] = 0x0E; // the three types, without the support bit
    run();
    EXPECT_EQ(text(section("Supported Adapter Operations"), "Support LDPI Type1"), "<none>");
    SetUp();
    // Bit 0 is the support bit and bits 1 to 3 are the types, so 0x05 means supported with type 2
    // alone.
    gFake.info[1956] = 0x05;
    run();
    const json::Object& ops = section("Supported Adapter Operations");
    EXPECT_EQ(text(ops, "Support PI"), "Yes");
    EXPECT_EQ(text(ops, "Support LDPI Type1"), "No");
    EXPECT_EQ(text(ops, "Support LDPI Type2"), "Yes");
    EXPECT_EQ(text(ops, "Support LDPI Type3"), "No");
    std::vector<std::string> order = names(ops);
    // Places 17 and 20 leave room for the other two type rows between them, so the group must sit
    // ahead of the shield row and not at the end.
    EXPECT_EQ(order[17], "Support LDPI Type1");
    EXPECT_EQ(order[20], "Support Shield State");
}

TEST_F(HbaShowAll, SupportedDriveTypes) {
    // Bits 0 and 1 of byte 1520 stand for SAS and SATA, bit 4 of byte 2120 for NVMe. All eight
    // combinations are listed because the separators depend on which names are present.
    const struct {
        uint8_t b1520, b2120;
        const char* text;
    } cases[] = {{0x01, 0, "SAS"},
                 {0x02, 0, "SATA"},
                 {0, 0x10, "NVMe"},
                 {0x03, 0, "SAS, SATA"},
                 {0x01, 0x10, "SAS, NVMe"},
                 {0x02, 0x10, "SATA, NVMe"},
                 {0x03, 0x10, "SAS, SATA, NVMe"},
                 {0, 0, "NONE"}};
    for (const auto& c : cases) {
        SetUp();
        gFake.info[1520] = c.b1520;
        gFake.info[2120] = c.b2120;
        // The top bit alone shows that the sector count is printed as a signed number.
        put32(gFake.info, 1468, 0x80000000u);
        run();
        EXPECT_EQ(text(section("Capabilities"), "Supported Drives"), c.text);
        EXPECT_EQ(text(section("Capabilities"), "Max Data Transfer Size"), "-2147483648 sectors");
    }
}

// The properties record as the IT library answers it.
TEST_F(HbaShowAll, PoliciesBootAndDefaultsOfTheLibrarysProperties) {
    for (size_t at : {19, 20, 29, 32, 34})
        gFake.props[at] = 1;
    gFake.props[33] = 0x20;
    gFake.props[8] = 30;
    // Comes from the controller information, not from the properties: it is the spin-up number
    // expected under Boot.
    gFake.info[1992] = 6;
    run();
    const json::Object& p = section("Policies");
    const json::Array& table = static_cast<const json::Array&>(p["Policies Table"]);
    ASSERT_EQ(table.Size(), 9u);
    const json::Object& rebuild = static_cast<const json::Object&>(table[3]);
    // Both columns show the same 30, but the current value has a blank before the percent sign and
    // the default has none.
    EXPECT_EQ(text(rebuild, "Policy") + "|" + text(rebuild, "Current") + "|" + text(rebuild, "Default"),
              "Rebuild Rate|30 %|30%");
    const json::Object& flush = static_cast<const json::Object&>(table[8]);
    EXPECT_EQ(text(flush, "Current"), "0s");
    const std::pair<const char*, const char*> expected[] = {{"Drive Coercion Mode", "none"},
                                                            {"Auto Rebuild", "Off"},
                                                            {"Battery Warning", "Off"},
                                                            {"Restore HotSpare on Insertion", "Off"},
                                                            {"Reorder Host Requests", "On"},
                                                            {"Auto detect BackPlane", "SGPIO/i2c SEP"},
                                                            {"Load Balance Mode", "None"},
                                                            {"Security Key Assigned", "Off"},
                                                            {"Disable Online Controller Reset", "Off"},
                                                            {"Use drive activity for locate", "Off"}};
    for (const auto& e : expected)
        EXPECT_EQ(text(p, e.first), e.second) << e.first;
    EXPECT_EQ(number(section("Boot"), "Maximum number of direct attached drives to spin up in 1 min"), 6);
    EXPECT_EQ(text(section("Boot"), "Allow Boot with Preserved Cache"), "On");
    EXPECT_EQ(names(section("Defaults")).size(), 26u);
    // The same setting is spelled "none" under Policies and "None" here; further down it is "1GB"
    // against "1 GB". The two sections have separate texts, so a change to one must not be carried
    // to the other.
    EXPECT_EQ(text(section("Defaults"), "Coercion Mode"), "None");

    // The leak rate is stored in minutes and shown in whole hours, rounded down: 59 gives 0, 119
    // gives 1, and 65535 / 60 gives 1092. Backplane values 0 and 4 both fall to the general text.
    const struct {
        uint16_t leak;
        long hours;
        uint8_t backplane;
        const char* text;
    } cases[] = {{59, 0, 1, "disable auto detect SGPIO"},
                 {60, 1, 3, "disable both auto detect"},
                 {119, 1, 4, "SGPIO/i2c SEP"},
                 {65535, 1092, 0, "SGPIO/i2c SEP"}};
    for (const auto& c : cases) {
        SetUp();
        put16(gFake.props, 22, c.leak);
        gFake.props[30] = c.backplane;
        gFake.props[17] = 2;
        run();
        EXPECT_EQ(number(section("Policies"), "ECC Bucket Leak Rate (hrs)"), c.hours);
        EXPECT_EQ(text(section("Policies"), "Auto detect BackPlane"), c.text);
        EXPECT_EQ(text(section("Policies"), "Drive Coercion Mode"), "1GB");
        EXPECT_EQ(text(section("Defaults"), "Coercion Mode"), "1 GB");
    }
}

// An unreadable controller information empties the three settings sections
// though the properties could be read.
TEST_F(HbaShowAll, SettingsSectionsNeedTheControllerInformation) {
    gFake.failing = {{QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO}};
    run();
    for (const char* name : {"Policies", "Boot", "Defaults"})
        EXPECT_TRUE(section(name).Empty()) << name;
}

// Every section, the enclosure rows and the drive details of one command
// share one controller information and one record per device.
TEST_F(HbaShowAll, EachRecordIsAskedOnce) {
    gFake.drives = {{3, 0}, {3, 1}, {3, 2}};
    // Device 102 is also the third drive, so the enclosure row and the drive details need the same
    // record, and its count must still be 1.
    gFake.enclosures = {{102, 0}};
    run();
    EXPECT_EQ(gFake.ctrlInfoAsked, 1);
    EXPECT_EQ(gFake.pdInfoAsked, (std::map<uint16_t, int>{{100, 1}, {101, 1}, {102, 1}}));
    EXPECT_TRUE(response().Find("Physical Device Information") != response().End());

    // A failed answer is not kept: each reader asks again.
    SetUp();
    gFake.failing = {{QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO}};
    run();
    // Only more than one request is required, so the test does not depend on how many sections
    // read the record.
    EXPECT_GT(gFake.ctrlInfoAsked, 1);
}

TEST_F(HbaShowAll, EnclosureRows) {
    gFake.enclosures = {{3, 0}, {7, 2}};
    run();
    const json::Array& rows = static_cast<const json::Array&>(response()["Enclosure Information"]);
    ASSERT_EQ(rows.Size(), 2u);
    const json::Object& first = static_cast<const json::Object&>(rows[0]);
    EXPECT_EQ(names(first), (std::vector<std::string>{"EID", "State", "Slots", "PD", "PS", "Fans", "TSs",
                                                      "Alms", "SIM", "ProdID", "VendorSpecific"}));
    EXPECT_EQ(text(first, "State"), "OK");
    // The 16 planted bytes hold a tab, shown as a blank, and six trailing blanks, which are
    // dropped.
    EXPECT_EQ(text(first, "ProdID"), "BP12 plane") << "unprintable as blank, trailing blanks cut";
    EXPECT_EQ(text(first, "VendorSpecific"), "rev 7");
    EXPECT_EQ(text(static_cast<const json::Object&>(rows[1]), "State"), "Fault");

    SetUp();
    gFake.enclosures = {{3, 0}};
    gFake.enclosureInquiryFails = true;
    run();
    const json::Object& unread = static_cast<const json::Object&>(
        static_cast<const json::Array&>(response()["Enclosure Information"])[0]);
    EXPECT_EQ(text(unread, "ProdID"), "-");
    EXPECT_EQ(text(unread, "VendorSpecific"), "-");
    EXPECT_TRUE(details().Empty()) << "an unread enclosure device is no failure";
}

// Needs no fixture, because the sort works on the list it is given without asking the library.
TEST(HbaShowAllOrder, DrivesByEnclosureThenSlotEqualOnesInListOrder) {
    HX_PD_LIST list;
    std::memset(&list, 0, sizeof(list));
    // Each row is enclosure, slot, device. Devices 11 and 14 share enclosure 1 and slot 5, so they
    // show whether equal places keep their list order; 0xFFFF sorts last as the largest enclosure
    // number.
    const uint16_t places[][3] = {{2, 1, 10}, {1, 5, 11}, {1, 0, 12}, {0xFFFF, 4, 13}, {1, 5, 14}};
    list.count = 5;
    for (int i = 0; i < 5; ++i) {
        list.addr[i].enclDeviceId = places[i][0];
        list.addr[i].slotNumber = static_cast<uint8_t>(places[i][1]);
        list.addr[i].deviceId = places[i][2];
    }
    ITSwCtAlCp cp;
    ASSERT_EQ(cp.createSortedPdData(&list), 0);
    ASSERT_EQ(cp.sortedPdCount(), 5u);
    std::vector<uint16_t> order;
    for (uint32_t i = 0; i < cp.sortedPdCount(); ++i)
        order.push_back(cp.sortedPds()[i].deviceId);
    EXPECT_EQ(order, (std::vector<uint16_t>{12, 11, 14, 10, 13}));

    // The count is cut to 256 before any entry is read. The second call also replaces the five
    // drives of the first, or the count would be 261.
    list.count = 100000; // more than the list holds
    ASSERT_EQ(cp.createSortedPdData(&list), 0);
    EXPECT_EQ(cp.sortedPdCount(), 256u);
}

} // namespace
