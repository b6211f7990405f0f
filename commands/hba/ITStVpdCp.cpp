#include "commands/hba/ITStVpdCp.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>
#include <vector>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/hba/HbaLibCommands.h"
#include "grammar/TokenCodes.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"
#include "transport/abi/HxConfigPageRecords.h"

namespace {

const char* const kUtility = "Brelm SAS3 Management Utility";
const char* const kRule = "\n-----------------------------------------------------------";
const uint32_t kRequestSize = 1024;     // the page is read and written in a request this large
const uint32_t kMaxVpdText = 64 * 1024; // the most of a VPD text file that is read
const uint32_t kInvalidController = 0x800A;
const uint8_t kIdStringTag = 0x82;
const uint8_t kEndTag = 0x78;
const uint8_t kLargeResource = 0x81;

hba::ConfigPage page1Request(uint8_t action) {
    return {action, HX_PAGE_TYPE_MANUFACTURING, 1, 0, 0, 0, 0, 0, 1};
}

} // namespace

ITStVpdCp::ITStVpdCp()
    : adapter{0, 0, 0}, text(nullptr), textLength(0), cursor(0), imageLength(0), keywordLength(0),
      overflow(false) {
    std::memset(token, 0, sizeof(token));
    std::memset(image, 0, sizeof(image));
}

uint8_t ITStVpdCp::calcVPDChecksum(const uint8_t* bytes, uint32_t count) {
    DebugScope scope("ITStVpdCp::calcVPDChecksum");
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>((256 - sum % 256) % 256);
}

// ---- the display ------------------------------------------------------------

void ITStVpdCp::VpdParseResTag(uint16_t length, const uint8_t* data) {
    DebugScope scope("ITStVpdCp::VpdParseResTag", " length=%d", length);
    uint32_t at = 0;
    while (at + 3 <= length) {
        const char k1 = static_cast<char>(data[at]), k2 = static_cast<char>(data[at + 1]);
        uint32_t n = data[at + 2];
        const uint8_t* value = data + at + 3;
        if (n > length - (at + 3))
            n = length - (at + 3); // an entry ends with its resource
        if (k1 == 'R' && k2 == 'V') {
            printf("\n %c%c             : 0x%02x ", k1, k2, n ? value[0] : 0);
        } else {
            uint32_t shown = 0;
            while (shown < n && value[shown])
                ++shown;
            printf("\n %c%c             : %.*s", k1, k2, static_cast<int>(shown),
                   reinterpret_cast<const char*>(value));
        }
        at += 3 + data[at + 2];
    }
}

int ITStVpdCp::PrintVPD(const uint8_t* page) {
    DebugScope scope("ITStVpdCp::PrintVPD");
    const uint8_t* vpd = page + HX_MFG1_VPD;
    if (vpd[0] != kIdStringTag) {
        handleOuput(0, "VPD information is not programmed on this controller");
        return scope.exit(1);
    }
    handleOuput(0, "");
    CtMessage::print(1, kRule);
    CtMessage::print(1, "\n                      VPD Information                      ");
    CtMessage::print(1, kRule);
    fflush(stdout);
    // Every length is held to the VPD area.
    ByteReader area(vpd, kVpdSize);
    uint32_t idLength = area.u16(1);
    if (idLength > kVpdSize - 3)
        idLength = kVpdSize - 3;
    printf("\n Product Name   : %.*s ", static_cast<int>(idLength), reinterpret_cast<const char*>(vpd + 3));
    bool complete = false;
    uint32_t at = 3 + idLength;
    while (at < kVpdSize) {
        const uint8_t tag = vpd[at];
        if (tag < kLargeResource || at + 3 > kVpdSize) {
            complete = tag == kEndTag;
            break;
        }
        uint32_t length = area.u16(at + 1);
        if (length > kVpdSize - (at + 3))
            length = kVpdSize - (at + 3);
        VpdParseResTag(static_cast<uint16_t>(length), vpd + at + 3);
        at += 3 + length;
    }
    fflush(stdout);
    CtMessage::print(1, kRule);
    CtMessage::print(1, "\n");
    fflush(stdout);
    if (!complete)
        printf("\n%s: VPD information incomplete.\n", kUtility);
    fflush(stdout);
    return scope.exit(complete ? 1 : 0);
}

