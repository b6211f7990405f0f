#include "tests/e2e/WorldRanges.h"

namespace ranges {

void addRecordRows(std::vector<Row>& rows) {
    (void)rows;
}

} // namespace ranges
