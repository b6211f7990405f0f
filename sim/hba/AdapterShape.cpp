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
    // The order of the tests matters: get_ref to a string throws on any other kind of value, so
    // the decoder is reached only for a text that is not number-like. Code 0 counts as unknown
    // here, so a name that a decoder maps to 0 is refused just like a misspelt one.
    if (!value.is_string() || isNumberLike(value) || code(value.get_ref<const std::string&>()) != 0)
        return true;
    *error = place.named() + " " + value.dump() + " is not " + said + " or a number";
    return false;
}

// Fits the template to the plain function signature that numberIn takes as its rule. The list of
// names serves only the message and is not derived from managementCode, so a name added to the
// decoder must be added here too. A refused text "foo" ends the message with: "foo" is not SES,
// SGPIO, SESEnclosure or a number.
bool managementRule(const Json& value, const Place& place, std::string* error) {
    return namedOrNumber(hba::managementCode, "SES, SGPIO, SESEnclosure", value, place, error);
}
// As with managementRule, the two names are only the wording of the message; locationCode alone
// decides what passes.
bool locationRule(const Json& value, const Place& place, std::string* error) {
    return namedOrNumber(hba::locationCode, "internal, external", value, place, error);
}
// The message gives a description instead of a list, so it stays right when eventCodeOfName learns
// another name.
bool eventRule(const Json& value, const Place& place, std::string* error) {
    return namedOrNumber(hba::eventCodeOfName, "an event name", value, place, error);
}

// A name or the byte of its code (the event code a 32-bit word).
const Shape kNameOrNumberManagement = numberIn(kU8Range, kFormNumber | kFormText, managementRule);
const Shape kNameOrNumberLocation = numberIn(kU8Range, kFormNumber | kFormText, locationRule);
const Shape kNameOrNumberEvent = numberIn(kU32Range, kFormNumber | kFormText, eventRule);

// Fields of bits, not whole bytes: the bus, device and function of the PCI
// location word (bits 8..31, 0..4 and 5..7), the mapping mode (bits 1..3 of
// IOC page 8's flags), an SES fan's speed code; a nibble: a raw page's type,
// a drive port's link rate, an SES element's status code.
const Shape kPciBusShape = numberIn({0, 0xFFFFFF});
// 0x1F is 31, the largest value five bits hold. A device of 32 would set bit 5 of the location
// word, which is the lowest bit of the function.
const Shape kPciDeviceShape = numberIn({0, 0x1F});
// Shared by the PCI function, the adapter's mappingMode and an SES element's speedCode, so a
// change of this range changes what all three accept.
const Shape kThreeBitsShape = numberIn({0, 7});
// Used where only four bits are available. The plain "linkRate" members take a whole byte instead,
// so the two shapes are not interchangeable.
const Shape kNibbleShape = numberIn({0, 0xF});

// The driver's IOC information and PCI configuration space, the IOC facts.
const Member kPciMembers[] = {
    {"vendorId", kU16Shape},     {"deviceId", kU16Shape},       {"subVendorId", kU16Shape},
    {"subDeviceId", kU16Shape},  {"revision", kU8Shape},        {"bus", kPciBusShape},
    {"device", kPciDeviceShape}, {"function", kThreeBitsShape}, {"segment", kU32Shape},
};
// The pattern of the rest of the file: a table of names and shapes, then the object shape built
// from it. Objects in one file are initialised from top to bottom, so a table has to stand below
// the shapes it names and above its own objectOf.
const Shape kPci = objectOf(kPciMembers);
const Member kIocFactsMembers[] = {
    {"msgVersion", kU16Shape},
    {"iocCapabilities", kU32Shape},
    {"fwVersion", kU32Shape},
    {"productId", kU16Shape},
    {"requestFrameSize", kU16Shape},
    {"replyFrameSize", kU8Shape},
    {"maxInitiators", kU16Shape},
    {"maxTargets", kU16Shape},
    {"maxSasExpanders", kU16Shape},
    {"maxEnclosures", kU16Shape},
    {"maxDevHandle", kU16Shape},
    {"minDevHandle", kU16Shape},
    {"maxPersistentEntries", kU16Shape},
    {"numberOfPorts", kU8Shape},
    {"maxVolumes", kU8Shape},
    {"requestCredit", kU16Shape},
    {"highPriorityCredit", kU16Shape},
};
const Shape kIocFacts = objectOf(kIocFactsMembers);

