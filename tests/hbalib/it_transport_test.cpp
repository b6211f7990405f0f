// Driver transport of the IT library against the simulated adapters:
// management-interface discovery, the request blocks, the EAGAIN rule and
// the device path's block.
#include <cerrno>
#include <gtest/gtest.h>

#include "hbalib/port/HbaRequestCache.h"
#include "tests/hbalib/HbaTestWorld.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

// Sends one IOC facts request with no data areas. The request only points at the frame on this
// stack and at the caller's reply, so both have to last until SendMpiIoctl returns.
uint32_t sendIocFacts(uint32_t ctrlId, uint32_t timeout, MPI2_IOC_FACTS_REPLY* reply) {
    MPI2_IOC_FACTS_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Function = MPI2_FUNCTION_IOC_FACTS;
    QV_MPI_IOCTL request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.timeout = timeout;
    request.pMessageFrame = reinterpret_cast<uint8_t*>(&frame);
    request.messageFrameSize = sizeof(frame);
    request.pReplyFrame = reinterpret_cast<uint8_t*>(reply);
    request.replyFrameSize = sizeof(*reply);
    return SendMpiIoctl(&request);
}

Json adapters(size_t count, const Json& adapter = hbatest::smallAdapter()) {
    Json list = Json::array();
    for (size_t i = 0; i < count; ++i)
        list.push_back(adapter);
    return list;
}

} // namespace

// The ids count the adapters taken, not their places in the world: the third adapter becomes
// 0x05000001 because the IR one between them is passed over.
TEST(ItTransport, DiscoveryTakesItAdaptersOnlyAndNumbersThemInOrder) {
    HbaWorld w;
    Json list = adapters(3);
    list[1]["firmware"] = "IR"; // shown to the IR3 probe only
    list[2]["iocNumber"] = 7;
    w.writeWorld(list);
    w.discover();
    ASSERT_EQ(gQVSystemIT.ctrlCount, 2u);
    EXPECT_EQ(VMWARE_NATIVE_DRV_SUPPORT, 1u);
    EXPECT_EQ(gQVSystemIT.ctrls[0].ctrlId, 0x05000000u);
    EXPECT_EQ(gQVSystemIT.ctrls[1].ctrlId, 0x05000001u);
    EXPECT_EQ(gQVSystemIT.ctrls[0].driverIocNumber, 3u);
    EXPECT_EQ(gQVSystemIT.ctrls[1].driverIocNumber, 7u);
    EXPECT_EQ(gQVSystemIT.ctrls[1].driverIndex, 1u); // the second IT interface
    // Byte 0 is the count, and the ids follow from byte 4, four bytes each with the low byte
    // first. Byte 7 is thus the top byte of 0x05000000 and byte 8 the low byte of 0x05000001.
    uint8_t list260[260];
    FillCtrlList(list260);
    EXPECT_EQ(list260[0], 2);
    EXPECT_EQ(list260[7], 0x05);
    EXPECT_EQ(list260[8], 0x01);
}

TEST(ItTransport, ProbingStopsAtAnAdapterOfAnotherTypeAndAtSixtyFour) {
    struct Case {
        size_t adapters;
        // Place of the adapter that gets another type, or -1 for none. With it at place 1 of 4
        // just the first adapter is found, since the two behind it are no longer probed; at place
        // 0 none is found, and discovery still returns 0.
        int otherTypeAt;
        uint32_t expected;
    } cases[] = {{65, -1, 64}, {4, 1, 1}, {4, 0, 0}};
    for (const Case& c : cases) {
        HbaWorld w;
        Json list = adapters(c.adapters);
        if (c.otherTypeAt >= 0)
            list[c.otherTypeAt]["adapterType"] = 1;
        w.writeWorld(list);
        EXPECT_EQ(vmwareNativeDriverDiscovery(), 0);
        EXPECT_EQ(gQVSystemIT.ctrlCount, c.expected)
            << c.adapters << " adapters, other type at " << c.otherTypeAt;
    }
}

// A gap in the interface numbers is skipped, unlike an adapter of another type, which ends the
// probing. The driver index keeps the interface number, 5, while the controller takes the next
// free place, 2.
TEST(ItTransport, AMissingInterfaceDoesNotEndProbing) {
    HbaWorld w;
    Json list = adapters(3);
    list[0]["interface"] = 0;
    list[1]["interface"] = 1;
    list[2]["interface"] = 5; // interfaces 2 to 4 absent
    w.writeWorld(list);
    vmwareNativeDriverDiscovery();
    ASSERT_EQ(gQVSystemIT.ctrlCount, 3u);
    EXPECT_EQ(gQVSystemIT.ctrls[2].driverIndex, 5u);
}

