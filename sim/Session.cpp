// The simulated RAID controller library's command handling. Order for every
// call: the initialisation gate, the record's own checks (sizes, pointers, the
// DCMD against the opcode table), faults, the controller lookup, the command.
#include "sim/Session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sim/Dcmd.h"
#include "sim/DriveIndex.h"
#include "sim/Journal.h"
#include "sim/LittleEndian.h"
#include "sim/OpcodeRules.h"
#include "sim/Passthru.h"
#include "sim/SimStatus.h"
#include "sim/WorldCheck.h"
#include "sim/ctrl/CtrlInfoRecord.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace sim {

namespace {

// The limit passed when no fault shortens the data; in deliver's minimum it leaves the reply size
// and the caller's room to decide.
const uint32_t kNoLimit = 0xFFFFFFFFu;

// A call refused for a reason: on standard error and in its journal line, alike.
void refuse(Json& journal, const std::string& error) {
    reportReason(error);
    journal["error"] = readableBytes(error);
}

// Whether the caller's memory holds size bytes at data. Only the sanitizer
// build can see it; elsewhere the request's own sizes are all there is.
bool areaIsAddressable(const void* data, size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    // A null pointer or a size of 0 passes here, so that the later checks can answer a null
    // pointer with their own status.
    return !data || size == 0 || __asan_region_is_poisoned(const_cast<void*>(data), size) == nullptr;
#else
    (void)data;
    (void)size;
    return true;
#endif
}

// Copies at most min(reply, room, limit) bytes; the count copied.
uint32_t deliver(void* destination, uint32_t room, const std::vector<uint8_t>& reply, uint32_t limit) {
    // With a reply of 96 bytes, room for 64 and a limit of 16, n is 16. The minimum is taken as
    // size_t first, so a large reply size is not cut before it is compared.
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(reply.size(), std::min(room, limit)));
    if (n && destination)
        std::memcpy(destination, reply.data(), n);
    return n;
}

} // namespace

// Everything a pass-through record carries, parsed and checked.
struct ParsedCall {
    bool isDcmd = false;
    // Points into the caller's record, not to a copy: runDcmd delivers through its pData and
    // writes the returned length back into it. It must not be kept beyond the call.
    QV_DCMD_INPUT_S* dcmdInput = nullptr;
    DcmdRequest dcmd;
    PassRequest pass;
    uint8_t* payload = nullptr;
    uint32_t dataOffset = 0;        // where the data (or response) area starts
    uint32_t lengthFieldOffset = 0; // the payload field that says how much came back
};

