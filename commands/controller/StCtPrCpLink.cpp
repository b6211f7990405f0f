// linkconfig [conname=cx,cy] configid=n of /cx set: the PCIe link
// configuration, checked against the configurations the controller offers
// and sent for the link switch the named connectors belong to.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StCtPrCpValues.h"
#include "firmware/records/HxCtrlReadouts.h"
#include "firmware/records/HxSasRecords.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

// The connectors named on the line: their numbers where a name gives one.
struct LinkConnectors {
    // number[i] counts only while named[i] is set; processLinkConfig tests the flag before it
    // compares the number, so the zero default never matches a connector by accident.
    uint16_t number[2] = {0, 0};
    bool named[2] = {false, false};
    std::string text; // "first'second" as typed; empty without names
};

namespace {

// A nonzero status that setLinkConfig nevertheless reports as a success.
const int32_t kRebootRequired = 116;
// Marks that no switch has been picked yet, and goes out in the set command as it stands when none
// is.
const uint8_t kNoSwitch = 255;

// The link configuration record in a buffer of length bytes. The transport
// fails an answer that does not hold the entries it counts.
int32_t readLinkRecord(Controller* controller, uint32_t length, std::vector<uint8_t>& record) {
    // Refilled with zeros on each call, so the second read of setLinkConfig keeps nothing of the
    // first, and the vector's size is the length asked for.
    record.assign(length, 0);
    DcmdQmxDpParams params(HX_DCMD_PCIE_GET_LINK_CONFIG, 0, 0, 0, record.data(), length);
    params.setBufferSize(length);
    return static_cast<int32_t>(controller->execute(&params));
}

// Whether one of the record's entries within the buffer offers the configuration.
bool offersConfig(const std::vector<uint8_t>& record, uint16_t configId) {
    // A buffer too short to hold the count byte offers nothing.
    uint32_t n = record.size() > hxlink::kCount ? record[hxlink::kCount] : 0;
    // The count comes from the controller, so the walk is bounded by kMaxEntries as well as by the
    // buffer size tested below.
    for (uint32_t k = 0; k < n && k < hxlink::kMaxEntries; ++k) {
        uint32_t at = hxlink::kEntries + k * hxlink::kEntrySize + hxlink::kEntryIndex;
        // The entry's index is one byte while configId has 16 bits: an id of 256 or more matches
        // no entry, so the 0xFF mask in processLinkConfig drops nothing from an id accepted here.
        if (at < record.size() && record[at] == configId)
            return true;
    }
    return false;
}

} // namespace

// Refusals before the set return without touching the link configuration. Those found here in the
// record or the options end the command through endCommand, with endResult assigned after that
// call. Once processLinkConfig has run, every outcome returns kNext, and the result is told by the
// row and by run.status.
StCtPrCp::Step StCtPrCp::setLinkConfig(SetRun& run) {
    DebugScope scope("StCtPrCp::setLinkConfig");
    uint8_t pcie = 0;
    // A failed query refuses the command just as a zero answer does.
    if (run.adapter->isPCIESupported(&pcie) != 0 || !pcie) {
        char text[100];
        snprintf(text, sizeof(text), "%s does not support Lane Configuration",
                 Resource::getInstance()->ctrlTerm);
        return endCommand(run, -1, text);
    }
    std::vector<uint8_t> record;
    // The record is read twice: first at the default size to learn how many entries there are,
    // then at the size for that count. Everything below uses the second answer.
    if (readLinkRecord(run.controller, hxlink::kDefaultSize, record) != 0) {
        endCommand(run, -1, "Failed to connect with Adapter");
        run.endResult = -1;
        return Step::kEnd;
    }
    // Limited before it sizes the second buffer, so a large count byte cannot ask for more than
    // kMaxEntries entries.
    uint32_t n = record[hxlink::kCount];
    if (n > hxlink::kMaxEntries)
        n = hxlink::kMaxEntries;
    int32_t status = readLinkRecord(run.controller, hxlink::recordSize(n), record);
    if (status != 0) {
        endCommand(run, -1, "Failed to connect with Adapter");
        run.endResult = status;
        return Step::kEnd;
    }
    // Only the low three bits count, so a byte of 0x0A gives 2. With 0 the command is refused,
    // with 1 no connector may be named, and from 2 on names are optional and select the switch.
    uint8_t switches = record[hxlink::kConfigType] & 0x07;
    KeyValue* names[2] = {run.options->get(TOKEN_CONNECTOR_NAME, 0),
                          run.options->get(TOKEN_CONNECTOR_NAME, 1)};
    LinkConnectors connectors;
    if (switches == 0 || (switches == 1 && names[0])) {
        endCommand(run, -1, switches == 0 ? "Invalid parameter conname" : "Invalid input syntax");
        run.endResult = -1;
        return Step::kEnd;
    }
    if (switches >= 2 && names[0]) {
        // The quote is added even for a single name, so x alone is shown as x'. A name that gives
        // no number still appears in this text, but its named flag stays false.
        connectors.text = names[0]->getValue() + "'" + (names[1] ? names[1]->getValue() : std::string());
        for (int i = 0; i < 2; ++i)
            connectors.named[i] =
                names[i] && ctrlset::connectorNumber(names[i]->getValue(), &connectors.number[i]);
    }
    KeyValue* id = run.options->get(TOKEN_LINK_CONFIG_ID, 0);
    uint16_t configId = id ? static_cast<uint16_t>(id->getIntValue()) : 0;
    // The sign is tested on the full value, because the cast to 16 bits would hide it: -65535
    // becomes 1, which the record may well offer.
    if (!id || id->getIntValue() < 0 || !offersConfig(record, configId)) {
        endCommand(run, -1, "Invalid config index");
        run.endResult = -1;
        return Step::kEnd;
    }
    std::string message;
    status = processLinkConfig(run, configId, connectors, switches, message);
    // A plain 0 adds no row here; only a required reboot and failures do.
    if (status == 0)
        return Step::kNext;
    json::Object row;
    if (status == kRebootRequired) {
        // Success; a failure of an option before this one stays the command's.
        run.status = 0;
        // Status 0 is passed instead of 116 so that the row is built as a success with the message
        // as its description.
        buildLinkConfigRow(run.ctrlIndex, 0, configId, connectors.text, message, row);
        run.success.Insert(row);
        run.description = "System reboot required";
        return Step::kNext;
    }
    buildLinkConfigRow(run.ctrlIndex, status, configId, connectors.text, message, row);
    run.failure.Insert(row);
    run.status = status;
    run.lastFailure = status;
    run.failed = true;
    return Step::kNext;
}

