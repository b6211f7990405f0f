// Mirrors of drive groups (/cx/dx|dall split mirror, /cx/dx|dall add mirror
// src=0|1|2 [force]): the split is refused (it is an offline operation), the
// join puts the broken-off mirror of each drive group's virtual drive back or
// imports it as a new virtual drive.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class VirtualDisk;

class MirrorCp : public JqCliRootCp {
public:
    MirrorCp() {}
    ~MirrorCp() override {}

    int process(CommandContext& context) override;
    // Records the command's status and description (an empty text: the
    // recorded failure, the firmware text, or "Split Mirror Failed").
    int setCmdStatus(int status, std::string text);

private:
    // One drive-group row of the detailed status; a non-zero code sets the failure flag.
    void fillDgRow(uint8_t group, int32_t code, const std::string& text);
    // The join of one drive group's virtual drive; its firmware result (0 when not sent).
    int32_t joinMirror(uint8_t group, VirtualDisk* vd, uint8_t source);

    bool failed = false;
    std::string lastText; // the description of the last row
};
