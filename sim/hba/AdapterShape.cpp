// The members of an adapter: its identity, pages, PHYs, connectors,
// enclosures, devices, events and fixtures; and the simulated host.
#include "sim/WorldShape.h"

namespace sim {

namespace {

const Member kDeviceMembers[] = {{"handle", kHandleShape}};
const Shape kDevice = objectOf(kDeviceMembers);
const Shape kDevices = listOf(kDevice, "device");
const Shape kPhys = listOf(kObjectShape, "phy");
const Shape kEnclosures = listOf(kObjectShape, "enclosure");
const Shape kConnectors = listOf(kObjectShape, "connector");
const Shape kPages = listOf(kObjectShape, "page");
const Shape kFixtures = listOf(kObjectShape, "fixture");

const Member kMembers[] = {
    {"devices", kDevices},       {"phys", kPhys},   {"enclosures", kEnclosures},
    {"connectors", kConnectors}, {"pages", kPages}, {"fixtures", kFixtures},
};

} // namespace

const Shape kAdapterPart = objectOf(kMembers);
const Shape kHostShape = valueOf(kFormAny);

} // namespace sim
