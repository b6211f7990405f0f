// The RAID firmware opcodes the tool sends to an IT adapter through the DCMD
// pass-through: the library answers a fixed set itself from configuration
// pages and requests, in the firmware's record formats, and refuses the rest.
#include <cstdint>

#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvDriveList.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPhy.h"
#include "hbalib/it/QvSystem.h"

namespace {

const uint32_t kDbgDcmd = 0x40000;

struct EmulatedOpcode {
    uint32_t opcode;
    uint32_t (*answer)(QV_LIB_CMD_PARAM* plcp);
};

const EmulatedOpcode kEmulatedOpcodes[] = {
    {0x07010000, &GetPhyConnections},                   // phy connections
    {0x07030000, &GetControllerConnectorInfo},          // connectors
    {0x07040000, &GetSASConfigPageFunc},                // one configuration page
    {0x0C010000, &GetCtrlPcieConfigLaneConnectionInfo}, // PCIe lane connections
    {0x01120600, &StartPhyLoopbackTest},                // phy loop-back test
    {0x01130200, &PrepareForPDFirmwareDownload},        // drive firmware download
    {0x0B010000, &GetOOBStatus},                        // out-of-band register state
    {0x010E0201, &QvRefuseDcmd},                        // manufacturing defaults: not provided
};

} // namespace

uint32_t SendDCMDPassthru(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("SendDCMDPassthru", HbaScopeLines::EntryOnly);
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < sizeof(QV_DCMD_INPUT_S))
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint32_t opcode = static_cast<const QV_DCMD_INPUT_S*>(plcp->pData)->opcode;
    QvDebugLog(kDbgDcmd, "%s Opcode: 0x%x", "SendDCMDPassthru", opcode);
    for (const EmulatedOpcode& row : kEmulatedOpcodes) {
        if (row.opcode == opcode)
            return row.answer(plcp);
    }
    // The firmware's drive-list opcode among them: the library's own list
    // stands in for it inside the library and it never reaches the adapter.
    QvDebugLog(QV_DBG_ERROR, "%s Invalid Opcode (0x%x)", "SendDCMDPassthru", opcode);
    return QV_ERR_INVALID_COMMAND;
}
