// Property keywords of /cx show that show controller data as read: the PCIe
// link configuration, the PCI location and the SBR bytes.
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ByteOrder.h"
#include "commands/controller/SwCtPrCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxCtrlReadouts.h"
#include "firmware/records/HxSasRecords.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/CtPrint.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/OutputMode.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// Only the low three bits hold the type: 0x0A is masked to 2 and gives "Heterogeneous", while 3 to
// 7 give "Unknown".
const char* configTypeName(uint8_t type) {
    static const char* const kNames[] = {"Not Supported", "Homogeneous", "Heterogeneous"};
    type &= 0x07;
    return type < 3 ? kNames[type] : "Unknown";
}

// "first-last:xwidth" per link, joined by ",".
std::string linkText(const uint8_t* entry, uint32_t firstLane) {
    std::string text;
    uint32_t links = entry[hxlink::kEntryLinkCount];
    // The count comes from the controller, so it is capped before it indexes the width bytes of
    // the entry.
    if (links > hxlink::kMaxLinks)
        links = hxlink::kMaxLinks;
    // Each link starts where the one before it ended. With first lane 0 and two links of width 8
    // the text becomes "0-7:x8,8-15:x8".
    uint32_t lane = firstLane;
    for (uint32_t i = 0; i < links; ++i) {
        uint32_t width = entry[hxlink::kEntryWidths + i];
        char item[32];
        snprintf(item, sizeof(item), "%u-%u:x%u", lane, lane + width - 1, width);
        if (!text.empty())
            text += ",";
        text += item;
        lane += width;
    }
    return text;
}

// The lane table starts with its own little-endian count. It is limited to the entries the buffer
// has room for, so callers can use the result as a loop bound.
uint32_t laneCount(const uint8_t* lanes) {
    uint32_t count = loadLe32(lanes);
    return count < hxsas::kLaneEntries ? count : static_cast<uint32_t>(hxsas::kLaneEntries);
}

// The connector of a lane; none for a lane the record does not hold.
uint8_t laneConnector(const uint8_t* lanes, uint32_t lane) {
    if (lane >= laneCount(lanes))
        return hxsas::kConnectorDisabled;
    // The entries begin at byte 8 of the record, and byte 11 of an entry is its connector. The
    // range check above keeps this index inside the table.
    return lanes[8 + lane * hxsas::kLaneEntrySize + 11];
}

// Reads the link configuration record into a buffer of its length. The
// transport fails an answer that does not hold the entries it counts.
int32_t readLinkConfig(Controller* controller, std::vector<uint8_t>& record, uint32_t length) {
    // The vector is resized and zeroed on each call, so pointers into the record from an earlier
    // read are no longer valid afterwards.
    record.assign(length, 0);
    DcmdQmxDpParams params(HX_DCMD_PCIE_GET_LINK_CONFIG, 0, 0, 0, record.data(), length);
    params.setBufferSize(length);
    return controller->execute(&params);
}

// The entries to show: n, at most 16 and no more than the buffer has room for
// (the count may have grown since the first read sized it).
uint32_t entryCount(const std::vector<uint8_t>& record) {
    // The size is tested before the count byte is read, so a record too short to hold it counts as
    // having no entries.
    uint32_t n = record.size() > hxlink::kCount ? record[hxlink::kCount] : 0;
    if (n > hxlink::kMaxEntries)
        n = hxlink::kMaxEntries;
    // The division rounds down, so an entry that only partly fits at the end of the buffer is not
    // counted.
    uint32_t room = record.size() > hxlink::kEntries
                        ? static_cast<uint32_t>(record.size() - hxlink::kEntries) / hxlink::kEntrySize
                        : 0;
    return n < room ? n : room;
}

} // namespace

