// Pass-through commands of the IT library, sent through the library entry
// to the simulated adapter: data, underruns, sense and retries, refused
// directions and the bounds of the caller's block.
#include <gtest/gtest.h>

#include "hbalib/it/QvPassthru.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "transport/abi/HbaLibEntries.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

// Fixed format sense data: byte 2 holds the sense key, 6 for unit attention, and bytes 12 and 13
// the additional code 2A/10. Byte 7 says that ten more bytes follow, which makes 14 in all.
const char* const kUnitAttention = "70 00 06 00 00 00 00 0a 00 00 00 00 2a 10";

// Sends one pass-through command with the block as both input and output. A dataSize of 0 stands
// for the whole block, so a size of zero itself cannot be sent this way; a smaller value makes the
// library believe that the block is shorter than it is.
uint32_t send(uint8_t cmd, std::vector<uint8_t>& block, uint32_t dataSize = 0) {
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_PASSTHRU_CMD_TYPE;
    plcp.cmd = cmd;
    plcp.ctrlId = 0x05000000;
    plcp.dataSize = dataSize ? dataSize : static_cast<uint32_t>(block.size());
    plcp.pData = block.data();
    return ProcessLibCommandIT(&plcp);
}

// Copies the bytes in host order, which also works at offsets that are not aligned for T. The
// block must already reach to offset + sizeof(T), as it is not enlarged here.
template <typename T> void put(std::vector<uint8_t>& block, size_t offset, T value) {
    std::memcpy(block.data() + offset, &value, sizeof(value));
}
template <typename T> T get(const std::vector<uint8_t>& block, size_t offset) {
    T value;
    std::memcpy(&value, block.data() + offset, sizeof(value));
    return value;
}

// Builds a header followed at once by a data area of length bytes, all zero but for the fields set
// here. The command must fit the header's CDB field, and its own allocation length should agree
// with length: in {0x12, 0, 0, 0, 96, 0} the 96 matches a data area of 96 bytes.
std::vector<uint8_t> scsiBlock(uint16_t deviceId, const std::vector<uint8_t>& cdb, uint8_t direction,
                               uint32_t length) {
    std::vector<uint8_t> block(QV_SCSI_PT_HEADER + length, 0);
    put<uint16_t>(block, QV_SCSI_PT_TARGET, deviceId);
    block[QV_SCSI_PT_DIRECTION] = direction;
    block[QV_SCSI_PT_CDB_LENGTH] = static_cast<uint8_t>(cdb.size());
    std::memcpy(block.data() + QV_SCSI_PT_CDB, cdb.data(), cdb.size());
    put<uint32_t>(block, QV_SCSI_PT_DATA_LENGTH, length);
    return block;
}

// The function is matched as the journal's text, such as "0x00000000" for SCSI IO, and a line
// without one is not counted.
size_t mpiCalls(const HbaWorld& w, const char* function) {
    size_t n = 0;
    for (const Json& line : w.journal())
        n += line.value("function", "") == function ? 1 : 0;
    return n;
}

// The journal is cleared after discovery, so what a test finds in it comes from its own commands.
// That is what lets tests ask for exactly one line or for an empty journal.
void start(HbaWorld& w, const Json& faults = Json::array(), const Json& fixtures = Json::array()) {
    Json adapter = hbatest::smallAdapter();
    adapter["faults"] = faults;
    adapter["fixtures"] = fixtures;
    w.writeWorld(Json::array({adapter}));
    w.discover();
    w.clearJournal();
}

} // namespace

TEST(ItPassthru, ScsiReadReturnsDataAndReplacesTheDeviceIdByTheTargetId) {
    HbaWorld w;
    start(w);
    std::vector<uint8_t> block = scsiBlock(1, {0x12, 0, 0, 0, 96, 0}, QV_PT_DIR_READ, 96);
    ASSERT_EQ(send(QV_SCSI_PASSTHRU, block), 0u);
    // The same two bytes carry the device id in and the target id out: 1 becomes 11. A block that
    // has been sent therefore cannot simply be sent again.
    EXPECT_EQ(get<uint16_t>(block, 0), 11) << "the caller sees the target id";
    // The data begins after the 64-byte header, and in INQUIRY data the product name begins at
    // byte 16.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data()) + 64 + 16, 14), "QUILLON QT960E");
    std::vector<Json> lines = w.journal();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["handle"], 11);
    EXPECT_EQ(lines[0]["control"], "0x02000000");
    // The block is built without a timeout, and the request still goes out with the minimum of 180
    // seconds.
    EXPECT_EQ(lines[0]["timeout"], 180);
}

