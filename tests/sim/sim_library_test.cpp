// The simulated RAID controller library through its entry point: library
// commands, the journal, the opcode check, faults and the world lock.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "firmware/records/HxPdInfo.h"
#include "tests/sim/SimWorkspace.h"
#include "transport/DcmdTables.h"
#include "transport/DpParams.h"
#include "transport/abi/HxLibRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

using Json = nlohmann::ordered_json;

// Loads the simulated library with dlopen and drives it as a client does, through its one exported
// entry point. A test writes a world file into its workspace, loads a Library, opens a session
// with init, sends commands or DCMDs and compares the status, the returned bytes and the journal
// lines. The library finds the world and the journal through environment variables, which the
// fixture sets before loading. World file, journal and lock file are the state that sessions
// share, so tests also rewrite the world or take the lock between calls to act as another run.
const char kWorld[] = R"({
  "controllers": [
    {"id": 4, "pci": {"vendorId": "0x1D4B", "deviceId": "0x0017", "subVendorId": "0x1D4B", "subDeviceId": "0x9560",
                      "bus": 59, "device": 0, "function": 0, "linkSpeed": 3, "linkWidth": 8},
     "driver": {"name": "halvorn_sas", "version": "7.719.04.00-1vek"},
     "oem": {"oemId": 3, "sasDisable": 1},
     "info": {"productName": "VEK Halvorn 9560-16i", "maxLds": 64,
              "imageComponent": [{"name": "APP", "version": "5.260.02-3958"}],
              "raidLevelDriveCounts": [{"min": 1, "max": 32}, {"min": 2, "max": 2}],
              "flags": ["raidLevels.raid0", "raidLevels.raid1", "adapterOperations2.supportJbod"],
              "ctrlStatus.fwFlashDeviceStatus": 2,
              "raw": [{"offset": "0x5E7", "hex": "02"}]}},
    {"id": 9, "info": {"productName": "Second"}}
  ],
  "faults": FAULTS
})";

// Puts a JSON array in place of the FAULTS marker, 6 being the marker's length. The search is
// case-sensitive, so the "faults" key before it is not hit. The default "[]" gives a world without
// faults.
std::string world(const std::string& faults = "[]") {
    std::string text = kWorld;
    text.replace(text.find("FAULTS"), 6, faults);
    return text;
}

// One loaded copy of the simulated library.
class Library {
public:
    // RTLD_NOW resolves the library's functions here, so a missing one fails the load and not a
    // later call; RTLD_LOCAL keeps the symbols of one copy out of the other's lookups. A failed
    // load is not reported here: entry stays null and ok() tells.
    explicit Library(const std::string& path) {
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            entry = reinterpret_cast<QV_PROCESS_LIB_COMMAND>(dlsym(handle, "ProcessLibCommand"));
    }
    // Drops this object's reference to the library. The entry pointer may not be used after that,
    // which is why both live and end together in this class.
    ~Library() {
        if (handle)
            dlclose(handle);
    }
    // One test covers both failures, since entry is only set after dlopen succeeded and stays null
    // when the symbol is not found.
    bool ok() const { return entry != nullptr; }
    // Every other call of this class ends here. The record starts zeroed, so fields not set below
    // are 0. Needs ok() to be true, since entry is called without a test. In the calls below type
    // 0 goes with library commands, 1 with controller queries and 6 with passthrough.
    uint32_t send(uint8_t type, uint8_t cmd, uint32_t ctrlId, void* data, uint32_t size,
                  uint8_t initFlag = 0) {
        QV_LIB_CMD_PARAM record = {};
        record.cmdType = type;
        record.cmd = cmd;
        record.initFlag = initFlag;
        record.ctrlId = ctrlId;
        record.dataSize = size;
        record.pData = data;
        return entry(&record);
    }
    // Sends the one form of QV_INIT_LIB the library takes: a buffer of the exact size and an init
    // flag of 1. LibraryCommands shows that a flag of 0 or a size of 100 is refused.
    uint32_t init() {
        uint8_t data[QV_INIT_DATA_SIZE] = {};
        return send(0, QV_INIT_LIB, 0, data, sizeof(data), 1);
    }
    uint32_t exit() { return send(0, QV_EXIT_LIB, 0, nullptr, 0); }
    // Nests two records: the outer one's data is the DCMD input, so its size is sizeof(input),
    // while the caller's buffer and its length travel inside. Direction 1 is to the controller, 2
    // from it, 0 neither. Just mailbox word 0 can be set; the other words stay 0.
    uint32_t dcmd(uint32_t ctrlId, uint32_t opcode, uint8_t dir, uint32_t length, void* buffer,
                  uint32_t mbox0 = 0) {
        QV_DCMD_INPUT_S input = {};
        input.dataTransferLength = length;
        input.opcode = opcode;
        input.direction = dir;
        input.mbox[0] = mbox0;
        input.pData = buffer;
        return send(6, QV_DCMD_PASSTHRU, ctrlId, &input, sizeof(input));
    }

private:
    void* handle = nullptr;
    // Null until the symbol is found, which ok() relies on.
    QV_PROCESS_LIB_COMMAND entry = nullptr;
};

