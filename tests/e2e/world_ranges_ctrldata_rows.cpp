#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addControllerDataRows(std::vector<Row>& rows) {
    (void)rows;
}

} // namespace ranges
