// IR3 partition tables of host disks: MBR slots, GPT entry arrays read block
// by block, a buffer with room for fewer entries than the disk has, the
// device node of the console path, and the failures of the host and the
// disk.
#include <gtest/gtest.h>

#include "hbalib/ir3/Ir3Partition.h"
#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

const char* const kUid = "naa.600605b00d1e2f30";

// The IR adapter (PCI bus 95) with its host adapter and one host disk.
struct PartitionWorld {
    explicit PartitionWorld(const Json& disk, bool console = false) : w(Json::array({ir3test::irAdapter()})) {
        Json device = {{"uid", kUid},
                       {"adapter", "vmhba3"},
                       {"node", "sdc"},
                       {"paths", Json::array({{{"name", "vmhba3:C0:T0:L0"}, {"channel", 0}, {"target", 0}}})},
                       {"disk", disk}};
        w.setHost(
            {{"storage",
              {{"adapters", Json::array({{{"name", "vmhba3"}, {"bus", 95}, {"slot", 0}, {"function", 0}}})},
               {"devices", Json::array({device})}}}});
        w.port.storage = sim::hba::inProcessStorageApi();
        w.port.openBlock = sim::hba::openHostBlock;
        w.port.readBlock = sim::hba::readHostBlock;
        w.port.closeBlock = sim::hba::closeHostBlock;
        w.port.inConsole = console ? 1 : 0;
        EXPECT_EQ(w.init(), 1u);
    }
    // QV_GET_PARTITION_INFO (or _EX) of host device number, size bytes; the
    // bytes past size are filled with 0xA5 first.
    Answer partitions(uint32_t size = 4096, uint16_t device = 0, bool ex = false) {
        Answer a;
        a.data.assign(4096, 0xA5);
        QV_LIB_CMD_PARAM record;
        std::memset(&record, 0, sizeof(record));
        record.cmdType = QV_SYSTEM_CMD_TYPE;
        record.cmd = ex ? 11 : 8;
        record.ctrlId = kCtrl;
        std::memcpy(record.cmdParam_1b, &device, sizeof(device));
        record.dataSize = size;
        record.pData = a.data.data();
        a.status = ProcessLibCommandIR3(&record);
        return a;
    }
    size_t blockReads() const {
        size_t n = 0;
        for (const Json& line : w.journal())
            n += line.value("name", "") == "READ_BLOCK";
        return n;
    }
    Ir3World w;
};

Json mbr(const Json& slots) {
    return {{"mbr", slots}};
}

TEST(Ir3Partitions, MbrSlotsInSlotOrder) {
    PartitionWorld p(
        mbr(Json::array({{{"slot", 1}, {"boot", true}, {"type", 7}, {"sectors", 4294967295u}}})));
    Answer a = p.partitions();
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.u32(0), 0u); // MBR
    EXPECT_EQ(a.u32(4), 1u);
    EXPECT_EQ(a.u8(8 + 0), 1u);
    EXPECT_EQ(a.u8(8 + 1), 0x07u);
    EXPECT_EQ(a.u64(8 + 8), 4294967295ull);
    EXPECT_EQ(a.u64(8 + 16), 2097151ull);
    EXPECT_EQ(a.u8(8 + 24), 0u); // no GUID for MBR
    EXPECT_EQ(a.u8(120), 0u);    // the second entry stays zero
    EXPECT_EQ(a.u8(4095), 0u);   // the whole buffer was cleared
    EXPECT_EQ(p.blockReads(), 1u);
}

TEST(Ir3Partitions, RoomForFewerEntriesThanPartitions) {
    Json four = Json::array();
    for (int slot = 0; slot < 4; ++slot)
        four.push_back({{"slot", slot}, {"type", 0x83}, {"sectors", 2048 * (slot + 1)}});
    PartitionWorld p(mbr(four));
    Answer header = p.partitions(8);
    ASSERT_EQ(header.status, 0u);
    EXPECT_EQ(header.u32(0), 0u);
    EXPECT_EQ(header.u32(4), 4u);
    EXPECT_EQ(header.u8(8), 0xA5u); // nothing past the two words
    Answer two = p.partitions(8 + 2 * 112 + 111);
    ASSERT_EQ(two.status, 0u);
    EXPECT_EQ(two.u32(4), 4u);
    EXPECT_EQ(two.u64(8 + 112 + 8), 4096u);
    EXPECT_EQ(two.u64(8 + 112 + 16), 2u);
    EXPECT_EQ(two.u8(8 + 2 * 112), 0u); // the third entry has no room: cleared, not written
    EXPECT_EQ(two.u8(8 + 2 * 112 + 110), 0u);
    EXPECT_EQ(two.u8(8 + 2 * 112 + 111), 0xA5u);
}

