// The RAID library's data provider: dispatch by parameter kind, and the send
// operations that build library command records and pass-through payloads.
#include "transport/QmxDataProvider.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/ReadLengths.h"
#include "transport/System.h"

namespace {

uint32_t smaller(uint32_t a, uint32_t b) {
    return a < b ? a : b;
}

// A zero-filled payload of header + parts; null when the size overflows or the
// allocation fails.
uint8_t* newPayload(uint32_t header, uint32_t part1, uint32_t part2, uint32_t* size) {
    uint64_t total = static_cast<uint64_t>(header) + part1 + part2;
    if (total > 0xFFFFFFFFu || total > static_cast<uint64_t>(static_cast<size_t>(-1)))
        return nullptr;
    *size = static_cast<uint32_t>(total);
    return new (std::nothrow) uint8_t[static_cast<size_t>(total)]();
}

// The texts of the SCSI statuses a DCDB can return, printed after the call.
void printScsiStatus(uint8_t status) {
    const char* text = nullptr;
    switch (status) {
    case 0:
        return;
    case 2:
        text = "Check condition";
        break;
    case 4:
        text = "Condition met";
        break;
    case 8:
        text = "Busy";
        break;
    case 16:
        text = "Intermediate";
        break;
    case 20:
        text = "Intermediate condition met";
        break;
    case 24:
        text = "Reservation conflict";
        break;
    case 34:
        text = "Command terminated";
        break;
    case 40:
        text = "Task set full";
        break;
    case 48:
        text = "ACA active";
        break;
    default:
        std::printf("Returned SCSI status for the command : 0x%X (Not Defined)\n", status);
        return;
    }
    std::printf("Returned SCSI status for the command : %s\n", text);
}

// The room the caller's buffer is known to have: its size when the caller told
// it, else the length the caller stated (0: unknown).
uint32_t knownRoom(const DpParams* params, uint32_t requestedLength) {
    uint32_t size = params ? params->getBufferSize() : 0;
    return size ? size : requestedLength;
}

// Whether a DCMD-shaped command fits the caller's buffer: a command that moves
// data needs a buffer, and one at least as long as the length sent (the
// stated one or the opcode's default) when the buffer's room is known.
bool dcmdFitsBuffer(uint32_t opcode, uint8_t direction, uint32_t length, uint32_t room, const void* buffer) {
    if (direction == QV_DIR_NONE || length == 0)
        return true;
    if (!buffer) {
        debugLog(1, "PellixDp::Send_QmxFrame DCMD=%lx refused: no buffer for %lu bytes",
                 static_cast<unsigned long>(opcode), static_cast<unsigned long>(length));
        return false;
    }
    if (room != 0 && length > room) {
        debugLog(1,
                 "PellixDp::Send_QmxFrame DCMD=%lx refused: data length %lu exceeds the buffer of %lu bytes",
                 static_cast<unsigned long>(opcode), static_cast<unsigned long>(length),
                 static_cast<unsigned long>(room));
        return false;
    }
    return true;
}

// A read answered with success but fewer bytes than it must hold is a failed
// read: the caller never decodes bytes the firmware did not send.
uint32_t checkDelivered(const char* kind, uint32_t opcode, uint32_t status, uint32_t delivered,
                        uint32_t required) {
    if (status != 0 || delivered >= required)
        return status;
    debugLog(1, "PellixDp::Send_QmxFrame %s=%lx answered %lu of the %lu bytes it must hold", kind,
             static_cast<unsigned long>(opcode), static_cast<unsigned long>(delivered),
             static_cast<unsigned long>(required));
    return kStatusShortRead;
}

bool readsData(uint8_t direction) {
    return direction == QV_DIR_FROM_CTRL || direction == QV_DIR_BOTH;
}

PellixQmxDp* gPellixQmxDp = nullptr;

} // namespace

// ---------------------------------------------------------------------------
// QmxDataProvider

