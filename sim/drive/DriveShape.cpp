// The members of a controller's drives, its enclosures and its pass-through
// fixtures, as the drive area, the pass-through answers and the
// configuration read them; and the controller's firmware download state and
// spin-up script.
#include "sim/WorldShape.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

// Texts the readers compare to fixed names read every other name as the
// default one (a state "Online" would show as unconfigured good): a name the
// reader's own decoder does not know is refused.
bool knownName(uint16_t (*code)(const std::string&), const char* what, const Json& value, const Place& place,
               std::string* error) {
    if (code(value.get_ref<const std::string&>()) != drive::kUnknownName)
        return true;
    *error = place.named() + " " + value.dump() + " is not a known " + what;
    return false;
}

bool driveState(const Json& value, const Place& place, std::string* error) {
    return knownName(drive::stateCode, "drive state", value, place, error);
}
bool driveInterface(const Json& value, const Place& place, std::string* error) {
    return knownName(drive::interfaceCode, "interface", value, place, error);
}
bool driveMedium(const Json& value, const Place& place, std::string* error) {
    return knownName(drive::mediumCode, "medium", value, place, error);
}
bool powerState(const Json& value, const Place& place, std::string* error) {
    return knownName(drive::powerStateCode, "power state", value, place, error);
}
bool selfTestResult(const Json& value, const Place& place, std::string* error) {
    return knownName(drive::selfTestResultCode, "self-test result", value, place, error);
}

const Shape kDriveState = valueOf(kFormText, driveState);
const Shape kDriveInterface = valueOf(kFormText, driveInterface);
const Shape kDriveMedium = valueOf(kFormText, driveMedium);
const Shape kPowerState = valueOf(kFormText, powerState);
const Shape kSelfTestResult = valueOf(kFormText, selfTestResult);
// A drive's enclosure id, null when it is directly attached.
const Shape kEnclosureId = valueOf(kFormNumber | kFormNull);

const Member kSecurityMembers[] = {
    {"capable", kBooleanShape},    {"secured", kBooleanShape}, {"locked", kBooleanShape},
    {"foreignKey", kBooleanShape}, {"keyId", kTextShape},
};
const Shape kSecurity = objectOf(kSecurityMembers);

const Member kSmartMembers[] = {
    {"flashType", kNumberShape},    {"tempWarning", kNumberShape},     {"tempError", kNumberShape},
    {"lifeLeft", kNumberShape},     {"lifeLeftWarning", kNumberShape}, {"lifeLeftError", kNumberShape},
    {"serviceable", kBooleanShape},
};
const Shape kSmart = objectOf(kSmartMembers);

const Member kBridgeMembers[] = {
    {"firmware", kTextShape}, {"bootLoader", kTextShape}, {"config", kTextShape}};
const Shape kBridge = objectOf(kBridgeMembers);

const Member kSelfTestMembers[] = {{"supported", kBooleanShape},
                                   {"polls", kNumberShape},
                                   {"running", kNumberShape},
                                   {"result", kSelfTestResult}};
const Shape kSelfTest = objectOf(kSelfTestMembers);

const Member kBlockMembers[] = {{"lba", kNumberShape}, {"hex", kHexShape}};
const Shape kBlock = objectOf(kBlockMembers);
const Shape kBlocks = listOf(kBlock, "block");

const Member kLinkErrorsMembers[] = {
    {"invalidDwords", kNumberShape}, {"disparityErrors", kNumberShape},   {"lossOfSync", kNumberShape},
    {"phyResets", kNumberShape},     {"commandIcrcErrors", kNumberShape},
};
const Shape kLinkErrors = objectOf(kLinkErrorsMembers);

const Member kErrorStatsMembers[] = {{"device", kNumberShape}, {"slot", kNumberShape}};
const Shape kErrorStats = objectOf(kErrorStatsMembers);

// Hex bytes by key: DPM data by type, VPD pages by page code.
const Member kHexByKeyMembers[] = {{"*", kHexShape}};
const Shape kHexByKey = objectOf(kHexByKeyMembers);

const Member kOperationMembers[] = {
    {"percent", kNumberShape}, {"seconds", kNumberShape}, {"paused", kBooleanShape}};
