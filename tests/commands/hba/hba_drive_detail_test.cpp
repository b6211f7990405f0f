// The detail of one device behind a host bus adapter, from records a fake HBA
// library answers: the response members, ports and counters, the tape form,
// the devices that add nothing, and the extended enclosure list it reads.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commands/hba/HbaDriveDetail.h"
#include "commands/hba/HbaLibCommands.h"
#include "output/Json.h"
#include "tests/commands/hba/HbaFixture.h"
#include "transport/abi/HxDriveRecords.h"
#include "transport/abi/HxEnclRecords.h"

namespace {

using Json = nlohmann::ordered_json;
const uint32_t kCtrlId = 5;

// The tests fill this in before a call, and the library entry both answers from it and logs the
// extended list reads in it.
struct Fake {
    // Keyed by device id; an id without a record is answered with 0x820C.
    std::map<uint16_t, HX_PD_INFO> drives;
    bool ctrlInfoFails = false;
    bool extListFlag = false;
    std::vector<uint8_t> extList;      // the whole extended list the library has
    std::vector<uint32_t> extReads;    // data sizes of the extended list reads
    std::vector<uint8_t> nvmeIdentify; // empty: the identify fails
};
Fake gFake;

uint32_t entry(QV_LIB_CMD_PARAM* r) {
    if (r->cmdType == QV_SYSTEM_CMD_TYPE)
        return 0;
    uint8_t* data = static_cast<uint8_t*>(r->pData);
    if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_CTRL_INFO) {
        if (gFake.ctrlInfoFails)
            return 0x8017;
        // This bit makes the detail ask for the extended enclosure list.
        if (gFake.extListFlag)
            data[1959] = 0x10;
        data[1506] = 0x20;
        return 0;
    }
    // The parameter byte 1 marks the extended form of the list. A request for the ordinary list
    // falls through to the invalid-command status at the end.
    if (r->cmdType == QV_CTRL_CMD_TYPE && r->cmd == QV_GET_ENCL_LIST && r->cmdParam_1b[0] == 1) {
        gFake.extReads.push_back(r->dataSize);
        // Copies no more than the caller asked for and no more than the list has, so a short first
        // read sees only the start of the list and an oversized one does not run past its end.
        std::memcpy(data, gFake.extList.data(), std::min<size_t>(r->dataSize, gFake.extList.size()));
        return 0;
    }
    if (r->cmdType == QV_PD_CMD_TYPE && r->cmd == 0) {
        auto it = gFake.drives.find(r->devId);
        if (it == gFake.drives.end())
            return 0x820C;
        std::memcpy(data, &it->second, sizeof(HX_PD_INFO));
        return 0;
    }
    if (r->cmdType == QV_PASSTHRU_CMD_TYPE && r->cmd == QV_NVME_PASSTHRU) {
        if (gFake.nvmeIdentify.empty())
            return 0x8017;
        // The identify data goes behind the first 228 bytes of the request. Its length is not
        // checked against the request, so a test must supply exactly what the caller has room for.
        std::memcpy(data + 228, gFake.nvmeIdentify.data(), gFake.nvmeIdentify.size());
        return 0;
    }
    // The SCSI command block starts at byte 12. Opcode 0x12 with a zero second byte is the
    // standard INQUIRY; requests for vital product pages have that byte set and fail, which is why
    // serial numbers come from the drive record.
    if (r->cmdType == QV_PASSTHRU_CMD_TYPE && r->cmd == QV_SCSI_PASSTHRU && data[12] == 0x12 && data[13] == 0)
        return 0; // standard INQUIRY: zeros
    return QV_ERR_INVALID_COMMAND;
}

