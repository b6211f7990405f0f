// The members of a controller its settings, logs, energy pack, SAS side and
// the other controller data are read from.
#include "sim/WorldShape.h"

namespace sim {

const Shape kControllerDataPart = valueOf(kFormObject);

} // namespace sim
