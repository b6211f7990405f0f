// The drive information record HX_PD_INFO: one layout for the RAID firmware's
// answer and the HBA libraries' record (transport/abi/HxDriveRecords.h).
#pragma once
#include "transport/abi/HxDriveRecords.h"