// Reads little-endian bytes at any alignment and on any host: 3B 00 00 00 gives 59. The top byte
// is cast first because a value from 0x80 up, shifted by 24, would not fit the int it is promoted
// to.
uint32_t u32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Low byte first: 4B 1D gives 0x1D4B. The cast narrows the int that the shift and the OR produce.
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Members are destroyed in reverse order, so lib is unloaded while ws still exists. Keep ws
// declared first.
class SimLibrary : public ::testing::Test {
protected:
    // Runs before the library is loaded, and the loaded copy shares this process's environment.
    // The last argument 1 replaces what an earlier test left; DefaultWorldIsCreatedAndValid
    // removes the first variable, and this puts it back for the next test.
    void SetUp() override {
        setenv("KELVANE_SIM_WORLD", ws.worldPath().c_str(), 1);
        setenv("KELVANE_SIM_JOURNAL", ws.journalPath().c_str(), 1);
    }
    // Writes the world and loads the library but does not call init, so that a test can also check
    // what a session not yet opened answers.
    void start(const std::string& text) {
        ws.writeWorld(text);
        lib.reset(new Library(ws.path("libpellix.so")));
        ASSERT_TRUE(lib->ok());
    }
    simtest::SimWorkspace ws;
    std::unique_ptr<Library> lib;
};

// Follows one session from before init to after exit, so the order of the calls is part of the
// test: the same list request is refused at both ends and answered between them.
TEST_F(SimLibrary, LibraryCommands) {
    start(world());
    uint8_t list[QV_CTRL_LIST_SIZE];
    EXPECT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list, sizeof(list)), QV_ERR_LIB_NOT_INITIALIZED);
    uint8_t initData[QV_INIT_DATA_SIZE] = {};
    // Each of these two calls breaks one rule: the first has the right size but no init flag, the
    // second has the flag but 100 bytes.
    EXPECT_EQ(lib->send(0, QV_INIT_LIB, 0, initData, sizeof(initData), 0), QV_ERR_INVALID_COMMAND);
    EXPECT_EQ(lib->send(0, QV_INIT_LIB, 0, initData, 100, 1), QV_ERR_INCORRECT_DATA_SIZE);
    ASSERT_EQ(lib->init(), 0u);

    EXPECT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list, 100), QV_ERR_INCORRECT_DATA_SIZE);
    EXPECT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, nullptr, sizeof(list)), QV_ERR_NULL_POINTER);
    ASSERT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list, sizeof(list)), 0u);
    // A 32-bit count comes first, then the ids in the order of the world: 2, then 4 and 9.
    EXPECT_EQ(u32(list), 2u);
    EXPECT_EQ(u32(list + 4), 4u);
    EXPECT_EQ(u32(list + 8), 9u);

    // The 0xEE filling makes a byte the library leaves alone visible, so the 0 expected at 0x5E8
    // has to have been written.
    std::vector<uint8_t> info(QV_CTRL_INFO_SIZE, 0xEE);
    EXPECT_EQ(lib->send(1, QV_GET_CTRL_INFO, 77, info.data(), QV_CTRL_INFO_SIZE), QV_ERR_INVALID_CTRL);
    EXPECT_EQ(lib->send(1, QV_GET_CTRL_INFO, 4, info.data(), 2000), QV_ERR_INCORRECT_DATA_SIZE);
    ASSERT_EQ(lib->send(1, QV_GET_CTRL_INFO, 4, info.data(), QV_CTRL_INFO_SIZE), 0u);
    EXPECT_EQ(u16(&info[0]), 0x1D4B);
    EXPECT_EQ(u16(&info[2]), 0x0017);
    EXPECT_EQ(u16(&info[6]), 0x9560);
    EXPECT_STREQ(reinterpret_cast<char*>(&info[0x540]), "VEK Halvorn 9560-16i");
    EXPECT_EQ(info[0x53F], 64);
    EXPECT_EQ(u32(&info[0x0B4]), 1u);
    EXPECT_STREQ(reinterpret_cast<char*>(&info[0x0B8]), "APP");
    EXPECT_STREQ(reinterpret_cast<char*>(&info[0x0C0]), "5.260.02-3958");
    // The minimum sits in the low four bits and the maximum from bit 4 on. The world's first
    // entry, 1 to 32, gives 1 + 32 x 16 = 513.
    EXPECT_EQ(u16(&info[0x760]), 1 | (32 << 4));
    // The world's two raidLevels flags share this byte and make 0x03; supportJbod is bit 3 of the
    // byte at 0x7A5.
    EXPECT_EQ(info[0x5DC], 0x03);
    EXPECT_EQ(info[0x7A5], 0x08);
    // A field of several bits, placed from bit 5 on: the world's value 2 becomes 0x40. The byte
    // checked next comes from the world's "raw" entry, which names an offset and not a field.
    EXPECT_EQ(info[0x5F9], 2 << 5);
    EXPECT_EQ(info[0x5E7], 0x02);
    EXPECT_EQ(info[0x5E8], 0); // everything not named is 0

    uint8_t pci[QV_PCI_INFO_SIZE];
    ASSERT_EQ(lib->send(1, QV_GET_PCI_INFO, 4, pci, sizeof(pci)), 0u);
    EXPECT_EQ(u32(pci), 59u);
    // Link speed in the low four bits, link width above it: 3 and 8 give 0x83.
    EXPECT_EQ(u16(pci + 72), 3 | (8 << 4));
    uint8_t driver[QV_DRIVER_INFO_SIZE];
    ASSERT_EQ(lib->send(1, QV_GET_DRIVER_INFO, 4, driver, sizeof(driver)), 0u);
    EXPECT_STREQ(reinterpret_cast<char*>(driver + 40), "halvorn_sas");
    EXPECT_STREQ(reinterpret_cast<char*>(driver + 60), "7.719.04.00-1vek");

    uint8_t oem[24];
    ASSERT_EQ(lib->dcmd(4, 0x010E8481, 2, 24, oem), 0u);
    EXPECT_EQ(oem[0], 3);
    EXPECT_EQ(oem[2], 1);
    // The same DCMD just succeeded for controller 4, so the id 77 is the one thing that can be
    // refused.
    EXPECT_EQ(lib->dcmd(77, 0x010E8481, 2, 24, oem), QV_ERR_INVALID_CTRL);
    // Controller 4 exists, so here the unknown command 55 is refused; the next call names
    // controller 0, which this world lacks, and gets the controller's error.
    EXPECT_EQ(lib->send(1, 55, 4, nullptr, 0), QV_ERR_INVALID_COMMAND);
    EXPECT_EQ(lib->send(3, 0, 0, nullptr, 0), QV_ERR_INVALID_CTRL);

    EXPECT_EQ(lib->exit(), 0u);
    EXPECT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list, sizeof(list)), QV_ERR_LIB_NOT_INITIALIZED);
    // Nothing changed: the world file is as it was written.
    EXPECT_EQ(ws.world(), world());
}

