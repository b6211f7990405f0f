// The members of a controller's configuration: drive groups, virtual drives,
// spares and foreign configurations, and the controller members the
// configuration area reads beside them (the bad-block switch, the spin-up
// script).
#include "sim/WorldShape.h"

namespace sim {

namespace {

// An array: its reference, its drives in order (null keeps the place of a
// missing one) and the blocks per drive it spans.
const Shape kArrayDrive = valueOf(kFormNumber | kFormNull);
const Shape kArrayDrives = listOf(kArrayDrive, "drive");
const Member kArrayMembers[] = {
    {"ref", kNumberShape}, {"drives", kArrayDrives}, {"sizeBlocks", kNumberShape}};
const Shape kArray = objectOf(kArrayMembers);
const Shape kArrays = namedBy(listOf(kArray, "array"), "ref");

// The array references of a virtual drive's spans or of a dedicated spare.
const Shape kArrayRefs = listOf(kNumberShape, "array");

const Member kCacheBypassMembers[] = {{"size", kNumberShape}, {"mode", kNumberShape}};
const Shape kCacheBypass = objectOf(kCacheBypassMembers);

// Per running operation, by its name: the percent done, the seconds it has run.
const Member kOperationMembers[] = {{"cc", kNumberShape},
                                    {"bgi", kNumberShape},
                                    {"fgi", kNumberShape},
                                    {"recon", kNumberShape},
                                    {"erase", kNumberShape}};
const Shape kPerOperation = objectOf(kOperationMembers);
const Shape kOperations = listOf(kTextShape, "operation");
const Shape kPaused = listOf(kTextShape, nullptr);

const Member kBlockMembers[] = {{"lba", kNumberShape}, {"hex", kHexShape}};
const Shape kBlock = objectOf(kBlockMembers);
const Shape kBlocks = listOf(kBlock, "block");

// The bad-block log: only whether it holds entries is read, not the entries.
const Member kBbmMembers[] = {
    {"corrected", kNumberShape}, {"uncorrected", kNumberShape}, {"entries", kListShape}};
const Shape kBbm = objectOf(kBbmMembers);

const Shape kSplitDrives = listOf(kNumberShape, "drive");
const Member kSplitMirrorMembers[] = {
    {"drives", kSplitDrives}, {"name", kTextShape}, {"nameBytes", kHexShape}};
const Shape kSplitMirror = objectOf(kSplitMirrorMembers);

// "erase", "migration" and "transport" keep what a request asked; no reader
// takes them back.
const Member kVirtualDriveMembers[] = {
    {"targetId", kNumberShape},
    {"seqNum", kNumberShape},
    {"name", kTextShape},
    {"nameBytes", kHexShape},
    {"raidLevel", kNumberShape},
    {"arrays", kArrayRefs},
    {"sizeBlocks", kNumberShape},
    {"startBlock", kNumberShape},
    {"stripe", kNumberShape},
    {"state", kTextShape},
    {"writePolicy", kTextShape},
    {"readPolicy", kTextShape},
    {"ioPolicy", kTextShape},
    {"accessPolicy", kNumberShape},
    {"diskCachePolicy", kNumberShape},
    {"noBgi", kBooleanShape},
    {"sscd", kNumberShape},
    {"epd", kBooleanShape},
    {"createTime", kNumberShape},
    {"encryption", kNumberShape},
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
    {"currentCachePolicy", kNumberShape},
    {"powerPolicy", kNumberShape},
    {"currentAccess", kNumberShape},
    {"accessStatus", kNumberShape},
    {"hidden", kBooleanShape},
    {"erase", kAnyShape},
    {"migration", kAnyShape},
    {"transport", kAnyShape},
    {"operations", kOperations},
    {"progress", kPerOperation},
    {"elapsed", kPerOperation},
    {"paused", kPaused},
    {"allowedOps", kNumberShape},
    {"allowedOpsExt", kNumberShape},
    {"blocks", kBlocks},
    {"bbm", kBbm},
    {"splitMirror", kSplitMirror},
};
const Shape kVirtualDrive = objectOf(kVirtualDriveMembers);
const Shape kVirtualDrives = namedBy(listOf(kVirtualDrive, "virtualDrive"), "targetId");

const Member kSpareMembers[] = {{"deviceId", kNumberShape},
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

const Member kHeaderOverrideMembers[] = {
    {"size", kNumberShape},        {"arrayCount", kNumberShape}, {"arraySize", kNumberShape},
    {"logDrvCount", kNumberShape}, {"logDrvSize", kNumberShape}, {"sparesCount", kNumberShape},
    {"sparesSize", kNumberShape},
};
const Shape kHeaderOverride = objectOf(kHeaderOverrideMembers);

const Member kAutoParamsMembers[] = {{"current", kHexShape}, {"supported", kHexShape}};
const Shape kAutoParams = objectOf(kAutoParamsMembers);

const Shape kPinnedTargetIds = listOf(kNumberShape, "pinnedTargetId");
const Shape kPeerTargetIds = listOf(kNumberShape, "peerTargetId");
const Shape kSscTargetIds = listOf(kNumberShape, "sscTargetId");

const Member kConfigMembers[] = {
    {"arrays", kArrays},
    {"virtualDrives", kVirtualDrives},
    {"spares", kSpares},
    {"extendedArrays", kBooleanShape},
    {"pinnedTargetIds", kPinnedTargetIds},
    {"peerTargetIds", kPeerTargetIds},
    {"headerOverride", kHeaderOverride},
    {"seqNum", kNumberShape},
    {"progressStep", kNumberShape},
    {"foreign", kForeign},
    {"sscTargetIds", kSscTargetIds},
    {"autoParams", kAutoParams},
    {"bbmListCount", kNumberShape},
};
const Shape kConfig = objectOf(kConfigMembers);

// The controller's bad-block management switch (VdMaintenance.cpp).
const Member kMembers[] = {{"config", kConfig}, {"bbmDisabled", kBooleanShape}};

} // namespace

const Shape kControllerConfigPart = objectOf(kMembers);

} // namespace sim
