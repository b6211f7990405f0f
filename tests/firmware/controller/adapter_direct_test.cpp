// Settings and actions by direct command, the flash component tables and the
// texts taken from records.
#include <gtest/gtest.h>

#include "firmware/controller/AdapterDataQmx.h"
#include "output/Json.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::RecordBytes;

namespace {

// Each test registers canned answers or failure codes per opcode with the fake firmware, calls the
// adapter, and then checks return codes, output values and the commands the fake recorded.
// Registration comes first because the adapter call consumes the answer at once. Member order is
// part of the setup: the firmware is built before the controller that takes its address, and the
// controller before the adapter that takes its own. Tests use a separate Fixture for a second
// scenario, so records held by one adapter cannot leak into the next.
struct Fixture {
    Fixture() : controller(&firmware), adapter(&controller, nullptr) {}
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

TEST(DirectCommands, MailboxesAndDataOfTheSettings) {
    Fixture f;
    // An empty answer makes a set command succeed without returning data; the checks below then
    // look only at what was sent.
    f.firmware.answer(HX_DCMD_DPM_SET_STATE, {});
    f.firmware.answer(HX_DCMD_CTRL_MEM_SCRUB_PATTERN_SET, {});
    f.firmware.answer(HX_DCMD_CTRL_FLASH_ERASE, RecordBytes(24).u64(0, 512).u64(8, 3));
    f.firmware.answer(HX_DCMD_CTRL_PERSONALITY_SET, {});
    f.firmware.answer(HX_DCMD_CTRL_MFC_SAS_ADDRESS_SET, {});

    EXPECT_EQ(f.adapter.setDPMState(3, 9), 0u); // no such state: nothing sent
    EXPECT_TRUE(f.firmware.sent().empty());
    // State 1 drops the second argument, so word 1 stays 0 although 9 was passed; state 2 below
    // forwards the 9.
    EXPECT_EQ(f.adapter.setDPMState(1, 9), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_DPM_SET_STATE)->mbox.w[0], 1u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_DPM_SET_STATE)->mbox.w[1], 0u);
    EXPECT_EQ(f.adapter.setDPMState(2, 9), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_DPM_SET_STATE)->mbox.w[1], 9u);

    // The arguments change places: the second goes unchanged into byte 0, while the first is
    // converted, 33 arriving in word 1 as 2.
    EXPECT_EQ(f.adapter.setMemScrubPattern(33, 4), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_MEM_SCRUB_PATTERN_SET)->mbox.b[0], 4);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_MEM_SCRUB_PATTERN_SET)->mbox.w[1], 2u);

    uint64_t first = 0, second = 0;
    // The answer holds 512 at offset 0 and 3 at offset 8, and the outputs are crossed: the first
    // pointer gets the value at 8, the second the one at 0. The middle argument is sent inverted,
    // 1 as mailbox byte 0 and 0 as byte 1.
    EXPECT_EQ(f.adapter.adpFlashErase(&first, 1, &second), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_FLASH_ERASE)->mbox.b[0], 0);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(second, 512u);
    // The second output pointer may be null; the command is still sent and succeeds.
    EXPECT_EQ(f.adapter.adpFlashErase(&first, 0, nullptr), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_FLASH_ERASE)->mbox.b[0], 1);

    // Both 16-bit arguments share one mailbox word, the second in the upper half: 0x0105 << 16 |
    // 0x0002 = 0x01050002.
    EXPECT_EQ(f.adapter.setPersonality(0x0002, 0x0105), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_PERSONALITY_SET)->mbox.w[0], 0x01050002u);

    // The upper half of the address goes into word 0. Copying the 64-bit value as it lies in
    // memory on a little-endian host would put the lower half there instead.
    EXPECT_EQ(f.adapter.adpSetSASAdd(0x5001D4B0C1E2F300ull, 1), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_MFC_SAS_ADDRESS_SET)->mbox.w[0], 0x5001D4B0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_MFC_SAS_ADDRESS_SET)->mbox.w[1], 0xC1E2F300u);
}

