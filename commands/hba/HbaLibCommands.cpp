#include "commands/hba/HbaLibCommands.h"

#include <cstring>

#include "output/DebugScope.h"
#include "transport/ITUtils.h"
#include "transport/abi/HxDriveRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace hba {

int getPdInfo(uint8_t type, uint32_t ctrlId, uint16_t deviceId, _HX_PD_INFO* out) {
    DebugScope scope("hba::getPdInfo");
    if (!out)
        return scope.exit(ITUtils::kNoRequest);
    HX_PD_INFO work;
    std::memset(&work, 0, sizeof(work));
    int status = ITUtils::sendLibCommand(type, QV_PD_CMD_TYPE, kCmdGetPdInfo, ctrlId, deviceId, &work,
                                         HX_PD_INFO_SIZE);
    if (status == 0)
        std::memcpy(out, &work, sizeof(work));
    return scope.exit(status);
}

int qvResetCtrl(uint8_t type, uint32_t ctrlId) {
    DebugScope scope("hba::qvResetCtrl");
    return scope.exit(ITUtils::sendLibCommand(type, QV_CTRL_CMD_TYPE, kCmdResetCtrl, ctrlId, 0, nullptr, 0));
}

int locatePd(uint8_t type, uint32_t ctrlId, uint16_t deviceId, bool start) {
    DebugScope scope("hba::locatePd");
    return scope.exit(ITUtils::sendLibCommand(
        type, QV_PD_CMD_TYPE, start ? kCmdStartLocatePd : kCmdStopLocatePd, ctrlId, deviceId, nullptr, 0));
}

} // namespace hba
