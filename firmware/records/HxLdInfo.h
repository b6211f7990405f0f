// The virtual-drive information record: one layout for the RAID firmware's
// record and the HBA libraries' (transport/abi/HxLdRecords.h).
#pragma once
#include "transport/abi/HxLdRecords.h"
