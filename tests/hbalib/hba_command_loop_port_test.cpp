// The command loop both HBA libraries' entry points run, over a kind made up
// by the test: the order of its steps (admission, initialisation gate,
// validation, the controller's lock, the check under the lock, the row), that
// the lock taken is always given back, and the lines it writes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hbalib/port/HbaCommandLoop.h"
#include "hbalib/port/HbaFwRevList.h"
#include "hbalib/port/HbaScope.h"

namespace {

std::vector<std::string> gTrace, gDebug, gSteps;
uint32_t gInitialised, gAdmit, gValidate, gLock, gHeld;
pthread_mutex_t gMutex = PTHREAD_MUTEX_INITIALIZER;

void traceLine(const char* line) {
    gTrace.push_back(line);
}
void debugLine(const char* line) {
    gDebug.push_back(line);
}

bool gWriting = true;
bool writing() {
    return gWriting;
}

// A kind whose lines are kept; it sends nothing.
class FakeKind final : public HbaKind {
public:
    HbaKindId id() const override { return HbaKindId::It; }
    const char* name() const override { return "T"; }
    uint32_t sendMpi(HbaMpiRequest*) const override { return 0; }
    uint32_t driverPassThru(uint32_t, uint32_t, void*, uint32_t) const override { return 0; }
    void traceLine(const char* line) const override { ::traceLine(line); }
    void debugLine(const char* line) const override { ::debugLine(line); }
    uint32_t uploadPiece() const override { return 0; }
    const char* iocStatusText(uint32_t) const override { return ""; }
    bool writing() const override { return ::writing(); }
};

const FakeKind kKind{};

uint32_t served(QV_LIB_CMD_PARAM* plcp) {
    gSteps.push_back("run " + std::to_string(plcp->cmdType) + "/" + std::to_string(plcp->cmd));
    return 0;
}
// A command that runs a piece of the shared core, which has no kind of its own.
uint32_t sharedCore(QV_LIB_CMD_PARAM*) {
    HbaFwRevPrune(nullptr, 0, nullptr, 0);
    return 0;
}
uint32_t throws(QV_LIB_CMD_PARAM*) {
    throw std::runtime_error("handler");
}

const HbaCommandRow kRows[] = {
    HbaRow(QV_SYSTEM_CMD_TYPE, QV_INIT_LIB, &served),
    HbaRow(QV_SYSTEM_CMD_TYPE, QV_GET_LIB_VERSION, &served),
    HbaRow(QV_SYSTEM_CMD_TYPE, QV_GET_CTRL_LIST, &served),
    HbaRow(QV_SYSTEM_CMD_TYPE, 30, &sharedCore),
    {1, 10, 12, &served},
    HbaRow(1, 20, &throws),
    HbaRow(1, 21, &HbaSized<8, &served>),
    HbaRow(1, 22, &HbaAnswer<0x8119>),
};

uint32_t admit(const QV_LIB_CMD_PARAM*) {
    gSteps.push_back("admit");
    return gAdmit;
}
uint32_t validate(QV_LIB_CMD_PARAM*) {
    gSteps.push_back("validate");
    return gValidate;
}
uint32_t lockCtrl(const QV_LIB_CMD_PARAM*, pthread_mutex_t** lock) {
    gSteps.push_back("lock");
    if (gLock != 0)
        return gLock;
    *lock = &gMutex;
    return 0;
}
void unlockCtrl(pthread_mutex_t* lock) {
    EXPECT_EQ(lock, &gMutex);
    gSteps.push_back("unlock");
}
uint32_t held(const QV_LIB_CMD_PARAM*) {
    gSteps.push_back("held");
    return gHeld;
}

// A command set whose steps are recorded.
class FakeCommandSet final : public HbaCommandSet {
public:
    explicit FakeCommandSet(bool catchAll) : catchAll_(catchAll) {}
    const HbaKind& kind() const override { return kKind; }
    const char* entryName() const override { return "Entry"; }
    const HbaCommandRow* rows() const override { return kRows; }
    size_t rowCount() const override { return sizeof(kRows) / sizeof(kRows[0]); }
    bool initialised() const override { return gInitialised != 0; }
    uint8_t versionBeforeInit() const override { return QV_GET_LIB_VERSION; }
    uint32_t admit(const QV_LIB_CMD_PARAM* plcp) const override { return ::admit(plcp); }
    uint32_t validate(QV_LIB_CMD_PARAM* plcp) const override { return ::validate(plcp); }
    uint32_t lockCtrl(const QV_LIB_CMD_PARAM* plcp, pthread_mutex_t** lock) const override {
        return ::lockCtrl(plcp, lock);
    }
    void unlockCtrl(pthread_mutex_t* lock) const override { ::unlockCtrl(lock); }
    uint32_t held(const QV_LIB_CMD_PARAM* plcp) const override { return ::held(plcp); }
    bool catchAll() const override { return catchAll_; }

private:
    bool catchAll_;
};

FakeCommandSet commandSet(bool catchAll) {
    return FakeCommandSet(catchAll);
}

struct Case {
    const char* name;
    uint32_t initialised, admit, validate, lock, held;
    uint8_t type, cmd;
    uint32_t dataSize;
    uint32_t answer;
    std::vector<std::string> steps;
};

TEST(HbaCommandLoop, StepsInOrderAndTheLockIsGivenBack) {
    const std::vector<Case> cases = {
        {"a library command", 1, 0, 0, 0, 0, 0, QV_GET_CTRL_LIST, 0, 0, {"admit", "validate", "run 0/3"}},
        {"init before initialisation", 0, 0, 0, 0, 0, 0, QV_INIT_LIB, 0, 0, {"admit", "validate", "run 0/0"}},
        {"the kind's version before initialisation",
         0,
         0,
         0,
         0,
         0,
         0,
         QV_GET_LIB_VERSION,
         0,
         0,
         {"admit", "validate", "run 0/4"}},
        {"another library command before initialisation",
         0,
         0,
         0,
         0,
         0,
         0,
         QV_GET_CTRL_LIST,
         0,
         0x801A,
         {"admit"}},
        {"a controller command before initialisation", 0, 0, 0, 0, 0, 1, 10, 0, 0x801A, {"admit"}},
        {"the admission answers first", 0, 0x7115, 0, 0, 0, 0, QV_INIT_LIB, 0, 0x7115, {"admit"}},
        {"a refused validation", 1, 0, 0x800A, 0, 0, 1, 10, 0, 0x800A, {"admit", "validate"}},
        {"a controller command in a range",
         1,
         0,
         0,
         0,
         0,
         1,
         12,
         0,
         0,
         {"admit", "validate", "lock", "held", "run 1/12", "unlock"}},
        {"past the range", 1, 0, 0, 0, 0, 1, 13, 0, 0x800E, {"admit", "validate", "lock", "held", "unlock"}},
        {"an unknown type", 1, 0, 0, 0, 0, 9, 10, 0, 0x800E, {"admit", "validate", "lock", "held", "unlock"}},
        {"the lock refuses", 1, 0, 0, 0x8027, 0, 1, 10, 0, 0x8027, {"admit", "validate", "lock"}},
        {"the check under the lock refuses",
         1,
         0,
         0,
         0,
         0x800E,
         1,
         10,
         0,
         0x800E,
         {"admit", "validate", "lock", "held", "unlock"}},
        {"a short record", 1, 0, 0, 0, 0, 1, 21, 7, 0x800C, {"admit", "validate", "lock", "held", "unlock"}},
        {"a record of the least size",
         1,
         0,
         0,
         0,
         0,
         1,
         21,
         8,
         0,
         {"admit", "validate", "lock", "held", "run 1/21", "unlock"}},
        {"a fixed answer", 1, 0, 0, 0, 0, 1, 22, 0, 0x8119, {"admit", "validate", "lock", "held", "unlock"}},
        {"a handler that throws",
         1,
         0,
         0,
         0,
         0,
         1,
         20,
         0,
         0x800E,
         {"admit", "validate", "lock", "held", "unlock"}},
    };
    const FakeCommandSet set = commandSet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSteps.clear();
        gInitialised = c.initialised, gAdmit = c.admit, gValidate = c.validate, gLock = c.lock,
        gHeld = c.held;
        QV_LIB_CMD_PARAM plcp = {};
        plcp.cmdType = c.type;
        plcp.cmd = c.cmd;
        plcp.dataSize = c.dataSize;
        EXPECT_EQ(HbaProcessLibCommand(set, &plcp), c.answer);
        EXPECT_EQ(gSteps, c.steps);
    }
    EXPECT_EQ(HbaProcessLibCommand(set, nullptr), 0x800Bu);
}