TEST(ItPassthru, AnUnderrunReturnsTheLengthActuallyTransferred) {
    HbaWorld w;
    std::string data;
    for (int i = 0; i < 200; ++i)
        data += "5a ";
    // The fixture answers READ(10) on handle 10 with 200 bytes, although the command asks for one
    // block of 512.
    start(w, Json::array(),
          Json::array({{{"path", "scsi"}, {"handle", 10}, {"match", "28"}, {"data", data}}}));
    std::vector<uint8_t> block = scsiBlock(0, {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, QV_PT_DIR_READ, 512);
    // Filled with a value that neither the adapter nor a cleared buffer produces. Finding 0x00 at
    // byte 200 then proves that the library wrote beyond the 200 bytes received.
    std::memset(block.data() + 64, 0xEE, 512);
    ASSERT_EQ(send(QV_SCSI_PASSTHRU, block), 0u);
    EXPECT_EQ(get<uint32_t>(block, QV_SCSI_PT_DATA_LENGTH), 200u);
    EXPECT_EQ(block[64 + 199], 0x5A);
    EXPECT_EQ(block[64 + 200], 0x00) << "the whole area holds what was copied";

    // An adapter that claims more than was asked for cannot raise the length.
    HbaWorld claim;
    start(claim, Json::array({Json::parse(R"({"function": 0, "match": "28", "transferCount": 4096})")}));
    // Rebuilt because the first send changed the block: its device id is now a target id and its
    // length is 200.
    block = scsiBlock(0, {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, QV_PT_DIR_READ, 512);
    ASSERT_EQ(send(QV_SCSI_PASSTHRU, block), 0u);
    EXPECT_EQ(get<uint32_t>(block, QV_SCSI_PT_DATA_LENGTH), 512u);
}

// A command is sent again when the IOC reports an error and the sense data says that the condition
// will pass. The number of sends is one more than the number of retries, so the default of 20
// retries gives 21. When the retries run out, the caller gets the IOC status with 0x4000 added:
// 0x004B becomes 0x404B.
TEST(ItPassthru, UnitAttentionWithAnIocErrorIsRetriedAfterOneSecond) {
    struct Case {
        const char* name;
        Json fault;
        const char* settings;
        uint32_t status;
        // Requests that reach the adapter, the first one included. Descriptor sense (0x72) has the
        // key in byte 1 and the code in bytes 2 and 3, so "72 02 04 01" reads as not ready, 04/01.
        // The four-byte fixed sense does carry key 6 but ends before bytes 12 and 13, and so
        // causes no retry.
        size_t sends;
    } cases[] = {
        {"two unit attentions, then success",
         {{"function", 0},
          {"match", "00"},
          {"times", 2},
          {"scsiStatus", 2},
          {"sense", kUnitAttention},
          {"iocStatus", "0x004B"}},
         nullptr,
         0,
         3},
        {"unit attention forever: 20 retries by default",
         {{"function", 0},
          {"match", "00"},
          {"scsiStatus", 2},
          {"sense", kUnitAttention},
          {"iocStatus", "0x004B"}},
         nullptr,
         0x404B,
         21},
        {"not ready, becoming ready (04/01), descriptor sense",
         {{"function", 0},
          {"match", "00"},
          {"scsiStatus", 2},
          {"sense", "72 02 04 01 00 00 00 00"},
          {"iocStatus", "0x0048"}},
         nullptr,
         0x4048,
         21},
        {"medium error is not retried",
         {{"function", 0},
          {"match", "00"},
          {"scsiStatus", 2},
          {"sense", "70 00 03 00 00 00 00 0a 00 00 00 00 11 00"},
          {"iocStatus", "0x004B"}},
         nullptr,
         0x404B,
         1},
        {"sense shorter than its format is not read",
         {{"function", 0},
          {"match", "00"},
          {"scsiStatus", 2},
          {"sense", "70 00 06 00"},
          {"iocStatus", "0x004B"}},
         nullptr,
         0x404B,
         1},
    };
    for (const Case& c : cases) {
        HbaWorld w;
        start(w, Json::array({c.fault}));
        uint64_t before = w.port.sleepCount;
        // Six zero bytes are TEST UNIT READY, which moves no data. Its first byte is what the
        // faults match as "00".
        std::vector<uint8_t> block = scsiBlock(0, {0, 0, 0, 0, 0, 0}, QV_PT_DIR_NONE, 0);
        EXPECT_EQ(send(QV_SCSI_PASSTHRU, block), c.status) << c.name;
        EXPECT_EQ(mpiCalls(w, "0x00000000"), c.sends) << c.name;
        // There is one pause between two sends and none after the last: 3 sends give 2 pauses and
        // 2000 ms, a single send gives none.
        EXPECT_EQ(w.port.sleepCount - before, c.sends - 1) << c.name;
        EXPECT_EQ(w.port.sleptMs, 1000u * (c.sends - 1)) << c.name;
    }
}

// The counterpart to the retries above: with IOC success the call returns 0 at once, and the
// caller has to look at the sense bytes to learn of the failure.
TEST(ItPassthru, CheckConditionWithIocSuccessReturnsTheSense) {
    HbaWorld w;
    start(w);
    std::vector<uint8_t> block = scsiBlock(0, {0xA5, 0, 0, 0, 0, 0}, QV_PT_DIR_NONE, 0); // unknown command
    ASSERT_EQ(send(QV_SCSI_PASSTHRU, block), 0u);
    EXPECT_EQ(block[QV_SCSI_PT_SCSI_STATUS], 0) << "SCSI status 0 whenever the IOC reports success";
    EXPECT_EQ(block[QV_SCSI_PT_SENSE], 0x70);
    // Sense key 5 is illegal request, and 0x20 in byte 12 means an invalid operation code.
    EXPECT_EQ(block[QV_SCSI_PT_SENSE + 2], 0x05);
    EXPECT_EQ(block[QV_SCSI_PT_SENSE + 12], 0x20);
    EXPECT_EQ(w.port.sleepCount, 0u);
}

TEST(ItPassthru, ARefusedDirectionSendsNothingInAllFourKinds) {
    HbaWorld w;
    start(w);
    // The lengths in this block and in the SATA and NVMe blocks below fit their areas, which
    // leaves the direction as the reason for the refusal.
    std::vector<uint8_t> scsi = scsiBlock(0, {0x12, 0, 0, 0, 36, 0}, QV_PT_DIR_REFUSED, 36);
    std::vector<uint8_t> smp(QV_SMP_PT_HEADER + 32 + 4, 0);
    put<uint64_t>(smp, 0, 0x5001D4B0C2A5F0FFULL);
    // The areas follow the header in this order: 20 bytes of status, then 512 bytes of data.
    std::vector<uint8_t> stp(QV_STP_PT_HEADER + 20 + 512, 0);
    stp[QV_STP_PT_TARGET] = 1;
    stp[QV_STP_PT_DIRECTION] = QV_PT_DIR_REFUSED;
    put<uint32_t>(stp, QV_STP_PT_STATUS_LENGTH, 20);
    put<uint32_t>(stp, QV_STP_PT_DATA_LENGTH, 512);
    std::vector<uint8_t> nvme(QV_NVME_PT_HEADER + 4096, 0);
    put<uint16_t>(nvme, QV_NVME_PT_TARGET, 3);
    nvme[QV_NVME_PT_DIRECTION] = QV_PT_DIR_REFUSED;
    put<uint16_t>(nvme, QV_NVME_PT_COMMAND_LENGTH, 64);
    put<uint32_t>(nvme, QV_NVME_PT_DATA_LENGTH, 4096);
    EXPECT_EQ(send(QV_SCSI_PASSTHRU, scsi), QV_ERR_INVALID_DIRECTION);
    EXPECT_EQ(send(QV_STP_PASSTHRU, stp), QV_ERR_INVALID_DIRECTION);
    EXPECT_EQ(send(QV_NVME_PASSTHRU, nvme), QV_ERR_INVALID_DIRECTION);
    // The SMP block has no direction; the library's own SATA builder refuses too.
    EXPECT_EQ(FireSATACmd(0x05000000, stp.data(), static_cast<uint32_t>(stp.size())),
              QV_ERR_INVALID_DIRECTION);
    // The direction is checked before anything goes to the adapter.
    EXPECT_TRUE(w.journal().empty());
}

// The sizes sit just past what is allowed. The SCSI block needs 64 + 96 = 160 bytes, so 63 cuts
// the header and 64 + 95 = 159 cuts the last data byte. The SMP block has 8 bytes after its header
// where 32 + 4 = 36 are asked for.
TEST(ItPassthru, TheCallersBlockBoundsEveryArea) {
    HbaWorld w;
    start(w);
    struct Case {
        const char* name;
        uint8_t cmd;
        std::vector<uint8_t> block;
        // 0 sends the real size of the block; another value understates it.
        uint32_t dataSize;
        uint32_t status;
    };
    std::vector<uint8_t> scsi = scsiBlock(0, {0x12, 0, 0, 0, 96, 0}, QV_PT_DIR_READ, 96);
    std::vector<uint8_t> unknown = scsiBlock(9, {0x12, 0, 0, 0, 96, 0}, QV_PT_DIR_READ, 96);
    std::vector<uint8_t> smp(QV_SMP_PT_HEADER + 8, 0);
    put<uint32_t>(smp, QV_SMP_PT_RESPONSE_LENGTH, 32);
    put<uint32_t>(smp, QV_SMP_PT_REQUEST_LENGTH, 4);
    std::vector<uint8_t> nvmeLong(QV_NVME_PT_HEADER, 0);
    put<uint16_t>(nvmeLong, QV_NVME_PT_TARGET, 3);
    put<uint16_t>(nvmeLong, QV_NVME_PT_COMMAND_LENGTH, 129);
    // The command length goes back to 64, which the NVMe identify test sends with success, so the
    // error length of 33 is what remains to be refused.
    std::vector<uint8_t> nvmeError = nvmeLong;
    put<uint16_t>(nvmeError, QV_NVME_PT_COMMAND_LENGTH, 64);
    put<uint16_t>(nvmeError, QV_NVME_PT_ERROR_LENGTH, 33);
    // Not const, because send hands the block over for writing.
    Case cases[] = {
        {"SCSI header only", QV_SCSI_PASSTHRU, scsi, 63, QV_ERR_INCORRECT_DATA_SIZE},
        {"SCSI data past the block", QV_SCSI_PASSTHRU, scsi, 64 + 95, QV_ERR_INCORRECT_DATA_SIZE},
        {"SCSI unknown device", QV_SCSI_PASSTHRU, unknown, 0, QV_ERR_DEVICE_NOT_PRESENT},
        {"SMP areas past the block", QV_SMP_PASSTHRU, smp, 0, QV_ERR_INCORRECT_DATA_SIZE},
        {"NVMe command of 129 bytes", QV_NVME_PASSTHRU, nvmeLong, 0, QV_ERR_INCORRECT_DATA_SIZE},
        {"NVMe error response of 33 bytes", QV_NVME_PASSTHRU, nvmeError, 0, QV_ERR_INCORRECT_DATA_SIZE},
    };
    for (Case& c : cases)
        EXPECT_EQ(send(c.cmd, c.block, c.dataSize), c.status) << c.name;
    EXPECT_TRUE(w.journal().empty());
    // The cleared parameter block has a null data pointer, while the size of 64 would be enough
    // for a SCSI header, so the pointer is what gets refused.
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_PASSTHRU_CMD_TYPE;
    plcp.ctrlId = 0x05000000;
    plcp.dataSize = 64;
    EXPECT_EQ(ProcessLibCommandIT(&plcp), QV_ERR_NULL_POINTER);
}

TEST(ItPassthru, SmpReportGeneralReturnsTheResponse) {
    HbaWorld w;
    start(w);
    // The response area comes first and the request after it, so the request begins 32 bytes past
    // the header.
    std::vector<uint8_t> smp(QV_SMP_PT_HEADER + 32 + 4, 0);
    put<uint64_t>(smp, 0, 0x5001D4B0C2A5F0FFULL);
    put<uint32_t>(smp, QV_SMP_PT_RESPONSE_LENGTH, 32);
    put<uint32_t>(smp, QV_SMP_PT_REQUEST_LENGTH, 4);
    // 0x40 marks an SMP request, and the zero after it selects REPORT GENERAL. The response begins
    // with 0x41 and has the number of PHYs in byte 9.
    smp[QV_SMP_PT_HEADER + 32] = 0x40;
    ASSERT_EQ(send(QV_SMP_PASSTHRU, smp), 0u);
    EXPECT_EQ(smp[QV_SMP_PT_HEADER], 0x41);
    EXPECT_EQ(smp[QV_SMP_PT_HEADER + 9], 24) << "number of PHYs";
    // The request goes to the SAS address in the first eight bytes of the block. at(0) throws on
    // an empty journal, so a request that was not sent fails the test cleanly.
    EXPECT_EQ(w.journal().at(0)["sasAddress"], "0x5001D4B0C2A5F0FF");
}

TEST(ItPassthru, SataIdentifyAndNvmeIdentify) {
    HbaWorld w;
    start(w);
    std::vector<uint8_t> stp(QV_STP_PT_HEADER + 20 + 512, 0);
    stp[QV_STP_PT_TARGET] = 1;
    stp[QV_STP_PT_DIRECTION] = QV_PT_DIR_READ;
    put<uint16_t>(stp, QV_STP_PT_FLAGS, MPI2_SATA_PT_REQ_PT_FLAGS_READ);
    // A host-to-device register FIS: type 0x27, the bit 0x80 that marks a command, and 0xEC for
    // IDENTIFY DEVICE. The device answers with a FIS of type 0x34 whose byte 2 is the status.
    stp[QV_STP_PT_FIS] = 0x27;
    stp[QV_STP_PT_FIS + 1] = 0x80;
    stp[QV_STP_PT_FIS + 2] = 0xEC;
    put<uint32_t>(stp, QV_STP_PT_STATUS_LENGTH, 20);
    put<uint32_t>(stp, QV_STP_PT_DATA_LENGTH, 512);
    ASSERT_EQ(send(QV_STP_PASSTHRU, stp), 0u);
    EXPECT_EQ(stp[QV_STP_PT_TARGET], 11);
    EXPECT_EQ(stp[QV_STP_PT_HEADER], 0x34) << "status FIS";
    EXPECT_EQ(stp[QV_STP_PT_HEADER + 2], 0x50);
    // The identify data lies behind the 20 status bytes. The model name begins at word 27, which
    // is byte 54, and ATA text has the two characters of each word exchanged, so "QU" is stored as
    // U, Q.
    const uint8_t* identify = stp.data() + QV_STP_PT_HEADER + 20;
    EXPECT_EQ(identify[54], 'U') << "model text, bytes swapped";
    EXPECT_EQ(identify[55], 'Q');

    std::vector<uint8_t> nvme(QV_NVME_PT_HEADER + 4096, 0);
    put<uint16_t>(nvme, QV_NVME_PT_TARGET, 3);
    nvme[QV_NVME_PT_DIRECTION] = QV_PT_DIR_READ;
    put<uint16_t>(nvme, QV_NVME_PT_COMMAND_LENGTH, 64);
    // Opcode 0x06 is Identify, and the 1 in command byte 40 asks for the controller's data, where
    // the model name begins at byte 24.
    nvme[QV_NVME_PT_COMMAND] = 0x06;
    nvme[QV_NVME_PT_COMMAND + 40] = 1;
    put<uint16_t>(nvme, QV_NVME_PT_ERROR_LENGTH, 16);
    put<uint32_t>(nvme, QV_NVME_PT_DATA_LENGTH, 4096);
    ASSERT_EQ(send(QV_NVME_PASSTHRU, nvme), 0u);
    EXPECT_EQ(get<uint16_t>(nvme, 0), 15);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(nvme.data()) + QV_NVME_PT_HEADER + 24, 14),
              "QUILLON QN3200");
    // Byte 3 of an MPI reply holds the function, so this shows that the adapter's reply frame was
    // copied into the caller's block.
    EXPECT_EQ(nvme[QV_NVME_PT_ERROR_REPLY + 3], MPI2_FUNCTION_NVME_ENCAPSULATED);
}
