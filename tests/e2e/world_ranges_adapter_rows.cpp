#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addAdapterRows(std::vector<Row>& rows) {
    (void)rows;
}

} // namespace ranges
