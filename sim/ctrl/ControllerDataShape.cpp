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
    // Reads the value as a string without testing its type, so it must run on text only; kAecState
    // sees to that by admitting no other form. A negative code means that the name is unknown.
    if (aecStateCode(value.get_ref<const std::string&>()) >= 0)
        return true;
    *error = place.named() + " " + value.dump() + " is not disabled, stopped or running";
    // The message quotes the value as JSON, so a state of paused appears in it with its quotation
    // marks, behind the name of its place.
    return false;
}

// The numbers whose field is not a whole u8 to u64 (every other number here
// is one, or the s8 of an event's class or the s16 of the pack's current).
// The design data's date: bits 0-4 the day, 5-8 the month (9-24 the year).
const Shape kMonthShape = numberIn({0, 0xF});
// Field widths set these limits, not the calendar: month 13 passes, but day 32 would need bit 5,
// which is the lowest bit of the month. The year has sixteen bits and so needs no limit beyond a
// plain u16.
const Shape kDayShape = numberIn({0, 0x1F});
// A PHY's and a lane's port: 6 bits of its word. A PHY's link speed: 6 bits
// of the connections record (the loop-back test's u16 is wider). The
// attached device's SAS type: 3 bits.
const Shape kPortShape = numberIn({0, 0x3F});
// Six bits hold 0 to 63; 64 would need a seventh.
const Shape kLinkSpeedShape = numberIn({0, 0x3F});
// Three bits hold 0 to 7.
const Shape kAttachedTypeShape = numberIn({0, 0x7});
// The media-error summary's capacity: bits 1-15 of its u16 (bit 0 says TB).
const Shape kMediaCapacityShape = numberIn({0, 0x7FFF});
// A file's size as truncate() takes it (an off_t, never negative).
const Shape kFileSizeShape = numberIn({0, 0x7FFFFFFFFFFFFFFF});

// settings
const Member kDpmMembers[] = {{"state", kU8Shape}, {"value", kAnyShape}};
// Shapes are built from the inside out: first the table of members, then the object, then the list
// or the larger object that contains it. Objects at namespace scope in one file are initialised
// from top to bottom, so keep each shape above its first use when moving or adding one.
const Shape kDpm = objectOf(kDpmMembers);
const Member kChangeMembers[] = {{"personality", kU8Shape}, {"changeMask", kU8Shape}};
const Shape kChange = objectOf(kChangeMembers);
// A list is described by the shape of one entry and a singular name for it; the entries here are
// the objects just above.
const Shape kChanges = listOf(kChange, "change");
const Member kPersonalityMembers[] = {
    {"current", kU8Shape}, {"requested", kU8Shape},  {"requestedProfile", kAnyShape},
    {"changes", kChanges}, {"setAnswer", kU32Shape}, {"profiles", kHexShape},
};
const Shape kPersonality = objectOf(kPersonalityMembers);
const Member kOobMembers[] = {{"first", kU16Shape}, {"second", kU16Shape}, {"enabled", kU8Shape}};
const Shape kOob = objectOf(kOobMembers);
const Member kDumpMembers[] = {
    {"id", kU8Shape},      {"time", kTextShape}, {"format", kU8Shape},
    {"trigger", kU8Shape}, {"size", kU32Shape},  {"reportLength", kU32Shape},
};
const Shape kDump = objectOf(kDumpMembers);
const Shape kDumps = listOf(kDump, "dump");
const Member kSnapdumpMembers[] = {
    {"count", kU8Shape}, {"delayBeforeOcr", kU8Shape}, {"readOnly", kBooleanShape},
    {"dumps", kDumps},   {"triggerSize", kU32Shape},
};
// "count" is a member of its own beside the "dumps" list. Nothing here ties the two together, so a
// world may give a count that differs from the number of entries.
const Shape kSnapdump = objectOf(kSnapdumpMembers);
const Shape kPatterns = listOf(kTextShape, "pattern");
const Member kMemoryScrubMembers[] = {
    {"patterns", kPatterns}, {"selector", kAnyShape}, {"patternMask", kAnyShape}};