void SwCtPrCp::generateLinkConfig(const uint8_t* entries, uint16_t laneBase, const uint8_t* lanes,
                                  uint16_t entry, json::Object& row) {
    DebugScope scope("SwCtPrCp::generateLinkConfig");
    // The argument is the position in the record, not the configuration index; that index is a
    // byte inside the entry and is shown as ConfigID.
    const uint8_t* info = entries + entry * hxlink::kEntrySize;
    // The first lane in an entry is relative to its lane group. Adding the base gives controller
    // lanes, so an entry starting at 0 in the second group starts at kLanesPerGroup.
    uint32_t firstLane = info[hxlink::kEntryFirstLane] + laneBase;
    uint8_t first = laneConnector(lanes, laneBase);
    uint8_t second = hxsas::kConnectorDisabled;
    debugLog(4, "SwCtPrCp::generateLinkConfig LinkIndx:%d ,StartLaneId:%d,ConnIdx0:%d,", entry, firstLane,
             first);
    // Looks for the first later lane on a different connector and stops there, so a row names at
    // most two connectors.
    for (uint32_t lane = laneBase + 1u; lane < laneCount(lanes); ++lane) {
        uint8_t connector = laneConnector(lanes, lane);
        if (connector != first) {
            second = connector;
            debugLog(4, "SwCtPrCp::generateLinkConfig ConnIndx1:%d ", second);
            break;
        }
    }
    // Set by processShowLinkInfo before it calls here; without an adapter the row simply has an
    // empty connector name.
    Adapter* adapter = linkAdapter;
    std::string conn;
    for (uint8_t connector : {first, second}) {
        std::string* name = nullptr;
        // A connector that is disabled or whose name cannot be read is left out, and the row is
        // still produced.
        if (connector == hxsas::kConnectorDisabled || !adapter ||
            adapter->getConnectorName(connector, &name) != 0 || !name)
            continue;
        if (!conn.empty())
            conn += ", ";
        conn += *name;
        // The name arrives as a heap string that this loop has to free after copying it.
        delete name;
    }
    // Limits the joined names to 49 characters; the link text is not shortened.
    if (conn.size() > 49)
        conn.resize(49);
    std::string link = linkText(info, firstLane);
    debugLog(4, "SwCtPrCp::generateLinkConfig connName=%s idx=%d lnkCfg=%s", conn.c_str(),
             info[hxlink::kEntryIndex], link.c_str());
    // The row is not cleared first. Each call writes the same three keys, so the caller can reuse
    // one row object without values of the previous entry staying behind.
    row["Conn"] = json::String(conn);
    row["ConfigID"] = json::Number(info[hxlink::kEntryIndex]);
    row["LinkConfig"] = json::String(link);
}

// Reads the link record twice, then the lane table, and sorts the entries into current, pending
// and available lists. The reply object is filled only after the reads have succeeded; an error
// exits early with its own reply.
int SwCtPrCp::processShowLinkInfo(CommandContext& context) {
    DebugScope scope("SwCtPrCp::processShowLinkInfo");
    Controller* controller = context.controller;
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to connect with Adatpter", &replied);
    // The reply for a missing adapter has been given by adapterOrReply, so only its status is
    // passed on.
    if (!adapter)
        return scope.exit(replied);
    // generateLinkConfig takes the adapter from this member, so it must be set before the first
    // row is built.
    linkAdapter = adapter;

    std::vector<uint8_t> record;
    // This first read uses the default size and serves to learn the entry count; the second one
    // asks for a record long enough for that many entries.
    if (readLinkConfig(controller, record, hxlink::kDefaultSize) != 0) {
        handleOuput(-1, "Failed to retrieve link config information");
        return scope.exit(-1);
    }
    uint32_t n = record[hxlink::kCount];
    if (n > hxlink::kMaxEntries)
        n = hxlink::kMaxEntries;
    int32_t status = readLinkConfig(controller, record, hxlink::recordSize(n));
    if (status != 0) {
        handleOuput(-1, "Failed to connect with Adatpter");
        return scope.exit(status);
    }
    // Counts again from the second record, because the number can differ between the two reads and
    // must fit the buffer now held.
    n = entryCount(record);
    uint8_t lanes[hxsas::kLaneTableSize];
    memset(lanes, 0, sizeof(lanes));
    status = static_cast<int32_t>(adapter->getAllLaneConnectionInfo(lanes));
    if (status != 0) {
        handleOuput(-1, "Failed to connect with Adatpter");
        return scope.exit(status);
    }

    const uint8_t* entries = record.data() + hxlink::kEntries;
    // Marks positions in the record that are in force for some lane group. Pending entries are not
    // marked, so one that is in force nowhere is listed under both pending and available.
    bool used[hxlink::kMaxEntries] = {};
    json::Array current, pending, available;
    json::Object row;
    // Each lane group names one configuration in force and one pending by index. The inner loop
    // finds the entries carrying these indexes, so an entry used by two groups gets a row for
    // each, with different lanes.
    for (uint16_t g = 0; g < hxlink::kLaneGroups; ++g) {
        uint8_t inForce = record[hxlink::kCurrent + g];
        uint8_t next = record[hxlink::kPending + g];
        for (uint16_t k = 0; k < n; ++k) {
            uint8_t index = entries[k * hxlink::kEntrySize + hxlink::kEntryIndex];
            debugLog(4,
                     "SwCtPrCp::processShowLinkInfo linkConfig->currentCSWConfig[%d]=%d, "
                     "linkCfgInfo[%d].linkConfigIndex=%d",
                     g, inForce, k, index);
            debugLog(4,
                     "SwCtPrCp::processShowLinkInfo linkConfig->pendingCSWConfig[%d]=%d, "
                     "linkCfgInfo[%d].linkConfigIndex=%d",
                     g, next, k, index);
            uint16_t laneBase = static_cast<uint16_t>(g * hxlink::kLanesPerGroup);
            // kNone means the group has no such configuration and must not match an entry. An
            // entry that is both in force and pending for the same group appears only as current.
            if (inForce != hxlink::kNone && inForce == index) {
                generateLinkConfig(entries, laneBase, lanes, k, row);
                current.Insert(row);
                used[k] = true;
            } else if (next != hxlink::kNone && next == index) {
                generateLinkConfig(entries, laneBase, lanes, k, row);
                pending.Insert(row);
            }
        }
    }
    for (uint16_t k = 0; k < n; ++k) {
        if (used[k])
            continue;
        const uint8_t* entry = entries + k * hxlink::kEntrySize;
        // The row may still hold the Conn value of a current or pending entry, which an available
        // entry does not show.
        row.Clear();
        row["ConfigID"] = json::Number(entry[hxlink::kEntryIndex]);
        // An available entry belongs to no lane group, so its lanes are shown as stored, without a
        // base.
        row["LinkConfig"] = json::String(linkText(entry, entry[hxlink::kEntryFirstLane]));
        available.Insert(row);
    }
    // Empty lists are left out of the reply, while the configuration type is reported even when
    // there are no entries.
    if (!current.Empty())
        (*responseObject)["Current Config"] = current;
    (*responseObject)["Link Configuration"] = json::String(configTypeName(record[hxlink::kConfigType]));
    if (!pending.Empty())
        (*responseObject)["Pending Config"] = pending;
    if (!available.Empty())
        (*responseObject)["Available Config"] = available;
    return scope.exit(0);
}

