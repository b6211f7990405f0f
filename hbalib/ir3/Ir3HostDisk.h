// The logical drives of an integrated-RAID adapter as host devices: each
// volume matched to the hypervisor's storage device whose identification
// VPD page names the volume's WWID, a device identifier by its position in
// the adapter's active devices, and the adapter rescan after volume changes.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t GetOSDriveInfo(QV_LIB_CMD_PARAM* plcp);
// The identifier (with its NUL, at most 255 characters) of the device at
// that position of the adapter's active devices into a 256-byte buffer.
uint32_t get_vm_os_device_name_from_device_number(uint32_t ctrlId, uint32_t deviceNumber, char* buffer);
uint32_t qv_vmware_rescan(uint32_t ctrlId);

} // namespace __VEK_PELLIX_IR3__
