// Operations of a virtual drive sent as DCMDs: background operations, their
// suspension and resumption, hiding, transport, security, secure erase,
// protection information, mirrors, bad blocks and blocked access; the progress
// record and the checks of which operations the firmware allows.
#include <cstring>
#include <new>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/VdDataQmx.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

const uint32_t kFailure = static_cast<uint32_t>(-1);

enum : uint32_t {
    // The length getProgress requests. Its signature carries no size, so a caller's buffer must
    // hold at least this many bytes.
    kProgressSize = 36,
    // Eight bytes of head and four for each drive reference: 8 + 4 * 32 = 136. A change to
    // kReconMaxDrives has to change this value too.
    kReconRequestSize = 136,
    kReconMaxDrives = 32,
    kBbmLogSize = 32, // HX_LD_BBM_LOG: u64 corrected, u64 uncorrected, 16 bytes more
    kTargetIdListHead = 16,
    kTargetIdsAt = 11, // the first target id of HX_LD_TARGETID_LIST
    kMirrorConfigDefault = 872,
};

// Maps a null controller to kFailure, so the operations below can build their parameters and send
// them without testing the pointer themselves.
uint32_t send(Controller* controller, DpParams* params) {
    return controller ? static_cast<uint32_t>(controller->execute(params)) : kFailure;
}

// Returns null when the controller is null, when it has no manager, or when the manager cannot
// supply the adapter, so callers need a single test for all three.
Adapter* adapterOf(Controller* controller) {
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0)
        return nullptr;
    return adapter;
}

} // namespace

// Packs the target id into the low byte and the sequence number into the upper 16 bits, leaving
// bits 8 to 15 zero. Target 5 with sequence number 3 gives 0x00030005.
uint32_t VdDataQmx::ldReference() const {
    return (targetId() & 0xFF) | (uint32_t(quotedSeqNum()) << 16);
}

// Common sender for the operations that carry no data buffer. The mode travels as the parameter
// after the volume reference, and its meaning depends on the opcode: it separates fast from full
// initialization, one volume from its group, and suspend from resume.
uint32_t VdDataQmx::startVdOperations(uint32_t opcode, uint8_t mode) {
    DebugScope scope("VdDataQmx::startVdOperations");
    debugLog(3, "VdDataQmx::startVdOperations type=%d opcode=%lx", targetId(),
             static_cast<unsigned long>(opcode));
    DcmdQmxDpParams params(opcode, ldReference(), mode, 0, nullptr, 0);
    return send(controller, &params);
}

uint32_t VdDataQmx::startCC() {
    DebugScope scope("VdDataQmx::startCC");
    return startVdOperations(HX_DCMD_LD_CC_START, 0);
}

uint32_t VdDataQmx::stopCC() {
    DebugScope scope("VdDataQmx::stopCC");
    return startVdOperations(HX_DCMD_LD_CC_ABORT, 0);
}

uint32_t VdDataQmx::startFastInit() {
    DebugScope scope("VdDataQmx::startFastInit");
    return startVdOperations(HX_DCMD_LD_INIT_START, 0);
}

// Uses the same opcode as startFastInit; mode 1 is all that makes the initialization a full one.
uint32_t VdDataQmx::startFullInit() {
    DebugScope scope("VdDataQmx::startFullInit");
    return startVdOperations(HX_DCMD_LD_INIT_START, 1);
}

uint32_t VdDataQmx::stopInit() {
    DebugScope scope("VdDataQmx::stopInit");
    return startVdOperations(HX_DCMD_LD_INIT_ABORT, 0);
}

uint32_t VdDataQmx::makeSecure() {
    DebugScope scope("VdDataQmx::makeSecure");
    return startVdOperations(HX_DCMD_LD_SECURE, 0);
}

uint32_t VdDataQmx::hideVd() {
    DebugScope scope("VdDataQmx::hideVd");
    return startVdOperations(HX_DCMD_LD_HIDE, 0);
}

