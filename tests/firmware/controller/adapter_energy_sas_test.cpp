// The energy pack, diagnostics, the SAS tables, allowed configuration
// operations, events and cache data over records built byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "base/ByteOrder.h"

#include "firmware/controller/AdapterDataQmx.h"
#include "output/Json.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::RecordBytes;

namespace {

// These tests check how the adapter turns raw firmware records into states, flags, rows and change
// commands. The fixture registers controller information whose feature bits decide which later
// commands and conversions the adapter performs; a test then adds the records for its own opcodes
// and calls the getters. Some records are held after the first successful read, others are fetched
// on every call, and several tests count commands to pin down which. Counts inside records are
// deliberately set too high to show that loops stop at the buffer's end.
struct Fixture {
    // The flags set bit 0 of byte 0x5B0 and bit 6 of byte 0x7A7. Registering the answer in the
    // body is early enough because constructing the adapter sends no command. A test may also
    // replace this answer, provided it does so before the first call that reads it.
    explicit Fixture(bool bbu = true, bool diagResults = true)
        : controller(&firmware), adapter(&controller, nullptr) {
        RecordBytes info(2384);
        if (bbu)
            info.bit(0x5B0, 0);
        if (diagResults)
            info.bit(0x7A7, 6);
        firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    }
    // Registers a pack status with the type at byte 0, the temperature at 6 and the status bits at
    // 8. Tests call it before their first query, because a status record once read is held.
    void pack(uint8_t type, uint32_t fwStatus, uint16_t temperature = 0) {
        firmware.answer(HX_DCMD_BBU_GET_STATUS,
                        RecordBytes(64).set(0, type).u16(6, temperature).u32(8, fwStatus));
    }
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

TEST(EnergyPack, StateByTypeAndStatusBits) {
    // The rows fix the order of the tests as well as the bits. Bit 10 alone means state 2 for type
    // 1, yet together with bit 5 it gives 4 for type 5. Bits 6 and 16 together give 3, since the
    // degraded test comes first. The type 3 row sets bits 1 to 15 but leaves bit 0 clear, because
    // bit 0 reports a missing pack.
    struct Case {
        uint8_t type;
        uint32_t bits;
        uint32_t state;
    } cases[] = {
        {1, 0x400, 2},                  // type 1, bit 10: failed
        {6, 1u << 15, 7},               // type 6, only bit 15
        {3, 0xFFFE, 1},                 // type 3 has no fault mask
        {1, (1u << 6) | (1u << 16), 3}, // degraded tests come before 5, 6, 7
        {5, (1u << 10) | (1u << 5), 4}, // bit 10 with bit 5: not failed; bit 5 alone says 4
        {5, (1u << 1), 3},
        {6, (1u << 17), 6},
        {2, 0, 1},
        {0, 0, 0},  // no pack
        {1, 1u, 0}, // pack missing
    };
    // A fresh fixture per row keeps a held status from answering for the next one.
    for (const Case& c : cases) {
        Fixture f;
        f.pack(c.type, c.bits);
        // No row expects 99, so an output that was never written shows up as a mismatch.
        uint32_t state = 99;
        EXPECT_EQ(f.adapter.getBatteryState(&state), 0u) << int(c.type) << " " << c.bits;
        EXPECT_EQ(state, c.state) << int(c.type) << " " << std::hex << c.bits;
    }
}

TEST(EnergyPack, AbsentPackAndUnreadableStatus) {
    Fixture f;
    // Code 34 counts as "no pack": the state getter turns it into success with state 0, while
    // isBBUPresent passes the 34 on and clears its flag.
    f.firmware.fail(HX_DCMD_BBU_GET_STATUS, 34);
    uint32_t state = 99;
    EXPECT_EQ(f.adapter.getBatteryState(&state), 0u);
    EXPECT_EQ(state, 0u);
    uint8_t present = 7;
    EXPECT_EQ(f.adapter.isBBUPresent(&present), 34u);
    EXPECT_EQ(present, 0);
    // Another code is a real failure, reported as 0xFFFFFFFF with state 255. That it takes effect
    // at once shows that the earlier failure was not held.
    f.firmware.fail(HX_DCMD_BBU_GET_STATUS, 4);
    EXPECT_EQ(f.adapter.getBatteryState(&state), 0xFFFFFFFFu);
    EXPECT_EQ(state, 255u);
    EXPECT_EQ(f.adapter.isBbuFwStatusBit0Clear(&present), 4u);
    EXPECT_EQ(present, 0);
}

TEST(EnergyPack, HeldRecordsAndTheirFields) {
    Fixture f;
    // The temperature is 16 bits wide in the record but returned in one byte: 0x0123 comes out as
    // 0x23. Bits 13 and 9 feed the two flag getters below.
    f.pack(5, (1u << 13) | (1u << 9), 0x0123);
    // The fields have distinct values, so a getter using the wrong offset is caught: full capacity
    // is the 300 at offset 6, not the 290 beside it.
    f.firmware.answer(HX_DCMD_BBU_GET_CAPACITY_INFO,
                      RecordBytes(48).u16(0, 98).u16(4, 290).u16(6, 300).u16(10, 65));
    RecordBytes design(64);
    // The 22 letters run from 0x1A to 0x2F, across the 8-byte device name and on into what follows
    // it. A pointer straight into this record would therefore read on past the name.
    for (int i = 0; i < 22; ++i)
        design.set(0x1A + i, 'N'); // no terminator inside the field
    design.set(0x30, 1);
    f.firmware.answer(HX_DCMD_BBU_GET_DESIGN_INFO, design);
    f.firmware.answer(HX_DCMD_BBU_GET_PROPERTIES, RecordBytes(32).u32(0, 2419200).u32(4, 777).set(9, 1));
    f.firmware.answer(HX_DCMD_BBU_SET_PROPERTIES, {});
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    EXPECT_EQ(f.adapter.getBatteryTemperature(&u8), 0u);
    EXPECT_EQ(u8, 0x23);
    EXPECT_EQ(f.adapter.isBBUTransparentLearnSet(&u8), 0u);
    EXPECT_EQ(u8, 1);
    EXPECT_EQ(f.adapter.isI2cErrorsDetected(&u8), 0u);
    EXPECT_EQ(u8, 1);
    EXPECT_EQ(f.firmware.count(HX_DCMD_BBU_GET_STATUS), 1u) << "the status record is held";
    EXPECT_EQ(f.adapter.getBattAvgTimeToEmpty(&u16), 0u);
    EXPECT_EQ(u16, 65);
    EXPECT_EQ(f.adapter.getBatteryFullCapacity(&u16), 0u);
    EXPECT_EQ(u16, 300);
    const char* name = nullptr;
    EXPECT_EQ(f.adapter.getBatteryDeviceName(&name), 0u);
    EXPECT_EQ(std::string(name), "NNNNNNNN") << "the whole 8-byte field, no further";
    EXPECT_EQ(f.adapter.getBatteryNextLearnTime(&u32), 0u);
    EXPECT_EQ(u32, 777u);
    // Only byte 9 takes the new mode; the first word must return as it was read, so the setter has
    // to start from the current properties.
    uint8_t mode = 2;
    EXPECT_EQ(f.adapter.setBatteryAutoLearnMode(&mode), 0u);
    const fwtest::SentCommand* write = f.firmware.last(HX_DCMD_BBU_SET_PROPERTIES);
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->data[9], 2);
    EXPECT_EQ(loadLe32(write->data.data()), 2419200u);
}

TEST(EnergyPack, WritePolicyReason) {
    // The value 0xEE marks an untouched output. For type 2, bit 5 succeeds without writing a
    // reason, whereas for type 1 the same bit gives 3.
    struct Case {
        uint8_t type;
        uint32_t bits;
        uint8_t reason;
    } cases[] = {{2, 1u << 5, 0xEE}, {1, 1u << 5, 3}, {1, 1u << 10, 1}, {2, 1u << 11, 2}, {4, 1u << 17, 6}};
    for (const Case& c : cases) {
        Fixture f;
        f.pack(c.type, c.bits);
        uint8_t reason = 0xEE;
        EXPECT_EQ(f.adapter.getWritePolicyChngReason(&reason), 0u);
        EXPECT_EQ(reason, c.reason) << int(c.type) << " " << std::hex << c.bits;
    }
    // Without the pack bit in the controller information the reason is 0, although this same
    // status gave 1 above.
    Fixture none(false);
    none.pack(1, 1u << 10);
    uint8_t reason = 0xEE;
    EXPECT_EQ(none.adapter.getWritePolicyChngReason(&reason), 0u);
    EXPECT_EQ(reason, 0);
}

std::vector<uint8_t> diagResults(uint16_t count, const std::vector<std::pair<uint8_t, uint8_t>>& tests) {
    RecordBytes buffer(8 + 72 * 4);
    // There is room for four entries, so callers must not pass more tests than that. The count is
    // a separate argument, which lets a test claim more results than are present.
    buffer.u32(0, 440).u16(4, count);
    for (size_t i = 0; i < tests.size(); ++i) {
        buffer.text(8 + 72 * i, ("test " + std::to_string(i)).c_str());
        // After the 64-byte name come the type code and the result: 3 becomes "Memory" and 9 has
        // no name, while result 0 reads "Success" and 1 "Failed".
        buffer.set(8 + 72 * i + 64, tests[i].first).set(8 + 72 * i + 65, tests[i].second);
    }
    return buffer;
}

TEST(Diagnostics, ResultsBecomeRowsBoundedByTheBuffer) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_DIAG_START, diagResults(2, {{9, 0}, {3, 1}}));
    json::Array rows;
    EXPECT_EQ(f.adapter.startDiag(60, &rows), 0u);
    const fwtest::SentCommand* sent = f.firmware.last(HX_DCMD_CTRL_DIAG_START);
    EXPECT_EQ(sent->mbox.w[0], 60u);
    EXPECT_EQ(sent->mbox.w[1], 1u);
    EXPECT_EQ(sent->length, 204800u);
    EXPECT_EQ(loadLe32(sent->data.data()), 440u);
    ASSERT_EQ(rows.Size(), 2u);
    json::Array::iterator it = rows.Begin();
    const json::Object& first = static_cast<const json::Object&>(*it);
    EXPECT_EQ(static_cast<const json::String&>(first["Type"]).Value(), "Unknown");
    EXPECT_EQ(static_cast<const json::String&>(first["Name"]).Value(), "test 0");
    EXPECT_EQ(static_cast<const json::String&>(first["Status"]).Value(), "Success");
    it.next();
    const json::Object& second = static_cast<const json::Object&>(*it);
    EXPECT_EQ(static_cast<const json::String&>(second["Type"]).Value(), "Memory");
    EXPECT_EQ(static_cast<const json::String&>(second["Status"]).Value(), "Failed");

    // An impossible count stops at the buffer's room, without reading past it.
    f.firmware.answer(HX_DCMD_CTRL_DIAG_START, diagResults(0xFFFF, {}));
    // The 204800-byte buffer has room for (204800 - 8) / 72 = 2844 whole entries, far fewer than
    // the claimed 65535.
    json::Array many;
    EXPECT_EQ(f.adapter.startDiag(0, &many), 0u);
    EXPECT_EQ(many.Size(), 2844u);

    // With the feature bit clear, word 1 of the command is 0 and the two results in the answer are
    // not turned into rows.
    Fixture plain(true, false);
    plain.firmware.answer(HX_DCMD_CTRL_DIAG_START, diagResults(2, {{0, 0}, {1, 0}}));
    json::Array none;
    EXPECT_EQ(plain.adapter.startDiag(0, &none), 0u);
    EXPECT_EQ(plain.firmware.last(HX_DCMD_CTRL_DIAG_START)->mbox.w[1], 0u);
    EXPECT_EQ(none.Size(), 0u);
}

