// Enclosure services of the IT library against the simulated enclosure
// processor: configuration and status blocks and their sizes, thresholds,
// shutdown, and enclosure pages that do not fit what they announce.
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "hbalib/it/QvEnclosure.h"
#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvStatus.h"
#include "hbalib/port/HbaRequestCache.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "transport/abi/HbaLibEntries.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

// Id that routes a command to the controller whose state the library keeps in
// gQVSystemIT.ctrls[0]. The last monitor test asks with 0x05000009 instead and gets
// QV_ERR_NULL_POINTER.
const uint32_t kCtrl = 0x05000000;

// The enclosure processor of the small adapter (handle 14, enclosure 2)
// with 12 slots, 2 power supplies, 3 fans, 2 temperature sensors, an alarm
// and a SIM.
Json sesAdapter(const Json& ses = Json()) {
    // A null argument selects the default description below. The hand-checked sizes of the tests
    // rest on its 12 + 2 + 3 + 2 + 1 + 1 = 21 elements, so changing it moves 196, the entry
    // indexes and the page lengths as well.
    Json adapter = hbatest::smallAdapter();
    Json description = ses.is_null() ? Json::parse(R"({
      "slots": 12,
      "powerSupplies": [{}, {"off": true, "acFail": true}],
      "fans": [{"speedCode": 3}, {"speedCode": 5}, {"fail": true}],
      "temperatureSensors": [{"temperature": 30}, {"temperature": 55, "highWarning": 50}],
      "alarms": 1, "sims": 1})")
                                     : ses;
    // Devices are matched by handle here, while the tests later reach the same processor as
    // devices[3]; both must keep naming the same device when smallAdapter changes.
    for (Json& device : adapter["devices"])
        if (device["handle"] == 14)
            device["ses"] = description;
    return adapter;
}

// Finds the enclosure processor in the library's own device cache: it is the entry that names
// itself as its enclosure, whereas a drive names another device. Returns 0xFFFF when no entry
// does.
uint16_t enclosureDevice() {
    CQvITPDInfo& cache = gQVSystemIT.ctrls[0].pdInfo;
    for (uint32_t i = 0; i < cache.m_count; ++i)
        if (cache.m_pdInfo[i].DeviceId == cache.m_pdInfo[i].EnclDeviceId)
            return cache.m_pdInfo[i].DeviceId;
    return 0xFFFF;
}

// Order matters: discovery reads the world file, so that is written first, and the journal is
// cleared after discovery so that it holds nothing but what the command under test sends.
void start(HbaWorld& w, const Json& adapter) {
    w.writeWorld(Json::array({adapter}));
    w.discover();
    w.clearJournal();
    std::memset(gQVEventCount, 0, sizeof(gQVEventCount)); // no record of an earlier test
}

struct Command {
    uint32_t status;
    uint32_t dataSize;
};

// Sends one enclosure command and returns its status with the data size as the library left it,
// which for the status commands is the size the caller should offer. A dataSize of 0 stands for
// the whole vector; a smaller value than the vector lets a test see whether bytes past the
// announced size were touched.
Command send(uint8_t cmd, std::vector<uint8_t>& data, uint16_t devId, uint32_t dataSize = 0,
             uint8_t param = 0) {
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_ENCL_CMD_TYPE;
    plcp.cmd = cmd;
    plcp.ctrlId = kCtrl;
    plcp.devId = devId;
    plcp.cmdParam_1b[0] = param;
    plcp.dataSize = dataSize ? dataSize : static_cast<uint32_t>(data.size());
    plcp.pData = data.data();
    uint32_t status = ProcessLibCommandIT(&plcp);
    return {status, plcp.dataSize};
}

// Copies the value out because fields such as the 16-bit words of the lists need not be aligned
// for T. Nothing checks the range: offset + sizeof(T) must lie inside the block.
template <typename T> T get(const std::vector<uint8_t>& block, size_t offset) {
    T value;
    std::memcpy(&value, block.data() + offset, sizeof(value));
    return value;
}

// Keeps the SCSI commands in the order they were sent and drops journal lines without a "cdb",
// such as those of other requests.
std::vector<std::string> cdbs(const HbaWorld& w) {
    std::vector<std::string> out;
    for (const Json& line : w.journal())
        if (line.contains("cdb"))
            out.push_back(line["cdb"].get<std::string>());
    return out;
}

// Entry i of a status block: {status code, byte 3 of the element}.
std::pair<uint32_t, uint8_t> entry(const std::vector<uint8_t>& block, size_t header, size_t i) {
    // An entry is 8 bytes: the four element bytes as received, then the status code as a 32-bit
    // word. With a 28-byte header, entry 2 starts at 44, its byte 3 is at 47 and its code at 48.
    return {get<uint32_t>(block, header + 8 * i + 4), block[header + 8 * i + 3]};
}

} // namespace

