// The controller configuration record: one layout for the RAID firmware's
// record and the HBA libraries' (transport/abi/HxConfigRecords.h).
#pragma once
#include "transport/abi/HxConfigRecords.h"
