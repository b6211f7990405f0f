// /cx get vpd file=<name> [region=0|1]: one region of the controller's vital
// product data, as formatted text when it has the expected layout, else as
// its raw 256 bytes.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class GetVPDCp : public JqCliRootCp {
public:
    GetVPDCp();

    int process(CommandContext& context) override;

    static const uint32_t kRegionSize = 256;

    // Builds the dump of the region in the text buffer; *raw: write the raw
    // bytes instead; *write: write anything at all.
    void formatVpd(const uint8_t* region, uint8_t number, bool* raw, bool* write);
    // Copies up to room - 1 bytes and ends the copy with a zero byte.
    static void copyField(char* destination, size_t room, const uint8_t* source, uint16_t length);
    // One line per keyword entry of a region-1 section; false when an entry
    // runs past the section or the text is full.
    bool formatKeywordList(uint16_t length, const uint8_t* entries);

    const char* text() const { return buffer; }
    size_t textLength() const { return used; }

private:
    bool append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void banner(int hyphens, const char* title);
    bool formatRegion0(const uint8_t* region);
    // False for an unprogrammed region (the reply is out then).
    bool formatRegion1(const uint8_t* region, bool* raw);

    char buffer[3000];
    size_t used;
    bool full; // an append did not fit
};