// The header is a total size and six counts, 4 + 6 x 4 = 28 bytes. A caller may therefore ask
// twice: once with 28 bytes to learn the size, then with a block of that size.
TEST(ItEnclosure, APlainStatusBufferOfTheHeaderSizeLearnsTheSizeItNeeds) {
    HbaWorld w;
    start(w, sesAdapter());
    uint16_t encl = enclosureDevice();
    ASSERT_EQ(encl, 2);
    std::vector<uint8_t> block(28, 0);
    Command c = send(QV_GET_ENCL_STATUS, block, encl);
    EXPECT_EQ(c.status, 0u);
    EXPECT_EQ(c.dataSize, 196u) << "28 + 8 x 21";
    EXPECT_EQ(get<uint32_t>(block, 0), 196u);
    // The counts come in the fixed order slots, power supplies, fans, temperature sensors, alarms,
    // SIMs, and the entries that follow the header keep the same order.
    const uint32_t counts[6] = {12, 2, 3, 2, 1, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(get<uint32_t>(block, 4 + 4 * i), counts[i]) << i;
    EXPECT_EQ(cdbs(w), std::vector<std::string>({"1c 01 01 07 f0 00"})) << "no status page for a header";

    // Clearing the journal also starts a new run for the request cache, which is why the
    // configuration page shows up again in the commands of the second call.
    w.clearJournal();
    // A filler of EEh instead of zeros makes a byte the library failed to write differ from a
    // written zero.
    block.assign(196, 0xEE);
    c = send(QV_GET_ENCL_STATUS, block, encl);
    ASSERT_EQ(c.status, 0u);
    EXPECT_EQ(c.dataSize, 196u);
    EXPECT_EQ(cdbs(w), std::vector<std::string>({"1c 01 01 07 f0 00", "1c 01 02 08 00 00"}));
    // Slots 0 and 1 hold the two drives; the other slots are empty.
    EXPECT_EQ(entry(block, 28, 0).first, 1u);
    // Entry indexes run on across the groups: slots 0 to 11, power supplies 12 and 13, fans 14 to
    // 16, temperature sensors 17 and 18, the alarm 19 and the SIM 20. Code 1 is OK and 5 is not
    // installed.
    EXPECT_EQ(entry(block, 28, 1).first, 1u);
    EXPECT_EQ(entry(block, 28, 2).first, 5u);
    EXPECT_EQ(entry(block, 28, 11).first, 5u);
    // Power supplies: OFF and AC FAIL of the second.
    EXPECT_EQ(entry(block, 28, 12).second, 0x20);
    // 12h is the OFF bit (10h) with the AC FAIL bit (02h); the first supply, which runs, shows the
    // requested-on bit 20h alone.
    EXPECT_EQ(entry(block, 28, 13).second, 0x12);
    // Fans, then temperature sensors (the second above its warning threshold).
    EXPECT_EQ(entry(block, 28, 15).second, 0x25);
    // 63h is FAIL (40h), requested on (20h) and speed code 3, with status 2 for critical. The fan
    // before it reads 25h: requested on with the speed code 5 of its description.
    EXPECT_EQ(entry(block, 28, 16), std::make_pair(2u, uint8_t(0x63)));
    EXPECT_EQ(entry(block, 28, 17), std::make_pair(1u, uint8_t(0x00)));
    // 55 degrees is above the warning limit of 50, so the status is 3, noncritical, and byte 3 has
    // the over-temperature warning bit 04h without the failure bit 08h.
    EXPECT_EQ(entry(block, 28, 18), std::make_pair(3u, uint8_t(0x04)));
    EXPECT_EQ(block[28 + 8 * 18 + 2], 55 + 20) << "the element bytes as the enclosure sent them";
    EXPECT_EQ(entry(block, 28, 19).first, 1u) << "alarm";
    EXPECT_EQ(entry(block, 28, 20).first, 1u) << "SIM";
}

TEST(ItEnclosure, TheExtendedStatusWritesItsHeaderOnlyAsFarAsTheBuffer) {
    HbaWorld w;
    // The two keys give two element types: "deviceSlots" makes elements of type 01h and "slots"
    // makes array device slots of type 17h. Having both shows how the extended block tells them
    // apart.
    Json ses = Json::parse(R"({"deviceSlots": 4, "slots": 4, "powerSupplies": 2,
                               "voltageSensors": [{"voltage": 1234}]})");
    start(w, sesAdapter(ses));
    // The vector has 64 bytes but the command announces 40, so bytes 40 to 63 act as a guard area.
    std::vector<uint8_t> block(64, 0xEE);
    Command c = send(QV_GET_ENCL_STATUS_EX, block, 2, 40);
    ASSERT_EQ(c.status, 0u);
    // 132 + 8 x 11 = 220. The 4 array device slots are part of the size, although no entries are
    // written for them, so a caller reserves 32 bytes that stay as they were.
    const uint32_t size = 132 + 8 * (4 + 4 + 2 + 1);
    EXPECT_EQ(c.dataSize, size);
    EXPECT_EQ(get<uint32_t>(block, 0), size);
    // The extended header has one count byte per element type at offset 5 + type: type 01h is at
    // 6, type 02h at 7, type 12h at 23 and type 17h at 28.
    EXPECT_EQ(block[6], 4) << "device slots (01h)";
    EXPECT_EQ(block[7], 2) << "power supplies";
    EXPECT_EQ(block[39], 0) << "inside the buffer: cleared";
    EXPECT_EQ(block[40], 0xEE) << "past the buffer: untouched";

    block.assign(size, 0xEE);
    c = send(QV_GET_ENCL_STATUS_EX, block, 2);
    ASSERT_EQ(c.status, 0u);
    EXPECT_EQ(block[5 + 0x12], 1) << "voltage sensors";
    EXPECT_EQ(block[5 + 0x17], 4) << "array device slots are counted";
    // Groups in type order: 4 device slots, 2 power supplies, the voltage
    // sensor (in host order), the 4 array slots (counted, not written).
    EXPECT_EQ(get<uint32_t>(block, 132 + 4), 1u);
    EXPECT_EQ(get<uint32_t>(block, 132 + 8 * 4 + 4), 1u);
    // The voltage is entry 6, after 4 device slots and 2 power supplies, and its value is the word
    // at bytes 2 and 3 of the entry. The enclosure sends it high byte first, so a plain copy would
    // not read 1234.
    EXPECT_EQ(get<uint16_t>(block, 132 + 8 * 6 + 2), 1234);
    // Entry 7 would be the first array device slot. The filler is still there, which shows that
    // the writer stopped after the voltage sensor.
    EXPECT_EQ(block[132 + 8 * 7], 0xEE);
}