// Manufacturing pages 0 and 2, IO unit pages 0, 1 and 7, IOC page 8.
const Member kBoardMembers[] = {
    {"chip", kTextShape}, {"name", kTextShape}, {"assembly", kTextShape}, {"tracer", kTextShape}};
const Shape kBoard = objectOf(kBoardMembers);
const Member kSbrMembers[] = {{"current", kHexShape}, {"nvram", kHexShape}};
const Shape kSbr = objectOf(kSbrMembers);
const Member kNvdataMembers[] = {{"default", kU32Shape}, {"persistent", kU32Shape}};
const Shape kNvdata = objectOf(kNvdataMembers);
const Member kIoUnit1Members[] = {{"reportDeviceMissingDelay", kU8Shape}, {"ioDeviceMissingDelay", kU8Shape}};
const Shape kIoUnit1 = objectOf(kIoUnit1Members);
const Member kIoUnit7Members[] = {
    {"pcieWidth", kU8Shape},           {"pcieSpeed", kU8Shape},         {"iocTemperature", kU16Shape},
    {"iocTemperatureUnits", kU8Shape}, {"boardTemperature", kU16Shape}, {"boardTemperatureUnits", kU8Shape},
};
// Both temperatures are 16-bit numbers with their units in a separate byte, unlike the SES
// temperatures further down, which are signed degrees limited by an offset byte.
const Shape kIoUnit7 = objectOf(kIoUnit7Members);
const Member kIocPage8Members[] = {
    {"flags", kU16Shape},
    {"numDevsPerEnclosure", kU8Shape},
    {"maxPersistentEntries", kU16Shape},
    {"maxPhysicalMappedIds", kU16Shape},
    {"irVolumeMappingFlags", kU16Shape},
};
// The mapping mode within these flags also has a member of its own, "mappingMode" of the adapter,
// which takes the unshifted value: mode 2 stands in bits 1..3 as 0x4.
const Shape kIocPage8 = objectOf(kIocPage8Members);

// The PHYs: SAS IO unit pages 0 and 1, SAS PHY pages 0 and 1, manufacturing page 5.
const Member kPhyErrorsMembers[] = {
    {"invalidDword", kU32Shape},
    {"runningDisparity", kU32Shape},
    {"lossDwordSync", kU32Shape},
    {"phyResetProblem", kU32Shape},
};
// One set of counters serves both "errors" and "loopbackErrors" of a PHY, so a counter added here
// is accepted in both.
const Shape kPhyErrors = objectOf(kPhyErrorsMembers);
const Member kPhyMembers[] = {
    {"port", kU8Shape},
    {"disabled", kBooleanShape},
    {"linkRate", kU8Shape},
    {"deviceInfo", kU32Shape},
    {"attachedHandle", kHandleShape},
    {"attachedPhy", kU8Shape},
    {"maxMinLinkRate", kU8Shape},
    {"wwid", kU64Shape},
    {"deviceName", kU64Shape},
    {"errors", kPhyErrors},
    {"loopbackErrors", kPhyErrors},
};
const Shape kPhy = objectOf(kPhyMembers);
const Shape kPhys = listOf(kPhy, "phy");

// Manufacturing page 7.
// A connector's PHYs are entries of manufacturing page 7, which has at
// most 255 (its PHY count is a byte).
const Shape kConnectorPhy = numberIn({0, 254});
// The entries are plain numbers, not objects like those of the adapter's own "phys". They count
// from 0, so with at most 255 entries on the page the last index is 254, and 255 is refused.
const Shape kConnectorPhys = listOf(kConnectorPhy, "phy");
const Member kConnectorMembers[] = {
    {"name", kTextShape},     {"location", kNameOrNumberLocation},
    {"receptacle", kU8Shape}, {"slot", kU16Shape},
    {"phys", kConnectorPhys},
};
const Shape kConnector = objectOf(kConnectorMembers);
const Shape kConnectors = listOf(kConnector, "connector");

// PCIe IO unit pages 0 and 1.
const Member kPcieLaneMembers[] = {
    {"link", kU8Shape},        {"disabled", kBooleanShape},
    {"linkRate", kU8Shape},    {"attachedHandle", kHandleShape},
    {"maxLinkRate", kU8Shape},
};
// Here "maxLinkRate" is a whole byte, while the member of the same name in a device is a nibble.
const Shape kPcieLane = objectOf(kPcieLaneMembers);
const Shape kPcieLanes = listOf(kPcieLane, "pcieLane");