// One read supplies three rows. If it fails, a single failure row named "PCI" stands in for them.
void SwCtPrCp::showPci(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showPci");
    run.property = "PCI"; // the read names no row of its own
    uint8_t pci[QV_PCI_INFO_SIZE];
    memset(pci, 0, sizeof(pci));
    int32_t status = run.controller->getPciInfo(pci);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "getpciinfo failed");
        return;
    }
    // The bus number is a 32-bit little-endian field, while device and function are single bytes.
    uint32_t bus = loadLe32(pci + QV_PCI_INFO_BUS);
    addRow(run, "Bus Number", 0, std::to_string(static_cast<int>(bus)), true);
    addRow(run, "Device Number", 0, std::to_string(pci[QV_PCI_INFO_DEVICE]), true);
    addRow(run, "Function Number", 0, std::to_string(pci[QV_PCI_INFO_FUNCTION]), true);
}

// The reply goes out at once with the description "SBR", the 256 bytes after
// it: on standard output in text mode, on standard error under J, where
// standard output carries the one JSON document. The controller may deliver
// fewer bytes than asked (any number, none included): the bytes it did not
// fill print as 00.
void SwCtPrCp::showSbr(PropertyRun& run) {
    DebugScope scope("SwCtPrCp::showSbr");
    run.property = "SBR";
    // The answer carries a header of kDataOffset bytes before the SBR data, so the buffer must
    // hold both.
    const uint32_t length = hxeeprom::kSbrLength + hxeeprom::kDataOffset;
    std::vector<uint8_t> buffer(length, 0);
    DcmdQmxDpParams params(HX_DCMD_CTRL_GG_EEPROM_GET, hxeeprom::kSelectSbr, 0, hxeeprom::kSbrLength,
                           buffer.data(), length);
    params.setBufferSize(length);
    int32_t status = run.controller->execute(&params);
    run.status = static_cast<uint8_t>(status);
    if (status != 0) {
        failRow(run, run.property, run.status, "Failed to get data on Controller");
        return;
    }
    const uint32_t moved = params.getTransferredLength();
    // If the transport reports no length, or one larger than the buffer, the whole buffer is taken
    // as filled.
    const uint32_t filled = moved == DcmdQmxDpParams::kTransferNotReported || moved > length ? length : moved;
    handleOuput(0, "SBR");
    std::string dump;
    for (uint32_t i = 0; i < hxeeprom::kSbrLength; ++i) {
        // The break comes before each group of 16, so the dump starts on a new line and byte 16
        // opens the second row.
        if (i % 16 == 0)
            dump += "\n";
        // The position includes the header because the transferred length does too. If the
        // controller delivers the header and 20 data bytes, i from 0 to 19 shows data and the rest
        // prints as 00.
        const uint32_t at = hxeeprom::kDataOffset + i;
        // Room for two hex digits, the space and the terminator.
        char item[4];
        snprintf(item, sizeof(item), "%02x ", at < filled ? buffer[at] : 0);
        dump += item;
    }
    dump += "\n";
    if (getOutputMode() == 1) {
        fputs(dump.c_str(), stderr);
        return;
    }
    CtPrint::printText(dump);
}
