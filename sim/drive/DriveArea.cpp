// Drive-area opcodes: per-drive records (drive information, SMART, failure
// record, allowed operations, progress) and drive operations (state changes,
// rebuild, clear, copyback, locate, spin-up, removal, missing drives, hot
// spares, secure erase and sanitize, security). Commands that name a drive by
// its reference {device id, sequence number} are refused when the sequence
// number is stale; every state change advances it.
#include <algorithm>
#include <set>

#include "firmware/records/HxPdSmartInfo.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/Passthru.h"
#include "sim/Sequence.h"
#include "sim/SimStatus.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

// Answers drive commands by reading and editing the JSON world of a controller.
// registerDriveArea() at the end binds each opcode to its handler here. A handler finds its drive
// with byRef() or findDrive(), checks state or array membership where that matters, edits the
// drive or the configuration, and returns a firmware status; read commands fill c.reply. State
// changes go through setState(), which also advances the sequence number, so a reference taken
// before the change is refused afterwards. Long operations are entries under "progress", which
// getProgress() can move on when it is read.
uint32_t answerControllerKeyId(DcmdContext& context); // ctrl/ControllerKeyId.cpp

namespace {

using drive::stateCode;
using drive::stateName;

// Firmware statuses of refused drive operations.
enum : uint32_t {
    kFwArrayIndexInvalid = 0x09, // "array index not valid"
    kFwSequenceIncorrect = 0x13, // a stale sequence number in the drive reference
    kFwBadAttributes = 0x26,     // "physical disk does not have appropriate attributes"
    kFwStateRefused = 0x32,      // "device state doesn't support requested command"
    kFwMaxVirtualDrives = 0x1A,  // "reached maximum supported virtual disks"
};

// makeEpd() tests the count before it adds one, so a 240th virtual drive is accepted and a 241st
// refused.
enum : size_t { kMaxVirtualDrives = 240 }; // as a configuration add allows

// The spare record is 8 bytes of head and up to 16 two-byte array references: 8 + 2 * 16 = 40. The
// count limit thus keeps the reads of makeSpare() inside the record.
enum : uint32_t { kMaxSpareArrays = 16, kSpareRecordSize = 40 };

// A drive reference packs the device id in the low half of a mailbox word and the sequence number
// in the high half: 0x0003000A is device 10 at sequence number 3.
uint16_t low16(uint32_t word) {
    return static_cast<uint16_t>(word & 0xFFFF);
}
uint16_t high16(uint32_t word) {
    return static_cast<uint16_t>(word >> 16);
}

// A drive with no "state" member counts as unconfigured good in the checks below.
std::string state(const Json& d) {
    return text(d, "state", "unconfiguredGood");
}

// A state change of the world drive: new state, next sequence number.
void setState(DcmdContext& c, Json& d, const char* name) {
    d["state"] = name;
    // Makes references from before this change stale, so byRef() refuses them. Code that wrote
    // "state" directly would leave old references valid.
    drive::bumpSeqNum(d);
    c.world.markChanged();
}

// The drive a reference in a mailbox word names: null with the status when the
// device does not exist or the sequence number is stale.
Json* byRef(DcmdContext& c, uint32_t word, uint32_t* status) {
    // The lookup comes first, so an unknown id reports device not found whatever its sequence half
    // holds. The status is written only on failure, which is why callers start it at kFwSuccess.
    Json* d = findDrive(c.controller, low16(word));
    if (!d) {
        *status = kFwDeviceNotFound;
        return nullptr;
    }
    if (high16(word) != drive::seqNum(*d)) {
        *status = kFwSequenceIncorrect;
        return nullptr;
    }
    return d;
}

// Replaces a missing or malformed "progress" with an empty object, so the returned reference can
// be written to. Because this edits the drive, handlers that only test for an operation look at
// the member themselves.
Json& progress(Json& d) {
    if (!d.contains("progress") || !d["progress"].is_object())
        d["progress"] = Json::object();
    return d["progress"];
}

// Overwrites an earlier entry of the same name, so a restarted operation begins at 0 percent and
// not paused.
void startProgress(DcmdContext& c, Json& d, const char* operation) {
    Json entry = Json::object();
    entry["percent"] = 0;
    entry["seconds"] = 0;
    entry["paused"] = false;
    progress(d)[operation] = entry;
    c.world.markChanged();
}

// Removes nothing when the operation is not running, so callers need not test first. The
// "progress" object itself stays, even when it becomes empty.
void stopProgress(DcmdContext& c, Json& d, const char* operation) {
    if (d.contains("progress") && d["progress"].is_object())
        d["progress"].erase(operation);
    c.world.markChanged();
}

// 0x02020000 HX_DCMD_PD_GET_INFO
uint32_t getInfo(DcmdContext& c) {
    // Takes only the device id; a sequence number in the high half is ignored, so a stale
    // reference still gets an answer.
    uint32_t deviceId = low16(c.request.mbox[0]);
    if (Json* d = findDrive(c.controller, deviceId)) {
        c.reply = drive::encodePdInfo(c.controller, *d);
        return kFwSuccess;
    }
    // Enclosures are addressed by device id as well, so an id that is no drive is tried as one.
    // The second lookup serves to fill in the index that encodeEnclosureInfo() takes.
    if (Json* enclosure = drive::findEnclosureByDeviceId(c.controller, deviceId)) {
        size_t index = 0;
        drive::findEnclosureById(c.controller, number(*enclosure, "id"), &index);
        c.reply = drive::encodeEnclosureInfo(c.controller, *enclosure, index);
        return kFwSuccess;
    }
    return kFwDeviceNotFound;
}

// 0x02020100 HX_DCMD_PD_GET_SMART_INFO
uint32_t getSmartInfo(DcmdContext& c) {
    Json* d = findDrive(c.controller, low16(c.request.mbox[0]));
    if (!d)
        return kFwDeviceNotFound;
    // A drive without a "smart" object is read through this empty one, so the defaults below
    // describe it. It is a named local because the reference on the next line may bind to it and
    // is used until the return.
    const Json empty = Json::object();
    const Json& smart = d->contains("smart") && (*d)["smart"].is_object() ? (*d)["smart"] : empty;
    c.reply.assign(HX_PD_SMART_INFO_SIZE, 0);
    ByteWriter out(c.reply);
    out.u8(offsetof(HX_PD_SMART_INFO, flashType), number(smart, "flashType"));
    out.u8(offsetof(HX_PD_SMART_INFO, tempWarningThreshold), number(smart, "tempWarning", 60));
    out.u8(offsetof(HX_PD_SMART_INFO, tempErrorThreshold), number(smart, "tempError", 70));
    out.u8(offsetof(HX_PD_SMART_INFO, lifeLeft), number(smart, "lifeLeft", 100));
    out.u8(offsetof(HX_PD_SMART_INFO, lifeLeftWarningThreshold), number(smart, "lifeLeftWarning", 10));
    out.u8(offsetof(HX_PD_SMART_INFO, lifeLeftErrorThreshold), number(smart, "lifeLeftError", 5));
    out.bit(offsetof(HX_PD_SMART_INFO, status), 2, boolean(smart, "serviceable"));
    return kFwSuccess;
}

// 0x02020300 HX_DCMD_PD_GET_FAILURE_INFO: the carrier's record, as hex bytes.
uint32_t getFailureInfo(DcmdContext& c) {
    Json* d = findDrive(c.controller, low16(c.request.mbox[0]));
    if (!d)
        return kFwDeviceNotFound;
    // The reply is 256 bytes even when the stored record is shorter or absent; the remainder stays
    // zero.
    c.reply.assign(256, 0);
    ByteWriter(c.reply).bytes(0, hexBytes(text(*d, "failureRecord")));
    return kFwSuccess;
}

// 0x02020400 HX_DCMD_PD_REF_CMD
uint32_t refCommand(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    // Only tests the reference: success means that the device exists and the sequence number is
    // current. Nothing in the world changes.
    return byRef(c, c.request.mbox[0], &status) ? kFwSuccess : status;
}

// 0x02030100 HX_DCMD_PD_STATE_SET: mailbox word 1 the new state.
uint32_t setStateCommand(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    // The mailbox carries the numeric state code while the world stores a name, so the current
    // name is turned into its code before the two are compared.
    uint16_t from = stateCode(state(*d));
    uint16_t to = static_cast<uint16_t>(c.request.mbox[1]);
    // Asking for the present state succeeds without a new sequence number, so the caller's
    // reference stays valid.
    if (from == to)
        return kFwSuccess;
    bool inArray = drive::arrayOfDrive(c.controller, low16(c.request.mbox[0])) != nullptr;
    bool allowed = false;
    // Each case names the states from which the move may start. From unconfigured good (0), for
    // example, only unconfigured bad (1) and JBOD (64) can be reached here; going online needs an
    // array and one of the codes 16, 17 or 20.
    switch (to) {
    case 16: // offline
        allowed = from == 24;
        break;
    case 24: // online
        allowed = inArray && (from == 16 || from == 17 || from == 20);
        break;
    case 17: // failed
        allowed = from == 24 || from == 16 || from == 20;
        break;
    case 1: // unconfigured bad
        allowed = from == 0;
        break;
    case 0: // unconfigured good
        // Array membership is tested too, since otherwise a row could go on naming a drive that
        // counts as free.
        allowed = (from == 1 || from == 64) && !inArray;
        break;
    case 64: // JBOD
        allowed = from == 0;
        break;
    default:
        allowed = false; // hot spares are made with the spare commands
    }
    if (!allowed)
        return kFwStateRefused;
    setState(c, *d, stateName(to).c_str());
    // A drive that leaves its rebuild this way must not keep the progress entry. For a drive that
    // was not rebuilding, this removes nothing.
    if (to != 20)
        stopProgress(c, *d, "rebuild");
    return kFwSuccess;
}

// 0x02040100 HX_DCMD_PD_REBUILD_START
uint32_t rebuildStart(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    uint16_t from = stateCode(state(*d));
    // The drive must still occupy an array row. One placed by missingReplace() qualifies, because
    // that command leaves it offline.
    if ((from != 16 && from != 17) || !drive::arrayOfDrive(c.controller, low16(c.request.mbox[0])))
        return kFwStateRefused;
    setState(c, *d, "rebuild");
    startProgress(c, *d, "rebuild");
    return kFwSuccess;
}

// 0x02040200 HX_DCMD_PD_REBUILD_ABORT
uint32_t rebuildAbort(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (state(*d) != "rebuild")
        return kFwStateRefused;
    // Offline is a state that rebuildStart() accepts, so the rebuild can be started again, but
    // only with the new sequence number.
    setState(c, *d, "offline");
    stopProgress(c, *d, "rebuild");
    return kFwSuccess;
}

// 0x02050100 HX_DCMD_PD_CLEAR_START
uint32_t clearStart(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    // A clear leaves the state at unconfigured good, so its progress entry is the only sign that
    // one is running, and it is what refuses a second start. The sequence number does not move
    // either, so the same reference serves for clearAbort().
    if (state(*d) != "unconfiguredGood" || (d->contains("progress") && (*d)["progress"].contains("clear")))
        return kFwStateRefused;
    startProgress(c, *d, "clear");
    return kFwSuccess;
}

// 0x02050200 HX_DCMD_PD_CLEAR_ABORT
uint32_t clearAbort(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (!d->contains("progress") || !(*d)["progress"].contains("clear"))
        return kFwStateRefused;
    stopProgress(c, *d, "clear");
    return kFwSuccess;
}

// 0x02060000 HX_DCMD_PD_GET_PROGRESS: mailbox bytes 0-1 the device id.
uint32_t getProgress(DcmdContext& c) {
    Json* d = findDrive(c.controller, low16(c.request.mbox[0]));
    if (!d)
        return kFwDeviceNotFound;
    // Encoded before the step below is applied: a drive at 40 percent with a step of 25 is encoded
    // at 40 now and at 65 on the next read.
    c.reply = drive::encodeProgress(*d);
    // The drive's progressStep moves each running operation on after a read,
    // so that the next run sees it further (at most 100 %).
    uint64_t step = number(*d, "progressStep");
    if (step && d->contains("progress") && (*d)["progress"].is_object()) {
        for (auto& item : (*d)["progress"].items()) {
            Json& entry = item.value();
            // A paused operation stands still until suspendResume() clears the flag; other entries
            // of the same drive still move.
            if (!entry.is_object() || boolean(entry, "paused"))
                continue;
            // The step is cut to what is left: 90 percent with a step of 25 gains 10 and stops at
            // 100. At 100 or above the gain is 0, which also keeps the unsigned subtraction from
            // wrapping. A finished entry stays in place, and the drive's state is not changed
            // here.
            uint64_t percent = number(entry, "percent");
            entry["percent"] = percent + std::min(step, percent < 100 ? 100 - percent : 0);
        }
        c.world.markChanged();
    }
    return kFwSuccess;
}

// 0x02070100 HX_DCMD_PD_LOCATE_START: bytes 0-1 the device id, 2-3 the duration.
uint32_t locateStart(DcmdContext& c) {
    uint32_t deviceId = low16(c.request.mbox[0]);
    // byRef() cannot serve here, because the high half of the word holds the duration and not a
    // sequence number. Drives are tried first, then enclosures.
    Json* target = findDrive(c.controller, deviceId);
    if (!target)
        target = drive::findEnclosureByDeviceId(c.controller, deviceId);
    if (!target)
        return kFwDeviceNotFound;
    (*target)["locate"] = true;
    (*target)["locateSeconds"] = high16(c.request.mbox[0]);
    c.world.markChanged();
    return kFwSuccess;
}

// 0x02070200 HX_DCMD_PD_LOCATE_STOP
uint32_t locateStop(DcmdContext& c) {
    uint32_t deviceId = low16(c.request.mbox[0]);
    Json* target = findDrive(c.controller, deviceId);
    if (!target)
        target = drive::findEnclosureByDeviceId(c.controller, deviceId);
    if (!target)
        return kFwDeviceNotFound;
    (*target)["locate"] = false;
    // The duration is dropped together with the flag, so no old value remains beside a locate that
    // is off.
    target->erase("locateSeconds");
    c.world.markChanged();
    return kFwSuccess;
}

// 0x02080100 HX_DCMD_PD_MISSING_MARK: the drive leaves its row, which is kept
// as missing (device id 0xFFFF); the drive becomes unconfigured good.
uint32_t missingMark(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    size_t row = 0;
    // The row number has meaning only when an array is returned, so it is used after the check
    // below.
    Json* array = drive::arrayOfDrive(c.controller, low16(c.request.mbox[0]), &row);
    uint16_t from = stateCode(state(*d));
    if (!array || (from != 16 && from != 17))
        return kFwStateRefused;
    (*array)["drives"][row] = 0xFFFF;
    // The row already holds 0xFFFF at this point, so the drive is out of the array before it is
    // called unconfigured good. missingReplace() looks for that same value.
    setState(c, *d, "unconfiguredGood");
    return kFwSuccess;
}

// 0x02080200 HX_DCMD_PD_MISSING_REPLACE: bytes 4-5 the array reference, byte 6 the row.
uint32_t missingReplace(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    Json* array = drive::arrayByRef(c.controller, low16(c.request.mbox[1]));
    if (!array || !array->contains("drives") || !(*array)["drives"].is_array())
        return kFwArrayIndexInvalid;
    // Byte 6 lies in the same mailbox word as the array reference, in the half that low16() drops.
    size_t row = c.request.mboxByte(6);
    Json& drives = (*array)["drives"];
    // A row that still names a drive is refused, so this command cannot push out a present member.
    if (row >= drives.size() || toNumber(drives[row], 0xFFFF) != 0xFFFF) // null keeps a missing row
        return kFwArrayIndexInvalid;
    if (!drive::mayJoinAnArray(c.controller, *d))
        return kFwStateRefused;
    drives[row] = low16(c.request.mbox[0]);
    // The drive joins as offline, which is what rebuildStart() asks for. No rebuild begins until
    // that command arrives.
    setState(c, *d, "offline");
    return kFwSuccess;
}

// 0x02090100 HX_DCMD_PD_REMOVAL_PREPARE, 0x02090200 HX_DCMD_PD_REMOVAL_UNDO
uint32_t removalPrepare(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    // Four states are accepted; an online, offline, failed or rebuilding drive is refused. The
    // state itself does not change, so the reference used here is still current for removalUndo().
    std::string now = state(*d);
    if (now != "unconfiguredGood" && now != "unconfiguredBad" && now != "hotSpare" && now != "jbod")
        return kFwStateRefused;
    (*d)["removalPrepared"] = true;
    (*d)["powerState"] = "spunDown";
    c.world.markChanged();
    return kFwSuccess;
}

// Reverses the two members that removalPrepare() wrote, and is refused when no removal was
// prepared. The power state becomes "active" whatever it was before the preparation.
uint32_t removalUndo(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (!boolean(*d, "removalPrepared"))
        return kFwStateRefused;
    (*d)["removalPrepared"] = false;
    (*d)["powerState"] = "active";
    c.world.markChanged();
    return kFwSuccess;
}

// 0x020A0000 HX_DCMD_PD_GET_ALLOWED_OPS: mailbox bytes 0-1 the device id.
uint32_t getAllowedOps(DcmdContext& c) {
    Json* d = findDrive(c.controller, low16(c.request.mbox[0]));
    if (!d)
        return kFwDeviceNotFound;
    c.reply = drive::encodeAllowedOps(c.controller, *d);
    // Makes sure that byte 2 exists before the code below sets a bit in it.
    c.reply.resize(4, 0);
    // "downloadNotAllowed": true, or the number of reads that answer "firmware
    // download not allowed now" (byte 2 bit 0) before it is allowed.
    auto notAllowed = d->find("downloadNotAllowed");
    if (notAllowed != d->end()) {
        // The value true refuses the download on every read, while a number counts down: with 2,
        // two reads carry the bit and the third does not.
        if (notAllowed->is_boolean()) {
            if (notAllowed->get<bool>())
                c.reply[2] |= 0x01;
        } else if (uint64_t left = toNumber(*notAllowed)) {
            c.reply[2] |= 0x01;
            *notAllowed = left - 1;
            c.world.markChanged();
        }
    }
    return kFwSuccess;
}

// 0x020B0100 HX_DCMD_PD_COPYBACK_START: word 0 the target, word 1 the source.
uint32_t copyBackStart(DcmdContext& c) {
    // Both references are checked before anything is written, so a stale source leaves the target
    // as it was.
    uint32_t status = kFwSuccess;
    Json* target = byRef(c, c.request.mbox[0], &status);
    if (!target)
        return status;
    Json* source = byRef(c, c.request.mbox[1], &status);
    if (!source)
        return status;
    std::string targetState = state(*target);
    if (state(*source) != "online" || (targetState != "unconfiguredGood" && targetState != "hotSpare"))
        return kFwStateRefused;
    (*target)["copyBackPartner"] = low16(c.request.mbox[1]);
    (*source)["copyBackPartner"] = low16(c.request.mbox[0]);
    // Each drive now holds the other's device id, so an abort can start from either end. Only the
    // target gets a new state and sequence number; the source stays online and its reference stays
    // current.
    setState(c, *target, "copyback");
    startProgress(c, *target, "copyback");
    return kFwSuccess;
}

// 0x020B0200 HX_DCMD_PD_COPYBACK_ABORT: the copyback target's or source's reference.
uint32_t copyBackAbort(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (!d->contains("copyBackPartner"))
        return kFwStateRefused;
    Json* partner = findDrive(c.controller, static_cast<uint32_t>(number(*d, "copyBackPartner")));
    // The target is the end whose state is "copyback". When the reference names the source, the
    // target is its partner.
    Json* target = state(*d) == "copyback" ? d : partner;
    // There is no target when the source was named and its partner is gone from the world; the
    // link on the source is still removed below.
    if (target) {
        setState(c, *target, "unconfiguredGood");
        stopProgress(c, *target, "copyback");
    }
    d->erase("copyBackPartner");
    if (partner)
        partner->erase("copyBackPartner");
    c.world.markChanged();
    return kFwSuccess;
}

// 0x020C0100 HX_DCMD_PD_RECOVER_LOCKED, 0x020C0300 HX_DCMD_PD_REPROVISION,
// 0x020C0500 HX_DCMD_PD_SECURE_JBOD
Json& security(Json& d) {
    // Like progress(), this creates the object when it is missing, so callers can read and write
    // through the reference. getKeyId() at the end of the handlers uses it as well.
    if (!d.contains("security") || !d["security"].is_object())
        d["security"] = Json::object();
    return d["security"];
}

uint32_t recoverLocked(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    // A drive that is not locked has nothing to recover and is refused, so a second call after a
    // success fails.
    if (!boolean(security(*d), "locked"))
        return kFwStateRefused;
    security(*d)["locked"] = false;
    c.world.markChanged();
    return kFwSuccess;
}

uint32_t reprovision(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    // Only a flag is recorded for an unconfigured good drive; its state and sequence number stay,
    // and the command may be repeated with the same reference.
    if (state(*d) != "unconfiguredGood")
        return kFwStateRefused;
    (*d)["reprovisioned"] = true;
    c.world.markChanged();
    return kFwSuccess;
}

uint32_t secureJbod(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    // A drive in another state and a JBOD without the capability get the same status, so the
    // caller cannot tell them apart. The "secured" flag set below is what makes getKeyId() answer
    // for this drive.
    if (state(*d) != "jbod" || !boolean(security(*d), "capable"))
        return kFwBadAttributes;
    security(*d)["secured"] = true;
    c.world.markChanged();
    return kFwSuccess;
}

// 0x020D0200 HX_DCMD_PD_SPIN_UP: the spin-up list {u32 size, u32 count, u16 0,
// u16 device ids}, at most 256 ids. The controller's "spinUp" member may hold a
// "busy" count: that many requests are answered busy ("busyStatus", 85 by
// default; the count goes down with each) before one succeeds.
uint32_t spinUp(DcmdContext& c) {
    const std::vector<uint8_t>& bytes = c.request.in;
    ByteReader in(bytes.data(), bytes.size());
    uint64_t size = in.u32(0);
    uint64_t count = in.u32(4);
    // Ten bytes of head plus two for each id must fit the stated size, which in turn must fit the
    // buffer: 3 ids need 16 bytes. The 32-bit numbers are held in 64 bits, so the sum cannot
    // overflow.
    if (bytes.size() < 10 || size > bytes.size() || count > 256 || 10 + 2 * count > size)
        return kFwInvalidArguments;
    auto script = c.controller.find("spinUp");
    if (script != c.controller.end() && script->is_object()) {
        // Comes after the length check and before the ids are looked up: a malformed list does not
        // use up a busy answer, but a list with an unknown id does. With "busy" at 2, two requests
        // are turned away and the third goes on.
        uint64_t busy = number(*script, "busy");
        if (busy > 0) {
            (*script)["busy"] = busy - 1;
            c.world.markChanged();
            return static_cast<uint32_t>(number(*script, "busyStatus", kFwBusy));
        }
    }
    // The first pass only looks the ids up. An unknown one therefore leaves all drives unchanged,
    // and the second pass can use the lookup result without a null test.
    for (uint64_t i = 0; i < count; ++i) {
        if (!findDrive(c.controller, static_cast<uint32_t>(in.u16(10 + 2 * i))))
            return kFwDeviceNotFound;
    }
    for (uint64_t i = 0; i < count; ++i)
        (*findDrive(c.controller, static_cast<uint32_t>(in.u16(10 + 2 * i))))["powerState"] = "active";
    c.world.markChanged();
    // The reply is the request's own list, sent back unchanged.
    c.reply = bytes;
    return kFwSuccess;
}

// 0x020E0100 rebuild and 0x020E0200 copyback suspend (byte 4 = 0) and resume (1).
uint32_t suspendResume(DcmdContext& c, const char* operation) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (!d->contains("progress") || !(*d)["progress"].contains(operation))
        return kFwStateRefused;
    // Only the value 1 resumes; any other byte suspends.
    bool resume = c.request.mboxByte(4) == 1;
    Json& entry = (*d)["progress"][operation];
    // Refuses a request that would change nothing. Suspending a paused operation compares true
    // with true, and resuming a running one compares false with false.
    if (boolean(entry, "paused") == !resume)
        return kFwStateRefused;
    entry["paused"] = !resume;
    c.world.markChanged();
    return kFwSuccess;
}

