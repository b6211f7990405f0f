#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "output/FileIO.h"
#include "output/Loggers.h"
#include "output/UserFile.h"
#include "tests/output/OutputTestSupport.h"

namespace {

using outtest::exists;
using outtest::readFile;
using outtest::writeFile;

class OtherHandle : public FileHandle {};

TEST(FileAccess, OperationsOverTheCLibrary) {
    outtest::TempDir dir;
    FileIO* io = FileIO::getInstance();
    EXPECT_EQ(io, FileIO::getInstance());
    EXPECT_EQ(nullptr, io->open("missing-dir/file", "w"));
    EXPECT_EQ(0, io->close(nullptr));

    FileHandle* file = io->open("data.bin", "w+");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(3u, io->write("abc", 1, 3, file));
    EXPECT_EQ(8, io->printf(file, "%d-%s\n", 42, "line"));
    EXPECT_EQ(0, io->seek(file, 0, kSeekEnd));
    EXPECT_EQ(11, io->tell(file));
    EXPECT_EQ(0, io->seek(file, 1, kSeekStart));
    char buffer[16] = {};
    EXPECT_EQ(buffer, io->gets(buffer, sizeof(buffer), file));
    EXPECT_STREQ("bc42-line\n", buffer);
    EXPECT_EQ(nullptr, io->gets(buffer, sizeof(buffer), file));
    EXPECT_NE(0, io->eof(file));
    EXPECT_EQ(0, io->error(file));
    EXPECT_EQ(0, io->seek(file, 3, SEEK_SET));
    int number = 0;
    EXPECT_EQ(1, io->scanf(file, "%d", &number));
    EXPECT_EQ(42, number);
    EXPECT_EQ(0, io->close(file));

    FileHandle* reader = io->open("data.bin", "rb");
    char two[2];
    EXPECT_EQ(1u, io->read(two, 2, 1, reader));
    io->close(reader);

    OtherHandle other;
    EXPECT_EQ(0u, io->read(two, 1, 2, &other));
    EXPECT_EQ(0u, io->write(two, 1, 2, &other));
    EXPECT_EQ(nullptr, io->gets(buffer, 4, &other));
    EXPECT_EQ(0, io->printf(&other, "x"));
    EXPECT_EQ(0, io->seek(&other, 0, kSeekEnd));
    EXPECT_EQ(0, io->close(&other));

    EXPECT_EQ(0, io->rename("data.bin", "moved.bin"));
    EXPECT_NE(0, io->rename("data.bin", "again.bin"));
    EXPECT_EQ(0, io->remove("moved.bin"));
    EXPECT_NE(0, io->remove("moved.bin"));
}

TEST(FileAccess, NoFollowRefusesSymlinks) {
    outtest::TempDir dir;
    writeFile("target", "keep");
    ASSERT_EQ(0, symlink("target", "link"));
    EXPECT_EQ(nullptr, openFileNoFollow("link", "a"));
    EXPECT_EQ(nullptr, openFileNoFollow("link", "rb"));
    FileHandle* file = openFileNoFollow("plain", "a");
    ASSERT_NE(nullptr, file);
    FileIO::getInstance()->printf(file, "x");
    FileIO::getInstance()->close(file);
    EXPECT_EQ("x", readFile("plain"));
    EXPECT_EQ("keep", readFile("target"));
}

// What each open accepts: none blocks on a FIFO, each refuses what it must.
TEST(FileAccess, OpensRefuseWhatTheyMustAtOnce) {
    outtest::TempDir dir;
    writeFile("plain", "");
    writeFile("shared", "");
    chmod("shared", 0664);
    ASSERT_EQ(0, mkfifo("fifo", 0644));
    ASSERT_EQ(0, symlink("plain", "link"));
    mkdir("folder", 0755);
    // A reader keeps the FIFO open, so that a blocking open for writing would succeed.
    int reader = open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    enum Open { kIo, kNoFollow, kTrusted };
    const struct {
        const char* path;
        const char* mode;
        bool io, noFollow, trusted;
    } cases[] = {
        {"plain", "a", true, true, true},
        {"plain", "rb", true, true, true},
        {"fifo", "a", false, false, false},
        {"fifo", "rb", false, false, false}, // no writer: a blocking open would wait for one
        {"fifo", "a+", false, false, false},
        {"link", "a", true, false, false}, // a link the user named is followed by FileIO only
        {"/dev/null", "a", true, false, false},
        {"/dev/full", "a+", true, false, false},
        {"folder", "rb", false, false, false},
        {"shared", "a", true, true, false}, // group-writable: not trusted
        {"new-file", "a", true, true, true},
    };
    for (const auto& c : cases) {
        for (Open kind : {kIo, kNoFollow, kTrusted}) {
            FileHandle* file = nullptr;
            bool expected = false;
            unlink("new-file");
            if (kind == kIo) {
                file = FileIO::getInstance()->open(c.path, c.mode);
                expected = c.io;
            } else if (kind == kNoFollow) {
                file = openFileNoFollow(c.path, c.mode);
                expected = c.noFollow;
            } else {
                file = openTrustedFileNoFollow(c.path, c.mode, nullptr);
                expected = c.trusted;
            }
            EXPECT_EQ(expected, file != nullptr) << c.path << " " << c.mode << " open " << kind;
            FileIO::getInstance()->close(file);
        }
    }
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0); // nothing reached the FIFO
    close(reader);

