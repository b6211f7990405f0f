// The controller information of an IT adapter as a whole: image components,
// NVDATA versions, temperatures, flash size, drive support, connectors; the
// driver information; adapters that fail or run integrated-RAID firmware.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hbalib/it/QvCtrlInfo.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/port/HbaVersionReport.h"
#include "tests/hbalib/HbaTestWorld.h"

// Runs the library's information calls against simulated adapters and checks the raw bytes they
// return. A test builds a JSON world, writes it with HbaWorld, lets DiscoverCtrl fill the
// library's global controller table and then asks for records by controller id, so the world must
// be written before discovery and discovery must come before a query. Faults put into the world
// before discovery make an adapter fail as a whole, while faults written afterwards hit the later
// reads alone. The last test needs no world and feeds hand-made buffers to the text readers of the
// version report.
uint32_t DiscoverCtrl(void* list);

namespace {

using hbatest::HbaWorld;
using hbatest::Json;

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// The top byte is widened to unsigned before the shift, because shifting a byte of 0x80 or more by
// 24 would run into the sign bit of int.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
// Stops at the first zero or at the field width, so a field filled to its last byte without a
// terminator can still be read.
std::string textAt(const uint8_t* p, size_t width) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), width));
}

// Manufacturing page 7 with one entry per receptacle id.
Json connectorPage(const std::vector<uint8_t>& receptacles) {
    // A 0x24-byte head is followed by 28 bytes per entry, so twelve receptacles make 36 + 336 =
    // 372 bytes. Byte 0x20 holds the entry count, and the receptacle id sits at 0x15 within its
    // entry: that of entry 1 is byte 36 + 28 + 21 = 85.
    std::vector<uint8_t> page(0x24 + 28 * receptacles.size(), 0);
    page[0x20] = static_cast<uint8_t>(receptacles.size());
    for (size_t i = 0; i < receptacles.size(); ++i)
        page[0x24 + 28 * i + 0x15] = receptacles[i];
    Json raw = Json::object();
    raw["type"] = 9;
    raw["number"] = 7;
    raw["hex"] = sim::toHex(page.data(), page.size());
    return raw;
}

// The flags are stored low byte first at offset 8, so 0x0600 becomes 00 06. The rest of the page
// stays zero.
Json sasIoUnit1(uint16_t controlFlags) {
    std::vector<uint8_t> page(32, 0);
    page[8] = static_cast<uint8_t>(controlFlags);
    page[9] = static_cast<uint8_t>(controlFlags >> 8);
    Json raw = Json::object();
    raw["type"] = 15;
    raw["extType"] = 16;
    raw["number"] = 1;
    raw["hex"] = sim::toHex(page.data(), page.size());
    return raw;
}

// An adapter with everything the record reads.
Json fullAdapter() {
    Json adapter = hbatest::smallAdapter();
    adapter["board"] = Json::parse(R"({"name": "VEK HB-9616i", "tracer": "SP92713456"})");
    adapter["wwid"] = "0x5001D4B0C2A5F100";
    adapter["nvdata"] = Json::parse(R"({"default": "0x0E000000", "persistent": "0x0E000100"})");
    // The two sensors use different units on purpose: 212 in unit 1 has to be converted to 100,
    // while 45 in unit 2 is taken as it is.
    adapter["ioUnit7"] = Json::parse(
        R"({"pcieSpeed": 4, "iocTemperature": 212, "iocTemperatureUnits": 1, "boardTemperature": 45,
            "boardTemperatureUnits": 2})");
    adapter["images"] = Json::parse(R"({
        "firmware": {"version": "0x18000100"},
        "optionRom": [{"type": "x86", "codeRevision": "0x0727", "vendorVersion": "0x0100"},
                      {"type": "efi", "codeRevision": "0x0610"}],
        "flash": {"size": 16777216}})");
    Json phys = Json::array();
    for (int i = 0; i < 12; ++i)
        phys.push_back(Json::parse(i < 8 ? R"({"port": 0, "attachedHandle": 9})" : R"({"port": 1})"));
    adapter["phys"] = phys;
    // Receptacle ids 1 and 2 lie in the range 1..8 that sets bit 0x20 of byte 1506; the four zeros
    // do not count for it.
    adapter["pages"] = Json::array({connectorPage({1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0})});
    return adapter;
}

