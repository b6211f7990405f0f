// IR3 events: the library's own event table, the driver events mapped to
// event records, and the delivery of driver, firmware log and library events
// to the registered callbacks.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3DriverEvents.h"
#include "hbalib/ir3/Ir3EnclosureMonitor.h"
#include "hbalib/ir3/Ir3EventLog.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaRequestCache.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;
using ir3test::operationStatus;

TEST(Ir3LibraryEvents, ARowHoldsAtMost128RecordsNumberedOnFromTheSlotsCounter) {
    std::memset(gQVEventCount, 0, sizeof(gQVEventCount));
    gMaxQvirEvents[5] = 70;
    for (uint32_t n = 0; n < QV_MAX_LIB_EVENTS; ++n) {
        HX_EVT_DETAIL* record = QvNextLibEvent(5);
        ASSERT_NE(record, nullptr) << n;
        record->description[0] = 'x';
        if (n % 2)
            InitLibPdEvent(5, record, 0x05B, 0, 0x0107, 2, 3);
        else
            InitLibEnclEvent(5, record, 0x0AD, 1, 4, 0x020E);
        EXPECT_EQ(record->seqNum, 70 + n);
    }
    EXPECT_EQ(gMaxQvirEvents[5], 70 + QV_MAX_LIB_EVENTS);
    EXPECT_EQ(QvNextLibEvent(5), nullptr) << "the 129th record";
    EXPECT_EQ(QvNextLibEvent(QV_MAX_CONTROLLERS), nullptr);
    EXPECT_EQ(gQVEventCount[5], QV_MAX_LIB_EVENTS);
    EXPECT_EQ(gQVEventCount[4], 0u);

    const HX_EVT_DETAIL& drive = gQVEvent[5][127];
    EXPECT_EQ(drive.code, 0x05Bu);
    EXPECT_EQ(drive.locale, 0x02);
    EXPECT_EQ(drive.eventClass, 0);
    EXPECT_EQ(drive.argType, 10);
    const uint8_t driveArgs[] = {0x07, 0x01, 2, 3};
    EXPECT_EQ(std::memcmp(drive.args, driveArgs, 4), 0);
    EXPECT_EQ(drive.description[0], 'x') << "the header fill leaves the description";
    const HX_EVT_DETAIL& enclosure = gQVEvent[5][0];
    EXPECT_EQ(enclosure.code, 0x0ADu);
    EXPECT_EQ(enclosure.locale, 0x04);
    EXPECT_EQ(enclosure.eventClass, 1);
    EXPECT_EQ(enclosure.argType, 23);
    const uint8_t enclArgs[] = {0x0E, 0x02, 4, 0};
    EXPECT_EQ(std::memcmp(enclosure.args, enclArgs, 4), 0);

    // A record handed out again comes zeroed; out-of-range slots are ignored.
    gQVEventCount[5] = 0;
    EXPECT_EQ(QvNextLibEvent(5)->description[0], '\0');
    InitLibPdEvent(QV_MAX_CONTROLLERS, &gQVEvent[5][1], 1, 0, 1, 1, 1);
    InitLibPdEvent(5, nullptr, 1, 0, 1, 1, 1);
    EXPECT_EQ(gMaxQvirEvents[5], 70 + QV_MAX_LIB_EVENTS);
    gQVEventCount[5] = 0;
    gMaxQvirEvents[5] = 0;
}

// Driver events mapped to records.

// One 200-byte entry of the driver's event log: code, context, event data.
std::vector<uint8_t> driverEntry(uint32_t code, uint32_t context, std::vector<uint8_t> data) {
    std::vector<uint8_t> entry(200, 0);
    HbaPut32(entry.data(), code);
    HbaPut32(entry.data() + 4, context);
    for (size_t i = 0; i < data.size() && 8 + i < entry.size(); ++i)
        entry[8 + i] = data[i];
    return entry;
}