// Four calls give four lines in call order, the second with seq 2. The results of the two middle
// calls are not checked here, just what the journal says of them.
TEST_F(SimLibrary, JournalRecordsEveryCall) {
    start(world());
    ASSERT_EQ(lib->init(), 0u);
    std::vector<uint8_t> info(QV_CTRL_INFO_SIZE);
    lib->dcmd(4, 0x01010000, 2, QV_CTRL_INFO_SIZE, info.data(), 1);
    lib->send(1, QV_GET_PCI_INFO, 9, info.data(), 112);
    lib->exit();
    std::vector<Json> lines = ws.journal();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["name"], "QV_INIT_LIB");
    EXPECT_EQ(lines[0]["world"], ws.worldPath());
    EXPECT_EQ(lines[1]["seq"], 2);
    EXPECT_EQ(lines[1]["type"], 6);
    EXPECT_EQ(lines[1]["cmd"], 3);
    EXPECT_EQ(lines[1]["name"], "QV_DCMD_PASSTHRU");
    EXPECT_EQ(lines[1]["ctrl"], 4);
    EXPECT_EQ(lines[1]["opcode"], "0x01010000");
    // dcmd fills mailbox word 0 alone, here with 1, so the other two words are 0.
    EXPECT_EQ(lines[1]["mbox"], Json::parse("[1, 0, 0]"));
    EXPECT_EQ(lines[1]["dir"], 2);
    EXPECT_EQ(lines[1]["length"], 2384);
    // Equal to the length because the answer was complete. A "shortData" fault makes it smaller,
    // as the faults test shows with 100.
    EXPECT_EQ(lines[1]["delivered"], 2384);
    EXPECT_EQ(lines[1]["status"], 0);
    EXPECT_EQ(lines[2]["name"], "QV_GET_PCI_INFO");
    EXPECT_EQ(lines[2]["ctrl"], 9);
    EXPECT_EQ(lines[2]["dataSize"], 112);
    EXPECT_EQ(lines[3]["name"], "QV_EXIT_LIB");
}

// Sends one DCMD per row and compares both its status and the journal's "check" text. A call that
// does not fit the opcode table gets 0x7F01 and a reason. Other statuses, such as 1 or 12, come
// from calls that passed the check, which the absent "check" member proves.
TEST_F(SimLibrary, DcmdIsCheckedAgainstItsOwnOpcodeTable) {
    start(world());
    ASSERT_EQ(lib->init(), 0u);
    // As long as the longest transfer in the table below, so a request that passes the check never
    // names more bytes than there are.
    std::vector<uint8_t> buffer(65535);
    struct Case {
        uint32_t opcode;
        uint8_t dir;
        uint32_t length;
        bool buffer;
        uint32_t status;
        const char* check;
    };
    // Directions are 0 for none, 1 for to and 2 for from. A null check text means that the row has
    // to pass the opcode table, whatever its status.
    const Case cases[] = {
        {0x01010000, 2, 2384, true, 0, nullptr},
        {0x01010000, 1, 2384, true, 0x7F01, "direction to, expected from"},
        {0x01010000, 2, 100, true, 0x7F01, "length 100, expected 2384"},
        {0x01010000, 2, 2384, false, 0x7F01, "no data buffer"},
        {0x01040300, 2, 0, true, 0x7F01, "length 0, expected non-zero"}, // caller, else 20
        {0x01040300, 2, 4096, true, 0, nullptr},                         // the event list
        {0x010E0385, 1, 0, false, 1, nullptr},                           // caller: any length
        {0x02030100, 0, 0, false, 12, nullptr},                          // no data; no drive 0
        {0x02030100, 0, 12, false, 0x7F01, "length 12, expected 0"},
        {0x01FF0000, 2, 65535, true, 1, nullptr}, // no row: from, 65535
        {0x01FF0000, 2, 64, true, 0x7F01, "length 64, expected 65535"},
        {0x010E0182, 1, 8, true, 1, nullptr}, // private row
        {0x010E0182, 2, 65535, true, 0x7F01, "direction from, expected to"},
        {0xF0010100, 2, 112, true, 1, nullptr},   // driver row
        {0xF0990000, 0, 65535, true, 1, nullptr}, // driver, no row
    };
    for (const Case& c : cases) {
        // Empties the journal before each call, so that the line at place 0 belongs to this one
        // and not to init or to the row before.
        ws.clearJournal();
        uint32_t status = lib->dcmd(4, c.opcode, c.dir, c.length, c.buffer ? buffer.data() : nullptr);
        EXPECT_EQ(status, c.status) << std::hex << c.opcode;
        Json line = ws.journal().at(0);
        // value() with a default gives an empty text when "check" is missing, so the failure
        // prints a mismatch where an access to the absent member would throw.
        if (c.check)
            EXPECT_EQ(line.value("check", ""), c.check) << std::hex << c.opcode;
        else
            EXPECT_FALSE(line.contains("check")) << std::hex << c.opcode;
    }
    lib->exit();
}