// The world's signed element values at the ends of their fields: a
// temperature is its byte less 20 (-20..235), a voltage a signed 16-bit number.
TEST(ItEnclosure, SignedElementValuesReadAtTheEndsOfTheirFields) {
    HbaWorld w;
    // The high thresholds of the second sensor are raised to 235 so that its reading equals them.
    // The expected OK status then shows that a reading must exceed a threshold to count.
    start(w, sesAdapter(Json::parse(R"({
      "temperatureSensors": [{"temperature": -20},
                             {"temperature": 235, "highCritical": 235, "highWarning": 235}],
      "voltageSensors": [{"voltage": -32768}, {"voltage": 32767}]})")));
    std::vector<uint8_t> block(132 + 8 * 4, 0xEE);
    ASSERT_EQ(send(QV_GET_ENCL_STATUS_EX, block, 2).status, 0u);
    EXPECT_EQ(block[132 + 2], 0) << "-20 degrees";
    // 03h holds both under-temperature bits, failure (02h) and warning (01h), and the failure
    // makes the status critical.
    EXPECT_EQ(entry(block, 132, 0), std::make_pair(2u, uint8_t(0x03))) << "below both low thresholds";
    EXPECT_EQ(block[132 + 8 + 2], 255) << "235 degrees";
    EXPECT_EQ(entry(block, 132, 1), std::make_pair(1u, uint8_t(0x00))) << "at its high thresholds";
    // The voltage entries come after the two temperature entries, at indexes 2 and 3. They are
    // read as int16_t, since -32768 would otherwise appear as 32768.
    EXPECT_EQ(get<int16_t>(block, 132 + 8 * 2 + 2), -32768);
    EXPECT_EQ(get<int16_t>(block, 132 + 8 * 3 + 2), 32767);
}

TEST(ItEnclosure, TheConfigurationBlockGivesItsHeaderAloneToASmallBuffer) {
    HbaWorld w;
    start(w, sesAdapter());
    std::vector<uint8_t> block(2048, 0xEE);
    // The vector is 2048 bytes but 2047 are announced: one byte too few for the page, so the
    // 16-byte header is filled in and the page left out. The call still succeeds.
    ASSERT_EQ(send(QV_GET_ENCL_CONFIG, block, 2, 2047).status, 0u);
    uint32_t end = get<uint32_t>(block, 0);
    EXPECT_EQ(get<uint32_t>(block, 4), 0u) << "a descriptor of 36 bytes";
    // Six element types with a 4-byte type descriptor header each. The next field is the total
    // length of the type texts, which the simulator takes from the key names of the description.
    EXPECT_EQ(get<uint32_t>(block, 8), 6u * 4);
    EXPECT_EQ(get<uint32_t>(block, 12),
              std::string("slotspowerSuppliesfanstemperatureSensorsalarmssims").size());
    EXPECT_EQ(block[16], 0xEE);
    ASSERT_EQ(send(QV_GET_ENCL_CONFIG, block, 2, 2048).status, 0u);
    EXPECT_EQ(block[16], 0x01);
    // The first header word is the offset of the page's last byte. The page starts at 16 and is
    // its length field plus 4 bytes long, so it ends at 16 + length + 4 - 1 = length + 19.
    EXPECT_EQ(end, ((block[18] << 8) | block[19]) + 19u);
    // Offset 64 is 16 bytes of block header, 8 of page header and 40 of enclosure descriptor (4 +
    // 36). The type found there is an array device slot.
    EXPECT_EQ(block[64], 0x17) << "the first type descriptor header";

    // One byte below the header size. This call fails on its size, while the two after it offer a
    // full block and fail on the device instead: id 0 exists but is no enclosure, id 77 does not
    // exist.
    std::vector<uint8_t> small(15, 0);
    EXPECT_EQ(send(QV_GET_ENCL_CONFIG, small, 2).status, QV_ERR_INCORRECT_DATA_SIZE);
    EXPECT_EQ(send(QV_GET_ENCL_CONFIG, block, 0).status, QV_ERR_INVALID_COMMAND) << "a drive";
    EXPECT_EQ(send(QV_GET_ENCL_CONFIG, block, 77).status, QV_ERR_DEVICE_NOT_PRESENT);
}

TEST(ItEnclosure, AThresholdIsSetOnlyStrictlyInsideTheCriticalValues) {
    // Thresholds are given as the enclosure encodes them, degrees + 20. The critical values 60 and
    // 0 are thus 80 and 20, and a request must stay between 21 and 79. The scsi column tells how
    // far a request got: 0 commands, 2 reads, or 2 reads and the write.
    struct Case {
        const char* name;
        uint8_t type;
        uint8_t high, low;
        uint32_t status;
        size_t scsi;
    } cases[] = {
        {"not a temperature sensor: refused before any SCSI", 3, 60, 30, QV_ERR_INVALID_PARAM, 0},
        {"high warning equal to high critical", 4, 80, 30, QV_ERR_INVALID_PARAM, 2},
        {"low warning equal to low critical", 4, 70, 20, QV_ERR_INVALID_PARAM, 2},
        {"inside", 4, 79, 21, 0, 3},
    };
    for (const Case& k : cases) {
        HbaWorld w;
        start(w, sesAdapter());
        std::vector<uint8_t> data(32, 0);
        data[0] = k.high;
        data[1] = k.low;
        // The parameter byte carries the element type; 4 is the temperature sensor and 3 the fan.
        EXPECT_EQ(send(QV_SET_ENCL_ELEMENT, data, 2, 0, k.type).status, k.status) << k.name;
        std::vector<std::string> sent = cdbs(w);
        EXPECT_EQ(sent.size(), k.scsi) << k.name;
        // A refused request sent no threshold page, so there is no third command and no changed
        // world to look at.
        if (k.status != 0)
            continue;
        // The configuration page is read first, at index 0, because the place of an element in the
        // threshold page follows from the type counts. The current threshold page comes next,
        // since the critical values to keep are in it.
        EXPECT_EQ(sent[1], "1c 01 05 08 00 00");
        // Threshold Out of the page's own length (8 + 4 x 27 elements); the
        // overall temperature threshold element carries the request, the
        // critical values (60 and 0 degrees, encoded + 20) kept.
        EXPECT_EQ(sent[2], "1d 10 00 00 74 00");
        EXPECT_EQ(w.journal().back()["sentPage"], 5);
        // The second sensor had its own warning limit of 50. Reading 59 here shows that a request
        // written to the overall element reaches the individual sensors.
        Json sensor = w.readWorld()["adapters"][0]["devices"][3]["ses"]["temperatureSensors"][1];
        EXPECT_EQ(sensor["highCritical"], 60);
        EXPECT_EQ(sensor["lowWarning"], 1);
        EXPECT_EQ(sensor["lowCritical"], 0);
        EXPECT_EQ(sensor["highWarning"], 59) << "the enclosure took the thresholds";
    }
    HbaWorld w;
    start(w, sesAdapter());
    // One byte less than the 32 the command needs. The thresholds would both fit, so it is the
    // size of the block that is checked, not just the bytes in use.
    std::vector<uint8_t> data(31, 0);
    EXPECT_EQ(send(QV_SET_ENCL_ELEMENT, data, 2, 0, 4).status, QV_ERR_INCORRECT_DATA_SIZE);
}

TEST(ItEnclosure, ShutdownSelectsThePowerSuppliesOrRefusesAnEnclosureWithout) {
    HbaWorld w;
    start(w, sesAdapter(Json::parse(R"({"slots": 4, "fans": 2})")));
    std::vector<uint8_t> none;
    // Without power supplies there is nothing to select, and the configuration page alone tells
    // that, so the command ends before it reads the status page.
    EXPECT_EQ(send(QV_SHUTDOWN_ENCL, none, 2).status, QV_ERR_INVALID_PARAM);
    EXPECT_EQ(cdbs(w), std::vector<std::string>({"1c 01 01 07 f0 00"})) << "no status page read";

    HbaWorld v;
    start(v, sesAdapter());
    ASSERT_EQ(send(QV_SHUTDOWN_ENCL, none, 2).status, 0u);
    std::vector<Json> lines = v.journal();
    // Three lines: two for the pages read and one for the control page sent, whose line records
    // what the simulated enclosure did with it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["ses"], "power supplies switched");
    Json supplies = v.readWorld()["adapters"][0]["devices"][3]["ses"]["powerSupplies"];
    // The first supply was running before, so it is the one that proves the command worked; the
    // second was off from the start.
    EXPECT_EQ(supplies[0]["off"], true);
    EXPECT_EQ(supplies[1]["off"], true);
}

TEST(ItEnclosure, PagesThatDoNotHoldWhatTheyAnnounceAreReadOnlyAsFarAsTheyGo) {
    // The status page arrives 20 bytes short of its length: the second
    // sensor, the alarm and the SIM (with their overall elements) are not read.
    HbaWorld w;
    Json ses = sesAdapter()["devices"][3]["ses"];
    // The full page is 8 + 4 x 27 = 116 bytes, so 96 arrive. Each group opens with an overall
    // element: slots end at 60, supplies at 72, fans at 88, and the sensors' overall element and
    // first sensor fill 88 to 96. The cut falls exactly before the second sensor.
    ses["statusShortBy"] = 20;
    start(w, sesAdapter(ses));
    std::vector<uint8_t> block(196, 0xEE);
    ASSERT_EQ(send(QV_GET_ENCL_STATUS, block, 2).status, 0u);
    EXPECT_EQ(entry(block, 28, 17).first, 1u) << "the first sensor arrived";
    EXPECT_EQ(block[28 + 8 * 18], 0xEE) << "the second sensor did not: left as it was";
    EXPECT_EQ(block[28 + 8 * 20], 0xEE);

    // A configuration page whose descriptor length and header count reach
    // past the page: only the headers inside it are walked.
    std::string page = "01 00 00 30 00 00 00 00 11 00 ff 24";
    // The page length 30h means 48 + 4 = 52 bytes: 8 of page header, 4 + 36 of descriptor and one
    // type header. The power supply header, with 255 elements, is inside; the headers appended
    // after it lie past the announced end.
    for (int i = 0; i < 36; ++i)
        page += " 20";
    page += " 02 ff 00 00 03 ff 00 00 04 ff 00 00 06 ff";
    HbaWorld v;
    Json adapter = sesAdapter();
    // The fixture answers the configuration page alone. The status page still comes from the
    // simulated enclosure with its 21 elements, so the 255 announced supplies cannot all be found
    // in it.
    adapter["fixtures"] =
        Json::array({{{"path", "scsi"}, {"handle", 14}, {"match", "1c 01 01"}, {"data", page}}});
    start(v, adapter);
    block.assign(28, 0);
    Command c = send(QV_GET_ENCL_STATUS, block, 2);
    ASSERT_EQ(c.status, 0u);
    EXPECT_EQ(get<uint32_t>(block, 8), 255u) << "power supplies";
    EXPECT_EQ(get<uint32_t>(block, 20), 0u) << "the alarm header is cut off by the page length";
    // The block takes the size the first call asked for, which counts elements that never arrive.
    // The call must succeed without reading beyond the status page it received.
    block.assign(c.dataSize, 0xEE);
    EXPECT_EQ(send(QV_GET_ENCL_STATUS, block, 2).status, 0u) << "elements past the status page are skipped";

    // An enclosure that does not answer.
    HbaWorld x;
    ses = sesAdapter()["devices"][3]["ses"];
    ses["answers"] = false;
    start(x, sesAdapter(ses));
    block.assign(196, 0);
    // A failure at the adapter comes back as its own status value combined with
    // QV_MPI_STATUS_FLAG, which sets it apart from the library's QV_ERR codes.
    EXPECT_EQ(send(QV_GET_ENCL_STATUS, block, 2).status, QV_MPI_STATUS_FLAG | 0x48u);
}

namespace {

// Like send, but for controller and system commands, which name no device. Mind the last two
// arguments: here param comes before dataSize, in send it is the other way round.
Command sendCtrl(uint8_t type, uint8_t cmd, std::vector<uint8_t>& data, uint8_t param = 0,
                 uint32_t dataSize = 0) {
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = type;
    plcp.cmd = cmd;
    plcp.ctrlId = type == QV_SYSTEM_CMD_TYPE ? 0 : kCtrl;
    plcp.cmdParam_1b[0] = param;
    plcp.dataSize = dataSize ? dataSize : static_cast<uint32_t>(data.size());
    plcp.pData = data.data();
    uint32_t status = ProcessLibCommandIT(&plcp);
    return {status, plcp.dataSize};
}

// Two more drives in the enclosure, in slots 30 and 70.
Json withFarSlots(Json adapter) {
    // The devices are collected in a new array because inserting into the one being walked would
    // invalidate the loop's iterators. The copies go right after handle 11, ahead of the enclosure
    // processor, which moves the processor's device id from 2 to 4.
    Json devices = Json::array();
    for (Json& d : adapter["devices"]) {
        devices.push_back(d);
        if (d["handle"] == 11) {
            Json far = d;
            far["handle"] = 12;
            far["slot"] = 30;
            far["sasAddress"] = "0x5001D4B0C2A5F0C3";
            devices.push_back(far);
            far["handle"] = 13;
            far["slot"] = 70;
            far["sasAddress"] = "0x5001D4B0C2A5F0C4";
            devices.push_back(far);
        }
    }
    adapter["devices"] = devices;
    return adapter;
}

} // namespace

TEST(ItEnclosureList, BothListsCountEveryDriveButKeepOnlySlotsThatFit) {
    HbaWorld w;
    start(w, withFarSlots(sesAdapter()));
    std::vector<uint8_t> list(HX_ENCL_LIST_SIZE, 0xEE);
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list).status, 0u);
    // The structure is copied out of the byte vector instead of being overlaid on it, which keeps
    // alignment and aliasing rules.
    HX_ENCL_LIST legacy;
    std::memcpy(&legacy, list.data(), sizeof(legacy));
    ASSERT_EQ(legacy.count, 1u);
    const HX_ENCL_INFO& e = legacy.encl[0];
    EXPECT_EQ(e.deviceId, 4) << "the enclosure processor, after four drives";
    EXPECT_EQ(e.slotCount, 12);
    EXPECT_EQ(e.psCount, 2);
    EXPECT_EQ(e.fanCount, 3);
    EXPECT_EQ(e.tempSensorCount, 2);
    EXPECT_EQ(e.alarmCount, 1);
    EXPECT_EQ(e.simCount, 1);
    EXPECT_EQ(e.enclType, 2) << "SES";
    EXPECT_EQ(e.faultFlag, 0);
    EXPECT_EQ(e.pdCount, 4) << "the drive in slot 70 is counted";
    EXPECT_EQ(e.slotDeviceId[0], 0);
    EXPECT_EQ(e.slotDeviceId[1], 1);
    EXPECT_EQ(e.slotDeviceId[30], 2);
    // An empty slot needs a marker of its own, since 0 is the id of the first drive.
    EXPECT_EQ(e.slotDeviceId[2], HX_NO_DEVICE);
    // The buffer was filled with EEh, so a zero here means that the library cleared the unused
    // entries too.
    EXPECT_EQ(legacy.encl[1].deviceId, 0) << "one entry only";

    // The extended entry has 12 slot words: slot 30 is counted, not stored.
    std::vector<uint8_t> ext(40, 0xEE);
    // Parameter 1 chooses the extended list. It needs at least 40 bytes, and with just those it
    // reports the entry count, the entry size and the total to offer.
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ext, 1).status, 0u);
    EXPECT_EQ(get<uint32_t>(ext, 0), 8u + 30 + 24) << "the size to offer";
    EXPECT_EQ(get<uint32_t>(ext, 4), 1u);
    // An entry is 30 fixed bytes and one 16-bit word for each of the 12 slots, 30 + 24 = 54. With
    // the 8 bytes of list header the total is 62, the size of the next call.
    EXPECT_EQ(get<uint32_t>(ext, 8), 54u);
    ext.assign(62, 0xEE);
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ext, 1).status, 0u);
    EXPECT_EQ(get<uint16_t>(ext, 8 + 6), 4);
    EXPECT_EQ(get<uint16_t>(ext, 8 + 8), 12);
    EXPECT_EQ(ext[8 + 11], 2);
    EXPECT_EQ(ext[8 + 17], 2);
    EXPECT_EQ(get<uint16_t>(ext, 8 + 28), 4);
    EXPECT_EQ(get<uint16_t>(ext, 8 + 30), 0);
    EXPECT_EQ(get<uint16_t>(ext, 8 + 32), 1);
    // The last slot word lies at 8 + 30 + 22 = 60 and ends with the buffer at 62, so a drive in
    // slot 30 has no place to go.
    EXPECT_EQ(get<uint16_t>(ext, 8 + 30 + 2 * 11), HX_NO_DEVICE);

    std::vector<uint8_t> small(HX_ENCL_LIST_SIZE - 1, 0);
    EXPECT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, small).status, QV_ERR_INCORRECT_DATA_SIZE);
    small.assign(39, 0);
    EXPECT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, small, 1).status, QV_ERR_INCORRECT_DATA_SIZE);
}

