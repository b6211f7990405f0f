// The saved-configuration file over a scripted controller: a file written and
// read back restores the same configuration (EPD volumes left out, current
// sequence numbers), and damaged files are refused before anything is sent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "firmware/config/SavedConfig.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "model/RaidManager.h"
#include "tests/firmware/config/ScriptedProvider.h"
#include "tests/firmware/config/TestDataObjects.h"
#include "transport/System.h"

namespace {

using configtest::ScriptedProvider;
using configtest::SentDcmd;

// Builds a drive-list reply of 8 header bytes and 24 per drive, so four ids give 104 bytes. The
// size field holds the whole buffer length. Each drive is put in enclosure 24, with its position
// in the list as its slot.
std::vector<uint8_t> pdList(const std::vector<uint16_t>& ids) {
    std::vector<uint8_t> bytes(8 + 24 * ids.size(), 0);
    HX_PD_LIST* list = reinterpret_cast<HX_PD_LIST*>(bytes.data());
    list->size = static_cast<uint32_t>(bytes.size());
    list->count = static_cast<uint32_t>(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        list->addr[i].deviceId = ids[i];
        list->addr[i].enclDeviceId = 24;
        list->addr[i].slotNumber = static_cast<uint8_t>(i);
    }
    return bytes;
}

// Array 0 (drives 8, 9) holds a RAID 1, array 1 (drive 20) an EPD volume;
// drive 21 is a global spare. Saved sequence numbers are 0x77.
std::vector<uint8_t> savedShape() {
    // The sections lie back to back: a 32-byte header, two 288-byte array records, two 256-byte LD
    // records and one 40-byte spare, 1160 bytes in all. The header repeats these counts and record
    // sizes, so a change to one needs the other changed too. The zero fill supplies the fields not
    // set below.
    std::vector<uint8_t> bytes(32 + 2 * 288 + 2 * 256 + 40, 0);
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(bytes.data());
    *header = {static_cast<uint32_t>(bytes.size()), 2, 288, 2, 256, 1, 40, {}};
    HX_ARRAY* arrays = reinterpret_cast<HX_ARRAY*>(bytes.data() + 32);
    arrays[0] = {};
    arrays[0].size = 5000;
    arrays[0].numDrives = 2;
    arrays[0].arrayRef = 0;
    arrays[0].pd[0] = {8, 0x77, 24, 0, 0};
    arrays[0].pd[1] = {9, 0x77, 24, 0, 1};
    arrays[1].size = 7000;
    arrays[1].numDrives = 1;
    arrays[1].arrayRef = 1;
    arrays[1].pd[0] = {20, 0x77, 24, 0, 2};
    HX_LD_CONFIG* lds = reinterpret_cast<HX_LD_CONFIG*>(bytes.data() + 32 + 2 * 288);
    lds[0].targetId = 0;
    // The LD sequence numbers differ from the drives' 0x77, so a mix-up of the two kinds would
    // show. The restore test expects 0 here in the record that is sent.
    lds[0].seqNum = 0x55;
    lds[0].primaryRaidLevel = 1;
    lds[0].numDrives = 2;
    lds[0].spanDepth = 1;
    lds[0].state = 3;
    lds[0].span[0] = {0, 5000, 0, {}};
    lds[1].targetId = 1;
    lds[1].seqNum = 0x56;
    lds[1].numDrives = 1;
    lds[1].spanDepth = 1;
    // This flag is what makes the second volume an EPD one; the restore drops it together with
    // array 1, which only this volume names.
    lds[1].paramFlags = 0x04;
    lds[1].span[0] = {0, 7000, 1, {}};
    HX_SPARE* spare = reinterpret_cast<HX_SPARE*>(bytes.data() + 32 + 2 * 288 + 2 * 256);
    spare->deviceId = 21;
    spare->seqNum = 0x77;
    return bytes;
}

// A file that cannot be opened gives an empty vector rather than a test failure here; the size
// check in the calling test then catches it.
std::vector<uint8_t> readAll(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    // The result of fgetc is kept as an int so that a 0xFF byte in the file is not taken for EOF.
    int c;
    while ((c = fgetc(f)) != EOF)
        out.push_back(static_cast<uint8_t>(c));
    fclose(f);
    return out;
}

void writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this function, and the caller goes on. It also needs the
    // function to return void.
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Holds one scripted controller, one manager over it and one temporary folder per test. The tests
// save through the manager, read or change the file, then restore and look at provider.sent and
// the list of spun-up drives.
class SavedConfig : public ::testing::Test {
protected:
    void SetUp() override {
        // The flags and the spin-up list are shared by the whole test program, so what an earlier
        // test left in them is cleared first.
        configtest::adapterFlags() = configtest::AdapterFlags();
        configtest::spunUpDrives().clear();
        SystemVmware::setSleepHook(&noSleep);
        controller.setDataProvider(&provider);
        provider.answer(0x02010000, pdList({8, 9, 20, 21}));
        provider.answer(0x03010000, std::vector<uint8_t>(sizeof(HX_LD_LIST), 0));
        provider.answer(0x04010000, savedShape());
        provider.answer(0x01010000, std::vector<uint8_t>(2384, 0));
        // The 64 property bytes run from 0xA0 to 0xDF, all different, so a shifted or partly
        // copied block cannot compare equal.
        props.assign(64, 0);
        for (size_t i = 0; i < props.size(); ++i)
            props[i] = static_cast<uint8_t>(0xA0 + i);
        provider.answer(0x01020100, props);
        // One virtual drive (target id 0) uses SSD caching.
        std::vector<uint8_t> ssc(16, 0);
        // The list counts 12 bytes in use: 11 before the ids and one id. The reply buffer is 16
        // bytes long, but only those 12 belong in the saved file.
        ssc[0] = 12;
        ssc[4] = 1;
        ssc[11] = 0;
        provider.answer(0x03100200, ssc);
        // The three set commands succeed and do nothing else; what was sent with them is read back
        // from the provider's record.
        for (uint32_t opcode : {0x04020000u, 0x01020200u, 0x03100100u})
            provider.on(opcode, [](const SentDcmd&, std::vector<uint8_t>&) { return 0; });
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kelvane-saved-XXXXXX";
        folder = mkdtemp(pattern);
        file = folder + "/saved.cfg";
        // The manager is made last, when the provider is attached and the answers are scripted, so
        // that anything it asks from now on finds its answer.
        manager = RaidManager::getInstance(&controller);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The managers are released while the controller and provider they work with still exist;
        // both are members and are destroyed after TearDown.
        RaidManager::releaseAll();
        SystemVmware::setSleepHook(nullptr);
        // The file goes before its folder, since rmdir removes only an empty directory.
        unlink(file.c_str());
        rmdir(folder.c_str());
    }
    static uint32_t noSleep(uint32_t) { return 0; }