struct Mapped {
    uint32_t code;
    std::string text;
    bool operator==(const Mapped& o) const { return code == o.code && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Mapped& m) {
    return os << std::hex << m.code << " \"" << m.text << "\"";
}

// Maps the entries (from the first one's context on) with every class and
// locale.
std::vector<Mapped> mapDriverEntries(const std::vector<std::vector<uint8_t>>& entries, uint16_t room = 16) {
    std::vector<uint8_t> buffer;
    for (const auto& e : entries)
        buffer.insert(buffer.end(), e.begin(), e.end());
    CCircularQueue* queue = nullptr;
    EXPECT_EQ(CCircularQueue_Create(&queue, QV_QUEUE_DRIVER_EVENTS, buffer.data(),
                                    static_cast<uint16_t>(entries.size())),
              0u);
    std::vector<HX_EVT_DETAIL> out(room);
    MapEvt request = {queue, kCtrl, 0xFE00FFFF, HbaGet32(buffer.data() + 4), room};
    MapDriverEventsWithMutex(kCtrl, &request, out.data());
    CCircularQueue_Destroy(queue);
    std::vector<Mapped> mapped;
    for (uint16_t n = 0; n < request.numEntries; ++n)
        mapped.push_back({out[n].code, out[n].description});
    return mapped;
}

// A SAS topology change list: enclosure handle, then PHY entries {handle,
// link rate, reason}.
std::vector<uint8_t> topology(uint16_t enclosureHandle, std::vector<std::array<uint16_t, 3>> phys) {
    std::vector<uint8_t> data(12 + 4 * phys.size(), 0);
    HbaPut16(data.data(), enclosureHandle);
    data[8] = static_cast<uint8_t>(phys.size());
    data[9] = 4;  // StartPhyNum
    data[11] = 1; // PhysicalPort
    for (size_t n = 0; n < phys.size(); ++n) {
        HbaPut16(data.data() + 12 + 4 * n, phys[n][0]);
        data[14 + 4 * n] = static_cast<uint8_t>(phys[n][1]);
        data[15 + 4 * n] = static_cast<uint8_t>(phys[n][2]);
    }
    return data;
}

TEST(Ir3DriverEvents, EachKindMapsAsTheIrFirmwareReportsIt) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> entries;
        std::vector<Mapped> records;
    };
    const Case cases[] = {
        {"operation status",
         {driverEntry(0x14, 1, operationStatus(320, 2, 50, 70000))},
         {{0x041, "Consistency Check progress on LD 00 is 49.99%(65535s)"}}},
        {"online capacity expansion",
         {driverEntry(0x14, 1, operationStatus(320, 1, 0, 0))},
         {{0x04D, "Reconstruction progress on LD 00 is 0.00%(0s)"}}},
        {"resync without a rebuilding member", {driverEntry(0x14, 1, operationStatus(320, 0, 10, 5))}, {}},
        {"operation 5", {driverEntry(0x14, 1, operationStatus(320, 5, 10, 5))}, {}},
        {"SMART data of a drive",
         {driverEntry(0x0F, 1, {0, 0, 5, 0, 0, 0, 10, 0})},
         {{0x060, "Predictive failure: PD 00(e2/s0)"}}},
        {"other device status", {driverEntry(0x0F, 1, {0, 0, 1, 0, 0, 0, 10, 0})}, {}},
        {"discovery, its reason not looked at",
         {driverEntry(0x16, 1, {0, 3, 0, 0, 0x14, 0, 0, 0})},
         {{0x079, "SAS topology error: Multiple ports to the same SAS address"}}},
        {"added in enclosure handle 1 keeps the cache's index",
         {driverEntry(0x1C, 1, topology(1, {{10, 0, 1}}))},
         {{0x05B, "Inserted: PD 00(e2/s0)"}}},
        {"added in enclosure handle 5",
         {driverEntry(0x1C, 1, topology(5, {{11, 0, 1}}))},
         {{0x05B, "Inserted: PD 01(e5/s1)"}}},
        {"links of a list",
         {driverEntry(0x1C, 1, topology(2, {{0, 0xA0, 3}, {0, 0x0A, 3}, {0, 0xAA, 3}}))},
         {{0x0E0, "SAS wide port 1 restored link on PHY 4"}, {0x0DF, "SAS wide port 1 lost link on PHY 5"}}},
        {"SES enclosure added",
         {driverEntry(0x1D, 1, {2, 0, 1})},
         {{0x0A4, "Enclosure (SES) discovered on PD 04(e2/s8)"}}},
        {"enclosure not responding, not among the removed", {driverEntry(0x1D, 1, {2, 0, 2})}, {}},
        {"enclosure handle 0 and 1", {driverEntry(0x1D, 1, {0, 0, 1}), driverEntry(0x1D, 2, {1, 0, 1})}, {}},
        {"PCIe events",
         {driverEntry(0x30, 1, {0, 0, 5, 0, 0, 0, 10, 0}), driverEntry(0x31, 2, {}),
          driverEntry(0x32, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 10, 0, 1})},
         {}},
        {"diagnostic trigger", {driverEntry(0x6E, 1, {1, 2, 3})}, {{0xFFFF, "Diagnostic trigger fired"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapDriverEntries(c.entries), c.records);
    }
    // A list of more added drives than the caller has room for stops there.
    EXPECT_EQ(
        mapDriverEntries({driverEntry(0x1C, 1, topology(2, {{10, 0, 1}, {11, 0, 1}, {12, 0, 1}}))}, 2).size(),
        2u);
}