    const char* why = nullptr;
    EXPECT_EQ(nullptr, openTrustedFileNoFollow("shared", "a", &why));
    EXPECT_STREQ("is writable by group or others", why);
    EXPECT_EQ(nullptr, openTrustedFileNoFollow("fifo", "rb", &why));
    EXPECT_STREQ("is not a regular file", why);
    if (geteuid() == 0) {
        ASSERT_EQ(0, chown("plain", 65534, 65534));
        EXPECT_EQ(nullptr, openTrustedFileNoFollow("plain", "a", &why));
        EXPECT_STREQ("is owned by another user", why);
    }
    // A trusted file it creates passes its own rule on the next run, whatever the umask.
    mode_t previous = umask(0);
    FileIO::getInstance()->close(openTrustedFileNoFollow("made", "a", nullptr));
    umask(previous);
    struct stat info;
    ASSERT_EQ(0, stat("made", &info));
    EXPECT_EQ(0644u, info.st_mode & 0777);
}

TEST(OlderLoggers, ModesLevelsAndTables) {
    setAppLogMode(7);
    EXPECT_EQ(2u, getAppLogMode());
    setDebugLogMode(9);
    EXPECT_EQ(2, getDebugLogMode());
    setDebugLogLevel(9);
    EXPECT_EQ(4, getDebugLogger().getMinLevel());
    setDebugLogLevel(2);
    EXPECT_EQ(2, getDebugLogger().getMinLevel());

    EXPECT_STREQ("Error - Invalid option %s specified", getTrevokErrorString(0x0101));
    EXPECT_STREQ("Fatal error - Trevok invoked with wrong parameters", getTrevokErrorString(0x0001));
    EXPECT_STREQ("", getTrevokErrorString(0x0102));
    EXPECT_STREQ("", getTrevokErrorString(0x0500));
    EXPECT_STREQ("", getTrevokErrorString(0x0820));
    EXPECT_STREQ("LdAdd option execution completed successfully", getAppLogString(0x0307));
    EXPECT_STREQ("", getAppLogString(0x0308));
    EXPECT_STREQ("Event Opcode: 0x%.8x, seqNum: %d, retCode: %d, Event Count: %d",
                 getTrevokDebugString(0x0302));
    EXPECT_STREQ("tokenize() method called on Tokenizer ", getTrevokDebugString(0x0100));

    BrisantLog* names = BrisantLog::getInstance();
    EXPECT_EQ("Halvlib Wrapper", names->getModuleName(2));
    EXPECT_EQ("Unknown Module", names->getModuleName(200));
    EXPECT_EQ("Warning", names->getLevelName(2));
    EXPECT_EQ("Fatal", names->getLevelName(9));
}

TEST(OlderLoggers, NoRunCreatesTheirFiles) {
    outtest::TempDir dir;
    setAppLogMode(0);
    setDebugLogMode(0);
    // Off: nothing is written.
    setAppLogMode(2);
    writeAppLog("x.cpp", 1, 3, 4, "text");
    logAppMessage("x.cpp", 1, 3, 4, 0x0300);
    logAppPrintf("x.cpp", 1, 3, 4, "%s", "text");
    EXPECT_FALSE(exists("Trevok.log"));
    EXPECT_FALSE(exists("CtDbg.log"));
}