// ---- the file parser --------------------------------------------------------

void ITStVpdCp::ClearOutNonStrings() {
    DebugScope scope("ITStVpdCp::ClearOutNonStrings");
    while (cursor < textLength) {
        const char c = text[cursor];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '=') {
            ++cursor;
        } else if (c == ';') {
            while (cursor < textLength && text[cursor] != '\n')
                ++cursor;
        } else {
            return;
        }
    }
}

bool ITStVpdCp::GetVPDString() {
    DebugScope scope("ITStVpdCp::GetVPDString");
    if (cursor >= textLength)
        return false;
    ClearOutNonStrings();
    uint32_t n = 0;
    bool tooLong = false;
    auto keep = [&](char c) {
        if (n + 1 < kTokenSize)
            token[n++] = c;
        else
            tooLong = true;
    };
    while (cursor < textLength) {
        const char c = text[cursor++];
        if (c == '=' || c == ' ' || c == '\r' || c == '\n')
            break;
        if (c != '"') {
            keep(c);
            continue;
        }
        while (cursor < textLength && text[cursor] != '"')
            keep(text[cursor++]);
        if (cursor < textLength)
            ++cursor; // the closing quote
    }
    token[n] = 0;
    if (tooLong && !overflow) {
        printf("A VPD token is longer than %u characters: %s...\n", kTokenSize - 1, token);
        overflow = true;
    }
    return true;
}

bool ITStVpdCp::append(const uint8_t* bytes, uint32_t count) {
    DebugScope scope("ITStVpdCp::append");
    if (count > kVpdSize - imageLength) {
        if (!overflow)
            printf("The VPD data does not fit the %u bytes of the VPD area.\n", kVpdSize);
        overflow = true;
        return false;
    }
    if (count)
        std::memcpy(image + imageLength, bytes, count);
    imageLength += count;
    return true;
}

bool ITStVpdCp::appendByte(uint8_t value) {
    DebugScope scope("ITStVpdCp::appendByte");
    return append(&value, 1);
}

void ITStVpdCp::CopyVPDString() {
    DebugScope scope("ITStVpdCp::CopyVPDString");
    append(reinterpret_cast<const uint8_t*>(token), static_cast<uint32_t>(strlen(token)));
}

bool ITStVpdCp::tokenIs(const char* name) const {
    return strcasecmp(token, name) == 0;
}

bool ITStVpdCp::tokenNumber(uint32_t* value) {
    DebugScope scope("ITStVpdCp::tokenNumber");
    // The first two characters are the prefix, whatever they are.
    const char* digits = strlen(token) >= 2 ? token + 2 : token + strlen(token);
    uint32_t high = 0;
    return hba::parseHex64(digits, value, &high) == 1;
}

bool ITStVpdCp::skipTo(const char* name, const char* complaint) {
    DebugScope scope("ITStVpdCp::skipTo", " %s", name);
    while (GetVPDString()) {
        if (tokenIs(name))
            return true;
        if (complaint)
            printf("%s", complaint);
    }
    return false;
}

bool ITStVpdCp::GetIDStringInfo() {
    DebugScope scope("ITStVpdCp::GetIDStringInfo");
    static const char* const kNames[] = {"LR_ID_STRING_TAG", "LR_ID_STRING_LENGTH", "LR_ID_STRING"};
    int found = 0;
    while (GetVPDString()) {
        if (!tokenIs(kNames[found]))
            continue;
        if (!GetVPDString()) {
            printf("Failed to find the value of %s", kNames[found]);
            break;
        }
        if (found == 2) {
            CopyVPDString();
            return scope.exit(true);
        }
        uint32_t value = 0;
        if (!tokenNumber(&value)) {
            printf(found == 0 ? "Failed to convert LR_ID_STRING_TAG value to a number %s\n"
                              : "Failed to convert LR_ID_STRING_LENGTH value to a number%s\n",
                   strlen(token) >= 2 ? token + 2 : "");
            continue;
        }
        if (found == 0) {
            appendByte(static_cast<uint8_t>(value));
        } else {
            uint8_t length[2];
            hba::putU16(length, static_cast<uint16_t>(value));
            append(length, 2);
        }
        ++found;
    }
    printf("Failed to find LR_ID_STRING");
    return scope.exit(false);
}

