// The members of a controller's drives, its enclosures and its pass-through
// fixtures.
#include "sim/WorldShape.h"

namespace sim {

const Shape kControllerDrivesPart = valueOf(kFormObject);

} // namespace sim
