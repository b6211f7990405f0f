// get snapdump: one stored snapdump by its id into a named file, every stored
// snapdump into files named after the controller, the id and the time, or a
// new snapdump taken on demand and then every stored one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/supportlog/SnapdumpCp.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/UserFile.h"

namespace {

struct GetRequest {
    bool all = false;
    bool hasId = false;
    uint8_t id = 0;
    std::string fileName;
    bool norttdump = false;
};

GetRequest readOptions(KeyValueView& options) {
    DebugScope scope("SnapdumpCp::readOptions");
    GetRequest request;
    for (int i = 0; i < options.size(); ++i) {
        KeyValue* option = options.at(static_cast<uint32_t>(i));
        if (!option)
            continue;
        switch (option->getKeyId()) {
        case TOKEN_ALL:
            request.all = true;
            break;
        case TOKEN_FILEPATH:
            request.fileName = option->getValue();
            break;
        case TOKEN_ID:
            request.hasId = true;
            request.id = static_cast<uint8_t>(strtoul(option->getValueCStr(), nullptr, 10));
            break;
        case TOKEN_NORTTDUMP:
            request.norttdump = true;
            break;
        default:
            break;
        }
    }
    return request;
}

// snapdump_c<controller>_id<id>_<year>_<month>_<day>_<hour>_<minute>_<second>.txt|zip
std::string generatedName(uint8_t controller, const HX_SNAPDUMP_ENTRY& entry) {
    char name[96];
    snprintf(name, sizeof(name), "snapdump_c%d_id%d_%04d_%02d_%02d_%02d_%02d_%02d.%s", controller, entry.id,
             entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second,
             entry.dataFormat == 1 ? "txt" : "zip");
    return name;
}

} // namespace

int SnapdumpCp::saveSnapdump(const HX_SNAPDUMP_ENTRY& entry, FileHandle* file, std::string* errText) {
    DebugScope scope("SnapdumpCp::saveSnapdump");
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kHxSnapdumpChunkSize]);
    if (!chunk) {
        *errText = "Mem allocation failed";
        return scope.exit(-1);
    }
    debugLog(4, "SnapdumpCp::handleGetSnapdump processing snapdump for ID=%d datasize=%ld 0x%lx", entry.id,
             static_cast<long>(entry.size), static_cast<unsigned long>(entry.size));
    int status = 0;
    for (uint32_t offset = 0; offset < entry.size;) {
        std::memset(chunk.get(), 0, kHxSnapdumpChunkSize);
        storeLe32(chunk.get() + offsetof(HX_SNAPDUMP_CHUNK, length), kHxSnapdumpChunkRoom);
        debugLog(4, "SnapdumpCp::handleGetSnapdump reading snapdump ID=%d offset=%ld 0x%lx", entry.id,
                 static_cast<long>(offset), static_cast<unsigned long>(offset));
        status =
            static_cast<int>(adapter->getSnapDumpData(chunk.get(), entry.id, offset, kHxSnapdumpChunkSize));
        if (status != 0) {
            *errText = errorText(status);
            if (errText->empty()) // a chunk that did not come whole
                *errText = "Invalid snapdump data length.";
            break;
        }
        uint32_t length = loadLe32(chunk.get() + offsetof(HX_SNAPDUMP_CHUNK, length));
        // A chunk without data, or with more than it can hold, cannot finish the copy.
        if (length == 0 || length > kHxSnapdumpChunkRoom) {
            status = -1;
            *errText = "Invalid snapdump data length.";
            break;
        }
        if (FileIO::getInstance()->write(chunk.get() + offsetof(HX_SNAPDUMP_CHUNK, data), 1, length, file) !=
            length) {
            status = -1;
            *errText = "File write failed.";
            break;
        }
        offset += length;
    }
    return scope.exit(status);
}

