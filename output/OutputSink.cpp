#include "output/OutputSink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "base/ParseResults.h"
#include "output/CtPrint.h"
#include "output/FileIO.h"
#include "output/OutputMode.h"
#include "output/UserFile.h"
#include "output/Writers.h"

namespace {

enum { kFormatBufferSize = 8192 };

json::Writer** writerTable() {
    static json::JWriter jsonWriter;
    static json::LWriter textWriter;
    static json::UnknowWriter silentWriter;
    static json::Writer* table[3] = {&jsonWriter, &textWriter, &silentWriter};
    return table;
}

// Appends the text to the output file and pushes it out of the stream buffer,
// so that a full disk shows at this write and not later at close.
bool appendToOutputFile(OutputSink& sink, const char* text) {
    int written = sink.fileIO->printf(sink.file, "%s", text);
    if (written < 0)
        return false;
    FileHandleLibStdC* handle = dynamic_cast<FileHandleLibStdC*>(sink.file);
    return !handle || !handle->getStream() || fflush(handle->getStream()) == 0;
}

FILE* textStream(const OutputSink& sink) {
    return sink.textOut ? sink.textOut : stdout;
}

FILE* documentStream(const OutputSink& sink) {
    return sink.documentOut ? sink.documentOut : stdout;
}

// Console text written before this point comes before the answer that follows.
void flushConsoleBefore(FILE* answer) {
    if (answer != stdout)
        fflush(stdout);
}

void writeDocumentText(OutputSink& sink, const char* text) {
    FILE* out = documentStream(sink);
    flushConsoleBefore(out);
    fputs(text, out);
    fflush(out);
}

const char kDocumentHeader[] = "{\n\"Controllers\":[\n";
const char kDocumentEnd[] = "\n]\n}\n";

struct OutputGlobalsInitialiser {
    OutputGlobalsInitialiser() { initOutputGlobals(); }
} gOutputGlobalsInitialiser;

} // namespace

OutputSink& getOutputSink() {
    static OutputSink sink{};
    if (!sink.fileIO)
        sink.fileIO = FileIO::getInstance();
    return sink;
}

json::Writer* getWriterForMode(int mode) {
    json::Writer** table = writerTable();
    if (mode == 1)
        return table[0];
    if (mode == 2)
        return table[1];
    return table[2];
}

json::Writer* getOutputWriter() {
    return getWriterForMode(getOutputMode());
}

const ReplyContainers& getReplyContainers() {
    static json::Array detailedStatus;
    static json::Array responseArray;
    static json::Object responseObject;
    static std::string description;
    static std::string operationName;
    static const ReplyContainers containers = {&detailedStatus, &responseArray, &responseObject, &description,
                                               &operationName};
    return containers;
}

void initOutputGlobals() {
    OutputSink& sink = getOutputSink();
    if (sink.fill == 0)
        memset(sink.buffer, 0, sizeof(sink.buffer));
    writerTable();
    getReplyContainers();
}

void flushOutputBuffer() {
    OutputSink& sink = getOutputSink();
    if (sink.fill == 0)
        return;
    if (sink.toFile) {
        if (!sink.file)
            sink.file = openUserFileForAppend(sink.fileName.c_str(), "a+", nullptr);
        if (!sink.file)
            sink.fileRefused = 1;
        if (sink.file && !appendToOutputFile(sink, sink.buffer))
            markOutputFileFull();
    } else {
        FILE* out = textStream(sink);
        flushConsoleBefore(out);
        fputs(sink.buffer, out);
        if (out != stdout)
            fflush(out);
    }
    memset(sink.buffer, 0, sizeof(sink.buffer));
    sink.fill = 0;
}

void markOutputFileFull() {
    OutputSink& sink = getOutputSink();
    sink.outOfSpace = 1;
    sink.outputLost = 1;
}

void setReplyCounters(uint32_t count) {
    OutputSink& sink = getOutputSink();
    uint32_t written = sink.documentOpen && sink.totalReplies >= sink.remainingReplies
                           ? sink.totalReplies - sink.remainingReplies
                           : 0;
    sink.totalReplies = written + count;
    sink.remainingReplies = count;
}

namespace {
int gSavedStdout = -1;
} // namespace

void routeConsoleToStderr() {
    OutputSink& sink = getOutputSink();
    if (gSavedStdout >= 0)
        return;
    fflush(stdout);
    int saved = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (saved < 0)
        return;
    FILE* answers = fdopen(saved, "w");
    if (!answers) {
        close(saved);
        return;
    }
    if (dup2(2, 1) < 0) {
        fclose(answers);
        return;
    }
    gSavedStdout = saved;
    sink.documentOut = answers;
    sink.textOut = answers;
}

void restoreConsole() {
    OutputSink& sink = getOutputSink();
    if (gSavedStdout < 0)
        return;
    fflush(stdout);
    FILE* answers = sink.documentOut;
    if (answers)
        fflush(answers);
    dup2(gSavedStdout, 1);
    sink.documentOut = nullptr;
    sink.textOut = nullptr;
    if (answers)
        fclose(answers); // closes the saved descriptor
    else
        close(gSavedStdout);
    gSavedStdout = -1;
}