uint32_t VdDataQmx::unhideVd() {
    DebugScope scope("VdDataQmx::unhideVd");
    return startVdOperations(HX_DCMD_LD_UNHIDE, 0);
}

// Sends the opcode of hideVd with mode 1, which widens the request from this volume to its drive
// group. The volume's own reference still identifies the group.
uint32_t VdDataQmx::hideDG() {
    DebugScope scope("VdDataQmx::hideDG");
    return startVdOperations(HX_DCMD_LD_HIDE, 1);
}

uint32_t VdDataQmx::unhideDG() {
    DebugScope scope("VdDataQmx::unhideDG");
    return startVdOperations(HX_DCMD_LD_UNHIDE, 1);
}

// Suspend and resume share one opcode: mode 0 suspends, and mode 1 in resumeCCBGI resumes. The
// reconstruction pair below follows the same convention.
uint32_t VdDataQmx::suspendCCBGI() {
    DebugScope scope("VdDataQmx::suspendCCBGI");
    return startVdOperations(HX_DCMD_LD_BGOP_SUSPEND_RESUME, 0);
}

uint32_t VdDataQmx::resumeCCBGI() {
    DebugScope scope("VdDataQmx::resumeCCBGI");
    return startVdOperations(HX_DCMD_LD_BGOP_SUSPEND_RESUME, 1);
}

uint32_t VdDataQmx::suspendRecon() {
    DebugScope scope("VdDataQmx::suspendRecon");
    return startVdOperations(HX_DCMD_LD_RECON_SUSPEND_RESUME, 0);
}

uint32_t VdDataQmx::resumeRecon() {
    DebugScope scope("VdDataQmx::resumeRecon");
    return startVdOperations(HX_DCMD_LD_RECON_SUSPEND_RESUME, 1);
}

// Just the low byte of option reaches the firmware, so 0x102 would be sent as 2.
uint32_t VdDataQmx::transportDG(uint32_t option) {
    DebugScope scope("VdDataQmx::transportDG");
    return startVdOperations(HX_DCMD_LD_TRANSPORT_SET, static_cast<uint8_t>(option));
}

uint32_t VdDataQmx::clearTransportDG() {
    DebugScope scope("VdDataQmx::clearTransportDG");
    return startVdOperations(HX_DCMD_LD_TRANSPORT_CLEAR, 0);
}

// Builds the whole request before sending. A null drive list counts as no drives, and a single
// drive whose id or sequence number cannot be read ends the call with nothing sent. Layout:
// reference at 0, operation at 4, RAID level at 5, drive count at 6, percentage at 7, drive
// references from 8.
uint32_t VdDataQmx::startRecons(uint8_t raidLevel, uint8_t operation, ArrayList<PhysicalDevice*>* drives,
                                uint8_t percentage) {
    DebugScope scope("VdDataQmx::startRecons");
    debugLog(3, "VdDataQmx::startRecons ID=%dtype=%d perCentage=%d", targetId(), operation, percentage);
    const uint16_t count = drives ? drives->getCount() : 0;
    if (count > kReconMaxDrives)
        return kFailure; // the request has room for 32 drive references
    uint8_t request[kReconRequestSize] = {};
    storeLe32(request, ldReference());
    // Operations 1 and 2 are sent as they are, with the percentage byte left 0. Any other value is
    // sent as operation 0, and that is the one case in which the percentage is passed on.
    if (operation == 1 || operation == 2) {
        request[4] = operation;
    } else {
        request[4] = 0;
        request[7] = percentage;
    }
    request[5] = raidLevel;
    request[6] = static_cast<uint8_t>(count);
    for (uint16_t i = 0; i < count; ++i) {
        PhysicalDevice* drive = drives->get(i);
        uint16_t deviceId = 0xFFFF, seqNum = 0;
        if (!drive || drive->getDeviceId(&deviceId) != 0 || drive->getSeqNum(&seqNum) != 0)
            return kFailure;
        // Each reference takes four bytes, device id first and sequence number second. Drive 0
        // fills bytes 8 to 11, and drive 31, the last one allowed, fills 132 to 135, the end of
        // the request.
        storeLe16(request + 8 + 4 * i, deviceId);
        storeLe16(request + 10 + 4 * i, seqNum);
    }
    DcmdQmxDpParams params(HX_DCMD_LD_RECON_START, ldReference(), 0, 0, request, 0);
    params.setBufferSize(sizeof(request));
    return send(controller, &params);
}