TEST(DirectCommands, TheAutoDriveCacheChangesOnlyItsWord) {
    Fixture f;
    // Bytes 0, 5 and 15 are markers around the word at offset 6. They must come back unchanged in
    // the write, which shows that the setter sends the record it read and not a fresh zeroed one.
    std::vector<uint8_t> read = RecordBytes(16).set(0, 0x11).set(5, 0x22).u16(6, 0x0302).set(15, 0x33);
    f.firmware.answer(HX_DCMD_CFG_AUTO_PARAMS, read);
    uint8_t value = 5;
    EXPECT_EQ(f.adapter.setAutoPDCache(&value, 1), 0u);
    // Reading and writing share one opcode, so a single set counts as two commands and the last
    // one is the write, told apart by 2 in word 0.
    ASSERT_EQ(f.firmware.count(HX_DCMD_CFG_AUTO_PARAMS), 2u);
    const fwtest::SentCommand* write = f.firmware.last(HX_DCMD_CFG_AUTO_PARAMS);
    EXPECT_EQ(write->mbox.w[0], 2u);
    std::vector<uint8_t> expected = read;
    // The setting is a 16-bit word, so storing 5 also clears its old upper byte 0x03.
    expected[6] = 5;
    expected[7] = 0;
    EXPECT_EQ(write->data, expected);
    uint8_t cache = 0;
    // The fake does not apply writes: this read gets the original word 0x0302 again, and its low
    // byte 2 is returned.
    EXPECT_EQ(f.adapter.getAutoPDCache(&cache), 0u);
    EXPECT_EQ(cache, 2);
}

TEST(DirectCommands, MemoryScrubPatternsAreReadWithRoomForEveryEntry) {
    Fixture f;
    // The record is an 8-byte header with the count at offset 4, then 64-byte entries. Two entries
    // need 8 + 2 * 64 = 136 bytes, and the second begins at 72, where its marker proves that it
    // was transferred.
    std::vector<uint8_t> two = RecordBytes(136).u32(4, 2).set(8, 0xA1).set(72, 0xB2);
    f.firmware.answer(HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET, two);
    void* patterns = nullptr;
    ASSERT_EQ(f.adapter.getMemScrubPatterns(&patterns), 0u);
    ASSERT_NE(patterns, nullptr);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET)->length, 136u);
    EXPECT_EQ(static_cast<uint8_t*>(patterns)[72], 0xB2);
    // The returned buffer belongs to the caller and was allocated as a byte array, so the void
    // pointer has to be cast back before delete[].
    delete[] static_cast<uint8_t*>(patterns);

    Fixture huge;
    // This count makes a 32-bit size wrap: 0x40000000 * 64 is 2^36, which leaves 0, so a buffer of
    // only 8 bytes would look sufficient. The call must give up after the first query, hence a
    // command count of 1 and a pointer still null.
    huge.firmware.answer(HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET, RecordBytes(72).u32(4, 0x40000000));
    patterns = nullptr;
    EXPECT_EQ(huge.adapter.getMemScrubPatterns(&patterns), 0xFFFFFFFFu);
    EXPECT_EQ(patterns, nullptr);
    EXPECT_EQ(huge.firmware.count(HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET), 1u);
}