// The link switch of the named connectors (eight lanes each), then the set:
// 0, 116 (reboot required), the failing status or -1, with the message of the row.
int32_t StCtPrCp::processLinkConfig(SetRun& run, uint16_t configId, const LinkConnectors& connectors,
                                    uint8_t switches, std::string& message) {
    DebugScope scope("StCtPrCp::processLinkConfig");
    uint8_t lanes[hxsas::kLaneTableSize];
    // Bytes the query leaves unfilled read as zero.
    std::memset(lanes, 0, sizeof(lanes));
    int32_t status = static_cast<int32_t>(run.adapter->getAllLaneConnectionInfo(lanes));
    debugLog(4, "StCtPrCp::processLinkConfig called getAllLaneConnectionInfo retcode=%d", status);
    // The lane table is needed only for the search below, yet a failed read stops the set on a
    // single-switch controller too.
    if (status != 0) {
        message = "Failed to get Lane Information";
        return scope.exit(status);
    }
    uint8_t switchIndex = kNoSwitch;
    // With one switch there is nothing to choose, and kNoSwitch is sent.
    if (switches != 1) {
        // The first four bytes hold the lane count, little-endian. It is limited to the table's
        // capacity so that the loop stays inside lanes.
        uint32_t count = loadLe32(lanes);
        if (count > hxsas::kLaneEntries)
            count = hxsas::kLaneEntries;
        for (uint32_t lane = 0; lane < count; ++lane) {
            // Entries start after an 8-byte header, and the connector number is byte 11 of each.
            uint8_t connector = lanes[8 + lane * hxsas::kLaneEntrySize + 11];
            bool named = (connectors.named[0] && connector == connectors.number[0]) ||
                         (connectors.named[1] && connector == connectors.number[1]);
            if (!named)
                continue;
            // Integer division turns a lane into its switch: with eight lanes each, lanes 0 to 7
            // give 0 and lane 11 gives 1.
            uint8_t group = static_cast<uint8_t>(lane / hxlink::kLanesPerGroup);
            // The first matching lane fixes the switch and every later match must agree.
            // Connectors found on lanes 3 and 9 give 0 and 1, which is refused before anything is
            // sent.
            if (switchIndex == kNoSwitch) {
                switchIndex = group;
            } else if (switchIndex != group) {
                message = "Invalid connector index specified";
                return scope.exit(-1);
            }
        }
    }
    debugLog(4, "StCtPrCp::processLinkConfig CSW Index:%d, configID:%d", switchIndex, configId);
    // The switch goes in the low byte and the configuration in the next: switch 1 with
    // configuration 5 is 0x0501, and without a chosen switch it is 0x05FF. No data buffer goes
    // along.
    DcmdQmxDpParams params(HX_DCMD_PCIE_SET_LINK_CONFIG, switchIndex | ((configId & 0xFFu) << 8), 0, 0,
                           nullptr, 0);
    status = static_cast<int32_t>(run.controller->execute(&params));
    if (status == kRebootRequired)
        message = getfwerrordescription(status);
    return scope.exit(status);
}

// Status 0 selects the description, any other value the error text and code; callers translate 116
// to 0 first. Clearing the row keeps the two sets of fields from mixing.
void StCtPrCp::buildLinkConfigRow(uint8_t controllerIndex, int32_t status, uint16_t configId,
                                  const std::string& connectors, const std::string& message,
                                  json::Object& row) {
    DebugScope scope("StCtPrCp::buildLinkConfigRow");
    row.Clear();
    row["Ctrl"] = json::Number(controllerIndex);
    row["Status"] = json::String(status == 0 ? "Success" : "Failed");
    if (!connectors.empty())
        row["ConnName"] = json::String(connectors);
    row["LinkCfgId"] = json::Number(configId);
    if (status == 0) {
        // A success without a message shows a dash instead of an empty field.
        row["Description"] = json::String(message.empty() ? "-" : message);
    } else {
        row["ErrMsg"] = json::String(message);
        row["ErrCd"] = json::Number(static_cast<long>(status));
    }
}