// The name passed on is the key under which rebuildStart() created the progress entry, so the two
// must stay the same.
uint32_t rebuildSuspendResume(DcmdContext& c) {
    return suspendResume(c, "rebuild");
}
uint32_t copyBackSuspendResume(DcmdContext& c) {
    return suspendResume(c, "copyback");
}

// 0x020F0100 HX_DCMD_PD_SECURE_ERASE_START: byte 4 the erase or sanitize type.
uint32_t eraseStart(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (state(*d) != "unconfiguredGood")
        return kFwStateRefused;
    uint8_t type = c.request.mboxByte(4);
    bool sanitize = type == 0x41 || type == 0x42 || type == 0x44 || type == 0xFF;
    // A sanitize gets a state of its own and with it a new sequence number. A plain erase leaves
    // the drive unconfigured good and its reference current.
    if (sanitize) {
        setState(c, *d, "sanitize");
        (*d)["sanitizeType"] = type;
    } else {
        (*d)["eraseType"] = type;
        (*d)["erasePatterns"] = {c.request.mboxByte(5), c.request.mboxByte(6)};
    }
    // Both kinds run under the key "erase", so eraseAbort() has to tell them apart by the drive's
    // state.
    startProgress(c, *d, "erase");
    return kFwSuccess;
}

// 0x020F0200 HX_DCMD_PD_SECURE_ERASE_ABORT
uint32_t eraseAbort(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (!d->contains("progress") || !(*d)["progress"].contains("erase") || state(*d) == "sanitize")
        return kFwStateRefused; // a sanitize cannot be stopped
    stopProgress(c, *d, "erase");
    return kFwSuccess;
}