TEST(DirectCommands, HighAvailabilityAndSnapdumpProperties) {
    Fixture f;
    f.firmware.fail(HX_DCMD_CTRL_HA_GET, 0x0C);
    uint8_t ha = 9;
    EXPECT_EQ(f.adapter.getControllerHA(&ha), 0x0Cu);
    EXPECT_EQ(ha, 0); // written also after a failure
    // Bytes 4 and 9 are not arguments of the setter. They must survive in the record it sends,
    // where only bytes 0 and 3 are replaced.
    std::vector<uint8_t> props = RecordBytes(16).set(0, 2).set(3, 30).set(4, 1).set(9, 0x44);
    f.firmware.answer(HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES, props);
    f.firmware.answer(HX_DCMD_CTRL_SNAPDUMP_SET_PROPERTIES, {});
    uint8_t count = 0, delay = 0, readOnly = 0;
    EXPECT_EQ(f.adapter.getSnapDumpInfo(&count, &delay, &readOnly), 0u);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(delay, 30);
    EXPECT_EQ(readOnly, 1);
    EXPECT_EQ(f.adapter.setSnapDumpInfo(5, 60), 0u);
    std::vector<uint8_t> expected = props;
    expected[0] = 5;
    expected[3] = 60;
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_SNAPDUMP_SET_PROPERTIES)->data, expected);
}

TEST(DirectCommands, TheEpdPatrolReadSwitchUsesTheLayoutOfTheController) {
    // Bit 5 of byte 2024 in the controller information selects the layout: 120 bytes with 1 in
    // mailbox byte 0 when set, 208 bytes with 0 when clear. Read and write must agree on it. The
    // marker at byte 100 lies inside both lengths, so it shows in either case that the rest of the
    // record is kept while byte 2 changes.
    for (int extended = 0; extended < 2; ++extended) {
        Fixture f;
        RecordBytes info(2384);
        if (extended)
            info.bit(2024, 5);
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
        f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES,
                          RecordBytes(extended ? 120 : 208).set(0, 1).set(100, 7));
        f.firmware.answer(HX_DCMD_CTRL_PR_SET_PROPERTIES, {});
        EXPECT_EQ(f.adapter.setEPDPrStatus(1), 0u);
        const fwtest::SentCommand* write = f.firmware.last(HX_DCMD_CTRL_PR_SET_PROPERTIES);
        ASSERT_NE(write, nullptr);
        EXPECT_EQ(write->length, extended ? 120u : 208u);
        EXPECT_EQ(write->mbox.b[0], extended ? 1 : 0);
        EXPECT_EQ(write->data.at(2), 1);
        EXPECT_EQ(write->data.at(100), 7);
        EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_PR_GET_PROPERTIES)->mbox.b[0], extended ? 1 : 0);
    }
}

// A flash component table of names and versions, header included.
std::vector<uint8_t> table(const std::vector<std::pair<const char*, const char*>>& entries, size_t size) {
    // The buffer grows to hold its entries even when the given size is smaller, but the header
    // word at offset 0 keeps the size as given. Three entries need 8 + 3 * 72 = 224 bytes.
    RecordBytes bytes(size < 8 + 72 * entries.size() ? 8 + 72 * entries.size() : size);
    bytes.u32(0, static_cast<uint32_t>(size)).u32(4, static_cast<uint32_t>(entries.size()));
    // An entry starts with an 8-byte name directly followed by its version text.
    for (size_t i = 0; i < entries.size(); ++i)
        bytes.text(8 + 72 * i, entries[i].first).text(8 + 72 * i + 8, entries[i].second);
    return bytes.bytes;
}