// SAS enclosure page 0 and the slot states the enclosure processor request keeps.
const Member kSlotStatusMembers[] = {{"*", kU32Shape}};
// The keys are not fixed names, so a single "*" row gives the 32-bit shape to the values whatever
// they are called. The sectors of a simulated disk use the same form.
const Shape kSlotStatus = objectOf(kSlotStatusMembers);
const Member kEnclosureMembers[] = {
    {"handle", kHandleShape},    {"logicalId", kU64Shape},    {"management", kNameOrNumberManagement},
    {"flags", kU16Shape},        {"chassisSlot", kU8Shape},   {"level", kU8Shape},
    {"oemrd", kU8Shape},         {"slots", kU16Shape},        {"startSlot", kU16Shape},
    {"sepHandle", kHandleShape}, {"slotStatus", kSlotStatus},
};
const Shape kEnclosure = objectOf(kEnclosureMembers);
// An enclosure is known by its handle, not by its position in the list; a device refers to it
// through "enclosureHandle".
const Shape kEnclosures = namedBy(listOf(kEnclosure, "enclosure"), "handle");

// Enclosure services of an enclosure processor: each element group a list
// of elements or a count (a byte of the configuration page). A temperature
// is a byte of degrees plus 20 (-20..235), signed in the world; a fan's
// speed is eleven bits of tens of turns a minute.
const Shape kSesTemperatureShape = numberIn({-20, 235});
// The upper bound is 2047 * 10 + 9 = 20479 turns a minute. The 9 admits speeds that are not whole
// tens: 20479 still holds 2047 full tens, while 20480 holds 2048 and needs a twelfth bit.
const Shape kSesFanSpeedShape = numberIn({0, 0x7FF * 10 + 9});
const Member kSesElementMembers[] = {
    {"hex", kHexShape},
    {"status", kNibbleShape},
    {"installed", kBooleanShape},
    {"fail", kBooleanShape},
    {"off", kBooleanShape},
    {"acFail", kBooleanShape},
    {"rpm", kSesFanSpeedShape},
    {"speedCode", kThreeBitsShape},
    {"temperature", kSesTemperatureShape},
    {"highCritical", kSesTemperatureShape},
    {"highWarning", kSesTemperatureShape},
    {"lowWarning", kSesTemperatureShape},
    {"lowCritical", kSesTemperatureShape},
    {"disabled", kBooleanShape},
    {"voltage", kS16Shape},
};
// One shape describes the elements of all the groups, so it does not tie a member to its kind:
// "rpm" passes on an alarm as it does on a fan. Temperatures are written in degrees, where -20 is
// byte 0, 25 is byte 45 and 235 is byte 255.
const Shape kSesElement = objectOf(kSesElementMembers);
// Two forms are open: the number 24 gives just a count of slots, a list describes them one by one.
// The limit is put around the list shape, so it bounds the group and not the values inside an
// element; a count of 256 is refused.
const Shape kSesSlots = within(listOf(kSesElement, "slot", nullptr, kFormList | kFormNumber), kU8Range);
const Shape kSesDeviceSlots =
    within(listOf(kSesElement, "deviceSlot", nullptr, kFormList | kFormNumber), kU8Range);
const Shape kSesPowerSupplies =
    within(listOf(kSesElement, "powerSupply", nullptr, kFormList | kFormNumber), kU8Range);
const Shape kSesFans = within(listOf(kSesElement, "fan", nullptr, kFormList | kFormNumber), kU8Range);
const Shape kSesSensors =
    within(listOf(kSesElement, "temperatureSensor", nullptr, kFormList | kFormNumber), kU8Range);
const Shape kSesAlarms = within(listOf(kSesElement, "alarm", nullptr, kFormList | kFormNumber), kU8Range);
const Shape kSesSims = within(listOf(kSesElement, "sim", nullptr, kFormList | kFormNumber), kU8Range);
const Shape kSesPorts =
    within(listOf(kSesElement, "communicationPort", nullptr, kFormList | kFormNumber), kU8Range);
// The reading of such a sensor is the element's "voltage", a signed 16-bit number, so negative
// supplies can be given.
const Shape kSesVoltages =
    within(listOf(kSesElement, "voltageSensor", nullptr, kFormList | kFormNumber), kU8Range);
