// What a world's records say together, where the firmware's own records must
// agree: judged after every member has its kind, its names, its references
// and its range (sim/WorldCheck.cpp), over the whole world, so that a world
// breaking one of those keeps that reason. Each rule lives beside the area
// that reads the records it judges.
#pragma once
#include <string>

#include "sim/JsonUtil.h"
#include "sim/WorldShape.h"

namespace sim {

// One controller's drives, configurations, arrays, virtual drives and
// spares (sim/config/ConfigAgreement.cpp); place is `controller <id>`.
bool controllerRecordsAgree(const Json& controller, const Place& place, std::string* error);
// One adapter's devices, enclosures, physical disks, volumes and hot spares
// (sim/hba/AdapterAgreement.cpp); place is `adapter <index>`.
bool adapterRecordsAgree(const Json& adapter, const Place& place, std::string* error);

} // namespace sim
