// The topology records both HBA libraries' walks make (hbalib/port): a
// dual-ported drive is one record with two paths, and a new end device that
// finds the buffer full answers what each kind expects (the current end for
// IT, no record for IR3) and leaves the buffer as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hbalib/port/HbaTopologyWalk.h"

namespace {

const uint64_t kPortA = 0x5000c50000000001ull, kPortB = 0x5000c50000000002ull;
const uint64_t kUnlisted = 0x5000c500000000ffull;
std::vector<std::string> gLog;

// A kind whose expanders answer no PHYs and whose log lines are kept.
class FakeRecords final : public HbaTopoRecordKind {
public:
    FakeRecords(bool endOnFailure, uint32_t bufferSize) : end_(endOnFailure), size_(bufferSize) {}
    uint32_t numPhys(HbaTopologyWalk*, uint64_t) const override { return 0; }
    void log(const char* text) const override { gLog.push_back(text); }
    uint32_t bufferSize() const override { return size_; }
    bool endOnFailure() const override { return end_; }

private:
    bool end_;
    uint32_t size_;
};

// A walk whose records may take `room` bytes after the header; the drive
// list holds one drive (device id 7) reached by two ports.
struct Walk {
    explicit Walk(uint32_t room) : buffer(HX_TOPOLOGY_HEADER_SIZE + 4 * HX_TOPOLOGY_END_DEVICE_SIZE, 0) {
        std::memset(static_cast<void*>(&list), 0, sizeof(list));
        list.count = 1;
        list.addr[0].deviceId = 7;
        list.addr[0].sasAddr[0] = kPortA;
        list.addr[0].sasAddr[1] = kPortB;
        walk.reset(new HbaTopologyWalk());
        walk->buffer = buffer.data();
        walk->pdList = &list;
        walk->m_pPdVisited = visits;
        walk->end = HX_TOPOLOGY_HEADER_SIZE;
        walk->limit = HX_TOPOLOGY_HEADER_SIZE + room;
    }
    const HX_TOPO_END_DEVICE_RECORD& record(uint32_t offset) const {
        return *reinterpret_cast<const HX_TOPO_END_DEVICE_RECORD*>(buffer.data() + offset);
    }
    std::vector<uint8_t> buffer;
    HX_PD_LIST list;
    HbaPdVisit visits[HX_PD_LIST_MAX_ENTRIES] = {};
    std::unique_ptr<HbaTopologyWalk> walk;
};

FakeRecords callsOf(bool endOnFailure, uint32_t bufferSize) {
    return FakeRecords(endOnFailure, bufferSize);
}

TEST(HbaTopologyRecords, ADualPortedDriveIsOneRecordWithBothPaths) {
    Walk w(4 * HX_TOPOLOGY_END_DEVICE_SIZE);
    FakeRecords calls = callsOf(true, static_cast<uint32_t>(w.buffer.size()));
    uint32_t first = HbaTopoReachEndDevice(calls, w.walk.get(), kPortA, 0x08);
    ASSERT_EQ(first, static_cast<uint32_t>(HX_TOPOLOGY_HEADER_SIZE));
    EXPECT_EQ(HbaTopoReachEndDevice(calls, w.walk.get(), kPortB, 0x08), first);
    EXPECT_EQ(w.walk->end, HX_TOPOLOGY_HEADER_SIZE + HX_TOPOLOGY_END_DEVICE_SIZE);
    const HX_TOPO_END_DEVICE_RECORD& r = w.record(first);
    EXPECT_EQ(r.type, HX_TOPO_END_DEVICE);
    EXPECT_EQ(r.deviceId, 7u);
    EXPECT_EQ(r.protocol, 0x08);
    ASSERT_EQ(r.numPaths, 2u);
    // The record is packed: its addresses are copied out before comparing.
    uint64_t path0 = r.paths[0].sasAddress, path1 = r.paths[1].sasAddress;
    EXPECT_EQ(path0, kPortA);
    EXPECT_EQ(path1, kPortB);
    // A device the drive list does not hold gets a record without a device id.
    uint32_t other = HbaTopoReachEndDevice(calls, w.walk.get(), kUnlisted, 0);
    EXPECT_EQ(other, first + HX_TOPOLOGY_END_DEVICE_SIZE);
    EXPECT_EQ(w.record(other).deviceId, 0xFFFFu);
}

TEST(HbaTopologyRecords, ANewEndDeviceThatDoesNotFitAnswersByKind) {
    struct Case {
        const char* name;
        bool endOnFailure;
        uint32_t room, bufferSize; // the walk's room after the header, the work buffer's bytes
    } cases[] = {
        {"IT, the walk's room is used up", true, HX_TOPOLOGY_END_DEVICE_SIZE - 1, 1000},
        {"IR3, the walk's room is used up", false, HX_TOPOLOGY_END_DEVICE_SIZE - 1, 1000},
        {"IT, past the work buffer", true, 1000, HX_TOPOLOGY_HEADER_SIZE + HX_TOPOLOGY_END_DEVICE_SIZE - 1},
        {"IR3, past the work buffer", false, 1000, HX_TOPOLOGY_HEADER_SIZE + HX_TOPOLOGY_END_DEVICE_SIZE - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk w(c.room);
        gLog.clear();
        uint32_t offset =
            HbaTopoReachEndDevice(callsOf(c.endOnFailure, c.bufferSize), w.walk.get(), kPortA, 0);
        EXPECT_EQ(offset, c.endOnFailure ? static_cast<uint32_t>(HX_TOPOLOGY_HEADER_SIZE) : HBA_TOPO_NONE);
        EXPECT_EQ(w.walk->end, static_cast<uint32_t>(HX_TOPOLOGY_HEADER_SIZE));
        EXPECT_EQ(w.record(HX_TOPOLOGY_HEADER_SIZE).type, 0) << "nothing written";
        EXPECT_EQ(gLog, std::vector<std::string>{"topology buffer full"});
    }
}

} // namespace