TEST(ItTransport, TimeoutsBelow180AreSentAs180) {
    HbaWorld w;
    w.writeWorld(adapters(1));
    w.discover();
    w.clearJournal();
    MPI2_IOC_FACTS_REPLY reply;
    // The values lie on both sides of the limit: 0 and 179 are raised, 180 is kept and 600 passes
    // unchanged.
    for (uint32_t timeout : {0u, 179u, 180u, 600u}) {
        HbaFreshScope fresh; // each send reaches the adapter, not the kept answer
        ASSERT_EQ(sendIocFacts(hbatest::firstCtrl(), timeout, &reply), 0u);
    }
    std::vector<Json> lines = w.journal();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["timeout"], 180);
    EXPECT_EQ(lines[1]["timeout"], 180);
    EXPECT_EQ(lines[2]["timeout"], 180);
    EXPECT_EQ(lines[3]["timeout"], 600);
    EXPECT_EQ(lines[0]["ioc"], 3); // the management block carries the driver's IOC number
    EXPECT_EQ(reply.MsgVersion, 0x0206);
}

// A pause of 2000 ms follows each EAGAIN, the last one included. Three of them make 4 attempts and
// 6000 ms; without an end there are 181 attempts and 181 * 2000 = 362000 ms, and the call returns
// 0xFFFFFFFF. EIO is not retried.
TEST(ItTransport, EagainIsRetriedEveryTwoSecondsForAtMost360Seconds) {
    struct Case {
        const char* fault;
        uint32_t status;
        size_t attempts;
        uint64_t sleptMs;
    } cases[] = {
        {R"({"function": "0x1B", "status": "EAGAIN"})", 0xFFFFFFFFu, 181, 362000},
        {R"({"function": "0x1B", "status": "EAGAIN", "times": 3})", 0, 4, 6000},
        {R"({"function": "0x1B", "status": "EIO"})", QV_ERR_IOCTL_FAILED, 1, 0},
    };
    for (const Case& c : cases) {
        HbaWorld w;
        Json list = adapters(1);
        list[0]["faults"] = Json::array({Json::parse(c.fault)});
        w.writeWorld(list);
        w.discover();
        w.clearJournal();
        // Measured from here so that pauses during discovery do not count.
        uint64_t before = w.port.sleptMs;
        MPI2_SAS_IOUNIT_CONTROL_REPLY reply;
        EXPECT_EQ(
            DoIoUnitControlRequestResponse(1, hbatest::firstCtrl(), MPI2_SAS_OP_PHY_CLEAR_ERROR_LOG, &reply),
            c.status)
            << c.fault;
        std::vector<Json> lines = w.journal();
        EXPECT_EQ(lines.size(), c.attempts) << c.fault;
        EXPECT_EQ(w.port.sleptMs - before, c.sleptMs) << c.fault;
        // The phy number is looked at only where the request got through.
        if (c.status == 0) {
            EXPECT_EQ(lines.back()["phy"], 1);
        }
    }
}

// Both ways to the driver, the MPI request and the adapter information call, look the controller
// up first. Clearing the journal after discovery is what gives the empty journal at the end its
// meaning.
TEST(ItTransport, UnknownControllerIsRefusedBeforeAnythingIsSent) {
    HbaWorld w;
    w.writeWorld(adapters(1));
    w.discover();
    w.clearJournal();
    MPI2_IOC_FACTS_REPLY reply;
    EXPECT_EQ(sendIocFacts(0x05000009, 0, &reply), QV_ERR_INVALID_CTRL);
    uint8_t info[80];
    EXPECT_EQ(GetAdapterInfoCommon(0x05000009, info), QV_ERR_INVALID_CTRL);
    EXPECT_TRUE(w.journal().empty());
}

