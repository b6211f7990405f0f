#include <gtest/gtest.h>

#include <string>

#include "base/Globals.h"
#include "core/TrevokManager.h"

namespace {

std::string normalize(const std::string& line, bool help) {
    uint8_t saved = gHelpMode;
    gHelpMode = help ? 1 : 0;
    std::string out;
    TrevokManager::getInstance()->normalizeCommandLine(line.c_str(), out);
    gHelpMode = saved;
    return out;
}

TEST(Normalize, ObjectPathsAndHelpMasking) {
    struct {
        const char* line;
        bool help;
        const char* expected;
    } cases[] = {
        {"/c0/d1 show all ", false, "/ c 0/ d 1 show all "},
        {"/c0/e252/s3 show ", false, "/ c 0/ e 252/ s 3 show "},
        {"/c0/d1 help ", true, "/ cx/ dx help "},
        {"/c12 ", true, "/ cx "},
        {"/c0/e252/s10 show ", true, "/ cx/ ex/ sx show "},
        {"/call show ", false, "/ call show "},
        {"/C0/V1 show ", false, "/ C 0/ V 1 show "},
        {"/c0 download file=/tmp/fw.rom ", false, "/ c 0 download file=/tmp/fw.rom "},
        {"/c0 download file /tmp/fw.rom ", false, "/ c 0 download file / tmp/ fw.rom "},
        {"-v ", false, "-v "},
        {"pleh ? ", false, "pleh ? "},
        {"/c0 -f /x/y ", false, "/c0 -f /x/y "}, // a line with " -f " passes unchanged
        {"\\c1 show ", false, "\\ c 1 show "},
        {"/c0/v12 set wrcache=wt ", true, "/ cx/ vx set wrcache=wt "},
    };
    for (auto& c : cases)
        EXPECT_EQ(normalize(c.line, c.help), c.expected) << c.line;
}

TEST(Normalize, ManySlashesDoNotOverrun) {
    std::string line;
    for (int i = 0; i < 500; ++i)
        line += "/c1";
    line += " show ";
    std::string out = normalize(line, false);
    EXPECT_EQ(out.size(), line.size() + 1000u); // a blank after each slash and after each letter
    EXPECT_EQ(out.substr(0, 8), "/ c 1/ c");
}

} // namespace
