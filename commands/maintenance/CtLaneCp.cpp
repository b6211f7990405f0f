#include "commands/maintenance/CtLaneCp.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/FirmwareCommand.h"
#include "firmware/records/HxSasRecords.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/DcmdOpcodes.h"

namespace {

const uint32_t kRebootStatus = 116;
const uint32_t kAllLanesShown = 24; // the row's lane number for every lane
const char* const kNotValid = "Not_Valid";

struct SpeedCode {
    const char* text;
    uint8_t code;
};
const SpeedCode kSpeedCodes[] = {{"0.0", 0}, {"2.5", 1}, {"5.0", 2}, {"8.0", 4}, {"16.0", 8}};

// The adapter of the controller's manager (refreshed first when asked); the status.
int findAdapter(const CommandContext& context, bool refresh, Adapter** adapter,
                int* refreshStatus = nullptr) {
    DebugScope scope("CtLaneCp::findAdapter");
    *adapter = nullptr;
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(-1);
    if (refresh) {
        int status = manager->refresh();
        if (refreshStatus)
            *refreshStatus = status;
        if (status != 0)
            return scope.exit(status);
    }
    int status = context.getAdapter(adapter);
    if (status == 0 && !*adapter)
        status = -1;
    return scope.exit(status);
}

} // namespace

CtLaneCp::CtLaneCp() : adapter(nullptr), ctrlIndex(0), allLanes(0) {}

std::string CtLaneCp::mapSpeed(uint8_t speedBits) {
    DebugScope scope("CtLaneCp::mapSpeed");
    static const char* const kNames[] = {"2.5", "5", "8", "16"};
    std::string text;
    for (int bit = 0; bit < 4; ++bit) {
        if (!(speedBits & (1u << bit)))
            continue;
        if (!text.empty())
            text += ",";
        text += kNames[bit];
    }
    return text;
}

std::string CtLaneCp::normaliseSpeed(const std::string& value) {
    DebugScope scope("CtLaneCp::normaliseSpeed");
    size_t point = value.find('.');
    if (point == std::string::npos)
        return value + ".0";
    if (point + 1 >= value.size())
        return value; // a bare point: no speed of the five
    std::string head = value.substr(0, point + 2);
    std::string tail = value.substr(point + 2, 1);
    return tail.empty() || tail == "0" ? head : kNotValid;
}

void CtLaneCp::addLaneInfoRow(uint32_t laneNo, uint16_t laneId, bool disabled, uint8_t connector,
                              uint8_t link, bool linkValid, const std::string& currentSpeed,
                              const std::string& wwid, const std::string& supportedSpeed) {
    DebugScope scope("CtLaneCp::addLaneInfoRow");
    resultRow.Clear();
    resultRow["LaneNo"] = json::Number(laneNo);
    resultRow["LaneId"] = json::Number(laneId);
    resultRow["Enbl"] = json::String(disabled ? "No" : "Yes");
    resultRow["Conn"] = json::Number(connector);
    if (linkValid)
        resultRow["Link"] = json::Number(link);
    else
        resultRow["Link"] = json::String("--");
    resultRow["CurrSpeed"] = json::String(currentSpeed + "GT/s");
    resultRow["Wwid"] = json::String(wwid);
    resultRow["SupSpeed"] = json::String(supportedSpeed);
}

void CtLaneCp::addSetResultRow(int status, uint32_t laneNo, const std::string& speedText,
                               const std::string& text) {
    DebugScope scope("CtLaneCp::addSetResultRow");
    json::UnknownElement lane = laneNo == kAllLanesShown ? json::UnknownElement(json::String("all"))
                                                         : json::UnknownElement(json::Number(laneNo));
    if (status != 0) {
        failureRow.Clear();
        failureRow["Ctrl"] = json::Number(ctrlIndex);
        failureRow["Status"] = json::String("Failed");
        failureRow["Lane No"] = lane;
        failureRow["LaneSpeed"] = json::String(speedText);
        failureRow["ErrMsg"] = json::String(text);
        failureRow["ErrCd"] = json::Number(status);
        failureRows.Insert(failureRow);
        return;
    }
    resultRow.Clear();
    resultRow["Lane No"] = lane;
    resultRow["LaneSpeed"] = json::String(speedText);
    resultRow["Description"] = json::String(text.empty() ? "-" : text);
    resultRows.Insert(resultRow);
}

