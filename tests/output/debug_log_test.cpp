#include <gtest/gtest.h>

#include <dirent.h>
#include <regex>
#include <set>
#include <sys/stat.h>

#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "tests/output/OutputTestSupport.h"

namespace {

using outtest::exists;
using outtest::readFile;
using outtest::writeFile;

std::set<std::string> filesHere() {
    std::set<std::string> names;
    DIR* dir = opendir(".");
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    closedir(dir);
    return names;
}

void writeSettings(const std::string& text, mode_t mode = 0644) {
    unlink("riduvodedav.ini");
    writeFile("riduvodedav.ini", text);
    chmod("riduvodedav.ini", mode);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The debug log holds these level-3 lines, in this order and no others.
void expectInfoLines(const std::vector<std::string>& expected) {
    std::vector<std::string> written = lines(readFile("kelvane.log"));
    ASSERT_EQ(expected.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        const std::string tail = "INFO      : " + expected[i];
        ASSERT_GE(written[i].size(), tail.size());
        EXPECT_EQ(tail, written[i].substr(written[i].size() - tail.size())) << written[i];
    }
}

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        DebugLogConfig::resetDefaults();
    }
    void TearDown() override { DebugLogConfig::resetDefaults(); }
    outtest::TempDir dir;
};

TEST_F(DebugLogTest, WithoutSettingsNothingIsWrittenOrRotated) {
    const std::string big(3 * 1024 * 1024, 'L');
    writeFile("kelvane.log", big);
    DebugLogConfig::readSettings();
    for (int level = 0; level <= 4; ++level)
        debugLog(level, "Entering Something::method %d", level);
    EXPECT_EQ((std::set<std::string>{"kelvane.log"}), filesHere());
    EXPECT_TRUE(readFile("kelvane.log") == big);

    outtest::TempDir empty;
    DebugLogConfig::readSettings();
    debugLog(1, "CRITICAL failure");
    EXPECT_TRUE(filesHere().empty());
}

TEST_F(DebugLogTest, SettingsParserHandlesBlanksCommentsAndCase) {
    writeSettings("# a comment line\n"
                  "   \n"
                  "\n"
                  "DEBUGLEVEL = 4 # trailing comment\n"
                  "debuglevel=1\n"
                  "=2\n"
                  "LOGFILENAME\t=\tmy.log=ignored\n"
                  "ROTATELOGSIZE=\n"
                  "ROTATELOGCOUNT==5\n"
                  "UNKNOWN=9\n");
    DebugLogConfig::readSettings();
    EXPECT_EQ(4, DebugLogConfig::getDebugLevel());
    EXPECT_STREQ("my.log", DebugLogConfig::getLogFileName());
    EXPECT_EQ(1024u * 1024u, DebugLogConfig::getRotateLogSize());
    EXPECT_EQ(5, DebugLogConfig::getRotateLogCount());

    DebugLogConfig::resetDefaults();
    writeSettings("DEBUGLEVEL=abc\nROTATELOGSIZE=2048\nLOGFILENAME=" + std::string(60, 'n') + "\n");
    DebugLogConfig::readSettings();
    EXPECT_EQ(0, DebugLogConfig::getDebugLevel());
    EXPECT_EQ(2048u * 1024u, DebugLogConfig::getRotateLogSize());
    EXPECT_STREQ("kelvane.log", DebugLogConfig::getLogFileName());

    // A line longer than the 255-byte reader arrives in pieces of its own.
    DebugLogConfig::resetDefaults();
    writeSettings(std::string(255, '#') + "DEBUGLEVEL=3\n" + "ROTATELOGCOUNT=7" + std::string(300, ' ') +
                  "\n");
    DebugLogConfig::readSettings();
    EXPECT_EQ(3, DebugLogConfig::getDebugLevel());
    EXPECT_EQ(7, DebugLogConfig::getRotateLogCount());
}

TEST_F(DebugLogTest, LevelFilterAndLineFormat) {
    writeSettings("DEBUGLEVEL=3\n");
    DebugLogConfig::readSettings();
    debugLog(1, "critical %d", 1);
    debugLog(2, "warning %s", "two");
    debugLog(3, "Entering JqCliRootCp::GivenDgsValid");
    debugLog(4, "not written");
    debugLog(7, "not written either");
    std::vector<std::string> written = lines(readFile("kelvane.log"));
    ASSERT_EQ(3u, written.size());
    const std::regex stamp("^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} "
                           "[0-9]{4} : (.*)$");
    const char* expected[] = {"CRITICAL  : critical 1", "WARNING   : warning two",
                              "INFO      : Entering JqCliRootCp::GivenDgsValid"};
    for (size_t i = 0; i < written.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(written[i], match, stamp)) << written[i];
        EXPECT_EQ(expected[i], match[1].str());
    }
}