// The simulator's table and the tool's table agree on every row: what the
// tool's parameter classes send is never a mismatch.
TEST_F(SimLibrary, AgreesWithTheToolsOpcodeTables) {
    start(world());
    ASSERT_EQ(lib->init(), 0u);
    // The lengths sent below come from the tool's tables, so this buffer has to be at least as
    // long as the largest of them. Raise it if a row grows beyond it.
    std::vector<uint8_t> buffer(300000);
    // Sends a DCMD with the length and direction the tool's own class worked out; the opcode is
    // read back from byte 24 of its frame. Any status but 0x7F01 passes, since this test asks
    // whether the tables agree and not whether the world can answer.
    auto sendParams = [&](QmxDpParams& params) {
        uint32_t length = params.getDataLength();
        uint8_t dir = flagsDirection(params.getFlags());
        ws.clearJournal();
        uint32_t status = lib->dcmd(4, params.getFrame()->getU32(24), dir, length, buffer.data());
        EXPECT_NE(status, 0x7F01u) << std::hex << params.getFrame()->getU32(24) << " "
                                   << ws.journal().at(0).value("check", "");
    };
    size_t count;
    // Goes through all four tables twice, because the length of some rows depends on the one the
    // caller gives: once with none and once with 7 bytes.
    for (uint32_t caller : {0u, 7u}) {
        const DcmdTableRow* rows = dcmdtables::generalRows(&count);
        for (size_t i = 0; i < count; ++i) {
            DcmdQmxDpParams params(rows[i].opcode, 0, 0, 0, buffer.data(), caller);
            sendParams(params);
        }
        // This table is a plain list of opcodes, not rows. Each of these calls sets count anew, so
        // it has to stay directly before the loop that uses it.
        const uint32_t* none = dcmdtables::noDataOpcodes(&count);
        for (size_t i = 0; i < count; ++i) {
            DcmdQmxDpParams params(none[i], 0, 0, 0, buffer.data(), caller);
            sendParams(params);
        }
        rows = dcmdtables::privateRows(&count);
        for (size_t i = 0; i < count; ++i) {
            DcmdQmxDpPrvParams params(rows[i].opcode, 0, 0, 0, buffer.data(), caller);
            sendParams(params);
        }
        rows = dcmdtables::driverRows(&count);
        for (size_t i = 0; i < count; ++i) {
            DriverQmxDPParams params(rows[i].opcode, 0, 0, 0, buffer.data(), caller);
            sendParams(params);
        }
    }
    lib->exit();
}

// An entry applies to the calls that fit all the members it names, and its counters run over those
// calls alone. The expected statuses therefore depend on the exact order and number of the calls
// below; an extra call in between can shift them.
TEST_F(SimLibrary, FaultsByCommandControllerOpcodeMailboxAndCall) {
    start(world(R"([
        {"command": "QV_GET_CTRL_INFO", "controller": 9, "status": "0x1234"},
        {"opcode": "0x010E8481", "controller": 4, "call": 2, "status": 45, "label": "second oem"},
        {"opcode": "0x01010000", "mbox0": 7, "busy": 2},
        {"opcode": "0x01010000", "mbox0": 8, "busy": 1, "busyStatus": 86},
        {"opcode": "0x01010000", "mbox0": 3, "shortData": 100},
        {"command": [6, 0], "status": 3}])"));
    ASSERT_EQ(lib->init(), 0u);
    std::vector<uint8_t> info(QV_CTRL_INFO_SIZE);
    // The fault names controller 9, so the same command to controller 4 goes through.
    EXPECT_EQ(lib->send(1, QV_GET_CTRL_INFO, 9, info.data(), QV_CTRL_INFO_SIZE), 0x1234u);
    EXPECT_EQ(lib->send(1, QV_GET_CTRL_INFO, 4, info.data(), QV_CTRL_INFO_SIZE), 0u);
    uint8_t oem[24];
    // The fault is for the second matching call. Controller 4 counts 1 and succeeds, controller 9
    // does not count, controller 4 counts 2 and gets 45, and its third call succeeds again.
    EXPECT_EQ(lib->dcmd(4, 0x010E8481, 2, 24, oem), 0u);
    EXPECT_EQ(lib->dcmd(9, 0x010E8481, 2, 24, oem), 0u); // another controller: not counted
    EXPECT_EQ(lib->dcmd(4, 0x010E8481, 2, 24, oem), 45u);
    EXPECT_EQ(lib->dcmd(4, 0x010E8481, 2, 24, oem), 0u);
    // The journal is filtered to DCMDs, sent so far to controllers 4, 9, 4 and 4. Place 2 is the
    // call that got 45, and its line carries the fault's label.
    EXPECT_EQ(ws.journal("QV_DCMD_PASSTHRU")[2]["fault"], "second oem");
    // "busy": 2 answers two matching calls with 85, the status used when the entry gives none, and
    // then lets calls through. Mailbox 8 has an entry and a count of its own: one 86, then
    // success.
    for (uint32_t expected : {85u, 85u, 0u, 0u})
        EXPECT_EQ(lib->dcmd(4, 0x01010000, 2, QV_CTRL_INFO_SIZE, info.data(), 7), expected);
    EXPECT_EQ(lib->dcmd(4, 0x01010000, 2, QV_CTRL_INFO_SIZE, info.data(), 8), 86u);
    EXPECT_EQ(lib->dcmd(4, 0x01010000, 2, QV_CTRL_INFO_SIZE, info.data(), 8), 0u);
    // Filled again because the calls before left a full record here. The fault cuts the answer to
    // 100 bytes but keeps status 0: byte 0 is 0x4B, the low byte of vendor 0x1D4B, byte 99 was
    // written as 0 and byte 100 still holds the filling.
    std::fill(info.begin(), info.end(), 0xEE);
    EXPECT_EQ(lib->dcmd(4, 0x01010000, 2, QV_CTRL_INFO_SIZE, info.data(), 3), 0u);
    EXPECT_EQ(info[0], 0x4B); // the first 100 bytes came
    EXPECT_EQ(info[99], 0);
    EXPECT_EQ(info[100], 0xEE); // the rest did not
    EXPECT_EQ(ws.journal("QV_DCMD_PASSTHRU").back()["delivered"], 100);
    uint8_t payload[64 + 36] = {};
    payload[11] = 6;
    payload[12] = 0x12;
    // The fault names its command as the pair [6, 0], type and command number, and this call
    // matches it without any name.
    EXPECT_EQ(lib->send(6, QV_SCSI_PASSTHRU, 4, payload, sizeof(payload)), 3u);
    lib->exit();
}

