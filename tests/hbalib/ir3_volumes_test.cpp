// IR3 RAID volumes as logical drives: the target id of a volume, the LD list,
// the LD information with its span, RAID level, name and identifier text,
// the allowed operations, the progress record, the member drives and the
// locate of a volume, and the properties setter's RAID actions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "hbalib/ir3/Ir3Volumes.h"
#include "sim/World.h"
#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

// 4104 bytes is the smallest buffer the list accepts. The first entry has its target id at byte 8,
// its state at 12 and its size in blocks at 16.
Answer ldList(Ir3World& w, uint32_t size = 4104) {
    return w.run(QV_CTRL_CMD_TYPE, 13, kCtrl, size);
}
Answer ldInfo(Ir3World& w, uint16_t target) {
    return w.run(QV_LD_CMD_TYPE, 0, kCtrl, 384, 0, target);
}

// maxLba is the last block address, so a volume of 1000 blocks is given as 999. The defaults,
// flags 1 and state 5, make a volume that is listed as optimal.
Json volume(uint32_t handle, uint32_t type, const Json& members, uint64_t maxLba, uint32_t flags = 1,
            uint32_t state = 5) {
    return {{"handle", handle},     {"name", "Vol"},    {"state", state},   {"type", type},
            {"statusFlags", flags}, {"maxLba", maxLba}, {"blockSize", 512}, {"members", members}};
}

TEST(Ir3Volumes, TargetIdIsMaxDevHandleMinusTheVolumeHandle) {
    // The last argument is the highest device handle, so this volume gets 0x0FFF - 0x0FFE = 1 as
    // its target id.
    Ir3World w(Json::array(
        {ir3test::volumeAdapter(2, Json::array({volume(0x0FFE, 2, {0, 1}, 999)}), Json::array(), 0x0FFF)}));
    ASSERT_EQ(w.init(), 1u);
    Answer list = ldList(w);
    ASSERT_EQ(list.status, 0u);
    ASSERT_EQ(list.u32(0), 1u);
    EXPECT_EQ(list.u32(8), 1u); // target id 1, sequence number 0
    EXPECT_EQ(list.u8(12), 3);  // optimal
    EXPECT_EQ(list.u64(16), 1000u);
    Answer info = ldInfo(w, 1);
    ASSERT_EQ(info.status, 0u);
    EXPECT_EQ(info.u8(0), 1);
    // The target id names the volume handle of every volume command.
    w.clearJournal();
    ASSERT_EQ(w.run(QV_LD_CMD_TYPE, 8, kCtrl, 36, 0, 1).status, 0u);
    // The way back, 0x0FFF - 1, must give handle 0x0FFE again. The progress command shows it
    // through the volume handle in its indicator request, action 1.
    bool indicator = false;
    for (const Json& line : w.journal())
        indicator |= line.value("action", -1) == 1 && line.value("volDevHandle", -1) == 0x0FFE;
    EXPECT_TRUE(indicator);
}

