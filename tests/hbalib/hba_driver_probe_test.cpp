// The control-device probe both HBA libraries run when the management
// interface names no adapter: what each adapter number is asked, which
// answers become controllers, and that without a control device nothing is
// sent and nothing is listed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "hbalib/port/HbaDriverProbe.h"
#include "hbalib/port/SimHbaPort.h"

namespace {

// The probe's view of the library: its table (adapter number and type of
// each record), the host numbers kept and its debug log.
std::vector<uint32_t> gAdded;
std::vector<uint32_t> gHosts;
std::vector<std::string> gLog;
uint32_t gAddStatus = 0;

HbaDriverProbe probeOf(uint32_t adapters, uint32_t type, uint32_t maxControllers) {
    gAdded.clear();
    gHosts.clear();
    gLog.clear();
    HbaDriverProbe probe;
    probe.adapters = adapters;
    probe.adapterType = type;
    probe.maxControllers = maxControllers;
    probe.controllerCount = [] { return static_cast<uint32_t>(gAdded.size()); };
    probe.add = [](uint32_t adapter, const MPT3_IOCTL_IOC_INFO_DATA& info, uint32_t* ctrlId) {
        if (gAddStatus == 0)
            gAdded.push_back(adapter << 8 | info.adapterType);
        *ctrlId = 0x100 + adapter;
        return gAddStatus;
    };
    // Only adapter 3 has a host number: 40.
    probe.hostNumber = [](uint32_t ctrlId, uint32_t* host) {
        *host = 40;
        return ctrlId == 0x103 ? 0u : 0x800Au;
    };
    probe.keepHostNumber = [](uint32_t ctrlId, uint32_t host) { gHosts.push_back(ctrlId << 8 | host); };
    probe.log = [](const char* format, int number) {
        char line[96];
        std::snprintf(line, sizeof(line), format, number);
        gLog.push_back(line);
    };
    return probe;
}

// The port counts every ioctl, on any descriptor.
struct CountingPort : SimHbaPort {
    int ioctls = 0;
    int ioctl(int fd, uint32_t request, void* argument, int* error) override {
        ++ioctls;
        return SimHbaPort::ioctl(fd, request, argument, error);
    }
};

TEST(HbaDriverProbe, AsksEachAdapterNumberAndKeepsThoseOfTheLibrarysType) {
    CountingPort port;
    HbaPort* previous = setHbaPort(&port);
    port.paths["/dev/mpt3ctl"] = "";
    std::vector<std::vector<uint32_t>> blocks; // adapter number, port number, block length
    // Adapters 1 and 3 run IR firmware (type 6), 2 IT firmware (7); the rest do not answer.
    port.ioctlHandler = [&](uint32_t request, void* argument, int* error) {
        EXPECT_EQ(request, static_cast<uint32_t>(MPT3_IOCTL_CODE_IOC_INFO));
        MPT3_IOCTL_IOC_INFO* block = static_cast<MPT3_IOCTL_IOC_INFO*>(argument);
        blocks.push_back({block->hdr.adapterNumber, block->hdr.portNumber, block->hdr.maxDataSize});
        const uint32_t n = block->hdr.adapterNumber;
        if (n < 1 || n > 3) {
            *error = ENODEV;
            return -1;
        }
        block->data.adapterType = n == 2 ? 7 : 6;
        return 0;
    };
    int device = port.openDevice("/dev/mpt3ctl");
    ASSERT_NE(device, -1);

    EXPECT_EQ(HbaProbeDriverAdapters(device, probeOf(5, 6, 64)), 0u);
    EXPECT_EQ(gAdded, (std::vector<uint32_t>{1 << 8 | 6, 3 << 8 | 6}));
    EXPECT_EQ(gHosts, (std::vector<uint32_t>{0x103 << 8 | 40}));
    ASSERT_EQ(blocks.size(), 5u);
    for (uint32_t n = 0; n < 5; ++n)
        EXPECT_EQ(blocks[n], (std::vector<uint32_t>{n, 0, 92}));
    EXPECT_EQ(gLog, (std::vector<std::string>{"GetAdapterInfo failed for scsi port 0",
                                              "GetAdapterInfo failed for scsi port 2",
                                              "GetAdapterInfo failed for scsi port 4"}));

    // A full table ends the probe before the next number is asked.
    blocks.clear();
    EXPECT_EQ(HbaProbeDriverAdapters(device, probeOf(5, 7, 1)), 0u);
    EXPECT_EQ(gAdded, (std::vector<uint32_t>{2 << 8 | 7}));
    EXPECT_EQ(blocks.size(), 3u);
    EXPECT_EQ(gLog.back(), "controller count has reached QV_MAX_CONTROLLERS");

    // A failed add ends it with its status.
    gAddStatus = 0x8005;
    EXPECT_EQ(HbaProbeDriverAdapters(device, probeOf(5, 6, 64)), 0x8005u);
    gAddStatus = 0;

    // Without the control device no number is asked and none is listed.
    port.ioctls = 0;
    EXPECT_EQ(HbaProbeDriverAdapters(-1, probeOf(255, 6, 64)), 0u);
    EXPECT_EQ(port.ioctls, 0);
    EXPECT_TRUE(gAdded.empty());
    EXPECT_EQ(gLog.size(), 255u);
    setHbaPort(previous);
}

} // namespace
