// /cx download file=<image> on a host bus adapter: the firmware flash with its
// signature, checksum and version rules, and the BIOS, EFI BIOS, FCode and
// CPLD component downloads; the whole image goes to the library in one
// flash command.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class ITCtFlshCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

    // The file's length; 0, -1 when it cannot be opened or measured, -2 when
    // it is 4 GiB or more.
    static int getFileLength(const char* name, uint32_t* length);
    // The text of a failed flash's library status, as the download reports it.
    static const char* retrieveQVErrorStringForFWDownload(uint32_t status);

    // What the image checks find in an image file: a set of these bits.
    enum ImageKind : unsigned { kNoKind = 0, kOskel = 1, kPackage = 2, kMpi2 = 4, kItFirmware = 8 };
    static unsigned classifyImage(const uint8_t* image, uint32_t length);

private:
    struct Run;
    // Each answers 0 to go on, else the command's status (the reply is out).
    int readImage(Run& run);
    int checkFirmwareImage(Run& run);
    int decideReset(Run& run);
    int fillRecord(Run& run);
    int flashAndReport(Run& run);
    int refuse(const std::string& text);
};
