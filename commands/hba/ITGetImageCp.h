// /cx get bios|firmware|fwbackup|nvdata|mpb|flash file=<name> on a host bus
// adapter: one image of the adapter's flash into a file. The file is written
// beside the target and renamed over it only when the image is whole, so a
// failed upload leaves an earlier file as it was.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class ITGetImageCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

private:
    // The upload of one image kind into *image (the caller deletes it);
    // 0, or the failing status, which is reported here.
    int uploadImage(uint8_t libType, uint32_t libCtrlId, uint8_t kind, uint8_t** image, uint32_t* length);
    // Writes the bytes to a temporary file beside name and renames it to name;
    // false when any step failed (the temporary file is removed then).
    // The image as the named file, whole or not at all; a target the writer
    // refuses gives its text in *refusal.
    static bool writeWhole(const char* name, const uint8_t* bytes, uint32_t length, std::string* refusal);
};
