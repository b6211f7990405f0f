// The console printer for messages outside reply trees: prints to the console,
// page by page when a page size is set, and can append the same text to a file
// through a 2 KB buffer. Also the key input with which the reply sink pages.
#pragma once
#include <cstdint>
#include <string>

class FileHandle;
class FileIO;

// Mode bits of CtPrint.
enum { kCtPrintConsole = 1, kCtPrintFile = 2 };

class CtPrint {
public:
    static CtPrint* getInstance();
    // Prints through the single printer, without flush.
    static void printText(const std::string& text);

    // With flush set, the file buffer is written out (the text after it).
    virtual void print(const std::string& text, bool flush) = 0;
    virtual uint8_t getMode() const { return mode; }
    virtual void setMode(uint8_t newMode) { mode = newMode; }
    virtual uint8_t getPageSize() const { return pageSize; }
    virtual void setPageSize(uint8_t lines) { pageSize = lines; }
    virtual std::string getFileName() const { return fileName; }
    virtual void setFileName(const std::string& name) { fileName = name; }
    virtual uint16_t getLineCount() const { return lineCount; }
    virtual void setLineCount(uint16_t count) { lineCount = count; }
    virtual ~CtPrint() {}

protected:
    CtPrint() : mode(kCtPrintConsole | kCtPrintFile), pageSize(0), lineCount(0) {}

    uint8_t mode;
    uint8_t pageSize;
    uint16_t lineCount;
    std::string fileName;
};

class OsCtPrint : public CtPrint {
public:
    OsCtPrint();
    ~OsCtPrint() override;
    OsCtPrint(const OsCtPrint&) = delete;
    OsCtPrint& operator=(const OsCtPrint&) = delete;

    void print(const std::string& text, bool flush) override;
    // Closes the file and drops what the buffer holds (a fresh start for tests).
    void resetFile();

    enum { kBufferSize = 2048 };

private:
    void printToConsole(const std::string& text);
    void printToFile(const std::string& text, bool flush);

    char buffer[kBufferSize];
    FileHandle* file;
    FileIO* fileIO;
};

// Set when the printer's file could not be opened at a flush; the root processor
// reads and clears it ("Could not generate log file"). The out-of-space flag is
// shared with the reply sink (OutputSink.h).
extern uint8_t gCtPrintOpenFailed;

class Keyboard {
public:
    static Keyboard* getInstance();
    virtual int waitKey() = 0;
    virtual ~Keyboard() {}
};

class LinuxKeyboard : public Keyboard {
public:
    // Prints "Press Enter to continue" on its own line and reads one character.
    int waitKey() override;
};
