// show phyerrorcounters: the SAS topology walked once before the enclosures,
// then for each enclosure the four error counters of every phy of its expander.
#include <cstdlib>
#include <cstring>
#include <new>

#include "commands/enclosure/SasTopology.h"
#include "commands/enclosure/ShowEncInfoCp.h"
#include "dispatch/CpController.h"
#include "firmware/config/ExtEnclList.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {
typedef json::TrivialType_T<long> JLong;

enum : uint32_t { kSmpResponseSize = 1032 };

// Reads four bytes with the most significant first, independent of the host's byte order and of
// alignment: 00 00 01 02 gives 258.
uint32_t loadBe32(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

// The walk's commands, sent to the command's controller.
class ControllerChannel : public TopologyChannel {
public:
    // The controller is borrowed, not owned, and must outlive the channel.
    explicit ControllerChannel(Controller* controller) : controller(controller) {}

    int readDriveList(uint8_t* buffer, uint32_t length) override {
        DebugScope scope("ControllerChannel::readDriveList");
        DcmdQmxDpParams params(HX_DCMD_PD_GET_LIST, 0, 0, 0, buffer, length);
        return scope.exit(static_cast<int>(controller->execute(&params)));
    }
    int readPhyConnections(uint8_t* buffer, uint32_t length) override {
        DebugScope scope("ControllerChannel::readPhyConnections");
        DcmdQmxDpParams params(HX_DCMD_SAS_CONFIG_GET_PHY_CONNECTIONS, 0, 0, 0, buffer, length);
        return scope.exit(static_cast<int>(controller->execute(&params)));
    }
    int sendSmp(uint64_t sasAddress, const uint8_t* request, uint32_t requestLength, uint8_t* response,
                uint32_t responseLength, uint8_t function) override {
        DebugScope scope("ControllerChannel::sendSmp");
        uint8_t copy[16] = {};
        std::memcpy(copy, request, requestLength < sizeof(copy) ? requestLength : sizeof(copy));
        // The 64-bit SAS address travels as two words, low word first: 0x5000000012345678 is
        // passed as 0x12345678 and 0x50000000.
        SMPQmxDpParams params(kFrameCmdSmp, static_cast<uint32_t>(sasAddress),
                              static_cast<uint32_t>(sasAddress >> 32), kDirBoth, copy, response,
                              requestLength, responseLength, function, 0x40, 0, 0, 0);
        return scope.exit(static_cast<int>(controller->execute(&params)));
    }

private:
    Controller* controller;
};
} // namespace

// Replaces the stored topology with a fresh walk. showPhyErrorCounters later looks its expanders
// up in it, so this has to run first. Without a controller it returns -1 and keeps the previous
// topology.
int ShowEncInfoCp::getTopology(CpController* controller) {
    DebugScope scope("ShowEncInfoCp::getTopology");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    if (!ctrl)
        return scope.exit(-1);
    ControllerChannel channel(ctrl);
    delete topology;
    // The old topology is already deleted, so a failed allocation leaves a null pointer here,
    // which showPhyErrorCounters accepts as "no expander known".
    topology = new (std::nothrow) SasTopology(channel);
    if (!topology)
        return scope.exit(-1);
    // The object is kept even when the walk fails, so the returned status is the only sign that it
    // may be incomplete.
    int status = topology->walk();
    debugLog(4, "ShowEncInfoCp::getTopology expanders=%d", topology->expanderCount());
    return scope.exit(status);
}

void ShowEncInfoCp::makePhyErrorRow(uint16_t enclosureId, uint8_t phyNumber, uint32_t invalidDword,
                                    uint32_t runningDisparity, uint32_t lossOfDwordSync,
                                    uint32_t phyResetProblem, json::Object& row) {
    DebugScope scope("ShowEncInfoCp::makePhyErrorRow");
    row["EID"] = JLong(enclosureId);
    row["PNO"] = JLong(phyNumber);
    // 32-bit counters: a long of the 32-bit build would turn the upper half negative.
    row["InDwdCnt"] = json::Number64(invalidDword);
    row["RnDiErCnt"] = json::Number64(runningDisparity);
    row["LsDwSyCnt"] = json::Number64(lossOfDwordSync);
    row["PRstPrbCnt"] = json::Number64(phyResetProblem);
}

// Adds one row per expander phy, either counters or a failure. validateResult is the caller's
// earlier status: when it is not 0, no phy is queried and every row carries that failure.
void ShowEncInfoCp::showPhyErrorCounters(const ExtEnclRecord* record, uint16_t enclosureId,
                                         int validateResult) {
    DebugScope scope("ShowEncInfoCp::showPhyErrorCounters");
    debugLog(4, "Entering ShowEncInfoCp::process processing EnclShow phyerrorcounters");
    // A record without a connector (255) still qualifies when its type is 2 and its attach code is
    // not 5.
    bool qualifies = record->connectorIndex != 255 || (record->enclType == 2 && record->attachCode != 5);
    if (!qualifies) {
        addFailureRow(record->deviceId, -1, "Invalid command for requested device type");
        return;
    }
    const ExpanderEntry* expander = topology ? topology->findEnclosure(enclosureId) : nullptr;
    // Only the low byte of the phy count is used, so phys fits the 8-bit loop counter and the loop
    // ends. An enclosure that is not in the topology counts as 0 phys and gets a single failure
    // row.
    uint8_t phys = expander ? static_cast<uint8_t>(expander->phyCount & 0xFF) : 0;
    if (phys == 0) {
        addFailureRow(enclosureId, -1, describe(validateResult, "Failed to get Enclosure Phy Information"));
        return;
    }
    // This status outlives each pass. Once it is not 0 it stays so, because the only call that
    // could reset it is skipped. With 4 phys and a failure at phy 1, phy 0 has its counters and
    // phys 1, 2 and 3 have failure rows.
    int failed = validateResult;
    for (uint8_t p = 0; p < phys; ++p) {
        PhysicalDevice* device = manager->getPd(enclosureId);
        if (failed == 0 && !device)
            failed = -1;
        if (failed != 0) {
            // A failure repeats its row for the phys left, without asking again.
            addFailureRow(enclosureId, failed,
                          describe(failed, "Failed to get Enclosure Physical drive Information"));
            continue;
        }
        // Reset for each phy, so that the free after a failed call gets either null or this phy's
        // own block, never one already released.
        uint8_t* response = nullptr;
        failed = static_cast<int>(device->getPhyEnclErrorCounters(expander->sasAddress, p, &response));
        if (failed != 0) {
            std::free(response); // the drive layer's calloc
            addFailureRow(enclosureId, failed,
                          describe(failed, "Failed to get Enclosure Physical drive Information"));
            continue;
        }
        if (!response)
            continue;
        // Byte 2 of an SMP response is the function result, and 0 means the expander accepted the
        // request. For other results the counters are not read and no row is added.
        if (response[2] == 0) {
            json::Object row;
            // The four counters are consecutive big-endian words at bytes 12, 16, 20 and 24 of the
            // response.
            makePhyErrorRow(enclosureId, p, loadBe32(response + 12), loadBe32(response + 16),
                            loadBe32(response + 20), loadBe32(response + 24), row);
            detailedStatus->Insert(row);
            // Both flags are set only when a counter row exists, so failure rows alone do not set
            // them here.
            gShowDetailedStatus = 1;
            phyLegendDue = true;
        }
        std::free(response); // the drive layer's calloc
    }
}