// Writes the world, discovers it and reads the record of the first controller. The status comes
// back through a pointer because the ASSERT macros need a void function; callers assert on it
// themselves before they look at the block.
std::vector<uint8_t> ctrlInfo(HbaWorld& w, const Json& adapter, uint32_t* status) {
    w.writeWorld(Json::array({adapter}));
    uint8_t list[260];
    EXPECT_EQ(DiscoverCtrl(list), 0u);
    // The fill pattern makes a byte the library left alone differ from one it cleared.
    std::vector<uint8_t> block(2388, 0xEE);
    *status = GetCtrlInfoFunc(hbatest::firstCtrl(), block.data());
    return block;
}

// Components start at 184 and are 72 bytes apart, with 8 bytes of name followed by 32 bytes of
// version. For k = 2 the name is at 328 and the version at 336.
std::string component(const std::vector<uint8_t>& block, int k, std::string* version) {
    *version = textAt(&block[184 + 72 * k + 8], 32);
    return textAt(&block[184 + 72 * k], 8);
}

TEST(HbaCtrlInfo, TheWholeRecord) {
    HbaWorld w;
    // Starts as a failure, so a zero afterwards must have come from the call.
    uint32_t status = 1;
    std::vector<uint8_t> block = ctrlInfo(w, fullAdapter(), &status);
    ASSERT_EQ(status, 0u);
    ASSERT_EQ(le32(&block[180]), 3u);
    const char* names[] = {"APP ", "BIOS", "NVDATA"};
    const char* versions[] = {"24.00.01.00", "07.39.01.00_06.16.00.00", "14.00.00.00 (D) 14.00.01.00 (P)"};
    for (int k = 0; k < 3; ++k) {
        std::string version;
        EXPECT_EQ(component(block, k, &version), names[k]);
        EXPECT_EQ(version, versions[k]);
    }
    EXPECT_EQ(block[107], 4);
    EXPECT_EQ(block[1993], 100);
    EXPECT_EQ(block[1994], 45);
    // Bit 0x04 says that the controller temperature in byte 1993 is valid, bit 0x08 the same of
    // the board temperature in byte 1994.
    EXPECT_EQ(block[1457] & 0x0C, 0x0C);
    // The flash size is given in units of 1 MiB: 16777216 / 1048576 = 16.
    EXPECT_EQ(le16(&block[1490]), 16);
    EXPECT_EQ(block[1520], 0x03); // SAS and SATA
    EXPECT_EQ(block[1506], 0x40 | 0x20 | 0x04);
    EXPECT_EQ(block[111], 12);
    EXPECT_EQ(textAt(&block[1344], 16), "VEK HB-9616i");
    EXPECT_EQ(textAt(&block[1424], 32), "SP92713456");
    EXPECT_EQ(block[1555], 1);
    EXPECT_EQ(block[1569], 0x20);
    EXPECT_EQ(block[2384], 0); // beyond the record
    for (size_t i : {size_t(8), size_t(1000), size_t(2000)})
        EXPECT_EQ(block[i], 0) << i; // zeroed, not the caller's bytes

    // The command copies only what the caller asked for, status unchanged.
    std::vector<uint8_t> out(200, 0xEE);
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.ctrlId = hbatest::firstCtrl();
    // Far less than the full record: bytes 0 to 99 must match the block and byte 100 must keep its
    // pattern.
    plcp.dataSize = 100;
    plcp.pData = out.data();
    EXPECT_EQ(GetCtrlInfo(&plcp), 0u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 100, block.begin()));
    EXPECT_EQ(out[100], 0xEE);
    plcp.pData = nullptr;
    EXPECT_EQ(GetCtrlInfo(&plcp), 0x800Bu);
}