QmxDataProvider::QmxDataProvider() : table(new (std::nothrow) Entry[kMaxEntries]), entryCount(0) {
    SendOperation* kind = nullptr;
    registerSend(kParamsSmp, makeFunctor(kind, *this, &QmxDataProvider::sendSmp));
    registerSend(kParamsNvme, makeFunctor(kind, *this, &QmxDataProvider::sendNvme));
    registerSend(kParamsDcmd, makeFunctor(kind, *this, &QmxDataProvider::sendDcmd));
    registerSend(kParamsDcdb, makeFunctor(kind, *this, &QmxDataProvider::sendDcdb));
    registerSend(kParamsDriver, makeFunctor(kind, *this, &QmxDataProvider::sendDriverCmd));
    registerSend(kParamsStp, makeFunctor(kind, *this, &QmxDataProvider::sendStp));
}

QmxDataProvider::~QmxDataProvider() {
    delete[] table;
    table = nullptr;
}

void QmxDataProvider::registerSend(uint16_t type, const SendOperation& send) {
    if (!table || entryCount >= kMaxEntries)
        return;
    table[entryCount].type = type;
    table[entryCount].send = send;
    ++entryCount;
}

int32_t QmxDataProvider::process(DpParams* params) {
    DebugScope scope("QmxDataProvider::process");
    if (!params || !table) {
        return -1;
    }
    uint32_t type = params->getType();
    // The last registration of a kind wins.
    for (int i = entryCount - 1; i >= 0; --i) {
        if (table[i].type == type) {
            uint32_t status = table[i].send(params);
            return static_cast<int32_t>(status & 0xFFFFu);
        }
    }
    return -1;
}

bool QmxDataProvider::supports(uint16_t type) {
    for (uint8_t i = 0; table && i < entryCount; ++i) {
        if (table[i].type == type)
            return true;
    }
    return false;
}

QmxDataProvider* QmxDataProvider::getInstance(uint8_t kind) {
    if (kind == 0 || kind == 255)
        return PellixQmxDp::getInstance();
    return nullptr;
}

// ---------------------------------------------------------------------------
// PellixDp

PellixDp::PellixDp(const char* libraryName, const char* entryName) : handle(nullptr), entry(nullptr) {
    DebugScope scope("PellixDp::PellixDp");
    System* system = System::getInstance();
    if (system)
        handle = system->loadLibrary(libraryName);
    if (handle)
        entry = reinterpret_cast<QV_PROCESS_LIB_COMMAND>(system->getSymbol(handle, entryName));
    if (entry) {
        // The status is not tested: later commands are sent whatever it was.
        uint8_t initData[QV_INIT_DATA_SIZE] = {};
        QV_LIB_CMD_PARAM record = {};
        record.cmdType = QV_SYSTEM_CMD_TYPE;
        record.cmd = QV_INIT_LIB;
        record.initFlag = 1;
        record.dataSize = sizeof(initData);
        record.pData = initData;
        sendLibCommand(&record);
    }
}

uint32_t PellixDp::sendLibCommand(QV_LIB_CMD_PARAM* record) {
    if (!entry)
        return 1;
    return entry(record);
}

uint32_t PellixDp::sendDcmd(DpParams* params) {
    QmxDpParams* qmx = dynamic_cast<QmxDpParams*>(params);
    return qmx ? Send_QmxFrame(qmx) : static_cast<uint32_t>(-1);
}

uint32_t PellixDp::sendDcdb(DpParams* params) {
    return sendDcmd(params);
}
uint32_t PellixDp::sendStp(DpParams* params) {
    return sendDcmd(params);
}
uint32_t PellixDp::sendSmp(DpParams* params) {
    return sendDcmd(params);
}
uint32_t PellixDp::sendNvme(DpParams* params) {
    return sendDcmd(params);
}

uint32_t PellixDp::sendDriverCmd(DpParams* params) {
    DriverQmxDPParams* driver = dynamic_cast<DriverQmxDPParams*>(params);
    return driver ? sendDriverFrame(driver) : static_cast<uint32_t>(-1);
}