// 0x04040000 HX_DCMD_CFG_MAKE_SPARE: the 40-byte spare record.
uint32_t makeSpare(DcmdContext& c) {
    // Covers all reads below: the last of 16 array references starts at offset 38 and ends with
    // the record.
    if (c.request.in.size() < kSpareRecordSize)
        return kFwInvalidArguments;
    ByteReader in(c.request.in.data(), c.request.in.size());
    uint32_t ref = static_cast<uint32_t>(in.u32(0));
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, ref, &status);
    if (!d)
        return status;
    if (state(*d) != "unconfiguredGood" || boolean(*d, "foreign"))
        return kFwStateRefused;
    uint8_t flags = static_cast<uint8_t>(in.u8(4));
    uint64_t arrayCount = in.u8(7);
    bool dedicated = flags & 0x01;
    // A dedicated spare needs at least one array. For a global spare the count is held to the
    // limit but the references are not read.
    if (arrayCount > kMaxSpareArrays || (dedicated && arrayCount == 0))
        return kFwInvalidArguments;
    Json spare = Json::object();
    spare["deviceId"] = in.u16(0);
    spare["kind"] = dedicated ? "dedicated" : "global";
    if (dedicated) {
        Json arrays = Json::array();
        for (uint64_t i = 0; i < arrayCount; ++i) {
            uint64_t arrayRef = in.u16(8 + 2 * i);
            // The spare is still a local object here, so an unknown array is refused with the
            // configuration and the drive unchanged.
            if (!drive::arrayByRef(c.controller, arrayRef))
                return kFwArrayIndexInvalid;
            arrays.push_back(arrayRef);
        }
        spare["arrays"] = arrays;
    }
    // Flags of 0x05, for example, give a dedicated spare that is not revertible and has enclosure
    // affinity.
    spare["revertible"] = (flags & 0x02) != 0;
    spare["enclAffinity"] = (flags & 0x04) != 0;
    // The list entry and the drive's state belong together: removeSpare() finds the entry by
    // device id and then resets the state.
    drive::config(c.controller)["spares"].push_back(spare);
    setState(c, *d, "hotSpare");
    return kFwSuccess;
}