TEST(SasTables, MuxProtocolAndBoundedCounts) {
    Fixture f;
    // Byte 0 is the count and the modes follow, one byte per connector: 1, 0, 2 and an implicit 0.
    // Mode 0 at connector 1 means that no mode can be set there.
    f.firmware.answer(HX_DCMD_SAS_CONFIG_MUX_GET, RecordBytes(5).set(0, 9).set(1, 1).set(2, 0).set(3, 2));
    f.firmware.answer(HX_DCMD_SAS_CONFIG_MUX_SET, {});
    EXPECT_EQ(f.adapter.setMuxMode(1, 0), 0xFFFFFFFFu) << "not loaded yet";
    EXPECT_TRUE(f.firmware.sent().empty());
    EXPECT_EQ(f.adapter.endMuxModeUpdate(), 0xFFFFFFFFu);
    // An update runs in order: begin loads the record, setMuxMode changes the loaded copy, and end
    // sends it only if something changed. Before begin, both other calls fail without sending a
    // command.
    EXPECT_EQ(f.adapter.beginMuxModeUpdate(), 0u);
    EXPECT_EQ(f.adapter.endMuxModeUpdate(), 0u);
    EXPECT_EQ(f.firmware.count(HX_DCMD_SAS_CONFIG_MUX_SET), 0u) << "no change, nothing sent";
    uint8_t count = 0;
    EXPECT_EQ(f.adapter.getMuxCount(&count), 0u);
    EXPECT_EQ(count, 4) << "a count of 9 is bounded by the record's four modes";
    // Connector 0 has a mux, so this refusal is about the new mode: 0 cannot be set.
    EXPECT_EQ(f.adapter.setMuxMode(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(f.adapter.setMuxMode(3, 1), 0xFFFFFFFFu) << "the connector has no mux";
    EXPECT_EQ(f.adapter.setMuxMode(3, 2), 0u);
    EXPECT_EQ(f.adapter.endMuxModeUpdate(), 0u);
    // The second end finds nothing left to send, because the first one settled the change; the
    // write count stays at 1.
    EXPECT_EQ(f.adapter.endMuxModeUpdate(), 0u);
    ASSERT_EQ(f.firmware.count(HX_DCMD_SAS_CONFIG_MUX_SET), 1u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_SAS_CONFIG_MUX_SET)->data[3], 3);

    RecordBytes phys(392);
    phys.u32(0, 200); // more than the 24 entries the table holds
    // Entries are 16 bytes after an 8-byte header. Byte 11 of entry 0 is 255, and the getter
    // reports it as 1. The word at offset 12 of entry 1 packs three values: port from bit 11, the
    // valid flag at bit 17 and speed from bit 18, here 0x222800 for 5, 1 and 8.
    phys.set(8 + 11, 255).u32(8 + 16 + 12, (5u << 11) | (1u << 17) | (8u << 18));
    f.firmware.answer(HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, phys);
    uint32_t n = 0, port = 0, valid = 0, speed = 0;
    uint8_t disabled = 0;
    EXPECT_EQ(f.adapter.getPhyCount(&n), 0u);
    EXPECT_EQ(n, 24u);
    EXPECT_EQ(f.adapter.isPhyDisable(0, &disabled), 0u);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(f.adapter.getSASPortNumber(1, &port), 0u);
    EXPECT_EQ(f.adapter.getSASPortNumberValid(1, &valid), 0u);
    EXPECT_EQ(f.adapter.getLinkSpeed(1, &speed), 0u);
    EXPECT_EQ(port, 5u);
    EXPECT_EQ(valid, 1u);
    EXPECT_EQ(speed, 8u);
    // With 24 entries the last index is 23, so 24 is the first one refused.
    EXPECT_EQ(f.adapter.getLinkSpeed(24, &speed), 0xFFFFFFFFu);
    EXPECT_STREQ(AdapterDataQmx::GetSASPhyLinkSpeed(3), "N/A");
    EXPECT_STREQ(AdapterDataQmx::GetSASPhyLinkSpeed(8), "12.0 Gbps");

    // Entries are 20 bytes after an 8-byte header, so entry 1 starts at 28. Its 16-byte name
    // reaches exactly to the end of the entry without a terminator, and reading further would
    // enter the next entry.
    RecordBytes connectors(168);
    connectors.set(0, 2).set(8, 1).text(12, "C0.0");
    for (int i = 0; i < 16; ++i)
        connectors.set(28 + 4 + i, 'X');
    f.firmware.answer(HX_DCMD_SAS_CONFIG_GET_CONNECTORS, connectors);
    std::string* name = nullptr;
    EXPECT_EQ(f.adapter.getConnectorName(1, &name), 0u);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, std::string(16, 'X'));
    // The caller owns the returned string. The failing call below then sets the pointer to null,
    // so the deleted address does not stay in it.
    delete name;
    EXPECT_EQ(f.adapter.getConnectorName(2, &name), 0xFFFFFFFFu);
    EXPECT_EQ(name, nullptr);
}