bool ITStVpdCp::GetVPDTagInfo() {
    DebugScope scope("ITStVpdCp::GetVPDTagInfo");
    if (!GetVPDString()) {
        printf("Failed to read LR_VPD_TAG value");
        return scope.exit(false);
    }
    uint32_t tag = 0;
    const bool tagRead = tokenNumber(&tag);
    if (tagRead)
        appendByte(static_cast<uint8_t>(tag));
    if (!skipTo("LR_VPD_LENGTH", "Failed to find LR_VPD_LENGTH") || !GetVPDString())
        return scope.exit(false);
    uint32_t length = 0;
    if (!tokenNumber(&length))
        return scope.exit(false);
    uint8_t bytes[2];
    hba::putU16(bytes, static_cast<uint16_t>(length));
    append(bytes, 2);
    // A resource head without its tag would shift every byte after it.
    return scope.exit(tagRead);
}

bool ITStVpdCp::LoadVPDKeywordInfo() {
    DebugScope scope("ITStVpdCp::LoadVPDKeywordInfo");
    if (!GetVPDString()) {
        printf("Failed to read the value of VPD_KEYWORD\n");
        return scope.exit(false);
    }
    CopyVPDString();
    if (!skipTo("VPD_LENGTH", nullptr))
        return scope.exit(false);
    if (!GetVPDString()) {
        printf("Failed to read the value of VPD_LENGTH\n");
        return scope.exit(false);
    }
    if (!tokenNumber(&keywordLength))
        keywordLength = 0;
    appendByte(static_cast<uint8_t>(keywordLength));
    if (!skipTo("VPD_DATA", nullptr))
        return scope.exit(false);
    if (keywordLength == 0) {
        printf("Invalid VPD LENGTH \n");
        return scope.exit(false);
    }
    if (!GetVPDString())
        return scope.exit(false);
    if (tokenIs("RESERVED")) {
        if (keywordLength > kVpdSize)
            return scope.exit(append(nullptr, keywordLength));
        uint8_t zeros[kVpdSize];
        std::memset(zeros, 0, sizeof(zeros));
        return scope.exit(append(zeros, keywordLength));
    }
    if (tokenIs("CHECKSUM"))
        return scope.exit(appendByte(calcVPDChecksum(image, imageLength)));
    const uint32_t actual = static_cast<uint32_t>(strlen(token));
    if (actual != keywordLength) {
        printf("Mismatch in length for VPD Value %s Expected Length %X Actual Length %X\n", token,
               keywordLength, actual);
        return scope.exit(false);
    }
    CopyVPDString();
    return scope.exit(true);
}

bool ITStVpdCp::parseVpd(const char* fileText, uint32_t length, uint8_t** out, uint32_t* outLength) {
    DebugScope scope("ITStVpdCp::parseVpd", " length=%u", length);
    *out = nullptr;
    *outLength = 0;
    text = fileText;
    textLength = fileText ? length : 0;
    cursor = 0;
    imageLength = 0;
    keywordLength = 0;
    overflow = false;
    std::memset(token, 0, sizeof(token));
    std::memset(image, 0, sizeof(image));
    if (!GetIDStringInfo())
        return scope.exit(false);
    bool failed = false;
    while (GetVPDString()) {
        if (tokenIs("VPD_KEYWORD")) {
            if (!LoadVPDKeywordInfo()) {
                printf("Failed to parse VPD_KEYWORD %s\n", token);
                failed = true;
            }
        } else if (tokenIs("LR_VPD_TAG")) {
            if (!GetVPDTagInfo()) {
                printf("Failed to parse LR_VPD_TAG %s\n", token);
                failed = true;
            }
        } else if (tokenIs("SR_END_TAG")) {
            appendByte(kEndTag);
        } else {
            break;
        }
    }
    fflush(stdout);
    if (failed || overflow)
        return scope.exit(false);
    uint8_t* copy = new (std::nothrow) uint8_t[imageLength ? imageLength : 1];
    if (!copy)
        return scope.exit(false);
    std::memcpy(copy, image, imageLength);
    *out = copy;
    *outLength = imageLength;
    return scope.exit(true);
}

