// Enclosure services of the IR3 library against the simulated enclosure
// processor of an integrated-RAID adapter: the order of the buffer checks,
// the status blocks, the enclosure lists and the controller health.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hbalib/ir3/Ir3Status.h"
#include "tests/hbalib/Ir3TestWorld.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/HxLibRecords.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

const uint16_t kEnclosure = 4; // device ids follow the cache: drives 0..3, then the processor

// The IR adapter with an enclosure processor of 8 slots, 2 power supplies,
// 2 fans (one failed), a temperature sensor and a SIM.
Json sesAdapter() {
    Json adapter = ir3test::irAdapter();
    for (Json& device : adapter["devices"])
        if (device["handle"] == 14)
            device["ses"] = Json::parse(R"({"slots": 8, "powerSupplies": 2,
                                            "fans": [{}, {"fail": true}], "temperatureSensors": [{"temperature": 30}],
                                            "sims": 1})");
    return adapter;
}

Answer send(uint8_t type, uint8_t cmd, uint32_t size, uint16_t devId = 0, uint8_t param = 0,
            bool nullBuffer = false) {
    Answer a;
    a.data.assign(size ? size : 1, 0);
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = type;
    record.cmd = cmd;
    record.ctrlId = kCtrl;
    record.devId = devId;
    record.cmdParam_1b[0] = param;
    record.dataSize = size;
    record.pData = nullBuffer ? nullptr : a.data.data();
    a.status = ProcessLibCommandIR3(&record);
    return a;
}

std::vector<std::string> cdbs(const Ir3World& w) {
    std::vector<std::string> out;
    for (const Json& line : w.journal())
        if (line.contains("cdb"))
            out.push_back(line["cdb"].get<std::string>());
    return out;
}