TEST(SasTables, LoopBackRowsAndEntriesBeyondThePhys) {
    Fixture f;
    // This count of two PHYs sizes the test's buffer: 72 + 2 * 24 = 120 bytes. The 200 entries
    // claimed by the result would need 4872, so the rows must stop at the PHY count.
    f.firmware.answer(HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, RecordBytes(392).u32(0, 2));
    RecordBytes result(72 + 48);
    result.set(69, 200); // more entries than PHYs
    result.set(72, 1);   // PHY 0 not tested
    // Entry 1 starts at 72 + 24 = 96. Rate code 4 becomes "6.0 Gbps", and the words at offsets 4
    // and 16 become the InvalidDword and PhyResetProblem rows.
    result.set(96 + 1, 1).u16(96 + 2, 4).u32(96 + 4, 7).u32(96 + 16, 2);
    f.firmware.answer(HX_DCMD_CTRL_PHY_LOOPBACK_TEST, result);
    json::Array rows;
    // Starting from 1 makes the expected 0 visible as a written result.
    uint8_t passed = 1;
    EXPECT_EQ(f.adapter.startDiagPhyLoopBackTest(5, &rows, &passed), 0u);
    const fwtest::SentCommand* sent = f.firmware.last(HX_DCMD_CTRL_PHY_LOOPBACK_TEST);
    EXPECT_EQ(sent->length, 120u);
    EXPECT_EQ(sent->mbox.b[0], 5);
    EXPECT_EQ(passed, 0);
    ASSERT_EQ(rows.Size(), 1u);
    const json::Object& row = static_cast<const json::Object&>(*rows.Begin());
    EXPECT_EQ(static_cast<const json::Number&>(row["Phy"]).Value(), 1);
    EXPECT_EQ(static_cast<const json::String&>(row["PhysicalLinkRate"]).Value(), "6.0 Gbps");
    EXPECT_EQ(static_cast<const json::Number&>(row["InvalidDword"]).Value(), 7);
    EXPECT_EQ(static_cast<const json::Number&>(row["PhyResetProblem"]).Value(), 2);
}