// ---- the command ------------------------------------------------------------

int ITStVpdCp::writeVpdFile(const uint8_t* page, uint32_t pageSize, uint8_t* request, KeyValueView& view) {
    DebugScope scope("ITStVpdCp::writeVpdFile");
    KeyValue* option = view.get(TOKEN_FILEPATH, 0);
    const std::string path = option ? option->getValue() : std::string();
    // The file the user names is read as given; it must be a regular file.
    FileIO* io = FileIO::getInstance();
    FileHandle* file = path.empty() ? nullptr : io->open(path.c_str(), "rb");
    if (!file) {
        printf("\n%s: File does not exists or not a regular file. Name: %s.\n", kUtility, path.c_str());
        fflush(stdout);
        return scope.exit(-1);
    }
    int64_t size = -1;
    if (io->seek(file, 0, SEEK_END) == 0)
        size = io->tell(file);
    io->seek(file, 0, SEEK_SET);
    if (size <= 0) {
        io->close(file);
        return scope.exit(handleOuput(-1, "Invalid VPD data."));
    }
    // The text of a VPD that fills the page is far shorter than this: a larger
    // file is read only as far as the parser could use it.
    const uint32_t wanted = size < kMaxVpdText ? static_cast<uint32_t>(size) : kMaxVpdText;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[wanted]);
    const uint32_t got = buffer ? io->read(buffer.get(), 1, wanted, file) : 0;
    io->close(file);
    if (got == 0) // a file that has a size but gives nothing is no VPD either
        return scope.exit(handleOuput(-1, "Invalid VPD data."));
    uint8_t* parsed = nullptr;
    uint32_t parsedLength = 0;
    if (!parseVpd(buffer.get(), got, &parsed, &parsedLength))
        return scope.exit(handleOuput(-1, "VPD File parse failed.\n"));
    std::unique_ptr<uint8_t[]> owned(parsed);
    // The new image at the start of the VPD area; bytes beyond it stay.
    std::memcpy(request + HX_CONFIG_PAGE_HEAD, page, pageSize);
    std::memcpy(request + HX_CONFIG_PAGE_HEAD + HX_MFG1_VPD, parsed, parsedLength);
    std::memset(request + HX_CONFIG_PAGE_HEAD + pageSize, 0, kRequestSize - HX_CONFIG_PAGE_HEAD - pageSize);
    int status = hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                                     page1Request(HX_PAGE_ACTION_WRITE_NVRAM), request, kRequestSize);
    if (status != 0)
        return scope.exit(handleOuput(-1, "VPD write failed.\n"));
    handleOuput(0, "VPD Information Written successfully On the Controller.\n");
    return scope.exit(0);
}

int ITStVpdCp::process(CommandContext& context) {
    DebugScope scope("ITStVpdCp::process");
    KeyValueView& view = context.options;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    std::unique_ptr<uint8_t[]> request(new (std::nothrow) uint8_t[kRequestSize]());
    if (!request)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    uint8_t page[kPageSize];
    std::memset(page, 0, sizeof(page));
    int status = hba::sendConfigPage(adapter.libType, adapter.libCtrlId,
                                     page1Request(HX_PAGE_ACTION_READ_NVRAM), request.get(), kRequestSize);
    if (status == 0) {
        std::memcpy(page, request.get() + HX_CONFIG_PAGE_HEAD, sizeof(page));
    } else {
        if (static_cast<uint32_t>(status) == kInvalidController)
            printf("GetConfigPageInfo: Invalid controller");
        else
            printf("GetConfigPageInfo: ProcessLibCommandCall failed; rval = 0x%X\n",
                   static_cast<unsigned>(status));
        fflush(stdout);
    }
    if (view.count(TOKEN_SET) == 0) {
        PrintVPD(page);
        return scope.exit(0);
    }
    return scope.exit(writeVpdFile(page, sizeof(page), request.get(), view));
}
