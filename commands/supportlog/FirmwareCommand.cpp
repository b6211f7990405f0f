#include "commands/supportlog/FirmwareCommand.h"

#include "dispatch/CpController.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"

namespace supportlog {

int32_t sendDcmd(CpController* controller, uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                 void* buffer, uint32_t length, uint32_t* moved) {
    DebugScope scope("supportlog::sendDcmd", " opcode=0x%X", opcode);
    Controller* target = controller ? controller->getController() : nullptr;
    if (moved)
        *moved = 0;
    if (!target)
        return scope.exit(-1);
    DcmdQmxDpParams params(opcode, mbox0, mbox1, mbox2, buffer, length);
    if (length)
        params.setBufferSize(length);
    int32_t status = target->execute(&params);
    if (moved) {
        uint32_t reported = params.getTransferredLength();
        *moved = reported == DcmdQmxDpParams::kTransferNotReported || reported > length ? length : reported;
    }
    return scope.exit(status);
}

} // namespace supportlog