TEST(ItEnclosureList, ListsOfControllersWithoutEnclosuresOrWithoutSlots) {
    // No enclosure processor: an empty list, and 40 zero bytes.
    HbaWorld w;
    Json adapter = sesAdapter();
    // Removes the enclosure processor, the fourth device of the description, and leaves the
    // drives.
    adapter["devices"].erase(3);
    start(w, adapter);
    std::vector<uint8_t> list(HX_ENCL_LIST_SIZE, 0xEE);
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list).status, 0u);
    EXPECT_EQ(get<uint32_t>(list, 0), 0u);
    std::vector<uint8_t> ext(64, 0xEE);
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ext, 1).status, 0u);
    // The 40 cleared bytes are the least size the extended list accepts; the byte behind them
    // keeps its filler although the buffer has 64.
    EXPECT_EQ(std::vector<uint8_t>(ext.begin(), ext.begin() + 40), std::vector<uint8_t>(40, 0));
    EXPECT_EQ(ext[40], 0xEE);

    // An enclosure without slot elements: only the extended list refuses it.
    HbaWorld v;
    start(v, sesAdapter(Json::parse(R"({"powerSupplies": 2})")));
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list).status, 0u);
    EXPECT_EQ(get<uint32_t>(list, 0), 1u);
    // Entries start at offset 8 of the list, after the count, and the slot count is byte 3 of an
    // entry.
    EXPECT_EQ(list[8 + 3], 0) << "slot count";
    EXPECT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ext, 1).status, QV_ERR_SLOT_COUNT);
}