TEST(Ir3Volumes, InformationBySizeAndRaidLevel) {
    struct Case {
        const char* name;
        uint32_t type, drives;
        uint64_t maxLba;
        uint32_t flags, state;
        uint8_t prl, rlq, noBgi, ldState, allowed;
        uint64_t size, spanBlocks;
    };
    // The size is maxLba + 1. Span blocks are what one drive holds: all 1000 for the mirror, 3000
    // / 3 = 1000 for RAID 0, and 3000 * 2 / 3 = 2000 for RAID 1E, which stores each block twice.
    // Flag 0x10 turns rlq from 1 to 0 for RAID 1E, flag 0x40 adds 0x10 to the allowed operations,
    // and flag 0x80000 puts 0x08 in place of 0x04. The bit 0x04 shows up just for optimal volumes
    // with redundancy.
    const Case cases[] = {
        {"raid1", 2, 2, 999, 1, 5, 1, 0, 0, 3, 0x24, 1000, 1000},
        {"raid0 of three", 0, 3, 2999, 1, 5, 0, 0, 1, 3, 0x20, 3000, 1000},
        {"raid1e", 1, 3, 2999, 1, 5, 0x11, 1, 0, 3, 0x24, 3000, 2000},
        {"raid1e adjacent", 1, 3, 2999, 0x11, 5, 0x11, 0, 0, 3, 0x24, 3000, 2000},
        {"degraded, expandable", 2, 2, 999, 0x41, 4, 1, 0, 0, 2, 0x30, 1000, 1000},
        {"online lists state 0", 2, 2, 999, 1, 3, 1, 0, 0, 0, 0x20, 1000, 1000},
        {"check running", 2, 2, 999, 0x80001, 5, 1, 0, 0, 3, 0x28, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json members = Json::array();
        for (uint32_t i = 0; i < c.drives; ++i)
            members.push_back(i);
        Ir3World w(Json::array({ir3test::volumeAdapter(
            c.drives, Json::array({volume(320, c.type, members, c.maxLba, c.flags, c.state)}))}));
        ASSERT_EQ(w.init(), 1u);
        Answer info = ldInfo(w, 0);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u8(24), c.noBgi);
        EXPECT_EQ(info.u8(32), c.prl);
        EXPECT_EQ(info.u8(33), c.rlq);
        EXPECT_EQ(info.u8(35), 7);
        EXPECT_EQ(info.u8(36), c.drives);
        EXPECT_EQ(info.u8(37), 1);
        EXPECT_EQ(info.u8(38), c.ldState);
        EXPECT_EQ(info.u64(64), 0u);
        EXPECT_EQ(info.u64(72), c.spanBlocks);
        EXPECT_EQ(info.u16(80), 0u); // the first volume element
        EXPECT_EQ(info.u64(256), c.size);
        EXPECT_EQ(info.u8(368), c.allowed);
        // Allowed operations, state and size can each be read through two commands, and both must
        // give the same value.
        Answer word = w.run(QV_LD_CMD_TYPE, 14, kCtrl, 4);
        ASSERT_EQ(word.status, 0u);
        EXPECT_EQ(word.u32(0), c.allowed);
        Answer list = ldList(w);
        EXPECT_EQ(list.u8(12), c.ldState);
        EXPECT_EQ(list.u64(16), c.size);
    }
}

TEST(Ir3Volumes, NameIdentifierTextAndCachePolicy) {
    Json v = volume(320, 2, {0, 1}, 999);
    v["name"] = "Mirror";
    // The identifier is printed from its lowest byte upward, so 0x7766554433221100 becomes
    // 0011223344556677. Sixteen digits from byte 304 end at 319, which puts the terminator at 320.
    v["wwid"] = "0x7766554433221100";
    v["settings"] = 1;
    Ir3World w(Json::array({ir3test::volumeAdapter(2, Json::array({v}))}));
    ASSERT_EQ(w.init(), 1u);
    Answer info = ldInfo(w, 0);
    ASSERT_EQ(info.status, 0u);
    EXPECT_EQ(info.text(4, 16), "Mirror");
    EXPECT_EQ(info.text(304, 64), "0011223344556677");
    EXPECT_EQ(info.u8(320), 0); // NUL-terminated
    Answer properties = w.run(QV_LD_CMD_TYPE, 1, kCtrl, 32);
    ASSERT_EQ(properties.status, 0u);
    EXPECT_EQ(properties.text(4, 16), "Mirror");
    EXPECT_EQ(properties.u8(24), 0);
    EXPECT_EQ(properties.u8(22), 2); // write caching disabled
    EXPECT_EQ(info.u8(22), 2);
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 1, kCtrl, 31).status, 0x800Cu);
}