// Each added entry the cache does not know gets its own three lookups, each
// after a rebuild (the event's new number rebuilds once before).
TEST(Ir3DriverEvents, EveryUnknownAddedEntryGetsThreeLookups) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    struct Case {
        std::vector<std::array<uint16_t, 3>> phys;
        size_t walks;
    } cases[] = {
        {{{50, 0, 1}}, 1 + 3}, {{{50, 0, 1}, {51, 0, 1}}, 1 + 3 + 3}, {{{10, 0, 1}, {51, 0, 1}}, 1 + 3}};
    uint32_t context = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phys.size());
        w.clearJournal();
        HbaFreshScope fresh; // each rebuild walks the adapter, not the kept answers
        std::vector<Mapped> records = mapDriverEntries({driverEntry(0x1C, ++context, topology(2, c.phys))});
        EXPECT_EQ(records.size(), c.phys.size());
        EXPECT_EQ(w.cacheWalks(), c.walks);
    }
}

TEST(Ir3DriverEvents, ARebuildingMemberGivesTheResyncItsDrive) {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["physDisks"][1]["state"] = 6;
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    EXPECT_EQ(mapDriverEntries({driverEntry(0x14, 1, operationStatus(320, 0, 25, 30))}),
              (std::vector<Mapped>{{0x067, "Rebuild progress on PD 01(e2/s1) is 24.99%(30s)"}}));
}

// Delivery to registered callbacks.

std::mutex gSeenLock;
std::condition_variable gSeenChanged;
std::vector<QV_AEN_EVENT_DATA> gSeen;
std::atomic<bool> gSlowCallback{false};
std::atomic<int> gInside{0};
std::atomic<bool> gAfterStop{false};
std::atomic<bool> gStopped{false};
// A callback that blocks until released; one that exits the library.
std::atomic<bool> gBlockCallback{false};
std::atomic<bool> gBlocked{false};
std::atomic<bool> gExitInCallback{false};

int recordEvent(void* argument) {
    ++gInside;
    if (gStopped)
        gAfterStop = true;
    if (gSlowCallback)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (gExitInCallback.exchange(false)) {
        QV_LIB_CMD_PARAM exit = {};
        exit.cmdType = QV_SYSTEM_CMD_TYPE;
        exit.cmd = QV_EXIT_LIB;
        ProcessLibCommandIR3(&exit);
    }
    while (gBlockCallback) {
        gBlocked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        std::lock_guard<std::mutex> guard(gSeenLock);
        gSeen.push_back(*static_cast<QV_AEN_EVENT_DATA*>(argument));
        gSeenChanged.notify_all();
    }
    --gInside;
    return 0;
}

bool waitForEvents(size_t n) {
    std::unique_lock<std::mutex> guard(gSeenLock);
    return gSeenChanged.wait_for(guard, std::chrono::seconds(10), [&] { return gSeen.size() >= n; });
}

