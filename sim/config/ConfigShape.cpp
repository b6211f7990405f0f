// The members of a controller's configuration: drive groups, virtual drives,
// spares and foreign configurations.
#include "sim/WorldShape.h"

namespace sim {

const Shape kControllerConfigPart = valueOf(kFormObject);

} // namespace sim
