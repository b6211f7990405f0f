// The frame of the snapdump command and its show, set and delete verbs.
#include "commands/supportlog/SnapdumpCp.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/FirmwareCommand.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

namespace {

const uint32_t kHeaderSize = sizeof(HX_SNAPDUMP_HEADER);

json::Object propertyRow(const std::string& name, const json::UnknownElement& value) {
    json::Object row;
    row["Ctrl_Prop"] = json::String(name);
    row["Value"] = value;
    return row;
}

// A decimal option value; false when it is not one or does not fit a long.
bool decimal(const std::string& text, long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long n = strtol(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0')
        return false;
    *value = n;
    return true;
}

} // namespace

SnapdumpCp::SnapdumpCp() : ctrlIndex(0), raidManager(nullptr), adapter(nullptr) {}

void SnapdumpCp::fillStatusRow(uint8_t index, int status, const std::string& ctrlProp,
                               const std::string& errMsg, json::Object& row) {
    DebugScope scope("SnapdumpCp::fillStatusRow");
    row["Ctrl"] = json::Number(index);
    row["Status"] = json::String(status != 0 ? "Failed" : "Success");
    row["Ctrl_Prop"] = json::String(ctrlProp);
    row["ErrCd"] = json::Number(status);
    row["ErrMsg"] = json::String(errMsg);
}

void SnapdumpCp::addStatusRow(int status, const std::string& ctrlProp, const std::string& errMsg) {
    DebugScope scope("SnapdumpCp::addStatusRow");
    json::Object row;
    fillStatusRow(ctrlIndex, status, ctrlProp, errMsg, row);
    detailedStatus->Insert(row);
}

std::string SnapdumpCp::errorText(int status) {
    DebugScope scope("SnapdumpCp::errorText");
    return getfwerrordescription(status);
}

int SnapdumpCp::needAdapter() {
    DebugScope scope("SnapdumpCp::needAdapter");
    if (!raidManager) {
        statusText = "Failed to get RAID Manager Instance";
        return scope.exit(-1);
    }
    if (!adapter) {
        statusText = "Failed to communicate with the adapter";
        return scope.exit(-1);
    }
    return scope.exit(0);
}

int SnapdumpCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("SnapdumpCp::process");
    statusText.clear();
    uint16_t verb = context.command.getTokenId();
    ctrlIndex = getCtrlIndex();