    modeltest::FakeController controller{3};
    ScriptedProvider provider;
    std::vector<uint8_t> props;
    std::string folder, file;
    RaidManager* manager = nullptr;
};

TEST_F(SavedConfig, WrittenAndReadBackRestoresTheSameConfiguration) {
    ASSERT_EQ(manager->refresh(), 0);
    ASSERT_EQ(manager->saveConfiguration(file.c_str()), 0);
    std::vector<uint8_t> saved = readAll(file);
    std::vector<uint8_t> config = savedShape();
    // The file is an 88-byte header, the 1160 configuration bytes, the 64 property bytes and the
    // 12 used bytes of the caching list: 1324 in total.
    ASSERT_EQ(saved.size(), 88 + config.size() + 64 + 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data())), "1.00.00");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data() + 8)), "VEKSASCONFIGSTRUCT");
    uint32_t sum = 0;
    for (size_t i = 0; i < config.size(); i += 4)
        sum += *reinterpret_cast<const uint32_t*>(config.data() + i);
    // The word at byte 44 is the negated sum of the configuration's 32-bit words, so adding the
    // two wraps round to 0.
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(saved.data() + 44) + sum, 0u);
    // The configuration is saved exactly as the controller gave it, EPD volume and old sequence
    // numbers included; the changes are made on restore.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 88, saved.begin() + 88 + config.size()), config);

    provider.sent.clear();
    // The EPD volume cannot be re-added: the restore answers that it left it out.
    ASSERT_EQ(manager->restoreConfiguration(file.c_str()), kRestoredWithoutEpds);
    // Every drive of the arrays is spun up, in record order.
    EXPECT_EQ(configtest::spunUpDrives(), (std::vector<uint16_t>{8, 9, 20}));
    auto adds = provider.calls(0x04020000);
    ASSERT_EQ(adds.size(), 1u);
    // The command keeps the length of the saved configuration, 1160 bytes, although the record
    // inside shrinks to 32 + 288 + 256 + 40 = 616. The remaining 544 bytes are checked to be zero
    // further down.
    ASSERT_EQ(adds[0].length, config.size());
    const std::vector<uint8_t>& sent = adds[0].data;
    const HX_CONFIG_DATA* header = reinterpret_cast<const HX_CONFIG_DATA*>(sent.data());
    // The EPD volume and its array are left out.
    EXPECT_EQ(header->arrayCount, 1);
    EXPECT_EQ(header->logDrvCount, 1);
    EXPECT_EQ(header->sparesCount, 1);
    EXPECT_EQ(header->size, 32u + 288 + 256 + 40);
    const HX_ARRAY* array = reinterpret_cast<const HX_ARRAY*>(sent.data() + 32);
    EXPECT_EQ(array->arrayRef, 0);
    EXPECT_EQ(array->size, 5000u);
    // Current sequence numbers of the drives (the test drives answer their id).
    EXPECT_EQ(array->pd[0].deviceId, 8);
    EXPECT_EQ(array->pd[0].seqNum, 8);
    EXPECT_EQ(array->pd[1].seqNum, 9);
    const HX_LD_CONFIG* ld = reinterpret_cast<const HX_LD_CONFIG*>(sent.data() + 32 + 288);
    EXPECT_EQ(ld->targetId, 0);
    EXPECT_EQ(ld->seqNum, 0);
    EXPECT_EQ(ld->primaryRaidLevel, 1);
    const HX_SPARE* spare = reinterpret_cast<const HX_SPARE*>(sent.data() + 32 + 288 + 256);
    EXPECT_EQ(spare->deviceId, 21);
    EXPECT_EQ(spare->seqNum, 21);
    // Bytes beyond the new size are zero.
    for (size_t i = header->size; i < sent.size(); ++i)
        ASSERT_EQ(sent[i], 0) << i;
    // The properties with the controller's current sequence number, then the SSD-caching list.
    auto setProps = provider.calls(0x01020200);
    ASSERT_EQ(setProps.size(), 1u);
    std::vector<uint8_t> expectedProps = props;
    // The first two bytes are replaced by 0x1234, low byte first; the other 62 must be those that
    // were saved.
    expectedProps[0] = 0x34;
    expectedProps[1] = 0x12;
    EXPECT_EQ(setProps[0].data, expectedProps);
    auto setIds = provider.calls(0x03100100);
    ASSERT_EQ(setIds.size(), 1u);
    EXPECT_EQ(setIds[0].mbox[0] & 0xFF, 255u);
    EXPECT_EQ(setIds[0].length, 12u);
}

