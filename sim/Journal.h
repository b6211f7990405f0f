// The call journal: when KELVANE_SIM_JOURNAL names a file, every library call
// appends one JSON line to it (command, controller, opcode, mailbox words,
// direction, sizes, status), so that tests can check what the tool sent.
#pragma once
#include "sim/JsonUtil.h"

namespace sim {

void appendJournal(const Json& line);
// Whether KELVANE_SIM_JOURNAL names a journal: a line need not be built otherwise.
bool journalOpen();

} // namespace sim