// Builds a SAS drive with one path. Fields not set here are zero, so a test changes only what it
// is about.
HX_PD_INFO drive(uint16_t id, uint16_t encl, uint8_t slot) {
    HX_PD_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.deviceId = id;
    info.enclDeviceId = encl;
    info.slotNumber = slot;
    info.intf.deviceInterface = 2;
    info.deviceInterfaceType = 2;
    // The standard INQUIRY layout: 8 bytes of vendor, 16 of model, 4 of revision, then the serial
    // number. The padding spaces matter, as they keep each part at its offset; together they make
    // the 36 bytes copied.
    std::memcpy(info.inquiryData + 8, "KESTREL KS2400MM0129    K003SERIAL01", 36);
    // 2097152 sectors of 512 bytes are 1 GB, shown as 1.000 GB [0x200000 Sectors].
    info.rawSize = 2097152;
    info.pathCount = 1;
    info.sasAddr[0] = 0x5000c500a1b2c301ull;
    // The tests expect 4 to be shown as 12.0Gb/s and 3 as 6.0Gb/s.
    info.pdLinkSpeed = 4;
    info.otherPathLinkSpeed = 3;
    return info;
}

// The json tree as an ordered document, for comparisons.
class ToJson : public json::ConstVisitor {
public:
    // Holds the result of the latest visit, so one visitor serves one element.
    Json out;
    void Visit(const json::Array& array) override {
        Json a = Json::array();
        for (json::Array::const_iterator it = array.Begin(); it != array.End(); ++it)
            a.push_back(of(*it));
        out = a;
    }
    void Visit(const json::Object& object) override {
        Json o = Json::object();
        // The count starts again for each object. Without the number a second legend would
        // overwrite the first, because assigning to an existing key replaces its value.
        int legends = 0;
        for (json::Object::const_iterator it = object.Begin(); it != object.End(); ++it) {
            // Repeated legends are kept apart by their number.
            std::string name =
                it->name == "Legacy Message" ? it->name + " " + std::to_string(++legends) : it->name;
            o[name] = of(it->element);
        }
        out = o;
    }
    void Visit(const json::TrivialType_T<long>& n) override { out = n.Value(); }
    void Visit(const json::TrivialType_T<unsigned long long>& n) override { out = n.Value(); }
    void Visit(const json::TrivialType_T<std::string>& s) override { out = s.Value(); }
    void Visit(const json::TrivialType_T<bool>& b) override { out = b.Value(); }
    void Visit(const json::Null&) override { out = nullptr; }
    // Converts with a new visitor, so converting a child cannot disturb the array or object being
    // built around it.
    static Json of(const json::UnknownElement& e) {
        ToJson v;
        e.Accept(v);
        return v.out;
    }
};

// The ordered document keeps insertion order, so comparing the keys also checks the order of the
// members.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.push_back(it.key());
    return out;
}

class HbaDriveDetail : public hbatest::Fixture {
protected:
    HbaDriveDetail() : Fixture(kCtrlId, 0) {}
    void SetUp() override {
        gFake = Fake();
        begin(&entry);
    }
    // The members the detail appends for the device, and its result.
    Json detail(uint16_t deviceId, int* status = nullptr) {
        // Every call starts with an empty response. The adapter type is read from id at the moment
        // of the call, which lets a test switch the type between two calls.
        json::Object response;
        hba::CommandRecords records(static_cast<uint8_t>(id.getType()), kCtrlId);
        int s = hba::qvPdInfoDetail(&hba, records, &response, deviceId);
        if (status)
            *status = s;
        return ToJson::of(response);
    }
};