uint32_t VdDataQmx::clearVdBadBlock() {
    DebugScope scope("VdDataQmx::clearVdBadBlock");
    debugLog(3, "VdDataQmx::clearVdBadBlock type=%d opcode=%lx", targetId(),
             static_cast<unsigned long>(HX_DCMD_LD_BAD_BLOCK_CLEAR));
    DcmdQmxDpParams params(HX_DCMD_LD_BAD_BLOCK_CLEAR, ldReference(), 0, 0, nullptr, 0);
    return send(controller, &params);
}

// Both output pointers must be valid, as they are written without a test. They are written
// together after both counts were read, so on failure the caller's values stay as they were.
uint32_t VdDataQmx::getBbmLog(uint64_t* corrected, uint64_t* uncorrected) {
    DebugScope scope("VdDataQmx::getBbmLog");
    uint8_t record[kBbmLogSize] = {};
    DcmdQmxDpParams params(HX_DCMD_LD_BBM_LOG_GET, ldReference(), 0, 0, record, 0);
    params.setBufferSize(sizeof(record));
    uint32_t status = send(controller, &params);
    if (status != 0)
        return status;
    // The counts only from the bytes the transfer delivered.
    uint32_t moved = params.getTransferredLength();
    // A transfer length that was not reported, or one larger than the record, falls back to the
    // full 32 bytes. A reported length of 12 would cover the first count but not the second, which
    // ends at byte 16, and so leads to failure.
    ByteReader reader(record, moved == DcmdQmxDpParams::kTransferNotReported || moved > sizeof(record)
                                  ? sizeof(record)
                                  : moved);
    const uint64_t good = reader.u64(0), bad = reader.u64(8);
    if (reader.wentOutside())
        return kFailure;
    *corrected = good;
    *uncorrected = bad;
    return 0;
}

uint32_t VdDataQmx::setRemoveBlockedAccess(uint8_t all) {
    DebugScope scope("VdDataQmx::setRemoveBlockedAccess");
    uint32_t reference = ldReference();
    // Replaces the target id by 0xFF to address all volumes while the sequence number stays in
    // place: 0x00030005 becomes 0x000300FF.
    if (all)
        reference = (reference & 0xFFFFFF00u) | 0xFF;
    DcmdQmxDpParams params(HX_DCMD_LD_REMOVE_BLOCKED_ACCESS, reference, 0, 0, nullptr, 0);
    uint32_t status = send(controller, &params);
    debugLog(3, "VdDataQmx::setRemoveBlockedAccess targetId=%d retcode=%d", reference & 0xFF, status);
    return status;
}

// Unlike most operations here this one sends the bare target id without the sequence number, and
// through DcmdQmxDpPrvParams. State is cut to its low byte.
uint32_t VdDataQmx::setConsistentState(uint32_t state) {
    DebugScope scope("VdDataQmx::setConsistentState");
    DcmdQmxDpPrvParams params(HX_DCMD_LD_SET_CONSISTENT, targetId() & 0xFF, state & 0xFF, 0, nullptr, 0);
    uint32_t status = send(controller, &params);
    debugLog(3, "VdDataQmx::setConsistentState targetId=%d, state=%d retCode=%d", targetId(), state & 0xFF,
             status);
    return status;
}

