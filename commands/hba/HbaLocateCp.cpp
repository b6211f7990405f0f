/*
 * Turns a drive selection into one locate call per disk and collects the outcomes in the detailed
 * status. The adapter, the locate option and the drive list are checked first, and a failed check
 * reports -1 before any drive is touched. The loop then reads a drive's record, uses it to filter
 * out other devices and to build the path, issues the command and adds a row. The closing
 * description depends on whether a failure was seen.
 */
#include "commands/hba/HbaLocateCp.h"

#include <cstring>
#include <memory>

#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/abi/HxDriveRecords.h"

int HbaLocateCp::runLocate(CommandContext& context, const Texts& texts) {
    DebugScope scope("HbaLocateCp::runLocate", " %s", texts.className);
    CpController* controller = context.wrapper;
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    KeyValueView& view = context.options;
    if (view.count(TOKEN_LOCATE) == 0)
        return scope.exit(handleOuput(-1, "Unsupported command"));

    std::unique_ptr<ArrayList<unsigned short>> drives(new ArrayList<unsigned short>(4));
    if (!drives)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    // A nonzero result alone does not stop the command: drives that did resolve are still handled,
    // and it ends here only when the list is empty too.
    int expansion = qvExtractDriveList(controller, &context.command, drives.get());
    if (expansion != 0 && drives->getCount() == 0)
        return scope.exit(handleOuput(-1, "No drive found!"));

    // Rows of drives named but not found already count as a failure.
    uint8_t overall = detailedStatus->Empty() ? 0 : 255;
    debugLog(4, "%s::process - Drive count:%d", texts.className, drives->getCount());
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        uint16_t deviceId = drives->get(i);
        HX_PD_INFO info;
        std::memset(&info, 0, sizeof(info));
        int read = hba::getPdInfo(adapter.libType, adapter.libCtrlId, deviceId, &info);
        // A failed read ends the whole run and leaves the later drives untouched, whereas a failed
        // locate further down is recorded and the loop goes on.
        if (read != 0) {
            handleOuput(-1, "Failed to get PD Info!");
            return scope.exit(texts.readFailureStatus ? read : -1);
        }
        if (info.deviceType != 0)
            continue; // not a disk: no locate, no row
        *operationName = texts.operation;
        if (!texts.start)
            debugLog(4, "%s::pdlocate - Issuing locate on device id:%d", texts.className, deviceId);
        int status = hba::locatePd(adapter.libType, adapter.libCtrlId, deviceId, texts.start);
        char path[64];
        hba::drivePath(path, sizeof(path), adapter.number, info);
        crtDtldStatusForPdOp(path, "-", static_cast<uint32_t>(status));
        if (status != 0)
            overall = static_cast<uint8_t>(status); // the low 8 bits: 0x8107 gives 7
    }
    if (overall == 0)
        return scope.exit(handleOuput(0, texts.succeeded));
    return scope.exit(handleOuput(overall, ""));
}
