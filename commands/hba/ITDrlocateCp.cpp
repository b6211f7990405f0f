#include "commands/hba/ITDrlocateCp.h"

#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugScope.h"

CommandProcessor* ITDrlocateCp::createInstance(uint16_t controllerType) {
    DebugScope scope("ITDrlocateCp::createInstance");
    return hba::createForHba<ITDrlocateCp>(controllerType);
}

ArrayList<unsigned short>* ITDrlocateCp::getCpIds() {
    DebugScope scope("ITDrlocateCp::getCpIds");
    return hba::cpIds(TOKEN_CPID_START_DRV_OPERATION, TOKEN_CPID_STOP_DRV_OPERATION);
}

int ITDrlocateCp::process(CpController* controller, ParsedObject* command) {
    DebugScope scope("ITDrlocateCp::process");
    static const Texts kTexts = {"ITDrlocateCp", "Start Drive Locate", "Start Drive Locate Succeeded", true,
                                 false};
    return scope.exit(runLocate(controller, command, kTexts));
}