uint32_t VdDataQmx::startSecureErase(uint8_t eraseType, uint8_t extra, uint8_t patternA, uint8_t patternB) {
    DebugScope scope("VdDataQmx::startSecureErase");
    // Zero stands for "not given" in both patterns, so a caller cannot ask for a pattern of zero.
    // The defaults 0xAA and 0x55 are bitwise complements.
    if (patternA == 0)
        patternA = 0xAA;
    if (patternB == 0)
        patternB = 0x55;
    // Packs four bytes into one word, erase type lowest. Type 2 with extra 0 and the default
    // patterns gives 0x0055AA02. The casts to uint32_t keep a byte of 0x80 or more from being
    // shifted into the sign bit of an int.
    uint32_t word1 =
        eraseType | (uint32_t(patternA) << 8) | (uint32_t(patternB) << 16) | (uint32_t(extra) << 24);
    DcmdQmxDpParams params(HX_DCMD_LD_SECURE_ERASE_START, ldReference(), word1, 0, nullptr, 0);
    uint32_t status = send(controller, &params);
    debugLog(3, "VdDataQmx::startSecureErase ID=%d retcode=%d", targetId(), status);
    return status;
}

uint32_t VdDataQmx::stopSecureErase() {
    DebugScope scope("VdDataQmx::stopSecureErase");
    DcmdQmxDpParams params(HX_DCMD_LD_SECURE_ERASE_ABORT, ldReference(), 0, 0, nullptr, 0);
    uint32_t status = send(controller, &params);
    debugLog(3, "VdDataQmx::stopSecureErase ID=%d retcode=%d", targetId(), status);
    return status;
}

uint32_t VdDataQmx::disablePI() {
    DebugScope scope("VdDataQmx::disablePI");
    DcmdQmxDpParams params(HX_DCMD_LD_PI_DISABLE, ldReference(), 0, 0, nullptr, 0);
    uint32_t status = send(controller, &params);
    debugLog(3, "VdDataQmx::disablePI ID=%d retcode=%d", targetId(), status);
    return status;
}

uint32_t VdDataQmx::VdBreakMirror() {
    DebugScope scope("VdDataQmx::VdBreakMirror");
    debugLog(3, "VdDataQmx::VdBreakMirror ID=%d ", targetId());
    DcmdQmxDpParams params(HX_DCMD_LD_MIRROR_BREAK, ldReference(), 0, 0, nullptr, 0);
    return send(controller, &params);
}

// Differs from VdBreakMirror by one extra parameter: option is passed to the firmware unchecked in
// the word after the reference.
uint32_t VdDataQmx::VdJoinMirror(uint8_t option) {
    DebugScope scope("VdDataQmx::VdJoinMirror");
    debugLog(3, "VdDataQmx::VdJoinMirror ID=%d ", targetId());
    DcmdQmxDpParams params(HX_DCMD_LD_MIRROR_JOIN, ldReference(), option, 0, nullptr, 0);
    return send(controller, &params);
}