int SnapdumpCp::handleGetSnapdump(CommandContext& context) {
    DebugScope scope("SnapdumpCp::handleGetSnapdump");
    CpController* controller = context.wrapper;
    const std::string operation = gOemWording ? "Download Support Log" : "Get Snapdump";
    GetRequest request = readOptions(context.options);
    if (gOemWording && request.norttdump) {
        handleOuput(-1, "Unsupported Command");
        return scope.exit(-1);
    }
    if (!raidManager || !adapter) {
        addStatusRow(-1, operation,
                     !raidManager ? "Failed to get RAID Manager Instance"
                                  : "Failed to communicate with the adapter");
        return scope.exit(-1);
    }
    if (!adapter->isSnapDumpSupported()) {
        addStatusRow(-1, operation, "Snapdump not supported");
        return scope.exit(-1);
    }
    if (request.hasId || request.all) {
        if (gOemWording) {
            handleOuput(-1, "Unsupported Command");
            return scope.exit(-1);
        }
    } else if (!adapter->isOnDemandSnapDumpSupported()) {
        addStatusRow(-1, operation,
                     "On demand snapdump not supported, please provide a valid snapdump Id or All.");
        return scope.exit(-1);
    } else {
        int triggered = handleTriggerSnapdump(controller);
        if (triggered != 0) {
            addStatusRow(-1, operation, errorText(triggered));
            return scope.exit(triggered);
        }
        request.all = true;
    }

    uint8_t saveCount = 0, delayOcr = 0, readOnly = 0;
    adapter->getSnapDumpInfo(&saveCount, &delayOcr, &readOnly);
    Header header;
    readHeader(&header);
    if (header.noMemory) {
        addStatusRow(-1, operation, "Mem allocation failed");
        return scope.exit(-1);
    }
    if (header.firstStatus != 0) {
        addStatusRow(-1, operation, errorText(static_cast<int>(header.firstStatus)));
        return scope.exit(-1);
    }
    if (header.secondStatus != 0) {
        addStatusRow(static_cast<int>(header.secondStatus), operation,
                     errorText(static_cast<int>(header.secondStatus)));
        return scope.exit(static_cast<int>(header.secondStatus));
    }
    debugLog(4, "SnapdumpCp::handleGetSnapdump isAllReq=%d currentCount=%d", request.all ? 1 : 0,
             header.count);

    if (!request.all) {
        bool known = false;
        for (const HX_SNAPDUMP_ENTRY& entry : header.entries)
            known = known || entry.id == request.id;
        if (!known) {
            addStatusRow(-1, operation, "User given ID is not found in the snapdump database.");
            return scope.exit(-1);
        }
    }

    int status = 0;
    std::string errText = "-";
    // With all, what was not saved: the last failure's status and every
    // snapdump that failed, so that an earlier failure is not lost.
    int failedStatus = 0;
    std::string notSaved;
    for (const HX_SNAPDUMP_ENTRY& entry : header.entries) {
        if (!request.all && entry.id != request.id)
            continue;
        std::string name = request.all ? generatedName(ctrlIndex, entry) : request.fileName;
        if (!request.all && name.empty()) {
            addStatusRow(-1, operation, "file name is not given.");
            return scope.exit(-1);
        }
        // Only a whole snapdump appears under its name.
        UserFile file;
        std::string reason;
        int saved = 0;
        if (file.open(name, UserFile::kReplace) != 0) {
            reason = file.refused() ? file.refusal() : "Failed to open the file";
            if (!request.all) {
                addStatusRow(-1, operation, reason);
                return scope.exit(-1);
            }
            saved = -1;
        } else {
            saved = saveSnapdump(entry, file.handle(), &reason);
            if (saved == 0 && file.commit() != 0) {
                saved = -1;
                reason = "File write failed.";
            }
            status = saved;
        }
        if (saved != 0) {
            errText = reason;
            failedStatus = saved;
            char piece[512];
            snprintf(piece, sizeof(piece), "%sID %d (%s): %s", notSaved.empty() ? "" : "; ", entry.id,
                     name.c_str(), reason.c_str());
            notSaved += piece;
        }
    }
    if (request.all && failedStatus != 0) {
        status = failedStatus;
        errText = "Not saved: " + notSaved;
    }
    addStatusRow(status, operation, errText);
    return scope.exit(status);
}