// The exit line is written on every path out, with the status once one is recorded.
TEST_F(DebugLogTest, ScopeWritesEntryAndExitOnEveryPath) {
    writeSettings("DEBUGLEVEL=3\n");
    DebugLogConfig::readSettings();
    auto method = [](bool early) -> int {
        DebugScope scope("PdDataQmx::getState");
        if (early)
            return -1;
        return scope.exit(5);
    };
    method(true);
    method(false);
    expectInfoLines({"Entering PdDataQmx::getState", "Exiting PdDataQmx::getState",
                     "Entering PdDataQmx::getState", "Exiting PdDataQmx::getState retCode = 5"});
}

// The other forms: a class and method named apart, a method's own wording of
// its exit value, values on the entry line, and the methods that keep only
// their entry line or write none.
TEST_F(DebugLogTest, ScopeFormsKeepTheMethodsOwnTexts) {
    writeSettings("DEBUGLEVEL=3\n");
    DebugLogConfig::readSettings();
    { DebugScope scope(DebugScope::member, "AdapterDataQmx", "getseqNum"); }
    {
        DebugScope scope("AdapterDataQmx::getShowVersion");
        scope.exit(0, "  retcode = ");
    }
    { DebugScope scope("RmDataQmx::~RmDataQmx", " pdListPtr_=%lx count=%d", 0x10ul, 3); }
    {
        DebugScope scope("AdapterDataQmx::isSupportEnclExt", DebugScope::kEntryOnly);
        DebugScope quiet(DebugScope::member, "AdapterDataQmx", "isPCIESupported", DebugScope::kNone);
        quiet.exit(1);
    }
    expectInfoLines({"Entering AdapterDataQmx::getseqNum", "Exiting AdapterDataQmx::getseqNum",
                     "Entering AdapterDataQmx::getShowVersion",
                     "Exiting AdapterDataQmx::getShowVersion  retcode = 0",
                     "Entering RmDataQmx::~RmDataQmx pdListPtr_=10 count=3", "Exiting RmDataQmx::~RmDataQmx",
                     "Entering AdapterDataQmx::isSupportEnclExt"});
}

TEST_F(DebugLogTest, LongMessagesAreCut) {
    writeSettings("DEBUGLEVEL=4\n");
    DebugLogConfig::readSettings();
    debugLog(4, "%s", std::string(5000, 'z').c_str());
    std::string text = readFile("kelvane.log");
    EXPECT_EQ(std::string::npos, text.find(std::string(2048, 'z')));
    EXPECT_NE(std::string::npos, text.find(std::string(2047, 'z') + "\n"));
}

TEST_F(DebugLogTest, RotationOrderWithRotateLogCount) {
    writeSettings("ROTATELOGSIZE=0\nROTATELOGCOUNT=3\nLOGFILENAME=x.log\n");
    writeFile("x.log", "current");
    writeFile("x.log.1", "one");
    writeFile("x.log.2", "two");
    writeFile("x.log.3", "three");
    DebugLogConfig::readSettings();
    EXPECT_FALSE(exists("x.log"));
    EXPECT_EQ("current", readFile("x.log.1"));
    EXPECT_EQ("one", readFile("x.log.2"));
    EXPECT_EQ("two", readFile("x.log.3"));
    EXPECT_FALSE(exists("x.log.4"));

    // Missing backups are skipped; an empty log rotates with size limit 0.
    writeFile("x.log", "");
    unlink("x.log.2");
    DebugLogConfig::readSettings();
    EXPECT_EQ("", readFile("x.log.1"));
    EXPECT_EQ("current", readFile("x.log.2"));
    EXPECT_FALSE(exists("x.log.3"));
}

TEST_F(DebugLogTest, SmallCountsKeepOneBackup) {
    for (const char* count : {"1", "0", "-2"}) {
        DebugLogConfig::resetDefaults();
        writeSettings(std::string("ROTATELOGSIZE=0\nROTATELOGCOUNT=") + count + "\n");
        writeFile("kelvane.log", std::string("log ") + count);
        DebugLogConfig::readSettings();
        EXPECT_EQ(std::string("log ") + count, readFile("kelvane.log.1")) << count;
        EXPECT_FALSE(exists("kelvane.log"));
        EXPECT_FALSE(exists("kelvane.log.2"));
    }
}