const Member kSesExtraTypeMembers[] = {{"type", kU8Shape}, {"count", kU8Shape}};
const Shape kSesExtraType = objectOf(kSesExtraTypeMembers);
// Unlike the groups above, this has no bare count form, because a number alone would not say which
// element type it counts. Each entry gives the type and its count, both bytes, and has no room for
// single elements.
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
    {"generation", kU32Shape},
    {"logicalId", kU64Shape},
    {"unrecoverable", kBooleanShape},
    {"statusShortBy", kU64Shape},
    {"answers", kBooleanShape},
};
// Each element group has its own member and its own entry word, though the element shape beneath
// is common. A new group needs a list shape with the same two forms and a row in this table.
const Shape kSes = objectOf(kSesMembers);

// Drive firmware pieces: kept, of which only the activations are read back.
const Member kFirmwareDownloadMembers[] = {
    {"pieces", kListShape}, {"activations", kU64Shape}, {"deferred", kAnyShape}};
// The strictness follows the use: "pieces" need only be a list and "deferred" may be anything, but
// "activations" must be a 64-bit number, as it is read back.
const Shape kFirmwareDownload = objectOf(kFirmwareDownloadMembers);

// An expander PHY's link, as its own "links" entry tells it.
const Member kLinkMembers[] = {
    {"phy", kU8Shape},         {"handle", kHandleShape}, {"deviceInfo", kU32Shape},
    {"attachedPhy", kU8Shape}, {"linkRate", kU8Shape},
};
const Shape kLink = objectOf(kLinkMembers);
// A link says in "phy" which PHY it is about, whereas the entries of the adapter's "phys" carry no
// such number.
const Shape kLinks = listOf(kLink, "link");

// SAS and PCIe device page 0, expander pages, the built-in and drive answers.
const Member kDeviceMembers[] = {
    {"handle", kHandleShape},
    {"interface", kTextShape},
    {"sasAddress", kU64Shape},
    {"enclosureHandle", kHandleShape},
    {"slot", kU16Shape},
    {"parentHandle", kHandleShape},
    {"phy", kU8Shape},
    {"attachedPhy", kU8Shape},
    {"port", kU8Shape},
    {"phys", kU8Shape},
    {"links", kLinks},
    {"accessStatus", kU8Shape},
    {"deviceInfo", kU32Shape},
    {"type", kU8Shape},
    {"vendor", kTextShape},
    {"model", kTextShape},
    {"firmware", kTextShape},
    {"serial", kTextShape},
    {"sectors", kU64Shape},
    {"blockSize", kU32Shape},
    {"pciVendorId", kU16Shape},
    {"linkRate", kU8Shape},
    {"supportedLinkRates", kU8Shape},
    {"enclosureLevel", kU8Shape},
    {"readCapacity", kBooleanShape},
    {"readCapacity16", kBooleanShape},
    {"wwn", kU64Shape},
    {"rotationRate", kU16Shape},
    {"sataCapabilities", kU16Shape},
    {"maxLinkRate", kNibbleShape},
    {"port2Address", kU64Shape},
    {"port2MaxLinkRate", kNibbleShape},
    {"firmwareDownload", kFirmwareDownload},
    {"ses", kSes},
    {"safte", kBooleanShape},
};
// SAS devices, expanders and NVMe drives share this one table. "interface" is free text here, yet
// walkCaches compares it exactly with "NVMe", and any other text takes the SAS tests. Whether a
// device must name an enclosure depends on its type and the adapter's firmware, so that is left to
// devicesAreInEnclosures, which runs over the whole adapter.
const Shape kDevice = objectOf(kDeviceMembers);
// The entry word "device" is the one devicesAreInEnclosures gives its Place; keep them alike so
// that both checks name an entry in the same way.
const Shape kDevices = namedBy(listOf(kDevice, "device"), "handle");

// Raw configuration pages and their copies.
const Member kPageMembers[] = {
    {"type", kNibbleShape},   {"extType", kU8Shape}, {"number", kU8Shape},       {"address", kU32Shape},
    {"attributes", kU8Shape}, {"version", kU8Shape}, {"claimLength", kU32Shape}, {"hex", kHexShape},
    {"default", kHexShape},   {"nvram", kHexShape},
};
// "claimLength" is a number in its own right, and this table does not compare it with the length
// of "hex", so a page may claim a length other than that of its bytes.
const Shape kPage = objectOf(kPageMembers);
const Shape kPages = listOf(kPage, "page");

