// Helpers for the output tests: capture standard output, feed standard input,
// run in a private temporary directory, and put the process output state back.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio_ext.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ParseResults.h"
#include "output/CtPrint.h"
#include "output/FileIO.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"
#include "tests/support/Support.h"

namespace outtest {

using support::exists;
using support::readFile;
using support::writeFile;

inline std::string sourceDir() {
    const char* source = getenv("KELVANE_SOURCE_DIR");
#ifdef OUTPUT_TEST_SOURCE_DIR
    if (!source)
        source = OUTPUT_TEST_SOURCE_DIR;
#endif
    return source ? source : ".";
}

inline std::string golden(const std::string& name) {
    return readFile(sourceDir() + "/tests/output/golden/" + name);
}

// The golden file's text; with KELVANE_UPDATE_GOLDEN set the file is rewritten
// from the actual text first (review the difference before keeping it).
inline std::string golden(const std::string& name, const std::string& actual) {
    if (getenv("KELVANE_UPDATE_GOLDEN"))
        writeFile(sourceDir() + "/tests/output/golden/" + name, actual);
    return golden(name);
}

// Everything written to file descriptor 1 between construction and text().
class StdoutCapture {
public:
    StdoutCapture() {
        fflush(stdout);
        char name[] = "/tmp/kelvane-stdout-XXXXXX";
        fd = mkstemp(name);
        unlink(name);
        saved = dup(1);
        dup2(fd, 1);
    }
    ~StdoutCapture() { restore(); }
    std::string text() {
        restore();
        std::string out;
        lseek(fd, 0, SEEK_SET);
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof(chunk))) > 0)
            out.append(chunk, static_cast<size_t>(n));
        return out;
    }

private:
    void restore() {
        if (saved >= 0) {
            fflush(stdout);
            dup2(saved, 1);
            close(saved);
            saved = -1;
        }
    }
    int fd;
    int saved;
};

// Standard input reads the given text, then end of file.
class StdinFeed {
public:
    explicit StdinFeed(const std::string& text) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            abort();
        ssize_t written = ::write(pipeFds[1], text.data(), text.size());
        (void)written;
        close(pipeFds[1]);
        __fpurge(stdin);
        clearerr(stdin);
        saved = dup(0);
        dup2(pipeFds[0], 0);
        close(pipeFds[0]);
    }
    ~StdinFeed() {
        __fpurge(stdin);
        clearerr(stdin);
        dup2(saved, 0);
        close(saved);
    }

private:
    int saved;
};

// Runs the test in a fresh directory of its own, removed afterwards.
class TempDir {
public:
    TempDir() : folder("kelvane-output"), path(folder.dir()) {
        char cwd[4096];
        previous = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
        if (!folder.ok() || chdir(path.c_str()) != 0)
            abort();
    }
    ~TempDir() {
        if (chdir(previous.c_str()) != 0)
            return; // the folder goes all the same
    }

private:
    support::TempFolder folder;

public:
    std::string path;

private:
    std::string previous;
};

// Text mode, no paging, no output file, console-only printer, empty buffers.
inline void resetOutputState() {
    OutputSink& sink = getOutputSink();
    flushOutputBuffer();
    if (sink.file)
        FileIO::getInstance()->close(sink.file);
    sink.file = nullptr;
    sink.toFile = 0;
    sink.fileName.clear();
    sink.pageLength = 0;
    sink.lineCount = 0;
    sink.outOfSpace = 0;
    sink.outputLost = 0;
    sink.totalReplies = 0;
    sink.remainingReplies = 0;
    sink.documentOpen = 0;
    sink.closePending = 0;
    sink.documentReplies = 0;
    sink.newlinesPending = 0;
    sink.jsonText.clear();
    setOutputMode(2);
    CtPrint* printer = CtPrint::getInstance();
    if (OsCtPrint* own = dynamic_cast<OsCtPrint*>(printer))
        own->resetFile();
    printer->setMode(kCtPrintConsole);
    printer->setPageSize(0);
    printer->setLineCount(0);
    printer->setFileName("");
    gCtPrintOpenFailed = 0;
}

// Renders a tree with the writer of a mode and returns the text.
inline std::string render(const json::Object& reply, int mode) {
    resetOutputState();
    setOutputMode(mode);
    StdoutCapture capture;
    json::Writer::Write(reply);
    std::string text = capture.text();
    resetOutputState();
    return text;
}

// A strict check that a text is one JSON value (RFC 8259 grammar).
class JsonChecker {
public:
    static bool valid(const std::string& text) {
        JsonChecker checker(text);
        checker.blanks();
        if (!checker.value())
            return false;
        checker.blanks();
        return checker.at == text.size();
    }

private:
    explicit JsonChecker(const std::string& t) : text(t), at(0) {}
    char peek() const { return at < text.size() ? text[at] : '\0'; }
    void blanks() {
        while (at < text.size() && strchr(" \t\r\n", text[at]))
            ++at;
    }
    bool literal(const char* word) {
        size_t n = strlen(word);
        if (text.compare(at, n, word) != 0)
            return false;
        at += n;
        return true;
    }
    bool string() {
        if (peek() != '"')
            return false;
        ++at;
        while (at < text.size()) {
            unsigned char c = static_cast<unsigned char>(text[at++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c == '\\') {
                char e = peek();
                ++at;
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i, ++at)
                        if (!isxdigit(static_cast<unsigned char>(peek())))
                            return false;
                } else if (!strchr("\"\\/bfnrt", e) || e == '\0') {
                    return false;
                }
            }
        }
        return false;
    }
    bool number() {
        size_t start = at;
        if (peek() == '-')
            ++at;
        if (!isdigit(static_cast<unsigned char>(peek())))
            return false;
        while (isdigit(static_cast<unsigned char>(peek())))
            ++at;
        return at > start;
    }
    bool value() {
        blanks();
        char c = peek();
        if (c == '{') {
            ++at;
            blanks();
            if (peek() == '}')
                return ++at, true;
            for (;;) {
                blanks();
                if (!string())
                    return false;
                blanks();
                if (peek() != ':')
                    return false;
                ++at;
                if (!value())
                    return false;
                blanks();
                if (peek() == ',') {
                    ++at;
                    continue;
                }
                if (peek() == '}')
                    return ++at, true;
                return false;
            }
        }
        if (c == '[') {
            ++at;
            blanks();
            if (peek() == ']')
                return ++at, true;
            for (;;) {
                if (!value())
                    return false;
                blanks();
                if (peek() == ',') {
                    ++at;
                    continue;
                }
                if (peek() == ']')
                    return ++at, true;
                return false;
            }
        }
        if (c == '"')
            return string();
        if (c == 't')
            return literal("true");
        if (c == 'f')
            return literal("false");
        if (c == 'n')
            return literal("null");
        return number();
    }
    const std::string& text;
    size_t at;
};

} // namespace outtest
