// The message catalogue: printf formats by numeric code, printed on the console
// through CtPrint or written into an open file.
#pragma once
#include <cstdint>
#include <string>

class FileHandle;

class CtMessage {
public:
    explicit CtMessage(uint32_t messageCode);
    virtual ~CtMessage();
    CtMessage(const CtMessage&) = delete;
    CtMessage& operator=(const CtMessage&) = delete;

    uint32_t getCode() const { return code; }
    // Looks the code up; the empty text when the catalogue has no row for it.
    const std::string& getText();

    // Formats the code's text with the arguments (at most 2,047 characters) and
    // prints it through CtPrint, flushed for 0x80002 only. Nothing for a code
    // without text.
    static void print(uint32_t code, ...);
    // While set, every text that print prints is also appended to the string
    // (null stops it): the core keeps the parser's message this way.
    static void captureInto(std::string* into);
    // Formats the code's text (at most 1,023 characters) and writes it to the file;
    // 0, or -1 when the write fails.
    static int writeToFile(FileHandle* file, uint32_t code, ...);

private:
    uint32_t code;
    std::string* text;
};

// One row of the catalogue.
struct CtMessageRow {
    uint32_t code;
    const char* text;
};
extern const CtMessageRow kCtMessageCatalogue[];
extern const uint32_t kCtMessageCatalogueSize;