TEST_F(SimLibrary, InitAndExitFaults) {
    start(world(
        R"([{"command": "QV_INIT_LIB", "call": 1, "status": 1}, {"command": "QV_EXIT_LIB", "call": 1, "status": 5}])"));
    EXPECT_EQ(lib->init(), 1u);
    uint8_t list[QV_CTRL_LIST_SIZE];
    EXPECT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list, sizeof(list)), QV_ERR_LIB_NOT_INITIALIZED);
    // A failed initialisation holds no lock; the counters start again with the next session.
    int fd = open((ws.worldPath() + ".lock").c_str(), O_RDWR);
    // There is no O_CREAT, so the lock file has to exist by now.
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file description, so this descriptor competes with the
    // library's own even inside one process. LOCK_NB turns a lock still held into a failed check
    // where a plain LOCK_EX would hang the test.
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    // Has to be released before the next init, whose call would wait for it.
    flock(fd, LOCK_UN);
    close(fd);
    // This fault has no call number, so it is not limited to one call. Init is not named and
    // succeeds.
    std::string worldText = world(R"([{"command": "QV_EXIT_LIB", "status": 5}])");
    ws.writeWorld(worldText);
    ASSERT_EQ(lib->init(), 0u);
    EXPECT_EQ(lib->exit(), 5u);
    // The library stays initialised.
    EXPECT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list, sizeof(list)), 0u);
}