TEST(ImageVersions, ActiveBackupAndPendingTables) {
    Fixture f;
    // Bit 1 of byte 2045 makes the adapter ask for a backup table; the next test leaves it clear
    // and sees no such read.
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384).bit(2045, 1));
    // The two trailing arguments tie an answer to a mailbox byte and its value, which lets one
    // opcode serve three tables: 0 active, 2 backup, 1 pending.
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET,
                      table({{"APP ", "5.260.02-3958"}, {"NVDT", "7.2603"}, {"XYZW", "ignored"}}, 224), 0, 0);
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET,
                      table({{"PACKAGE", "52.26.0-5179"}, {"BIOS", "7.26"}}, 152), 0, 2);
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET,
                      table({{"APP ", "5.270.00-4000"}, {"BTBL", "1.2"}, {"MBBL", "3.4"}}, 224), 0, 1);
    json::Object rows;
    // This call loads the tables; the accessors checked afterwards look at what it left in the
    // adapter.
    ASSERT_EQ(f.adapter.getShowImageVersions(&rows), 0u);
    // Three pending components: the table has room for all three behind its header.
    ASSERT_NE(f.adapter.pendingImageTable(), nullptr);
    EXPECT_EQ(f.adapter.getPendingImageCount(), 3u);
    EXPECT_EQ(f.adapter.pendingImageTable()->count, 3u);
    EXPECT_EQ(f.adapter.pendingImageTable()->size, 8u + 216u);
    // The pending table is read last, so the last command of this opcode is its full read, sized 8
    // + 3 * 72 = 224.
    const fwtest::SentCommand* pendingRead = f.firmware.last(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET);
    EXPECT_EQ(pendingRead->mbox.b[0], 1);
    EXPECT_EQ(pendingRead->length, 224u);

    json::Object& active = rows["Active Firmware"];
    EXPECT_EQ(static_cast<json::String&>(active["FW Version"]).Value(), "5.260.02-3958");
    EXPECT_EQ(static_cast<json::String&>(active["NVDATA Version"]).Value(), "7.2603");
    json::Object& backup = rows["Backup Firmware"];
    EXPECT_EQ(static_cast<json::String&>(backup["FW Package Build"]).Value(), "52.26.0-5179");
    json::Object& pending = rows["Pending Firmware"];
    EXPECT_EQ(static_cast<json::String&>(pending["Boot Block Version"]).Value(), "1.2");
    EXPECT_EQ(static_cast<json::String&>(pending["Master Boot Block Version"]).Value(), "3.4");

    // The buffer has room for a full 32-byte version plus a terminator. The text is found in the
    // backup table, as the active one here has no PACKAGE entry.
    char package[33] = {};
    EXPECT_EQ(f.adapter.getPackageBuildVersion(package), 0u);
    EXPECT_STREQ(package, "52.26.0-5179");
}

TEST(ImageVersions, NoPendingComponentsAndNoBackupTable) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384));
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, table({{"APP ", "5.1"}}, 80), 0, 0);
    // The answer has room for one entry but counts none. The count decides, so no pending table is
    // kept and the whole call still succeeds.
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, table({}, 80), 0, 1);
    json::Object rows;
    ASSERT_EQ(f.adapter.getShowImageVersions(&rows), 0u);
    EXPECT_EQ(f.adapter.pendingImageTable(), nullptr);
    EXPECT_EQ(f.adapter.backupImageTable(), nullptr);
    EXPECT_EQ(f.adapter.getPendingImageCount(), 0u);
    // Active: query and table; no backup; pending: the query alone.
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET), 3u);
    char package[33] = "unchanged";
    EXPECT_EQ(f.adapter.getPackageBuildVersion(package), 0xFFFFFFFFu); // no backup table
    EXPECT_STREQ(package, "unchanged");
}

TEST(ImageVersions, AVersionFillingItsFieldIsCutAtTheFieldsEnd) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384));
    // The loop below fills the 32-byte version field to its last byte: 26 letters, then a to f
    // again. With no terminator inside, a reader that looks for one would run on into the Z that
    // follows.
    std::vector<uint8_t> active = table({{"BIOS", "x"}}, 80);
    for (size_t i = 0; i < 32; ++i)
        active[8 + 8 + i] = static_cast<uint8_t>('a' + i % 26);
    // The reserved bytes right after the version are not text.
    active[8 + 40] = 'Z';
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, active, 0, 0);
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, table({}, 80), 0, 1);
    json::Object rows;
    ASSERT_EQ(f.adapter.getShowImageVersions(&rows), 0u);
    json::Object& object = rows["Active Firmware"];
    EXPECT_EQ(static_cast<json::String&>(object["BIOS Version"]).Value(), "abcdefghijklmnopqrstuvwxyzabcdef");
}