TEST(Ir3Volumes, ProtectionInformationFromTheVolumesCompatibilityCheck) {
    struct Case {
        const char* name;
        bool protection;
        uint32_t oem, flags;
        uint8_t expected;
        bool checked;
    };
    // Protection is reported as 2 only if three things hold: the adapter enables it, bit 0 of the
    // volume's status flags is set, and the compatibility check confirms it. The first two are
    // settled before the check, so the last two rows must send no check at all.
    const Case cases[] = {
        {"supported", true, 1, 1, 2, true},
        {"not supported", false, 1, 1, 0, true},
        {"not enabled by the adapter", true, 0, 1, 0, false},
        {"volume not enabled", true, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3test::irAdapter();
        adapter["raid"]["settings"]["oemIdentifier"] = c.oem;
        adapter["raid"]["volumes"][0]["protection"] = c.protection;
        adapter["raid"]["volumes"][0]["statusFlags"] = c.flags;
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        w.clearJournal();
        Answer info = ldInfo(w, 0);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u8(49), c.expected);
        std::vector<std::string> checks;
        for (const Json& line : w.journal())
            if (line.value("action", -1) == 0x23)
                checks.push_back(line.value("written", ""));
        ASSERT_EQ(checks.size(), c.checked ? 1u : 0u);
        if (c.checked) { // the volume 320 as source, its first member's handle 10
            // Handles go out low byte first: 40 01 is 0x0140 = 320, and 0a 00 is 10.
            EXPECT_EQ(checks[0], "40 01 0a 00 02 00 00 00 00 00 00 00 00 00 00 00");
        }
    }
}

TEST(Ir3Volumes, ListRules) {
    {
        // No volumes possible: the adapter counts as one of IT firmware, and
        // the list itself is empty with success.
        Json none = ir3test::irAdapter();
        none["raid"]["limits"]["maxVolumes"] = 0;
        Ir3World w(Json::array({none}));
        ASSERT_EQ(w.init(), 1u);
        EXPECT_EQ(ldList(w).status, 0x800Eu);
        HX_LD_LIST list;
        // The fill pattern gives the zeros checked below their meaning: the function has to write
        // them, they cannot be left over.
        std::memset(&list, 0xAA, sizeof(list));
        EXPECT_EQ(__VEK_PELLIX_IR3__::GetLDListFunc(kCtrl, &list), 0u);
        EXPECT_EQ(list.ldCount, 0u);
        EXPECT_EQ(list.ldList[0].state, 0);
    }
    {
        Ir3World w(Json::array({ir3test::irAdapter()}));
        ASSERT_EQ(w.init(), 1u);
        EXPECT_EQ(ldList(w, 4103).status, 0x800Cu);
    }
    {
        // A volume page that claims more members than it holds: only those
        // read count.
        Json claims = ir3test::irAdapter();
        // The page claims 12 members but holds two. The volume information, the configuration and
        // the member list must all report 2, because trusting the claim would lead past the
        // entries that were read.
        claims["raid"]["volumes"][0]["numPhysDisks"] = 12;
        Ir3World c(Json::array({claims}));
        ASSERT_EQ(c.init(), 1u);
        Answer info = ldInfo(c, 0);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u8(36), 2);
        EXPECT_EQ(info.u64(72), 999424u);
        Answer config = c.run(QV_CONFIG_CMD_TYPE, 0, kCtrl, 616);
        ASSERT_EQ(config.status, 0u);
        EXPECT_EQ(config.u8(40), 2);
        EXPECT_EQ(c.run(QV_LD_CMD_TYPE, 11, kCtrl, 516).u32(0), 2u);
    }
}

