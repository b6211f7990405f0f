// Shared helpers of the help tests: help requests as the grammar delivers them,
// and the help command's console output.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "help/HelpCommand.h"
#include "help/ToolName.h"
#include "output/OutputSink.h"

// A parsed help line: command token 138, sub-token 1, one TOKEN_HELP_TAG option
// per keyword code. Owns the options, which the command itself does not free.
class HelpLine {
public:
    HelpLine() : command(new CmdObject()) {
        command->setTokenId(TOKEN_HELP_JQCLI);
        command->setSubTokenId(TOKEN_CPID_HELP);
        command->setNewSyntax(1);
    }
    explicit HelpLine(std::initializer_list<unsigned> codes) : HelpLine() {
        for (unsigned code : codes)
            tag(std::to_string(code));
    }
    HelpLine& tag(const std::string& value) { return option(TOKEN_HELP_TAG, value); }
    HelpLine& option(uint16_t key, const std::string& value) {
        options.emplace_back(new KeyValue(key, value));
        command->getKeyValueList()->pushBack(options.back().get());
        return *this;
    }
    CmdObject* get() const { return command.get(); }

private:
    std::unique_ptr<CmdObject> command;
    std::vector<std::unique_ptr<KeyValue>> options;
};

inline bool allRowsServed(unsigned int) {
    return true;
}

// Runs the help command on the line and returns what it printed.
inline std::string runHelp(const HelpLine& line, HelpCommandCheck check = allRowsServed) {
    HelpEngine engine(check);
    testing::internal::CaptureStdout();
    int result = engine.run(line.get());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, result);
    return out;
}

// The text with the tool name in place of every "%s".
inline std::string withToolName(const std::string& text) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", from)) {
        out += text.substr(from, at - from) + "kelvane";
        from = at + 2;
    }
    return out + text.substr(from);
}

inline std::string banner() {
    return "Kelvane CLI Version 007.0916.0000.0000 Apr 05, 2019\n\n";
}