const Shape kOperation = objectOf(kOperationMembers);
const Member kProgressMembers[] = {
    {"rebuild", kOperation}, {"clear", kOperation},    {"copyback", kOperation},
    {"erase", kOperation},   {"sanitize", kOperation}, {"patrol", kOperation},
};
const Shape kProgress = objectOf(kProgressMembers);

const Member kDefectsMembers[] = {
    {"primary", kNumberShape}, {"grown", kNumberShape}, {"fail", kTextListShape}};
const Shape kDefects = objectOf(kDefectsMembers);

const Member kDrivePciMembers[] = {{"vendorId", kNumberShape}, {"subVendorId", kNumberShape}};
const Shape kDrivePci = objectOf(kDrivePciMembers);

// What a drive or an enclosure device received of a firmware image. The
// saved image is written only; the deferred one is kept whole as the saved
// one on activation.
const Member kDownloadMembers[] = {
    {"received", kNumberShape},    {"segments", kNumberShape}, {"digest", kTextShape},
    {"activations", kNumberShape}, {"deferred", kObjectShape}, {"saved", kAnyShape},
};
const Shape kDownload = objectOf(kDownloadMembers);

const Member kDriveMembers[] = {
    {"deviceId", kNumberShape},
    {"enclosure", kEnclosureId},
    {"slot", kNumberShape},
    {"interface", kDriveInterface},
    {"medium", kDriveMedium},
    {"vendor", kTextShape},
    {"model", kTextShape},
    {"serial", kTextShape},
    {"firmware", kTextShape},
    {"sectors", kNumberShape},
    {"coercedSectors", kNumberShape},
    {"blockSize", kNumberShape},
    {"rpm", kNumberShape},
    {"sasAddress", kNumberShape},
    {"wwn", kNumberShape},
    {"state", kDriveState},
    {"seqNum", kNumberShape},
    {"powerState", kPowerState},
    {"deviceType", kNumberShape},
    {"notSupported", kBooleanShape},
    {"foreign", kBooleanShape},
    {"pi", kBooleanShape},
    {"satBridge", kBooleanShape},
    {"mediaErrors", kNumberShape},
    {"otherErrors", kNumberShape},
    {"predictiveFailures", kNumberShape},
    {"temperature", kNumberShape},
    {"emulatedBlockSize", kNumberShape},
    {"port", kNumberShape},
    {"connector", kNumberShape},
    {"security", kSecurity},
    {"smart", kSmart},
    {"allowedOps", kHexShape},
    {"failureRecord", kHexShape},
    {"writeCache", kBooleanShape},
    {"bridge", kBridge},
    {"firmwareRelease", kTextShape},
    {"powerOnHours", kNumberShape},
    {"selfTest", kSelfTest},
    {"blocks", kBlocks},
    {"linkErrors", kLinkErrors},
    {"errorStats", kErrorStats},
    {"progressStep", kNumberShape},
    {"dpm", kHexByKey},
    {"progress", kProgress},
    {"copyBackPartner", kNumberShape},
    {"removalPrepared", kBooleanShape},
    {"downloadNotAllowed", kNumberShape}, // true, or a count of reads
    {"download", kDownload},
    {"defects", kDefects},
    {"pci", kDrivePci}, // an NVMe drive's identify data
    // Written by the drive operations, read by none.
    {"locate", kAnyShape},
    {"locateSeconds", kAnyShape},
    {"eraseType", kAnyShape},
    {"erasePatterns", kAnyShape},
    {"sanitizeType", kAnyShape},
    {"reprovisioned", kAnyShape},
};
const Shape kDrive = objectOf(kDriveMembers);
const Shape kDrives = namedBy(listOf(kDrive, "drive"), "deviceId");

// An enclosure's own pages (by page code, decimal) and how much of each it delivers.
const Member kNumberByKeyMembers[] = {{"*", kNumberShape}};
const Shape kNumberByKey = objectOf(kNumberByKeyMembers);
const Member kSesMembers[] = {{"pages", kHexByKey}, {"shortData", kNumberByKey}};
const Shape kSes = objectOf(kSesMembers);