// Registers for the controller; the status and the id.
std::pair<uint32_t, uint32_t> registerFor(uint32_t classLocale, uint32_t fwLogSeq = 0xFFFF) {
    __VEK_PELLIX_IR3__::QV_REG_AEN_INPUT input = {};
    input.count = 1;
    input.entries[0] = {kCtrl, classLocale, fwLogSeq};
    input.pFunc = recordEvent;
    __VEK_PELLIX_IR3__::QV_REG_AEN_INPUT* pointer = &input;
    std::vector<uint8_t> output(264, 0);
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = 1;
    std::memcpy(record.cmdParam_1b, &pointer, sizeof(pointer));
    record.dataSize = 264;
    record.pData = output.data();
    uint32_t status = ProcessLibCommandIR3(&record);
    return {status, HbaGet32(output.data() + 260)};
}

uint32_t unregister(uint32_t id) {
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = 2;
    std::memcpy(record.cmdParam_1b, &id, sizeof(id));
    return ProcessLibCommandIR3(&record);
}

// Unregisters, again while the registration's delivery runs (0x8005).
uint32_t unregisterWhenIdle(uint32_t id) {
    uint32_t status;
    for (int attempt = 0; attempt < 100000; ++attempt) {
        if ((status = unregister(id)) != QV_ERR_REGISTRATION_NOT_FOUND)
            return status;
        std::this_thread::yield();
    }
    return status;
}

class Ir3EventDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard<std::mutex> guard(gSeenLock);
        gSeen.clear();
        gSlowCallback = false;
        gBlockCallback = false;
        gBlocked = false;
        gExitInCallback = false;
        gStopped = false;
        gAfterStop = false;
        std::memset(gQVEventCount, 0, sizeof(gQVEventCount));
        std::memset(gMaxQvirEvents, 0, sizeof(gMaxQvirEvents));
    }
    void TearDown() override { world.reset(); }

    void bringUp(Json adapter) {
        if (!adapter.contains("driverEvents"))
            adapter["driverEvents"] = Json::object({{"events", Json::array()}});
        world.reset(new Ir3World(Json::array({adapter})));
        ASSERT_EQ(world->init(), 1u);
    }
    // Appends driver events to the adapter's queue in the world.
    void queueDriverEvents(const Json& events) {
        std::ifstream in(world->worldPath);
        Json file = Json::parse(in);
        for (const Json& e : events)
            file["adapters"][0]["driverEvents"]["events"].push_back(e);
        // Written whole and renamed, as the simulator writes: it may read it meanwhile.
        hbaworld::writeWorldFile(world->worldPath, file.dump(2));
    }
    // The library exit: every delivery has ended when it returns.
    void exitLibrary() { world->run(QV_SYSTEM_CMD_TYPE, QV_EXIT_LIB); }
    std::vector<Mapped> seen(uint8_t source) {
        std::lock_guard<std::mutex> guard(gSeenLock);
        std::vector<Mapped> out;
        for (const QV_AEN_EVENT_DATA& e : gSeen)
            if (e.source == source)
                out.push_back({e.evtDetail.code, e.evtDetail.description});
        return out;
    }

    std::unique_ptr<Ir3World> world;
};

TEST_F(Ir3EventDelivery, NewDriverEventsReachTheCallbackAsRecords) {
    bringUp(ir3test::irAdapter());
    queueDriverEvents(Json::parse(R"([{"event": "SAS_DISCOVERY", "context": 1, "discoveryStatus": 4}])"));
    auto r = registerFor(0xFF00FFFF); // progress and above
    ASSERT_EQ(r.first, 0u);
    EXPECT_EQ(r.second, 0u);
    queueDriverEvents(Json::parse(R"([
        {"event": "IR_OPERATION_STATUS", "context": 2, "volDevHandle": 320, "operation": 2, "percent": 50,
         "elapsed": 70000},
        {"event": "IR_OPERATION_STATUS", "context": 3, "volDevHandle": 320, "operation": 0, "percent": 5},
        {"event": "PCIE_DEVICE_STATUS_CHANGE", "context": 4, "reason": 5, "devHandle": 10},
        {"event": "SAS_TOPOLOGY_CHANGE_LIST", "context": 5, "enclosureHandle": 1, "startPhy": 0, "port": 0,
         "phys": [{"handle": 10, "reason": 1}]}])"));
    RetrieveNewAens(0, 0, nullptr);
    ASSERT_TRUE(waitForEvents(2));
    exitLibrary();
    EXPECT_EQ(seen(QV_AEN_SOURCE_DRIVER),
              (std::vector<Mapped>{{0x041, "Consistency Check progress on LD 00 is 49.99%(65535s)"},
                                   {0x05B, "Inserted: PD 00(e2/s0)"}}))
        << "the discovery before the registration is not new";
    std::lock_guard<std::mutex> guard(gSeenLock);
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].evtDetail.seqNum, 2u);
    EXPECT_EQ(gSeen[0].evtDetail.argType, 7);
    EXPECT_EQ(gSeen[0].evtDetail.eventClass, -1);
    EXPECT_EQ(gSeen[1].evtDetail.seqNum, 5u);
    for (const QV_AEN_EVENT_DATA& e : gSeen) {
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.ctrlId, kCtrl);
        EXPECT_EQ(e.regId, 0u);
    }
}