TEST(ItEnclosureList, AnUnmanagedEnclosureIsSafTeWhenItsProcessorSaysSo) {
    for (bool safte : {true, false}) {
        SCOPED_TRACE(safte ? "SAF-TE processor" : "plain processor");
        HbaWorld w;
        Json adapter = sesAdapter();
        // With management cleared, the enclosure page no longer says SES, and the type has to come
        // from the processor device: 1 for SAF-TE, 0 for neither, against 2 for SES in the other
        // tests.
        adapter["enclosures"][1]["management"] = 0;
        adapter["devices"][3]["safte"] = safte;
        start(w, adapter);
        std::vector<uint8_t> list(HX_ENCL_LIST_SIZE, 0);
        ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list).status, 0u);
        ASSERT_EQ(get<uint32_t>(list, 0), 1u);
        EXPECT_EQ(list[8 + 10], safte ? 1 : 0) << "enclosure type";
        EXPECT_EQ(list[8 + 3], 12) << "its slots, from the SES pages all the same";
    }
}

TEST(ItEnclosureList, TheExtendedPositionIsTheChassisSlotTheOemValueOrTheLevel) {
    // The flag word decides between three sources, each given a different value in the page so
    // that the result names its source: chassis slot 7, OEM value 9, level 3. Bit 5 marks the
    // chassis slot valid, bit 7 the OEM value and bit 6 that the value is still being collected.
    // With both 40h and 80h set, the value is not used.
    struct Case {
        const char* name;
        uint16_t flags;
        uint8_t position, kind;
        uint64_t slept;
    } cases[] = {
        {"chassis slot valid", 0x0021, 7, 2, 0},
        {"OEM value valid", 0x0081, 9, 0, 0},
        {"OEM value still being collected: the level, after a second read", 0x00C1, 3, 0, 5000},
        {"neither", 0x0001, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        Json adapter = sesAdapter();
        char flags[8];
        // The page is little-endian, so the low byte goes first: 0x0021 becomes "21 00".
        std::snprintf(flags, sizeof(flags), "%02x %02x", c.flags & 0xFF, c.flags >> 8);
        // Enclosure 2: logical id, flags, handle, 8 slots, chassis slot 7,
        // level 3, processor 14, OEM value 9.
        std::string page = "00 00 00 0f 0a 00 15 00 00 00 00 00 fe f0 a5 c2 b0 d4 01 50 " +
                           std::string(flags) + " 02 00 08 00 00 00 07 03 0e 00 09 00 00 00 00 00 00 00";
        // The page is served for the address that selects enclosure handle 2, so the other
        // enclosure keeps its simulated page.
        adapter["pages"] = Json::array(
            {{{"type", 15}, {"extType", 0x15}, {"number", 0}, {"address", 0x10000002}, {"hex", page}}});
        start(w, adapter);
        std::vector<uint8_t> ext(62, 0);
        ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ext, 1).status, 0u);
        EXPECT_EQ(ext[8 + 19], c.position);
        EXPECT_EQ(ext[8 + 21], c.kind);
        EXPECT_EQ(ext[8 + 17], 2) << "SES";
        // Sleeping goes through the port, whose clock is virtual: the 5000 ms wait before the
        // second read is counted but takes no real time.
        EXPECT_EQ(w.port.sleptMs, c.slept);
        std::vector<uint8_t> list(HX_ENCL_LIST_SIZE, 0);
        ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list).status, 0u);
        EXPECT_EQ(list[8 + 12], 3) << "the fixed list takes the level";
    }
}

TEST(ItEnclosureList, TheConnectorIsTheReceptacleWhoseNameNamesTheParentsConnector) {
    // Manufacturing page 7: connector "C1" on receptacle 3, "C0" on 5, "C2" on 9.
    auto entry = [](const char* name, int receptacle) {
        char text[96];
        std::snprintf(text, sizeof(text),
                      " 00 00 00 00 %02x %02x 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 %02x 00 00",
                      name[0], name[1], receptacle);
        return std::string(text);
    };
    std::string mfg7 = "00 1b 07 09";
    // Zeros fill bytes 4 to 31, and the count of 3 entries follows at 32. With 36 bytes before the
    // entries and 3 x 24 in them, the page has 108 bytes, the 1Bh words of 4 bytes in its header.
    for (int i = 4; i < 32; ++i)
        mfg7 += " 00";
    mfg7 += " 03 00 00 00" + entry("C1", 3) + entry("C0", 5) + entry("C2", 9);
    // The expected connector is the receptacle number less one: "C0" on receptacle 5 gives 4 and
    // "C1" on 3 gives 2. Zero is the result when nothing usable is found.
    struct Case {
        const char* parentName; // the expander's ConnectorName, 4 bytes
        uint8_t connector;
    } cases[] = {
        {"43 30 20 20", 4},                     // "C0  " matches "C0" and NUL
        {"43 31 20 20", 2}, {"43 32 20 20", 0}, // receptacle 9 is out of range
        {"43 33 20 20", 0},                     // no such name
        {"20 43 30 20", 0},                     // a name starting with a blank never matches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentName);
        HbaWorld w;
        Json adapter = sesAdapter();
        // The connector name is looked up on the parent of the enclosure processor, so the
        // processor is hung below handle 9, the handle in the address of the device page made
        // here.
        adapter["devices"][3]["parentHandle"] = 9;
        std::string parent;
        // The name starts at byte 48 of the device page, hence 48 zero bytes before it.
        for (int i = 0; i < 48; ++i)
            parent += i ? " 00" : "00";
        parent += " " + std::string(c.parentName) + " 00 00 00 00";
        adapter["pages"] = Json::array(
            {{{"type", 9}, {"number", 7}, {"hex", mfg7}},
             {{"type", 15}, {"extType", 0x12}, {"number", 0}, {"address", 0x20000009}, {"hex", parent}}});
        start(w, adapter);
        std::vector<uint8_t> list(HX_ENCL_LIST_SIZE, 0);
        ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list).status, 0u);
        EXPECT_EQ(list[8 + 13], c.connector);
    }
}