// Each world in the table has to fail init with 0x8002 and name its reason on standard error. The
// reason is searched as a part of the message, so the rest of the wording may change freely.
TEST_F(SimLibrary, BadWorldsFailInitialisation) {
    struct Case {
        const char* world;
        const char* reason; // a part of the message on standard error
    };
    // Several rows sit one step outside a range: 0x100000000 and 4294967296 are both 2^32, one
    // more than 32 bits hold. The pair 3 and "0x3" shows that ids are compared as numbers,
    // whichever way they are written.
    const Case bad[] = {
        {"{ not json", "parse error"},
        {R"({"controllers": {"id": 1}})", "\"controllers\" is not an array"},
        {R"({"controllers": [{"info": {}}]})", "numeric \"id\""},
        {R"({"controllers": [{"id": -1}]})", "(not -1)"},
        {R"({"controllers": [{"id": "0x100000000"}]})", "(not \"0x100000000\")"},
        {R"({"controllers": [{"id": 1.5}]})", "(not 1.5)"},
        {R"({"controllers": [{"id": 3}, {"id": "0x3"}]})", "controller id 3 is used twice"},
        {R"({"controllers": [{"id": 1, "info": {"flags": ["raidLevels.raid7"]}}]})",
         "info: flag 0 \"raidLevels.raid7\" is not a known flag"},
        {R"({"controllers": [{"id": 1, "info": {"flags": "raidLevels.raid0"}}]})",
         "info: \"flags\" is not a list"},
        {R"({"controllers": [{"id": 1, "properties": {"flags": ["copyBak"]}}]})", "copyBak"},
        {R"({"controllers": [{"id": 1, "mfc": {"flags": ["jbod"]}}]})", "jbod"},
        {R"({"controllers": [{"id": 1, "bios": {"flags": ["disableBios"]}}]})",
         "controller 1: bios: flag 0 \"disableBios\" is not a known flag"},
        {R"({"controllers": [{"id": 1, "properties": {"rebuildRate": "fast"}}]})",
         "controller 1: properties: \"rebuildRate\" is not a number"},
        {R"({"faults": [{"opcode": "0x01010000", "stauts": 1}]})", "unknown member \"stauts\""},
        {R"({"faults": [{"command": "QV_NO_SUCH", "status": 1}]})", "unknown command"},
        {R"({"faults": [{"command": [6, 256], "status": 1}]})", "unknown command [6,256]"},
        {R"({"faults": [{"opcode": "0x01010000"}]})", "no effect"},
        {R"({"faults": [{"opcode": "0x01010000", "busy": -1}]})",
         "fault 0: \"busy\" -1 is not a count of calls from 1"},
        {R"({"faults": [{"opcode": "0x01010000", "busy": 0}]})", "\"busy\" 0 is not"},
        {R"({"faults": [{"opcode": "0x01010000", "call": 0, "status": 1}]})",
         "\"call\" 0 is not a call number"},
        {R"({"faults": [{"opcode": "zz", "status": 1}]})", "\"opcode\" \"zz\" is not a 32-bit opcode"},
        {R"({"faults": [{"opcode": "0x1FFFFFFFF", "status": 1}]})", "\"opcode\" \"0x1FFFFFFFF\""},
        {R"({"faults": [{"status": 1}, {"status": "0x100000000"}]})",
         "fault 1: \"status\" \"0x100000000\" is not a 32-bit status"},
        {R"({"faults": [{"status": 4294967296}]})", "\"status\" 4294967296"},
        {R"({"faults": [{"status": " 1"}]})", "\"status\" \" 1\""},
        {R"({"faults": [{"status": "-1"}]})", "\"status\" \"-1\""},
        {R"({"faults": [{"status": true}]})", "\"status\" true"},
        {R"({"faults": [{"controller": -1, "status": 1}]})", "\"controller\" -1"},
        {R"({"faults": [{"mbox2": "0x1x", "status": 1}]})", "\"mbox2\" \"0x1x\""},
        {R"({"faults": [{"shortData": -5}]})", "\"shortData\" -5"},
        {R"({"faults": [{"busy": 2, "busyStatus": "0x1000000000"}]})", "\"busyStatus\""},
        {R"({"faults": [{"status": 1, "label": 7}]})", "\"label\" is not a text"},
    };
    for (const Case& c : bad) {
        start(c.world);
        // Starts after the load, so that the text holds what init prints. Each capture has to be
        // closed by GetCapturedStderr before the next one begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(lib->init(), 0x8002u) << c.world;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("kelvane-sim: "), std::string::npos) << c.world;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.world << "\n" << err;
        // start() builds the new Library before the old one is destroyed. Without this reset,
        // dlopen would find the same file still loaded and hand back that copy together with its
        // state.
        lib.reset();
    }
    // The edges of what is accepted.
    start(R"({"controllers": [{"id": 0}, {"id": "0xFFFFFFFF"}],
              "faults": [{"command": [6, 3], "opcode": "0xFFFFFFFF", "call": 1, "status": 4294967295},
                         {"opcode": 1, "busy": 1, "busyStatus": "86"}, {"opcode": 2, "shortData": 0}]})");
    // Both ends of the id range pass, 0 and 0xFFFFFFFF, as do the largest status, 4294967295, a
    // busy status given as decimal text and a short answer of 0 bytes.
    EXPECT_EQ(lib->init(), 0u);
    EXPECT_EQ(lib->exit(), 0u);
    lib.reset();
    // A world that someone else could have written is refused too.
    start(world());
    // The content is the valid world used elsewhere, so the file mode alone causes the refusal.
    // This has to come after start(), which writes the file, and before init, which reads it.
    chmod(ws.worldPath().c_str(), 0666);
    testing::internal::CaptureStderr();
    EXPECT_EQ(lib->init(), 0x8002u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("writable by group or others"), std::string::npos);
}

TEST_F(SimLibrary, DefaultWorldIsCreatedAndValid) {
    // With no world named, the library creates kelvane-sim-world.json in the current directory, so
    // the test moves into its workspace first. It also loads the library itself, since start()
    // would write a world.
    unsetenv("KELVANE_SIM_WORLD");
    ASSERT_EQ(chdir(ws.dir().c_str()), 0);
    lib.reset(new Library(ws.path("libpellix.so")));
    ASSERT_EQ(lib->init(), 0u);
    uint8_t list[QV_CTRL_LIST_SIZE];
    ASSERT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list, sizeof(list)), 0u);
    EXPECT_EQ(u32(list), 2u);
    lib->exit();
    Json created = Json::parse(simtest::readFile(ws.path("kelvane-sim-world.json")));
    const Json& first = created["controllers"][0];
    EXPECT_EQ(first["drives"].size(), 11u);
    // A set drops repeats, so the 11 drives come down to their distinct pairs of interface and
    // medium; the test fixes which kinds exist, not how many of each.
    std::set<std::string> kinds;
    for (const Json& drive : first["drives"])
        kinds.insert(drive["interface"].get<std::string>() + " " + drive["medium"].get<std::string>());
    EXPECT_EQ(kinds, (std::set<std::string>{"SAS HDD", "SAS SSD", "SATA HDD", "SATA SSD"}));
    std::vector<int> levels;
    for (const Json& vd : first["config"]["virtualDrives"])
        levels.push_back(vd["raidLevel"]);
    EXPECT_EQ(levels, (std::vector<int>{1, 5}));
    EXPECT_EQ(first["config"]["spares"].size(), 1u);
}