// 0x04050000 HX_DCMD_CFG_REMOVE_SPARE
uint32_t removeSpare(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    Json& spares = drive::config(c.controller)["spares"];
    for (size_t i = 0; i < spares.size(); ++i) {
        // An entry without a device id reads as 0xFFFFFFFF, which no 16-bit id can equal, so it is
        // passed over.
        if (number(spares[i], "deviceId", 0xFFFFFFFFu) == low16(c.request.mbox[0])) {
            // Erasing shifts the later entries, which does no harm because the handler returns
            // without looking at them.
            spares.erase(i);
            setState(c, *d, "unconfiguredGood");
            return kFwSuccess;
        }
    }
    // Reached when no list entry names the drive, even if its state says hot spare.
    return kFwStateRefused;
}

// 0x04070200 HX_DCMD_CFG_MAKE_EPD: the drive becomes a JBOD volume of its own,
// an array holding it alone and a virtual drive with `epd` over its usable
// blocks (the lowest free array reference and target id). Deleting that
// virtual drive leaves the drive unconfigured again.
uint32_t makeEpd(DcmdContext& c) {
    uint32_t status = kFwSuccess;
    Json* d = byRef(c, c.request.mbox[0], &status);
    if (!d)
        return status;
    if (!drive::mayJoinAnArray(c.controller, *d))
        return kFwStateRefused;
    Json& cfg = drive::config(c.controller);
    std::set<uint64_t> refs, targets;
    for (const Json& array : cfg["arrays"])
        refs.insert(number(array, "ref"));
    for (const Json& vd : cfg["virtualDrives"])
        targets.insert(number(vd, "targetId"));
    uint64_t ref = 0, targetId = 0;
    // Gaps are filled first: with references 0, 1 and 3 in use, the new array gets 2. The target
    // id below is found the same way.
    while (refs.count(ref))
        ++ref;
    while (targets.count(targetId))
        ++targetId;
    // Tested before either list grows, so a refusal cannot leave an array without its virtual
    // drive.
    if (cfg["virtualDrives"].size() >= kMaxVirtualDrives)
        return kFwMaxVirtualDrives;
    cfg["arrays"].push_back({{"ref", ref}, {"drives", Json::array({number(*d, "deviceId")})}});
    cfg["virtualDrives"].push_back({{"targetId", targetId},
                                    {"raidLevel", 0},
                                    {"arrays", Json::array({ref})},
                                    {"sizeBlocks", drive::coercedBlocks(*d)},
                                    {"state", "optimal"},
                                    {"epd", true}});
    setState(c, *d, "jbod");
    // Two sequence numbers move: setState() advances the drive's, and this call the one kept with
    // the configuration.
    advanceSequenceNumber(cfg, c.world);
    return kFwSuccess;
}

