#include "commands/hba/ITShwDrvCp.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/ParseResults.h"
#include "commands/hba/HbaDriveDetail.h"
#include "commands/hba/HbaDriveRow.h"
#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "dispatch/CpController.h"
#include "firmware/config/ElementIds.h"
#include "firmware/drive/PdDataQmx.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/abi/HxDriveRecords.h"

namespace {
const uint8_t kDisk = 0;
const uint8_t kTape = 1;
const uint8_t kRefused = 255;
} // namespace

ITShwDrvCp::ITShwDrvCp() {
    DebugScope scope("ITShwDrvCp::ITShwDrvCp");
    *operationName = "Show Drive Information";
}

void ITShwDrvCp::showRow(Controller* ctrl, hba::CommandRecords& records, const _HX_PD_INFO& info,
                         const char* path, bool last) {
    DebugScope scope("ITShwDrvCp::showRow");
    json::Object row;
    uint8_t isEnclosure = 0;
    uint8_t logicalId[8];
    std::memset(logicalId, 0, sizeof(logicalId));
    int status = hba::qvGetPdInfo(records, info.deviceId, &row, &isEnclosure, logicalId);
    if (isEnclosure)
        return;
    responseArray->Insert(row);
    crtDtldStatusForPdOp(path, "-", static_cast<uint32_t>(status));
    if (status != 0)
        overall = static_cast<uint8_t>(status);
    if (!last)
        return;
    (*responseObject)["Drive Information"] = *responseArray;
    PdDataQmx pd(ctrl, new (std::nothrow) PdIdQmx(255, info.slotNumber, info.deviceId, 255));
    (*responseObject)["Legacy Message"] = json::String(pd.getPdLegend());
}

int ITShwDrvCp::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("ITShwDrvCp::process");
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    hba::CommandRecords records(adapter.libType, adapter.libCtrlId);
    Controller* ctrl = controller->getController();
    KeyValueView& view = context.options;
    if (view.count(TOKEN_KEYID) || view.count(TOKEN_POH)) {
        handleOuput(-1, "Un-supported command");
        return scope.exit(-1);
    }
    std::unique_ptr<ArrayList<unsigned short>> drives(new (std::nothrow) ArrayList<unsigned short>(4));
    if (!drives || qvExtractDriveList(controller, &context.command, drives.get()) != 0) {
        handleOuput(-1, "No drive found!");
        return scope.exit(-1);
    }
    const bool showAll = view.count(TOKEN_ALL) != 0;
    const bool allSlots = view.intValue(TOKEN_OBJ_SLOT, 0) == TOKEN_OBJ_ALL;
    const bool allEnclosures = view.intValue(TOKEN_OBJ_ENCLOSURE, 0) == TOKEN_OBJ_ALL;
    overall = detailedStatus->Empty() ? 0 : kRefused;
    const uint16_t count = drives->getCount();
    debugLog(4, "ITShwDrvCp::process - Drive count:%d", count);
    if (count == 0) {
        const int status = allSlots && allEnclosures ? 0 : kRefused;
        handleOuput(status, "No drive found!");
        return scope.exit(status);
    }

    uint16_t nonDisks = 0;
    char path[64];
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t deviceId = drives->get(i);
        HX_PD_INFO info;
        std::memset(&info, 0, sizeof(info));
        int read = records.pdInfo(deviceId, &info);
        debugLog(4, "Entering ITShwDrvCp::process  called getPdInfo with pdDeviceID=%d retCode=%d", deviceId,
                 read);
        if (read != 0) {
            handleOuput(1, "Failed to get PD Info!");
            return scope.exit(-1);
        }
        if (info.deviceType != kDisk)
            ++nonDisks;
        hba::drivePath(path, sizeof(path), adapter.number, info);
        if (showAll) {
            debugLog(4, "Entering ITShwDrvCp::process  processing show all for pdDeviceID=%d ", deviceId);
            int status = hba::qvPdInfoDetail(ctrl, records, responseObject, deviceId);
            crtDtldStatusForPdOp(path, "-", static_cast<uint32_t>(status));
            if (status != 0)
                overall = static_cast<uint8_t>(status);
        } else if (info.deviceType != kTape) {
            debugLog(4, "Entering ITShwDrvCp::process  processing show for pdDeviceID=%d ", deviceId);
            showRow(ctrl, records, info, path, i + 1 == count);
        }
    }
    drives.reset();
    if (!showAll && overall == 0 && nonDisks == count) {
        *operationName = "For tape drives use \"/cx/eall/sall show all\" . Show Drive Info";
        overall = kRefused;
    }
    return scope.exit(handleOuput(overall, ""));
}
