// Controller-area opcodes of the terminal log's setting and its clear: the
// setting of "termLogSetting" (0 off, 1 on, 2 off for this boot; default 1)
// and the text of "termLog". With "termLogRebootRequired" the setting
// commands answer 116 (the change takes effect at the next boot).
#include "sim/Dcmd.h"
#include "sim/SimStatus.h"

namespace sim {

namespace {

const uint32_t kFwRebootRequired = 116;

// 0x010A0100 HX_DCMD_CTRL_TTY_LOG_GET: the setting in byte 0.
uint32_t getTermLogSetting(DcmdContext& context) {
    context.reply.assign(context.request.length, 0);
    if (context.reply.empty())
        return kFwInvalidArguments;
    context.reply[0] = static_cast<uint8_t>(number(context.controller, "termLogSetting", 1));
    return kFwSuccess;
}

uint32_t setTermLogSetting(DcmdContext& context, uint8_t setting) {
    context.controller["termLogSetting"] = setting;
    context.world.markChanged();
    return boolean(context.controller, "termLogRebootRequired") ? kFwRebootRequired : kFwSuccess;
}

// 0x010A0200 HX_DCMD_CTRL_TTY_LOG_OFF
uint32_t termLogOff(DcmdContext& context) {
    return setTermLogSetting(context, 0);
}

// 0x010A0300 HX_DCMD_CTRL_TTY_LOG_ON
uint32_t termLogOn(DcmdContext& context) {
    return setTermLogSetting(context, 1);
}

// 0x010A0400 HX_DCMD_CTRL_TTY_LOG_OFF_THIS_BOOT
uint32_t termLogOffThisBoot(DcmdContext& context) {
    return setTermLogSetting(context, 2);
}

// 0x01090100 HX_DCMD_CTRL_TTY_CLEAR: the log's text goes.
uint32_t clearTermLog(DcmdContext& context) {
    context.controller["termLog"] = "";
    context.world.markChanged();
    return kFwSuccess;
}

} // namespace

void registerControllerTermLog(DcmdTable& table) {
    table.add(0x010A0100, "HX_DCMD_CTRL_TTY_LOG_GET", &getTermLogSetting);
    table.add(0x010A0200, "HX_DCMD_CTRL_TTY_LOG_OFF", &termLogOff);
    table.add(0x010A0300, "HX_DCMD_CTRL_TTY_LOG_ON", &termLogOn);
    table.add(0x010A0400, "HX_DCMD_CTRL_TTY_LOG_OFF_THIS_BOOT", &termLogOffThisBoot);
    table.add(0x01090100, "HX_DCMD_CTRL_TTY_CLEAR", &clearTermLog);
}

} // namespace sim
