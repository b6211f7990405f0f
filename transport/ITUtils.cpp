#include "transport/ITUtils.h"

#include <cstring>
#include <new>

#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/PellixItDp.h"
#include "transport/abi/LibCmdRecord.h"

int ITUtils::sendLibCommand(uint8_t type, uint8_t cmdType, uint8_t cmd, uint32_t ctrlId, uint16_t devId,
                            void* data, uint32_t size, uint8_t param0, uint32_t* dataSize) {
    PellixItDp* provider = PellixItDp::getInstance(type);
    if (!provider) {
        debugLog(1, "ITUtils: no library provider for type %d", type);
        return kNoRequest;
    }
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = cmdType;
    record.cmd = cmd;
    record.ctrlId = ctrlId;
    record.devId = devId;
    record.dataSize = size;
    record.pData = data;
    record.cmdParam_1b[0] = param0;
    int status = static_cast<int>(provider->processLibCommand(&record));
    if (dataSize)
        *dataSize = record.dataSize;
    return status;
}

int ITUtils::GetPdList(uint8_t type, uint32_t ctrlId, HX_PD_LIST* out) {
    DebugScope scope("ITUtils::GetPdList");
    if (!out)
        return kNoRequest;
    HX_PD_LIST* work = new (std::nothrow) HX_PD_LIST();
    if (!work)
        return kNoRequest;
    int status = sendLibCommand(type, QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, ctrlId, 0, work, HX_PD_LIST_SIZE);
    if (status == 0) {
        uint32_t count = work->count;
        if (count > HX_PD_LIST_MAX_ENTRIES) {
            // The list holds no more; the count must not promise entries beyond it.
            debugLog(1, "ITUtils::GetPdList drive count %u cut to %u", static_cast<unsigned>(count),
                     static_cast<unsigned>(HX_PD_LIST_MAX_ENTRIES));
            count = HX_PD_LIST_MAX_ENTRIES;
            work->count = count;
        }
        // The header and the listed entries, at least one entry.
        uint32_t entries = count ? count : 1;
        std::memcpy(out, work, HX_PD_LIST_HEADER_SIZE + HX_PD_LIST_ENTRY_SIZE * entries);
    }
    delete work;
    return scope.exit(status);
}

int ITUtils::GetEnclListFunc(uint8_t type, HX_ENCL_LIST* buffer, uint32_t ctrlId) {
    DebugScope scope("ITUtils::GetEnclListFunc");
    if (!buffer)
        return kNoRequest;
    std::memset(buffer, 0, HX_ENCL_LIST_SIZE);
    int status =
        sendLibCommand(type, QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, ctrlId, 0, buffer, HX_ENCL_LIST_SIZE);
    if (static_cast<uint32_t>(status) == QV_ERR_INVALID_CTRL)
        CtMessage::print(1, "Invalid controller ID\n");
    return scope.exit(status);
}