TEST(ImageVersions, ATableCountBeyondReasonIsRefused) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384));
    // The count asks for 0x01000000 * 72 bytes, about 1.2 GB. That product still fits in 32 bits,
    // so a check for overflow alone would let it through; the count itself has to be bounded.
    f.firmware.answer(HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET, RecordBytes(80).u32(4, 0x01000000), 0, 0);
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowImageVersions(&rows), 0xFFFFFFFFu);
    EXPECT_EQ(f.adapter.activeImageTable(), nullptr);
}

TEST(Texts, SerialNumbersEndAtTheirFieldWithoutATerminator) {
    Fixture f;
    // The packed word takes bytes 0 and 1, and the serial number fills the other 30 up to the
    // record's end without a terminator.
    RecordBytes mfg(32);
    mfg.u16(0, 15 | (6 << 5) | (19 << 9));
    for (size_t i = 2; i < 32; ++i)
        mfg.set(i, 'S');
    f.firmware.answer(HX_DCMD_CTRL_MFC_MFG_GET, mfg);
    std::string serial = "old";
    EXPECT_EQ(f.adapter.getCtrlManfactureSno(&serial, 1), 0u);
    EXPECT_EQ(serial, std::string(30, 'S'));
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_MFC_MFG_GET)->mbox.b[0], 1);
    Fixture failing;
    failing.firmware.fail(HX_DCMD_CTRL_MFC_MFG_GET, 3);
    // A failed read passes on its code and leaves the caller's string alone.
    serial = "old";
    EXPECT_EQ(failing.adapter.getCtrlManfactureSno(&serial, 0), 3u);
    EXPECT_EQ(serial, "old");
}

TEST(Texts, TheOemIdIsByteZeroOfTheOemInformation) {
    Fixture f;
    // The neighbouring bytes are nonzero on purpose: reading four bytes instead of one would give
    // 0x0001FF03.
    f.firmware.answer(HX_DCMD_CTRL_OEM_INFO_GET, RecordBytes(24).set(0, 3).set(1, 0xFF).set(2, 1));
    uint32_t oem = 0;
    EXPECT_EQ(f.adapter.getOem(&oem), 0u);
    EXPECT_EQ(oem, 3u);
}

} // namespace

namespace {

// Entries are 72 bytes from offset 0x0B8. Trusting the count of 200 would reach offset 184 + 200 *
// 72 = 14584, far beyond the 2384-byte record. The failed boot block lookup walks past the last
// entry and must leave its text unchanged.
TEST(ImageVersions, RunningComponentsByNamePrefix) {
    Fixture f;
    RecordBytes info(2384);
    info.u32(0x0B4, 200); // more than the record's eight entries: the eight are read
    info.text(0x0B8, "BIOS").text(0x0B8 + 8, "7.26");
    info.text(0x0B8 + 72, "APPXTRA").text(0x0B8 + 72 + 8, "5.260");
    info.text(0x0B8 + 144, "APP").text(0x0B8 + 144 + 8, "second app");
    info.text(0x540, "VEK Halvorn 9560-16i").text(0x640, "52.26.0-5179");
    f.firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    std::string text = "unchanged";
    EXPECT_EQ(f.adapter.getFwVersion(&text), 0u);
    EXPECT_EQ(text, "5.260"); // the first entry whose name begins with "APP"
    EXPECT_EQ(f.adapter.getBIOSVersion(&text), 0u);
    EXPECT_EQ(text, "7.26");
    text = "unchanged";
    EXPECT_EQ(f.adapter.getBootBlkVersion(&text), 0xFFFFFFFFu);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(f.adapter.getProductName(&text), 0u);
    EXPECT_EQ(text, "VEK Halvorn 9560-16i");
    EXPECT_EQ(f.adapter.getPackageVersion(&text), 0u);
    EXPECT_EQ(text, "52.26.0-5179");
    // All five getters, the failed one included, are served from one held record.
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_GET_INFO), 1u);
}

} // namespace
