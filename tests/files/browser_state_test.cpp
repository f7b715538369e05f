// The browser's filter table and the directory path of its state.
#include <gtest/gtest.h>

#include <string>

#include "files/browser_state.h"

namespace {

using pellam::FilterTable;

// Filter texts go in as one string of lines, a name and then its patterns, and come out as entries
// read directly or through at(). A null or empty list still leaves one default entry. The second
// test joins drive and directory into a path.
TEST(FilterTable, FillsInPairsUpTo25)
{
    FilterTable table;
    std::string list;
    // Thirty pairs are offered, so F25 to F29 are dropped and F24 is the last entry kept.
    for (int i = 0; i < 30; ++i) list += "F" + std::to_string(i) + "\n*." + std::to_string(i) + "\n";
    table.fill(list.c_str());
    EXPECT_EQ(table.count, 25);
    EXPECT_STREQ(table.entries[24].name.text(), "F24");
    // An index below or above the filled range falls back to the first entry.
    EXPECT_STREQ(table.at(-1).name.text(), "F0");
    EXPECT_STREQ(table.at(25).name.text(), "F0");

    struct Case {
        const char* list;
        int16_t count;
        const char* lastName;
        const char* lastPatterns;
    };
    // A final name without a line end is dropped, but with one it becomes an entry with empty
    // patterns. Final patterns need no line end.
    const Case cases[] = {
        {nullptr, 1, "Paradox Files (*.*)", "*.*"},
        {"", 1, "Paradox Files (*.*)", "*.*"},
        {"Text\n*.txt\nOdd", 1, "Text", "*.txt"},
        {"Text\n*.txt\nOdd\n", 2, "Odd", ""},
        {"Forms\n*.fsl,*.fdl", 1, "Forms", "*.fsl,*.fdl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "(null)");
        table.fill(c.list);
        EXPECT_EQ(table.count, c.count);
        EXPECT_STREQ(table.entries[c.count - 1].name.text(), c.lastName);
        EXPECT_STREQ(table.entries[c.count - 1].patterns.text(), c.lastPatterns);
    }
}

TEST(BrowserState, DirectoryPathEndsInABackslash)
{
    pellam::BrowserState state;
    state.drive = "C:";
    state.directory = "PDOXWIN\\DATA";
    EXPECT_STREQ(state.directoryPath().text(), "C:\\PDOXWIN\\DATA\\");
    state.directory = "";
    EXPECT_STREQ(state.directoryPath().text(), "C:\\\\");  // the root: two, folded in results
    EXPECT_FALSE(state.drive.isCaseSensitive());
    EXPECT_STREQ(state.title.text(), "Select File");
}

}  // namespace
