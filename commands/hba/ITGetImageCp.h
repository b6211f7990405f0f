// /cx get bios|firmware|fwbackup|nvdata|mpb|flash file=<name> on a host bus
// adapter: one image of the adapter's flash into a file. The target is
// refused or its temporary made before any request to the adapter; the file
// takes the target's place only when the image is whole, so a failed upload
// leaves an earlier file as it was.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class ITGetImageCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

private:
    // The upload of one image kind into *image (the caller deletes it);
    // 0, or the failing status, which is reported here.
    int uploadImage(uint8_t libType, uint32_t libCtrlId, uint8_t kind, uint8_t** image, uint32_t* length);
};
