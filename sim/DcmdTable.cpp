// The DCMD handler table: one line per area.
#include "sim/Dcmd.h"

namespace sim {

const DcmdTable& dcmdTable() {
    static const DcmdTable table = [] {
        DcmdTable t;
        registerControllerArea(t);
        registerConfigArea(t);
        registerDriveArea(t);
        return t;
    }();
    return table;
}

} // namespace sim