// The configuration block checks its size before its buffer; the plain
// status block holds the slots first, then the power supplies; the extended
// status reads the status page at 4096 bytes.
TEST(Ir3Enclosure, ConfigurationAndStatusBlocks) {
    Ir3World w(Json::array({sesAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    EXPECT_EQ(send(QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG, 8, kEnclosure, 0, true).status, 0x800Cu);
    EXPECT_EQ(send(QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG, 16, kEnclosure, 0, true).status, 0x800Bu);
    Answer config = send(QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG, QV_ENCL_CONFIG_SIZE, kEnclosure);
    ASSERT_EQ(config.status, 0u);
    EXPECT_EQ(config.u8(QV_ENCL_CONFIG_HDR_LEN), SES_PAGE_CONFIGURATION);
    EXPECT_EQ(send(QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG, 16, 1).status, QV_ERR_INVALID_COMMAND)
        << "a drive is no enclosure processor";

    Answer status = send(QV_ENCL_CMD_TYPE, QV_GET_ENCL_STATUS, 1024, kEnclosure);
    ASSERT_EQ(status.status, 0u);
    EXPECT_EQ(status.u32(0), 28u + 8u * (8 + 2 + 2 + 1 + 1));
    EXPECT_EQ(status.u32(4), 8u); // slots
    const uint32_t fans = 28 + 8 * (8 + 2);
    EXPECT_EQ(status.u32(fans + 4), 1u);     // OK
    EXPECT_EQ(status.u32(fans + 8 + 4), 2u); // critical

    w.clearJournal();
    Answer extended = send(QV_ENCL_CMD_TYPE, QV_GET_ENCL_STATUS_EX, 1024, kEnclosure);
    ASSERT_EQ(extended.status, 0u);
    std::vector<std::string> sent = cdbs(w);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].substr(0, 14), "1c 01 02 10 00") << sent[1];
}

// Both lists count the four drives of the enclosure; the extended position
// is the chassis slot when the page says it is valid, else the enclosure
// level, also when only the OEM flags are set (no wait, the type stays SES).
TEST(Ir3Enclosure, ListsAndTheExtendedPosition) {
    struct Case {
        const char* name;
        uint16_t flags;
        uint8_t position, kind;
    } cases[] = {
        {"chassis slot valid", 0x0021, 7, 2},
        {"OEM value valid and being collected", 0x00C1, 3, 0},
        {"neither", 0x0001, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = sesAdapter();
        char flags[8];
        std::snprintf(flags, sizeof(flags), "%02x %02x", c.flags & 0xFF, c.flags >> 8);
        // Enclosure 2: logical id, flags, handle, 8 slots, chassis slot 7,
        // level 3, processor 14, OEM value 9.
        std::string page = "00 00 00 0f 0a 00 15 00 00 00 00 00 fe f2 a5 c2 b0 d4 01 50 " +
                           std::string(flags) + " 02 00 08 00 00 00 07 03 0e 00 09 00 00 00 00 00 00 00";
        adapter["pages"] = Json::array(
            {{{"type", 15}, {"extType", 0x15}, {"number", 0}, {"address", 0x10000002}, {"hex", page}}});
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        Answer ext = send(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, 8 + 30 + 16, 0, 1);
        ASSERT_EQ(ext.status, 0u);
        EXPECT_EQ(ext.u32(4), 1u);
        EXPECT_EQ(ext.u16(8 + 6), kEnclosure);
        EXPECT_EQ(ext.u8(8 + 19), c.position);
        EXPECT_EQ(ext.u8(8 + 21), c.kind);
        EXPECT_EQ(ext.u8(8 + 17), 2) << "SES";
        EXPECT_EQ(ext.u16(8 + 28), 4u);
        EXPECT_EQ(w.port.sleptMs, 0u);
        Answer list = send(QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, HX_ENCL_LIST_SIZE);
        ASSERT_EQ(list.status, 0u);
        ASSERT_EQ(list.u32(0), 1u);
        EXPECT_EQ(list.u8(8 + 3), 8);            // slots
        EXPECT_EQ(list.u8(8 + 12), 3);           // the fixed list takes the level
        EXPECT_EQ(list.u8(8 + 15), 4);           // drives
        EXPECT_EQ(list.u16(8 + 16 + 2 * 3), 3u); // the unconfigured drive in slot 3
        EXPECT_EQ(list.u16(8 + 16 + 2 * 4), HX_NO_DEVICE);
    }
}

// A member disk that went offline is not usable; the volume counts come from
// the controller information and the enclosure's elements are tallied.
TEST(Ir3Enclosure, ControllerHealth) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "a member offline" : "all members optimal");
        Json adapter = sesAdapter();
        if (offline) {
            adapter["raid"]["physDisks"][1]["state"] = 2;
            adapter["raid"]["volumes"][0]["state"] = 4;
        }
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        Answer health = send(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, QV_CTRL_HEALTH_SIZE);
        ASSERT_EQ(health.status, 0u);
        QV_CTRL_HEALTH_S h;
        std::memcpy(&h, health.data.data(), sizeof(h));
        EXPECT_EQ(h.pdUsable, offline ? 3 : 4);
        EXPECT_EQ(h.ldOptimal, offline ? 0 : 1);
        EXPECT_EQ(h.ldDegraded, offline ? 1 : 0);
        EXPECT_EQ(h.enclCount, 1);
        EXPECT_EQ(h.encl[0].powerSupply[0], 2);
        EXPECT_EQ(h.encl[0].fan[0], 1);
        EXPECT_EQ(h.encl[0].fan[1], 1);
        EXPECT_EQ(h.encl[0].sim[0], 1);
        EXPECT_EQ(send(QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, QV_CTRL_HEALTH_SIZE - 1).status, 0x800Cu);

        Answer system = send(QV_SYSTEM_CMD_TYPE, QV_GET_SYSTEM_HEALTH, QV_SYSTEM_HEALTH_SIZE);
        ASSERT_EQ(system.status, 0u);
        EXPECT_EQ(system.u16(0), 1u);
        EXPECT_EQ(system.u16(4 + 8), offline ? 3u : 4u);
    }
}

} // namespace
