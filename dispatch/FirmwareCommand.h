// Direct firmware commands of the RAID processors: one DCMD to the controller
// of a command, with the bytes the library reports it moved, and the terminal
// log read with it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "dispatch/CpController.h"
#include "output/CtMessage.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace fwcommand {

// Sends opcode with the three mailbox words and a buffer of length bytes (0:
// none). The status (-1 without a controller); moved, when given, receives the
// bytes moved, bounded by length.
inline int32_t sendDcmd(CpController* controller, uint32_t opcode, uint32_t mbox0, uint32_t mbox1,
                        uint32_t mbox2, void* buffer, uint32_t length, uint32_t* moved = nullptr) {
    DebugScope scope("fwcommand::sendDcmd", " opcode=0x%X", opcode);
    Controller* target = controller ? controller->getController() : nullptr;
    if (moved)
        *moved = 0;
    if (!target)
        return scope.exit(-1);
    DcmdQmxDpParams params(opcode, mbox0, mbox1, mbox2, buffer, length);
    if (length)
        params.setBufferSize(length);
    int32_t status = target->execute(&params);
    if (moved) {
        uint32_t reported = params.getTransferredLength();
        *moved = reported == DcmdQmxDpParams::kTransferNotReported || reported > length ? length : reported;
    }
    return scope.exit(status);
}

// Prints the controller's terminal log through the console printer, read in
// pieces of PieceSize bytes laid out as Piece (the record's count and text
// members) from offset 0 until a piece is not full or the piece bound is
// reached; a failed read prints "Error reading firmware term log data." and
// ends it. The status of the last read (-1 without memory).
template <class Piece, uint32_t PieceSize> int32_t printTermLogText(CpController* controller) {
    DebugScope scope("fwcommand::printTermLogText");
    // A firmware that keeps answering full pieces ends here: 4 MB of text.
    const uint32_t kMaxPieces = 4096;
    const size_t kText = offsetof(Piece, text);
    const uint32_t kRoom = PieceSize - static_cast<uint32_t>(kText);
    // Four bytes past the piece stay zero, so a full piece's text still ends.
    const uint32_t kBufferSize = PieceSize + 4;
    std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[kBufferSize]);
    if (!piece)
        return scope.exit(-1);
    uint32_t offset = 0;
    int32_t status = 0;
    for (uint32_t n = 0; n < kMaxPieces; ++n) {
        std::memset(piece.get(), 0, kBufferSize);
        status = sendDcmd(controller, HX_DCMD_CTRL_TTY_READ, offset, 0, 0, piece.get(), PieceSize);
        if (status != 0) {
            CtMessage::print(0x36006);
            break;
        }
        CtMessage::print(1, reinterpret_cast<const char*>(piece.get() + kText));
        // A count past the piece's room moves the offset by what a piece holds.
        uint32_t count = loadLe32(piece.get() + offsetof(Piece, count));
        if (count > kRoom)
            count = kRoom;
        if (count < kRoom || offset + count < offset)
            break;
        offset += count;
    }
    return scope.exit(status);
}

} // namespace fwcommand
