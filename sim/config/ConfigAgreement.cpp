#include "sim/WorldAgreement.h"

namespace sim {

bool controllerRecordsAgree(const Json&, const Place&, std::string*) {
    return true;
}

} // namespace sim