// Canned pass-through answers.
const Member kFixtureMembers[] = {
    {"path", kTextShape},    {"handle", kHandleShape},  {"sasAddress", kU64Shape}, {"match", kHexShape},
    {"data", kHexShape},     {"scsiStatus", kU8Shape},  {"sense", kHexShape},      {"iocStatus", kU16Shape},
    {"ataStatus", kU8Shape}, {"completion", kHexShape},
};
// No rule ties the members together, so a fixture may carry "handle" and "sasAddress" at once, and
// answers of different kinds are not kept apart by the shape.
const Shape kFixture = objectOf(kFixtureMembers);
const Shape kFixtures = listOf(kFixture, "fixture");

// The driver's event queue.
const Member kTopologyPhyMembers[] = {{"handle", kHandleShape}, {"linkRate", kU8Shape}, {"reason", kU8Shape}};
const Shape kTopologyPhy = objectOf(kTopologyPhyMembers);
const Shape kTopologyPhys = listOf(kTopologyPhy, "phy");
const Member kTopologyPortMembers[] = {
    {"handle", kHandleShape}, {"status", kU8Shape}, {"current", kU8Shape}, {"previous", kU8Shape}};
const Shape kTopologyPort = objectOf(kTopologyPortMembers);
const Shape kTopologyPorts = listOf(kTopologyPort, "port");
const Member kEventMembers[] = {
    {"event", kNameOrNumberEvent},
    {"context", kU32Shape},
    {"data", kHexShape},
    {"reason", kU8Shape},
    {"devHandle", kHandleShape},
    {"volDevHandle", kHandleShape},
    {"operation", kU8Shape},
    {"percent", kU8Shape},
    {"elapsed", kU32Shape},
    {"discoveryStatus", kU32Shape},
    {"enclosureHandle", kHandleShape},
    {"startPhy", kU8Shape},
    {"startPort", kU8Shape},
    {"port", kU8Shape},
    {"numEntries", kU8Shape},
    {"phys", kTopologyPhys},
    {"ports", kTopologyPorts},
};
// A single table covers the fields of all the event kinds, and which of them belong to which
// "event" is not checked here. "numEntries" is likewise not compared with the length of "phys" or
// "ports".
const Shape kEvent = objectOf(kEventMembers);
const Shape kEvents = listOf(kEvent, "event");
const Shape kMasks = listOf(kU32Shape, "mask");
const Member kDriverEventsMembers[] = {
    {"slots", kU16Shape}, {"types", kU16Shape}, {"masks", kMasks}, {"events", kEvents}};
const Shape kDriverEvents = objectOf(kDriverEventsMembers);

// The firmware's log page 0; false is a firmware without the page.
const Member kLogEntryMembers[] = {
    {"timeStamp", kU64Shape}, {"sequence", kU16Shape}, {"qualifier", kU16Shape},
    {"code", kU32Shape},      {"data", kHexShape},
};
const Shape kLogEntry = objectOf(kLogEntryMembers);
const Shape kLogEntries = listOf(kLogEntry, "entry");
const Member kEventLogMembers[] = {
    {"entries", kLogEntries},
    {"changeable", kBooleanShape},
    {"numLogEntries", kU16Shape},
    {"claimLength", kU32Shape},
};
// The nullptr only fills the argument before the forms. With kFormFalse added, "eventLog": false
// is accepted beside an object, but true is not.
const Shape kEventLog = objectOf(kEventLogMembers, nullptr, kFormObject | kFormFalse);

// "firmware" is any text as far as this table goes, but irFirmware looks for exactly "IR" and
// takes a missing member as "IT"; every other text therefore counts as not IR.
const Member kMembers[] = {
    {"firmware", kTextShape},
    {"adapterType", kU32Shape},
    {"iocNumber", kU8Shape},
    {"portNumber", kU32Shape},
    {"interface", kS32Shape}, // the probe number, kept in a long (32 bits on the 32-bit build)
    {"pci", kPci},
    {"driverVersion", kTextShape},
    {"iocFacts", kIocFacts},
    {"board", kBoard},
    {"wwid", kU64Shape},
    {"vpd", kHexShape},
    {"sbr", kSbr},
    {"mappingMode", kThreeBitsShape},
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
    {"resets", kU64Shape},
};