TEST(Ir3Volumes, ProgressOfTheIndicator) {
    struct Case {
        const char* name;
        Json progress;
        uint32_t active;
        uint32_t at;
        uint16_t value, elapsed;
    };
    // The value is the finished share scaled to 65535 and rounded down: (200 - 100) * 65535 / 200
    // = 32767. The active bit also fixes the place of the entry, 4 + 4 * bit number, so mask 8,
    // bit 3, lands at byte 16. An elapsed time of 70000 is capped at 65535, and a total of zero
    // blocks reports nothing active. For the huge volume, 0x4000000000000000 * 65535 no longer
    // fits in 64 bits, yet half done must still give 32767.
    const Case cases[] = {
        {"check", {{"totalBlocks", 200}, {"blocksRemaining", 100}, {"operation", 2}}, 1, 4, 32767, 0},
        {"background init",
         {{"totalBlocks", 400}, {"blocksRemaining", 100}, {"operation", 0}},
         2,
         8,
         49151,
         0},
        {"resync with time",
         {{"totalBlocks", 100}, {"blocksRemaining", 0}, {"operation", 3}, {"elapsedSeconds", 70000}},
         8,
         16,
         65535,
         65535},
        {"no blocks", {{"totalBlocks", 0}, {"blocksRemaining", 0}, {"operation", 2}}, 0, 4, 0, 0},
        {"huge volume",
         {{"totalBlocks", "0x8000000000000000"}, {"blocksRemaining", "0x4000000000000000"}, {"operation", 2}},
         1,
         4,
         32767,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json v = volume(320, 2, {0, 1}, 999);
        v["progress"] = c.progress;
        Ir3World w(Json::array({ir3test::volumeAdapter(2, Json::array({v}))}));
        ASSERT_EQ(w.init(), 1u);
        Answer p = w.run(QV_LD_CMD_TYPE, 8, kCtrl, 36);
        ASSERT_EQ(p.status, 0u);
        EXPECT_EQ(p.u32(0), c.active);
        EXPECT_EQ(p.u16(c.at), c.value);
        EXPECT_EQ(p.u16(c.at + 2), c.elapsed);
        Answer info = ldInfo(w, 0);
        // The volume information carries the same record from byte 264 on, so each offset shifts
        // by that much.
        EXPECT_EQ(info.u32(264), c.active);
        EXPECT_EQ(info.u16(264 + c.at), c.value);
    }
}

TEST(Ir3Volumes, MembersAndLocate) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    Answer members = w.run(QV_LD_CMD_TYPE, 11, kCtrl, 516);
    ASSERT_EQ(members.status, 0u);
    // The reply is a 32-bit count followed by one 16-bit device id per member, starting at byte 4.
    ASSERT_EQ(members.u32(0), 2u);
    EXPECT_EQ(members.u16(4), 0u);
    EXPECT_EQ(members.u16(6), 1u);
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 11, kCtrl, 516, 0, 5).status, 0x8019u); // no such volume
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 11, kCtrl, 515).status, 0x800Cu);
    // The two locate commands take no buffer. They succeed here because the members are present;
    // LocateWithoutMembersFails covers the opposite.
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 4, kCtrl).status, 0u);
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 5, kCtrl).status, 0u);
}

// Members all missing: nothing to locate.
TEST(Ir3Volumes, LocateWithoutMembersFails) {
    Json missing = ir3test::irAdapter();
    // Physical disks 0 and 1 are the volume's two members, so this leaves it without a present
    // drive.
    for (int i = 0; i < 2; ++i) {
        missing["raid"]["physDisks"][i]["state"] = 2;
        missing["raid"]["physDisks"][i]["offlineReason"] = 1;
    }
    missing["raid"]["volumes"][0]["state"] = 1;
    Ir3World m(Json::array({missing}));
    ASSERT_EQ(m.init(), 1u);
    Answer none = m.run(QV_LD_CMD_TYPE, 11, kCtrl, 516);
    ASSERT_EQ(none.status, 0u);
    // A missing member keeps its place in the list: the count stays 2 and the device id reads
    // 0xFFFF. A count above zero therefore does not mean that there is a drive to locate.
    EXPECT_EQ(none.u32(0), 2u);
    EXPECT_EQ(none.u16(4), 0xFFFFu);
    EXPECT_EQ(none.u16(6), 0xFFFFu);
    EXPECT_EQ(m.run(QV_LD_CMD_TYPE, 4, kCtrl).status, 0x8108u);
}

TEST(Ir3Volumes, AllowedOperationsOfEveryVolume) {
    // Handle 319 gets target id 1 where 320 gets 0. Being RAID 0, this volume allows 0x20 alone.
    Json second = volume(319, 0, {2, 3}, 1999);
    Ir3World w(Json::array(
        {ir3test::volumeAdapter(4, Json::array({volume(320, 2, {0, 1}, 999, 0x80001), second}))}));
    ASSERT_EQ(w.init(), 1u);
    Answer all = w.run(QV_CTRL_CMD_TYPE, 23, kCtrl, 2052);
    ASSERT_EQ(all.status, 0u);
    // After the count come pairs of 32-bit words, target id and allowed operations, so each volume
    // takes 8 bytes.
    ASSERT_EQ(all.u32(0), 2u);
    EXPECT_EQ(all.u32(4), 0u);
    EXPECT_EQ(all.u32(8), 0x28u); // check running, so none may start
    EXPECT_EQ(all.u32(12), 1u);
    EXPECT_EQ(all.u32(16), 0x20u);
    EXPECT_EQ(w.run(QV_CTRL_CMD_TYPE, 23, kCtrl, 2051).status, 0x800Cu);
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 14, kCtrl, 3).status, 0x800Cu);
}