uint32_t PellixDp::Send_QmxFrame(QmxDpParams* params) {
    DebugScope scope("PellixDp::Send_QmxFrame");
    ControllerId* id = params ? params->getControllerId() : nullptr;
    if (!id || !params->hasFrame()) {
        return 1;
    }
    QV_LIB_CMD_PARAM record = {};
    record.ctrlId = libraryCtrlId(id);
    uint8_t frameCmd = params->getFrame()->getU8(0);
    uint32_t status = 1;
    switch (frameCmd) {
    case kFrameCmdLdScsi:
    case kFrameCmdPdScsi:
        status = sendDcdbFrame(params, &record);
        break;
    case kFrameCmdDcmd: {
        DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
        DriverQmxDPParams* driver = dynamic_cast<DriverQmxDPParams*>(params);
        uint32_t requested = dcmd ? dcmd->getRequestedLength() : driver ? driver->getRequestedLength() : 0;
        status = sendDcmdFrame(params, requested, &record);
        break;
    }
    case kFrameCmdSmp: {
        SMPQmxDpParams* smp = dynamic_cast<SMPQmxDpParams*>(params);
        if (smp)
            status = sendSmpFrame(smp, &record);
        break;
    }
    case kFrameCmdStp: {
        StpQmxDpParams* stp = dynamic_cast<StpQmxDpParams*>(params);
        if (stp)
            status = sendStpFrame(stp, &record);
        break;
    }
    case kFrameCmdNvme: {
        NvmeQmxDpParams* nvme = dynamic_cast<NvmeQmxDpParams*>(params);
        if (nvme)
            status = sendNvmeFrame(nvme, &record);
        break;
    }
    default:
        break;
    }
    if (frameCmd != kFrameCmdDcmd)
        records.noteOther(record.ctrlId, frameCmd, flagsDirection(params->getFlags()));
    debugLog(1, "PellixDp::Send_QmxFrame frame command %u retCode=0x%lx", frameCmd,
             static_cast<unsigned long>(status));
    return status;
}

uint32_t PellixDp::sendDcmdFrame(QmxDpParams* params, uint32_t requestedLength, QV_LIB_CMD_PARAM* record) {
    QmxFrame* frame = params->getFrame();
    QV_DCMD_INPUT_S input = {};
    input.dataTransferLength = params->getDataLength();
    input.opcode = frame->getU32(24);
    input.classWord = params->getClassWord();
    input.direction = flagsDirection(params->getFlags());
    for (uint32_t i = 0; i < 3; ++i)
        input.mbox[i] = frame->getU32(28 + 4 * i);
    input.pData = params->getBuffer();
    debugLog(1, "PellixDp::Send_QmxFrame DCMD=%lx mbox.w[0]=%lx mbox.w[1]=%lx mbox.w[2]=%lx",
             static_cast<unsigned long>(input.opcode), static_cast<unsigned long>(input.mbox[0]),
             static_cast<unsigned long>(input.mbox[1]), static_cast<unsigned long>(input.mbox[2]));
    if (!dcmdFitsBuffer(input.opcode, input.direction, input.dataTransferLength,
                        knownRoom(params, requestedLength), input.pData))
        return 1;
    record->cmdType = QV_PASSTHRU_CMD_TYPE;
    record->cmd = QV_DCMD_PASSTHRU;
    record->dataSize = sizeof(input);
    record->pData = &input;
    // The library reads and writes the caller's buffer in place and leaves the
    // count of bytes it moved in the transfer length.
    const uint32_t sentLength = input.dataTransferLength;
    uint32_t status = 0;
    if (params->isFromFirmware() || !records.answer(record->ctrlId, &input)) {
        // A short answer leaves the caller's buffer as a failed read does: as it was.
        const bool reads = readsData(input.direction) && input.pData && sentLength;
        std::unique_ptr<uint8_t[]> before(reads ? new (std::nothrow) uint8_t[sentLength] : nullptr);
        if (before)
            std::memcpy(before.get(), input.pData, sentLength);
        status = sendLibCommand(record);
        if (reads) {
            uint8_t* data = static_cast<uint8_t*>(input.pData);
            const uint32_t delivered = smaller(input.dataTransferLength, sentLength);
            status = checkDelivered("DCMD", input.opcode, status, delivered,
                                    readlengths::dcmdRequired(input.opcode, input.mbox[0], input.mbox[1],
                                                              input.direction == QV_DIR_BOTH, data, delivered,
                                                              sentLength));
            if (status == kStatusShortRead) {
                if (before)
                    std::memcpy(data, before.get(), sentLength);
                else
                    std::memset(data, 0, delivered);
            }
        }
        records.noteDcmd(record->ctrlId, input, sentLength, status);
    }
    DcmdQmxDpParams* dcmd = dynamic_cast<DcmdQmxDpParams*>(params);
    if (dcmd)
        dcmd->setTransferredLength(input.dataTransferLength);
    return status;
}