TEST_F(SavedConfig, DamagedFilesAreRefusedWithNothingSent) {
    ASSERT_EQ(manager->refresh(), 0);
    ASSERT_EQ(manager->saveConfiguration(file.c_str()), 0);
    const std::vector<uint8_t> good = readAll(file);
    // The configuration starts right after the 88-byte file header; the cases below add offsets
    // inside it to this value.
    const size_t cfgAt = 88;
    // Changes to the configuration part re-sign the checksum, so that only
    // the inner header's checks can refuse them.
    auto resign = [&](std::vector<uint8_t>& bytes) {
        // The length to sum is taken from the file header at byte 40, not from the inner header,
        // so a case that changes the inner size still gets a matching checksum.
        uint32_t size = *reinterpret_cast<const uint32_t*>(bytes.data() + 40);
        uint32_t sum = 0;
        for (uint32_t i = 0; i + 4 <= size; i += 4)
            sum += *reinterpret_cast<const uint32_t*>(bytes.data() + cfgAt + i);
        *reinterpret_cast<uint32_t*>(bytes.data() + 44) = 0u - sum;
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"one byte longer", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"one byte shorter", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"signature", [](std::vector<uint8_t>& b) { b[8] = 'X'; }},
        {"checksum", [&](std::vector<uint8_t>& b) { b[cfgAt + 40] ^= 1; }},
        {"LD count beyond the size",
         [&](std::vector<uint8_t>& b) {
             // Byte 8 is the low byte of the LD count. 200 records of 256 bytes need 51200 bytes,
             // far more than the 1160 present.
             b[cfgAt + 8] = 200;
             resign(b);
         }},
        {"array record size",
         [&](std::vector<uint8_t>& b) {
             // The array record size is 288, or 0x120; with this low byte it becomes 0x110, or
             // 272.
             b[cfgAt + 6] = 0x10;
             resign(b);
         }},
        {"inner size differs from the part",
         [&](std::vector<uint8_t>& b) {
             // Takes 1160 (0x488) down to 1156 without a borrow from the next byte.
             b[cfgAt + 0] -= 4;
             resign(b);
         }},
        {"span depth 9",
         [&](std::vector<uint8_t>& b) {
             b[cfgAt + 32 + 2 * 288 + 37] = 9;
             resign(b);
         }},
        {"span names a missing array",
         [&](std::vector<uint8_t>& b) {
             // This is the array reference of the first LD's first span: spans start at byte 64 of
             // the LD and the reference is 16 bytes into one. Arrays 0 and 1 exist, 7 does not.
             b[cfgAt + 32 + 2 * 288 + 64 + 16] = 7;
             resign(b);
         }},
        {"a block longer than any target-id list",
         [](std::vector<uint8_t>& b) {
             b.resize(b.size() + 5000);
             uint64_t total = b.size();
             // The total length at byte 48 is raised with the file, so the length check passes and
             // the oversized last block itself has to be refused.
             memcpy(b.data() + 48, &total, 8);
         }},
        {"config size past the file",
         [&](std::vector<uint8_t>& b) { *reinterpret_cast<uint32_t*>(b.data() + 40) = 0x7FFFFFF0; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        writeAll(file, bad);
        // Both records are emptied for each case, so the checks below see only what this refused
        // file caused.
        provider.sent.clear();
        configtest::spunUpDrives().clear();
        EXPECT_EQ(manager->restoreConfiguration(file.c_str()), -1) << c.name;
        EXPECT_TRUE(provider.sent.empty()) << c.name;
        EXPECT_TRUE(configtest::spunUpDrives().empty()) << c.name;
    }
}

TEST_F(SavedConfig, AnAbsentDriveFailsTheRestoreAfterTheDrivesBeforeIt) {
    ASSERT_EQ(manager->refresh(), 0);
    ASSERT_EQ(manager->saveConfiguration(file.c_str()), 0);
    // The manager is made anew after the drive list has lost drive 9, so the restore works from
    // the new list.
    RaidManager::releaseAll();
    provider.answer(0x02010000, pdList({8, 20, 21}));
    manager = RaidManager::getInstance(&controller);
    provider.sent.clear();
    EXPECT_EQ(manager->restoreConfiguration(file.c_str()), -1);
    // Drives are spun up in record order 8, 9, 20. Drive 8 succeeds, 9 is absent and ends the
    // restore, so 20 is not reached and no configuration is sent.
    EXPECT_EQ(configtest::spunUpDrives(), (std::vector<uint16_t>{8}));
    EXPECT_TRUE(provider.calls(0x04020000).empty());
}

} // namespace