TEST_F(Ir3EventDelivery, FirmwareLogAndLibraryEventsReachTheCallback) {
    Json adapter = ir3test::irAdapter();
    adapter["eventLog"] = Json::parse(R"({"entries": [
        {"sequence": 7, "code": 25, "timeStamp": 1, "data": "40 01"},
        {"sequence": 8, "code": 12, "timeStamp": 1, "data": "40 01 00 00 05 00 00 00 04"}]})");
    bringUp(adapter);
    // From firmware-log number 8 on: the newer entry is new and delivered at once.
    ASSERT_EQ(registerFor(0x00FFFFFF, 8).first, 0u);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(seen(QV_AEN_SOURCE_FW_LOG),
              (std::vector<Mapped>{{0x051, "State change on LD 00 from OPTIMAL(3) to DEGRADED(2)"}}));

    uint32_t slot = GetCtrlIndex(kCtrl);
    {
        // Raised as the monitors raise, under the table's lock: a delivery may run.
        std::lock_guard<std::mutex> rows(gQVEventLock);
        HX_EVT_DETAIL* record = QvNextLibEvent(slot);
        ASSERT_NE(record, nullptr);
        InitLibEnclEvent(slot, record, 0x0AD, 1, 2, 14);
        std::strcpy(record->description, "raised by the library");
    }
    RetrieveNewAens(0, 0, nullptr);
    ASSERT_TRUE(waitForEvents(2));
    exitLibrary();
    EXPECT_EQ(seen(QV_AEN_SOURCE_LIBRARY), (std::vector<Mapped>{{0x0AD, "raised by the library"}}));
    EXPECT_EQ(seen(QV_AEN_SOURCE_FW_LOG).size(), 1u) << "the entry is delivered once";
}

// A clear of the log while a notification holds the registration table (and
// may wait for the controller the clear holds) does not wait for the table:
// the next notification restarts the registrations' log numbers.
TEST_F(Ir3EventDelivery, AClearWhileTheTableIsBusyResetsAtTheNextNotification) {
    Json adapter = ir3test::irAdapter();
    adapter["eventLog"] = Json::parse(R"({"entries": [{"sequence": 7, "code": 2, "timeStamp": 1}]})");
    bringUp(adapter);
    ASSERT_EQ(registerFor(0x00FFFFFF, 8).first, 0u);
    auto logNumber = [] {
        QVAcquireMutex(&gAenRegIR.m_mutex);
        uint32_t number = 0xFFFFFFFF;
        for (uint32_t r = 0; r < gAenRegIR.m_count; ++r)
            if (gAenRegIR.registrations[r]->m_regId == 0)
                number = gAenRegIR.registrations[r]->m_regAenInput.entries[0].fwLogSeqNum;
        QVReleaseMutex(&gAenRegIR.m_mutex);
        return number;
    };
    ASSERT_EQ(logNumber(), 8u);
    std::mutex gate;
    std::condition_variable changed;
    int stage = 0;
    std::thread holder([&] {
        QVAcquireMutex(&gAenRegIR.m_mutex);
        std::unique_lock<std::mutex> lock(gate);
        stage = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return stage == 2; });
        QVReleaseMutex(&gAenRegIR.m_mutex);
    });
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return stage == 1; });
    }
    EXPECT_EQ(world->run(QV_EVENT_CMD_TYPE, QV_CLEAR_EVENT_LOG, kCtrl).status, 0u);
    {
        std::lock_guard<std::mutex> lock(gate);
        stage = 2;
        changed.notify_all();
    }
    holder.join();
    EXPECT_EQ(logNumber(), 8u) << "the reset waits";
    RetrieveNewAens(0, 0, nullptr);
    EXPECT_EQ(logNumber(), 0u);
    exitLibrary();
}

