#include "sim/WorldAgreement.h"

namespace sim {

bool adapterRecordsAgree(const Json&, const Place&, std::string*) {
    return true;
}

} // namespace sim
