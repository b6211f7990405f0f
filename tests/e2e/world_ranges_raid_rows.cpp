#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addRaidRows(std::vector<Row>& rows) {
    (void)rows;
}

} // namespace ranges