// Adds 34 enclosures to those already there, more than the 32 entries of the list. The scan must
// stop at the last entry and still return success.
TEST(ItEnclosureList, MoreThanThirtyTwoEnclosuresStopAtTheList) {
    Json adapter = sesAdapter();
    for (int i = 0; i < 34; ++i) {
        int handle = 100 + i;
        // Counting from 100 keeps the suffix at three digits, so each id stays a full 16-digit
        // number and no two are alike.
        adapter["enclosures"].push_back({{"handle", 3 + i},
                                         {"logicalId", "0x5001D4B0C2A60" + std::to_string(100 + i)},
                                         {"management", "SES"},
                                         {"slots", 2},
                                         {"sepHandle", handle}});
        adapter["devices"].push_back({{"handle", handle},
                                      {"interface", "SEP"},
                                      {"sasAddress", "0x5001D4B0C2A70" + std::to_string(100 + i)},
                                      {"enclosureHandle", 3 + i},
                                      {"slot", 2},
                                      {"ses", {{"slots", 2}, {"powerSupplies", 1}}}});
    }
    HbaWorld w;
    start(w, adapter);
    // The 16 extra bytes are not announced to the library; they would show a write past the 32nd
    // entry.
    std::vector<uint8_t> list(HX_ENCL_LIST_SIZE + 16, 0xEE);
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list, 0, HX_ENCL_LIST_SIZE).status, 0u);
    EXPECT_EQ(get<uint32_t>(list, 0), 32u);
    EXPECT_EQ(list[HX_ENCL_LIST_SIZE], 0xEE) << "nothing past the list";
    std::vector<uint8_t> health(QV_CTRL_HEALTH_SIZE, 0);
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, health).status, 0u);
    // The health block takes the same limit: the word at 14 is its enclosure count.
    EXPECT_EQ(get<uint16_t>(health, 14), 32);
}

TEST(ItEnclosureHealth, ElementsAreTalliedByStatusAndASilentEnclosureIsUnknown) {
    HbaWorld w;
    start(w, sesAdapter());
    std::vector<uint8_t> block(QV_CTRL_HEALTH_SIZE, 0xEE);
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, block).status, 0u);
    QV_CTRL_HEALTH_S h;
    std::memcpy(&h, block.data(), sizeof(h));
    EXPECT_EQ(h.pdUsable, 3) << "SAS, SATA and NVMe disks";
    EXPECT_EQ(h.enclCount, 1);
    // Both supplies count as OK although the second is off and without AC: the tally goes by the
    // status code of an element, not by the bits of its byte 3. The index is the code less one, so
    // critical (2) is counted at 1, noncritical (3) at 2 and unknown (6) at 5.
    EXPECT_EQ(h.encl[0].powerSupply[0], 2);
    EXPECT_EQ(h.encl[0].fan[0], 2);
    EXPECT_EQ(h.encl[0].fan[1], 1) << "the failed fan is critical";
    EXPECT_EQ(h.encl[0].tempSensor[0], 1);
    EXPECT_EQ(h.encl[0].tempSensor[2], 1) << "the warm sensor is noncritical";
    EXPECT_EQ(h.encl[0].sim[0], 1);
    EXPECT_EQ(h.encl[1].powerSupply[0], 0);

    // The status page answers the list's read, not the health's own (sent
    // anew as on a polling thread: on the command's thread the run's request
    // cache answers it from the list's read).
    HbaWorld v;
    Json adapter = sesAdapter();
    // The fault hits the second status page command to the processor. The first, made while the
    // list is built, succeeds, so the enclosure is known when the health read fails.
    adapter["faults"] = Json::array({Json::parse(R"({"function": 0, "handle": 14, "match": "1c 01 02",
                                                      "call": 2, "iocStatus": "0x0048"})")});
    start(v, adapter);
    {
        HbaFreshScope fresh;
        ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, block).status, 0u);
    }
    std::memcpy(&h, block.data(), sizeof(h));
    EXPECT_EQ(h.enclCount, 1);
    // The element counts come from the configuration page, which was still answered, so all 2
    // supplies, 3 fans, 2 sensors and the SIM can be counted as unknown.
    EXPECT_EQ(h.encl[0].powerSupply[5], 2);
    EXPECT_EQ(h.encl[0].fan[5], 3);
    EXPECT_EQ(h.encl[0].tempSensor[5], 2);
    EXPECT_EQ(h.encl[0].sim[5], 1);
    EXPECT_EQ(h.encl[0].powerSupply[0], 0);

    // A status page that never answers ends the list with its status.
    HbaWorld x;
    // Without "call" the fault applies to each matching command, so the list itself now fails.
    adapter["faults"][0].erase("call");
    start(x, adapter);
    std::vector<uint8_t> list(HX_ENCL_LIST_SIZE, 0);
    EXPECT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, list).status, QV_MPI_STATUS_FLAG | 0x48u);
    EXPECT_EQ(get<uint32_t>(list, 0), 0u);
    // The health command does not pass the failure on: it succeeds and reports no enclosures.
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, block).status, 0u);
    EXPECT_EQ(get<uint16_t>(block, 14), 0) << "no enclosure record";
}

TEST(ItEnclosureHealth, TheEnclosurePagesAreAskedOnceUntilSomethingIsSentToTheEnclosure) {
    HbaWorld w;
    start(w, sesAdapter());
    // The SCSI commands since the last call (the journal stays: clearing it
    // would start a new run).
    size_t seen = 0;
    // Returns the commands added since the last call, cut to 8 characters: operation code, flag
    // byte and page code for a read. It moves seen forward, so a second call without new commands
    // gives an empty list.
    auto pagesRead = [&w, &seen] {
        std::vector<std::string> all = cdbs(w), pages;
        for (size_t i = seen; i < all.size(); ++i)
            pages.push_back(all[i].substr(0, 8));
        seen = all.size();
        return pages;
    };
    std::vector<uint8_t> block(QV_CTRL_HEALTH_SIZE, 0);
    const std::vector<std::string> once = {"1c 01 01", "1c 01 02"};
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, block).status, 0u);
    EXPECT_EQ(pagesRead(), once) << "the list's and the health's reads are one";
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, block).status, 0u);
    // The second health command sends nothing at all, as both pages are answered from the cache of
    // the run.
    EXPECT_EQ(pagesRead(), std::vector<std::string>{});

    // A threshold sent to the enclosure: its pages are asked anew.
    std::vector<uint8_t> data(32, 0);
    data[0] = 79;
    data[1] = 21;
    ASSERT_EQ(send(QV_SET_ENCL_ELEMENT, data, 2, 0, 4).status, 0u);
    // The set command takes the configuration from the cache and reads just the threshold page.
    // Its send then makes the cached pages of the enclosure stale, which the full pair of reads in
    // the next health command shows.
    EXPECT_EQ(pagesRead(), std::vector<std::string>({"1c 01 05", "1d 10 00"})) << "the configuration kept";
    ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, block).status, 0u);
    EXPECT_EQ(pagesRead(), once);

    // A polling thread asks anew.
    {
        HbaFreshScope fresh;
        ASSERT_EQ(sendCtrl(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, block).status, 0u);
    }
    // Inside the scope the cache answers nothing, so the list's pair of reads and the health's own
    // pair both go out.
    EXPECT_EQ(pagesRead(), std::vector<std::string>({"1c 01 01", "1c 01 02", "1c 01 01", "1c 01 02"}));
}

