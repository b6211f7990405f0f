// The members of a controller its settings, logs, energy pack, SAS side and
// the other controller data are read from. Members the firmware only writes
// (the last value a set command was given) are read by no one and kept as
// they are.
#include "sim/Dcmd.h"
#include "sim/WorldShape.h"

namespace sim {

namespace {

// The AEC capture state is answered by name; any other text would read as
// disabled.
bool aecStateRule(const Json& value, const Place& place, std::string* error) {
    if (aecStateCode(value.get_ref<const std::string&>()) >= 0)
        return true;
    *error = place.named() + " " + value.dump() + " is not disabled, stopped or running";
    return false;
}

// settings
const Member kDpmMembers[] = {{"state", kNumberShape}, {"value", kAnyShape}};
const Shape kDpm = objectOf(kDpmMembers);
const Member kChangeMembers[] = {{"personality", kNumberShape}, {"changeMask", kNumberShape}};
const Shape kChange = objectOf(kChangeMembers);
const Shape kChanges = listOf(kChange, "change");
const Member kPersonalityMembers[] = {
    {"current", kNumberShape}, {"requested", kNumberShape}, {"requestedProfile", kAnyShape},
    {"changes", kChanges},     {"setAnswer", kNumberShape}, {"profiles", kHexShape},
};
const Shape kPersonality = objectOf(kPersonalityMembers);
const Member kOobMembers[] = {{"first", kNumberShape}, {"second", kNumberShape}, {"enabled", kNumberShape}};
const Shape kOob = objectOf(kOobMembers);
const Member kDumpMembers[] = {
    {"id", kNumberShape},      {"time", kTextShape},   {"format", kNumberShape},
    {"trigger", kNumberShape}, {"size", kNumberShape}, {"reportLength", kNumberShape},
};
const Shape kDump = objectOf(kDumpMembers);
const Shape kDumps = listOf(kDump, "dump");
const Member kSnapdumpMembers[] = {
    {"count", kNumberShape}, {"delayBeforeOcr", kNumberShape}, {"readOnly", kBooleanShape},
    {"dumps", kDumps},       {"triggerSize", kNumberShape},
};
const Shape kSnapdump = objectOf(kSnapdumpMembers);
const Shape kPatterns = listOf(kTextShape, "pattern");
const Member kMemoryScrubMembers[] = {
    {"patterns", kPatterns}, {"selector", kAnyShape}, {"patternMask", kAnyShape}};
const Shape kMemoryScrub = objectOf(kMemoryScrubMembers);
const Member kFlashMembers[] = {{"sizeMiB", kNumberShape}, {"badBlocks", kNumberShape}};
const Shape kFlash = objectOf(kFlashMembers);
const Member kSettingsMembers[] = {
    {"dpm", kDpm},
    {"maintenanceMode", kAnyShape},
    {"highAvailability", kNumberShape},
    {"personality", kPersonality},
    {"oob", kOob},
    {"snapdump", kSnapdump},
    {"firmwareDebug", kAnyShape},
    {"memoryScrub", kMemoryScrub},
    {"flash", kFlash},
    {"flashErased", kAnyShape},
    {"transformed", kAnyShape},
    {"iov", kHexShape},
};
const Shape kSettings = objectOf(kSettingsMembers);

// energyPack
const Member kGaugeMembers[] = {
    {"gasGaugeStatus", kNumberShape},
    {"relativeStateOfCharge", kNumberShape},
    {"chargerSystemState", kNumberShape},
    {"chargerSystemCtrl", kNumberShape},
    {"chargingCurrent", kNumberShape},
    {"absoluteStateOfCharge", kNumberShape},
    {"maxError", kNumberShape},
    {"chargerStatus", kNumberShape},
    {"remainingCapacity", kNumberShape},
    {"fullChargeCapacity", kNumberShape},
    {"isSohGood", kNumberShape},
    {"autoLearnModeSupport", kNumberShape},
    {"packEnergy", kNumberShape},
    {"capacitance", kNumberShape},
    {"remainingReserveSpace", kNumberShape},
};
const Shape kGauge = objectOf(kGaugeMembers);
const Member kCapacityMembers[] = {
    {"relativeStateOfCharge", kNumberShape},
    {"absoluteStateOfCharge", kNumberShape},
    {"remainingCapacity", kNumberShape},
    {"fullChargeCapacity", kNumberShape},
    {"runTimeToEmpty", kNumberShape},
    {"averageTimeToEmpty", kNumberShape},
    {"averageTimeToFull", kNumberShape},
    {"cycleCount", kNumberShape},
    {"maxError", kNumberShape},
    {"remainingCapacityAlarm", kNumberShape},
    {"remainingTimeAlarm", kNumberShape},
};
const Shape kCapacity = objectOf(kCapacityMembers);
const Member kDesignMembers[] = {
    {"mfgYear", kNumberShape},
    {"mfgMonth", kNumberShape},
    {"mfgDay", kNumberShape},
    {"designCapacity", kNumberShape},
    {"designVoltage", kNumberShape},
    {"specificationInfo", kNumberShape},
    {"serialNumber", kNumberShape},
    {"packStatConfiguration", kNumberShape},
    {"manufactureName", kTextShape},
    {"deviceName", kTextShape},
    {"deviceChemistry", kTextShape},
    {"designMode", kNumberShape},
    {"transparentLearnSupport", kNumberShape},
    {"moduleVersion", kTextShape},
    {"appData", kNumberShape},
};
const Shape kDesign = objectOf(kDesignMembers);
const Member kPackPropertiesMembers[] = {
    {"autoLearnPeriod", kNumberShape},
    {"nextLearnTime", kNumberShape},
    {"learnDelayInterval", kNumberShape},
    {"autoLearnMode", kNumberShape},
    {"bbuMode", kNumberShape},
    {"lastSuccessfulLearnTime", kNumberShape},
    {"reserved", kHexShape},
};
const Shape kPackProperties = objectOf(kPackPropertiesMembers);
const Member kModeMembers[] = {{"mode", kNumberShape},
                               {"retention", kNumberShape},
                               {"serviceLife", kNumberShape},
                               {"transparent", kNumberShape}};
const Shape kMode = objectOf(kModeMembers);
const Shape kModes = listOf(kMode, "mode");
const Member kPageMembers[] = {
    {"pcbVersion", kTextShape}, {"batVersion", kTextShape}, {"serialNo", kHexShape},
    {"mfgDate", kNumberShape},  {"pcbAssmNo", kTextShape},  {"batPackAssmNo", kTextShape},
};
// A null page is a module without it.
const Shape kPage = objectOf(kPageMembers, nullptr, kFormObject | kFormNull);
const Shape kPages = listOf(kPage, "page");
const Member kFruMembers[] = {{"battery", kTextShape}, {"zvm", kTextShape}};
const Shape kFru = objectOf(kFruMembers);
const Member kEnergyPackMembers[] = {
    {"type", kNumberShape},
    {"subType", kNumberShape},
    {"voltage", kNumberShape},
    {"current", kNumberShape},
    {"temperature", kNumberShape},
    {"fwStatus", kNumberShape},
    {"retentionTime", kNumberShape},
    {"gauge", kGauge},
    {"capacity", kCapacity},
    {"design", kDesign},
    {"properties", kPackProperties},
    {"modes", kModes},
    {"modeCount", kNumberShape},
    {"pages", kPages},
    {"fru", kFru},
    {"eeprom", kHexShape},
    {"sleeps", kNumberShape},
    {"seals", kNumberShape},
    {"tests", kNumberShape},
};
const Shape kEnergyPack = objectOf(kEnergyPackMembers);

// Schedules
const Member kPatrolReadMembers[] = {
    {"mode", kNumberShape},         {"maxConcurrentPd", kNumberShape}, {"ssdPatrolRead", kNumberShape},
    {"excluded", kNumberListShape}, {"nextStart", kNumberShape},       {"execDelay", kNumberShape},
    {"state", kNumberShape},        {"iterations", kNumberShape},      {"pdDone", kNumberShape},
};
const Shape kPatrolRead = objectOf(kPatrolReadMembers);
const Member kCcScheduleMembers[] = {
    {"mode", kNumberShape},       {"maxConcurrentLd", kNumberShape}, {"excluded", kNumberListShape},
    {"nextStart", kNumberShape},  {"execDelay", kNumberShape},       {"state", kNumberShape},
    {"iterations", kNumberShape}, {"ldDone", kNumberShape},          {"supported", kBooleanShape},
};
const Shape kCcSchedule = objectOf(kCcScheduleMembers);

// eventLog
const Member kEventPdMembers[] = {
    {"deviceId", kNumberShape}, {"enclosure", kNumberShape}, {"slot", kNumberShape}};
const Shape kEventPd = objectOf(kEventPdMembers);
const Member kEventLdMembers[] = {{"targetId", kNumberShape}};
const Shape kEventLd = objectOf(kEventLdMembers);
const Shape kRegions = listOf(kNumberShape, "region");
const Member kMediaMembers[] = {
    {"vendor", kTextShape},          {"model", kTextShape},        {"serial", kTextShape},
    {"capacity", kNumberShape},      {"terabytes", kBooleanShape}, {"badMedia", kNumberShape},
    {"periodMinutes", kNumberShape}, {"regions", kRegions},
};
const Shape kMedia = objectOf(kMediaMembers);
const Member kEventMembers[] = {
    {"seqNum", kNumberShape},  {"timeStamp", kNumberShape},
    {"code", kNumberShape},    {"locale", kNumberShape},
    {"class", kNumberShape},   {"description", kTextShape},
    {"argType", kNumberShape}, {"args", kHexShape},
    {"lba", kNumberShape},     {"pd", kEventPd},
    {"ld", kEventLd},          {"media", kMedia},
};
const Shape kEvent = objectOf(kEventMembers);
const Shape kEvents = listOf(kEvent, "event");
const Member kEventLogMembers[] = {
    {"clearSeqNum", kNumberShape}, {"shutdownSeqNum", kNumberShape}, {"bootSeqNum", kNumberShape},
    {"events", kEvents},           {"claimCount", kNumberShape},
};
const Shape kEventLog = objectOf(kEventLogMembers);

// diagnostics, cache, state, allowed operations
const Member kTestMembers[] = {{"name", kTextShape}, {"type", kNumberShape}, {"failed", kBooleanShape}};
const Shape kTest = objectOf(kTestMembers);
const Shape kTests = listOf(kTest, "test");
const Member kDiagnosticsMembers[] = {{"tests", kTests}, {"runs", kNumberShape}};
const Shape kDiagnostics = objectOf(kDiagnosticsMembers);
const Member kCacheMembers[] = {
    {"flushCount", kNumberShape},
    {"forceFlushCount", kNumberShape},
    {"dirtyWindows", kNumberShape},
    {"preserved", kNumberListShape},
};
const Shape kCache = objectOf(kCacheMembers);
const Member kStateMembers[] = {
    {"factoryDefaultsPending", kAnyShape}, {"shutdowns", kNumberShape}, {"restarts", kNumberShape}};
const Shape kState = objectOf(kStateMembers);
const Member kAllowedConfigOpsMembers[] = {{"add", kBooleanShape}, {"clear", kBooleanShape}};
const Shape kAllowedConfigOps = objectOf(kAllowedConfigOpsMembers);

// sas, lanes, vpd
const Shape kMuxModes = listOf(kNumberShape, "muxMode");
const Member kConnectorMembers[] = {{"name", kTextShape}, {"location", kNumberShape}};
const Shape kConnector = objectOf(kConnectorMembers);
const Shape kConnectors = listOf(kConnector, "connector");
const Member kPhyErrorsMembers[] = {
    {"invalidDword", kNumberShape},
    {"runningDisparity", kNumberShape},
    {"lossDwordSync", kNumberShape},
    {"phyResetProblem", kNumberShape},
};
const Shape kPhyErrors = objectOf(kPhyErrorsMembers);
const Member kPhyMembers[] = {
    {"sasAddress", kNumberShape},   {"connector", kNumberShape},   {"port", kNumberShape},
    {"portValid", kBooleanShape},   {"linkSpeed", kNumberShape},   {"linkSpeedLimit", kAnyShape},
    {"attachedType", kNumberShape}, {"attachedPhy", kNumberShape}, {"loopbackFailed", kBooleanShape},
    {"errors", kPhyErrors},
};
const Shape kPhy = objectOf(kPhyMembers);
const Shape kPhys = listOf(kPhy, "phy");
const Member kSasMembers[] = {
    {"muxModes", kMuxModes}, {"connectors", kConnectors}, {"phys", kPhys}, {"mfgPage8", kHexShape}};
const Shape kSas = objectOf(kSasMembers);
const Member kLaneMembers[] = {
    {"connector", kNumberShape}, {"port", kNumberShape},      {"valid", kBooleanShape},
    {"laneId", kNumberShape},    {"wwid", kNumberShape},      {"supported", kNumberShape},
    {"current", kNumberShape},   {"disabled", kBooleanShape}, {"pendingSpeed", kAnyShape},
};
const Shape kLane = objectOf(kLaneMembers);
const Shape kLanes = listOf(kLane, "lane");
const Member kVpdMembers[] = {{"region0", kHexShape}, {"region1", kHexShape}};
const Shape kVpd = objectOf(kVpdMembers);

// Readouts: link configuration, power monitor, debug queue
const Shape kWidths = listOf(kNumberShape, "width");
const Member kLinkConfigEntryMembers[] = {
    {"index", kNumberShape}, {"firstLane", kNumberShape}, {"widths", kWidths}, {"links", kNumberShape}};
const Shape kLinkConfigEntry = objectOf(kLinkConfigEntryMembers);
const Shape kLinkConfigs = listOf(kLinkConfigEntry, "config");
const Member kLinkConfigMembers[] = {
    {"type", kNumberShape},    {"current", kNumberListShape}, {"pending", kNumberListShape},
    {"configs", kLinkConfigs}, {"setAnswer", kNumberShape},
};
const Shape kLinkConfig = objectOf(kLinkConfigMembers);
const Member kPowerMonitorMembers[] = {{"milliwatts", kNumberShape}};
const Shape kPowerMonitor = objectOf(kPowerMonitorMembers);
const Member kDebugQueueMembers[] = {{"base", kNumberShape}, {"unit", kNumberShape}, {"units", kNumberShape}};
const Shape kDebugQueue = objectOf(kDebugQueueMembers);

// security, aec
const Member kSecurityMembers[] = {
    {"keyAssigned", kBooleanShape}, {"ekm", kBooleanShape},        {"keyIdSet", kAnyShape},
    {"keyId", kTextShape},          {"passPhrase", kAnyShape},     {"suggestedKey", kTextShape},
    {"keyDigest", kTextShape},      {"pendingDigest", kTextShape},
};
const Shape kSecurity = objectOf(kSecurityMembers);
const Shape kAecState = valueOf(kFormText, aecStateRule);
const Shape kAecEntries = listOf(kHexShape, "entry");
const Member kAecMembers[] = {
    {"state", kAecState}, {"captureMode", kNumberShape}, {"mask", kNumberShape}, {"entries", kAecEntries}};
const Shape kAec = objectOf(kAecMembers);

// flashTransfer
const Member kPieceMembers[] = {{"offset", kNumberShape}, {"length", kNumberShape}, {"digest", kAnyShape}};
const Shape kPiece = objectOf(kPieceMembers);
const Shape kPieces = listOf(kPiece, "piece");
const Member kResizeMembers[] = {{"path", kTextShape}, {"size", kNumberShape}};
const Shape kResize = objectOf(kResizeMembers);
const Member kFlashTransferMembers[] = {
    {"open", kBooleanShape},   {"size", kNumberShape}, {"closes", kNumberShape},
    {"pieces", kPieces},       {"flashed", kAnyShape}, {"dropForceOnOpen", kBooleanShape},
    {"resizeOnOpen", kResize}, {"vpd", kAnyShape},
};
const Shape kFlashTransfer = objectOf(kFlashTransferMembers);

const Member kMembers[] = {
    {"settings", kSettings},
    {"energyPack", kEnergyPack},
    {"clock", kNumberShape},
    {"patrolRead", kPatrolRead},
    {"ccSchedule", kCcSchedule},
    {"eventLog", kEventLog},
    {"diagnostics", kDiagnostics},
    {"cache", kCache},
    {"state", kState},
    {"allowedConfigOps", kAllowedConfigOps},
    {"sas", kSas},
    {"lanes", kLanes},
    {"vpd", kVpd},
    {"linkConfig", kLinkConfig},
    {"powerMonitor", kPowerMonitor},
    {"sbr", kHexShape},
    {"debugQueue", kDebugQueue},
    {"security", kSecurity},
    {"aec", kAec},
    {"flashTransfer", kFlashTransfer},
    {"termLog", kTextShape},
    {"termLogSetting", kNumberShape},
    {"termLogRebootRequired", kBooleanShape},
};

} // namespace

const Shape kControllerDataPart = objectOf(kMembers);

} // namespace sim