const Shape kProtocols = listOf(kTextShape, "protocol");
const Member kExpanderPhyMembers[] = {
    {"phy", kNumberShape},         {"type", kNumberShape},     {"sasAddress", kNumberShape},
    {"attachedPhy", kNumberShape}, {"virtual", kBooleanShape}, {"protocols", kProtocols},
};
const Shape kExpanderPhy = objectOf(kExpanderPhyMembers);
const Shape kExpanderPhys = listOf(kExpanderPhy, "phy");
const Member kExpanderMembers[] = {
    {"sasAddress", kNumberShape}, {"phyCount", kNumberShape}, {"phys", kExpanderPhys}};
const Shape kExpander = objectOf(kExpanderMembers);

const Member kPhyErrorMembers[] = {
    {"phy", kNumberShape},           {"functionResult", kNumberShape},
    {"invalidDwords", kNumberShape}, {"disparityErrors", kNumberShape},
    {"lossOfSync", kNumberShape},    {"phyResets", kNumberShape},
};
const Shape kPhyError = objectOf(kPhyErrorMembers);
const Shape kPhyErrors = listOf(kPhyError, "phyError");

const Member kEnclosureMembers[] = {
    {"id", kNumberShape},
    {"deviceId", kNumberShape},
    {"slots", kNumberShape},
    {"type", kTextShape},
    {"kind", kNumberShape},
    {"vendor", kTextShape},
    {"product", kTextShape},
    {"revision", kTextShape},
    {"serial", kTextShape},
    {"sasAddress", kNumberShape},
    {"powerSupplies", kNumberShape},
    {"fans", kNumberShape},
    {"temperatureSensors", kNumberShape},
    {"alarms", kNumberShape},
    {"sims", kNumberShape},
    {"fault", kBooleanShape},
    {"position", kNumberShape},
    {"connector", kNumberShape},
    {"attachCode", kNumberShape},
    {"extLength", kNumberShape},
    {"ses", kSes},
    {"expander", kExpander},
    {"phyErrors", kPhyErrors},
    {"vpdPages", kHexByKey},
    {"download", kDownload},
    // Written by the drive operations, read by none.
    {"locate", kAnyShape},
    {"locateSeconds", kAnyShape},
    {"slotErrorStatsResets", kAnyShape},
};
const Shape kEnclosure = objectOf(kEnclosureMembers);
const Shape kEnclosures = namedBy(listOf(kEnclosure, "enclosure"), "id");

const Member kFixtureMembers[] = {
    {"path", kTextShape},         {"target", kNumberShape},     {"physical", kBooleanShape},
    {"sasAddress", kNumberShape}, {"match", kHexShape},         {"data", kHexShape},
    {"status", kNumberShape},     {"scsiStatus", kNumberShape}, {"claimLength", kNumberShape},
};
const Shape kFixture = objectOf(kFixtureMembers);
const Shape kFixtures = listOf(kFixture, "fixture");

// One announced download; the world may write such entries itself.
const Shape kDeviceIds = listOf(kNumberShape, "device");
const Member kPendingMembers[] = {
    {"devices", kDeviceIds},
    {"count", kNumberShape},
    {"size", kNumberShape},
    {"segments", kNumberShape},
    {"received", kNumberShape},
    {"complete", kBooleanShape},
    {"status", kNumberShape},
    // Written with the entry, read by none.
    {"parallel", kAnyShape},
    {"force", kAnyShape},
};
const Shape kPending = objectOf(kPendingMembers);
const Shape kPendingList = listOf(kPending, nullptr);
const Member kFirmwareDownloadMembers[] = {{"offline", kBooleanShape}, {"pending", kPendingList}};
const Shape kFirmwareDownload = objectOf(kFirmwareDownloadMembers);

const Member kSpinUpMembers[] = {{"busy", kNumberShape}, {"busyStatus", kNumberShape}};
const Shape kSpinUp = objectOf(kSpinUpMembers);

const Member kMembers[] = {
    {"drives", kDrives},     {"enclosures", kEnclosures},
    {"fixtures", kFixtures}, {"firmwareDownload", kFirmwareDownload},
    {"spinUp", kSpinUp},
};

} // namespace

const Shape kControllerDrivesPart = objectOf(kMembers);

} // namespace sim