// The simulated host: the hypervisor's marker and its storage view.
const Member kPathMembers[] = {
    {"name", kTextShape}, {"channel", kU32Shape}, {"target", kU32Shape}, {"lun", kU32Shape}};
const Shape kPath = objectOf(kPathMembers);
const Shape kPaths = listOf(kPath, "path");
const Member kVolumeMembers[] = {{"adapter", kU32Shape}, {"handle", kHandleShape}};
// "adapter" is a number here, while the member of the same name in the storage device around it is
// a text.
const Shape kVolume = objectOf(kVolumeMembers);
// An MBR has four partition slots.
const Shape kMbrSlotShape = numberIn({0, 3});
const Member kMbrSlotMembers[] = {
    {"slot", kMbrSlotShape}, {"boot", kBooleanShape}, {"type", kU8Shape},
    {"start", kU32Shape},    {"sectors", kU32Shape},
};
const Shape kMbrSlot = objectOf(kMbrSlotMembers);
// An entry states its own "slot", so the list need not start at the first partition: one entry
// with slot 2 describes the third. Slots 0 to 3 pass and 4 is refused, but nothing here stops two
// entries from giving the same slot.
const Shape kMbr = listOf(kMbrSlot, nullptr);
const Member kPartitionMembers[] = {
    {"type", kTextShape}, {"unique", kTextShape}, {"first", kU64Shape},
    {"last", kU64Shape},  {"name", kTextShape},
};
// Block numbers are 64 bits wide here against 32 bits in an MBR slot. The order of "first" and
// "last" is not checked by this shape.
const Shape kPartition = objectOf(kPartitionMembers);
const Shape kPartitions = listOf(kPartition, "partition");
const Member kGptMembers[] = {{"entries", kU32Shape}, {"entrySize", kU32Shape}, {"partitions", kPartitions}};
// "entries" is given apart from "partitions" and is not compared with the number of partitions
// listed.
const Shape kGpt = objectOf(kGptMembers);
const Member kSectorsMembers[] = {{"*", kHexShape}};
const Shape kSectors = objectOf(kSectorsMembers);
const Shape kUnreadable = listOf(kU64Shape, nullptr);
const Member kDiskMembers[] = {
    {"mbr", kMbr},
    {"gpt", kGpt},
    {"sectors", kSectors},
    {"unreadable", kUnreadable},
    {"openFails", kBooleanShape},
};
// The two partition tables are separate members, so a disk can carry an MBR and a GPT together,
// with single sectors given as hex beside them.
const Shape kDisk = objectOf(kDiskMembers);
const Member kStorageDeviceMembers[] = {
    {"uid", kTextShape},         {"adapter", kTextShape}, {"active", kBooleanShape},    {"vpd83", kHexShape},
    {"vpdFails", kBooleanShape}, {"paths", kPaths},       {"pathsFail", kBooleanShape}, {"volume", kVolume},
    {"node", kTextShape},        {"disk", kDisk},
};
// The failure flags stand beside the data they concern, so a world can switch "vpdFails" or
// "pathsFail" on and leave "vpd83" and "paths" in place.
const Shape kStorageDevice = objectOf(kStorageDeviceMembers);
const Shape kStorageDevices = listOf(kStorageDevice, "device");
const Member kStorageAdapterMembers[] = {
    {"name", kTextShape},          {"bus", kU32Shape},     {"slot", kU32Shape}, {"function", kU32Shape},
    {"rescanFailures", kU64Shape}, {"rescans", kU64Shape},
};
// "bus", "slot" and "function" are plain 32-bit numbers in the host's view; the narrower ranges of
// the adapter's "pci" object are not applied to them.
const Shape kStorageAdapter = objectOf(kStorageAdapterMembers);
const Shape kStorageAdapters = listOf(kStorageAdapter, "adapter");
const Member kStorageMembers[] = {{"adapters", kStorageAdapters}, {"devices", kStorageDevices}};
const Shape kStorage = objectOf(kStorageMembers);
const Member kHostMembers[] = {{"hypervisor", kBooleanShape}, {"storage", kStorage}};

} // namespace

// Covers only part of an adapter: "raid", which disksAreNamed reads, has no row in kMembers. A
// const at namespace scope is local to its file unless an extern declaration comes first, so the
// sharing of this shape and the next depends on such a declaration in an included header.
const Shape kAdapterPart = objectOf(kMembers);
const Shape kHostShape = objectOf(kHostMembers);

} // namespace sim
