#include "commands/hba/ITStopDrCp.h"

#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugScope.h"

CommandProcessor* ITStopDrCp::createInstance(uint16_t controllerType) {
    DebugScope scope("ITStopDrCp::createInstance");
    return hba::createForHba<ITStopDrCp>(controllerType);
}

ArrayList<unsigned short>* ITStopDrCp::getCpIds() {
    DebugScope scope("ITStopDrCp::getCpIds");
    return hba::cpIds(TOKEN_CPID_STOP_DRV_OPERATION);
}

int ITStopDrCp::process(CpController* controller, ParsedObject* command) {
    DebugScope scope("ITStopDrCp::process");
    static const Texts kTexts = {"ITStopDrCp", "Stop Drive Locate", "Stop Drive Locate Succeeded", false,
                                 true};
    return scope.exit(runLocate(controller, command, kTexts));
}
