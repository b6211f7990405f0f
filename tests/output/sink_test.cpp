/*
 * Checks how text leaves the process: through one shared buffered sink or the console printer, to
 * standard output or to a file, with paging that stops for a key. The sink and the printer are
 * reached through process-wide accessors, so the fixtures reset them before and after each test. A
 * fixture test typically sets sink or printer fields, sends text, flushes, and compares a captured
 * stream or a temporary file. The last test forks a child instead, because it checks the order of
 * prompt and wait across real pipes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "output/CtPrint.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/Writers.h"
#include "tests/output/OutputTestSupport.h"

namespace {

// A full disk: while it lives no file of the process may grow (the write
// fails with EFBIG instead of raising SIGXFSZ).
class NoRoom {
public:
    NoRoom() {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Ignored before the limit falls, so at no moment can a write end the process with the
        // signal.
        previous = signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to 0. An unprivileged process cannot raise a lowered hard
        // limit, so the destructor could not restore the old value if that changed too.
        struct rlimit none = {0, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoom() {
        // The limit returns before the old signal handling does, the reverse of the constructor,
        // so the signal stays ignored for as long as the limit is 0.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
    }

private:
    struct rlimit saved;
    void (*previous)(int);
};

using outtest::readFile;

std::string numberedLines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

class Sink : public ::testing::Test {
protected:
    void SetUp() override { outtest::resetOutputState(); }
    void TearDown() override { outtest::resetOutputState(); }
};

// A piece ends in the middle of a chunk: 2047 = 40 * 50 + 47, so the 41st chunk gives 47 bytes to
// the first piece and 3 to the second.
TEST_F(Sink, TextIsBufferedInPiecesOf2047) {
    std::string chunk(50, 'x');
    outtest::StdoutCapture capture;
    for (int i = 0; i < 100; ++i)
        writeOutputText(chunk.c_str());
    // 5,000 bytes: two full pieces are out, 906 bytes wait for flushOutput.
    EXPECT_EQ(906u, getOutputSink().fill);
    json::Writer::flushOutput();
    EXPECT_EQ(0u, getOutputSink().fill);
    EXPECT_TRUE(std::string(5000, 'x') == capture.text());
}

TEST_F(Sink, OneLongTextIsSplitAndNothingIsLost) {
    std::string text;
    // The letters repeat every 26 bytes and 2047 is not a multiple of 26, so one lost or doubled
    // piece shifts the alphabet and the final comparison notices it.
    for (int i = 0; i < 9000; ++i)
        text += static_cast<char>('a' + i % 26);
    outtest::StdoutCapture capture;
    writeOutputText("head:");
    writeOutputText(text.c_str());
    // "head:" and the text make 9005 bytes. Four full pieces take 8188, which leaves 817 in the
    // buffer.
    EXPECT_EQ((9005u) % 2047, getOutputSink().fill);
    json::Writer::printf("%s|%d", text.c_str(), 7); // longer than the 8 KB format buffer
    json::Writer::puts(text.c_str());
    json::Writer::putcN('-', 3);
    // A count of zero, an empty text and a null pointer each add nothing: the expected output has
    // just the three dashes after the last text.
    json::Writer::putcN('-', 0);
    writeOutputText("");
    writeOutputText(nullptr);
    json::Writer::flushOutput();
    EXPECT_TRUE("head:" + text + text + "|7" + text + "---" == capture.text());
}

TEST_F(Sink, PagingWaitsForAKeyAfterEveryPageLength) {
    getOutputSink().pageLength = 10;
    outtest::StdinFeed keys("\n\n\n");
    outtest::StdoutCapture capture;
    json::Writer::puts(numberedLines(1, 25).c_str());
    json::Writer::flushOutput();
    EXPECT_EQ(numberedLines(1, 10) + "Press Enter to continue\n" + numberedLines(11, 20) +
                  "Press Enter to continue\n" + numberedLines(21, 25),
              capture.text());
    // The count restarts after each pause, so it ends at 25 - 2 * 10 = 5.
    EXPECT_EQ(5u, getOutputSink().lineCount);
}

TEST_F(Sink, LogfileAppendsAndKeepsTheConsoleClean) {
    outtest::TempDir dir;
    // The file exists with content beforehand, so opening it with truncation would show up as a
    // missing first line.
    outtest::writeFile("out.txt", "earlier run\n");
    OutputSink& sink = getOutputSink();
    sink.fileName = "out.txt";
    sink.toFile = 1;
    json::Object reply;
    reply["Status"] = json::String("Success");
    outtest::StdoutCapture capture;
    // No flushOutput follows the two calls, yet both replies are expected in the file.
    json::Writer::Write(reply);
    json::Writer::Write(reply);
    EXPECT_EQ("", capture.text());
    EXPECT_EQ(0, sink.outOfSpace);
    FileIO::getInstance()->close(sink.file);
    // The sink keeps the file open between writes. Clearing the pointer after the close keeps the
    // reset in TearDown from meeting a closed handle.
    sink.file = nullptr;
    EXPECT_EQ("earlier run\nStatus = Success\nStatus = Success\n", readFile("out.txt"));
}

TEST_F(Sink, PagingWithLogfileStillWaits) {
    outtest::TempDir dir;
    OutputSink& sink = getOutputSink();
    sink.fileName = "paged.txt";
    sink.toFile = 1;
    sink.pageLength = 2;
    outtest::StdinFeed keys("\n\n");
    outtest::StdoutCapture capture;
    json::Writer::puts(numberedLines(1, 5).c_str());
    json::Writer::flushOutput();
    FileIO::getInstance()->close(sink.file);
    sink.file = nullptr;
    EXPECT_EQ("Press Enter to continue\nPress Enter to continue\n", capture.text());
    EXPECT_EQ(numberedLines(1, 5), readFile("paged.txt"));
}

TEST_F(Sink, FullDiskSetsTheOutOfSpaceFlag) {
    outtest::TempDir dir;
    // Declared after the directory and therefore destroyed before it, so the size limit is lifted
    // by the time the directory object goes away. An empty file can still be created under the
    // limit; the first byte written to it fails.
    NoRoom full;
    OutputSink& sink = getOutputSink();
    sink.fileName = "full.txt";
    sink.toFile = 1;
    json::Writer::puts("some reply text\n");
    // The 16 bytes fit into one piece, so the flush is what forces the write that fails.
    json::Writer::flushOutput();
    EXPECT_EQ(1, sink.outOfSpace);
}

TEST_F(Sink, UnopenableFileDropsTheText) {
    OutputSink& sink = getOutputSink();
    sink.fileName = "/nonexistent-dir/out.txt";
    sink.toFile = 1;
    outtest::StdoutCapture capture;
    json::Writer::puts("lost\n");
    json::Writer::flushOutput();
    EXPECT_EQ("", capture.text());
    EXPECT_EQ(nullptr, sink.file);
    // A failed open still empties the buffer. The text is dropped rather than kept for a later try
    // or sent to the console.
    EXPECT_EQ(0u, sink.fill);
}

TEST_F(Sink, WriterTableFollowsTheOutputMode) {
    json::Writer* jsonWriter = getWriterForMode(1);
    json::Writer* textWriter = getWriterForMode(2);
    EXPECT_NE(nullptr, dynamic_cast<json::JWriter*>(jsonWriter));
    EXPECT_NE(nullptr, dynamic_cast<json::LWriter*>(textWriter));
    // The modes on either side of 1 and 2 both yield the fallback writer, not a null pointer.
    EXPECT_NE(nullptr, dynamic_cast<json::UnknowWriter*>(getWriterForMode(0)));
    EXPECT_NE(nullptr, dynamic_cast<json::UnknowWriter*>(getWriterForMode(3)));
    setOutputMode(1);
    // Pointer equality shows that selecting a mode hands out the same writer object as the lookup,
    // not a new one.
    EXPECT_EQ(jsonWriter, getOutputWriter());
    setOutputMode(2);
    EXPECT_EQ(textWriter, getOutputWriter());
}

TEST_F(Sink, ReplyContainersAreSharedAndEmptyAtStart) {
    const ReplyContainers& a = getReplyContainers();
    const ReplyContainers& b = getReplyContainers();
    // Two calls must return the same containers, because separate callers build up one reply
    // together.
    EXPECT_EQ(a.responseObject, b.responseObject);
    ASSERT_NE(nullptr, a.detailedStatus);
    ASSERT_NE(nullptr, a.responseArray);
    ASSERT_NE(nullptr, a.description);
    ASSERT_NE(nullptr, a.operationName);
    EXPECT_NE(a.detailedStatus, a.responseArray);
}

// ---- console printer -------------------------------------------------------

class Printer : public Sink {
protected:
    // Set when the fixture is constructed, which is before SetUp runs, so resetOutputState has to
    // leave this instance alive.
    CtPrint* printer = CtPrint::getInstance();
};

TEST_F(Printer, PagesByItsOwnPageSize) {
    printer->setPageSize(2);
    // A key other than Enter also ends the pause.
    outtest::StdinFeed keys("x");
    outtest::StdoutCapture capture;
    printer->print("one\ntwo\nthree\n", false);
    EXPECT_EQ("one\ntwo\nPress <ENTER> to continue....\nthree\n", capture.text());
    EXPECT_EQ(1, printer->getLineCount());
    printer->print("no newline", false);
    // The printer counts newlines, not calls: "three\n" after the pause makes 1, and text without
    // a newline leaves it there.
    EXPECT_EQ(1, printer->getLineCount());
}

TEST_F(Printer, PagingStopsWhenTheDiskIsFull) {
    printer->setPageSize(5);
    // Two lines fit on a page of 5, so no pause is involved: the flag alone suppresses the text.
    getOutputSink().outOfSpace = 1;
    outtest::StdoutCapture capture;
    printer->print("one\ntwo\n", false);
    EXPECT_EQ("", capture.text());
}

TEST_F(Printer, FileOnlyModeBuffersUntilFlushOrFull) {
    outtest::TempDir dir;
    printer->setFileName("messages.txt");
    printer->setMode(kCtPrintFile);
    const std::string hundred(99, 'm');
    outtest::StdoutCapture capture;
    for (int i = 0; i < 3; ++i)
        printer->print(hundred + "\n", false);
    // 300 bytes are below the buffer size, so nothing has reached the file. The next call passes
    // true, which writes the waiting texts and its own.
    EXPECT_EQ("", readFile("messages.txt"));
    printer->print("last\n", true);
    EXPECT_EQ(hundred + "\n" + hundred + "\n" + hundred + "\n" + "last\n", readFile("messages.txt"));
    // A flush with nothing waiting must not write the earlier texts again.
    printer->print("", true);
    EXPECT_EQ(hundred + "\n" + hundred + "\n" + hundred + "\n" + "last\n", readFile("messages.txt"));

    // 21 texts of 100 bytes do not fit the 2 KB buffer: the first 20 are written.
    for (int i = 0; i < 21; ++i)
        printer->print(hundred + "\n", false);
    // 305 bytes were there already (three texts and "last\n"). The 21st text would make 2100
    // bytes, so the 2000 waiting ones go out first: 2305 in total.
    EXPECT_EQ(4u * 100 + 20u * 100 - 100 + 5, readFile("messages.txt").size());
    printer->print("", true);
    // Longer than the whole buffer, so it can't simply wait there; it must still arrive complete
    // and after the texts before it.
    std::string big(5000, 'b');
    printer->print(big, false);
    printer->print("", true);
    std::string all = readFile("messages.txt");
    EXPECT_EQ(big, all.substr(all.size() - big.size()));
    EXPECT_EQ("", capture.text());
    EXPECT_EQ(0, gCtPrintOpenFailed);
}

TEST_F(Printer, UnopenableFileIsReportedAtFlush) {
    printer->setFileName("/nonexistent-dir/messages.txt");
    printer->setMode(kCtPrintConsole | kCtPrintFile);
    outtest::StdoutCapture capture;
    printer->print("shown\n", false);
    // Setting a bad name or printing does not report anything yet. The failure shows at the flush,
    // and the console copy is unaffected.
    EXPECT_EQ(0, gCtPrintOpenFailed);
    printer->print("", true);
    EXPECT_EQ(1, gCtPrintOpenFailed);
    EXPECT_EQ("shown\n", capture.text());
}

TEST_F(Printer, NoFileNameMeansNoFile) {
    printer->setMode(kCtPrintConsole | kCtPrintFile);
    outtest::StdoutCapture capture;
    printer->print("console only\n", true);
    // File mode without a name is not a failed open, even though this print flushes.
    EXPECT_EQ(0, gCtPrintOpenFailed);
    EXPECT_EQ("console only\n", capture.text());
}

TEST_F(Printer, FullDiskSetsTheSharedFlag) {
    outtest::TempDir dir;
    NoRoom full;
    printer->setFileName("full.txt");
    printer->setMode(kCtPrintFile);
    printer->print("text\n", false);
    printer->print("", true);
    // The printer reports through the flag of the reply sink, so a full disk met by one is visible
    // to the other.
    EXPECT_EQ(1, getOutputSink().outOfSpace);
}

TEST_F(Printer, KeyboardPromptsOnItsOwnLine) {
    outtest::StdinFeed keys("q");
    outtest::StdoutCapture capture;
    EXPECT_EQ('q', Keyboard::getInstance()->waitKey());
    // The single key is used up, so this call meets the end of input and returns EOF instead of
    // blocking. The prompt is printed all the same.
    EXPECT_EQ(EOF, Keyboard::getInstance()->waitKey());
    EXPECT_EQ("Press Enter to continue\nPress Enter to continue\n", capture.text());
}

} // namespace

namespace {

// The pager's prompt reaches a reader of a piped standard output before the
// pager waits for the key, so a piped run never waits on a prompt nobody sees.
TEST(Pager, PromptIsShownBeforeTheWaitOnAPipe) {
    int out[2], in[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(in), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(in[0], 0);
        close(out[0]);
        close(in[1]);
        LinuxKeyboard keyboard;
        // _exit does not flush stdio buffers, so the prompt reaches the pipe only if waitKey
        // pushes it out itself. It also keeps the child from running the rest of the test program.
        _exit(keyboard.waitKey() == '\n' ? 0 : 1);
    }
    // The parent drops its copy of the write end; otherwise read would never see end of file after
    // the child has gone.
    close(out[1]);
    close(in[0]);
    std::string seen;
    struct pollfd ready = {out[0], POLLIN, 0};
    // A pipe may deliver the prompt in parts, so they are collected until it is complete. Five
    // seconds of silence or end of file also ends the loop.
    while (seen.find("Press Enter to continue\n") == std::string::npos && poll(&ready, 1, 5000) == 1) {
        char chunk[64];
        ssize_t n = read(out[0], chunk, sizeof(chunk));
        if (n <= 0)
            break;
        seen.append(chunk, static_cast<size_t>(n));
    }
    EXPECT_EQ("Press Enter to continue\n", seen);
    // The key is sent only now, so a prompt seen above was written while the child had no input. A
    // missing prompt does not stop the test earlier, so the child still gets its key and can be
    // reaped.
    ASSERT_EQ(write(in[1], "\n", 1), 1);
    close(in[1]);
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
