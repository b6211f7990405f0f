// Stand-ins of the IR3 areas not built yet.
#include "hbalib/ir3/Ir3Create.h"
#include "hbalib/ir3/Ir3System.h"

namespace __VEK_PELLIX_IR3__ {

// Partition tables of host disks: no drive reads as bootable.
uint32_t IsDiskBootable(uint32_t, uint16_t) {
    return 0;
}

} // namespace __VEK_PELLIX_IR3__
