#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addDriveRows(std::vector<Row>& rows) {
    (void)rows;
}

} // namespace ranges