// Reads the record with a default size, computes the real size from the header, and reads again if
// needed. On success the caller owns *out, which was allocated as an array of uint8_t; on failure
// *out is not written.
uint32_t VdDataQmx::getMirrorConfig(uint16_t** out) {
    DebugScope scope("VdDataQmx::getMirrorConfig");
    if (!out || !adapterOf(controller))
        return kFailure;
    // The value initialization zeroes the buffer, so header fields the transfer does not fill are
    // read below as 0.
    uint8_t* first = new (std::nothrow) uint8_t[kMirrorConfigDefault]();
    if (!first)
        return kFailure;
    DcmdQmxDpParams params(HX_DCMD_LD_MIRROR_GET_CONFIG, ldReference(), 0, 0, first, 0);
    params.setBufferSize(kMirrorConfigDefault);
    uint32_t status = send(controller, &params);
    if (status != 0) {
        delete[] first;
        return status;
    }
    // The header holds three pairs of count and element size, 16 bits each, for arrays, volumes
    // and spares.
    uint32_t arrayCount = loadLe16(first + 4), arraySize = loadLe16(first + 6);
    uint32_t ldCount = loadLe16(first + 8), ldSize = loadLe16(first + 10);
    uint32_t spareCount = loadLe16(first + 12), spareSize = loadLe16(first + 14);
    uint64_t size;
    // With at least one volume the size is the sum of the three tables and 32 bytes more. Two
    // arrays of 100 bytes, one volume of 50 and no spares give 200 + 50 + 32 = 282. Widening to 64
    // bits matters, since the sum of products of two 16-bit values can exceed 32 bits.
    if (ldCount >= 1)
        size = uint64_t(arraySize) * arrayCount + uint64_t(ldSize) * ldCount + 32 +
               uint64_t(spareCount) * spareSize;
    else if (spareCount <= 1)
        size = 0;
    else
        size = uint64_t(arraySize) + ldSize + uint64_t(spareCount) * spareSize + kMirrorConfigDefault;
    // Size 0 marks a record with no volumes and at most one spare. The first buffer is then the
    // answer and passes to the caller, so it must not be freed here.
    if (size == 0) {
        *out = reinterpret_cast<uint16_t*>(first);
        return 0;
    }
    delete[] first;
    // The sizes come from the controller: a header beyond any record of its kind is refused.
    if (size > 0x100000)
        return kFailure;
    uint8_t* full = new (std::nothrow) uint8_t[size]();
    if (!full)
        return kFailure;
    DcmdQmxDpParams second(HX_DCMD_LD_MIRROR_GET_CONFIG, ldReference(), 0, 0, full,
                           static_cast<uint32_t>(size));
    status = send(controller, &second);
    if (status != 0) {
        delete[] full;
        return status;
    }
    *out = reinterpret_cast<uint16_t*>(full);
    return 0;
}

// Asks for the 16-byte head to learn the count, then for the list itself. On success the caller
// owns *out and has to release it as an array of uint8_t; on failure *out is not written.
uint32_t VdDataQmx::getSscdTargetIdsList(void** out) {
    DebugScope scope("VdDataQmx::getSscdTargetIdsList");
    debugLog(3, "VdDataQmx::getSscdTargetIdsList targetId=%d", targetId());
    if (!out)
        return kFailure;
    uint8_t first[kTargetIdListHead] = {};
    DcmdQmxDpParams params(HX_DCMD_LD_SSC_TARGET_IDS_GET, targetId() & 0xFF, 0, 0, first, 0);
    params.setBufferSize(sizeof(first));
    uint32_t status = send(controller, &params);
    if (status != 0)
        return status;
    uint32_t count = loadLe32(first + 4);
    // Reserves 16 bytes per announced id, head included, and limits the count to 256, so the
    // buffer never exceeds 4096 bytes. A count of 1 gives 16 bytes, of which bytes 11 to 15 have
    // room for five ids.
    uint32_t size = count == 0 ? kTargetIdListHead : kTargetIdListHead * (count > 256 ? 256 : count);
    uint8_t* list = new (std::nothrow) uint8_t[size]();
    if (!list)
        return kFailure;
    if (count == 0) {
        memcpy(list, first, sizeof(first));
        *out = list;
        return 0;
    }
    DcmdQmxDpParams second(HX_DCMD_LD_SSC_TARGET_IDS_GET, targetId() & 0xFF, 0, 0, list, size);
    status = send(controller, &second);
    if (status != 0) {
        delete[] list;
        return status;
    }
    // The second answer may claim more ids than the buffer holds: its count is
    // cut to what fits, so that callers can walk the list by it.
    if (loadLe32(list + 4) > size - kTargetIdsAt)
        storeLe32(list + 4, size - kTargetIdsAt);
    *out = list;
    return 0;
}

// Wraps getSscdTargetIdsList for callers that do not want to own the raw buffer. The vector is
// emptied first, so after a failure it holds no ids from an earlier call.
uint32_t VdDataQmx::readSscdTargetIds(std::vector<uint8_t>& ids) {
    DebugScope scope("VdDataQmx::readSscdTargetIds");
    ids.clear();
    void* raw = nullptr;
    uint32_t status = getSscdTargetIdsList(&raw);
    if (status != 0)
        return status;
    const uint8_t* list = static_cast<const uint8_t*>(raw);
    // The loop relies on this count having been cut to the buffer's size by getSscdTargetIdsList.
    // For a 32-byte list it is at most 32 - 11 = 21, so the last index read is 31.
    uint32_t count = loadLe32(list + 4);
    // A first answer of count 0 is the 16-byte copy: no ids.
    for (uint32_t i = 0; i < count; ++i)
        ids.push_back(list[kTargetIdsAt + i]);
    delete[] static_cast<const uint8_t*>(raw);
    return 0;
}