// The product name of controller 4 as a session reads it, or the status.
std::string productOf(Library& library) {
    // A status other than 0 comes back as decimal text, 0x8002 as "status 32770", so one
    // comparison covers both outcomes.
    std::vector<uint8_t> info(QV_CTRL_INFO_SIZE, 0);
    uint32_t status = library.send(1, QV_GET_CTRL_INFO, 4, info.data(), QV_CTRL_INFO_SIZE);
    return status ? "status " + std::to_string(status) : std::string(reinterpret_cast<char*>(&info[0x540]));
}

// Replaces the 20 characters of the product name. Works on its own copy, so the text passed in
// stays usable for writing the first world again.
std::string renamed(std::string text, const std::string& product) {
    text.replace(text.find("VEK Halvorn 9560-16i"), 20, product);
    return text;
}

// Two sessions (two copies of the library, as two runs are) interleave their
// calls: neither waits for the other's exit, each call reads what the other
// run wrote, fault counters go on across a reload, and a call still waits
// while someone else holds the lock.
TEST_F(SimLibrary, TwoSessionsInterleaveTheirCalls) {
    const std::string faults = R"([{"command": "QV_GET_PCI_INFO", "controller": 4, "call": 2, "status": 3}])";
    start(world(faults));
    // The second session needs a file of its own: dlopen of a path already loaded returns the same
    // copy, and both sessions would then share one state.
    ASSERT_TRUE(ws.installLibrary("libpellix-second.so", 0755));
    Library second(ws.path("libpellix-second.so"));
    ASSERT_TRUE(second.ok());
    ASSERT_EQ(lib->init(), 0u);
    ASSERT_EQ(second.init(), 0u);
    int fd = open((ws.worldPath() + ".lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0); // free between calls
    flock(fd, LOCK_UN);

    EXPECT_EQ(productOf(*lib), "VEK Halvorn 9560-16i");
    uint8_t pci[QV_PCI_INFO_SIZE];
    // The first session's first call that fits the fault. It comes before the world is rewritten
    // on purpose, so that the count has to survive a reload for the later call to get 3.
    EXPECT_EQ(lib->send(1, QV_GET_PCI_INFO, 4, pci, sizeof(pci)), 0u);
    ws.writeWorld(renamed(world(faults), "Changed by another run"));
    EXPECT_EQ(productOf(second), "Changed by another run");
    EXPECT_EQ(productOf(*lib), "Changed by another run");
    // Both sessions write to one journal, so these three lines are first, second and first
    // session. The earliest found an unchanged world; after the rewrite each session reloads once
    // for itself, and the call further down no longer does.
    std::vector<Json> info = ws.journal("QV_GET_CTRL_INFO");
    ASSERT_EQ(info.size(), 3u);
    EXPECT_FALSE(info[0].contains("reloaded"));
    EXPECT_EQ(info[1].value("reloaded", false), true);
    EXPECT_EQ(info[2].value("reloaded", false), true);
    EXPECT_EQ(lib->send(1, QV_GET_PCI_INFO, 4, pci, sizeof(pci)), 3u);   // the first session's second call
    EXPECT_EQ(second.send(1, QV_GET_PCI_INFO, 4, pci, sizeof(pci)), 0u); // the second session's first
    EXPECT_EQ(productOf(*lib), "Changed by another run");
    EXPECT_FALSE(ws.journal("QV_GET_CTRL_INFO").back().contains("reloaded"));

    // While another run holds the lock, a call waits for it.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // The pipe reports that the blocked call has returned. poll can wait for that with a time
    // limit, which join cannot.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::string seen;
    // seen is written by the thread and read after join, so it needs no lock of its own.
    std::thread call([&] {
        seen = productOf(*lib);
        char byte = 1;
        EXPECT_EQ(write(pipeFds[1], &byte, 1), 1);
    });
    struct pollfd waiting = {pipeFds[0], POLLIN, 0};
    // 0 means that the time ran out: no byte within 200 ms, so the call is still waiting for the
    // lock.
    EXPECT_EQ(poll(&waiting, 1, 200), 0);
    // Has to come before join, which would otherwise wait for a thread that is itself waiting for
    // this lock.
    flock(fd, LOCK_UN);
    EXPECT_EQ(poll(&waiting, 1, 10000), 1);
    call.join();
    EXPECT_EQ(seen, "Changed by another run");
    close(pipeFds[0]);
    close(pipeFds[1]);

    // A world another run broke is refused at the call, with the reason; once
    // mended, the session goes on.
    ws.writeWorld(R"({"controllers": [{"id": 4}, {"id": 4}]})");
    // The file now has the id 4 twice. The session is open already, so the refusal shows at its
    // next call, with the status a failed init gives.
    testing::internal::CaptureStderr();
    EXPECT_EQ(productOf(*lib), "status " + std::to_string(0x8002));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("controller id 4 is used twice"),
              std::string::npos);
    ws.writeWorld(world(faults));
    EXPECT_EQ(productOf(*lib), "VEK Halvorn 9560-16i");

    EXPECT_EQ(lib->exit(), 0u);
    EXPECT_EQ(second.exit(), 0u);
    // Neither session may leave the lock behind after its exit.
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
}

// Drive lookups and the enclosure's drive list follow the world file: after
// another run moves a drive to another device id and out of the enclosure
// (the file keeps its length), the next calls answer from the new world.
TEST_F(SimLibrary, DriveLookupsFollowAReloadedWorld) {
    const std::string before = R"({"controllers": [{"id": 4,
      "enclosures": [{"id": 7, "deviceId": 252, "slots": 4}],
      "drives": [{"deviceId": 8, "enclosure": 7, "slot": 0}, {"deviceId": 9, "enclosure": 7, "slot": 1},
                 {"deviceId": 10, "enclosure": 7, "slot": 2}]}]})";
    std::string after = before;
    const std::string moved = R"({"deviceId": 9, "enclosure": 7, "slot": 1})";
    // The new text drops the spaces inside and adds one at the end, so the file size stays the
    // same and cannot be what reveals the change. The drive keeps slot 1 but has no enclosure.
    after.replace(after.find(moved), moved.size(), R"({"deviceId":30,"enclosure":null,"slot":1} )");
    ASSERT_EQ(after.size(), before.size());
    start(before);
    ASSERT_EQ(lib->init(), 0u);
    // Asks for one drive by its device id in mailbox word 0 and returns the id found in the record
    // itself, or 0xFFFF if the call fails. The slot is byte 0x103 of the record, or 0xFF on
    // failure.
    auto infoOf = [&](uint16_t deviceId, uint16_t* slot) {
        std::vector<uint8_t> info(HX_PD_INFO_SIZE, 0);
        uint32_t status = lib->dcmd(4, 0x02020000, 2, HX_PD_INFO_SIZE, info.data(), deviceId);
        *slot = status == 0 ? info[0x103] : 0xFF;
        return status == 0 ? u16(&info[0]) : 0xFFFF;
    };
    // Gives the device ids the enclosure lists, in its order. The result is empty if the call
    // fails or if there is not exactly one enclosure.
    auto enclosed = [&]() {
        std::vector<uint8_t> list(HX_ENCL_LIST_SIZE, 0);
        std::vector<uint16_t> ids;
        if (lib->dcmd(4, 0x09010000, 2, HX_ENCL_LIST_SIZE, list.data()) != 0)
            return ids;
        const HX_ENCL_LIST* encls = reinterpret_cast<const HX_ENCL_LIST*>(list.data());
        for (uint8_t i = 0; encls->count == 1 && i < encls->encl[0].pdCount; ++i)
            ids.push_back(encls->encl[0].slotDeviceId[i]);
        return ids;
    };
    uint16_t slot = 0;
    for (int pass = 0; pass < 2; ++pass) { // the second pass answers from the index
        EXPECT_EQ(infoOf(10, &slot), 10);
        EXPECT_EQ(slot, 2);
        EXPECT_EQ(infoOf(9, &slot), 9);
        // Drive 30 does not exist yet. Asking for it now means that a miss, too, has to be
        // forgotten once the world changes.
        EXPECT_EQ(infoOf(30, &slot), 0xFFFF);
        EXPECT_EQ(enclosed(), (std::vector<uint16_t>{8, 9, 10}));
    }
    ws.writeWorld(after);
    // The first call after the rewrite asks for the id that is gone, so an answer from the old
    // world would show at once. Drive 30 is then found in slot 1 but is missing from the
    // enclosure's list, which shrinks to 8 and 10.
    EXPECT_EQ(infoOf(9, &slot), 0xFFFF);
    EXPECT_EQ(infoOf(30, &slot), 30);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(infoOf(10, &slot), 10);
    EXPECT_EQ(enclosed(), (std::vector<uint16_t>{8, 10}));
    EXPECT_EQ(lib->exit(), 0u);
}