TEST_F(HbaDriveDetail, MembersOfADriveOutsideAnEnclosureAndOfTwoDrives) {
    gFake.drives = {{4, drive(4, 0xFFFF, 4)}, {5, drive(5, 0xFFFF, 5)}};
    // Starts at a value the checks do not expect, so a 0 must come from the call.
    int status = -2;
    Json out = detail(4, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(keys(out), (std::vector<std::string>{"Drive /c0/s4", "Legacy Message 1",
                                                   "Drive /c0/s4 - Detailed Information"}));
    EXPECT_EQ(keys(out["Drive /c0/s4 - Detailed Information"]),
              (std::vector<std::string>{"Drive /c0/s4 State", "Drive /c0/s4 Device attributes",
                                        "Drive /c0/s4 Policies/Settings", "Inquiry Data"}));
    EXPECT_EQ(out["Drive /c0/s4"].size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(out["Legacy Message 1"].get<std::string>().rfind("EID=Enclosure Device ID|", 0), 0u);
    const Json& attributes = out["Drive /c0/s4 - Detailed Information"]["Drive /c0/s4 Device attributes"];
    EXPECT_EQ(attributes.value("Raw size", ""), "1.000 GB [0x200000 Sectors]");
    EXPECT_EQ(attributes.value("SN", ""), "SERIAL01") << "the inquiry bytes when the serial page fails";
    EXPECT_EQ(attributes.value("WWN", ""), "NA");

    // Two drives into one response: a legend after each drive's table.
    json::Object response;
    // Both calls write into the same response, so the second must append and leave the first
    // drive's members alone.
    hba::CommandRecords records(kLibTypeIt, kCtrlId);
    EXPECT_EQ(hba::qvPdInfoDetail(&hba, records, &response, 4), 0);
    EXPECT_EQ(hba::qvPdInfoDetail(&hba, records, &response, 5), 0);
    EXPECT_EQ(keys(ToJson::of(response)),
              (std::vector<std::string>{"Drive /c0/s4", "Legacy Message 1",
                                        "Drive /c0/s4 - Detailed Information", "Drive /c0/s5",
                                        "Legacy Message 2", "Drive /c0/s5 - Detailed Information"}));
}

TEST_F(HbaDriveDetail, PortsCountersAndDiagnostics) {
    // A set bit in the mask makes its path passive: 1 means path 0 and 2 means path 1. The passive
    // path shows the other link speed, so with mask 1 the speeds change places: path 0 has 6.0Gb/s
    // and path 1 has 12.0Gb/s. A path count of 3 still yields two ports.
    const struct {
        uint8_t paths, broken;
        const char* ports;
    } cases[] = {
        {2, 0, R"([["Active","12.0Gb/s"],["Active","6.0Gb/s"]])"},
        {2, 1, R"([["Passive","6.0Gb/s"],["Active","12.0Gb/s"]])"},
        {3, 2, R"([["Active","12.0Gb/s"],["Passive","6.0Gb/s"]])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ports);
        HX_PD_INFO info = drive(8, 0xFFFF, 1);
        info.pathCount = c.paths;
        info.paths.passivePaths = c.broken;
        info.sasAddr[1] = 0x5000c500a1b2c302ull;
        // One four-bit half per path: the low 1 is the port of path 0, the high 3 that of path 1.
        info.connectedPortNumbers = 0x31;
        gFake.drives = {{8, info}};
        // Taken by value, because the document that detail() returns is gone at the end of the
        // statement.
        Json settings = detail(8)["Drive /c0/s1 - Detailed Information"]["Drive /c0/s1 Policies/Settings"];
        Json ports = Json::array();
        for (const Json& p : settings["Port Information"])
            ports.push_back({p["Status"], p["Linkspeed"]});
        EXPECT_EQ(ports, Json::parse(c.ports));
        EXPECT_EQ(settings["Port Information"][1]["SAS address"], "0x5000c500a1b2c302");
        EXPECT_EQ(settings["Connected Port Number"], "1(path0) 3(path1) ");
    }

    HX_PD_INFO info = drive(8, 0xFFFF, 1);
    // Bit 0 says whether there is a count and the bits above it hold the count: 11 is binary 1011
    // and shows 5, while 10 has bit 0 clear and shows no member.
    info.bbmError = 11;
    info.diagCompletion.year = 2024;
    info.diagCompletion.month = 3;
    info.diagCompletion.day = 9;
    info.diagCompletion.hour = 7;
    info.diagCompletion.minute = 5;
    info.diagCompletion.second = 0;
    gFake.drives = {{8, info}};
    Json d = detail(8)["Drive /c0/s1 - Detailed Information"];
    // The fallback of -1 makes a missing member fail the comparison.
    EXPECT_EQ(d["Drive /c0/s1 State"].value("BBM Error Count", -1), 5);
    // The date and time parts are not padded with zeros, and the line end belongs to the value.
    EXPECT_EQ(d["Drive /c0/s1 Policies/Settings"]["Successful diagnostics completion on"],
              "3-9-2024  7:5:0\n");
    gFake.drives[8].bbmError = 10;
    EXPECT_FALSE(
        detail(8)["Drive /c0/s1 - Detailed Information"]["Drive /c0/s1 State"].contains("BBM Error Count"));
}

TEST_F(HbaDriveDetail, DevicesThatAddNothingOrTheTapeForm) {
    HX_PD_INFO tape = drive(6, 2, 5);
    tape.deviceType = 1;
    tape.fwState = 0x40;
    // Device 2 names itself as its enclosure, which marks it as the enclosure's own device. Device
    // 6 is a tape drive in that enclosure.
    gFake.drives = {{2, drive(2, 2, 8)}, {6, tape}};
    int status = -2;
    EXPECT_TRUE(detail(2, &status).empty()) << "the enclosure's own device";
    EXPECT_EQ(status, 0);

    Json out = detail(6, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(keys(out), (std::vector<std::string>{"Tape Drive /c0/e2/s5"}));
    EXPECT_EQ(out["Tape Drive /c0/e2/s5"]["State"], "JBOD");
    // The padding of the 16-byte model field is kept.
    EXPECT_EQ(out["Tape Drive /c0/e2/s5"]["Model Number"], "KS2400MM0129    ");

    // begin() installs the fake only as the first library entry. It is put in both places before
    // the type changes, so that the IR3 adapter is answered as well.
    PellixItDp::resetForTest(&entry, &entry);
    id.setType(kLibTypeIr3);
    EXPECT_TRUE(detail(6, &status).empty()) << "no tape form on an IR3 adapter";
    EXPECT_EQ(status, 0);
    // Back to IT, or the empty results below could be those of the IR3 adapter instead of the
    // failing reads.
    id.setType(kLibTypeIt);

    // The device has a record, so the empty result and the status can only come from the failed
    // controller information. The unknown device 99 then shows the same for the drive read.
    gFake.ctrlInfoFails = true;
    EXPECT_TRUE(detail(6, &status).empty());
    EXPECT_EQ(status, 0x8017);
    gFake.ctrlInfoFails = false;
    EXPECT_TRUE(detail(99, &status).empty());
    EXPECT_EQ(status, 0x820C);
}

TEST_F(HbaDriveDetail, AnNvmeSerialNumberKeepsOnlyPrintableCharacters) {
    HX_PD_INFO nvme = drive(3, 0xFFFF, 3);
    nvme.intf.deviceInterface = 5;
    nvme.deviceInterfaceType = 5;
    gFake.drives = {{3, nvme}};
    // An identify structure is 4096 bytes long; its serial number starts at byte 4 and its model
    // at byte 24.
    gFake.nvmeIdentify.assign(4096, 0);
    // The literal is split because a hex escape takes every hex digit that follows it: "\x7fB04"
    // would be read as a single escape. The bytes 01, 7F and 1F must vanish, leaving QN32B0419.
    std::memcpy(gFake.nvmeIdentify.data() + 4,
                "QN\x01"
                "32\x7f"
                "B04\x1f"
                "19",
                12);
    std::memcpy(gFake.nvmeIdentify.data() + 24, "QUILLON QN3200", 14);
    Json attributes = detail(3)["Drive /c0/s3 - Detailed Information"]["Drive /c0/s3 Device attributes"];
    EXPECT_EQ(attributes["SN"], "QN32B0419");
    EXPECT_EQ(attributes["Model Number"].get<std::string>().rfind("QUILLON QN3200", 0), 0u);
}

// Builds an extended list: one entry per (device id, entry size, position kind).
std::vector<uint8_t> extList(const std::vector<std::vector<uint32_t>>& entries, uint32_t claimedTotal = 0) {
    // The first 8 bytes are the header, filled in last: the total size, then the number of
    // entries.
    std::vector<uint8_t> list(8, 0);
    for (const auto& e : entries) {
        // The entry takes up at least the fixed part even if it claims a smaller size, so the
        // writes below stay inside it.
        std::vector<uint8_t> entry(std::max<uint32_t>(e[1], QV_ENCL_INFO_EXT_FIXED), 0);
        // The claimed size is stored unchanged, which is how a test makes an entry that claims 0
        // bytes.
        std::memcpy(entry.data(), &e[1], 4);
        entry[6] = static_cast<uint8_t>(e[0]);
        // Shown later as the chassis slot ID "7".
        entry[19] = 7;
        entry[21] = static_cast<uint8_t>(e[2]);
        list.insert(list.end(), entry.begin(), entry.end());
    }
    // Zero asks for the true size; another value makes the header claim something the list does
    // not have.
    uint32_t total = claimedTotal ? claimedTotal : static_cast<uint32_t>(list.size());
    uint32_t count = static_cast<uint32_t>(entries.size());
    std::memcpy(list.data(), &total, 4);
    std::memcpy(list.data() + 4, &count, 4);
    return list;
}

TEST_F(HbaDriveDetail, TheExtendedEnclosureListIsReadAgainOnlyForMoreThanOneEntry) {
    gFake.extListFlag = true;
    gFake.drives = {{8, drive(8, 2, 1)}};
    const auto settingsOf = [&] {
        return detail(8)["Drive /c0/e2/s1 - Detailed Information"]["Drive /c0/e2/s1 Policies/Settings"];
    };
    // The header of 8 bytes and one entry of 32 make 40, the size of the first read, so nothing is
    // left to fetch.
    gFake.extList = extList({{2, 32, 2}});
    EXPECT_EQ(settingsOf().value("Chassis slot ID", ""), "7");
    EXPECT_EQ(gFake.extReads, (std::vector<uint32_t>{40})) << "one enclosure: one read";

    gFake.extReads.clear();
    // The list has 8 + 40 + 32 = 80 bytes, and the entry of enclosure 2 starts at byte 48, behind
    // the 40 bytes of the first read. The walk must also step by the size each entry gives, as the
    // first is longer than the second.
    gFake.extList = extList({{1, 40, 0}, {2, 32, 3}});
    Json attributes =
        detail(8)["Drive /c0/e2/s1 - Detailed Information"]["Drive /c0/e2/s1 Device attributes"];
    EXPECT_EQ(attributes.value("IOM Port number", ""), "NA");
    EXPECT_EQ(gFake.extReads, (std::vector<uint32_t>{40, 80})) << "again, with the size the first read gave";

    // A size beyond any list is not believed, and an entry claiming no size
    // ends the walk: the drive's enclosure is not found.
    gFake.extReads.clear();
    // The entry of enclosure 2 is present, but the one before it claims 0 bytes. A walk that went
    // on by that size would stay on the same entry until the count ran out.
    gFake.extList = extList({{1, 0, 2}, {2, 32, 2}}, 0xFFFFFFF0u);
    Json settings = settingsOf();
    EXPECT_FALSE(settings.contains("Chassis slot ID"));
    EXPECT_EQ(settings.value("Enclosure position", -1), 0);
    // Stops the test here if there was no second read, since the next line uses its size.
    ASSERT_EQ(gFake.extReads.size(), 2u);
    EXPECT_LT(gFake.extReads[1], 65536u);
}

TEST(HbaExtEnclList, TheWalkStaysInsideTheBytesRead) {
    std::vector<uint8_t> list = extList({{1, 32, 0}, {2, 32, 2}, {3, 32, 0}});
    // Enclosure 3 is the third entry, behind the header and two entries of 32 bytes, so it is
    // found at byte 72 of 104.
    const QV_ENCL_INFO_EXT* found = hba::findExtEnclEntry(list.data(), static_cast<uint32_t>(list.size()), 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(found) - list.data(), 8 + 64);
    // The same list cut inside the last entry's fixed part: it is not in the bytes read.
    EXPECT_EQ(hba::findExtEnclEntry(list.data(), static_cast<uint32_t>(list.size() - 3), 3), nullptr);
    // A count beyond the entries the list holds.
    list[4] = 9;
    // No entry has the id 7, so the search passes all three entries, and with a count of 9 only
    // the byte length can end it.
    EXPECT_EQ(hba::findExtEnclEntry(list.data(), static_cast<uint32_t>(list.size()), 7), nullptr);
}

} // namespace