TEST(Ir3Partitions, GptEntriesReadFourToABlock) {
    Json gpt = {
        {"entries", 128},
        {"partitions", Json::array({{{"type", "efi"}, {"first", 2048}, {"last", 206847}, {"name", "EFI"}},
                                    {{"first", 206848}, {"last", 4401151}, {"name", "data"}},
                                    {{"first", 4401152}, {"last", 4401152}}})}};
    PartitionWorld p(Json{{"gpt", gpt}});
    Answer a = p.partitions();
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.u32(0), 1u); // GPT
    EXPECT_EQ(a.u32(4), 3u);
    EXPECT_EQ(p.blockReads(), 1u + 1u + 32u); // first sector, header, 128 / 4 entry blocks
    const uint8_t efi[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                             0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};
    EXPECT_EQ(std::memcmp(&a.data[8 + 24], efi, 16), 0);
    struct Case {
        uint8_t bootable;
        uint64_t sectors;
        const char* name;
    };
    const Case cases[] = {{1, 204800, "EFI"}, {0, 4194304, "data"}, {0, 1, ""}};
    for (uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        size_t e = 8 + 112 * k;
        EXPECT_EQ(a.u8(e), cases[k].bootable);
        EXPECT_EQ(a.u8(e + 1), 0xEEu);
        EXPECT_EQ(a.u64(e + 8), cases[k].sectors);
        EXPECT_EQ(a.u64(e + 16), cases[k].sectors >> 11);
        std::string name;
        for (size_t i = 0; i < 36 && a.u16(e + 40 + 2 * i); ++i)
            name += static_cast<char>(a.u16(e + 40 + 2 * i));
        EXPECT_EQ(name, cases[k].name);
    }
}

TEST(Ir3Partitions, GptEntryBlocksThatCannotBeRead) {
    Json parts = Json::array();
    for (int i = 0; i < 8; ++i)
        parts.push_back({{"first", 100 * i + 34}, {"last", 100 * i + 133}});
    struct Case {
        const char* label;
        Json unreadable;
        uint32_t entries, status, found;
    };
    const Case cases[] = {
        // A failed block other than the last costs its four entries only.
        {"first block", Json::array({2}), 8, 0, 4},
        // The last block's failure is the command's status.
        {"last block", Json::array({3}), 8, 0x8017, 4},
        {"header", Json::array({1}), 8, 0x8023, 0},
        {"first sector", Json::array({0}), 8, 0x8023, 0},
        // More entries than the disk holds: the reads end at its end.
        {"entries past the disk", Json::array(), 0xFFFFFFFFu, 0x8017, 8},
        // Three entries or fewer: no entry block is read.
        {"three entries", Json::array(), 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Json gpt = {{"entries", c.entries}, {"partitions", parts}};
        PartitionWorld p(Json{{"gpt", gpt}, {"unreadable", c.unreadable}});
        Answer a = p.partitions();
        EXPECT_EQ(a.status, c.status);
        if (std::string(c.label) != "first sector") {
            EXPECT_EQ(a.u32(0), 1u);
        }
        EXPECT_EQ(a.u32(4), c.found);
    }
}

TEST(Ir3Partitions, ConsolePathGoesThroughTheDeviceNode) {
    Json one = mbr(Json::array({{{"slot", 0}, {"sectors", 4096}}}));
    {
        PartitionWorld p(one, true);
        // No by-id link names the disk.
        EXPECT_EQ(p.partitions().status, 0x8023u);
        p.w.port.paths[std::string("/dev/disk/by-id/scsi-3") + (kUid + 4)] = "";
        p.w.port.paths[std::string("/dev/disk/by-id/scsi-3") + (kUid + 4) + "-part1"] = "";
        p.w.port.links[std::string("/dev/disk/by-id/scsi-3") + (kUid + 4)] = "../../sdc";
        Answer a = p.partitions();
        ASSERT_EQ(a.status, 0u);
        EXPECT_EQ(a.u32(4), 1u);
    }
    PartitionWorld p(one);
    EXPECT_EQ(p.partitions(4096, 1).status, 0xFFFFFFFFu); // no second host device
    EXPECT_EQ(p.partitions(4096, 0, true).u32(4), 1u);    // the 16-bit device number
    EXPECT_EQ(p.partitions(4096, 0x100, true).status, 0xFFFFFFFFu);
    p.w.port.consoleStatus = 1;
    EXPECT_EQ(p.partitions().status, 0xFFFFFFFFu);
    p.w.port.consoleStatus = 0;
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = 8;
    record.ctrlId = kCtrl;
    record.dataSize = 4096;
    EXPECT_EQ(ProcessLibCommandIR3(&record), 0x800Bu);
}

TEST(Ir3Partitions, ThroughTheTestDriver) {
    PartitionWorld p(
        mbr(Json::array({{{"slot", 1}, {"boot", true}, {"type", 7}, {"sectors", 4294967295u}}})));
    std::string out = hbatest::drive({"--ir3", "--world=" + p.w.worldPath, "--host-disks", "0,0",
                                      "0,8,ctrl=0x04000000,size=120,dump=0:32"});
    EXPECT_EQ(out.substr(out.find('\n') + 1),
              "0,8 -> 0x0000 00000000010000000107000000000000ffffffff00000000ffff1f0000000000\n");
}

TEST(Ir3Partitions, ADiskThatDoesNotOpen) {
    PartitionWorld p(Json{{"mbr", Json::array()}, {"openFails", true}});
    EXPECT_EQ(p.partitions().status, 0x8023u);
}

} // namespace