uint32_t PellixDp::sendDcdbFrame(QmxDpParams* params, QV_LIB_CMD_PARAM* record) {
    QmxFrame* frame = params->getFrame();
    uint32_t length = params->getDataLength();
    uint8_t* buffer = static_cast<uint8_t*>(params->getBuffer());
    uint8_t direction = flagsDirection(params->getFlags());
    if (length && !buffer)
        return 1;
    uint32_t size = 0;
    uint8_t* payload = newPayload(QV_DCDB_HEADER_SIZE, length, 0, &size);
    if (!payload)
        return 1;
    uint8_t frameCmd = frame->getU8(0);
    uint16_t target = frame->getU8(4);
    uint8_t cdbLength = frame->getU8(6);
    if (cdbLength > DcdbQmxDpParams::kMaxCdb)
        cdbLength = DcdbQmxDpParams::kMaxCdb;
    storeLe16(payload + QV_DCDB_TARGET, target);
    payload[QV_DCDB_IS_PD] = frameCmd == kFrameCmdPdScsi ? 1 : 0;
    payload[QV_DCDB_LUN] = frame->getU8(5);
    payload[QV_DCDB_DIRECTION] = direction;
    storeLe16(payload + QV_DCDB_TIMEOUT, params->getTimeout());
    payload[QV_DCDB_CDB_LENGTH] = cdbLength;
    std::memcpy(payload + QV_DCDB_CDB, frame->getFrame() + 32, cdbLength);
    storeLe32(payload + QV_DCDB_DATA_LENGTH, length);
    if ((direction & 1) && length)
        std::memcpy(payload + QV_DCDB_HEADER_SIZE, buffer, length);
    record->cmdType = QV_PASSTHRU_CMD_TYPE;
    record->cmd = QV_SCSI_PASSTHRU;
    record->devId = target;
    record->dataSize = size;
    record->pData = payload;
    uint32_t status = sendLibCommand(record);
    printScsiStatus(payload[QV_DCDB_SCSI_STATUS]);
    // The data comes back whatever the status and direction, never more than the buffer.
    uint32_t back = smaller(loadLe32(payload + QV_DCDB_DATA_LENGTH), length);
    // Only an answer with GOOD status is data; sense data is the caller's to read.
    // A short answer reaches the caller as a failed read: its buffer untouched.
    if (direction == QV_DIR_FROM_CTRL && length && payload[QV_DCDB_SCSI_STATUS] == 0)
        status = checkDelivered("CDB", payload[QV_DCDB_CDB], status, back,
                                readlengths::scsiRequired(payload + QV_DCDB_CDB, cdbLength,
                                                          payload + QV_DCDB_HEADER_SIZE, back, length));
    if (status == kStatusShortRead)
        back = 0;
    if (back)
        std::memcpy(buffer, payload + QV_DCDB_HEADER_SIZE, back);
    if (DcdbQmxDpParams* dcdb = dynamic_cast<DcdbQmxDpParams*>(params))
        dcdb->setTransferredLength(back);
    delete[] payload;
    return status;
}

