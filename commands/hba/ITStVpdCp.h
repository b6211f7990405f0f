// /cx show vpd and /cx set updatevpd file=<path> on a host bus adapter: the
// vital product data of manufacturing page 1 printed, or built from a text
// file of tags and values and written into the page's 256-byte VPD area.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/hba/HbaProcessor.h"
#include "dispatch/JqCliRootCp.h"

class ITStVpdCp : public JqCliRootCp {
public:
    enum : uint32_t {
        kVpdSize = 256,   // the VPD area of the page
        kPageSize = 260,  // the page header and the VPD area
        kTokenSize = 100, // a token holds at most 99 characters
    };

    ITStVpdCp();
    int process(CommandContext& context) override;

    // Parses a VPD text file. True with a new image of at most 256 bytes,
    // which the caller deletes, and its length; false when the file does not
    // describe one (the reasons are printed).
    bool parseVpd(const char* text, uint32_t length, uint8_t** image, uint32_t* imageLength);
    // The byte that makes the sum of the count bytes and itself 0 modulo 256.
    static uint8_t calcVPDChecksum(const uint8_t* image, uint32_t count);
    // Prints the VPD of a manufacturing page 1 image; 1 when it is complete or
    // not programmed, 0 when it is incomplete.
    int PrintVPD(const uint8_t* page);

private:
    int writeVpdFile(const uint8_t* page, uint32_t pageSize, uint8_t* request, KeyValueView& view);
    void VpdParseResTag(uint16_t length, const uint8_t* data);
    bool GetIDStringInfo();
    bool GetVPDTagInfo();
    bool LoadVPDKeywordInfo();
    bool GetVPDString();
    void ClearOutNonStrings();
    void CopyVPDString();
    // Appends bytes to the image; false (and the file fails) past the VPD area.
    bool append(const uint8_t* bytes, uint32_t count);
    bool appendByte(uint8_t value);
    // The value of a number token (its first two characters skipped); false
    // when it does not convert.
    bool tokenNumber(uint32_t* value);
    bool tokenIs(const char* name) const;
    // Reads tokens up to the one named; false at the end of the text.
    bool skipTo(const char* name, const char* complaint);

    hba::Adapter adapter;
    // The parser's state, valid during one parseVpd.
    const char* text;
    uint32_t textLength;
    uint32_t cursor;
    char token[kTokenSize];
    uint8_t image[kVpdSize];
    uint32_t imageLength;
    uint32_t keywordLength;
    bool overflow;
};