TEST(HbaCommandLoop, EntryAndExitLinesAndTheCatchLineGoToTheKindsSinks) {
    gTrace.clear(), gDebug.clear();
    gInitialised = 1, gAdmit = gValidate = gLock = gHeld = 0;
    QV_LIB_CMD_PARAM plcp = {};
    plcp.cmdType = 1;
    plcp.cmd = 20;
    plcp.ctrlId = 0x10;
    EXPECT_EQ(HbaProcessLibCommand(commandSet(true), &plcp), 0x800Eu);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Entering Entry", "Exiting Entry"}));
    EXPECT_EQ(gDebug,
              (std::vector<std::string>{"Entry: Global Catch Hit!!! ctrlId 0x10, cmdType 0x1, cmd 0x14 \n"}));
}

// While the kind writes no lines (debug level 0) none is handed to a sink;
// the answer is the same.
TEST(HbaCommandLoop, NoLineReachesASinkWhileTheKindWritesNone) {
    gTrace.clear(), gDebug.clear();
    gInitialised = 1, gAdmit = gValidate = gLock = gHeld = 0;
    QV_LIB_CMD_PARAM plcp = {};
    plcp.cmdType = 1;
    plcp.cmd = 20;
    plcp.ctrlId = 0x10;
    gWriting = false;
    uint32_t status = HbaProcessLibCommand(commandSet(true), &plcp);
    gWriting = true;
    EXPECT_EQ(status, 0x800Eu);
    EXPECT_TRUE(gTrace.empty());
    EXPECT_TRUE(gDebug.empty());
}

// The shared core writes into the sinks of the kind whose command runs it,
// and off a command's thread into none.
TEST(HbaCommandLoop, TheSharedCoreTracesIntoTheCallingKindsSink) {
    gTrace.clear(), gDebug.clear();
    gInitialised = 1, gAdmit = gValidate = gLock = gHeld = 0;
    QV_LIB_CMD_PARAM plcp = {};
    plcp.cmdType = QV_SYSTEM_CMD_TYPE;
    plcp.cmd = 30;
    EXPECT_EQ(HbaProcessLibCommand(commandSet(false), &plcp), 0u);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Entering Entry", "Entering HbaFwRevPrune",
                                                "Exiting HbaFwRevPrune", "Exiting Entry"}));
    EXPECT_EQ(HbaCallingKind(), nullptr);
    gTrace.clear();
    HbaFwRevPrune(nullptr, 0, nullptr, 0);
    EXPECT_TRUE(gTrace.empty());
}

} // namespace