bool isConsoleRouted() {
    return gSavedStdout >= 0;
}

FILE* answerStream() {
    return documentStream(getOutputSink());
}

void writeOutputText(const char* text) {
    if (!text || !*text)
        return;
    OutputSink& sink = getOutputSink();
    // A JSON reply is collected whole and never paged, so that the document
    // stays one piece of valid JSON.
    if (getOutputMode() == 1) {
        sink.jsonText.append(text);
        return;
    }
    if (sink.pageLength != 0) {
        for (const char* p = text; *p; ++p) {
            sink.buffer[sink.fill++] = *p;
            if (*p == '\n')
                ++sink.lineCount;
            if (sink.fill >= OutputSink::kMaxText || sink.lineCount >= sink.pageLength)
                flushOutputBuffer();
            if (sink.lineCount >= sink.pageLength) {
                Keyboard::getInstance()->waitKey();
                sink.lineCount = 0;
            }
        }
        return;
    }
    size_t length = strlen(text);
    if (sink.fill + length <= OutputSink::kMaxText) {
        memcpy(sink.buffer + sink.fill, text, length);
        sink.fill += static_cast<uint32_t>(length);
        sink.buffer[sink.fill] = '\0';
        return;
    }
    while (length > 0) {
        size_t piece = OutputSink::kMaxText - sink.fill;
        if (piece > length)
            piece = length;
        memcpy(sink.buffer + sink.fill, text, piece);
        sink.fill += static_cast<uint32_t>(piece);
        sink.buffer[sink.fill] = '\0';
        text += piece;
        length -= piece;
        // Every full piece goes out; the last, partial one waits for more text.
        if (sink.fill >= OutputSink::kMaxText)
            flushOutputBuffer();
    }
}

namespace json {

void Writer::Write(const Object& reply) {
    Writer* writer = getOutputWriter();
    if (writer)
        writer->writeElement(reply);
    flushOutput();
    getOutputSink().jsonText.clear();
}

void Writer::flushOutput() {
    OutputSink& sink = getOutputSink();
    if (getOutputMode() != 1) {
        flushOutputBuffer();
        return;
    }
    // One document per run, whatever mix of replies the run writes: the header
    // before the first reply, a comma before every later one, the closing lines
    // once the last counted reply's command has ended (or at the end of the run).
    std::string text;
    if (sink.documentOpen)
        text = ",\n" + std::string(sink.newlinesPending, '\n');
    else
        text = kDocumentHeader;
    sink.newlinesPending = 0;
    sink.documentOpen = 1;
    sink.closePending = 0;
    text += sink.jsonText;
    ++sink.documentReplies;
    if (sink.remainingReplies != 0)
        --sink.remainingReplies;
    if (sink.remainingReplies == 0) {
        if (sink.totalReplies == 0) {
            // A reply outside any counted command list is a document of its own.
            text += kDocumentEnd;
            sink.documentOpen = 0;
        } else {
            sink.closePending = 1;
        }
    }
    writeDocumentText(sink, text.c_str());
}

void Writer::endCommandOutput() {
    OutputSink& sink = getOutputSink();
    if (getOutputMode() == 1) {
        if (sink.documentOpen && !sink.closePending) {
            ++sink.newlinesPending; // more replies are to come; keep the separator first
            return;
        }
        std::string text;
        if (sink.documentOpen) {
            text = kDocumentEnd;
            sink.documentOpen = 0;
            sink.closePending = 0;
        }
        text += '\n';
        writeDocumentText(sink, text.c_str());
        return;
    }
    FILE* out = textStream(sink);
    flushConsoleBefore(out);
    fputc('\n', out);
    if (out != stdout)
        fflush(out);
}

void Writer::finishDocument(bool wantDocument) {
    OutputSink& sink = getOutputSink();
    if (sink.documentOpen) {
        std::string text = kDocumentEnd + std::string(sink.newlinesPending, '\n');
        writeDocumentText(sink, text.c_str());
        sink.documentOpen = 0;
        sink.closePending = 0;
        sink.newlinesPending = 0;
    } else if (wantDocument && sink.documentReplies == 0) {
        std::string empty = std::string(kDocumentHeader) + kDocumentEnd;
        writeDocumentText(sink, empty.c_str());
        ++sink.documentReplies;
    }
}

int Writer::printf(const char* format, ...) {
    if (!format)
        return 0;
    char text[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (length < 0)
        return 0;
    if (length < static_cast<int>(sizeof(text))) {
        writeOutputText(text);
        return length;
    }
    // Longer than the formatting buffer: format again into one large enough.
    std::vector<char> large(static_cast<size_t>(length) + 1);
    va_start(args, format);
    vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    writeOutputText(large.data());
    return length;
}

int Writer::puts(const char* text) {
    if (!text)
        return 0;
    writeOutputText(text);
    return static_cast<int>(strlen(text));
}

void Writer::putc(char c) {
    char text[2] = {c, '\0'};
    writeOutputText(text);
}

void Writer::putcN(char c, uint32_t count) {
    if (count == 0 || c == '\0')
        return;
    std::string text(count, c);
    writeOutputText(text.c_str());
}

} // namespace json