// Without a readable firmware log the library's own registration is not
// made (nothing polls or maps), and a caller's registration is refused.
TEST_F(Ir3EventDelivery, AnUnreadableLogLeavesTheLibraryUnregistered) {
    Json adapter = ir3test::irAdapter();
    adapter["eventLog"] = false;
    bringUp(adapter);
    EXPECT_EQ(gAenRegIR.m_count, 0u);
    EXPECT_FALSE(MonitorRunning());
    EXPECT_FALSE(EnclosureMonitorRunning());
    EXPECT_NE(registerFor(0x00FFFFFF).first, 0u);
    EXPECT_EQ(gAenRegIR.m_count, 0u);
}

// The last registration to leave stops the monitor and waits for every
// delivery: a late event arriving while the registrations leave reaches no
// callback afterwards, and nothing touches a removed registration.
TEST_F(Ir3EventDelivery, TheLastUnregisterWaitsWithALateEvent) {
    bringUp(ir3test::irAdapter());
    auto r = registerFor(0x00FFFFFF);
    ASSERT_EQ(r.first, 0u);
    gSlowCallback = true;
    for (uint32_t context = 1; context <= 3; ++context) {
        SCOPED_TRACE(context);
        queueDriverEvents(Json::array({Json::object({{"event", "SAS_DEVICE_STATUS_CHANGE"},
                                                     {"context", context},
                                                     {"reason", 5},
                                                     {"devHandle", 10}})}));
        // The next call into the adapter announces the event from the
        // simulator's thread; this one notifies as the monitor would.
        std::thread late([] { RetrieveNewAens(0, 0, nullptr); });
        world->run(QV_SYSTEM_CMD_TYPE, QV_GET_LIB_PARAMS);
        uint32_t mine = unregisterWhenIdle(r.second);
        // The library's own registration leaves last in the first round;
        // afterwards the caller's is the only one.
        uint32_t internal = context == 1 ? unregisterWhenIdle(__VEK_PELLIX_IR3__::QV_INTERNAL_REG_ID) : 0;
        gStopped = true;
        bool monitor = MonitorRunning(), enclosureMonitor = EnclosureMonitorRunning();
        int inside = gInside.load();
        late.join();
        ASSERT_EQ(mine, 0u);
        ASSERT_EQ(internal, 0u);
        EXPECT_FALSE(monitor);
        EXPECT_FALSE(enclosureMonitor);
        EXPECT_EQ(inside, 0) << "no callback runs once the last unregister returned";
        EXPECT_FALSE(gAfterStop.load());
        // A new first registration for the next round.
        gStopped = false;
        r = registerFor(0x00FFFFFF);
        ASSERT_EQ(r.first, 0u);
        EXPECT_TRUE(MonitorRunning());
    }
    exitLibrary();
}

// The enclosure poll clears the library's event table and raises its records
// while the delivery of the previous poll's records still reads them (each
// poll raises the warm sensor again): every record delivered is whole.
TEST_F(Ir3EventDelivery, ThePollClearsTheTableWhileADeliveryReadsIt) {
    Json adapter = ir3test::irAdapter();
    for (Json& device : adapter["devices"]) {
        if (device["handle"] == 14)
            device["ses"] = Json::parse(
                R"({"slots": 8, "temperatureSensors": [{"temperature": 55, "highWarning": 50}]})");
    }
    bringUp(adapter);
    ASSERT_EQ(registerFor(0x00FFFFFF).first, 0u);
    gSlowCallback = true;
    for (int poll = 0; poll < 12; ++poll)
        QvPollEnclosures();
    ASSERT_TRUE(waitForEvents(1));
    exitLibrary();
    std::vector<Mapped> library = seen(QV_AEN_SOURCE_LIBRARY);
    ASSERT_FALSE(library.empty());
    for (const Mapped& m : library)
        EXPECT_EQ(m, (Mapped{179, "Enclosure 2 temperature sensor 0 above warning threshold"}));
}

