// The registration table against what it describes: every command code that the
// grammar can set has a row (or is declared as served by no processor), every
// processor class of the tree has a row, and every row's mark is what the three
// registration functions leave in the registries.
//
// The grammar's codes come from its sources at build time: GrammarCommandCodes.cmake
// lists every TOKEN_CPID_ name written in the new-syntax rule files
// (grammar/new/*.y) and in the action helpers (grammar/GrammarActions.cpp),
// leaving out the %token declarations, which name every code the grammar knows
// whether a rule sets it or not. A new rule that sets a new code therefore shows
// here at the next build, without a line of this test changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/ParseResults.h"
#include "core/Registration.h"
#include "dispatch/CommandProcessor.h"
#include "dispatch/CpController.h"
#include "dispatch/CpRegistry.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "tests/support/Support.h"

namespace {

const uint16_t kGrammarCodes[] = {
#include "GrammarCommandCodes.inc"
};

std::vector<ProcessorRow> allRows() {
    ProcessorTable table = processorTable();
    return std::vector<ProcessorRow>(table.rows, table.rows + table.count);
}

std::vector<uint16_t> codesOf(const CodeList& list) {
    return std::vector<uint16_t>(list.codes, list.codes + list.count);
}

bool lists(const ProcessorRow& row, uint16_t code) {
    std::vector<uint16_t> codes = codesOf(row.codes);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The codes that no sub-command row lists and that are not declared as served
// by no processor.
std::vector<uint16_t> codesWithoutRow(const std::vector<uint16_t>& codes,
                                      const std::vector<ProcessorRow>& rows) {
    std::vector<uint16_t> unserved = codesOf(codesWithoutProcessor());
    std::vector<uint16_t> missing;
    for (uint16_t code : codes) {
        bool listed = std::find(unserved.begin(), unserved.end(), code) != unserved.end();
        for (const ProcessorRow& row : rows)
            listed = listed || (row.registry == ProcessorRegistry::SubCommand && lists(row, code));
        if (!listed)
            missing.push_back(code);
    }
    return missing;
}

std::vector<uint16_t> grammarCodes() {
    return std::vector<uint16_t>(std::begin(kGrammarCodes), std::end(kGrammarCodes));
}

TEST(RegistrationTable, EveryCommandCodeOfTheGrammarHasARow) {
    std::vector<uint16_t> codes = grammarCodes();
    // The scan found the rules' codes, and not the codes only declared.
    EXPECT_GT(codes.size(), 90u);
    EXPECT_NE(std::find(codes.begin(), codes.end(), TOKEN_CPID_ADD_VD), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), TOKEN_CPID_HELP), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), TOKEN_CPID_CREATE_VD), codes.end());

    EXPECT_EQ(codesWithoutRow(codes, allRows()), std::vector<uint16_t>());
}

TEST(RegistrationTable, ACodeWithoutRowIsFound) {
    // The grammar's codes against the table less one row.
    std::vector<ProcessorRow> rows = allRows();
    rows.erase(
        std::remove_if(rows.begin(), rows.end(),
                       [](const ProcessorRow& row) { return std::string(row.className) == "ShowVdInfoCp"; }),
        rows.end());
    EXPECT_EQ(codesWithoutRow(grammarCodes(), rows), std::vector<uint16_t>{TOKEN_CPID_SHOW_VD_INFO});
    // A made list holding a code that no row serves; a verb row's code is no
    // sub-command row (TOKEN_COMPARE is a verb and a sub-token of ITtestCp).
    std::vector<uint16_t> made = {TOKEN_CPID_ADD_VD, TOKEN_CPID_CREATE_VD, TOKEN_COMPARE, TOKEN_SHOW};
    EXPECT_EQ(codesWithoutRow(made, allRows()), (std::vector<uint16_t>{TOKEN_CPID_CREATE_VD, TOKEN_SHOW}));
}

TEST(RegistrationTable, CodesServedByNoProcessorAreSetByTheGrammarAndInNoRow) {
    std::vector<uint16_t> grammar = grammarCodes();
    std::vector<ProcessorRow> rows = allRows();
    registerVersionProcessor();
    registerHbaProcessors();
    registerRaidProcessors();
    for (uint16_t code : codesOf(codesWithoutProcessor())) {
        EXPECT_NE(std::find(grammar.begin(), grammar.end(), code), grammar.end()) << code;
        for (const ProcessorRow& row : rows)
            EXPECT_FALSE(lists(row, code)) << code << " " << row.className;
        EXPECT_TRUE(CpSubRegistry::getInstance()->isEmpty(code)) << code;
    }
}

TEST(RegistrationTable, RowsAgreeWithTheirClasses) {
    std::vector<ProcessorRow> rows = allRows();
    int next[3] = {0, 1, 1}; // numbers from 0 (version), 1 (HBA set), 1 (RAID set)
    int counts[3] = {0, 0, 0};
    for (const ProcessorRow& row : rows) {
        SCOPED_TRACE(row.className);
        int set = static_cast<int>(row.set);
        EXPECT_EQ(row.number, next[set]++);
        ++counts[set];
        EXPECT_GT(row.codes.count, 0);
        EXPECT_EQ(row.createInstance == nullptr, row.mark == ProcessorMark::NotBuilt);
        std::vector<uint16_t> codes = codesOf(row.codes);
        EXPECT_EQ(std::set<uint16_t>(codes.begin(), codes.end()).size(), codes.size())
            << "a code listed twice";
    }
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 19);
    EXPECT_EQ(counts[2], 64);
}

