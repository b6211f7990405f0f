// The members of an adapter: its identity, pages, PHYs, connectors,
// enclosures, devices, events and fixtures; and the simulated host.
#include "sim/WorldShape.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {

namespace {

// A member that takes a name or a number: a text that is no number must be
// a name its reader's decoder knows (the decoder reads any other as 0).
template <class Decoder>
bool namedOrNumber(Decoder code, const char* said, const Json& value, const Place& place,
                   std::string* error) {
    if (!value.is_string() || isNumberLike(value) || code(value.get_ref<const std::string&>()) != 0)
        return true;
    *error = place.named() + " " + value.dump() + " is not " + said + " or a number";
    return false;
}

bool managementRule(const Json& value, const Place& place, std::string* error) {
    return namedOrNumber(hba::managementCode, "SES, SGPIO, SESEnclosure", value, place, error);
}
bool locationRule(const Json& value, const Place& place, std::string* error) {
    return namedOrNumber(hba::locationCode, "internal, external", value, place, error);
}
bool eventRule(const Json& value, const Place& place, std::string* error) {
    return namedOrNumber(hba::eventCodeOfName, "an event name", value, place, error);
}

const Shape kNameOrNumberManagement = valueOf(kFormNumber | kFormText, managementRule);
const Shape kNameOrNumberLocation = valueOf(kFormNumber | kFormText, locationRule);
const Shape kNameOrNumberEvent = valueOf(kFormNumber | kFormText, eventRule);

// The driver's IOC information and PCI configuration space, the IOC facts.
const Member kPciMembers[] = {
    {"vendorId", kNumberShape},    {"deviceId", kNumberShape}, {"subVendorId", kNumberShape},
    {"subDeviceId", kNumberShape}, {"revision", kNumberShape}, {"bus", kNumberShape},
    {"device", kNumberShape},      {"function", kNumberShape}, {"segment", kNumberShape},
};
const Shape kPci = objectOf(kPciMembers);
const Member kIocFactsMembers[] = {
    {"msgVersion", kNumberShape},
    {"iocCapabilities", kNumberShape},
    {"fwVersion", kNumberShape},
    {"productId", kNumberShape},
    {"requestFrameSize", kNumberShape},
    {"replyFrameSize", kNumberShape},
    {"maxInitiators", kNumberShape},
    {"maxTargets", kNumberShape},
    {"maxSasExpanders", kNumberShape},
    {"maxEnclosures", kNumberShape},
    {"maxDevHandle", kNumberShape},
    {"minDevHandle", kNumberShape},
    {"maxPersistentEntries", kNumberShape},
    {"numberOfPorts", kNumberShape},
    {"maxVolumes", kNumberShape},
    {"requestCredit", kNumberShape},
    {"highPriorityCredit", kNumberShape},
};
const Shape kIocFacts = objectOf(kIocFactsMembers);

// Manufacturing pages 0 and 2, IO unit pages 0, 1 and 7, IOC page 8.
const Member kBoardMembers[] = {
    {"chip", kTextShape}, {"name", kTextShape}, {"assembly", kTextShape}, {"tracer", kTextShape}};
const Shape kBoard = objectOf(kBoardMembers);
const Member kSbrMembers[] = {{"current", kHexShape}, {"nvram", kHexShape}};
const Shape kSbr = objectOf(kSbrMembers);
const Member kNvdataMembers[] = {{"default", kNumberShape}, {"persistent", kNumberShape}};
const Shape kNvdata = objectOf(kNvdataMembers);
const Member kIoUnit1Members[] = {{"reportDeviceMissingDelay", kNumberShape},
                                  {"ioDeviceMissingDelay", kNumberShape}};
const Shape kIoUnit1 = objectOf(kIoUnit1Members);
const Member kIoUnit7Members[] = {
    {"pcieWidth", kNumberShape},        {"pcieSpeed", kNumberShape},
    {"iocTemperature", kNumberShape},   {"iocTemperatureUnits", kNumberShape},
    {"boardTemperature", kNumberShape}, {"boardTemperatureUnits", kNumberShape},
};
const Shape kIoUnit7 = objectOf(kIoUnit7Members);
const Member kIocPage8Members[] = {
    {"flags", kNumberShape},
    {"numDevsPerEnclosure", kNumberShape},
    {"maxPersistentEntries", kNumberShape},
    {"maxPhysicalMappedIds", kNumberShape},
    {"irVolumeMappingFlags", kNumberShape},
};
const Shape kIocPage8 = objectOf(kIocPage8Members);

// The PHYs: SAS IO unit pages 0 and 1, SAS PHY pages 0 and 1, manufacturing page 5.
const Member kPhyErrorsMembers[] = {
    {"invalidDword", kNumberShape},
    {"runningDisparity", kNumberShape},
    {"lossDwordSync", kNumberShape},
    {"phyResetProblem", kNumberShape},
};
const Shape kPhyErrors = objectOf(kPhyErrorsMembers);
const Member kPhyMembers[] = {
    {"port", kNumberShape},           {"disabled", kBooleanShape},      {"linkRate", kNumberShape},
    {"deviceInfo", kNumberShape},     {"attachedHandle", kHandleShape}, {"attachedPhy", kNumberShape},
    {"maxMinLinkRate", kNumberShape}, {"wwid", kNumberShape},           {"deviceName", kNumberShape},
    {"errors", kPhyErrors},           {"loopbackErrors", kPhyErrors},
};
const Shape kPhy = objectOf(kPhyMembers);
const Shape kPhys = listOf(kPhy, "phy");

// Manufacturing page 7.
const Shape kConnectorPhys = listOf(kNumberShape, "phy");
const Member kConnectorMembers[] = {
    {"name", kTextShape},         {"location", kNameOrNumberLocation},
    {"receptacle", kNumberShape}, {"slot", kNumberShape},
    {"phys", kConnectorPhys},
};
const Shape kConnector = objectOf(kConnectorMembers);
const Shape kConnectors = listOf(kConnector, "connector");

// PCIe IO unit pages 0 and 1.
const Member kPcieLaneMembers[] = {
    {"link", kNumberShape},           {"disabled", kBooleanShape},   {"linkRate", kNumberShape},
    {"attachedHandle", kHandleShape}, {"maxLinkRate", kNumberShape},
};
const Shape kPcieLane = objectOf(kPcieLaneMembers);
const Shape kPcieLanes = listOf(kPcieLane, "pcieLane");

// SAS enclosure page 0 and the slot states the enclosure processor request keeps.
const Member kSlotStatusMembers[] = {{"*", kNumberShape}};
const Shape kSlotStatus = objectOf(kSlotStatusMembers);
const Member kEnclosureMembers[] = {
    {"handle", kHandleShape},    {"logicalId", kNumberShape},   {"management", kNameOrNumberManagement},
    {"flags", kNumberShape},     {"chassisSlot", kNumberShape}, {"level", kNumberShape},
    {"oemrd", kNumberShape},     {"slots", kNumberShape},       {"startSlot", kNumberShape},
    {"sepHandle", kHandleShape}, {"slotStatus", kSlotStatus},
};
const Shape kEnclosure = objectOf(kEnclosureMembers);
const Shape kEnclosures = namedBy(listOf(kEnclosure, "enclosure"), "handle");

// Enclosure services of an enclosure processor: each element group a list
// of elements or a count.
const Member kSesElementMembers[] = {
    {"hex", kHexShape},
    {"status", kNumberShape},
    {"installed", kBooleanShape},
    {"fail", kBooleanShape},
    {"off", kBooleanShape},
    {"acFail", kBooleanShape},
    {"rpm", kNumberShape},
    {"speedCode", kNumberShape},
    {"temperature", kNumberShape},
    {"highCritical", kNumberShape},
    {"highWarning", kNumberShape},
    {"lowWarning", kNumberShape},
    {"lowCritical", kNumberShape},
    {"disabled", kBooleanShape},
    {"voltage", kNumberShape},
};
const Shape kSesElement = objectOf(kSesElementMembers);
const Shape kSesSlots = listOf(kSesElement, "slot", nullptr, kFormList | kFormNumber);
const Shape kSesDeviceSlots = listOf(kSesElement, "deviceSlot", nullptr, kFormList | kFormNumber);
const Shape kSesPowerSupplies = listOf(kSesElement, "powerSupply", nullptr, kFormList | kFormNumber);
const Shape kSesFans = listOf(kSesElement, "fan", nullptr, kFormList | kFormNumber);
const Shape kSesSensors = listOf(kSesElement, "temperatureSensor", nullptr, kFormList | kFormNumber);
const Shape kSesAlarms = listOf(kSesElement, "alarm", nullptr, kFormList | kFormNumber);
const Shape kSesSims = listOf(kSesElement, "sim", nullptr, kFormList | kFormNumber);
const Shape kSesPorts = listOf(kSesElement, "communicationPort", nullptr, kFormList | kFormNumber);
const Shape kSesVoltages = listOf(kSesElement, "voltageSensor", nullptr, kFormList | kFormNumber);
const Member kSesExtraTypeMembers[] = {{"type", kNumberShape}, {"count", kNumberShape}};
const Shape kSesExtraType = objectOf(kSesExtraTypeMembers);
const Shape kSesExtraTypes = listOf(kSesExtraType, "extraType");
const Member kSesMembers[] = {
    {"slots", kSesSlots},
    {"deviceSlots", kSesDeviceSlots},
    {"powerSupplies", kSesPowerSupplies},
    {"fans", kSesFans},
    {"temperatureSensors", kSesSensors},
    {"alarms", kSesAlarms},
    {"sims", kSesSims},
    {"communicationPorts", kSesPorts},
    {"voltageSensors", kSesVoltages},
    {"extraTypes", kSesExtraTypes},
    {"generation", kNumberShape},
    {"logicalId", kNumberShape},
    {"unrecoverable", kBooleanShape},
    {"statusShortBy", kNumberShape},
    {"answers", kBooleanShape},
};
const Shape kSes = objectOf(kSesMembers);

// Drive firmware pieces: kept, of which only the activations are read back.
const Member kFirmwareDownloadMembers[] = {
    {"pieces", kListShape}, {"activations", kNumberShape}, {"deferred", kAnyShape}};
const Shape kFirmwareDownload = objectOf(kFirmwareDownloadMembers);

// An expander PHY's link, as its own "links" entry tells it.
const Member kLinkMembers[] = {
    {"phy", kNumberShape},         {"handle", kHandleShape},   {"deviceInfo", kNumberShape},
    {"attachedPhy", kNumberShape}, {"linkRate", kNumberShape},
};
const Shape kLink = objectOf(kLinkMembers);
const Shape kLinks = listOf(kLink, "link");

// SAS and PCIe device page 0, expander pages, the built-in and drive answers.
const Member kDeviceMembers[] = {
    {"handle", kHandleShape},
    {"interface", kTextShape},
    {"sasAddress", kNumberShape},
    {"enclosureHandle", kHandleShape},
    {"slot", kNumberShape},
    {"parentHandle", kHandleShape},
    {"phy", kNumberShape},
    {"attachedPhy", kNumberShape},
    {"port", kNumberShape},
    {"phys", kNumberShape},
    {"links", kLinks},
    {"accessStatus", kNumberShape},
    {"deviceInfo", kNumberShape},
    {"type", kNumberShape},
    {"vendor", kTextShape},
    {"model", kTextShape},
    {"firmware", kTextShape},
    {"serial", kTextShape},
    {"sectors", kNumberShape},
    {"blockSize", kNumberShape},
    {"pciVendorId", kNumberShape},
    {"linkRate", kNumberShape},
    {"supportedLinkRates", kNumberShape},
    {"enclosureLevel", kNumberShape},
    {"readCapacity", kBooleanShape},
    {"readCapacity16", kBooleanShape},
    {"wwn", kNumberShape},
    {"rotationRate", kNumberShape},
    {"sataCapabilities", kNumberShape},
    {"maxLinkRate", kNumberShape},
    {"port2Address", kNumberShape},
    {"port2MaxLinkRate", kNumberShape},
    {"firmwareDownload", kFirmwareDownload},
    {"ses", kSes},
    {"safte", kBooleanShape},
};
const Shape kDevice = objectOf(kDeviceMembers);
const Shape kDevices = namedBy(listOf(kDevice, "device"), "handle");

// Raw configuration pages and their copies.
const Member kPageMembers[] = {
    {"type", kNumberShape},        {"extType", kNumberShape},    {"number", kNumberShape},
    {"address", kNumberShape},     {"attributes", kNumberShape}, {"version", kNumberShape},
    {"claimLength", kNumberShape}, {"hex", kHexShape},           {"default", kHexShape},
    {"nvram", kHexShape},
};
const Shape kPage = objectOf(kPageMembers);
const Shape kPages = listOf(kPage, "page");

// Canned pass-through answers.
const Member kFixtureMembers[] = {
    {"path", kTextShape},      {"handle", kHandleShape},    {"sasAddress", kNumberShape},
    {"match", kHexShape},      {"data", kHexShape},         {"scsiStatus", kNumberShape},
    {"sense", kHexShape},      {"iocStatus", kNumberShape}, {"ataStatus", kNumberShape},
    {"completion", kHexShape},
};
const Shape kFixture = objectOf(kFixtureMembers);
const Shape kFixtures = listOf(kFixture, "fixture");

// The driver's event queue.
const Member kTopologyPhyMembers[] = {
    {"handle", kHandleShape}, {"linkRate", kNumberShape}, {"reason", kNumberShape}};
const Shape kTopologyPhy = objectOf(kTopologyPhyMembers);
const Shape kTopologyPhys = listOf(kTopologyPhy, "phy");
const Member kTopologyPortMembers[] = {{"handle", kHandleShape},
                                       {"status", kNumberShape},
                                       {"current", kNumberShape},
                                       {"previous", kNumberShape}};
const Shape kTopologyPort = objectOf(kTopologyPortMembers);
const Shape kTopologyPorts = listOf(kTopologyPort, "port");
const Member kEventMembers[] = {
    {"event", kNameOrNumberEvent},
    {"context", kNumberShape},
    {"data", kHexShape},
    {"reason", kNumberShape},
    {"devHandle", kHandleShape},
    {"volDevHandle", kHandleShape},
    {"operation", kNumberShape},
    {"percent", kNumberShape},
    {"elapsed", kNumberShape},
    {"discoveryStatus", kNumberShape},
    {"enclosureHandle", kHandleShape},
    {"startPhy", kNumberShape},
    {"startPort", kNumberShape},
    {"port", kNumberShape},
    {"numEntries", kNumberShape},
    {"phys", kTopologyPhys},
    {"ports", kTopologyPorts},
};
const Shape kEvent = objectOf(kEventMembers);
const Shape kEvents = listOf(kEvent, "event");
const Shape kMasks = listOf(kNumberShape, "mask");
const Member kDriverEventsMembers[] = {
    {"slots", kNumberShape}, {"types", kNumberShape}, {"masks", kMasks}, {"events", kEvents}};
const Shape kDriverEvents = objectOf(kDriverEventsMembers);

// The firmware's log page 0; false is a firmware without the page.
const Member kLogEntryMembers[] = {
    {"timeStamp", kNumberShape}, {"sequence", kNumberShape}, {"qualifier", kNumberShape},
    {"code", kNumberShape},      {"data", kHexShape},
};
const Shape kLogEntry = objectOf(kLogEntryMembers);
const Shape kLogEntries = listOf(kLogEntry, "entry");
const Member kEventLogMembers[] = {
    {"entries", kLogEntries},
    {"changeable", kBooleanShape},
    {"numLogEntries", kNumberShape},
    {"claimLength", kNumberShape},
};
const Shape kEventLog = objectOf(kEventLogMembers, nullptr, kFormObject | kFormFalse);

const Member kMembers[] = {
    {"firmware", kTextShape},
    {"adapterType", kNumberShape},
    {"iocNumber", kNumberShape},
    {"portNumber", kNumberShape},
    {"interface", kNumberShape},
    {"pci", kPci},
    {"driverVersion", kTextShape},
    {"iocFacts", kIocFacts},
    {"board", kBoard},
    {"wwid", kNumberShape},
    {"vpd", kHexShape},
    {"sbr", kSbr},
    {"mappingMode", kNumberShape},
    {"nvdata", kNvdata},
    {"ioUnit1", kIoUnit1},
    {"ioUnit7", kIoUnit7},
    {"iocPage8", kIocPage8},
    {"enclosureName", kTextShape},
    {"phys", kPhys},
    {"connectors", kConnectors},
    {"pcieLanes", kPcieLanes},
    {"enclosures", kEnclosures},
    {"devices", kDevices},
    {"pages", kPages},
    {"fixtures", kFixtures},
    {"driverEvents", kDriverEvents},
    {"eventLog", kEventLog},
    {"resets", kNumberShape},
};

// The simulated host: the hypervisor's marker and its storage view.
const Member kPathMembers[] = {
    {"name", kTextShape}, {"channel", kNumberShape}, {"target", kNumberShape}, {"lun", kNumberShape}};
const Shape kPath = objectOf(kPathMembers);
const Shape kPaths = listOf(kPath, "path");
const Member kVolumeMembers[] = {{"adapter", kNumberShape}, {"handle", kHandleShape}};
const Shape kVolume = objectOf(kVolumeMembers);
const Member kMbrSlotMembers[] = {
    {"slot", kNumberShape},  {"boot", kBooleanShape},   {"type", kNumberShape},
    {"start", kNumberShape}, {"sectors", kNumberShape},
};
const Shape kMbrSlot = objectOf(kMbrSlotMembers);
const Shape kMbr = listOf(kMbrSlot, nullptr);
const Member kPartitionMembers[] = {
    {"type", kTextShape},   {"unique", kTextShape}, {"first", kNumberShape},
    {"last", kNumberShape}, {"name", kTextShape},
};
const Shape kPartition = objectOf(kPartitionMembers);
const Shape kPartitions = listOf(kPartition, "partition");
const Member kGptMembers[] = {
    {"entries", kNumberShape}, {"entrySize", kNumberShape}, {"partitions", kPartitions}};
const Shape kGpt = objectOf(kGptMembers);
const Member kSectorsMembers[] = {{"*", kHexShape}};
const Shape kSectors = objectOf(kSectorsMembers);
const Member kDiskMembers[] = {
    {"mbr", kMbr},
    {"gpt", kGpt},
    {"sectors", kSectors},
    {"unreadable", kNumberListShape},
    {"openFails", kBooleanShape},
};
const Shape kDisk = objectOf(kDiskMembers);
const Member kStorageDeviceMembers[] = {
    {"uid", kTextShape},         {"adapter", kTextShape}, {"active", kBooleanShape},    {"vpd83", kHexShape},
    {"vpdFails", kBooleanShape}, {"paths", kPaths},       {"pathsFail", kBooleanShape}, {"volume", kVolume},
    {"node", kTextShape},        {"disk", kDisk},
};
const Shape kStorageDevice = objectOf(kStorageDeviceMembers);
const Shape kStorageDevices = listOf(kStorageDevice, "device");
const Member kStorageAdapterMembers[] = {
    {"name", kTextShape},
    {"bus", kNumberShape},
    {"slot", kNumberShape},
    {"function", kNumberShape},
    {"rescanFailures", kNumberShape},
    {"rescans", kNumberShape},
};
const Shape kStorageAdapter = objectOf(kStorageAdapterMembers);
const Shape kStorageAdapters = listOf(kStorageAdapter, "adapter");
const Member kStorageMembers[] = {{"adapters", kStorageAdapters}, {"devices", kStorageDevices}};
const Shape kStorage = objectOf(kStorageMembers);
const Member kHostMembers[] = {{"hypervisor", kBooleanShape}, {"storage", kStorage}};

} // namespace

const Shape kAdapterPart = objectOf(kMembers);
const Shape kHostShape = objectOf(kHostMembers);

} // namespace sim