TEST(ItEnclosureHealth, SystemHealthFillsTheSlotsOfPresentControllersOnly) {
    HbaWorld w;
    start(w, sesAdapter());
    std::vector<uint8_t> block(QV_SYSTEM_HEALTH_SIZE, 0xEE);
    ASSERT_EQ(sendCtrl(QV_SYSTEM_CMD_TYPE, QV_GET_SYSTEM_HEALTH, block).status, 0u);
    EXPECT_EQ(get<uint16_t>(block, 0), 1);
    // The system block is a 4-byte header followed by one controller health block per controller
    // slot, so controller 0's enclosure count is at 4 + 14.
    EXPECT_EQ(get<uint16_t>(block, 4 + 14), 1) << "the enclosure of controller 0";
    EXPECT_EQ(block[4 + QV_CTRL_HEALTH_SIZE], 0) << "the other blocks are zeroed";
    block.resize(QV_SYSTEM_HEALTH_SIZE - 1);
    EXPECT_EQ(sendCtrl(QV_SYSTEM_CMD_TYPE, QV_GET_SYSTEM_HEALTH, block).status, QV_ERR_INCORRECT_DATA_SIZE);

    // After the clean-up of exit the slot is empty: it is skipped.
    CtrlCleanUp(&gQVSystemIT.ctrls[0]);
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    block.assign(QV_SYSTEM_HEALTH_SIZE, 0xEE);
    plcp.dataSize = QV_SYSTEM_HEALTH_SIZE;
    plcp.pData = block.data();
    // The handler is called directly, without going through ProcessLibCommandIT.
    EXPECT_EQ(GetSystemHealth(&plcp), 0u);
    EXPECT_EQ(get<uint16_t>(block, 0), 0);
}

namespace {

// A virtual clock that the monitor thread may run only up to a mark the
// test sets; the test waits until the thread sleeps at the mark.
class GatedPort : public SimHbaPort {
public:
    // The simulated adapter runs inside this process; sleeping is the part this port replaces.
    GatedPort() { api = sim::hba::inProcessApi(); }
    // Announces that the thread sleeps, then blocks until the whole sleep fits below the mark.
    // With the clock and the mark both at 299000, any sleep blocks until the mark is raised. The
    // clock moves after the wait, so time advances by completed sleeps alone.
    void sleepMs(uint32_t milliseconds) override {
        std::unique_lock<std::mutex> lock(mutex);
        waiting = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open || now + milliseconds <= allowed; });
        waiting = false;
        now += milliseconds;
    }
    // Lets the thread run until the virtual clock reads `ms`.
    void runUntil(uint64_t ms) {
        std::unique_lock<std::mutex> lock(mutex);
        allowed = ms;
        changed.notify_all();
        // Reaching the mark is not enough: the thread must have come back to sleep there. A poll
        // due at 300000 has therefore finished before this returns. The mark must be a time the
        // thread's sleeps add up to exactly, or this waits forever.
        changed.wait(lock, [&] { return waiting && now == allowed; });
    }
    // Once open, the gate stays open: each sleep returns at once and the clock runs freely, so a
    // thread that missed its stop flag would push the clock on.
    void openGate() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    uint64_t clock() {
        std::lock_guard<std::mutex> lock(mutex);
        return now;
    }

private:
    // Guards the four values below, which the monitor thread and the test thread both use.
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t now = 0, allowed = 0;
    bool waiting = false, open = false;
};

struct Event {
    uint32_t code;
    uint32_t element;
    // Compares code and element, so whole event lists can be checked in order with one EXPECT_EQ;
    // the stream operator below lets a failed check print them.
    bool operator==(const Event& o) const { return code == o.code && element == o.element; }
};
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{" << e.code << ", " << e.element << "}";
}

// Reads the events recorded for controller 0. The record holds those of the latest poll, not a
// running history: the monitor tests expect each poll's list by itself. The element index is the
// 32-bit value at byte 4 of the arguments.
std::vector<Event> raised() {
    std::vector<Event> out;
    for (uint32_t i = 0; i < gQVEventCount[0] && i < QV_MAX_LIB_EVENTS; ++i) {
        uint32_t element;
        std::memcpy(&element, gQVEvent[0][i].args + 4, 4);
        out.push_back({gQVEvent[0][i].code, element});
    }
    return out;
}

// Changes the enclosure under a running library by rewriting the world file; the next page read
// sees the new description. Nothing is discovered again, so the library's baseline stays.
void setSes(HbaWorld& w, const Json& ses) {
    Json world = w.readWorld();
    world["adapters"][0]["devices"][3]["ses"] = ses;
    hbaworld::writeWorldFile(w.worldPath, world.dump(2));
}

} // namespace