TEST(AllowedOps, WithoutValidationEverythingIsAllowedAndNothingAsked) {
    Fixture f;
    uint8_t allowed = 0;
    EXPECT_EQ(f.adapter.isAddConfigAllowed(&allowed), 0u);
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CFG_ALLOWED_OPS_GET), 0u);

    Fixture v;
    // Bit 6 of byte 0x5E2 turns validation on. This answer replaces the one from the constructor,
    // which works because the adapter has not read it yet.
    v.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384).bit(0x5E2, 6));
    // The mask has only bit 1 set: adding a configuration is refused and clearing one is allowed.
    v.firmware.answer(HX_DCMD_CFG_ALLOWED_OPS_GET, RecordBytes(4).set(0, 2));
    EXPECT_EQ(v.adapter.isAddConfigAllowed(&allowed), 0u);
    EXPECT_EQ(allowed, 0);
    EXPECT_EQ(v.adapter.isClearConfigAllowed(&allowed), 0u);
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(v.firmware.count(HX_DCMD_CFG_ALLOWED_OPS_GET), 2u) << "read on every call";
}

TEST(Events, InformationIsReadEveryTimeIntoOneRecord) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_EVENT_GET_INFO, RecordBytes(20).u32(0, 1005).u32(4, 1001));
    // Both pointers refer to one record inside the adapter, so they are not deleted, and a later
    // read also changes what an earlier pointer shows.
    HX_EVT_LOG_INFO* first = nullptr;
    HX_EVT_LOG_INFO* second = nullptr;
    EXPECT_EQ(f.adapter.getEventLogInfo(&first), 0u);
    EXPECT_EQ(f.adapter.getEventLogInfo(&second), 0u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_EVENT_GET_INFO), 2u);
    EXPECT_EQ(second->newestSeqNum, 1005u);
    f.firmware.fail(HX_DCMD_CTRL_EVENT_GET_INFO, 4);
    HX_EVT_LOG_INFO* kept = first;
    EXPECT_EQ(f.adapter.getEventLogInfo(&kept), 4u);
    EXPECT_EQ(kept, first) << "the caller's pointer is unchanged on failure";
}