TEST(HbaCtrlInfo, TemperaturesByUnit) {
    // Unit 1 is converted from Fahrenheit and limited to 0..254: 500 would be 260 and becomes 254,
    // 20 would be below zero and becomes 0. Unit 2 is taken as Celsius, where 0x1FF ends as 0xFF
    // and still counts as valid, so the valid bit and not the value tells whether there is a
    // reading. Unit 0 means no reading.
    const struct {
        int value, units, expected;
        bool valid;
    } cases[] = {{212, 1, 100, true}, {500, 1, 254, true},    {20, 1, 0, true},
                 {45, 2, 45, true},   {0x1FF, 2, 0xFF, true}, {77, 0, 0xFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Json adapter = fullAdapter();
        adapter["ioUnit7"]["iocTemperature"] = c.value;
        adapter["ioUnit7"]["iocTemperatureUnits"] = c.units;
        // The board sensor has no unit in these cases, so its byte must be 0xFF and its bit clear
        // whatever the controller sensor reports.
        adapter["ioUnit7"]["boardTemperatureUnits"] = 0;
        HbaWorld w;
        uint32_t status = 1;
        std::vector<uint8_t> block = ctrlInfo(w, adapter, &status);
        ASSERT_EQ(status, 0u);
        EXPECT_EQ(block[1993], c.expected);
        EXPECT_EQ((block[1457] & 0x04) != 0, c.valid);
        EXPECT_EQ(block[1994], 0xFF);
        EXPECT_EQ(block[1457] & 0x08, 0);
    }
}

TEST(HbaCtrlInfo, BootImageComponentAndNvdataText) {
    const struct {
        const char* optionRom;
        const char* nvdata;
        uint32_t count;
        const char* bios;
        const char* nvdataText;
    } cases[] = {
        {R"([{"type": "x86"}])", R"({"default": "0x0E000100"})", 2, nullptr, "14.00.01.00"},
        {R"([{"type": "efi", "codeRevision": "0x0610"}])",
         R"({"default": "0x0E000100", "persistent": "0x0E000100"})", 3, "_06.16.00.00", "14.00.01.00"},
        {R"([{"type": "fcode", "text": "@(#)FCode Version 0.01.35.69"}])", R"({"default": "0x01020304"})", 3,
         "__00012345", "01.02.03.04"},
        {R"([{"type": "x86", "codeRevision": "0x0727", "vendorVersion": "0x0100"}])", R"({})", 3,
         "07.39.01.00", "00.00.00.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.optionRom);
        Json adapter = fullAdapter();
        adapter["images"]["optionRom"] = Json::parse(c.optionRom);
        adapter["nvdata"] = Json::parse(c.nvdata);
        HbaWorld w;
        uint32_t status = 1;
        std::vector<uint8_t> block = ctrlInfo(w, adapter, &status);
        ASSERT_EQ(status, 0u);
        EXPECT_EQ(le32(&block[180]), c.count);
        std::string version;
        int nvdataAt = 1;
        if (c.bios) {
            EXPECT_EQ(component(block, 1, &version), "BIOS");
            EXPECT_EQ(version, c.bios);
            nvdataAt = 2;
        }
        EXPECT_EQ(component(block, nvdataAt, &version), "NVDATA");
        EXPECT_EQ(version, c.nvdataText);
    }
}

TEST(HbaCtrlInfo, DriveSupportFlashSizeAndConnectors) {
    // The result depends on bits 9 and 10 of the control flags: neither set gives 0x03, bit 9
    // gives 0x01, bit 10 gives 0x02 and both together give 0x01 again. 0x09FF sets many other bits
    // but not these two, so it must give 0x03 like 0x0000.
    const struct {
        uint16_t controlFlags;
        uint8_t support;
    } cases[] = {{0x0000, 0x03}, {0x0200, 0x01}, {0x0400, 0x02}, {0x0600, 0x01}, {0x09FF, 0x03}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controlFlags);
        Json adapter = fullAdapter();
        // Receptacles 0 and 9 are the neighbours just outside the accepted range 1..8.
        adapter["pages"] = Json::array({connectorPage({0, 9}), sasIoUnit1(c.controlFlags)});
        adapter["images"].erase("flash");
        HbaWorld w;
        uint32_t status = 1;
        std::vector<uint8_t> block = ctrlInfo(w, adapter, &status);
        ASSERT_EQ(status, 0u);
        EXPECT_EQ(block[1520], c.support);
        EXPECT_EQ(block[1506] & 0x20, 0); // no receptacle in 1..8
        EXPECT_EQ(le16(&block[1490]), 0); // no flash size: the field stays 0
    }
    // A page 7 that claims more entries than it holds is read as far as it goes.
    Json adapter = fullAdapter();
    Json page = connectorPage({0});
    std::vector<uint8_t> bytes = sim::hexBytes(page["hex"]);
    // The page is 64 bytes long and holds one entry, while 200 entries would need 36 + 5600 bytes.
    // The reader has to stop at the page length and not at the count.
    bytes[0x20] = 200;
    page["hex"] = sim::toHex(bytes.data(), bytes.size());
    adapter["pages"] = Json::array({page});
    HbaWorld w;
    uint32_t status = 1;
    std::vector<uint8_t> block = ctrlInfo(w, adapter, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(block[1506] & 0x20, 0);
}

TEST(HbaCtrlInfo, AFailedReadEndsTheRecordWithItsStatus) {
    // An adapter status is returned as 0x4000 plus the IOC status, so 0x0022 becomes 0x4022. The
    // first case has no fault text; there the option ROM image is taken away, which gives 0x4007.
    const struct {
        const char* what;
        const char* fault;
        uint32_t status;
    } cases[] = {
        {"option ROM region", nullptr, 0x4007},
        {"IO unit page 0", R"({"pageType": 0, "pageNumber": 0, "iocStatus": "0x0022"})", 0x4022},
        {"IO unit page 7", R"({"pageType": 0, "pageNumber": 7, "iocStatus": "0x0022"})", 0x4022},
        {"manufacturing page 7", R"({"pageType": 9, "pageNumber": 7, "iocStatus": "0x0022"})", 0x4022},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json adapter = fullAdapter();
        HbaWorld w;
        w.writeWorld(Json::array({adapter}));
        uint8_t list[260];
        // Discovery runs on the healthy adapter first. With the fault already in the world it
        // could fail there, and the test would see the status of discovery instead of that of the
        // record's own read.
        ASSERT_EQ(DiscoverCtrl(list), 0u);
        if (c.fault)
            adapter["faults"] = Json::array({Json::parse(c.fault)});
        else
            adapter["images"].erase("optionRom");
        w.writeWorld(Json::array({adapter}));
        std::vector<uint8_t> block(2388);
        EXPECT_EQ(GetCtrlInfoFunc(hbatest::firstCtrl(), block.data()), c.status);
        EXPECT_EQ(textAt(&block[1344], 16), "VEK HB-9616i"); // filled as far as it came
    }
}

TEST(HbaCtrlInfo, DriverInformation) {
    Json adapter = fullAdapter();
    // The text is split at the dash: the part before it goes into the 20-byte field at 40, the
    // part after it into the 32-byte field at 60.
    adapter["driverVersion"] = "19.00.00.00-1vek";
    HbaWorld w;
    w.writeWorld(Json::array({adapter}));
    uint8_t list[260];
    ASSERT_EQ(DiscoverCtrl(list), 0u);
    std::vector<uint8_t> out(120, 0xEE);
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.ctrlId = hbatest::firstCtrl();
    plcp.pData = out.data();
    // One byte less than the 112-byte record is refused before anything is written, as the
    // untouched first byte shows.
    plcp.dataSize = 111;
    EXPECT_EQ(GetDriverInfo(&plcp), 0x800Cu);
    EXPECT_EQ(out[0], 0xEE);
    plcp.dataSize = 112;
    EXPECT_EQ(GetDriverInfo(&plcp), 0u);
    EXPECT_EQ(textAt(&out[12], 16), "VMkernel");
    EXPECT_EQ(textAt(&out[28], 12), "7.0");
    EXPECT_EQ(textAt(&out[40], 20), "19.00.00.00");
    EXPECT_EQ(textAt(&out[60], 32), "1vek");
    EXPECT_EQ(out[112], 0xEE);

    // The driver does not answer: its status, the OS fields still filled.
    adapter["faults"] = Json::parse(R"([{"callback": "IOC_INFO", "status": "EIO"}])");
    w.writeWorld(Json::array({adapter}));
    // The pattern is renewed so that a zero at byte 40 proves the driver field was cleared and is
    // not left over from the earlier call.
    std::fill(out.begin(), out.end(), 0xEE);
    EXPECT_NE(GetDriverInfo(&plcp), 0u);
    EXPECT_EQ(textAt(&out[12], 16), "VMkernel");
    EXPECT_EQ(out[40], 0);
}

// IOC facts failing for one adapter and integrated-RAID firmware on another:
// both stay listed without protocol or device cache; the first is failed,
// answering the failure of its step to every command.
TEST(HbaCtrlInfo, AdaptersThatCannotBeBroughtUpStayListed) {
    Json failing = fullAdapter();
    failing["faults"] = Json::parse(R"([{"function": "0x03", "status": "EIO"}])");
    Json raid = fullAdapter();
    raid["iocFacts"]["iocCapabilities"] = "0x007A95DC"; // bit 12: integrated RAID
    Json good = fullAdapter();
    HbaWorld w;
    w.writeWorld(Json::array({failing, raid, good}));
    uint8_t list[260];
    ASSERT_EQ(DiscoverCtrl(list), 0u);
    EXPECT_EQ(le32(list), 3u);
    // Both tables follow the order of the adapters in the world: failing, RAID, good.
    const uint8_t protocols[] = {0, 0, 2};
    const uint32_t devices[] = {0, 0, 4};
    for (uint32_t i = 0; i < 3; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(&gQVSystemIT, i);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->protocol, protocols[i]) << i;
        EXPECT_EQ(GetDeviceCount(&ctrl->pdInfo), devices[i]) << i;
    }
    std::vector<uint8_t> block(2388);
    // The RAID adapter is listed without devices but is not failed, so its record is still built
    // with status 0.
    EXPECT_EQ(GetCtrlInfoFunc(hbatest::firstCtrl() + 1, block.data()), 0u);
    EXPECT_EQ(le16(&block[1478]), 0); // no device cache
    EXPECT_EQ(GetCtrlInfoFunc(hbatest::firstCtrl(), block.data()), QV_ERR_IOCTL_FAILED);
    EXPECT_EQ(GetCtrlByIndex(&gQVSystemIT, 0)->failedStatus, QV_ERR_IOCTL_FAILED);
    // ValidateInput has to return the stored failure for the first adapter and let the third one
    // through, so one failed adapter does not block the others.
    QV_LIB_CMD_PARAM record{};
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.ctrlId = hbatest::firstCtrl();
    EXPECT_EQ(ValidateInput(&record), QV_ERR_IOCTL_FAILED);
    record.ctrlId = hbatest::firstCtrl() + 2;
    EXPECT_EQ(ValidateInput(&record), 0u);
}

// The version report of initialisation: the driver information of the first
// adapter and the image components of each (none for an adapter that failed
// discovery, which is not asked), without writing anything to an adapter.
TEST(HbaCtrlInfo, TheVersionReport) {
    const std::vector<std::string> head = {"Library version :07.0906.0200.0000\n",
                                           "OS Name : VMkernel   OS Version : 7.0\n"};
    {
        HbaWorld w;
        w.writeWorld(Json::array());
        uint8_t list[260];
        ASSERT_EQ(DiscoverCtrl(list), 0u);
        // Drops the requests of discovery, so the journal checked below holds just those of the
        // report.
        w.clearJournal();
        std::vector<std::string> expected = head;
        expected.push_back("Driver Name :    Driver Version : \n");
        EXPECT_EQ(VersionReportLines(), expected);
        EXPECT_TRUE(w.journal().empty());
    }
    Json adapter = fullAdapter();
    adapter["driverVersion"] = "19.00.00.00-1vek";
    Json unreadable = fullAdapter();
    unreadable["driverVersion"] = "18.00.00.00-2vek";
    // The failing IOC page makes discovery give up on this adapter with 0x4022. The report then
    // prints its controller line without components.
    unreadable["faults"] =
        Json::parse(R"([{"pageType": 1, "pageNumber": 0, "action": 1, "iocStatus": "0x0022"}])");
    HbaWorld w;
    w.writeWorld(Json::array({adapter, unreadable}));
    uint8_t list[260];
    ASSERT_EQ(DiscoverCtrl(list), 0u);
    w.clearJournal();
    std::vector<std::string> expected = head;
    // The name APP carries a blank of its own, which is why five blanks follow it where the other
    // names have four.
    expected.insert(expected.end(),
                    {"Driver Name : 19.00.00.00   Driver Version : 1vek\n", "PrintVersions: Controller 0",
                     "PrintVersions: ImageComponent[0] => Name : APP     Version : 24.00.01.00",
                     "PrintVersions: ImageComponent[1] => Name : BIOS    Version : 07.39.01.00_06.16.00.00",
                     "PrintVersions: ImageComponent[2] => Name : NVDATA    Version : 14.00.00.00 (D) "
                     "14.00.01.00 (P)",
                     "PrintVersions: Controller 1"});
    EXPECT_EQ(VersionReportLines(), expected);
    std::vector<Json> journal = w.journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0]["name"], "IOC_INFO");
    EXPECT_EQ(journal[0]["adapter"], 0);
    size_t secondAdapter = 0;
    for (const Json& line : journal) {
        EXPECT_FALSE(line.value("name", "") == "IOC_INFO" && line.value("adapter", -1) == 1);
        // Actions 2 and 4 would change an adapter's pages. Lines without an action read as -1 and
        // pass.
        const int action = line.value("action", -1);
        EXPECT_TRUE(action != 2 && action != 4) << line.dump();
        secondAdapter += line.value("adapter", -1) == 1 ? 1 : 0;
    }
    // The second adapter failed discovery (its IOC page 0): it is not asked.
    EXPECT_EQ(secondAdapter, 0u);
    EXPECT_EQ(GetCtrlByIndex(&gQVSystemIT, 1)->failedStatus, 0x4022u);
}

