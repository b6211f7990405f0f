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
// A device id of a drive or an enclosure: 0xFFFF is the firmware's "no
// device" (an array's missing row, no enclosure), which a device cannot hold.
const Shape kDeviceId = numberIn({0, 0xFFFE});
// An enclosure's id, which the drives name it by, and a drive's (null when it
// is directly attached): compared only, never written to a record.
const Shape kEnclosureId = numberIn(kU64Range, kFormNumber | kFormNull);

const Member kSecurityMembers[] = {
    {"capable", kBooleanShape},    {"secured", kBooleanShape}, {"locked", kBooleanShape},
    {"foreignKey", kBooleanShape}, {"keyId", kTextShape},
};
const Shape kSecurity = objectOf(kSecurityMembers);

const Member kSmartMembers[] = {
    {"flashType", kU8Shape},        {"tempWarning", kU8Shape},     {"tempError", kU8Shape},
    {"lifeLeft", kU8Shape},         {"lifeLeftWarning", kU8Shape}, {"lifeLeftError", kU8Shape},
    {"serviceable", kBooleanShape},
};
const Shape kSmart = objectOf(kSmartMembers);

const Member kBridgeMembers[] = {
    {"firmware", kTextShape}, {"bootLoader", kTextShape}, {"config", kTextShape}};
const Shape kBridge = objectOf(kBridgeMembers);

const Member kSelfTestMembers[] = {
    {"supported", kBooleanShape}, {"polls", kU64Shape}, {"running", kU64Shape}, {"result", kSelfTestResult}};
const Shape kSelfTest = objectOf(kSelfTestMembers);

const Member kBlockMembers[] = {{"lba", kU64Shape}, {"hex", kHexShape}};
const Shape kBlock = objectOf(kBlockMembers);
const Shape kBlocks = listOf(kBlock, "block");

// The SAS protocol port page counts in 32 bits; the SATA PHY event counters
// log keeps 16 of them, stopping at 0xFFFF, as such counters do.
const Member kLinkErrorsMembers[] = {
    {"invalidDwords", kU32Shape}, {"disparityErrors", kU32Shape},   {"lossOfSync", kU32Shape},
    {"phyResets", kU32Shape},     {"commandIcrcErrors", kU16Shape},
};
const Shape kLinkErrors = objectOf(kLinkErrorsMembers);

const Member kErrorStatsMembers[] = {{"device", kU16Shape}, {"slot", kU16Shape}};
const Shape kErrorStats = objectOf(kErrorStatsMembers);

// Hex bytes by key: DPM data by type, VPD pages by page code.
const Member kHexByKeyMembers[] = {{"*", kHexShape}};
const Shape kHexByKey = objectOf(kHexByKeyMembers);

// A percent done: the progress record holds 100 % as all of its 65535 steps.
const Shape kPercent = numberIn({0, 100});
const Member kOperationMembers[] = {{"percent", kPercent}, {"seconds", kU16Shape}, {"paused", kBooleanShape}};
const Shape kOperation = objectOf(kOperationMembers);
const Member kProgressMembers[] = {
    {"rebuild", kOperation}, {"clear", kOperation},    {"copyback", kOperation},
    {"erase", kOperation},   {"sanitize", kOperation}, {"patrol", kOperation},
};
const Shape kProgress = objectOf(kProgressMembers);

// READ DEFECT DATA gives a list's length in bytes in 16 bits, 8 a defect.
const Shape kDefectCount = numberIn({0, 0xFFFF / 8});
const Member kDefectsMembers[] = {
    {"primary", kDefectCount}, {"grown", kDefectCount}, {"fail", kTextListShape}};
const Shape kDefects = objectOf(kDefectsMembers);

const Member kDrivePciMembers[] = {{"vendorId", kU16Shape}, {"subVendorId", kU16Shape}};
const Shape kDrivePci = objectOf(kDrivePciMembers);

// What a drive or an enclosure device received of a firmware image. The
// saved image is written only; the deferred one is kept whole as the saved
// one on activation.
const Member kDownloadMembers[] = {
    {"received", kU64Shape},    {"segments", kU64Shape},    {"digest", kTextShape},
    {"activations", kU64Shape}, {"deferred", kObjectShape}, {"saved", kAnyShape},
};
const Shape kDownload = objectOf(kDownloadMembers);

