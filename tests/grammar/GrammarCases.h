// Tables of command lines for the grammar tests: what a line parses into (command
// token, sub-token, output options and every option in order) or the exact text
// of its refusal. Lines are written as the command core hands them over:
// normalised, ending in a blank.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeRunner.h"
#include "grammar/TokenCodes.h"

// One option as the probe prints it, "key:value".
inline std::string O(unsigned key, const std::string& value = "") {
    return std::to_string(key) + ":" + value;
}
inline std::string O(unsigned key, long long value) {
    return O(key, std::to_string(value));
}
inline std::string O(unsigned key, int value) {
    return O(key, static_cast<long long>(value));
}

const std::string kCtrl0 = O(TOKEN_OBJ_CONTROLLER, "0");

struct Parsed {
    std::string line;
    unsigned cmd;
    unsigned sub;
    std::vector<std::string> options;
    unsigned output = 2;
    unsigned page = 0;
};

inline void expectParsed(const Parsed& c) {
    SCOPED_TRACE(c.line);
    ProbeParse p = probeParse(c.line);
    EXPECT_EQ(p.messages, "");
    EXPECT_EQ(p.pass, "new");
    EXPECT_EQ(p.cmd, c.cmd);
    EXPECT_EQ(p.sub, c.sub);
    EXPECT_EQ(p.output, c.output);
    EXPECT_EQ(p.page, c.page);
    EXPECT_EQ(p.options, c.options);
}

inline void expectAllParsed(const std::vector<Parsed>& cases) {
    for (const Parsed& c : cases)
        expectParsed(c);
}

// Every table of accepted lines, as the test files register them while the test
// program loads: the keyword coverage test reads them all.
struct AcceptedTable {
    const char* name; // "file:function"
    std::vector<Parsed> (*lines)();
};

inline std::vector<AcceptedTable>& acceptedTables() {
    static std::vector<AcceptedTable> tables;
    return tables;
}

struct AcceptedTableRegistration {
    AcceptedTableRegistration(const char* name, std::vector<Parsed> (*lines)()) {
        acceptedTables().push_back({name, lines});
    }
};

// Defines a function returning a table of accepted lines and registers it:
//   ACCEPTED_LINES(DisplayLines) { return {{"/ c 0 show ", ...}, ...}; }
#define ACCEPTED_LINES(function)                                                                             \
    static std::vector<Parsed> function();                                                                   \
    static const AcceptedTableRegistration function##Registration(__FILE__ ":" #function, function);         \
    static std::vector<Parsed> function()

struct Failed {
    std::string line;
    std::string message; // as printed, without the blank line before and after
};

inline void expectFailed(const Failed& c) {
    SCOPED_TRACE(c.line);
    ProbeParse p = probeParse(c.line);
    EXPECT_EQ(p.pass, "none");
    EXPECT_EQ(p.messages, "\n" + c.message + "\n\n");
}

inline void expectAllFailed(const std::vector<Failed>& cases) {
    for (const Failed& c : cases)
        expectFailed(c);
}

// Options with one key and the values from..to (ascending or descending).
inline std::vector<std::string> optionRun(unsigned key, int from, int to) {
    std::vector<std::string> run;
    for (int n = from;; n += from <= to ? 1 : -1) {
        run.push_back(O(key, n));
        if (n == to)
            break;
    }
    return run;
}

// The concatenation of option lists.
inline std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