TEST(OlderLoggers, FileLoggerLineAndRotation) {
    setenv("TZ", "UTC", 1);
    tzset();
    outtest::TempDir dir;
    FileLogger logger("./app.log", 3, 1);
    logger.write("main.cpp", 12, 3, 0, "below the minimum level");
    logger.write("main.cpp", 12, 3, 2, "");
    EXPECT_EQ(-1, logger.getFileSize());
    logger.write("main.cpp", 12, 3, 2, "first line");
    std::string text = readFile("app.log");
    EXPECT_TRUE(std::regex_match(
        text, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}  \\(Trevok\\)\\(Warning\\) "
                         "main\\.cpp 12 : first line\n")))
        << text;

    const std::string full(FileLogger::kRotateSize, 'f');
    writeFile("app.log", full);
    writeFile("app.log.1", "old backup");
    logger.write("main.cpp", 13, 1, 3, "after rotation");
    EXPECT_TRUE(readFile("app.log.1") == full);
    EXPECT_NE(std::string::npos,
              readFile("app.log").find("(Controller Mgmt)(Error) main.cpp 13 : after rotation"));

    // Mode 1 starts the file anew for every line.
    logger.setMode(1);
    logger.write("a.cpp", 1, 3, 2, "one");
    logger.write("a.cpp", 2, 3, 2, "two");
    EXPECT_EQ(std::string::npos, readFile("app.log").find("one"));
    EXPECT_NE(std::string::npos, readFile("app.log").find("two"));

    // The logger never writes through a link.
    unlink("app.log");
    writeFile("elsewhere", "keep");
    ASSERT_EQ(0, symlink("elsewhere", "app.log"));
    logger.write("a.cpp", 3, 3, 2, "three");
    EXPECT_EQ("keep", readFile("elsewhere"));
}

TEST(OlderLoggers, AppLogTextAlsoReachesTheConsole) {
    outtest::TempDir dir;
    outtest::resetOutputState();
    setAppLogFile("./trevok-test.log");
    setAppLogMode(0);
    outtest::StdoutCapture capture;
    logAppText("x.cpp", 5, 3, 1, "shown and logged\n");
    EXPECT_EQ("shown and logged\n", capture.text());
    EXPECT_NE(std::string::npos, readFile("trevok-test.log").find("x.cpp 5 : shown and logged"));
    logAppMessage("x.cpp", 6, 3, 1, 0x0301);
    EXPECT_NE(std::string::npos, readFile("trevok-test.log").find("AdpAllInfo option execution completed"));
    setAppLogMode(2);
    setAppLogFile("./Trevok.log");
}

} // namespace

namespace {

// An append reads what the file held, adds the run's bytes only at commit,
// and leaves no file it created when discarded; a replace leaves the earlier
// file until its commit.
TEST(UserFileWriter, AppendAndReplaceAreWholeOrNothing) {
    outtest::TempDir dir;
    FileIO* io = FileIO::getInstance();
    writeFile("log.csv", "first\n");
    {
        UserFile file;
        ASSERT_EQ(0, file.open("log.csv", UserFile::kAppend)) << file.refusal();
        char line[16] = {};
        ASSERT_NE(nullptr, io->gets(line, sizeof(line), file.handle()));
        EXPECT_STREQ("first\n", line);
        EXPECT_EQ(7, io->printf(file.handle(), "second\n"));
        EXPECT_EQ("first\n", readFile("log.csv")) << "nothing before the commit";
        EXPECT_EQ(0, file.commit());
    }
    EXPECT_EQ("first\nsecond\n", readFile("log.csv"));
    {
        UserFile file;
        ASSERT_EQ(0, file.open("log.csv", UserFile::kAppend));
        io->printf(file.handle(), "lost\n");
    } // discarded
    EXPECT_EQ("first\nsecond\n", readFile("log.csv"));
    {
        UserFile file;
        ASSERT_EQ(0, file.open("new.csv", UserFile::kAppend));
        EXPECT_TRUE(exists("new.csv"));
    }
    EXPECT_FALSE(exists("new.csv"));
    {
        UserFile file;
        ASSERT_EQ(0, file.open("log.csv", UserFile::kReplace));
        io->write("new", 1, 3, file.handle());
        EXPECT_EQ("first\nsecond\n", readFile("log.csv"));
    }
    EXPECT_EQ("first\nsecond\n", readFile("log.csv"));
    UserFile file;
    ASSERT_EQ(0, file.open("log.csv", UserFile::kReplace));
    io->write("new", 1, 3, file.handle());
    EXPECT_EQ(0, file.commit());
    EXPECT_EQ("new", readFile("log.csv"));
    EXPECT_EQ(-1, file.commit()) << "committed once";
}

// An environment variable set for a scope, as it was afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* was = getenv(name);
        saved = was != nullptr;
        previous = was ? was : "";
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (saved)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool saved;
    std::string previous;
};

// Every way of writing refuses a file of the simulated world by name.
void expectAFileOfTheWorld(const char* name) {
    SCOPED_TRACE(name);
    std::string refusal;
    EXPECT_FALSE(UserFile::check(name, &refusal));
    EXPECT_EQ(refusal,
              std::string("The file ") + name + " is not written: it is a file of the simulated world");
    UserFile file;
    EXPECT_EQ(-1, file.open(name, UserFile::kAppend));
    EXPECT_TRUE(file.refused());
    EXPECT_EQ(nullptr, openUserFileForAppend(name, "a", &refusal));
}

