// The members of a controller that its records are made of: the PCI
// identity, the driver, the OEM data, the properties, the manufacturing
// defaults, the BIOS data and the controller information; and the one flag
// of its own the configuration area reads. The records' named fields come
// from the tables their encoders read (ctrlprop::kFields and the like).
#include "sim/WorldShape.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "sim/ctrl/CtrlPropRecord.h"

namespace sim {

namespace {

bool flagNamed(bool known, const Json& flag, const Place& place, std::string* error) {
    if (!known)
        *error = place.named() + " " + flag.dump() + " is not a known flag";
    return known;
}

// A name in a codec record's "flags": one of the codec's bits.
template <const RecordCodec& (*Codec)()>
bool codecFlag(const Json& flag, const Place& place, std::string* error) {
    return flagNamed(Codec().bit(flag.get_ref<const std::string&>()) != nullptr, flag, place, error);
}
bool infoFlag(const Json& flag, const Place& place, std::string* error) {
    return flagNamed(ctrlinfo::findFlag(flag.get_ref<const std::string&>()) != nullptr, flag, place, error);
}

const Shape kPropertyFlag = valueOf(kFormText, codecFlag<ctrlprop::codec>);
const Shape kDefaultsFlag = valueOf(kFormText, codecFlag<mfcdefaults::codec>);
const Shape kBiosFlag = valueOf(kFormText, codecFlag<biosdata::codec>);
const Shape kInfoFlag = valueOf(kFormText, infoFlag);
const Shape kPropertyFlags = listOf(kPropertyFlag, "flag");
const Shape kDefaultsFlags = listOf(kDefaultsFlag, "flag");
const Shape kBiosFlags = listOf(kBiosFlag, "flag");
const Shape kInfoFlags = listOf(kInfoFlag, "flag");

// Bytes at an offset of the record, for fields no name covers:
// [{"offset": "0x5E7", "hex": "02"}].
const Member kRawMembers[] = {{"offset", kNumberShape}, {"hex", kHexShape}};
const Shape kRawEntry = objectOf(kRawMembers);
const Shape kRaw = listOf(kRawEntry, nullptr);

const Member kPciMembers[] = {
    {"vendorId", kNumberShape},    {"deviceId", kNumberShape},  {"subVendorId", kNumberShape},
    {"subDeviceId", kNumberShape}, {"bus", kNumberShape},       {"device", kNumberShape},
    {"function", kNumberShape},    {"linkSpeed", kNumberShape}, {"linkWidth", kNumberShape},
    {"slotNumber", kNumberShape},
};
const Shape kPci = objectOf(kPciMembers);
const Member kDriverMembers[] = {{"name", kTextShape}, {"version", kTextShape}};
const Shape kDriver = objectOf(kDriverMembers);
const Member kOemMembers[] = {{"oemId", kNumberShape}, {"sasDisable", kNumberShape}};
const Shape kOem = objectOf(kOemMembers);

const Member kPropertiesMembers[] = {{"flags", kPropertyFlags}, {"raw", kRaw}};
const Shape kPropertiesOwn = objectOf(kPropertiesMembers);
const Shape* const kPropertiesParts[] = {&ctrlprop::kFields, &kPropertiesOwn};
const Shape kProperties = objectOfParts(kPropertiesParts);

// The manufacturing data beside the defaults: two dates and two texts.
const Member kDateMembers[] = {{"year", kNumberShape}, {"month", kNumberShape}, {"day", kNumberShape}};
const Shape kDate = objectOf(kDateMembers);
const Member kDefaultsMembers[] = {
    {"flags", kDefaultsFlags},       {"raw", kRaw},         {"mfgDate", kDate},
    {"mfgSerialNumber", kTextShape}, {"reworkDate", kDate}, {"revisionNo", kTextShape},
};
const Shape kDefaultsOwn = objectOf(kDefaultsMembers);
const Shape* const kDefaultsParts[] = {&mfcdefaults::kFields, &kDefaultsOwn};
const Shape kDefaults = objectOfParts(kDefaultsParts);

const Member kBiosMembers[] = {{"flags", kBiosFlags}, {"raw", kRaw}};
const Shape kBiosOwn = objectOf(kBiosMembers);
const Shape* const kBiosParts[] = {&biosdata::kFields, &kBiosOwn};
const Shape kBios = objectOfParts(kBiosParts);

// A flash component of one of the three tables: {"name", "version"}.
const Member kComponentMembers[] = {{"name", kTextShape}, {"version", kTextShape}};
const Shape kComponent = objectOf(kComponentMembers);
const Shape kImageComponents = listOf(kComponent, "imageComponent");
const Shape kPendingComponents = listOf(kComponent, "pendingImageComponent");
const Shape kBackupComponents = listOf(kComponent, "backupImageComponent");
// The drive counts a RAID level takes: {"min", "max"}.
const Member kDriveCountMembers[] = {{"min", kNumberShape}, {"max", kNumberShape}};
const Shape kDriveCount = objectOf(kDriveCountMembers);
const Shape kDriveCounts = listOf(kDriveCount, "raidLevelDriveCount");
const Member kInfoMembers[] = {
    {"flags", kInfoFlags},
    {"raw", kRaw},
    {"imageComponent", kImageComponents},
    {"pendingImageComponent", kPendingComponents},
    {"backupImageComponent", kBackupComponents},
    {"raidLevelDriveCounts", kDriveCounts},
    {"clusterId", kHexShape},
};
const Shape kInfoOwn = objectOf(kInfoMembers);
const Shape* const kInfoParts[] = {&ctrlinfo::kFields, &kInfoOwn};
const Shape kInfo = objectOfParts(kInfoParts);

const Member kMembers[] = {
    {"pci", kPci},      {"driver", kDriver}, {"oem", kOem},   {"properties", kProperties},
    {"mfc", kDefaults}, {"bios", kBios},     {"info", kInfo},
};

} // namespace

const Shape kControllerRecordsPart = objectOf(kMembers);

} // namespace sim