namespace {

// Calls the checking and building functions directly on a hand-made record, with no controller or
// file involved.
TEST(SavedRestoreRecord, SpannedArraysGoTogetherAndUnnamedArraysAreLeftOut) {
    // Arrays in file order: 5 (an EPD volume's), 2 and 3 (one RAID 10), 9 (no
    // virtual drive names it).
    const uint16_t refs[] = {5, 2, 3, 9};
    std::vector<uint8_t> bytes(32 + 4 * 288 + 2 * 256, 0);
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(bytes.data());
    *header = {static_cast<uint32_t>(bytes.size()), 4, 288, 2, 256, 0, 40, {}};
    for (int a = 0; a < 4; ++a) {
        HX_ARRAY* array = reinterpret_cast<HX_ARRAY*>(bytes.data() + 32 + 288 * a);
        array->arrayRef = refs[a];
        array->numDrives = 1;
        array->pd[0].deviceId = static_cast<uint16_t>(40 + a);
    }
    HX_LD_CONFIG* lds = reinterpret_cast<HX_LD_CONFIG*>(bytes.data() + 32 + 4 * 288);
    lds[0].targetId = 4;
    lds[0].paramFlags = 0x04;
    lds[0].spanDepth = 1;
    lds[0].span[0].arrayRef = 5;
    lds[1].targetId = 6;
    lds[1].primaryRaidLevel = 1;
    lds[1].spanDepth = 2;
    lds[1].span[0].arrayRef = 2;
    lds[1].span[1].arrayRef = 3;
    // The checksum is taken once the record is complete; a later change to any byte needs a new
    // one.
    uint32_t checksum = savedConfigChecksum(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_EQ(checkSavedConfig(bytes.data(), static_cast<uint32_t>(bytes.size()), checksum), 0);
    std::vector<uint8_t> out;
    ASSERT_EQ(buildRestoreRecord(bytes.data(), static_cast<uint32_t>(bytes.size()), &out), 0);
    const HX_CONFIG_DATA* sent = reinterpret_cast<const HX_CONFIG_DATA*>(out.data());
    EXPECT_EQ(sent->arrayCount, 2);
    EXPECT_EQ(sent->logDrvCount, 1);
    // Two arrays and one LD remain: 32 + 576 + 256 = 864 bytes. Arrays 2 and 3 keep their file
    // order next to each other.
    EXPECT_EQ(sent->size, 32u + 2 * 288 + 256);
    EXPECT_EQ(reinterpret_cast<const HX_ARRAY*>(out.data() + 32)->arrayRef, 2);
    EXPECT_EQ(reinterpret_cast<const HX_ARRAY*>(out.data() + 32 + 288)->arrayRef, 3);
    EXPECT_EQ(reinterpret_cast<const HX_LD_CONFIG*>(out.data() + 32 + 2 * 288)->targetId, 6);

    // A spanned drive whose spans run past the last array is refused.
    lds[1].span[0].arrayRef = 9;
    // Array 9 is the last record, so a second span has no record after it. Both references, 9 and
    // 3, still name existing arrays, which is why the check passes and only the building step
    // refuses.
    lds[1].spanDepth = 2;
    checksum = savedConfigChecksum(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_EQ(checkSavedConfig(bytes.data(), static_cast<uint32_t>(bytes.size()), checksum), 0);
    EXPECT_EQ(buildRestoreRecord(bytes.data(), static_cast<uint32_t>(bytes.size()), &out), -1);
}

} // namespace