const Member kDriveMembers[] = {
    {"deviceId", kDeviceId},
    {"enclosure", kEnclosureId},
    {"slot", kU8Shape},
    {"interface", kDriveInterface},
    {"medium", kDriveMedium},
    {"vendor", kTextShape},
    {"model", kTextShape},
    {"serial", kTextShape},
    {"firmware", kTextShape},
    {"sectors", kU64Shape},
    {"coercedSectors", kU64Shape},
    {"blockSize", kU16Shape},
    {"rpm", kU16Shape},
    {"sasAddress", kU64Shape},
    {"wwn", kU64Shape},
    {"state", kDriveState},
    {"seqNum", kU16Shape},
    {"powerState", kPowerState},
    {"deviceType", kU8Shape},
    {"notSupported", kBooleanShape},
    {"foreign", kBooleanShape},
    {"pi", kBooleanShape},
    {"satBridge", kBooleanShape},
    {"mediaErrors", kU32Shape},
    {"otherErrors", kU32Shape},
    {"predictiveFailures", kU32Shape},
    {"temperature", kU8Shape},
    {"emulatedBlockSize", kU8Shape},
    {"port", kU8Shape},
    {"connector", kU8Shape},
    {"security", kSecurity},
    {"smart", kSmart},
    {"allowedOps", kHexShape},
    {"failureRecord", kHexShape},
    {"writeCache", kBooleanShape},
    {"bridge", kBridge},
    {"firmwareRelease", kTextShape},
    {"powerOnHours", kU32Shape},
    {"selfTest", kSelfTest},
    {"blocks", kBlocks},
    {"linkErrors", kLinkErrors},
    {"errorStats", kErrorStats},
    {"progressStep", kU64Shape},
    {"dpm", kHexByKey},
    {"progress", kProgress},
    {"copyBackPartner", kU16Shape},
    {"removalPrepared", kBooleanShape},
    {"downloadNotAllowed", kU64Shape}, // true, or a count of reads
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
const Member kNumberByKeyMembers[] = {{"*", kU64Shape}};
const Shape kNumberByKey = objectOf(kNumberByKeyMembers);
const Member kSesMembers[] = {{"pages", kHexByKey}, {"shortData", kNumberByKey}};
const Shape kSes = objectOf(kSesMembers);

const Shape kProtocols = listOf(kTextShape, "protocol");
// A phy is the byte a DISCOVER or an error log request names; its SAS device
// type bits 4-6 of a byte of the answer.
const Shape kPhyType = numberIn({0, 7});
const Member kExpanderPhyMembers[] = {
    {"phy", kU8Shape},         {"type", kPhyType},         {"sasAddress", kU64Shape},
    {"attachedPhy", kU8Shape}, {"virtual", kBooleanShape}, {"protocols", kProtocols},
};
const Shape kExpanderPhy = objectOf(kExpanderPhyMembers);
const Shape kExpanderPhys = listOf(kExpanderPhy, "phy");
const Member kExpanderMembers[] = {
    {"sasAddress", kU64Shape}, {"phyCount", kU8Shape}, {"phys", kExpanderPhys}};
const Shape kExpander = objectOf(kExpanderMembers);

const Member kPhyErrorMembers[] = {
    {"phy", kU8Shape},
    {"functionResult", kU8Shape},
    {"invalidDwords", kU32Shape},
    {"disparityErrors", kU32Shape},
    {"lossOfSync", kU32Shape},
    {"phyResets", kU32Shape},
};
const Shape kPhyError = objectOf(kPhyErrorMembers);
const Shape kPhyErrors = listOf(kPhyError, "phyError");

const Member kEnclosureMembers[] = {
    {"id", kEnclosureId},
    {"deviceId", kDeviceId},
    {"slots", kU8Shape},
    {"type", kTextShape},
    {"kind", kU8Shape},
    {"vendor", kTextShape},
    {"product", kTextShape},
    {"revision", kTextShape},
    {"serial", kTextShape},
    {"sasAddress", kU64Shape},
    {"powerSupplies", kU8Shape},
    {"fans", kU8Shape},
    {"temperatureSensors", kU8Shape},
    {"alarms", kU8Shape},
    {"sims", kU8Shape},
    {"fault", kBooleanShape},
    {"position", kU8Shape},
    {"connector", kU8Shape},
    {"attachCode", kU8Shape},
    {"extLength", kU32Shape},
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
    {"path", kTextShape},      {"target", kU16Shape},    {"physical", kBooleanShape},
    {"sasAddress", kU64Shape}, {"match", kHexShape},     {"data", kHexShape},
    {"status", kU32Shape},     {"scsiStatus", kU8Shape}, {"claimLength", kU32Shape},
};
const Shape kFixture = objectOf(kFixtureMembers);
const Shape kFixtures = listOf(kFixture, "fixture");

// One announced download; the world may write such entries itself. Its count
// and size are those of the prepare record (a byte, 32 bits), its status a
// byte of the status table.
const Shape kDeviceIds = listOf(kDeviceId, "device");
const Member kPendingMembers[] = {
    {"devices", kDeviceIds},
    {"count", kU8Shape},
    {"size", kU32Shape},
    {"segments", kU64Shape},
    {"received", kU64Shape},
    {"complete", kBooleanShape},
    {"status", kU8Shape},
    // Written with the entry, read by none.
    {"parallel", kAnyShape},
    {"force", kAnyShape},
};
const Shape kPending = objectOf(kPendingMembers);
const Shape kPendingList = listOf(kPending, nullptr);
const Member kFirmwareDownloadMembers[] = {{"offline", kBooleanShape}, {"pending", kPendingList}};
const Shape kFirmwareDownload = objectOf(kFirmwareDownloadMembers);

const Member kSpinUpMembers[] = {{"busy", kU64Shape}, {"busyStatus", kU32Shape}};
const Shape kSpinUp = objectOf(kSpinUpMembers);

const Member kMembers[] = {
    {"drives", kDrives},     {"enclosures", kEnclosures},
    {"fixtures", kFixtures}, {"firmwareDownload", kFirmwareDownload},
    {"spinUp", kSpinUp},
};

} // namespace

const Shape kControllerDrivesPart = objectOf(kMembers);

} // namespace sim
