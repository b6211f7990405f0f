#include "commands/maintenance/DeqLgCp.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/FirmwareCommand.h"
#include "firmware/records/HxDiagnosticLogs.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "output/UserFile.h"
#include "transport/DcmdOpcodes.h"

namespace {

const char* const kReadFailed = "Error reading firmware term log data.\n";
const uint32_t kHeaderSize = sizeof(HX_DEBUG_QUEUE_HEADER);
// More than any controller's debug queue: a header claiming more is broken.
const uint64_t kMaxContents = 64u * 1024 * 1024;

} // namespace

int DeqLgCp::sendTTYLogCmd(uint32_t dataLength, uint32_t mailboxWord0, uint32_t mailboxWord1, void* buffer,
                           CpController* controller) {
    DebugScope scope("DeqLgCp::sendTTYLogCmd", " length=%u word1=%u", dataLength, mailboxWord1);
    uint32_t moved = 0;
    int status = fwcommand::sendDcmd(controller, HX_DCMD_CTRL_TTY_READ, mailboxWord0, mailboxWord1, 0, buffer,
                                     dataLength, &moved);
    if (status == 0 && moved < dataLength)
        status = -1;
    return scope.exit(status);
}

bool DeqLgCp::writeItem(const void* bytes, uint32_t length, FileHandle* file) {
    DebugScope scope("DeqLgCp::writeItem");
    if (!file || FileIO::getInstance()->write(bytes, length, 1, file) == 1)
        return true;
    handleOuput(-1, "File write failed.");
    return false;
}

int DeqLgCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("DeqLgCp::process");
    RaidManager* manager = context.manager;
    if (manager)
        manager->refresh();
    int replied = 0;
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the adapter.", &replied);
    if (!adapter)
        return scope.exit(replied);
    uint32_t supported = 0;
    if (adapter->isDeqLogSupported(&supported) != 0 || supported != 1)
        return scope.exit(handleOuput(-1, "This feature is not supported"));

    KeyValueView& options = context.options;
    int paths = options.count(TOKEN_FILEPATH);
    KeyValue* path = paths > 0 ? options.get(TOKEN_FILEPATH, static_cast<uint32_t>(paths - 1)) : nullptr;
    if (!path || path->getValue().empty())
        return scope.exit(handleOuput(-1, "File name is missing. Use file=<filepath>"));

    std::vector<uint8_t> header(kHeaderSize, 0);
    int status = sendTTYLogCmd(kHeaderSize, 0, kHxDebugQueueHeader, header.data(), controller);
    if (status != 0) {
        handleOuput(1, kReadFailed);
        return scope.exit(status);
    }
    UserFile output;
    if (output.open(path->getValue(), UserFile::kReplace) != 0)
        return scope.exit(output.refused() ? handleOuput(-1, output.refusal()) : -1);
    FileHandle* file = output.handle();
    if (!writeItem(header.data(), kHeaderSize, file))
        return scope.exit(-1);

    HX_DEBUG_QUEUE_HEADER fields;
    std::memcpy(&fields, header.data(), sizeof(fields));
    uint64_t length = static_cast<uint64_t>(fields.baseLength) +
                      static_cast<uint64_t>(fields.unitCount) * static_cast<uint64_t>(fields.unitLength);
    if (length > kMaxContents) {
        handleOuput(1, kReadFailed);
        return scope.exit(-1);
    }
    if (length > 0) {
        std::vector<uint8_t> contents(static_cast<size_t>(length), 0);
        status = sendTTYLogCmd(static_cast<uint32_t>(length), 0, kHxDebugQueueContents, contents.data(),
                               controller);
        if (status != 0) {
            handleOuput(1, kReadFailed);
            return scope.exit(status);
        }
        if (!writeItem(contents.data(), static_cast<uint32_t>(length), file))
            return scope.exit(-1);
    }
    if (output.commit() != 0) {
        handleOuput(-1, "File write failed.");
        return scope.exit(-1);
    }
    return scope.exit(0);
}
