// Direct firmware commands of the support-log family: one DCMD to the
// controller of a command, with the bytes the library reports it moved, and the
// terminal log read with it.
#pragma once
#include <cstdint>

class CpController;

namespace supportlog {

// Sends opcode with the three mailbox words and a buffer of length bytes (0:
// none). The status (-1 without a controller); moved, when given, receives the
// bytes moved, bounded by length.
int32_t sendDcmd(CpController* controller, uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                 void* buffer, uint32_t length, uint32_t* moved = nullptr);

// Prints the controller's terminal log through the console printer, read in
// pieces of 1 KB from offset 0 until a piece is not full or the piece bound is
// reached; a failed read prints "Error reading firmware term log data." and
// ends it. The status of the last read (-1 without memory).
int32_t printTermLogText(CpController* controller);

} // namespace supportlog