// Only the patterns have to be text; the selector and the mask are accepted in whatever form they
// were stored.
const Shape kMemoryScrub = objectOf(kMemoryScrubMembers);
const Member kFlashMembers[] = {{"sizeMiB", kU64Shape}, {"badBlocks", kU64Shape}};
const Shape kFlash = objectOf(kFlashMembers);
const Member kSettingsMembers[] = {
    {"dpm", kDpm},
    {"maintenanceMode", kAnyShape},
    {"highAvailability", kU8Shape},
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
// The settings mix nested objects with plain values. A member that a handler starts to read as a
// number needs a numeric shape here instead of kAnyShape, or an unsuitable value will get as far
// as that handler.
const Shape kSettings = objectOf(kSettingsMembers);

// energyPack
const Member kGaugeMembers[] = {
    {"gasGaugeStatus", kU16Shape},
    {"relativeStateOfCharge", kU16Shape},
    {"chargerSystemState", kU16Shape},
    {"chargerSystemCtrl", kU16Shape},
    {"chargingCurrent", kU16Shape},
    {"absoluteStateOfCharge", kU16Shape},
    {"maxError", kU16Shape},
    {"chargerStatus", kU16Shape},
    {"remainingCapacity", kU16Shape},
    {"fullChargeCapacity", kU16Shape},
    {"isSohGood", kU8Shape},
    {"autoLearnModeSupport", kU8Shape},
    {"packEnergy", kU16Shape},
    {"capacitance", kU8Shape},
    {"remainingReserveSpace", kU8Shape},
};
// Nearly all gauge values are 16 bits wide; the few u8 members are single bytes, so a value such
// as 256 has no room in them.
const Shape kGauge = objectOf(kGaugeMembers);
const Member kCapacityMembers[] = {
    {"relativeStateOfCharge", kU16Shape},
    {"absoluteStateOfCharge", kU16Shape},
    {"remainingCapacity", kU16Shape},
    {"fullChargeCapacity", kU16Shape},
    {"runTimeToEmpty", kU16Shape},
    {"averageTimeToEmpty", kU16Shape},
    {"averageTimeToFull", kU16Shape},
    {"cycleCount", kU16Shape},
    {"maxError", kU16Shape},
    {"remainingCapacityAlarm", kU16Shape},
    {"remainingTimeAlarm", kU16Shape},
};
const Shape kCapacity = objectOf(kCapacityMembers);
const Member kDesignMembers[] = {
    {"mfgYear", kU16Shape},
    {"mfgMonth", kMonthShape},
    {"mfgDay", kDayShape},
    {"designCapacity", kU16Shape},
    {"designVoltage", kU16Shape},
    {"specificationInfo", kU16Shape},
    {"serialNumber", kU16Shape},
    {"packStatConfiguration", kU16Shape},
    {"manufactureName", kTextShape},
    {"deviceName", kTextShape},
    {"deviceChemistry", kTextShape},
    {"designMode", kU8Shape},
    {"transparentLearnSupport", kU8Shape},
    {"moduleVersion", kTextShape},
    {"appData", kU8Shape},
};
// Only the month and day need their own narrow ranges, because they share one packed date; the
// remaining numbers fill whole fields.
const Shape kDesign = objectOf(kDesignMembers);
const Member kPackPropertiesMembers[] = {
    {"autoLearnPeriod", kU32Shape}, {"nextLearnTime", kU32Shape}, {"learnDelayInterval", kU8Shape},
    {"autoLearnMode", kU8Shape},    {"bbuMode", kU8Shape},        {"lastSuccessfulLearnTime", kU32Shape},
    {"reserved", kHexShape},
};
const Shape kPackProperties = objectOf(kPackPropertiesMembers);
const Member kModeMembers[] = {
    {"mode", kU8Shape}, {"retention", kU8Shape}, {"serviceLife", kU8Shape}, {"transparent", kBooleanShape}};
const Shape kMode = objectOf(kModeMembers);
// As with the dumps, the pack's "modeCount" stands beside this list and is not checked against its
// length.
const Shape kModes = listOf(kMode, "mode");
const Member kPageMembers[] = {
    {"pcbVersion", kTextShape}, {"batVersion", kTextShape}, {"serialNo", kHexShape},
    {"mfgDate", kU16Shape},     {"pcbAssmNo", kTextShape},  {"batPackAssmNo", kTextShape},
};
// A null page is a module without it.
const Shape kPage = objectOf(kPageMembers, nullptr, kFormObject | kFormNull);
// The null form lets a list leave out a page without moving the others: in a list of null and one
// page, that page is still at index 1.
const Shape kPages = listOf(kPage, "page");
const Member kFruMembers[] = {{"battery", kTextShape}, {"zvm", kTextShape}};
const Shape kFru = objectOf(kFruMembers);
const Member kEnergyPackMembers[] = {
    {"type", kU8Shape},
    {"subType", kU8Shape},
    {"voltage", kU16Shape},
    {"current", kS16Shape},
    {"temperature", kU16Shape},
    {"fwStatus", kU32Shape},
    {"retentionTime", kU8Shape},
    {"gauge", kGauge},
    {"capacity", kCapacity},
    {"design", kDesign},
    {"properties", kPackProperties},
    {"modes", kModes},
    {"modeCount", kU32Shape},
    {"pages", kPages},
    {"fru", kFru},
    {"eeprom", kHexShape},
    {"sleeps", kU64Shape},
    {"seals", kU64Shape},
    {"tests", kU64Shape},
};
// The object's presence is information in itself: energyPackTest() answers "no hardware" without
// it, and accepts even an empty one. The current is the signed number here, since it can be
// negative. "tests" is the count which that command raises, kept as a u64 because no record field
// shown for it limits its width.
const Shape kEnergyPack = objectOf(kEnergyPackMembers);

// Schedules. An excluded id is a u16 of the standard record's list.
const Shape kExcludedIds = listOf(kU16Shape, "excluded");
const Member kPatrolReadMembers[] = {
    {"mode", kU8Shape},         {"maxConcurrentPd", kU8Shape}, {"ssdPatrolRead", kU8Shape},
    {"excluded", kExcludedIds}, {"nextStart", kU32Shape},      {"execDelay", kU32Shape},
    {"state", kU8Shape},        {"iterations", kU32Shape},     {"pdDone", kU8Shape},
};
// Covers what decodeSchedule() stores as well as the run itself: "state", "iterations" and
// "pdDone" are changed by start, stop, pause and resume. "iterations" is a u32, which is why
// stopPr() casts the raised count back to 32 bits.
const Shape kPatrolRead = objectOf(kPatrolReadMembers);
const Member kCcScheduleMembers[] = {
    {"mode", kU8Shape},        {"maxConcurrentLd", kU8Shape}, {"excluded", kExcludedIds},
    {"nextStart", kU32Shape},  {"execDelay", kU32Shape},      {"state", kU8Shape},
    {"iterations", kU32Shape}, {"ldDone", kU8Shape},          {"supported", kBooleanShape},
};
// Has "maxConcurrentLd" and "ldDone" where patrol read has its Pd members, and no "ssdPatrolRead";
// setCcProperties() erases that one after decoding, so the stored schedule keeps to this list.
const Shape kCcSchedule = objectOf(kCcScheduleMembers);

// eventLog
const Member kEventPdMembers[] = {{"deviceId", kU16Shape}, {"enclosure", kU8Shape}, {"slot", kU8Shape}};
const Shape kEventPd = objectOf(kEventPdMembers);
const Member kEventLdMembers[] = {{"targetId", kU16Shape}};
const Shape kEventLd = objectOf(kEventLdMembers);
const Shape kRegions = listOf(kU8Shape, "region");
const Member kMediaMembers[] = {
    {"vendor", kTextShape},       {"model", kTextShape},
    {"serial", kTextShape},       {"capacity", kMediaCapacityShape},
    {"terabytes", kBooleanShape}, {"badMedia", kU16Shape},
    {"periodMinutes", kU16Shape}, {"regions", kRegions},
};
// The capacity and the "terabytes" flag share one u16: with the capacity from bit 1 up and the
// flag in bit 0, a capacity of 3 in TB makes 3 * 2 + 1 = 7.
const Shape kMedia = objectOf(kMediaMembers);
const Member kEventMembers[] = {
    {"seqNum", kU32Shape}, {"timeStamp", kU32Shape}, {"code", kU32Shape},
    {"locale", kU16Shape}, {"class", kS8Shape},      {"description", kTextShape},
    {"argType", kU8Shape}, {"args", kHexShape},      {"lba", kU64Shape},
    {"pd", kEventPd},      {"ld", kEventLd},         {"media", kMedia},
};
// The sequence number is a u32 like the mailbox word that getEvents() and countEvents() compare it
// with. The class is signed, so values below zero are valid.
const Shape kEvent = objectOf(kEventMembers);
const Shape kEvents = listOf(kEvent, "event");
const Member kEventLogMembers[] = {
    {"clearSeqNum", kU32Shape}, {"shutdownSeqNum", kU32Shape}, {"bootSeqNum", kU32Shape},
    {"events", kEvents},        {"claimCount", kU32Shape},
};
// The shape describes each event by itself. The handlers also need the list in ascending sequence
// order, because they take the first event as the oldest and the last as the newest. "claimCount"
// is optional for getEvents(): when present, it replaces the count of the records really sent.
const Shape kEventLog = objectOf(kEventLogMembers);

// diagnostics, cache, state, allowed operations
const Member kTestMembers[] = {{"name", kTextShape}, {"type", kU8Shape}, {"failed", kBooleanShape}};
const Shape kTest = objectOf(kTestMembers);
const Shape kTests = listOf(kTest, "test");
const Member kDiagnosticsMembers[] = {{"tests", kTests}, {"runs", kU64Shape}};
// "tests" is the input of startDiagnostics(), which turns each "failed" into a result byte of 1 or
// 0; "runs" is the counter it raises on every call.
const Shape kDiagnostics = objectOf(kDiagnosticsMembers);
// A target id of the preserved-cache map (256 bits), cleared by its mailbox byte.
const Shape kPreservedIds = listOf(kU8Shape, "preserved");
const Member kCacheMembers[] = {
    {"flushCount", kU64Shape},
    {"forceFlushCount", kU32Shape},
    {"dirtyWindows", kU32Shape},
    {"preserved", kPreservedIds},
};
// The two flush counters differ in width on purpose of their use: "forceFlushCount" is reported in
// a 32-bit field and wraps from 4294967295 to 0, while "flushCount" is raised without a cast.
const Shape kCache = objectOf(kCacheMembers);
const Member kStateMembers[] = {
    {"factoryDefaultsPending", kAnyShape}, {"shutdowns", kU64Shape}, {"restarts", kU64Shape}};
// factoryDefaults() stores the flag and shutdown() raises one of the two counters for each
// command.
const Shape kState = objectOf(kStateMembers);
const Member kAllowedConfigOpsMembers[] = {{"add", kBooleanShape}, {"clear", kBooleanShape}};
const Shape kAllowedConfigOps = objectOf(kAllowedConfigOpsMembers);

// sas, lanes, vpd
const Shape kMuxModes = listOf(kU8Shape, "muxMode");
const Member kConnectorMembers[] = {{"name", kTextShape}, {"location", kU8Shape}};
const Shape kConnector = objectOf(kConnectorMembers);
const Shape kConnectors = listOf(kConnector, "connector");
const Member kPhyErrorsMembers[] = {
    {"invalidDword", kU32Shape},
    {"runningDisparity", kU32Shape},
    {"lossDwordSync", kU32Shape},
    {"phyResetProblem", kU32Shape},
};
const Shape kPhyErrors = objectOf(kPhyErrorsMembers);
const Member kPhyMembers[] = {
    {"sasAddress", kU64Shape},
    {"connector", kU8Shape},
    {"port", kPortShape},
    {"portValid", kBooleanShape},
    {"linkSpeed", kLinkSpeedShape},
    {"linkSpeedLimit", kAnyShape},
    {"attachedType", kAttachedTypeShape},
    {"attachedPhy", kU8Shape},
    {"loopbackFailed", kBooleanShape},
    {"errors", kPhyErrors},
};
const Shape kPhy = objectOf(kPhyMembers);
// "errors" is an object inside each PHY, so every PHY carries its own four counters.
const Shape kPhys = listOf(kPhy, "phy");
const Member kSasMembers[] = {
    {"muxModes", kMuxModes}, {"connectors", kConnectors}, {"phys", kPhys}, {"mfgPage8", kHexShape}};
const Shape kSas = objectOf(kSasMembers);
const Member kLaneMembers[] = {
    {"connector", kU8Shape}, {"port", kPortShape},        {"valid", kBooleanShape},
    {"laneId", kU16Shape},   {"wwid", kU64Shape},         {"supported", kU8Shape},
    {"current", kU8Shape},   {"disabled", kBooleanShape}, {"pendingSpeed", kAnyShape},
};
const Shape kLane = objectOf(kLaneMembers);
// A lane's port has the same six-bit range as a PHY's, while its lane id is a full u16.
// "pendingSpeed" is only kept, so it may have any form.
const Shape kLanes = listOf(kLane, "lane");
const Member kVpdMembers[] = {{"region0", kHexShape}, {"region1", kHexShape}};
const Shape kVpd = objectOf(kVpdMembers);

// Readouts: link configuration, power monitor, debug queue
// A lane group's configuration index, current and pending (255: none).
const Shape kLinkIndexes = listOf(kU8Shape, "group");
const Shape kWidths = listOf(kU8Shape, "width");
const Member kLinkConfigEntryMembers[] = {
    {"index", kU8Shape}, {"firstLane", kU8Shape}, {"widths", kWidths}, {"links", kU8Shape}};
const Shape kLinkConfigEntry = objectOf(kLinkConfigEntryMembers);
const Shape kLinkConfigs = listOf(kLinkConfigEntry, "config");
const Member kLinkConfigMembers[] = {
    {"type", kU8Shape},        {"current", kLinkIndexes}, {"pending", kLinkIndexes},
    {"configs", kLinkConfigs}, {"setAnswer", kU32Shape},
};
// "current" and "pending" are parallel lists with one index for each lane group, whereas "configs"
// holds the configurations themselves, each with its own "index" member.
const Shape kLinkConfig = objectOf(kLinkConfigMembers);
const Member kPowerMonitorMembers[] = {{"milliwatts", kU16Shape}};
const Shape kPowerMonitor = objectOf(kPowerMonitorMembers);
const Member kDebugQueueMembers[] = {{"base", kU32Shape}, {"unit", kU32Shape}, {"units", kU8Shape}};
const Shape kDebugQueue = objectOf(kDebugQueueMembers);

// security, aec
const Member kSecurityMembers[] = {
    {"keyAssigned", kBooleanShape}, {"ekm", kBooleanShape},        {"keyIdSet", kAnyShape},
    {"keyId", kTextShape},          {"passPhrase", kAnyShape},     {"suggestedKey", kTextShape},
    {"keyDigest", kTextShape},      {"pendingDigest", kTextShape},
};
const Shape kSecurity = objectOf(kSecurityMembers);
// The text form is what makes the string access in aecStateRule() valid; admitting another form
// here would make that access throw.
const Shape kAecState = valueOf(kFormText, aecStateRule);
const Shape kAecEntries = listOf(kHexShape, "entry");
const Member kAecMembers[] = {
    {"state", kAecState}, {"captureMode", kU32Shape}, {"mask", kU32Shape}, {"entries", kAecEntries}};
const Shape kAec = objectOf(kAecMembers);

// flashTransfer
const Member kPieceMembers[] = {{"offset", kU64Shape}, {"length", kU64Shape}, {"digest", kAnyShape}};
const Shape kPiece = objectOf(kPieceMembers);
const Shape kPieces = listOf(kPiece, "piece");
const Member kResizeMembers[] = {{"path", kTextShape}, {"size", kFileSizeShape}};
// The upper limit is the largest signed 64-bit number, so the size stays positive when it is
// converted to a 64-bit off_t.
const Shape kResize = objectOf(kResizeMembers);
const Member kFlashTransferMembers[] = {
    {"open", kBooleanShape},   {"size", kU64Shape},    {"closes", kU64Shape},
    {"pieces", kPieces},       {"flashed", kAnyShape}, {"dropForceOnOpen", kBooleanShape},
    {"resizeOnOpen", kResize}, {"vpd", kAnyShape},
};
// "pieces" describes each part by offset and length only as two u64 values; no rule here compares
// them with "size" or with each other.
const Shape kFlashTransfer = objectOf(kFlashTransferMembers);

// The keys are the names the handlers pass to member() and writable(), so a renamed key has to
// change in both places. Members such as "info", "properties", "bios" and "mfc", which the
// controller-area handlers use, are not in this list.
const Member kMembers[] = {
    {"settings", kSettings},
    {"energyPack", kEnergyPack},
    {"clock", kU32Shape},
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
    {"termLogSetting", kU8Shape},
    {"termLogRebootRequired", kBooleanShape},
};

} // namespace

// The one shape defined outside the unnamed namespace; everything above is reached through it.
const Shape kControllerDataPart = objectOf(kMembers);

} // namespace sim
