// Direct firmware commands of the support-log family: one DCMD to the
// controller of a command, with the bytes the library reports it moved.
#pragma once
#include <cstdint>

class CpController;

namespace supportlog {

// Sends opcode with the three mailbox words and a buffer of length bytes (0:
// none). The status (-1 without a controller); moved, when given, receives the
// bytes moved, bounded by length.
int32_t sendDcmd(CpController* controller, uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                 void* buffer, uint32_t length, uint32_t* moved = nullptr);

} // namespace supportlog