namespace {

// The drive-security key group (create, key id, verify, rekey, escrow, ...).
bool carriesSecret(uint32_t opcode) {
    // Only the upper 16 bits choose the group: 0x01150300 masked gives 0x01150000 and matches,
    // while 0x01160300 does not.
    return (opcode & 0xFFFF0000u) == 0x01150000u;
}

// Fills parsed.dcmd from the caller's input and refuses a call that breaks its opcode's rule. Any
// status but QV_SUCCESS makes runCall return at once, before faults and handlers are looked at.
uint32_t parseDcmd(QV_LIB_CMD_PARAM* record, ParsedCall& parsed, Json& journal) {
    if (!record->pData)
        return QV_ERR_NULL_POINTER;
    // The size has to be tested before the cast below, since each field of the input is read from
    // the caller's memory.
    if (record->dataSize < sizeof(QV_DCMD_INPUT_S))
        return QV_ERR_INCORRECT_DATA_SIZE;
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(record->pData);
    parsed.isDcmd = true;
    parsed.dcmdInput = input;
    DcmdRequest& request = parsed.dcmd;
    request.ctrlId = record->ctrlId;
    request.opcode = input->opcode;
    for (int i = 0; i < 3; ++i)
        request.mbox[i] = input->mbox[i];
    request.direction = input->direction;
    request.length = input->dataTransferLength;
    // The fields are journaled before the rule is checked, so the line of a refused call still
    // shows what was sent.
    journal["opcode"] = hex32(input->opcode);
    journal["mbox"] = {input->mbox[0], input->mbox[1], input->mbox[2]};
    journal["dir"] = input->direction;
    journal["length"] = input->dataTransferLength;
    journal["classWord"] = hex32(input->classWord);
    OpcodeRule rule = lookupOpcodeRule(input->opcode);
    std::string mismatch = checkOpcodeRule(rule, input->direction, input->dataTransferLength, input->pData);
    if (!mismatch.empty()) {
        journal["check"] = mismatch;
        return kSimOpcodeMismatch;
    }
    // The data area is exactly dataTransferLength bytes, whatever the opcode's
    // usual length: nothing is read or written beyond it.
    if (input->direction != 0 && !areaIsAddressable(input->pData, input->dataTransferLength)) {
        journal["check"] = "data area smaller than the length " + std::to_string(input->dataTransferLength);
        return kSimDataAreaMismatch;
    }
    // Bit 0 of the direction means data to the controller, bit 1 data from it; a direction of 3
    // passes both this test and the one in runDcmd. The bytes are copied, so a reply written to
    // the same buffer later leaves request.in unchanged.
    if ((request.direction & 1) && request.length) {
        request.in.assign(static_cast<uint8_t*>(input->pData),
                          static_cast<uint8_t*>(input->pData) + request.length);
        // The bytes a command sends (spare records, spin-up lists, ...); of a
        // record that carries a key, a pass phrase or a key id, the length alone.
        journal["in"] = carriesSecret(input->opcode) ? std::to_string(request.in.size()) + " bytes"
                                                     : toHex(request.in.data(), request.in.size());
    }
    return QV_SUCCESS;
}

// Each case reads its header, then sets where the data area starts, which field takes the returned
// length and how many bytes the layout needs. The code after the switch checks that total against
// dataSize once for the four kinds.
uint32_t parsePassthru(QV_LIB_CMD_PARAM* record, ParsedCall& parsed, Json& journal) {
    if (!record->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* payload = static_cast<uint8_t*>(record->pData);
    uint32_t size = record->dataSize;
    ByteReader in(payload, size);
    PassRequest& request = parsed.pass;
    parsed.payload = payload;
    // Kept in 64 bits because the lengths come from the caller: a length of 0xFFFFFFFF plus a
    // header would wrap to a small number in 32 bits and pass the size test.
    uint64_t needed = 0;
    switch (record->cmd) {
    case QV_SCSI_PASSTHRU: {
        if (size < QV_DCDB_HEADER_SIZE)
            return QV_ERR_INCORRECT_DATA_SIZE;
        request.kind = PassKind::Scsi;
        request.target = static_cast<uint16_t>(in.u16(QV_DCDB_TARGET));
        // Only the value 1 selects a physical drive; any other value makes the target a virtual
        // drive's id.
        request.physical = in.u8(QV_DCDB_IS_PD) == 1;
        request.lun = static_cast<uint8_t>(in.u8(QV_DCDB_LUN));
        request.direction = static_cast<uint8_t>(in.u8(QV_DCDB_DIRECTION));
        // The length byte can say up to 255, but no more than 16 bytes of CDB are taken.
        size_t cdbLength = std::min<size_t>(in.u8(QV_DCDB_CDB_LENGTH), 16);
        request.command = in.bytes(QV_DCDB_CDB, cdbLength);
        request.length = static_cast<uint32_t>(in.u32(QV_DCDB_DATA_LENGTH));
        parsed.dataOffset = QV_DCDB_HEADER_SIZE;
        parsed.lengthFieldOffset = QV_DCDB_DATA_LENGTH;
        needed = static_cast<uint64_t>(QV_DCDB_HEADER_SIZE) + request.length;
        journal["target"] = request.target;
        journal["pd"] = request.physical;
        journal["lun"] = request.lun;
        journal["cdb"] = toHex(request.command.data(), request.command.size());
        journal["timeout"] = in.u16(QV_DCDB_TIMEOUT);
        break;
    }
    case QV_SMP_PASSTHRU: {
        if (size < QV_SMP_HEADER_SIZE)
            return QV_ERR_INCORRECT_DATA_SIZE;
        request.kind = PassKind::Smp;
        request.sasAddress = in.u64(QV_SMP_SAS_ADDRESS);
        request.direction = static_cast<uint8_t>(in.u8(QV_SMP_DIRECTION));
        request.length = static_cast<uint32_t>(in.u32(QV_SMP_RESPONSE_LENGTH));
        uint32_t requestLength = static_cast<uint32_t>(in.u32(QV_SMP_REQUEST_LENGTH));
        needed =
            static_cast<uint64_t>(QV_SMP_HEADER_SIZE) + request.length + requestLength + QV_SMP_TRAILER_SIZE;
        // The request frame lies behind the response area, so its place depends on request.length.
        // Testing the total here, before the frame is read, also ensures that the offset below
        // stays within size and cannot wrap.
        if (needed > size)
            return QV_ERR_INCORRECT_DATA_SIZE;
        request.command = in.bytes(QV_SMP_HEADER_SIZE + request.length, requestLength);
        parsed.dataOffset = QV_SMP_HEADER_SIZE;
        parsed.lengthFieldOffset = QV_SMP_RESPONSE_LENGTH;
        // Needs 19 characters: the prefix 0x, 16 digits and the closing zero.
        char address[24];
        std::snprintf(address, sizeof(address), "0x%016llX",
                      static_cast<unsigned long long>(request.sasAddress));
        journal["sasAddress"] = address;
        journal["requestLength"] = requestLength;
        journal["responseLength"] = request.length;
        journal["request"] = toHex(request.command.data(), request.command.size());
        break;
    }
    case QV_STP_PASSTHRU: {
        if (size < QV_STP_HEADER_SIZE)
            return QV_ERR_INCORRECT_DATA_SIZE;
        request.kind = PassKind::Stp;
        request.target = static_cast<uint16_t>(in.u8(QV_STP_TARGET));
        request.direction = static_cast<uint8_t>(in.u8(QV_STP_DIRECTION));
        uint32_t fisLength = static_cast<uint32_t>(in.u32(QV_STP_FIS_LENGTH));
        // No more than QV_STP_FIS_MAX bytes are kept as the command, while the layout below counts
        // the full fisLength that the caller gave.
        request.command = in.bytes(QV_STP_FIS, std::min<uint32_t>(fisLength, QV_STP_FIS_MAX));
        request.length = static_cast<uint32_t>(in.u32(QV_STP_DATA_LENGTH));
        needed = static_cast<uint64_t>(QV_STP_HEADER_SIZE) + fisLength + request.length + QV_STP_TRAILER_SIZE;
        // The sum may wrap for a huge fisLength. The 64-bit total is then larger than size, and
        // the call is refused before this offset is used.
        parsed.dataOffset = QV_STP_HEADER_SIZE + fisLength;
        parsed.lengthFieldOffset = QV_STP_DATA_LENGTH;
        journal["target"] = request.target;
        journal["fis"] = toHex(request.command.data(), request.command.size());
        journal["fisLength"] = fisLength;
        journal["stpFlags"] = hex32(static_cast<uint32_t>(in.u32(QV_STP_FLAGS)));
        break;
    }
    case QV_NVME_PASSTHRU: {
        if (size < QV_NVME_HEADER_SIZE)
            return QV_ERR_INCORRECT_DATA_SIZE;
        request.kind = PassKind::Nvme;
        request.target = static_cast<uint16_t>(in.u16(QV_NVME_TARGET));
        request.direction = static_cast<uint8_t>(in.u8(QV_NVME_DIRECTION));
        request.command = in.bytes(QV_NVME_COMMAND, QV_NVME_COMMAND_SIZE);
        request.length = static_cast<uint32_t>(in.u32(QV_NVME_DATA_LENGTH));
        needed = static_cast<uint64_t>(QV_NVME_HEADER_SIZE) + request.length;
        parsed.dataOffset = QV_NVME_HEADER_SIZE;
        parsed.lengthFieldOffset = QV_NVME_DATA_LENGTH;
        journal["target"] = request.target;
        // An empty command is journaled as opcode 0, because its first byte cannot be read.
        journal["nvmeOpcode"] = request.command.empty() ? 0 : request.command[0];
        journal["commandLength"] = in.u16(QV_NVME_COMMAND_LENGTH);
        journal["nvmeValue"] = in.u16(QV_NVME_VALUE);
        journal["timeout"] = in.u16(QV_NVME_TIMEOUT);
        break;
    }
    default:
        return QV_ERR_INVALID_COMMAND;
    }
    journal["dir"] = request.direction;
    journal["length"] = request.length;
    // Both the read below and the writes in runPassthru rely on this test: once it has passed, the
    // data area from dataOffset for request.length bytes lies inside the payload.
    if (needed > size)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if ((request.direction & 1) && request.length)
        request.in = in.bytes(parsed.dataOffset, request.length);
    return QV_SUCCESS;
}

} // namespace

// The one session of the process, built on first use; callers share its world, its faults and its
// initialised flag.
Session& Session::instance() {
    static Session session;
    return session;
}

// Runs one call from start to end under the mutex, so calls from several threads go one after
// another. A null record, a refusal and a standard exception all end as a status with a journal
// line.
uint32_t Session::process(QV_LIB_CMD_PARAM* record) {
    std::lock_guard<std::mutex> guard(mutex);
    Json journal = Json::object();
    // Raised under the mutex, so the numbers follow the order in which calls are handled; a null
    // record uses one up too.
    journal["seq"] = ++sequence;
    uint32_t status;
    if (!record) {
        journal["name"] = "null record";
        status = QV_ERR_NULL_POINTER;
    } else {
        journal["type"] = record->cmdType;
        journal["cmd"] = record->cmd;
        journal["name"] = commandName(record->cmdType, record->cmd);
        journal["ctrl"] = record->ctrlId;
        journal["dataSize"] = record->dataSize;
        // Standard exceptions stop here and become a status instead of reaching the caller. When
        // one comes out of runCall, dispatch has already abandoned the world.
        try {
            if (!areaIsAddressable(record->pData, record->dataSize)) {
                journal["check"] = "data area smaller than dataSize " + std::to_string(record->dataSize);
                status = kSimDataAreaMismatch;
            } else {
                status = dispatch(record, journal);
            }
        } catch (const std::exception& e) {
            reportReason(std::string("internal error: ") + e.what());
            journal["error"] = readableBytes(e.what());
            status = QV_ERR_INVALID_COMMAND;
        }
    }
    journal["status"] = status;
    // Written while the mutex is still held, which keeps the journal lines of this session in the
    // order of their seq.
    appendJournal(journal);
    return status;
}

uint32_t Session::dispatch(QV_LIB_CMD_PARAM* record, Json& journal) {
    // Initialisation has to come before the gate below, as it is the call that opens it.
    if (record->cmdType == QV_SYSTEM_CMD_TYPE && record->cmd == QV_INIT_LIB)
        return initLibrary(record, journal);
    if (!initialised)
        return QV_ERR_LIB_NOT_INITIALIZED;
    bool isExit = record->cmdType == QV_SYSTEM_CMD_TYPE && record->cmd == QV_EXIT_LIB;
    // Exit is handled before takeWorld: it closes the world rather than working on it, so it
    // succeeds even when the world file could not be read again.
    if (isExit) {
        CallKey key;
        key.type = record->cmdType;
        key.cmd = record->cmd;
        FaultAction fault = faults.match(key);
        if (fault.matched)
            journal["fault"] = fault.label;
        // An answer-only fault returns before exitLibrary, so the world stays open and later calls
        // still pass the gate. A fault that only sets a status lets the exit happen and then
        // replaces its result.
        if (fault.answerOnly) {
            journal["note"] = "the library stays initialised";
            return fault.status;
        }
        uint32_t status = exitLibrary();
        return fault.hasStatus ? fault.status : status;
    }
    // Every other call reads the world: it is locked for this call only, and
    // read again when another run has changed it since.
    std::string error;
    if (!takeWorld(journal, &error)) {
        refuse(journal, error);
        return kLibInitFailed;
    }
    uint32_t status;
    try {
        // Lives only inside this try block, so it has ended before the world is released below or
        // abandoned in the handler.
        DriveIndexScope indexed;
        status = runCall(record, journal);
    } catch (...) {
        world.abandon(); // half-made changes are never written
        throw;
    }
    error.clear();
    // The world is released whatever status the command returned, so changes made before a failing
    // status are not dropped. Only an exception or a failed release abandons them.
    if (!world.release(&error)) {
        // Nothing was written (refused, a full disk, memory short, ...): the
        // call fails as on a world that became unusable, its change is
        // dropped, and the next call reads the file's world again.
        reportReason(error);
        world.abandon();
        return kLibInitFailed;
    }
    if (!error.empty())
        reportReason(error); // written; a later step failed
    return status;
}

// Locks the world for one call and checks it again if it was read anew. When it returns false,
// dispatch does not call release, so a world that fails the check is abandoned here.
bool Session::takeWorld(Json& journal, std::string* error) {
    bool reloaded = false;
    bool acquired = world.acquire(error, &reloaded);
    // Indexes built over the earlier lists would refer to drives that are gone. They are dropped
    // after a failed acquire as well, as the state of the lists is then not relied on.
    if (!acquired || reloaded)
        forgetDriveIndexes(); // the drive lists are new ones
    if (!acquired)
        return false;
    if (!reloaded)
        return true;
    journal["reloaded"] = true;
    // Also reloads the fault list, so it has to run before runCall matches the call against the
    // faults.
    if (!validateWorld(error)) {
        world.abandon();
        return false;
    }
    return true;
}

// Parses the record, matches it against the faults, finds the controller and runs the command. A
// malformed pass-through record returns from the parser, so no fault is matched for it.
uint32_t Session::runCall(QV_LIB_CMD_PARAM* record, Json& journal) {
    ParsedCall parsed;
    if (record->cmdType == QV_PASSTHRU_CMD_TYPE) {
        uint32_t status = record->cmd == QV_DCMD_PASSTHRU ? parseDcmd(record, parsed, journal)
                                                          : parsePassthru(record, parsed, journal);
        if (status != QV_SUCCESS)
            return status;
    }

    CallKey key;
    key.type = record->cmdType;
    key.cmd = record->cmd;
    key.ctrlId = record->ctrlId;
    // Only a DCMD puts an opcode and mailbox words into the key; for other calls these keep their
    // defaults.
    if (parsed.isDcmd) {
        key.isDcmd = true;
        key.opcode = parsed.dcmd.opcode;
        std::copy(parsed.dcmd.mbox, parsed.dcmd.mbox + 3, key.mbox);
    }
    FaultAction fault = faults.match(key);
    if (fault.matched)
        journal["fault"] = fault.label;
    // Returns before the controller is looked up, so such a fault can answer for a controller that
    // does not exist, and the command changes nothing.
    if (fault.answerOnly)
        return fault.status;
    // A short-data fault cuts only what is delivered: with a shortLength of 16 the handler still
    // builds its whole reply and the caller gets at most 16 bytes.
    uint32_t limit = fault.shortData ? fault.shortLength : kNoLimit;

    uint32_t status;
    if (record->cmdType == QV_SYSTEM_CMD_TYPE) {
        if (record->cmd == QV_GET_CTRL_LIST)
            status = controllerList(record, limit);
        else
            status = QV_ERR_INVALID_COMMAND;
    } else {
        // An unknown controller returns straight from here, so a fault's status does not replace
        // QV_ERR_INVALID_CTRL.
        Json* controller = world.findController(record->ctrlId);
        if (!controller)
            return QV_ERR_INVALID_CTRL;
        if (record->cmdType == QV_CTRL_CMD_TYPE && record->cmd == QV_GET_CTRL_INFO)
            status = controllerInfo(record, *controller, limit);
        else if (record->cmdType == QV_CTRL_CMD_TYPE && record->cmd == QV_GET_PCI_INFO)
            status = pciInfo(record, *controller, limit);
        else if (record->cmdType == QV_CTRL_CMD_TYPE && record->cmd == QV_GET_DRIVER_INFO)
            status = driverInfo(record, *controller, limit);
        else if (parsed.isDcmd)
            status = runDcmd(parsed, *controller, journal, limit);
        else if (record->cmdType == QV_PASSTHRU_CMD_TYPE)
            status = runPassthru(parsed, *controller, journal, limit);
        else
            status = QV_ERR_INVALID_COMMAND;
    }
    // By now the command has run, with its changes made and its data delivered; the fault replaces
    // only the status that the caller sees.
    return fault.hasStatus ? fault.status : status;
}

// Checks the record, opens the world, validates it and only then opens the gate. A failure after
// the world was opened closes it again, so that a later attempt starts afresh.
uint32_t Session::initLibrary(QV_LIB_CMD_PARAM* record, Json& journal) {
    // A repeated initialisation succeeds without looking at the record or reading the world again.
    if (initialised)
        return QV_SUCCESS;
    if (record->initFlag != 1)
        return QV_ERR_INVALID_COMMAND;
    if (!record->pData)
        return QV_ERR_NULL_POINTER;
    if (record->dataSize < QV_INIT_DATA_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    std::string error;
    forgetDriveIndexes();
    // An opcode registered twice would answer from whichever handler won.
    for (const std::string& duplicate : dcmdTable().duplicates())
        error += (error.empty() ? "" : "; ") + duplicate;
    if (!error.empty()) {
        refuse(journal, error);
        return kLibInitFailed;
    }
    // From here on the world is open, so each failing path below has to close it.
    if (!world.open(World::resolvePath(), &error)) {
        refuse(journal, error);
        return kLibInitFailed;
    }
    journal["world"] = world.getPath();
    if (!validateWorld(&error)) {
        refuse(journal, error);
        world.close(nullptr);
        return kLibInitFailed;
    }
    CallKey key;
    key.type = QV_SYSTEM_CMD_TYPE;
    key.cmd = QV_INIT_LIB;
    // Can only be matched after validateWorld, which loads the faults from the world just opened.
    FaultAction fault = faults.match(key);
    if (fault.matched) {
        journal["fault"] = fault.label;
        // Only a fault with a failing status stops the initialisation; any other is journaled and
        // the start goes on.
        if (fault.hasStatus && fault.status != QV_SUCCESS) {
            world.close(nullptr);
            faults.clear();
            return fault.status;
        }
    }
    // The lock is held only while a call reads or changes the world.
    error.clear();
    // A failed release is only reported and does not fail the initialisation; later calls acquire
    // the world for themselves.
    if (!world.release(&error) || !error.empty())
        reportReason(error);
    // Set last, so an initialisation that returned early leaves the gate in dispatch closed.
    initialised = true;
    return QV_SUCCESS;
}

// Undoes initLibrary: the indexes, the world and the faults go and the gate closes. A problem on
// closing is reported, but the status stays QV_SUCCESS.
uint32_t Session::exitLibrary() {
    std::string error;
    forgetDriveIndexes();
    // Nothing can fail here: a write that fails leaves the file as it was.
    if (!world.close(&error) || !error.empty())
        reportReason(error);
    faults.clear();
    initialised = false;
    return QV_SUCCESS;
}

// The faults are reloaded only when the world has passed its check, since && stops at the first
// failure. The error text comes from the step that failed.
bool Session::validateWorld(std::string* error) {
    // The check the adapters make too: a world is used by both or by neither.
    return checkWorld(world.getPath(), world.getFile(), world.text(), world.root(), error) &&
           faults.reload(world.root(), error);
}

uint32_t Session::controllerList(QV_LIB_CMD_PARAM* record, uint32_t limit) {
    if (!record->pData)
        return QV_ERR_NULL_POINTER;
    if (record->dataSize < QV_CTRL_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    // Zero-filled, so the id slots behind the last controller read as 0.
    std::vector<uint8_t> reply(QV_CTRL_LIST_SIZE, 0);
    ByteWriter out(reply);
    uint32_t count = 0;
    auto controllers = world.root().find("controllers");
    if (controllers != world.root().end()) {
        for (const Json& controller : *controllers) {
            // The count is the real one; the list has room for 64 ids.
            if (count < QV_CTRL_LIST_MAX_IDS)
                out.u32(4 + 4 * count, number(controller, "id"));
            ++count;
        }
    }
    // The ids start at offset 4, four bytes each, so the third is at 12. With 70 controllers the
    // count says 70 and 64 ids follow.
    out.u32(0, count);
    deliver(record->pData, record->dataSize, reply, limit);
    return QV_SUCCESS;
}

uint32_t Session::controllerInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit) {
    if (!record->pData)
        return QV_ERR_NULL_POINTER;
    if (record->dataSize < QV_CTRL_INFO_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    // The whole record is encoded first and cut afterwards, so a limit shortens the copy without
    // changing the bytes before the cut.
    deliver(record->pData, record->dataSize, ctrlinfo::encode(controller), limit);
    return QV_SUCCESS;
}

// Link speed and width share one 16-bit field: a speed of 3 and a width of 8 give 3 | (8 << 4) =
// 0x83. The masks keep a value that is too large from spilling into its neighbour's bits.
uint32_t Session::pciInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit) {
    if (!record->pData)
        return QV_ERR_NULL_POINTER;
    if (record->dataSize < QV_PCI_INFO_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    // Used when the controller has no "pci" object, so that the fields below take their defaults
    // instead of the call failing. It is declared outside the expression because pci refers to it.
    const Json empty = Json::object();
    const Json& pci = controller.contains("pci") ? controller["pci"] : empty;
    std::vector<uint8_t> reply(QV_PCI_INFO_SIZE, 0);
    ByteWriter out(reply);
    out.u32(QV_PCI_INFO_BUS, number(pci, "bus"));
    out.u8(QV_PCI_INFO_DEVICE, number(pci, "device"));
    out.u8(QV_PCI_INFO_FUNCTION, number(pci, "function"));
    // PCI Express link status: bits 0-3 speed, 4-9 negotiated width.
    out.u16(QV_PCI_INFO_LINK_STATUS,
            (number(pci, "linkSpeed") & 0xF) | ((number(pci, "linkWidth") & 0x3F) << 4));
    deliver(record->pData, record->dataSize, reply, limit);
    return QV_SUCCESS;
}

uint32_t Session::driverInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit) {
    if (!record->pData)
        return QV_ERR_NULL_POINTER;
    if (record->dataSize < QV_DRIVER_INFO_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    const Json empty = Json::object();
    const Json& driver = controller.contains("driver") ? controller["driver"] : empty;
    std::vector<uint8_t> reply(QV_DRIVER_INFO_SIZE, 0);
    ByteWriter out(reply);
    // The room passed is one byte less than the field, and the reply starts zeroed, so even a name
    // that fills its room is followed by a zero byte.
    out.text(QV_DRIVER_INFO_NAME, QV_DRIVER_INFO_VERSION - QV_DRIVER_INFO_NAME - 1, text(driver, "name"));
    out.text(QV_DRIVER_INFO_VERSION, QV_DRIVER_INFO_SIZE - QV_DRIVER_INFO_VERSION - 1,
             text(driver, "version"));
    deliver(record->pData, record->dataSize, reply, limit);
    return QV_SUCCESS;
}

// Looks up the handler by opcode, lets it fill the reply and copies that to the caller. An opcode
// without a handler returns before anything is delivered, leaving the caller's transfer length as
// it was.
uint32_t Session::runDcmd(ParsedCall& parsed, Json& controller, Json& journal, uint32_t limit) {
    DcmdHandler handler = dcmdTable().find(parsed.dcmd.opcode);
    if (!handler)
        return kFwInvalidCommand;
    if ((parsed.dcmd.direction & 1) && dcmdTable().journalsData(parsed.dcmd.opcode))
        journal["data"] = toHex(parsed.dcmd.in.data(), parsed.dcmd.in.size());
    std::vector<uint8_t> reply;
    DcmdContext context{world, controller, parsed.dcmd, reply};
    uint32_t status = handler(context);
    // The handler's status is not looked at here: a failing command also delivers what it put into
    // reply, and an empty reply sets the transfer length to 0. Without bit 1 the length is left
    // alone.
    if (parsed.dcmd.direction & 2) {
        uint32_t delivered = deliver(parsed.dcmdInput->pData, parsed.dcmd.length, reply, limit);
        journal["delivered"] = delivered;
        // The caller learns how much came back from the transfer length.
        parsed.dcmdInput->dataTransferLength = delivered;
    }
    return status;
}

// Gets the answer from answerPassthru and writes it into the caller's own payload: the data, the
// length field and, for SCSI, the status byte.
uint32_t Session::runPassthru(ParsedCall& parsed, Json& controller, Json& journal, uint32_t limit) {
    std::vector<uint8_t> reply;
    PassContext context{world, controller, parsed.pass, reply};
    uint32_t status = answerPassthru(context);
    // The writer covers the header and the data area, a range that parsePassthru has found to fit
    // into dataSize.
    ByteWriter out(parsed.payload, parsed.dataOffset + parsed.pass.length);
    uint32_t delivered = 0;
    // An SMP response is delivered whatever the direction says; the other kinds need bit 1.
    if (parsed.pass.kind == PassKind::Smp || (parsed.pass.direction & 2))
        delivered = deliver(parsed.payload + parsed.dataOffset, parsed.pass.length, reply, limit);
    // The length field is written even when nothing was delivered. With a claimLength of 512 and
    // 36 bytes copied the caller reads 512, while the journal below records 36.
    out.u32(parsed.lengthFieldOffset,
            context.claimLength >= 0 ? static_cast<uint64_t>(context.claimLength) : delivered);
    if (parsed.pass.kind == PassKind::Scsi) {
        out.u8(QV_DCDB_SCSI_STATUS, context.scsiStatus);
        journal["scsiStatus"] = context.scsiStatus;
    }
    journal["delivered"] = delivered;
    return status;
}

} // namespace sim
