// Matching a help request against the table: every requested code but the
// asterisk must be a keyword of the row, and a request that singles out one row
// turns into a request for detail.
#include <string>
#include <vector>

#include "HelpTestSupport.h"

namespace {

HelpKeywordList request(std::initializer_list<unsigned> codes) {
    HelpKeywordList list;
    for (unsigned code : codes)
        list.pushBack(code);
    return list;
}

std::vector<unsigned> codes(const HelpKeywordList& list) {
    std::vector<unsigned> out;
    for (HelpKeywordList::Iterator it = list.begin(); !it.isEnd(); it.next())
        out.push_back(it.value());
    return out;
}

std::vector<uint32_t> matchingRows(HelpEngine& engine, const HelpKeywordList& req) {
    std::vector<uint32_t> out;
    const HelpEntry* rows = engine.getHelpTable();
    for (uint32_t i = 0; rows && i < engine.getHelpTableLength(); ++i)
        if (!engine.isEntryHidden(rows[i]) && HelpEngine::matchEntry(req, rows[i]))
            out.push_back(i);
    return out;
}

} // namespace

struct MatchCase {
    const char* what;
    std::initializer_list<unsigned> request;
    size_t matches;                        // rows matched before the detail choice
    std::initializer_list<unsigned> after; // the request after the detail choice
    size_t matchesAfter;                   // rows matched then
};

TEST(HelpMatcher, TableOfRequests) {
    const MatchCase cases[] = {
        {"empty request: every row", {}, 709, {}, 709},
        {"syntax marker alone: every syntax row and the note", {753}, 353, {753}, 353},
        {"detailed marker alone: every detailed row and the note", {752}, 357, {752}, 357},
        {"/cx show maintenance: one syntax row, switched to detail",
         {789, 757, 738, 753},
         1,
         {789, 757, 738, 752},
         1},
        {"the order of the codes does not matter", {738, 753, 789, 757}, 1, {738, 752, 789, 757}, 1},
        {"duplicates do not matter", {789, 789, 757, 738, 753}, 1, {789, 789, 757, 738, 752}, 1},
        {"/cx/ex show: four syntax rows, no switch", {790, 757, 753}, 4, {790, 757, 753}, 4},
        {"/cx/ex show it: one row for adapters, none once detailed",
         {790, 757, 750, 753},
         1,
         {790, 757, 750, 752},
         0},
        {"the asterisk is skipped", {557, 790, 757, 753}, 4, {557, 790, 757, 753}, 4},
        {"the asterisk and the marker match like the marker", {557, 753}, 353, {557, 753}, 353},
        {"it restricts to adapter rows", {750, 753}, 52, {750, 753}, 52},
        {"help alone matches only the note and stays on it", {137, 753}, 1, {137, 752}, 1},
        {"no marker: syntax and detailed rows alike", {792, 758, 555}, 2, {792, 758, 555}, 2},
        {"a code that no row holds", {0, 753}, 0, {0, 753}, 0},
        {"a detailed request that singles out one row keeps its marker",
         {789, 757, 738, 752},
         1,
         {789, 757, 738, 752},
         1},
    };
    HelpEngine engine(allRowsServed);
    for (const MatchCase& c : cases) {
        HelpKeywordList req = request(c.request);
        EXPECT_EQ(c.matches, matchingRows(engine, req).size()) << c.what;
        engine.selectDetailedHelp(req);
        EXPECT_EQ(std::vector<unsigned>(c.after), codes(req)) << c.what;
        EXPECT_EQ(c.matchesAfter, matchingRows(engine, req).size()) << c.what;
    }
}

TEST(HelpMatcher, OnlyTheFirstSyntaxMarkerIsReplaced) {
    HelpEngine engine(allRowsServed);
    engine.getHelpTable();
    // Matches only the note, which holds both markers.
    HelpKeywordList req = request({753, 137, 753});
    engine.selectDetailedHelp(req);
    EXPECT_EQ(std::vector<unsigned>({752, 137, 753}), codes(req));
    EXPECT_TRUE(HelpEngine::isDetailedRequest(req));
    EXPECT_FALSE(HelpEngine::isDetailedRequest(request({789, 753})));
}

namespace {
bool setVdPropertyNotServed(unsigned int command) {
    return command != TOKEN_CPID_SET_VD_PROPERTY;
}
} // namespace

TEST(HelpMatcher, RowsOfCommandsWithoutProcessorAreHidden) {
    HelpEngine engine(setVdPropertyNotServed);
    const HelpEntry* rows = engine.getHelpTable();
    ASSERT_NE(nullptr, rows);
    for (uint32_t i = 0; i < engine.getHelpTableLength(); ++i) {
        bool hidden = rows[i].getCommandId() == TOKEN_CPID_SET_VD_PROPERTY;
        EXPECT_EQ(hidden, engine.isEntryHidden(rows[i])) << "row " << i;
    }
    // /cx/vx set: the rows of the property command no longer count or match.
    HelpKeywordList req = request({792, 758, 555, 753});
    EXPECT_TRUE(matchingRows(engine, req).empty());
    HelpEngine everything(nullptr);
    everything.getHelpTable();
    EXPECT_EQ(1u, matchingRows(everything, req).size()) << "without a check nothing is hidden";
}
