// The controller's own security key identifier (HX_DCMD_CTRL_LOCK_KEY_KEYID_GET
// with device id 0xFFFF): "security.keyId" of the world controller.
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {
const size_t kKeyIdSize = 256;
const uint32_t kFwKeyNotAssigned = 0x47; // no security key on the controller
} // namespace

uint32_t answerControllerKeyId(DcmdContext& context) {
    const Json& controller = context.controller;
    if (!controller.contains("security") || !controller["security"].is_object())
        return kFwKeyNotAssigned;
    const Json& security = controller["security"];
    if (!security.contains("keyId") && !boolean(security, "keyAssigned"))
        return kFwKeyNotAssigned;
    context.reply.assign(kKeyIdSize, 0);
    ByteWriter(context.reply).text(0, kKeyIdSize - 1, text(security, "keyId"));
    return kFwSuccess;
}

} // namespace sim