// The simulated world's files are told by their name in the world's folder,
// there yet or not, and by identity under another name; a name that only
// begins like the world's is not one of them.
TEST(UserFileWriter, EveryFileOfTheWorldIsRefused) {
    outtest::TempDir dir;
    ASSERT_EQ(0, mkdir("sub", 0755));
    writeFile("w.json", "{}");
    writeFile("w.json.clock", "clock");
    ASSERT_EQ(0, link("w.json.clock", "sub/clock-too"));
    ScopedEnv world("KELVANE_SIM_WORLD", "w.json");
    for (const char* name : {"w.json", "w.json.clock", "w.json.lock", "w.json.later", "./w.json.x",
                             "sub/../w.json.clock", "sub/clock-too"})
        expectAFileOfTheWorld(name);
    for (const char* name : {"w.jsonx", "x.w.json", "sub/w.json.clock"})
        EXPECT_TRUE(UserFile::check(name, nullptr)) << name;
    EXPECT_FALSE(exists("w.json.later")) << "nothing was made";
    EXPECT_EQ("clock", readFile("w.json.clock"));
}

// The simulator's journal is a file of the world by its name as given, the
// file a link of that name resolves to and another name of that file; it
// keeps no files beside it.
TEST(UserFileWriter, TheJournalIsAFileOfTheWorld) {
    outtest::TempDir dir;
    ASSERT_EQ(0, mkdir("logs", 0755));
    writeFile("logs/j.jsonl", "{}\n");
    ASSERT_EQ(0, symlink("logs/j.jsonl", "jlink"));
    ASSERT_EQ(0, link("logs/j.jsonl", "journal-too"));
    ScopedEnv journal("KELVANE_SIM_JOURNAL", "jlink");
    for (const char* name : {"jlink", "./jlink", "logs/j.jsonl", "journal-too"})
        expectAFileOfTheWorld(name);
    for (const char* name : {"jlink.1", "logs/j.jsonl.x", "j.jsonl"})
        EXPECT_TRUE(UserFile::check(name, nullptr)) << name;
    EXPECT_EQ("{}\n", readFile("logs/j.jsonl"));
}

// What was put at the target's name after the look (a link, a folder) is
// never replaced: the commit refuses it and leaves it and its target as they
// were, and no temporary stays.
TEST(UserFileWriter, ALinkPutInPlaceBeforeTheCommitIsLeft) {
    outtest::TempDir dir;
    FileIO* io = FileIO::getInstance();
    writeFile("elsewhere", "kept");
    const struct {
        bool existed;                    // a regular file at the target when opened
        void (*put)(const char* target); // what comes in its place before the commit
        const char* reason;
    } cases[] = {
        {false, [](const char* t) { EXPECT_EQ(0, symlink("elsewhere", t)); }, "it is a symbolic link"},
        {true, [](const char* t) { EXPECT_EQ(0, symlink("elsewhere", t)); }, "it is a symbolic link"},
        {true, [](const char* t) { EXPECT_EQ(0, mkdir(t, 0755)); }, "it is a directory"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string target = "t" + std::to_string(n++);
        SCOPED_TRACE(target);
        if (c.existed)
            writeFile(target, "earlier");
        UserFile file;
        ASSERT_EQ(0, file.open(target, UserFile::kReplace)) << file.refusal();
        io->write("new", 1, 3, file.handle());
        unlink(target.c_str());
        c.put(target.c_str());
        EXPECT_EQ(-1, file.commit());
        EXPECT_TRUE(file.refused());
        EXPECT_EQ(file.refusal(), "The file " + target + " is not written: " + c.reason);
        struct stat info;
        ASSERT_EQ(0, lstat(target.c_str(), &info));
        EXPECT_FALSE(S_ISREG(info.st_mode));
    }
    EXPECT_EQ("kept", readFile("elsewhere"));
    for (const char* name : {"t0", "t1", "t2"})
        EXPECT_FALSE(exists(std::string(name) + ".tmp." + std::to_string(getpid())));
}

// What the run wrote through openUserFileForAppend is taken back: an existing
// file is cut back to its length at the first open, a new one removed.
TEST(UserFileWriter, AppendsOfTheRunAreTakenBack) {
    outtest::TempDir dir;
    FileIO* io = FileIO::getInstance();
    writeFile("old.log", "before\n");
    for (int open = 0; open < 2; ++open) {
        for (const char* name : {"old.log", "new.log"}) {
            FileHandle* file = openUserFileForAppend(name, "a", nullptr);
            ASSERT_NE(nullptr, file) << name;
            io->printf(file, "run %d\n", open);
            io->close(file);
        }
    }
    EXPECT_EQ("before\nrun 0\nrun 1\n", readFile("old.log"));
    undoUserFileAppends();
    EXPECT_EQ("before\n", readFile("old.log"));
    EXPECT_FALSE(exists("new.log"));
}

} // namespace
