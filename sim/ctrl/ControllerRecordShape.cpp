// The members of a controller that its records are made of: the PCI
// identity, the driver, the OEM data, the properties, the manufacturing
// defaults, the BIOS data and the controller information.
#include "sim/WorldShape.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "sim/ctrl/CtrlPropRecord.h"

namespace sim {

namespace {

bool knownBit(const RecordCodec& codec, const Json& flag) {
    for (size_t i = 0; i < codec.bitCount; ++i) {
        if (flag.get_ref<const std::string&>() == codec.bits[i].name)
            return true;
    }
    return false;
}

bool flagNamed(bool known, const Json& flag, const Place& place, std::string* error) {
    if (!known)
        *error = place.named() + " " + flag.dump() + " is not a known flag";
    return known;
}

bool propertyFlag(const Json& flag, const Place& place, std::string* error) {
    return flagNamed(knownBit(ctrlprop::codec(), flag), flag, place, error);
}
bool defaultsFlag(const Json& flag, const Place& place, std::string* error) {
    return flagNamed(knownBit(mfcdefaults::codec(), flag), flag, place, error);
}
bool infoFlag(const Json& flag, const Place& place, std::string* error) {
    return flagNamed(ctrlinfo::findFlag(flag.get_ref<const std::string&>()) != nullptr, flag, place, error);
}

const Shape kPropertyFlag = valueOf(kFormText, propertyFlag);
const Shape kDefaultsFlag = valueOf(kFormText, defaultsFlag);
const Shape kInfoFlag = valueOf(kFormText, infoFlag);
const Shape kPropertyFlags = listOf(kPropertyFlag, "flag");
const Shape kDefaultsFlags = listOf(kDefaultsFlag, "flag");
const Shape kInfoFlags = listOf(kInfoFlag, "flag");

const Member kPropertiesMembers[] = {{"flags", kPropertyFlags}};
const Shape kProperties = objectOf(kPropertiesMembers);
const Member kDefaultsMembers[] = {{"flags", kDefaultsFlags}};
const Shape kDefaults = objectOf(kDefaultsMembers);
const Member kInfoMembers[] = {{"flags", kInfoFlags}};
const Shape kInfo = objectOf(kInfoMembers);

const Member kMembers[] = {{"properties", kProperties}, {"mfc", kDefaults}, {"info", kInfo}};

} // namespace

const Shape kControllerRecordsPart = objectOf(kMembers);

} // namespace sim