TEST(ItEnclosureMonitor, APowerSupplyGoneBetweenPollsRaisesOneEventAndTheThreadStopsOnItsFlag) {
    GatedPort gated;
    HbaWorld w;
    Json ses = Json::parse(R"({"slots": 12, "powerSupplies": 3, "fans": 3,
                               "temperatureSensors": [{"temperature": 30}, {"temperature": 55}]})");
    start(w, sesAdapter(ses));
    // The gated port is installed after start, since discovery on this thread could block in its
    // sleep with nobody to raise the mark.
    setHbaPort(&gated);
    // Takes the baseline the first poll compares with: device id 2 kept under enclosure index 2.
    // It must exist before the monitor starts, as an enclosure without one is not compared.
    ASSERT_EQ(initEnclosureStatus(kCtrl, 2, 2), 0u);
    // The flag is global and must be down before the thread starts, or the thread would end at
    // once.
    gQVExitEnclosureMonitor = 0;
    ASSERT_EQ(setupEnclosureFaultMonitor(), 0u);

    gated.runUntil(299 * 1000);
    EXPECT_TRUE(raised().empty()) << "no poll before 300 s";
    gated.runUntil(300 * 1000);
    EXPECT_EQ(raised(), std::vector<Event>({{179, 1}})) << "the warm sensor, at the first poll";

    ses["powerSupplies"] = 2;
    setSes(w, ses);
    // Past 600 s, so a second poll has taken place with the supply gone. The warm sensor is
    // reported again, because a reading beyond its threshold raises its event at each poll.
    gated.runUntil(603 * 1000);
    ASSERT_EQ(raised(), std::vector<Event>({{173, 2}, {179, 1}}));
    const HX_EVT_DETAIL& r = gQVEvent[0][0];
    EXPECT_STREQ(r.description, "Enclosure 2 power supply 2 removed");
    EXPECT_EQ(r.eventClass, 1) << "warning";
    EXPECT_EQ(r.locale, 4) << "enclosure";
    EXPECT_EQ(r.argType, 23);
    EXPECT_EQ(r.args[0], 2) << "enclosure device id";
    EXPECT_EQ(r.args[2], 2) << "enclosure index";
    EXPECT_STREQ(gQVEvent[0][1].description, "Enclosure 2 temperature sensor 1 above warning threshold");

    // The stop is asked while the thread sleeps at the gate; once the gate
    // opens, the thread must see it within the slice it was sleeping (set
    // after the opening, a slow clean-up would let it run on).
    gQVExitEnclosureMonitor = 1;
    gated.openGate();
    // Joins the monitor thread, so the clock read afterwards is final. The gate must be open by
    // then, or the thread would stay blocked in its sleep and the join would never end.
    CleanupAenHandler();
    EXPECT_EQ(gpThreadEnclosureMonitorArgs, nullptr) << "joined and released";
    EXPECT_LT(gated.clock(), 604u * 1000) << "the stop was seen within one sleep";
    // The library must not be left with a pointer to the gated port, which ends with this test.
    setHbaPort(&w.port);
}

TEST(ItEnclosureMonitor, EachPollComparesWithThePreviousOne) {
    // A chain of enclosure states, each polled once and compared with the one before, so the order
    // of the steps is part of the test. Supply, fan and port events appear when something changes
    // and not while it lasts; temperature events repeat while the reading is out of range.
    struct Step {
        const char* name;
        const char* ses;
        std::vector<Event> events;
    } steps[] = {
        {"baseline", R"({"powerSupplies": 2, "fans": 2, "temperatureSensors": 1})", {}},
        {"a power supply and a fan more",
         R"({"powerSupplies": 3, "fans": 3, "temperatureSensors": 1})",
         {{172, 2}, {169, 2}}},
        {"failed, off, cable out, fan off and slower",
         R"({"powerSupplies": [{"fail": true}, {"off": true}, {"acFail": true}],
             "fans": [{"off": true}, {"speedCode": 1}, {}], "temperatureSensors": 1})",
         {{171, 0}, {204, 1}, {206, 2}, {243, 1}}},
        {"still failed: nothing new; back on, cable in, fan back",
         R"({"powerSupplies": [{"fail": true}, {}, {}], "fans": [{}, {"speedCode": 1}, {}],
             "temperatureSensors": 1})",
         {{205, 1}, {207, 2}, {208, 0}}},
        {"too hot, at every poll; the fan back at its speed",
         R"({"powerSupplies": 3, "fans": 3, "temperatureSensors": [{"temperature": 70}]})",
         {{243, 1}, {179, 0}, {180, 0}}},
        {"still too hot",
         R"({"powerSupplies": 3, "fans": 3, "temperatureSensors": [{"temperature": 70}]})",
         {{179, 0}, {180, 0}}},
        {"cooled down",
         R"({"powerSupplies": 3, "fans": 3, "temperatureSensors": [{"temperature": 30}]})",
         {{233, 0}}},
        {"too cold",
         R"({"powerSupplies": 3, "fans": 2, "temperatureSensors": [{"temperature": -5}]})",
         {{170, 2}, {177, 0}, {178, 0}}},
        {"not answering: nothing",
         R"({"answers": false, "powerSupplies": 3, "fans": 2, "temperatureSensors": 1})",
         {}},
        {"answering again: everything inserted",
         R"({"powerSupplies": 2, "fans": 1, "temperatureSensors": 1})",
         {{172, 0}, {172, 1}, {169, 0}}},
        {"communication ports listed: none compared yet",
         R"({"powerSupplies": 2, "fans": 1, "temperatureSensors": 1, "communicationPorts": 2})",
         {}},
        {"port 1 lost",
         R"({"powerSupplies": 2, "fans": 1, "temperatureSensors": 1,
             "communicationPorts": [{}, {"disabled": true}]})",
         {{166, 1}}},
        {"port 1 still lost: nothing",
         R"({"powerSupplies": 2, "fans": 1, "temperatureSensors": 1,
             "communicationPorts": [{}, {"disabled": true}]})",
         {}},
        // The ports' entries move with the groups before them.
        {"a fan more, port 0 lost and port 1 restored",
         R"({"powerSupplies": 2, "fans": 2, "temperatureSensors": 1,
             "communicationPorts": [{"disabled": true}, {}]})",
         {{169, 1}, {166, 0}, {167, 1}}},
    };
    // The first step's description serves for the baseline too, so the first poll finds no
    // difference and expects no events.
    HbaWorld w;
    start(w, sesAdapter(Json::parse(steps[0].ses)));
    ASSERT_EQ(initEnclosureStatus(kCtrl, 2, 2), 0u);
    for (const Step& step : steps) {
        setSes(w, Json::parse(step.ses));
        // Polls on the test's own thread, so no monitor thread or clock is involved.
        QvPollEnclosures();
        EXPECT_EQ(raised(), step.events) << step.name;
    }
    // The record still holds the last step: the added fan at 0, the lost port at 1 and the
    // restored port at 2.
    ASSERT_EQ(gQVEventCount[0], 3u);
    EXPECT_STREQ(gQVEvent[0][1].description, "Enclosure 2 communication lost");
    EXPECT_EQ(gQVEvent[0][1].eventClass, 2) << "critical";
    EXPECT_STREQ(gQVEvent[0][2].description, "Enclosure 2 communication restored");
    EXPECT_EQ(gQVEvent[0][2].eventClass, 0);
}

TEST(ItEnclosureMonitor, AnEnclosureWithoutABaselineOrOutOfRangeIsNotCompared) {
    HbaWorld w;
    start(w, sesAdapter());
    EXPECT_EQ(getEnclosureFault(kCtrl, 2, 2), QV_ERR_NULL_POINTER) << "not seen at discovery";
    // Valid enclosure indexes are 0 to 31, so 32 is the first one refused, for taking a baseline
    // as well as for comparing.
    EXPECT_EQ(initEnclosureStatus(kCtrl, 2, 32), QV_ERR_INDEX_RANGE);
    EXPECT_EQ(getEnclosureFault(kCtrl, 2, 40), QV_ERR_INDEX_RANGE);
    EXPECT_EQ(initEnclosureStatus(0x05000009, 2, 2), QV_ERR_NULL_POINTER);
    // A second discovery replaces the first baseline.
    ASSERT_EQ(initEnclosureStatus(kCtrl, 2, 2), 0u);
    ASSERT_EQ(initEnclosureStatus(kCtrl, 2, 2), 0u);
    // Comparing right after the baseline succeeds, which shows that the second call left a usable
    // baseline in place.
    EXPECT_EQ(getEnclosureFault(kCtrl, 2, 2), 0u);
}
