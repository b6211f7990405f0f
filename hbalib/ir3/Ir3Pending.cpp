// Stand-ins of the IR3 areas not built yet, answering like an operation whose
// data cannot be obtained.
#include "hbalib/ir3/Ir3Create.h"
#include "hbalib/ir3/Ir3System.h"

namespace __VEK_PELLIX_IR3__ {

// Image upload (firmware and package versions read it).
uint32_t UploadImage(uint32_t, uint8_t, uint32_t, uint8_t*, uint32_t) {
    return QV_ERR_INVALID_COMMAND;
}

// Partition tables of host disks: no drive reads as bootable.
uint32_t IsDiskBootable(uint32_t, uint16_t) {
    return 0;
}

} // namespace __VEK_PELLIX_IR3__