TEST(CacheData, TargetListsAndMasks) {
    Fixture f;
    // The list holds no ids, yet a buffer is still handed out and the caller must release it.
    f.firmware.answer(HX_DCMD_LD_SSC_TARGET_IDS_GET, RecordBytes(16).u32(0, 16));
    void* list = nullptr;
    EXPECT_EQ(f.adapter.getSscdTargetIds(&list, 0), 0u);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(loadLe32(static_cast<uint8_t*>(list) + 4), 0u);
    delete[] static_cast<uint8_t*>(list);

    // Target ids above 63, with a count that would reach past the list read.
    f.firmware.answer(HX_DCMD_LD_LIST_QUERY, RecordBytes(16).u32(0, 16).u32(4, 900).set(11, 3).set(15, 64));
    EXPECT_EQ(f.adapter.isCtrlhas64VDLimit(), 1u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_LD_LIST_QUERY)->mbox.b[2], 1);
    // Id 63 is still within the limit, so the result is 0.
    f.firmware.answer(HX_DCMD_LD_LIST_QUERY, RecordBytes(16).u32(0, 16).u32(4, 2).set(11, 0).set(12, 63));
    EXPECT_EQ(f.adapter.isCtrlhas64VDLimit(), 0u);
    // The return value is the answer and not a status, so a failed query has no code of its own
    // and counts as 1.
    f.firmware.fail(HX_DCMD_LD_LIST_QUERY, 4);
    EXPECT_EQ(f.adapter.isCtrlhas64VDLimit(), 1u);

    f.firmware.answer(HX_DCMD_CTRL_CACHE_FLUSH, {});
    EXPECT_EQ(f.adapter.sscForceFlush(0, 300), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_CACHE_FLUSH)->mbox.b[0], 4);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_CACHE_FLUSH)->mbox.b[1], 44);

    // The words at offsets 4 and 8 of the status supply the two row values, 3 and 12.
    f.firmware.answer(HX_DCMD_CTRL_SSC_FLUSH_STATUS_GET, RecordBytes(24).u32(4, 3).u32(8, 12));
    json::Array rows;
    EXPECT_EQ(f.adapter.showSSCDFlush(&rows), 0u);
    ASSERT_EQ(rows.Size(), 1u);
    const json::Object& row = static_cast<const json::Object&>(*rows.Begin());
    EXPECT_EQ(static_cast<const json::Number&>(row["ForceFlushCount"]).Value(), 3);
    EXPECT_EQ(static_cast<const json::Number&>(row["CurrentDirtyWindows"]).Value(), 12);
}

} // namespace