    raidManager = context.manager;
    if (!raidManager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance"));
    int replied = 0;
    adapter = context.adapterOrReply(*this, "Failed to communicate with the adapter", &replied);
    if (!adapter)
        return scope.exit(replied);
    debugLog(3, "SnapdumpCp::process operation=%d", verb);
    if (gOemWording && verb != TOKEN_GET)
        return scope.exit(handleOuput(-1, "Unsupported Command"));

    int status = 0;
    if (verb == TOKEN_SHOW)
        status = handleShowSnapdump(controller);
    else if (verb == TOKEN_SET)
        status = handleSetSnapdump(context);
    else if (verb == TOKEN_GET)
        status = handleGetSnapdump(context) != 0 ? -1 : 0;
    else if (verb == TOKEN_DELETE)
        status = handleDeleteSnapdump(context);
    if (gReplyPrinted)
        return scope.exit(status);
    return scope.exit(handleOuput(status, statusText));
}

void SnapdumpCp::readHeader(Header* header) {
    DebugScope scope("SnapdumpCp::readHeader");
    std::unique_ptr<uint8_t[]> first(new (std::nothrow) uint8_t[kHeaderSize]());
    if (!first) {
        header->noMemory = true;
        return;
    }
    header->firstStatus = adapter->getSnapDumpHDR(first.get(), kHeaderSize);
    if (header->firstStatus != 0)
        return;
    header->count = first[offsetof(HX_SNAPDUMP_HEADER, count)];
    uint32_t size = kHeaderSize;
    std::unique_ptr<uint8_t[]> all;
    const uint8_t* buffer = first.get();
    if (header->count > 1) {
        size = (header->count - 1) * sizeof(HX_SNAPDUMP_ENTRY) + kHeaderSize;
        all.reset(new (std::nothrow) uint8_t[size]());
        if (!all) {
            header->noMemory = true;
            return;
        }
        header->secondStatus = adapter->getSnapDumpHDR(all.get(), size);
        if (header->secondStatus != 0)
            return;
        buffer = all.get();
    }
    // The count of the read that holds the entries, bounded by its buffer.
    uint32_t count = buffer[offsetof(HX_SNAPDUMP_HEADER, count)];
    uint32_t held = (size - offsetof(HX_SNAPDUMP_HEADER, entries)) / sizeof(HX_SNAPDUMP_ENTRY);
    if (count > held)
        count = held;
    for (uint32_t i = 0; i < count; ++i) {
        HX_SNAPDUMP_ENTRY entry;
        std::memcpy(&entry, buffer + offsetof(HX_SNAPDUMP_HEADER, entries) + i * sizeof(HX_SNAPDUMP_ENTRY),
                    sizeof(entry));
        header->entries.push_back(entry);
    }
}

int SnapdumpCp::handleShowSnapdump(CpController*) {
    DebugScope scope("SnapdumpCp::handleShowSnapdump");
    if (needAdapter() != 0)
        return scope.exit(-1);
    if (!adapter->isSnapDumpSupported()) {
        addStatusRow(-1, "Show Snapdump", "Snapdump not supported");
        return scope.exit(-1);
    }
    json::Array properties, details;
    int result = 0;
    uint8_t enabled = 0;
    uint32_t status = adapter->getEnableSnapDump(&enabled);
    debugLog(4, "SnapdumpCp::handleShowSnapdump snapdump=%d retcode=%d", enabled, static_cast<int>(status));
    if (status != 0) {
        addStatusRow(static_cast<int>(status), "Show Snpadump", errorText(static_cast<int>(status)));
        result = 1;
    } else {
        properties.Insert(propertyRow("Snapdump", json::String(enabled ? "ON" : "OFF")));
    }
    if (status == 0 && enabled) {
        uint8_t saveCount = 0, delayOcr = 0, readOnly = 0;
        adapter->getSnapDumpInfo(&saveCount, &delayOcr, &readOnly);
        debugLog(3, "showsnapdump snapDumpNum=%d, trigSnapdumpMinNumSecBforeOcr=%d, isSnapPropRO=%d",
                 saveCount, delayOcr, readOnly);
        properties.Insert(propertyRow("Snapdump Save Count", json::Number(saveCount)));
        properties.Insert(propertyRow("Snapdump Delay OCR", json::Number(delayOcr)));
        properties.Insert(
            propertyRow("Snapdump properties", json::String(readOnly ? "Read-Only" : "Read-Write")));
        Header header;
        readHeader(&header);
        if (header.noMemory) {
            addStatusRow(-1, "Show Snapdump", "Mem allocation failed");
            return scope.exit(-1);
        }
        properties.Insert(propertyRow("Snapdump Current Count", json::Number(header.count)));
        debugLog(4, "handleShowSnapdump retcode=%d of getSnapdumpHDR and coutOfHDRs=%d",
                 static_cast<int>(header.firstStatus), header.count);
        for (size_t i = 0; i < header.entries.size(); ++i) {
            const HX_SNAPDUMP_ENTRY& entry = header.entries[i];
            debugLog(4, "handleShowSnapdump getSnapdumpHDR idx=%d num=%d size=%ld type=%d",
                     static_cast<int>(i), entry.id, static_cast<long>(entry.size), entry.triggerType);
            char when[48];
            snprintf(when, sizeof(when), "%02d-%02d-%04d %02d:%02d:%02d", entry.month, entry.day, entry.year,
                     entry.hour, entry.minute, entry.second);
            json::Object row;
            row["ID"] = json::Number(entry.id);
            row["Snapdump Size"] = json::Number(static_cast<long>(entry.size));
            row["Snapdump time"] = json::String(when);
            if (entry.triggerType != 0)
                row["OnDemand"] = json::String(entry.triggerType == 2 ? "Yes" : "No");
            details.Insert(row);
        }
    }
    if (!properties.Empty())
        (*responseObject)["SnapDump Properties"] = properties;
    if (!details.Empty())
        (*responseObject)["SnapDump Details"] = details;
    return scope.exit(result);
}

int SnapdumpCp::handleSetSnapdump(CommandContext& context) {
    DebugScope scope("SnapdumpCp::handleSetSnapdump");
    if (needAdapter() != 0)
        return scope.exit(-1);
    if (!adapter->isSnapDumpSupported()) {
        addStatusRow(-1, "Set Snapdump", "Snapdump not supported");
        return scope.exit(-1);
    }
    KeyValueView& options = context.options;
    json::Array rows;
    KeyValue* state = options.get(TOKEN_STATE, 0);
    int result = state ? setState(state->getValue(), &rows) : setCounts(options, &rows);
    if (!rows.Empty())
        (*responseObject)["Controller Properties"] = rows;
    return scope.exit(result);
}

int SnapdumpCp::setState(const std::string& value, json::Array* rows) {
    DebugScope scope("SnapdumpCp::setState");
    uint8_t on = strcasecmp(value.c_str(), "ON") == 0 ? 1 : 0;
    uint32_t status = adapter->beginCtlrPropUpdate();
    if (status == 0)
        status = adapter->setEnableSnapDump(on);
    if (status == 0)
        status = adapter->endCtlrPropUpdate();
    if (status != 0) {
        addStatusRow(static_cast<int>(status), "Set Snapdump", errorText(static_cast<int>(status)));
        return scope.exit(1);
    }
    rows->Insert(propertyRow("Set Snapdump", json::String(value)));
    return scope.exit(0);
}

int SnapdumpCp::setCounts(KeyValueView& options, json::Array* rows) {
    DebugScope scope("SnapdumpCp::setCounts");
    KeyValue* saveOption = options.get(TOKEN_SAVECOUNT, 0);
    KeyValue* delayOption = options.get(TOKEN_DELAYOCR, 0);
    bool failed = false;
    uint8_t saveCount = 0, delayOcr = 0, readOnly = 0;
    uint32_t status = adapter->getSnapDumpInfo(&saveCount, &delayOcr, &readOnly);
    if (status != 0) {
        addStatusRow(static_cast<int>(status), "Set Snapdump", errorText(static_cast<int>(status)));
        failed = true;
    }
    long value = 0;
    if (saveOption) {
        if (!decimal(saveOption->getValue(), &value) || value < 0 || value > 255) {
            addStatusRow(-1, "Set Snapdump", "Valid range for savecount is from 0 to 255");
            failed = true;
        } else {
            saveCount = static_cast<uint8_t>(value);
        }
    }
    if (delayOption) {
        if (!decimal(delayOption->getValue(), &value) || value < 15 || value > 60) {
            addStatusRow(-1, "Set Snapdump", "Valid range for delayocr is from 15 to 60");
            failed = true;
        } else {
            delayOcr = static_cast<uint8_t>(value);
        }
    }
    if (failed)
        return scope.exit(-1);
    status = adapter->setSnapDumpInfo(saveCount, delayOcr);
    if (status != 0) {
        addStatusRow(static_cast<int>(status), "Set Snapdump", errorText(static_cast<int>(status)));
        return scope.exit(1);
    }
    if (saveOption)
        rows->Insert(propertyRow("SaveCount", json::Number(saveCount)));
    if (delayOption)
        rows->Insert(propertyRow("DelayOCR", json::Number(delayOcr)));
    return scope.exit(0);
}

int SnapdumpCp::handleDeleteSnapdump(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("SnapdumpCp::handleDeleteSnapdump");
    if (!adapter->isClearSnapDumpSupported()) {
        addStatusRow(-1, "Snapdump delete", "Delete Snapdump is not supported.");
        return scope.exit(-1);
    }
    KeyValueView& options = context.options;
    if (options.count(TOKEN_FORCE) == 0)
        return scope.exit(
            handleOuput(-1, "This command deletes snapdumps on controller, use force to confirm."));
    int status = handleClearSnapdump(controller);
    if (status != 0)
        addStatusRow(status, "Snapdump delete", errorText(status));
    return scope.exit(status);
}

int SnapdumpCp::handleClearSnapdump(CpController* controller) {
    DebugScope scope("SnapdumpCp::handleClearSnapdump");
    statusText = "Snapdump delete";
    return scope.exit(fwcommand::sendDcmd(controller, HX_DCMD_CTRL_SNAPDUMP_CLEAR, 0, 0, 0, nullptr, 0));
}

int SnapdumpCp::handleTriggerSnapdump(CpController* controller) {
    DebugScope scope("SnapdumpCp::handleTriggerSnapdump");
    statusText = "Download Support Log";
    return scope.exit(fwcommand::sendDcmd(controller, HX_DCMD_CTRL_SNAPDUMP_TRIGGER, 0, 0, 0, nullptr, 0));
}