// The texts end at their zero, at the next field or at the end of what was
// read; components beyond the record are not read.
TEST(HbaCtrlInfo, VersionReportTextsStayInsideTheirRecords) {
    // No zero anywhere, so each text must end at its field width: 16, 12, 20 and 32 bytes.
    std::vector<uint8_t> driver(112, 'x');
    HbaVersionFacts facts;
    HbaReadDriverTexts(driver.data(), 112, &facts);
    EXPECT_EQ(facts.osName, std::string(16, 'x'));
    EXPECT_EQ(facts.osVersion, std::string(12, 'x'));
    EXPECT_EQ(facts.driverName, std::string(20, 'x'));
    EXPECT_EQ(facts.driverVersion, std::string(32, 'x'));
    // With 50 bytes read, the driver name at 40 keeps 10 of its 20 bytes and the version at 60 is
    // out of reach. The same facts object is used again, so the old version text must be replaced
    // by an empty one.
    HbaReadDriverTexts(driver.data(), 50, &facts);
    EXPECT_EQ(facts.driverName, std::string(10, 'x'));
    EXPECT_EQ(facts.driverVersion, "");

    struct Case {
        const char* what;
        uint32_t size, count;
        size_t read;
    };
    // The full record has room for (2388 - 184) / 72 = 30 whole entries, which limits a count of
    // 1000. One entry ends at 184 + 72 = 256, so 255 bytes hold none, and 100 bytes do not even
    // reach the count at 180.
    const Case cases[] = {
        {"as counted", 2388, 2, 2},
        {"a count beyond the record", 2388, 1000, 30},
        {"a record too short for one entry", 255, 1, 0},
        {"a record without the count", 100, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> info(2388, 'v');
        for (int i = 0; i < 4; ++i)
            info[180 + i] = static_cast<uint8_t>(c.count >> (8 * i));
        std::vector<HbaImageComponent> components = HbaReadImageComponents(info.data(), c.size);
        ASSERT_EQ(components.size(), c.read);
        for (const HbaImageComponent& component : components) {
            EXPECT_EQ(component.name, std::string(8, 'v'));
            EXPECT_EQ(component.version, std::string(32, 'v'));
        }
    }
}

} // namespace
