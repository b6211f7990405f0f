// /cx flasherase: erases the controller's flash (NV cache) and reports the
// bad blocks the erase found.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/flash/FlashProcessor.h"
#include "output/Json.h"

class FlashEraseCp : public ControllerOpCp {
public:
    FlashEraseCp() {}

    int process(CommandContext& context) override;

    // "Ctrl", "Property" "Bad Block Count", "Value" the count (64 bits).
    void fillBadBlockRow(json::Object& row, uint8_t ctrl, uint64_t count);

    // The status of a refused erase, in the row's "ErrCd" and returned.
    static const int kRefused = -1;
};