// 0x01150301 HX_DCMD_CTRL_LOCK_KEY_KEYID_GET: the key id of a secured drive,
// or with device id 0xFFFF the controller's.
uint32_t getKeyId(DcmdContext& c) {
    // Must come before the drive lookup, because 0xFFFF stands for the controller here and not for
    // a drive.
    if (low16(c.request.mbox[0]) == 0xFFFF)
        return answerControllerKeyId(c);
    Json* d = findDrive(c.controller, low16(c.request.mbox[0]));
    if (!d)
        return kFwDeviceNotFound;
    Json& sec = security(*d);
    // A drive that is not secured gets an error status rather than an empty key id.
    if (!boolean(sec, "secured"))
        return kFwBadAttributes;
    c.reply.assign(256, 0);
    // The limit of 255 leaves the last of the 256 zeroed bytes as the end of the string.
    ByteWriter(c.reply).text(0, 255, text(sec, "keyId"));
    return kFwSuccess;
}

} // namespace

void registerDriveMediaDcmds(DcmdTable& table);    // drive/DriveMedia.cpp
void registerDriveFirmwareDcmds(DcmdTable& table); // drive/DriveFirmware.cpp

// The handlers sit in an unnamed namespace, so other files cannot refer to them by name; a new one
// takes effect only with a line here. Media and firmware commands are added by their own register
// functions.
void registerDriveArea(DcmdTable& table) {
    registerDriveMediaDcmds(table);
    registerDriveFirmwareDcmds(table);
    table.add(0x01150301, "HX_DCMD_CTRL_LOCK_KEY_KEYID_GET", &getKeyId);
    table.add(0x02020000, "HX_DCMD_PD_GET_INFO", &getInfo);
    table.add(0x02020100, "HX_DCMD_PD_GET_SMART_INFO", &getSmartInfo);
    table.add(0x02020300, "HX_DCMD_PD_GET_FAILURE_INFO", &getFailureInfo);
    table.add(0x02020400, "HX_DCMD_PD_REF_CMD", &refCommand);
    table.add(0x02030100, "HX_DCMD_PD_STATE_SET", &setStateCommand);
    table.add(0x02040100, "HX_DCMD_PD_REBUILD_START", &rebuildStart);
    table.add(0x02040200, "HX_DCMD_PD_REBUILD_ABORT", &rebuildAbort);
    table.add(0x02050100, "HX_DCMD_PD_CLEAR_START", &clearStart);
    table.add(0x02050200, "HX_DCMD_PD_CLEAR_ABORT", &clearAbort);
    table.add(0x02060000, "HX_DCMD_PD_GET_PROGRESS", &getProgress);
    table.add(0x02070100, "HX_DCMD_PD_LOCATE_START", &locateStart);
    table.add(0x02070200, "HX_DCMD_PD_LOCATE_STOP", &locateStop);
    table.add(0x02080100, "HX_DCMD_PD_MISSING_MARK", &missingMark);
    table.add(0x02080200, "HX_DCMD_PD_MISSING_REPLACE", &missingReplace);
    table.add(0x02090100, "HX_DCMD_PD_REMOVAL_PREPARE", &removalPrepare);
    table.add(0x02090200, "HX_DCMD_PD_REMOVAL_UNDO", &removalUndo);
    table.add(0x020A0000, "HX_DCMD_PD_GET_ALLOWED_OPS", &getAllowedOps);
    table.add(0x020B0100, "HX_DCMD_PD_COPYBACK_START", &copyBackStart);
    table.add(0x020B0200, "HX_DCMD_PD_COPYBACK_ABORT", &copyBackAbort);
    table.add(0x020C0100, "HX_DCMD_PD_RECOVER_LOCKED", &recoverLocked);
    table.add(0x020C0300, "HX_DCMD_PD_REPROVISION", &reprovision);
    table.add(0x020C0500, "HX_DCMD_PD_SECURE_JBOD", &secureJbod);
    table.add(0x020D0200, "HX_DCMD_PD_SPIN_UP", &spinUp);
    table.add(0x020E0100, "HX_DCMD_PD_REBUILD_SUSPEND_RESUME", &rebuildSuspendResume);
    table.add(0x020E0200, "HX_DCMD_PD_COPYBACK_SUSPEND_RESUME", &copyBackSuspendResume);
    table.add(0x020F0100, "HX_DCMD_PD_SECURE_ERASE_START", &eraseStart);
    table.add(0x020F0200, "HX_DCMD_PD_SECURE_ERASE_ABORT", &eraseAbort);
    table.add(0x04040000, "HX_DCMD_CFG_MAKE_SPARE", &makeSpare);
    table.add(0x04050000, "HX_DCMD_CFG_REMOVE_SPARE", &removeSpare);
    table.add(0x04070200, "HX_DCMD_CFG_MAKE_EPD", &makeEpd);
}

} // namespace sim