// The caller's data area is what the request says it is: a DCMD whose length
// is larger than the buffer really handed over gets a status of its own and
// nothing is written (the sanitizer build can see the buffer; the others
// trust the request's sizes and never write past them).
TEST_F(SimLibrary, NothingIsWrittenPastTheRequestsDataArea) {
    start(world());
    ASSERT_EQ(lib->init(), 0u);
    // The 16 bytes after the record's 2384 are a guard: all of them must still be 0xEE after the
    // call.
    std::vector<uint8_t> room(2384 + 16, 0xEE);
    ASSERT_EQ(lib->dcmd(4, 0x01010000, 2, 2384, room.data()), 0u);
    EXPECT_EQ(room[2384], 0xEE);
    EXPECT_EQ(std::count(room.begin() + 2384, room.end(), 0xEE), 16);
#if defined(__SANITIZE_ADDRESS__)
    // A heap block of exactly 100 bytes, whose end the sanitizer knows. It starts zeroed, and a
    // record written into it would begin with 0x4B, so the 0 checked below shows that nothing was
    // copied.
    std::unique_ptr<uint8_t[]> small(new uint8_t[100]());
    EXPECT_EQ(lib->dcmd(4, 0x01010000, 2, 2384, small.get()), 0x7F02u);
    std::vector<Json> calls = ws.journal("QV_DCMD_PASSTHRU");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["check"], "data area smaller than the length 2384");
    EXPECT_FALSE(calls.back().contains("delivered"));
    EXPECT_EQ(small[0], 0);
    std::unique_ptr<uint8_t[]> list(new uint8_t[100]());
    // Library commands are held to the same rule as DCMDs: the request announces 260 bytes and the
    // block has 100.
    EXPECT_EQ(lib->send(0, QV_GET_CTRL_LIST, 0, list.get(), QV_CTRL_LIST_SIZE), 0x7F02u);
    EXPECT_EQ(ws.journal("QV_GET_CTRL_LIST").back()["check"], "data area smaller than dataSize 260");
#endif
    EXPECT_EQ(lib->exit(), 0u);
}

} // namespace
