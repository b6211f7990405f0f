// Controller-area opcodes: controller information and OEM information.
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "sim/ctrl/OemInfoRecord.h"

namespace sim {

namespace oeminfo {

std::vector<uint8_t> encode(const Json& controller) {
    std::vector<uint8_t> record(kSize, 0);
    ByteWriter out(record);
    const Json empty = Json::object();
    const Json& oem = controller.contains("oem") ? controller["oem"] : empty;
    out.u8(kOemId, number(oem, "oemId"));
    out.u8(kSasDisable, number(oem, "sasDisable"));
    return record;
}

} // namespace oeminfo

namespace {

// 0x01010000 HX_DCMD_CTRL_GET_INFO
uint32_t getControllerInfo(DcmdContext& context) {
    context.reply = ctrlinfo::encode(context.controller);
    return kFwSuccess;
}

// 0x010E8481 HX_DCMD_CTRL_OEM_INFO_GET
uint32_t getOemInfo(DcmdContext& context) {
    context.reply = oeminfo::encode(context.controller);
    return kFwSuccess;
}

} // namespace

void registerControllerArea(DcmdTable& table) {
    table.add(0x01010000, "HX_DCMD_CTRL_GET_INFO", &getControllerInfo);
    table.add(0x010E8481, "HX_DCMD_CTRL_OEM_INFO_GET", &getOemInfo);
}

} // namespace sim
