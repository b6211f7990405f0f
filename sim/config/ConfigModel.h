// The world's configuration ("config" of a controller) as the firmware reports
// it: the configuration record in either array form, the drive, LD, enclosure
// and target-id lists, and the per-drive records of virtual drives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sim/JsonUtil.h"

namespace sim {

struct DcmdContext;

namespace config {

// Firmware state of a drive, from its world "state".
uint16_t driveFwState(const Json& drive);
// LD state code of a virtual drive, from its world "state".
uint8_t vdStateCode(const Json& vd);

// Whether the controller reports 544-byte array records.
bool usesExtendedArrays(const Json& controller);

// The whole configuration record (header, arrays, LD configurations, spares).
std::vector<uint8_t> encodeConfig(const Json& controller);
// Drive list (every drive and enclosure device); systemOnly: drives in the
// system (pass-through) state only.
std::vector<uint8_t> encodePdList(const Json& controller, bool systemOnly);
std::vector<uint8_t> encodeLdList(const Json& controller);
// The 384-byte information record of a virtual drive; empty when unknown.
std::vector<uint8_t> encodeLdInfo(const Json& controller, uint32_t targetId);
std::vector<uint8_t> encodeEnclList(const Json& controller);
// The extended enclosure list, built only as far as `room` bytes of it.
std::vector<uint8_t> encodeExtEnclList(const Json& controller, size_t room);
// The 16-byte NAA identifier of a world virtual drive ("naaId", else made
// from the controller's SAS address and the target id).
std::vector<uint8_t> naaId(const Json& controller, const Json& vd);
// The virtual-drive list with GUIDs: {size, count, 32-byte entries of target
// id and, from entry byte 4, the 24-byte "guid"}.
std::vector<uint8_t> encodeLdGuidList(const Json& controller);
// Target-id list {size, count, 3 bytes, ids} of a config member (a list of ids).
std::vector<uint8_t> encodeTargetIdList(const Json& controller, const char* member);

// The capacity the virtual drive could grow by: the blocks free after it on
// its arrays (0 when another virtual drive follows it on one) times its data
// drives and spans.
uint64_t growthRoom(const Json& controller, const Json& vd);
// The virtual drives of the drive group of a virtual drive: every one that
// shares an array with it, itself included, in configuration order.
std::vector<Json*> groupVds(Json& controller, const Json& vd);
// Whether the virtual drive's bad-block log ("bbm") holds anything.
bool hasBadBlocks(const Json& vd);
// The first number from `from` up to `most`, then from 0 on, that held
// lacks: a free target id (most 255) or array reference (0xFFFF). False when
// every one is held.
bool freeNumber(const std::set<uint64_t>& held, uint64_t from, uint64_t most, uint64_t* found);
// The world virtual drive with that target id, or null.
Json* findVd(Json& controller, uint32_t targetId);
// The virtual drive of an LD reference in mailbox word 0, its sequence
// number checked: 0, or the firmware status.
uint32_t vdOfReference(DcmdContext& context, Json** vd);
// The allowed-operations word of a virtual drive without "allowedOps": what
// its running and paused operations allow (idle: start init, full init, CC,
// reconstruction and erase), and the join of a mirror when one was split off.
uint32_t defaultAllowedOps(const Json& vd);

// A background operation of a virtual drive as its world "operations" names
// it: its bit of the progress record and the offset of its entry there.
struct LdOperation {
    const char* name;
    uint32_t bit;
    size_t entry;
};
// Every one, erase first (it shares the consistency check's entry).
const std::vector<LdOperation>& ldOperations();
const LdOperation* findLdOperation(const Json& name);
// Whether the virtual drive's "paused" lists the operation.
bool isPausedOperation(const Json& vd, const char* name);
// The operation's percent done: the virtual drive's "progress".
uint64_t operationPercent(const Json& vd, const char* name);
// The seconds the operation has run: the virtual drive's "elapsed".
uint64_t elapsedSeconds(const Json& vd, const char* name);
// Forgets the progress, elapsed time and pause of an operation that ended or
// was stopped (its place in "operations" is the caller's).
void forgetOperation(Json& vd, const char* name);

} // namespace config
} // namespace sim
