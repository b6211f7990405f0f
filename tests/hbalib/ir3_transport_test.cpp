// IR3 transport, pages and events: page statuses, RAID action failures, the
// table-sized page read of opcode 0x07040000, and event registration with
// the monitor thread that the last registration stops and joins.
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

// The adapter is a local copy, so a fault set for one case does not reach the next. The given JSON
// text becomes the one entry of its fault list.
Json withFault(const char* fault) {
    Json adapter = ir3test::irAdapter();
    adapter["faults"] = Json::array({Json::parse(fault)});
    return adapter;
}

TEST(Ir3Transport, FailedRequestsAnswer0x4000PlusTheirStatus) {
    struct Case {
        const char* name;
        Json adapter;
        uint8_t type, cmd;
        uint16_t target;
        uint32_t expected;
    };
    Json check = withFault(R"({"function": "0x15", "action": "0x23", "iocStatus": 7})");
    check["raid"]["limits"]["capabilities"] = "0x2E"; // with the compatibility check
    const Case cases[] = {
        {"a page read, adapter not ready", withFault(R"({"function": "0x04", "pageType": 1, "pageNumber": 0,
            "iocStatus": "0x20", "logInfo": "0xF0001"})"),
         QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, 0, 0x4020},
        {"the compatibility check of a drive", check, QV_PD_CMD_TYPE, 0, 0, 0x4007},
        {"start of a volume's RAID function",
         withFault(R"({"function": "0x15", "action": "0x21", "iocStatus": 8})"), QV_LD_CMD_TYPE, 6, 0,
         0x4008},
        {"stop of a volume's RAID function", ir3test::irAdapter(), QV_LD_CMD_TYPE, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({c.adapter}));
        ASSERT_EQ(w.init(), 1u);
        w.clearJournal();
        // The fault is already in place during init(), which still has to find the adapter. The
        // expected status is 0x4000 plus the fault's own, so 0x20 becomes 0x4020.
        EXPECT_EQ(w.run(c.type, c.cmd, kCtrl, c.type == QV_CTRL_CMD_TYPE ? 2384 : 512, 0, c.target).status,
                  c.expected);
        // Both volume rows must have sent a RAID action to device handle 320, the volume behind
        // target id 0, with data word 2. This covers the refused start too, since the journal also
        // keeps requests that fail.
        if (c.type == QV_LD_CMD_TYPE) {
            bool sent = false;
            for (const Json& line : w.journal())
                sent = sent ||
                       (line.value("function", "") == "0x00000015" && line.value("volDevHandle", 0) == 320 &&
                        line.value("actionDataWord", "") == "0x00000002");
            EXPECT_TRUE(sent);
        }
    }
}

TEST(Ir3Transport, ConfigurationPagesSizedByTheTable) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    struct Case {
        const char* name;
        uint8_t pageType, pageNumber;
        uint32_t length;
        uint32_t expected;
        bool sent;
    };
    // The page follows a 31-byte header in the caller's buffer. IOC page 6 takes 60 bytes, so 31 +
    // 60 = 91 is enough, while 40 leaves room for 9 and is refused. The unlisted page is refused
    // even with 200 bytes.
    const Case cases[] = {
        {"IOC page 6", 0x01, 6, 31 + 60, 0, true},
        {"a page the table does not list", 0x01, 2, 200, 0x8111, false},
        {"no room for the header", 0x01, 6, 31, 0x800C, false},
        {"less room than the page", 0x01, 6, 40, 0x800C, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.clearJournal();
        // The input carries a pointer to this record, so the page comes back in the record itself
        // and not in the Answer. Its 256 bytes cover the longest length among the cases.
        std::vector<uint8_t> record(256, 0);
        record[22] = c.pageNumber;
        record[23] = c.pageType;
        QV_DCMD_INPUT_S input = {};
        input.dataTransferLength = c.length;
        input.opcode = 0x07040000;
        input.pData = record.data();
        Answer a =
            w.run(QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, kCtrl, sizeof(input), 0, 0, &input, sizeof(input));
        EXPECT_EQ(a.status, c.expected);
        // A refusal has to come before any request leaves for the adapter, so the journal must
        // then be empty.
        EXPECT_EQ(!w.journal().empty(), c.sent);
        if (c.expected == 0) {
            EXPECT_EQ(record[31 + 0x16], 2); // MaxVolumes of IOC page 6
        }
    }
}

// The event enable masks the library sends, recorded on their way to the
// simulated adapter.
std::vector<uint32_t> gEnabledMask;
vmk_MgmtUserCallbackInvokeInt_t gForward = nullptr;
int recordingInvoke(vmk_MgmtUserHandle handle, uint64_t instance, uint64_t callback, uint32_t count,
                    void* param) {
    // The four 32-bit masks follow the ioctl header. Clearing the list first keeps just the latest
    // enable request, and the call is passed on unchanged in any case.
    if (callback == MSGPT_CB_EVENT_ENABLE && param) {
        const uint8_t* masks = static_cast<const uint8_t*>(param) + sizeof(MPT3_IOCTL_HEADER);
        gEnabledMask.clear();
        for (int k = 0; k < 4; ++k)
            gEnabledMask.push_back(HbaGet32(masks + 4 * k));
    }
    return gForward(handle, instance, callback, count, param);
}

