#include "output/CtPrint.h"

#include <cstdio>
#include <cstring>

#include "output/FileIO.h"
#include "output/OutputSink.h"
#include "output/UserFile.h"

uint8_t gCtPrintOpenFailed = 0;

namespace {

const size_t kMaxBuffered = OsCtPrint::kBufferSize - 1;

// Kept once per process: the fill count of the file buffer.
uint32_t gBufferFill = 0;

bool writeToStream(FileIO* io, FileHandle* file, const char* text) {
    if (io->printf(file, "%s", text) < 0)
        return false;
    FileHandleLibStdC* handle = dynamic_cast<FileHandleLibStdC*>(file);
    return !handle || !handle->getStream() || fflush(handle->getStream()) == 0;
}

} // namespace

CtPrint* CtPrint::getInstance() {
    static OsCtPrint instance;
    return &instance;
}

void CtPrint::printText(const std::string& text) {
    getInstance()->print(text, false);
}

OsCtPrint::OsCtPrint() : file(nullptr), fileIO(nullptr) {
    memset(buffer, 0, sizeof(buffer));
}

OsCtPrint::~OsCtPrint() {
    if (file && fileIO)
        fileIO->close(file);
    file = nullptr;
}

void OsCtPrint::resetFile() {
    if (file && fileIO)
        fileIO->close(file);
    file = nullptr;
    memset(buffer, 0, sizeof(buffer));
    gBufferFill = 0;
}

void OsCtPrint::print(const std::string& text, bool flush) {
    if (mode & kCtPrintConsole)
        printToConsole(text);
    // Without a file name there is no file to append to (the file bit is set
    // from the start, before any logfile option names one).
    if (!(mode & kCtPrintFile) || fileName.empty())
        return;
    printToFile(text, flush);
}

void OsCtPrint::printToConsole(const std::string& text) {
    if (pageSize == 0) {
        fputs(text.c_str(), stdout);
        return;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        bool endsLine = end != std::string::npos;
        end = endsLine ? end + 1 : text.size();
        if (getOutputSink().outOfSpace)
            return;
        fputs(text.substr(start, end - start).c_str(), stdout);
        if (endsLine)
            ++lineCount;
        if (lineCount == pageSize) {
            ::puts("Press <ENTER> to continue....");
            char key;
            if (scanf("%c", &key) < 0)
                key = '\n';
            lineCount = 0;
        }
        start = end;
    }
}

void OsCtPrint::printToFile(const std::string& text, bool flush) {
    if (!fileIO)
        fileIO = FileIO::getInstance();
    if (!file)
        file = openUserFileForAppend(fileName.c_str(), "a", nullptr);
    const size_t length = text.size();
    if (gBufferFill + length <= kMaxBuffered && !flush) {
        memcpy(buffer + gBufferFill, text.data(), length);
        gBufferFill += static_cast<uint32_t>(length);
        buffer[gBufferFill] = '\0';
        return;
    }
    bool textWritten = false;
    if (file) {
        if (!writeToStream(fileIO, file, buffer)) {
            // Closed now: what the stream still holds never reaches the file later.
            markOutputFileFull();
            fileIO->close(file);
            file = nullptr;
            return;
        }
        // A text too long for the buffer goes to the file at once.
        if ((flush && length > 0) || length > kMaxBuffered) {
            if (!writeToStream(fileIO, file, text.c_str()))
                markOutputFileFull();
            textWritten = true;
        }
        fileIO->close(file);
        file = nullptr;
    } else {
        gCtPrintOpenFailed = 1;
        getOutputSink().fileRefused = 1;
    }
    memset(buffer, 0, sizeof(buffer));
    gBufferFill = 0;
    if (!textWritten) {
        size_t kept = length > kMaxBuffered ? kMaxBuffered : length;
        memcpy(buffer, text.data(), kept);
        buffer[kept] = '\0';
        gBufferFill = static_cast<uint32_t>(kept);
    }
}

Keyboard* Keyboard::getInstance() {
    static LinuxKeyboard instance;
    return &instance;
}

int LinuxKeyboard::waitKey() {
    ::puts("Press Enter to continue");
    // Shown before the wait even when standard output is a pipe.
    fflush(stdout);
    return getchar();
}