int CtLaneCp::sendQmxSetCmd(uint32_t opcode, void* buffer, uint8_t lane, uint8_t speedCode,
                            CpController* controller) {
    DebugScope scope("CtLaneCp::sendQmxSetCmd", " lane=%u code=%u", lane, speedCode);
    uint32_t word0 = static_cast<uint32_t>(lane) | (static_cast<uint32_t>(speedCode) << 8);
    return scope.exit(fwcommand::sendDcmd(controller, opcode, word0, 0, 0, buffer, 0));
}

int CtLaneCp::readLanes(uint8_t* table, uint32_t* count) {
    DebugScope scope("CtLaneCp::readLanes");
    std::memset(table, 0, hxsas::kLaneTableSize);
    *count = 0;
    int status = static_cast<int>(adapter->getAllLaneConnectionInfo(table));
    if (status == 0) {
        *count = loadLe32(table);
        if (*count > hxsas::kLaneEntries)
            *count = hxsas::kLaneEntries; // the record holds no more
    }
    return scope.exit(status);
}

int CtLaneCp::handleShowCommand(CommandContext& context) {
    DebugScope scope("CtLaneCp::handleShowCommand");
    int status = findAdapter(context, false, &adapter);
    if (status != 0)
        return scope.exit(handleOuput(status, Resource::getInstance()->getString(60)));
    resultRows.Clear();
    KeyValueView& options = context.options;
    uint32_t first = 0;
    uint32_t last = 0;
    if (!allLanes) {
        int lane = options.intValue(TOKEN_OBJ_LANE, 0, 0);
        if (lane < 0 || lane > 255)
            return scope.exit(-1);
        first = static_cast<uint32_t>(lane);
        last = first + 1;
    }
    uint8_t table[hxsas::kLaneTableSize];
    uint32_t count = 0;
    status = readLanes(table, &count);
    if (status == 0 && !allLanes && first >= count)
        status = -1; // no such lane
    if (status != 0)
        return scope.exit(handleOuput(status, "Failed to get Lane Information"));
    if (allLanes)
        last = count;
    for (uint32_t lane = first; lane < last; ++lane) {
        const uint8_t* entry = table + 8 + lane * hxsas::kLaneEntrySize;
        bool disabled = entry[13] & 0x01;
        char wwid[20] = "";
        if (!disabled)
            snprintf(wwid, sizeof(wwid), "%" PRIx64, loadLe64(entry));
        addLaneInfoRow(lane, loadLe16(entry + 8), disabled, entry[11], (entry[13] >> 1) & 0x3F,
                       entry[13] & 0x80, mapSpeed(entry[14]), wwid, mapSpeed(entry[12]));
        resultRows.Insert(resultRow);
    }
    if (!resultRows.Empty())
        (*responseObject)["LaneInformation"] = resultRows;
    resultRows.Clear();
    return scope.exit(status);
}

