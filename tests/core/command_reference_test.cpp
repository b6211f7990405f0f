// The command reference (docs/commands.md) against the registration table:
// every processor of the table has a row whose first cell names its class,
// and every row names a processor the table holds, so that neither a new
// processor nor a removed one leaves the reference behind.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/Registration.h"
#include "tests/support/Support.h"

namespace {

// The class names in the first cell of the reference's table rows.
std::set<std::string> documentedProcessors(const std::string& text) {
    static const std::regex row(R"(^\|\s*`(\w+)`\s*\|)");
    std::set<std::string> names;
    std::istringstream lines(text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, row))
            names.insert(m[1]);
    }
    return names;
}

TEST(CommandReference, NamesEveryProcessorOfTheTableAndNoOther) {
    std::string text = support::readFile(support::sourceDir() + "/docs/commands.md");
    ASSERT_FALSE(text.empty()) << "docs/commands.md not read";
    std::set<std::string> documented = documentedProcessors(text);

    ProcessorTable table = processorTable();
    std::set<std::string> registered;
    for (size_t i = 0; i < table.count; ++i)
        registered.insert(table.rows[i].className);
    ASSERT_GT(registered.size(), 50u);

    for (const std::string& name : registered)
        EXPECT_EQ(documented.count(name), 1u) << name << " has no row in docs/commands.md";
    for (const std::string& name : documented)
        EXPECT_EQ(registered.count(name), 1u)
            << name << " is in docs/commands.md but not in the registration table";
}

} // namespace