uint32_t VdDataQmx::getProgress(void* progress) {
    DebugScope scope("VdDataQmx::getProgress");
    if (!progress)
        return kFailure;
    DcmdQmxDpParams params(HX_DCMD_LD_GET_PROGRESS, targetId() & 0xFF, 0, 0, progress, 0);
    params.setBufferSize(kProgressSize);
    return send(controller, &params);
}

// Each call reads the progress record anew and tests one bit of its first byte, so bit has to be 0
// to 7. For a first byte of 0x09, bits 0 and 3 are set: the consistency check and the
// reconstruction are both running. On failure out is left alone, and a null out still yields the
// status.
uint32_t VdDataQmx::progressBit(unsigned bit, uint8_t* out) {
    uint8_t progress[kProgressSize] = {};
    uint32_t status = getProgress(progress);
    if (status != 0)
        return status;
    if (out)
        *out = (progress[0] >> bit) & 1;
    return 0;
}

uint32_t VdDataQmx::isCCInProgress(uint8_t* out) {
    DebugScope scope("VdDataQmx::isCCInProgress");
    return progressBit(0, out);
}

uint32_t VdDataQmx::isBGIInProgress(uint8_t* out) {
    DebugScope scope("VdDataQmx::isBGIInProgress");
    return progressBit(1, out);
}

uint32_t VdDataQmx::isFGIInProgress(uint8_t* out) {
    DebugScope scope("VdDataQmx::isFGIInProgress");
    return progressBit(2, out);
}

uint32_t VdDataQmx::isReconInProgress(uint8_t* out) {
    DebugScope scope("VdDataQmx::isReconInProgress");
    return progressBit(3, out);
}

uint32_t VdDataQmx::isERASEInProgress(uint8_t* out) {
    DebugScope scope("VdDataQmx::isERASEInProgress");
    return progressBit(4, out);
}

uint32_t VdDataQmx::stubQuery(uint32_t) {
    DebugScope scope("VdDataQmx::stubQuery");
    return 0;
}

// Validity checks

uint32_t VdDataQmx::getLdAllowedOps(uint8_t* validated) {
    // Refreshes the two permission words that the checks below read, so each check costs at least
    // one command when the firmware validates operations. validated must not be null; it tells the
    // caller whether the words may be used.
    DebugScope scope("VdDataQmx::getLdAllowedOps");
    Adapter* adapter = adapterOf(controller);
    if (!adapter)
        return kFailure;
    uint32_t status = adapter->doesFWSupportAllowedOpValdation(validated);
    if (status != 0)
        return status;
    // Without validation the words keep whatever they held before, which is why callers look at
    // validated before they trust a bit.
    if (*validated != 1)
        return 0;
    // Cleared before the reads so that no permission from an earlier call survives a failed one.
    // The extended word also stays 0 on adapters that do not support it.
    allowedOps = 0;
    allowedOpsExt = 0;
    DcmdQmxDpParams params(HX_DCMD_LD_GET_ALLOWED_OPS, targetId() & 0xFF, 0, 0, &allowedOps, 0);
    params.setBufferSize(sizeof(allowedOps));
    status = send(controller, &params);
    if (status != 0)
        return status;
    if (adapter->isSupportExtLDAllowedOps()) {
        DcmdQmxDpParams ext(HX_DCMD_LD_GET_ALLOWED_OPS, targetId() & 0xFF, 0, 0, &allowedOpsExt, 8);
        return send(controller, &ext);
    }
    return 0;
}

