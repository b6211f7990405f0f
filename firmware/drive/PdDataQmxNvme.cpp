// NVMe Identify Controller data through the controller's NVMe pass-through,
// and the unit serial number of a drive behind a host bus adapter through the
// HBA library.
#include <cctype>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DpParams.h"
#include "transport/PellixItDp.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

enum : uint32_t {
    kNvmeRequestSize = 212,
    kNvmeIdentifySize = 4096,
    kNvmeTimeout = 50,
    kSerialDataSize = 319,
    kSerialAnswerOffset = 64,
    kSerialAnswerRoom = 255,
    kSerialLengthOffset = 60,
};

} // namespace

uint32_t PdDataQmx::getNVMeIdentityData(void* buffer) {
    debugLog(4, "PdDataQmx::getNVMeIdentityData  Drive deviceID=%d ", logDeviceId());
    if (!controller || !buffer)
        return kPdFailure;
    uint8_t* request = new (std::nothrow) uint8_t[kNvmeRequestSize];
    if (!request)
        return kPdFailure;
    std::memset(request, 0, kNvmeRequestSize);
    request[0] = 0x01;
    request[1] = 0x40;
    request[2] = 0x00;
    request[3] = 0x30;
    request[4] = 0x06;  // Identify
    request[44] = 0x01; // CNS 1: Identify Controller
    NvmeQmxDpParams params(kFrameCmdNvme, static_cast<uint8_t>(logDeviceId()), kNvmeRequestSize, request,
                           kNvmeIdentifySize, buffer, kDirFromCtrl, 0, 0, 0, kNvmeTimeout, 0);
    uint32_t status = static_cast<uint32_t>(controller->execute(&params));
    debugLog(4, "PdDataQmx::getNVMeIdentityData  ret with %d ", static_cast<int>(status));
    delete[] request;
    return status;
}

int32_t PdDataQmx::qvReadUnitSerialPage(char* text) {
    DebugScope scope("(PdDataQmx::qvReadUnitSerialPage) ");
    if (!text)
        return -1;
    std::memset(text, 0, 32);
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    if (!id || (id->getType() != kLibTypeIt && id->getType() != kLibTypeIr3))
        return 0;
    PellixItDp* provider = PellixItDp::getInstance(id->getType());
    if (!provider)
        return -1;
    uint8_t* data = new (std::nothrow) uint8_t[kSerialDataSize];
    if (!data)
        return -1;
    std::memset(data, 0, kSerialDataSize);
    uint16_t target = static_cast<uint16_t>(idDeviceId() & 0xFF);
    std::memcpy(data, &target, sizeof(target));
    data[3] = 0;  // LUN
    data[4] = 2;  // from the device
    data[11] = 6; // CDB length
    const uint8_t cdb[6] = {0x12, 0x01, 0x80, 0x00, 0x20, 0x00};
    std::memcpy(data + 12, cdb, sizeof(cdb));
    uint32_t room = kSerialAnswerRoom;
    std::memcpy(data + kSerialLengthOffset, &room, sizeof(room));
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_PASSTHRU_CMD_TYPE;
    record.cmd = QV_SCSI_PASSTHRU;
    record.ctrlId = libraryCtrlId(id);
    record.dataSize = kSerialDataSize;
    record.pData = data;
    uint32_t status = provider->processLibCommand(&record);
    if (status != 0) {
        delete[] data;
        return static_cast<int32_t>(status);
    }
    // The library's answer length is checked against the room it was given.
    uint32_t answered = ByteReader(data, kSerialDataSize).u32(kSerialLengthOffset);
    if (answered > kSerialAnswerRoom)
        answered = kSerialAnswerRoom;
    uint8_t answer[256];
    std::memset(answer, 0, sizeof(answer));
    std::memcpy(answer, data + kSerialAnswerOffset, answered);
    delete[] data;
    uint32_t pageLength = (static_cast<uint32_t>(answer[2]) << 8) | answer[3];
    if (answer[1] == 0x80) {
        size_t used = 0;
        for (uint32_t i = 4; i < 4 + pageLength && i <= 23; ++i) {
            if (std::isprint(answer[i]))
                text[used++] = static_cast<char>(answer[i]);
        }
    } else {
        std::strcpy(text, "N/A");
    }
    if (text[0])
        trimSpaces(text);
    return 0;
}
