#include "commands/hba/ITEraseCp.h"

#include <cstring>

#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/PellixItDp.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

const uint8_t kClearCtrlFlash = 45;
const uint32_t kPersistentConfigPages = 3; // the erase option of the region
const uint32_t kEraseWord = 2;             // the u32 at 24 of the record

} // namespace

int ITEraseCp::process(CommandContext& context) {
    DebugScope scope("ITEraseCp::process");
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    if (!PellixItDp::getInstance(adapter.libType)) {
        handleOuput(-1, "Failed to get Pellix data provider");
        return scope.exit(-1);
    }
    KeyValueView& view = context.options;
    if (view.count(TOKEN_PERCONFPAGE) == 0) {
        handleOuput(-1, "Unsupported erase option");
        return scope.exit(-1);
    }
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = kClearCtrlFlash;
    record.ctrlId = adapter.libCtrlId;
    std::memcpy(record.cmdParam_1b, &kPersistentConfigPages, sizeof(kPersistentConfigPages));
    std::memcpy(record.cmdParam_1b + 8, &kEraseWord, sizeof(kEraseWord));
    debugLog(4, "ITEraseCp::process - Erase option:%d", kPersistentConfigPages);
    CtMessage::print(1, "Erasing.Please wait...\n");
    int status = hba::sendLibRecord(adapter.libType, &record);
    if (status != 0) {
        handleOuput(status, "Erase operation Failed\n");
        return scope.exit(-1);
    }
    handleOuput(0, "PERCONFPAGE Erase Successful");
    return scope.exit(0);
}
