// Handlers of the IT library's areas not built yet. Each answers
// QV_ERR_INVALID_COMMAND (or does nothing) until its area replaces it here;
// the command table already routes to them by their final names.
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvStatus.h"

namespace {
uint32_t notBuilt() {
    return QV_ERR_INVALID_COMMAND;
}
} // namespace

