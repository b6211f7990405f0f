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
const Member kRawMembers[] = {{"offset", kU32Shape}, {"hex", kHexShape}};
const Shape kRawEntry = objectOf(kRawMembers);
const Shape kRaw = listOf(kRawEntry, nullptr);

// The identity in the information record, the address and link status in the
// library's PCI answer (the link speed in 4 bits of it, the width in 6), the
// slot number in a byte.
const Shape kLinkSpeed = numberIn({0, 0xF});
const Shape kLinkWidth = numberIn({0, 0x3F});
const Member kPciMembers[] = {
    {"vendorId", kU16Shape},    {"deviceId", kU16Shape},   {"subVendorId", kU16Shape},
    {"subDeviceId", kU16Shape}, {"bus", kU32Shape},        {"device", kU8Shape},
    {"function", kU8Shape},     {"linkSpeed", kLinkSpeed}, {"linkWidth", kLinkWidth},
    {"slotNumber", kU8Shape},
};
const Shape kPci = objectOf(kPciMembers);
const Member kDriverMembers[] = {{"name", kTextShape}, {"version", kTextShape}};
const Shape kDriver = objectOf(kDriverMembers);
const Member kOemMembers[] = {{"oemId", kU8Shape}, {"sasDisable", kU8Shape}};
const Shape kOem = objectOf(kOemMembers);

const Member kPropertiesMembers[] = {{"flags", kPropertyFlags}, {"raw", kRaw}};
const Shape kPropertiesOwn = objectOf(kPropertiesMembers);
const Shape* const kPropertiesParts[] = {&ctrlprop::kFields, &kPropertiesOwn};
const Shape kProperties = objectOfParts(kPropertiesParts);

// The manufacturing data beside the defaults: two dates and two texts. A date
// is packed in 16 bits: the day in 5, the month in 4, the year (from 2000) in 7.
const Shape kYear = numberIn({0, 0x7F});
const Shape kMonth = numberIn({0, 0xF});
const Shape kDay = numberIn({0, 0x1F});
const Member kDateMembers[] = {{"year", kYear}, {"month", kMonth}, {"day", kDay}};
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
// The drive counts a RAID level takes: {"min", "max"}, 4 and 12 bits of a 16-bit word.
const Shape kMinDrives = numberIn({0, 0xF});
const Shape kMaxDrives = numberIn({0, 0xFFF});
const Member kDriveCountMembers[] = {{"min", kMinDrives}, {"max", kMaxDrives}};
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