TEST(Ir3Volumes, SetPropertiesSendsCacheAndName) {
    Json adapter = ir3test::irAdapter();
    // Entries with status 0 let both actions succeed: 0x17 carries the cache setting and 0x18 the
    // name.
    adapter["faults"] = Json::array({{{"function", 0x15}, {"action", 0x17}, {"iocStatus", 0}},
                                     {{"function", 0x15}, {"action", 0x18}, {"iocStatus", 0}}});
    struct Case {
        uint8_t policy;
        const char* name;
        int cacheWord; // -1: no cache action
        const char* written;
    };
    // Policy 1 sends data word 2 and policy 2 sends word 1, while 0 leaves the cache alone and
    // sends just the name. The name goes out with a NUL in every row, so the empty one is a single
    // 00 and the 16-byte one takes 17 bytes.
    const Case cases[] = {
        {1, "Data", 2, "44 61 74 61 00"},
        {2, "", 1, "00"},
        {0, "0123456789ABCDEF", -1,
         "30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 00"}, // 16 bytes: a NUL added
    };
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t properties[32] = {};
        properties[22] = c.policy;
        std::memcpy(properties + 4, c.name, std::strlen(c.name));
        // One world serves all the cases, so without this the actions of earlier cases would be
        // counted again.
        w.clearJournal();
        EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 2, kCtrl, 32, 0, 0, properties, sizeof(properties)).status, 0u);
        std::vector<Json> actions;
        for (const Json& line : w.journal())
            if (line.contains("action"))
                actions.push_back(line);
        ASSERT_EQ(actions.size(), c.cacheWord < 0 ? 1u : 2u);
        if (c.cacheWord >= 0) {
            EXPECT_EQ(actions[0]["action"], 0x17);
            // This holds for one-digit words: seven zeros and the digit make up the eight hex
            // digits in the journal.
            EXPECT_EQ(actions[0]["actionDataWord"], "0x0000000" + std::to_string(c.cacheWord));
        }
        EXPECT_EQ(actions.back()["action"], 0x18);
        EXPECT_EQ(actions.back()["volDevHandle"], 320);
        EXPECT_EQ(actions.back()["written"], c.written);
    }
}

// A refused cache change ends the command before the name.
TEST(Ir3Volumes, ARefusedCacheChangeSendsNoName) {
    Json refusing = ir3test::irAdapter();
    refusing["faults"] = Json::array({{{"function", 0x15}, {"action", 0x17}, {"iocStatus", 7}}});
    Ir3World r(Json::array({refusing}));
    ASSERT_EQ(r.init(), 1u);
    uint8_t properties[32] = {};
    // A policy other than 0 is needed here; with 0 no cache action would be sent and the fault
    // would not come into play.
    properties[22] = 1;
    r.clearJournal();
    EXPECT_EQ(r.run(QV_LD_CMD_TYPE, 2, kCtrl, 32, 0, 0, properties, sizeof(properties)).status, 0x4007u);
    size_t names = 0;
    for (const Json& line : r.journal())
        names += line.value("action", -1) == 0x18 ? 1 : 0;
    EXPECT_EQ(names, 0u);
}

TEST(Ir3Volumes, TheDriverListsTheDefaultWorldsIrAdapterAlone) {
    // mkdtemp() writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a string literal.
    char pattern[] = "/tmp/kelvane-ir3vol-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string path = std::string(pattern) + "/world.json";
    hbaworld::writeWorldFile(path, sim::World::defaultWorldText());
    EXPECT_EQ(hbatest::drive({"--ir3", "--world=" + path, "0,0"}), "0,0 -> 0x0000 count=1 0x04000000\n");
    // rmdir() removes only an empty directory, so the file has to go first.
    std::remove(path.c_str());
    rmdir(pattern);
}

} // namespace
