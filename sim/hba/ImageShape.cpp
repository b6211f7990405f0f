// The members of an adapter's flash images.
#include "sim/WorldShape.h"

namespace sim {

const Shape kAdapterImagesPart = valueOf(kFormObject);

} // namespace sim
