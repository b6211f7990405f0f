// The members of a controller's configuration: drive groups, virtual drives,
// spares and foreign configurations, and the controller members the
// configuration area reads beside them (the bad-block switch, the spin-up
// script). Each number has the range of the record field that holds it
// (firmware/records/HxConfigData.h, HxLdInfo.h); one only kept in a 64-bit
// variable takes any 64-bit number.
#include "sim/WorldShape.h"

namespace sim {

namespace {

// An array: its reference, its drives in order (null keeps the place of a
// missing one, as 0xFFFF does; an id no drive holds is a missing drive too)
// and the blocks per drive it spans. A drive is the 16-bit device id of the
// array record.
const Shape kArrayDrive = numberIn(kU16Range, kFormNumber | kFormNull);
const Shape kArrayDrives = listOf(kArrayDrive, "drive");
const Member kArrayMembers[] = {{"ref", kU16Shape}, {"drives", kArrayDrives}, {"sizeBlocks", kU64Shape}};
const Shape kArray = objectOf(kArrayMembers);
const Shape kArrays = namedBy(listOf(kArray, "array"), "ref");

// The array references of a virtual drive's spans or of a dedicated spare:
// 16 bits in the span and the spare record.
const Shape kArrayRefs = listOf(kU16Shape, "array");

// The cache bypass byte's two 3-bit codes.
const Shape kBypassCode = numberIn(Range{0, 7});
const Member kCacheBypassMembers[] = {{"size", kBypassCode}, {"mode", kBypassCode}};
const Shape kCacheBypass = objectOf(kCacheBypassMembers);

// Per running operation, by its name: the percent done, which the LD
// information record holds in parts of 65535 of the whole (100 at most),
// and the seconds it has run (16 bits there and in the progress record).
const Shape kPercent = numberIn(Range{0, 100});
const Member kPercentMembers[] = {
    {"cc", kPercent}, {"bgi", kPercent}, {"fgi", kPercent}, {"recon", kPercent}, {"erase", kPercent}};
const Shape kPercentDone = objectOf(kPercentMembers);
const Member kSecondsMembers[] = {
    {"cc", kU16Shape}, {"bgi", kU16Shape}, {"fgi", kU16Shape}, {"recon", kU16Shape}, {"erase", kU16Shape}};
const Shape kSecondsRun = objectOf(kSecondsMembers);
const Shape kOperations = listOf(kTextShape, "operation");
const Shape kPaused = listOf(kTextShape, nullptr);

const Member kBlockMembers[] = {{"lba", kU64Shape}, {"hex", kHexShape}};
const Shape kBlock = objectOf(kBlockMembers);
const Shape kBlocks = listOf(kBlock, "block");

// The bad-block log: only whether it holds entries is read, not the entries.
const Member kBbmMembers[] = {{"corrected", kU64Shape}, {"uncorrected", kU64Shape}, {"entries", kListShape}};
const Shape kBbm = objectOf(kBbmMembers);

// The device ids of a split-off half: 16 bits, as every record holds them.
const Shape kSplitDrives = listOf(kU16Shape, "drive");
const Member kSplitMirrorMembers[] = {
    {"drives", kSplitDrives}, {"name", kTextShape}, {"nameBytes", kHexShape}};
const Shape kSplitMirror = objectOf(kSplitMirrorMembers);

// "erase", "migration" and "transport" keep what a request asked; no reader
// takes them back. The LD record holds the target id and the codes in a byte
// each, the sequence number in 16 bits, the creation time in 32; the RAID
// level is only kept in a 64-bit variable (and mapped to the record's codes).
const Member kVirtualDriveMembers[] = {
    {"targetId", kU8Shape},
    {"seqNum", kU16Shape},
    {"name", kTextShape},
    {"nameBytes", kHexShape},
    {"raidLevel", kU64Shape},
    {"arrays", kArrayRefs},
    {"sizeBlocks", kU64Shape},
    {"startBlock", kU64Shape},
    {"stripe", kU8Shape},
    {"state", kTextShape},
    {"writePolicy", kTextShape},
    {"readPolicy", kTextShape},
    {"ioPolicy", kTextShape},
    {"accessPolicy", kU8Shape},
    {"diskCachePolicy", kU8Shape},
    {"noBgi", kBooleanShape},
    {"sscd", kU8Shape},
    {"epd", kBooleanShape},
    {"createTime", kU32Shape},
    {"encryption", kU8Shape},
    {"protectionInfo", kBooleanShape},
    {"emulation", kBooleanShape},
    {"forceEmulation", kBooleanShape},
    {"unmap", kBooleanShape},
    {"cacheBypass", kCacheBypass},
    {"hostAccess", kTextShape},
    {"peerAccess", kBooleanShape},
    {"notReady", kBooleanShape},
    {"naaId", kHexShape},
    {"guid", kHexShape},
    {"consistent", kBooleanShape},
    {"currentCachePolicy", kU8Shape},
    {"powerPolicy", kU8Shape},
    {"currentAccess", kU8Shape},
    {"accessStatus", kU8Shape},
    {"hidden", kBooleanShape},
    {"erase", kAnyShape},
    {"migration", kAnyShape},
    {"transport", kAnyShape},
    {"operations", kOperations},
    {"progress", kPercentDone},
    {"elapsed", kSecondsRun},
    {"paused", kPaused},
    {"allowedOps", kU32Shape},
    {"allowedOpsExt", kU64Shape},
    {"blocks", kBlocks},
    {"bbm", kBbm},
    {"splitMirror", kSplitMirror},
};
const Shape kVirtualDrive = objectOf(kVirtualDriveMembers);
const Shape kVirtualDrives = namedBy(listOf(kVirtualDrive, "virtualDrive"), "targetId");

const Member kSpareMembers[] = {{"deviceId", kU16Shape},
                                {"kind", kTextShape},
                                {"arrays", kArrayRefs},
                                {"revertible", kBooleanShape},
                                {"enclAffinity", kBooleanShape}};
const Shape kSpare = objectOf(kSpareMembers);
const Shape kSpares = listOf(kSpare, "spare");

// A foreign configuration: the controller's own form, of which only these
// three are read.
const Member kForeignMembers[] = {
    {"arrays", kArrays}, {"virtualDrives", kVirtualDrives}, {"spares", kSpares}};
const Shape kForeignConfig = objectOf(kForeignMembers);
const Shape kForeign = listOf(kForeignConfig, "foreign");

// The header's fields: the size in 32 bits, the counts and element sizes in 16.
const Member kHeaderOverrideMembers[] = {
    {"size", kU32Shape},        {"arrayCount", kU16Shape}, {"arraySize", kU16Shape},
    {"logDrvCount", kU16Shape}, {"logDrvSize", kU16Shape}, {"sparesCount", kU16Shape},
    {"sparesSize", kU16Shape},
};
const Shape kHeaderOverride = objectOf(kHeaderOverrideMembers);

const Member kAutoParamsMembers[] = {{"current", kHexShape}, {"supported", kHexShape}};
const Shape kAutoParams = objectOf(kAutoParamsMembers);

// Target ids, a byte each in the lists and the LD records.
const Shape kPinnedTargetIds = listOf(kU8Shape, "pinnedTargetId");
const Shape kPeerTargetIds = listOf(kU8Shape, "peerTargetId");
const Shape kSscTargetIds = listOf(kU8Shape, "sscTargetId");

const Member kConfigMembers[] = {
    {"arrays", kArrays},
    {"virtualDrives", kVirtualDrives},
    {"spares", kSpares},
    {"extendedArrays", kBooleanShape},
    {"pinnedTargetIds", kPinnedTargetIds},
    {"peerTargetIds", kPeerTargetIds},
    {"headerOverride", kHeaderOverride},
    {"seqNum", kU16Shape},
    {"progressStep", kU64Shape},
    {"foreign", kForeign},
    {"sscTargetIds", kSscTargetIds},
    {"autoParams", kAutoParams},
    {"bbmListCount", kU32Shape},
};
const Shape kConfig = objectOf(kConfigMembers);

// The controller's bad-block management switch (VdMaintenance.cpp).
const Member kMembers[] = {{"config", kConfig}, {"bbmDisabled", kBooleanShape}};

} // namespace

const Shape kControllerConfigPart = objectOf(kMembers);

} // namespace sim