// Reports the permission through out and the outcome of the query as the return value, so a failed
// query is distinguishable from a forbidden operation. A null name merely suppresses the trace
// line.
uint32_t VdDataQmx::allowedCheck(unsigned bit, uint8_t* out, const char* name) {
    uint8_t validated = 0;
    uint32_t status = getLdAllowedOps(&validated);
    if (status != 0)
        return status;
    // Firmware that does not validate gives no verdict, and the operation then counts as allowed.
    // With validation, a word of 0x05 allows bits 0 and 2 and refuses bit 1.
    uint8_t valid = validated ? (allowedOps >> bit) & 1 : 1;
    if (out)
        *out = valid;
    if (name)
        debugLog(3, "VdDataQmx::%s ID=%d valid=%d", name, targetId(), valid);
    return 0;
}

// bit: 0-31 of the first word, 32 and up of the extended word.
uint32_t VdDataQmx::allowedAnswer(unsigned bit, uint32_t notValidated, uint32_t failure, const char* name) {
    // Returns the answer itself instead of a status, so the caller supplies the values for
    // firmware that does not validate and for a failed query. The checks in this group pass 1 for
    // failure and therefore answer "allowed" when the query fails.
    uint8_t validated = 0;
    if (getLdAllowedOps(&validated) != 0)
        return failure;
    uint32_t answer = notValidated;
    // Bit 34 is bit 34 - 32 = 2 of the extended word. If the adapter has no extended word, it is
    // still 0 from the reset and the answer is 0.
    if (validated)
        answer =
            bit < 32 ? (allowedOps >> bit) & 1 : static_cast<uint32_t>((allowedOpsExt >> (bit - 32)) & 1);
    debugLog(3, "VdDataQmx::%s ID=%d value=%d", name, targetId(), answer);
    return answer;
}

// Copies the first word only if the firmware validates. Otherwise the result is still 0 and out is
// unchanged, so the caller should preset it.
uint32_t VdDataQmx::getAllowedOps(void* out) {
    DebugScope scope("VdDataQmx::getAllowedOps");
    uint8_t validated = 0;
    uint32_t status = getLdAllowedOps(&validated);
    if (status != 0)
        return status;
    if (validated && out)
        memcpy(out, &allowedOps, sizeof(allowedOps));
    return 0;
}

uint32_t VdDataQmx::isVdValidToStartInit(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToStartInit");
    return allowedCheck(0, out, "isVdValidToStartInit");
}

uint32_t VdDataQmx::isVdValidToFullFGInit(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToFullFGInit");
    return allowedCheck(24, out, "isVdValidToFullFGInit");
}

uint32_t VdDataQmx::isVdValidToStopInit(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToStopInit");
    return allowedCheck(1, out, "isVdValidToStopInit");
}

uint32_t VdDataQmx::isVdValidToStartCC(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToStartCC");
    return allowedCheck(2, out, "isVdValidToStartCC");
}

uint32_t VdDataQmx::isVdValidToStopCC(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToStopCC");
    return allowedCheck(3, out, "isVdValidToStopCC");
}

uint32_t VdDataQmx::isVdValidToStartRecon(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToStartRecon");
    return allowedCheck(4, out, "isVdValidToStartRecon");
}

uint32_t VdDataQmx::isVdValidToDelete(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToDelete");
    return allowedCheck(5, out, "isVdValidToDelete");
}

uint32_t VdDataQmx::isVdValidToMakeSecure(uint8_t* out) {
    DebugScope scope("VdDataQmx::isVdValidToMakeSecure");
    return allowedCheck(6, out, "isVdValidToMakeSecure");
}

uint32_t VdDataQmx::isDisassociatedSSC(uint8_t* out) {
    DebugScope scope("VdDataQmx::isDisassociatedSSC");
    return allowedCheck(25, out, "isDisassociatedSSC");
}

// Suspend and resume have separate bits, 17 and 18 here and 19 and 20 for reconstruction, so
// neither can be derived from the other.
uint32_t VdDataQmx::validToSuspendCCBGI(uint8_t* out) {
    DebugScope scope("VdDataQmx::validToSuspendCCBGI");
    return allowedCheck(17, out, nullptr);
}