int CtLaneCp::handleSetCommand(CommandContext& context) {
    DebugScope scope("CtLaneCp::handleSetCommand");
    CpController* controller = context.wrapper;
    int refreshStatus = 0;
    int status = findAdapter(context, true, &adapter, &refreshStatus);
    if (refreshStatus != 0)
        return scope.exit(handleOuput(refreshStatus, "Memory Allocation Failed"));
    if (status != 0)
        return scope.exit(handleOuput(status, "Failed to communicate with the controller"));
    if (laneSpeed == kNotValid)
        return scope.exit(handleOuput(-1, "Lane-Speed can have only 5 values(0,2.5,5,8 and 16)"));
    const SpeedCode* speed = nullptr;
    for (const SpeedCode& s : kSpeedCodes)
        if (laneSpeed == s.text)
            speed = &s;
    if (!speed)
        return scope.exit(handleOuput(-1, "Lane-Speed can have only values(0,2.5,5,8 and 16)"));
    std::string speedText = laneSpeed + "GT/s";

    uint8_t table[hxsas::kLaneTableSize];
    uint32_t count = 0;
    status = readLanes(table, &count);
    KeyValueView& options = context.options;
    uint32_t laneNo = kAllLanesShown;
    if (!allLanes) {
        laneNo = static_cast<uint32_t>(options.intValue(TOKEN_OBJ_LANE, 0, 0));
        status = laneNo >= count ? 3
                                 : sendQmxSetCmd(HX_DCMD_PCIE_SET_LANE_SPEED, nullptr,
                                                 static_cast<uint8_t>(laneNo), speed->code, controller);
        return scope.exit(reportLane(status, laneNo, speedText));
    }
    // Every lane is tried. When all of them took the speed, one row stands for
    // them all; otherwise each lane has its row, the changed ones as results and
    // the refused ones as failures, and the command fails with the last refusal.
    std::vector<int> results;
    int failure = 0;
    for (uint32_t lane = 0; lane < count; ++lane) {
        status = sendQmxSetCmd(HX_DCMD_PCIE_SET_LANE_SPEED, nullptr, static_cast<uint8_t>(lane), speed->code,
                               controller);
        results.push_back(status);
        if (status != 0 && static_cast<uint32_t>(status) != kRebootStatus)
            failure = status;
    }
    if (failure == 0)
        return scope.exit(reportLane(status, laneNo, speedText));
    for (uint32_t lane = 0; lane < results.size(); ++lane)
        reportLane(results[lane], lane, speedText);
    return scope.exit(failure);
}

int CtLaneCp::reportLane(int status, uint32_t laneNo, const std::string& speedText) {
    if (status == 0) {
        addSetResultRow(0, laneNo, speedText, "");
        return 0;
    }
    if (static_cast<uint32_t>(status) == kRebootStatus) {
        rebootText = getfwerrordescription(status);
        addSetResultRow(0, laneNo, speedText, rebootText);
        return 0;
    }
    std::string text = getfwerrordescription(status);
    addSetResultRow(status, laneNo, speedText, text.empty() ? "Set lane speed failed" : text);
    return status;
}

int CtLaneCp::process(CommandContext& context) {
    DebugScope scope("CtLaneCp::process");
    ctrlIndex = getCtrlIndex();
    message[0] = '\0';
    int status = findAdapter(context, false, &adapter);
    if (status != 0) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(60));
        return scope.exit(handleOuput(status != 0 ? status : -1, message));
    }
    uint8_t supported = 0;
    if (adapter->isPCIESupported(&supported) != 0 || supported != 1) {
        snprintf(message, sizeof(message), "%s does not support Lane Configuration",
                 Resource::getInstance()->ctrlTerm);
        return scope.exit(handleOuput(-1, message));
    }
    KeyValueView& options = context.options;
    if (options.intValue(TOKEN_OBJ_LANE, 0, 0) == TOKEN_OBJ_ALL)
        allLanes = 1;
    KeyValue* speed = options.get(TOKEN_PCI_LANE_SPEED, 0);
    if (speed)
        laneSpeed = normaliseSpeed(speed->getValue());

    std::string text;
    uint16_t verb = context.command.getTokenId();
    if (verb == TOKEN_SHOW) {
        status = handleShowCommand(context);
    } else if (verb == TOKEN_SET) {
        status = handleSetCommand(context);
        if (!failureRows.Empty())
            *detailedStatus = failureRows;
        if (!resultRows.Empty()) {
            (*responseObject)["Lane Info"] = resultRows;
            text = "System reboot required";
        }
    }
    return scope.exit(handleOuput(status, text));
}