TEST(Ir3Events, TheLibraryEnablesTheIntegratedRaidEvents) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    // The hook must be in place before init(), because the enable request is sent during it. The
    // expected words have bits 15, 20, 22, 28 and 29 set in the first mask and bit 14 in the last.
    gForward = w.port.api.callbackInvoke;
    w.port.api.callbackInvoke = &recordingInvoke;
    gEnabledMask.clear();
    ASSERT_EQ(w.init(), 1u);
    EXPECT_EQ(gEnabledMask, (std::vector<uint32_t>{0x30508000u, 0u, 0u, 0x00004000u}));
}

int countEvents(void*) {
    return 0;
}

// Registers for the controller with the class/locale word; the id, or the
// status with the high bit set.
uint64_t registerFor(uint32_t classLocale, uint32_t size = 264, bool callback = true) {
    __VEK_PELLIX_IR3__::QV_REG_AEN_INPUT input = {};
    input.count = 1;
    input.entries[0].ctrlId = kCtrl;
    input.entries[0].classLocale = classLocale;
    input.pFunc = callback ? &countEvents : nullptr;
    // The command parameter holds the address of the input block, not the block itself, so the
    // input must stay alive until the call returns.
    __VEK_PELLIX_IR3__::QV_REG_AEN_INPUT* pointer = &input;
    std::vector<uint8_t> output(264, 0);
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = 1;
    std::memcpy(record.cmdParam_1b, &pointer, sizeof(pointer));
    record.dataSize = size;
    record.pData = output.data();
    uint32_t status = ProcessLibCommandIR3(&record);
    // The id read below has 16 bits, so bit 32 keeps a status apart from it: a refused class gives
    // 0x10000800A, not 0x800A, which could pass for an id.
    if (status != 0)
        return 0x100000000ull | status;
    return output[260] | (output[261] << 8);
}

// Unlike in registerFor(), the parameter bytes hold the value itself and not a pointer.
uint32_t unregister(uint32_t id) {
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = 2;
    std::memcpy(record.cmdParam_1b, &id, sizeof(id));
    return ProcessLibCommandIR3(&record);
}

TEST(Ir3Events, RegistrationIdsAndRefusedEntries) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    EXPECT_TRUE(__VEK_PELLIX_IR3__::MonitorRunning()); // the library's own registration
    // Ids start at 0 although the library is already registered, so its own registration takes
    // none of them. The top byte of the word is the signed class, the rest the locale.
    EXPECT_EQ(registerFor(0x00FFFFFF), 0u);
    EXPECT_EQ(registerFor(0xFEFFFFFF), 1u); // class -2, every locale
    EXPECT_EQ(registerFor(0x040000FF), 2u);
    EXPECT_EQ(unregister(1), 0u);
    EXPECT_EQ(registerFor(0x00000001), 1u);                      // the smallest free id
    EXPECT_EQ(registerFor(0x05FFFFFF), 0x100000000ull | 0x800A); // class 5
    EXPECT_EQ(registerFor(0x00000100), 0x100000000ull | 0x800A); // locale 0x100
    EXPECT_EQ(registerFor(0x00FFFFFF, 263), 0x100000000ull | 0x800C);
    EXPECT_EQ(registerFor(0x00FFFFFF, 264, false), 0x100000000ull | 0x800B);
    EXPECT_EQ(unregister(7), 0x8005u);
}

// The last registration to leave stops the monitor and waits for it, also
// while notifications of new events arrive on another thread.
TEST(Ir3Events, TheLastUnregisterWaitsForTheMonitor) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    EXPECT_EQ(registerFor(0x00FFFFFF), 0u);
    std::atomic<bool> done{false};
    // Destroying a joinable std::thread ends the process, so nothing may leave the test before the
    // join below. Checks in between have to be EXPECT, since a failing ASSERT returns at once.
    std::thread notifier([&] {
        while (!done)
            __VEK_PELLIX_IR3__::RetrieveNewAens(0, 0, nullptr);
    });
    EXPECT_EQ(unregister(0), 0u);
    EXPECT_TRUE(__VEK_PELLIX_IR3__::MonitorRunning());
    EXPECT_TRUE(__VEK_PELLIX_IR3__::EnclosureMonitorRunning());
    // This id removes the library's own registration, the last one left after id 0 has gone. The
    // checks follow without a pause, so they rely on the call having waited for both monitors to
    // end.
    EXPECT_EQ(unregister(0xFFFFFFFE), 0u);
    EXPECT_FALSE(__VEK_PELLIX_IR3__::MonitorRunning());
    EXPECT_FALSE(__VEK_PELLIX_IR3__::EnclosureMonitorRunning());
    // A new first registration starts a monitor again.
    EXPECT_EQ(registerFor(0x00FFFFFF), 0u);
    EXPECT_TRUE(__VEK_PELLIX_IR3__::MonitorRunning());
    done = true;
    notifier.join();
}

} // namespace