// Rebuilds of the device cache on two threads (a delivery's discovery event
// and the simulator's notification) take turns: the gate and its flags are
// set by the one that holds the rebuild lock, and each rebuild finds every
// device.
TEST_F(Ir3EventDelivery, RebuildsOnTwoThreadsTakeTurns) {
    bringUp(ir3test::irAdapter());
    uint32_t devices = GetDeviceCount(CacheOf(kCtrl));
    ASSERT_GT(devices, 0u);
    auto rebuild = [] {
        for (int i = 0; i < 4; ++i)
            UpdateCtrlCache(GetCtrl(kCtrl));
    };
    std::thread other(rebuild);
    rebuild();
    other.join();
    EXPECT_EQ(gQVCacheInfo.readerCount.load(), 0u);
    EXPECT_EQ(gQVCacheInfo.updateInProgress.load(), 0u);
    EXPECT_EQ(gQVCacheInfo.updateComplete.load(), 1u);
    EXPECT_EQ(GetDeviceCount(CacheOf(kCtrl)), devices);
}

// A delivery whose callback does not return within the exit's wait: the
// exit returns after it, leaving the registrations, the locks and the
// controller slots to the delivery, which frees them once it has ended; the
// library cannot be initialised meanwhile. (A freed registration used by the
// delivery shows in the sanitizer builds.)
TEST_F(Ir3EventDelivery, ADeliveryBlockedPastTheExitFreesTheLibraryWhenItEnds) {
    bringUp(ir3test::irAdapter());
    ASSERT_EQ(registerFor(0x00FFFFFF).first, 0u);
    world->port.eventWaitMs = 50; // the exit's 12 s
    gBlockCallback = true;
    queueDriverEvents(Json::parse(R"([{"event": "SAS_DEVICE_STATUS_CHANGE", "context": 1, "reason": 5,
                                       "devHandle": 10},
                                      {"event": "SAS_DEVICE_STATUS_CHANGE", "context": 2, "reason": 5,
                                       "devHandle": 11}])"));
    RetrieveNewAens(0, 0, nullptr);
    for (int i = 0; i < 10000 && !gBlocked; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gBlocked.load());

    exitLibrary();
    EXPECT_TRUE(QvCleanUpPending());
    EXPECT_EQ(world->init(), 0xFFFFFFFFu) << "no initialisation while the exit's clean-up waits";
    EXPECT_TRUE(gAenRegIR.m_mutexCreated) << "the registrations are kept";
    EXPECT_EQ(gAenRegIR.m_count, 2u);

    gBlockCallback = false;
    for (int i = 0; i < 10000 && QvCleanUpPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(QvCleanUpPending());
    EXPECT_EQ(gAenRegIR.m_count, 0u);
    EXPECT_FALSE(gAenRegIR.m_mutexCreated);
    std::lock_guard<std::mutex> guard(gSeenLock);
    EXPECT_EQ(gSeen.size(), 1u) << "no callback after the exit";
}

// A callback that exits the library: the exit does not wait for its own
// delivery, and what that delivery still uses is freed once it has ended.
TEST_F(Ir3EventDelivery, AnExitFromACallbackFreesTheLibraryAfterTheDelivery) {
    bringUp(ir3test::irAdapter());
    ASSERT_EQ(registerFor(0x00FFFFFF).first, 0u);
    gExitInCallback = true;
    queueDriverEvents(Json::parse(R"([{"event": "SAS_DEVICE_STATUS_CHANGE", "context": 1, "reason": 5,
                                       "devHandle": 10},
                                      {"event": "SAS_DEVICE_STATUS_CHANGE", "context": 2, "reason": 5,
                                       "devHandle": 11}])"));
    RetrieveNewAens(0, 0, nullptr);
    ASSERT_TRUE(waitForEvents(1)); // recorded after the exit returned
    for (int i = 0; i < 10000 && QvCleanUpPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(QvCleanUpPending());
    EXPECT_EQ(gAenRegIR.m_count, 0u);
    EXPECT_FALSE(gAenRegIR.m_mutexCreated);
    std::lock_guard<std::mutex> guard(gSeenLock);
    EXPECT_EQ(gSeen.size(), 1u) << "no callback after the exit";
}

} // namespace
