// The call journal: when KELVANE_SIM_JOURNAL names a file, every library call
// appends one JSON line to it (command, controller, opcode, mailbox words,
// direction, sizes, status), so that tests can check what the tool sent.
#pragma once
#include "sim/JsonUtil.h"

namespace sim {

void appendJournal(const Json& line);
// Whether KELVANE_SIM_JOURNAL names a journal: a line need not be built otherwise.
bool journalOpen();

// Prints "kelvane-sim: <reason>" on standard error, each byte of the reason
// that is not UTF-8 written as "\xNN" (readableBytes), as the journal's
// "error" of the same reason is.
void reportReason(const std::string& reason);
// For an entry point's catch (...): prints the reason of the exception being
// handled ("internal error: <what>").
void reportCaught();

} // namespace sim