struct TypedController : CpController {
    explicit TypedController(int t) : CpController(nullptr, nullptr), type(t) {}
    int getType() override { return type; }
    int type;
};

// What the registries make for a code and a controller type once every set has
// run: the first built row, in registration order, that lists the code and whose
// class accepts the type (verbs are always asked with type 0).
const ProcessorRow* expectedRow(const std::vector<ProcessorRow>& rows, ProcessorRegistry registry,
                                uint16_t code, uint16_t type) {
    for (const ProcessorRow& row : rows) {
        if (row.mark != ProcessorMark::Built || row.registry != registry || !lists(row, code))
            continue;
        CommandProcessor* probe = row.createInstance(type);
        delete probe;
        if (probe)
            return &row;
    }
    return nullptr;
}

TEST(RegistrationTable, EveryMarkIsWhatIsRegistered) {
    std::vector<ProcessorRow> rows = allRows();
    registerVersionProcessor();
    registerHbaProcessors();
    registerRaidProcessors();
    std::set<std::pair<ProcessorRegistry, uint16_t>> codes;
    for (const ProcessorRow& row : rows)
        for (uint16_t code : codesOf(row.codes))
            codes.insert({row.registry, code});

    for (const auto& entry : codes) {
        ProcessorRegistry registry = entry.first;
        uint16_t code = entry.second;
        for (uint16_t type : {uint16_t(0), uint16_t(7), uint16_t(15)}) {
            SCOPED_TRACE("code " + std::to_string(code) + " type " + std::to_string(type));
            TypedController controller(type);
            CmdObject command;
            command.setTokenId(code);
            command.setSubTokenId(code);
            CommandProcessor* made =
                registry == ProcessorRegistry::Verb
                    ? CpRegistry::getInstance()->createProcessor(&controller, &command)
                    : CpSubRegistry::getInstance()->createProcessor(&controller, &command);
            uint16_t askedType = registry == ProcessorRegistry::Verb ? 0 : type;
            const ProcessorRow* row = expectedRow(rows, registry, code, askedType);
            if (!row) {
                EXPECT_EQ(made, nullptr);
            } else {
                CommandProcessor* expected = row->createInstance(askedType);
                ASSERT_NE(made, nullptr) << row->className;
                const CommandProcessor& madeRef = *made;
                const CommandProcessor& expectedRef = *expected;
                EXPECT_TRUE(typeid(madeRef) == typeid(expectedRef)) << row->className;
                delete expected;
            }
            delete made;
        }
    }
}

TEST(RegistrationTable, ClassesMarkedUnsupportedAnswerSo) {
    for (const ProcessorRow& row : allRows()) {
        if (row.mark != ProcessorMark::AnswersUnsupported)
            continue;
        SCOPED_TRACE(row.className);
        CommandProcessor* processor = row.createInstance(row.set == ProcessorSet::Hba ? 15 : 7);
        ASSERT_NE(processor, nullptr);
        CmdObject command;
        CommandContext context(nullptr, command);
        gReplyPrinted = 0; // one reply per command: each processor here is a command of its own
        testing::internal::CaptureStdout();
        int status = processor->process(context);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(status, 0);
        EXPECT_NE(out.find("Un-supported command"), std::string::npos) << out;
        delete processor;
    }
}

// The processor classes of the tree: the classes of the headers under commands/
// and dispatch/ that derive from CommandProcessor, directly or through others,
// and from which no class derives (a class others derive from is their frame).
std::set<std::string> processorClassesOfTheTree() {
    std::map<std::string, std::string> baseOf;
    const std::regex declaration("class (\\w+)(?: final)? : public (\\w+)");
    for (const char* folder : {"/commands", "/dispatch"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(support::sourceDir() + folder)) {
            if (entry.path().extension() != ".h")
                continue;
            std::string text = support::readFile(entry.path().string());
            for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
                baseOf[(*it)[1]] = (*it)[2];
        }
    }
    std::set<std::string> bases;
    for (const auto& entry : baseOf)
        bases.insert(entry.second);
    std::set<std::string> names;
    for (const auto& entry : baseOf) {
        std::string at = entry.first;
        for (int depth = 0; depth < 16 && baseOf.count(at); ++depth)
            at = baseOf[at];
        if (at == "CommandProcessor" && !bases.count(entry.first))
            names.insert(entry.first);
    }
    return names;
}

TEST(RegistrationTable, EveryProcessorClassHasARowMarkedWithIt) {
    std::set<std::string> classes = processorClassesOfTheTree();
    // The scan reads the tree and finds classes at every depth, and no frame.
    EXPECT_GT(classes.count("AddVDCp"), 0u);
    EXPECT_GT(classes.count("PauseDrvOps"), 0u);
    EXPECT_GT(classes.count("AppVersionCp"), 0u);
    EXPECT_EQ(classes.count("DriveLoopCp"), 0u);
    std::vector<ProcessorRow> rows = allRows();
    for (const std::string& name : classes) {
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const ProcessorRow& r) { return r.className == name; });
        ASSERT_NE(row, rows.end()) << name << " has no row";
        EXPECT_NE(row->mark, ProcessorMark::NotBuilt) << name;
    }
    for (const ProcessorRow& row : rows) {
        if (row.mark == ProcessorMark::NotBuilt) {
            EXPECT_EQ(classes.count(row.className), 0u) << row.className << " exists but is marked not built";
        }
    }
}

} // namespace
