// The output sink: every reply tree is written through json::Writer::Write, which
// lets the writer of the process output mode turn it into text and hands that
// text to one process-wide sink. In JSON mode the sink collects each reply and
// wraps the replies of all controllers into one document {"Controllers":[...]};
// otherwise it buffers the text in 2 KB pieces for standard output or, with the
// logfile option, for the output file, paging on request.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "output/Json.h"

class FileHandle;
class FileIO;

namespace json {

class Writer {
public:
    virtual ~Writer() {}

    // Renders one element with this writer's form.
    virtual void writeElement(const Object& object) = 0;
    virtual void writeElement(const Array& array) = 0;
    virtual void writeElement(const TrivialType_T<std::string>& string) = 0;
    virtual void writeElement(const TrivialType_T<long>& number) = 0;
    virtual void writeElement(const TrivialType_T<unsigned long long>& number) = 0;
    virtual void writeElement(const TrivialType_T<bool>& boolean) = 0;
    virtual void writeElement(const Null& null) = 0;
    virtual void writeElement(const UnknownElement& element) = 0;

    // Writes one reply with the writer of the current output mode, completes it
    // (flushOutput) and empties the JSON text.
    static void Write(const Object& reply);
    // Completes one reply: in JSON mode prints it inside the document envelope,
    // otherwise writes out the text buffer.
    static void flushOutput();
    // Ends the output of one command with a newline. In JSON mode the document is
    // closed first once every counted reply is in it.
    static void endCommandOutput();
    // Ends the run's JSON document: a document still open is closed (a command
    // that wrote fewer replies than counted), and with wantDocument a run that
    // wrote no reply at all still prints one, empty document.
    static void finishDocument(bool wantDocument);

    // Sink operations used by every writer (and by the help command). printf and
    // puts take at most 8 KB per call; longer texts are cut.
    static int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static int puts(const char* text);
    static void putc(char c);
    static void putcN(char c, uint32_t count);
};

} // namespace json

// The process-wide state of the sink.
struct OutputSink {
    enum { kBufferSize = 2048, kMaxText = 2047 };

    char buffer[kBufferSize];  // text waiting for standard output or the file
    uint32_t fill;             // bytes in buffer
    std::string jsonText;      // the JSON writer's text of the reply in progress
    uint32_t pageLength;       // console lines per page, 0 = no paging
    uint32_t lineCount;        // lines since the last page break
    std::string fileName;      // output file of the logfile option
    uint8_t toFile;            // 1: text output is appended to fileName
    FileIO* fileIO;            // file access
    FileHandle* file;          // the open output file, null until first used
    uint8_t outOfSpace;        // a write to the output file failed (shared with CtPrint)
    uint8_t outputLost;        // a write to the output file failed in this run: the run fails
    uint8_t fileRefused;       // the output file was refused or not opened: the run fails
    uint32_t totalReplies;     // replies of the JSON document (0: each reply is a document)
    uint32_t remainingReplies; // replies still to come
    uint8_t documentOpen;      // the document's header is written, its closing lines are not
    uint8_t closePending;      // every counted reply is written; the closing lines follow the command
    uint32_t documentReplies;  // replies written in JSON mode during the run
    uint32_t newlinesPending;  // command ends inside the open document, written after the next comma
    FILE* documentOut;         // the JSON document's stream; null: standard output
    FILE* textOut;             // the text answers' stream; null: standard output
};

// The sink; created on first use (at the latest by initOutputGlobals before main).
OutputSink& getOutputSink();

// Hands the text to the sink (null does nothing).
void writeOutputText(const char* text);
// Writes and empties the text buffer.
void flushOutputBuffer();
// A write to the output file failed (a full disk): reported by the reply of
// the command, and the run fails and leaves the file as it was.
void markOutputFileFull();
// Sets both reply counters for a command list of count replies. Replies already
// written into the open document stay counted, so the document stays one.
void setReplyCounters(uint32_t count);

// A line that ends in J asks for one JSON document on standard output and nothing
// else there: console text (messages, characters the scanner echoes, lines of
// the libraries) goes to standard error while the answer keeps standard output.
// Routing moves descriptor 1 to standard error and keeps the original standard
// output for the sink's answers; restoring undoes it. Both are safe to repeat.
void routeConsoleToStderr();
void restoreConsole();
bool isConsoleRouted();
// The answers' stream of the routed run: the original standard output, or
// standard output when nothing is routed.
FILE* answerStream();

// Writer table: mode 1 the JSON writer, mode 2 the text writer, any other mode
// the silent writer.
json::Writer* getOutputWriter();
json::Writer* getWriterForMode(int mode);

// The reply containers shared by the root processor and every command processor.
struct ReplyContainers {
    json::Array* detailedStatus;  // "Detailed Status" rows
    json::Array* responseArray;   // the reply array
    json::Object* responseObject; // "Response Data"
    std::string* description;     // the shared description
    std::string* operationName;   // the operation named by the default description
};
const ReplyContainers& getReplyContainers();

// Creates the writers, the writer table, the sink state and the reply containers.
// Runs before main; safe to call again.
void initOutputGlobals();