uint32_t PellixDp::sendSmpFrame(SMPQmxDpParams* params, QV_LIB_CMD_PARAM* record) {
    uint32_t responseLength = params->getResponseLength();
    uint32_t requestLength = params->getRequestLength();
    uint8_t direction = flagsDirection(params->getFlags());
    uint32_t size = 0;
    uint8_t* payload =
        newPayload(QV_SMP_HEADER_SIZE + QV_SMP_TRAILER_SIZE, responseLength, requestLength, &size);
    if (!payload)
        return 1;
    storeLe64(payload + QV_SMP_SAS_ADDRESS, params->getSasAddress());
    payload[QV_SMP_DIRECTION] = direction;
    storeLe32(payload + QV_SMP_RESPONSE_LENGTH, responseLength);
    storeLe32(payload + QV_SMP_REQUEST_LENGTH, requestLength);
    if ((direction & 1) && responseLength) {
        if (!params->getRequestBuffer()) {
            delete[] payload;
            return 1;
        }
        std::memcpy(payload + QV_SMP_HEADER_SIZE + responseLength, params->getRequestBuffer(), requestLength);
    }
    record->cmdType = QV_PASSTHRU_CMD_TYPE;
    record->cmd = QV_SMP_PASSTHRU;
    record->dataSize = size;
    record->pData = payload;
    uint32_t status = sendLibCommand(record);
    if (status == 0 && params->getResponseBuffer()) {
        uint32_t back = smaller(loadLe32(payload + QV_SMP_RESPONSE_LENGTH), responseLength);
        const uint8_t* response = payload + QV_SMP_HEADER_SIZE;
        const uint8_t* request = static_cast<const uint8_t*>(params->getRequestBuffer());
        const uint8_t function = request && requestLength > 1 ? request[1] : 0;
        status = checkDelivered("SMP", function, status, back,
                                readlengths::smpRequired(function, response, back, responseLength));
        if (status == 0)
            std::memcpy(params->getResponseBuffer(), response, back);
    }
    delete[] payload;
    return status;
}

uint32_t PellixDp::sendStpFrame(StpQmxDpParams* params, QV_LIB_CMD_PARAM* record) {
    QmxFrame* frame = params->getFrame();
    uint32_t length = params->getDataLength();
    uint32_t fisLength = params->getFisLength();
    uint8_t* buffer = static_cast<uint8_t*>(params->getBuffer());
    uint8_t direction = flagsDirection(params->getFlags());
    uint32_t size = 0;
    uint8_t* payload = newPayload(QV_STP_HEADER_SIZE + QV_STP_TRAILER_SIZE, fisLength, length, &size);
    if (!payload)
        return 1;
    payload[QV_STP_TARGET] = frame->getU8(4);
    payload[QV_STP_DIRECTION] = direction;
    storeLe32(payload + QV_STP_FLAGS, frame->getU32(44));
    std::memcpy(payload + QV_STP_FIS, frame->getFrame() + 24, QV_STP_FIS_MAX);
    storeLe32(payload + QV_STP_FIS_LENGTH, fisLength);
    storeLe32(payload + QV_STP_DATA_LENGTH, length);
    uint8_t* data = payload + QV_STP_HEADER_SIZE + fisLength;
    if (direction == QV_DIR_TO_CTRL && length) {
        if (!buffer) {
            delete[] payload;
            return 1;
        }
        std::memcpy(data, buffer, length);
    }
    record->cmdType = QV_PASSTHRU_CMD_TYPE;
    record->cmd = QV_STP_PASSTHRU;
    record->dataSize = size;
    record->pData = payload;
    uint32_t status = sendLibCommand(record);
    if (status == 0 && buffer) {
        uint32_t back = smaller(loadLe32(payload + QV_STP_DATA_LENGTH), length);
        if (readsData(direction) && length)
            status = checkDelivered("STP", payload[QV_STP_FIS + 2], status, back,
                                    readlengths::stpRequired(payload + QV_STP_FIS, fisLength, length));
        if (status == 0)
            std::memcpy(buffer, data, back);
    }
    delete[] payload;
    return status;
}