uint32_t VdDataQmx::validToSuspendRecon(uint8_t* out) {
    DebugScope scope("VdDataQmx::validToSuspendRecon");
    return allowedCheck(19, out, nullptr);
}

uint32_t VdDataQmx::validToResumeCCBGI(uint8_t* out) {
    DebugScope scope("VdDataQmx::validToResumeCCBGI");
    return allowedCheck(18, out, nullptr);
}

uint32_t VdDataQmx::validToResumeRecon(uint8_t* out) {
    DebugScope scope("VdDataQmx::validToResumeRecon");
    return allowedCheck(20, out, nullptr);
}

uint32_t VdDataQmx::canBeAsstdToSSC(uint8_t* out) {
    DebugScope scope("VdDataQmx::canBeAsstdToSSC");
    uint8_t validated = 0;
    uint32_t status = getLdAllowedOps(&validated);
    if (status != 0)
        return status;
    // Bit 14 of the word as held, also when the firmware does not validate.
    uint8_t valid = (allowedOps >> 14) & 1;
    if (out)
        *out = valid;
    debugLog(3, "VdDataQmx::canBeAsstdToSSC ID=%d valid=%d", targetId(), valid);
    return 0;
}

uint32_t VdDataQmx::isJoinMirrorSet() {
    DebugScope scope("VdDataQmx::isJoinMirrorSet");
    return allowedAnswer(16, 1, 1, "isJoinMirrorSet");
}

uint32_t VdDataQmx::isBreakMirrorSet() {
    DebugScope scope("VdDataQmx::isBreakMirrorSet");
    return allowedAnswer(15, 1, 1, "isBreakMirrorSet");
}

uint32_t VdDataQmx::isStartSecureEraseAllowed() {
    DebugScope scope("VdDataQmx::isStartSecureEraseAllowed");
    return allowedAnswer(21, 1, 1, "isStartSecureEraseAllowed");
}

// Ignores the query's status, unlike allowedAnswer. Without an adapter validated stays 0 and the
// answer is 1. If just the extended read fails, the first word is still good and bit 22 decides.
uint32_t VdDataQmx::isStopSecureEraseAllowed() {
    DebugScope scope("VdDataQmx::isStopSecureEraseAllowed");
    uint8_t validated = 0;
    getLdAllowedOps(&validated); // the word is zeroed when its read failed
    uint32_t allowed = validated ? (allowedOps >> 22) & 1 : 1;
    debugLog(3, "VdDataQmx::isStopSecureEraseAllowed ID=%d allowed=%d", targetId(), allowed);
    return allowed;
}

// The one check of this group that answers 0 when the firmware does not validate, so there
// disabling protection information is not offered by default.
uint32_t VdDataQmx::isDisablePIAllowed() {
    DebugScope scope("VdDataQmx::isDisablePIAllowed");
    return allowedAnswer(26, 0, 1, "isDisablePIAllowed");
}

uint32_t VdDataQmx::isAllowedOp39Bit5() {
    DebugScope scope("VdDataQmx::isAllowedOp39Bit5");
    return allowedAnswer(29, 1, 1, "isAllowedOp39Bit5");
}

uint32_t VdDataQmx::isAllowedOp39Bit6() {
    DebugScope scope("VdDataQmx::isAllowedOp39Bit6");
    return allowedAnswer(30, 1, 1, "isAllowedOp39Bit6");
}

uint32_t VdDataQmx::isAllowedOp44Bit0() {
    DebugScope scope("VdDataQmx::isAllowedOp44Bit0");
    return allowedAnswer(32, 1, 1, "isAllowedOp44Bit0");
}

uint32_t VdDataQmx::isAllowedOp44Bit2() {
    DebugScope scope("VdDataQmx::isAllowedOp44Bit2");
    return allowedAnswer(34, 1, 1, "isAllowedOp44Bit2");
}
