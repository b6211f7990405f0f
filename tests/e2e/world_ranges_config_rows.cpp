#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addConfigRows(std::vector<Row>& rows) {
    (void)rows;
}

} // namespace ranges