TEST(ItTransport, DriverPassThroughCarriesTheHeaderAndCopiesTheAnswerBack) {
    HbaWorld w;
    w.writeWorld(adapters(1));
    w.discover();
    MPT3_IOCTL_IOC_INFO_DATA info;
    ASSERT_EQ(GetAdapterInfoCommon(hbatest::firstCtrl(), &info), 0u);
    EXPECT_EQ(info.adapterType, 7u);
    EXPECT_EQ(info.pciId, 0x00E6u);
    EXPECT_EQ(info.pciLocation >> 8, 94u);
    uint8_t space[256];
    ASSERT_EQ(GetConfigSpaceFromBSF(hbatest::firstCtrl(), space, sizeof(space)), 0u);
    // PCI configuration space begins with the vendor id, low byte first, so 4B 1D reads as 0x1D4B.
    EXPECT_EQ(space[0], 0x4B);
    EXPECT_EQ(space[1], 0x1D);
    EXPECT_EQ(GetConfigSpaceFromBSF(hbatest::firstCtrl(), nullptr, 256), QV_ERR_NULL_POINTER);
    EXPECT_EQ(ResetControllerFunc(hbatest::firstCtrl()), 0u);
    EXPECT_EQ(w.journal().back()["name"], "RESET");
}

TEST(ItTransport, DevicePathBlockCopiesTheFrameAndRaisesTheTimeout) {
    HbaWorld w;
    // The control device has to exist in the simulated port before init_ioctl_handler opens it.
    w.port.paths["/dev/mpt3ctl"] = "";
    std::vector<uint8_t> seen;
    uint32_t code = 0;
    int eagainLeft = 2;
    // Stands in for the driver. The bytes are copied out during the call, as the block need not
    // outlast it. The first two calls fail with EAGAIN and the third succeeds, which gives the two
    // pauses checked below.
    w.port.ioctlHandler = [&](uint32_t request, void* argument, int* error) {
        code = request;
        const MPT3_COMMAND_BLOCK* block = static_cast<const MPT3_COMMAND_BLOCK*>(argument);
        seen.assign(static_cast<const uint8_t*>(argument),
                    static_cast<const uint8_t*>(argument) + offsetof(MPT3_COMMAND_BLOCK, mf) + 28);
        EXPECT_EQ(block->timeout, 180u);
        // The offset counts 32-bit words: a frame of 28 bytes puts the data element at 28 / 4 = 7.
        EXPECT_EQ(block->dataSgeOffset, 7u);
        EXPECT_EQ(block->hdr.adapterNumber, 2u);
        if (eagainLeft-- > 0) {
            *error = EAGAIN;
            return -1;
        }
        return 0;
    };
    ASSERT_EQ(init_ioctl_handler(), 0u);
    EXPECT_NE(ghHalvDev, -1);
    // The controller is added by hand, without discovery, which leaves the device path as the way
    // its requests take. Its driver index of 2 is the adapter number expected in the block header.
    CQvCtrl record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.ctrlId = QV_IT_CTRL_TAG;
    record.driverIndex = 2;
    ASSERT_EQ(AddCtrl(&gQVSystemIT, &record), 0u);
    uint8_t frame[28];
    // Bytes 1 to 28, so that checking the first and the last one shows that the frame was copied
    // whole and to the right place.
    for (int i = 0; i < 28; ++i)
        frame[i] = static_cast<uint8_t>(i + 1);
    QV_MPI_IOCTL request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = QV_IT_CTRL_TAG;
    request.pMessageFrame = frame;
    request.messageFrameSize = 28;
    EXPECT_EQ(SendMpiIoctl(&request), 0u);
    EXPECT_EQ(code, static_cast<uint32_t>(MPT3COMMAND));
    EXPECT_EQ(w.port.sleepCount, 2u);
    ASSERT_EQ(seen.size(), offsetof(MPT3_COMMAND_BLOCK, mf) + 28);
    EXPECT_EQ(seen[offsetof(MPT3_COMMAND_BLOCK, mf)], 1);
    EXPECT_EQ(seen.back(), 28);
}

// Opening succeeds without a device and leaves the handle at -1. The lack shows only later, and
// with a different code on each way: the adapter information call refuses the controller, while
// the MPI request reports a failed ioctl.
TEST(ItTransport, MissingControlDeviceIsNoErrorAndRequestsFailInTheDriver) {
    HbaWorld w;
    EXPECT_EQ(init_ioctl_handler(), 0u);
    EXPECT_EQ(ghHalvDev, -1);
    CQvCtrl record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.ctrlId = QV_IT_CTRL_TAG;
    ASSERT_EQ(AddCtrl(&gQVSystemIT, &record), 0u);
    uint8_t info[80];
    // Adapter type still 0 and no control device: refused without a driver call.
    EXPECT_EQ(GetAdapterInfoCommon(QV_IT_CTRL_TAG, info), QV_ERR_INVALID_CTRL);
    MPI2_IOC_FACTS_REPLY reply;
    EXPECT_EQ(sendIocFacts(QV_IT_CTRL_TAG, 0, &reply), QV_ERR_IOCTL_FAILED);
}