uint32_t PellixDp::sendNvmeFrame(NvmeQmxDpParams* params, QV_LIB_CMD_PARAM* record) {
    QmxFrame* frame = params->getFrame();
    uint32_t length = params->getDataLength();
    uint8_t* buffer = static_cast<uint8_t*>(params->getBuffer());
    uint8_t direction = flagsDirection(params->getFlags());
    if (length && !buffer)
        return 1;
    uint32_t size = 0;
    uint8_t* payload = newPayload(QV_NVME_HEADER_SIZE, length, 0, &size);
    if (!payload)
        return 1;
    uint16_t target = frame->getU16(4);
    storeLe16(payload + QV_NVME_TARGET, target);
    payload[QV_NVME_DIRECTION] = direction;
    storeLe16(payload + QV_NVME_TIMEOUT, params->getTimeout());
    storeLe16(payload + QV_NVME_COMMAND_LENGTH, QV_NVME_COMMAND_SIZE);
    // The command is bytes 4..67 of the request block, as far as the block reaches.
    const uint8_t* request = static_cast<const uint8_t*>(params->getRequestBlock());
    uint32_t requestSize = params->getRequestSize();
    if (request && requestSize > 4)
        std::memcpy(payload + QV_NVME_COMMAND, request + 4, smaller(requestSize - 4, QV_NVME_COMMAND_SIZE));
    storeLe16(payload + QV_NVME_VALUE, params->getNvmeValue());
    storeLe32(payload + QV_NVME_DATA_LENGTH, length);
    if ((direction & 1) && length)
        std::memcpy(payload + QV_NVME_HEADER_SIZE, buffer, length);
    record->cmdType = QV_PASSTHRU_CMD_TYPE;
    record->cmd = QV_NVME_PASSTHRU;
    record->devId = target;
    record->dataSize = size;
    record->pData = payload;
    uint32_t status = sendLibCommand(record);
    if (status == 0 && length) {
        uint32_t back = smaller(loadLe32(payload + QV_NVME_DATA_LENGTH), length);
        if (readsData(direction))
            status = checkDelivered(
                "NVMe", payload[QV_NVME_COMMAND], status, back,
                readlengths::nvmeRequired(payload + QV_NVME_COMMAND, QV_NVME_COMMAND_SIZE, length));
        if (status == 0)
            std::memcpy(buffer, payload + QV_NVME_HEADER_SIZE, back);
    }
    delete[] payload;
    return status;
}

uint32_t PellixDp::sendDriverFrame(DriverQmxDPParams* params) {
    DebugScope scope("PellixDp::sendDriverFrame");
    if (!params || !params->getControllerId()) {
        return 1;
    }
    QV_DCMD_INPUT_S input = {};
    input.dataTransferLength = params->getDataLength();
    input.opcode = params->getOpcode();
    input.classWord = params->getOpcode() & 0xFFFF0000u;
    input.direction = flagsDirection(params->getFlags());
    input.mbox[0] = params->getMboxWord0();
    input.mbox[1] = params->getMboxWord1();
    input.mbox[2] = params->getMboxWord2();
    input.pData = params->getBuffer();
    uint32_t status = 1;
    if (dcmdFitsBuffer(input.opcode, input.direction, input.dataTransferLength,
                       knownRoom(params, params->getRequestedLength()), input.pData)) {
        QV_LIB_CMD_PARAM record = {};
        record.cmdType = QV_PASSTHRU_CMD_TYPE;
        record.cmd = QV_DCMD_PASSTHRU;
        record.ctrlId = libraryCtrlId(params->getControllerId());
        record.dataSize = sizeof(input);
        record.pData = &input;
        status = sendLibCommand(&record);
        records.dropController(record.ctrlId);
    }
    return status;
}

uint32_t PellixDp::sendExitCommand() {
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = QV_EXIT_LIB;
    return sendLibCommand(&record);
}

int32_t PellixDp::unloadLibrary() {
    DebugScope scope("PellixDp::unloadLibrary");
    if (!handle) {
        return 0;
    }
    records.clear();
    uint32_t status = sendExitCommand();
    if (status != 0) {
        return static_cast<int32_t>(status);
    }
    System* system = System::getInstance();
    if (!system) {
        return -1;
    }
    int32_t result = system->unloadLibrary(handle);
    // Nothing may call into a closed library.
    handle = nullptr;
    entry = nullptr;
    return result;
}

// ---------------------------------------------------------------------------

PellixQmxDp* PellixQmxDp::getInstance() {
    if (!gPellixQmxDp)
        gPellixQmxDp = new (std::nothrow) PellixQmxDp();
    return gPellixQmxDp;
}