TEST_F(DebugLogTest, RotationThreshold) {
    writeSettings("ROTATELOGSIZE=2048\n");
    writeFile("kelvane.log", std::string(2097151, 'a'));
    DebugLogConfig::readSettings();
    EXPECT_TRUE(exists("kelvane.log"));
    EXPECT_FALSE(exists("kelvane.log.1"));
    writeFile("kelvane.log", std::string(2097152, 'a'));
    DebugLogConfig::readSettings();
    EXPECT_FALSE(exists("kelvane.log"));
    EXPECT_TRUE(exists("kelvane.log.1"));
}

TEST_F(DebugLogTest, UnsafeSettingsFileIsIgnored) {
    writeSettings("DEBUGLEVEL=4\nROTATELOGSIZE=0\n", 0666);
    writeFile("kelvane.log", "keep");
    DebugLogConfig::readSettings();
    EXPECT_EQ(0, DebugLogConfig::getDebugLevel());
    EXPECT_EQ("keep", readFile("kelvane.log"));

    writeSettings("DEBUGLEVEL=4\n", 0620);
    DebugLogConfig::readSettings();
    EXPECT_EQ(0, DebugLogConfig::getDebugLevel());

    mkdir("dir.ini", 0755);
    rename("dir.ini", "riduvodedav.ini.dir");
    unlink("riduvodedav.ini");
    mkdir("riduvodedav.ini", 0755);
    DebugLogConfig::readSettings();
    EXPECT_EQ(0, DebugLogConfig::getDebugLevel());
    rmdir("riduvodedav.ini");

    if (geteuid() == 0) {
        writeSettings("DEBUGLEVEL=4\n", 0644);
        ASSERT_EQ(0, chown("riduvodedav.ini", 65534, 65534));
        DebugLogConfig::readSettings();
        EXPECT_EQ(0, DebugLogConfig::getDebugLevel());
    }

    writeSettings("DEBUGLEVEL=4\n", 0600);
    DebugLogConfig::readSettings();
    EXPECT_EQ(4, DebugLogConfig::getDebugLevel());
}

TEST_F(DebugLogTest, LogSymlinksAreNeverFollowed) {
    writeFile("target.txt", "precious");
    ASSERT_EQ(0, symlink("target.txt", "kelvane.log"));
    writeSettings("DEBUGLEVEL=4\nROTATELOGSIZE=0\n");
    DebugLogConfig::readSettings();
    debugLog(1, "must not reach the target");
    EXPECT_EQ("precious", readFile("target.txt"));
    struct stat info;
    ASSERT_EQ(0, lstat("kelvane.log", &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_FALSE(exists("kelvane.log.1"));
}

TEST_F(DebugLogTest, LogOfSomeoneElseOrAFifoIsNeitherWrittenNorRotated) {
    writeSettings("DEBUGLEVEL=4\nROTATELOGSIZE=0\n");
    writeFile("kelvane.log", "shared");
    chmod("kelvane.log", 0666);
    DebugLogConfig::readSettings();
    debugLog(1, "must not be appended");
    EXPECT_EQ("shared", readFile("kelvane.log"));
    EXPECT_FALSE(exists("kelvane.log.1"));

    if (geteuid() == 0) {
        chmod("kelvane.log", 0644);
        ASSERT_EQ(0, chown("kelvane.log", 65534, 65534));
        DebugLogConfig::readSettings();
        debugLog(1, "must not be appended");
        EXPECT_EQ("shared", readFile("kelvane.log"));
        EXPECT_FALSE(exists("kelvane.log.1"));
    }

    unlink("kelvane.log");
    ASSERT_EQ(0, mkfifo("kelvane.log", 0644));
    DebugLogConfig::readSettings(); // the size probe of the rotation must not wait for a writer
    debugLog(1, "must not wait for a reader");
    struct stat info;
    ASSERT_EQ(0, lstat("kelvane.log", &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(exists("kelvane.log.1"));
}

TEST_F(DebugLogTest, TheSingletonIsOneObject) {
    EXPECT_EQ(DebugLogConfig::getInstance(), DebugLogConfig::getInstance());
}

} // namespace
