// Items and texts of the dialog commands as bytes: long inputs on standard input, empty input,
// bytes that are not ASCII, and positions of chosen items with --print-index.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

// Runs pellam with a script and with input as raw bytes. The script's file name differs from the
// one used by the conventions tests, so the two sets do not write over each other's script.
// Without a third argument the standard input is empty, which the empty-input test relies on.
ProgramRun runWithScript(const std::vector<std::string>& args, const std::string& script,
                         const std::string& input = "")
{
    ProgramOptions options;
    options.input = input;
    options.environment["PELLAM_SCRIPT"] = writeScript("dialog_input_script.txt", script);
    return runPellam(args, options);
}

// "item 10000" down to "item 00001", one a line.
std::string descendingItems(int count)
{
    // Lines run from the highest number down, so sorting reverses them and a row in the sorted
    // list differs from its position in the input.
    std::string text;
    char line[32];
    for (int i = count; i >= 1; --i) {
        // Padding to five digits makes text order equal to number order for counts up to 99999. A
        // line is then 11 characters and the closing null, well within the buffer.
        std::snprintf(line, sizeof line, "item %05d\n", i);
        text += line;
    }
    return text;
}

TEST(DialogInput, TenThousandLinesOnStandardInput)
{
    // 10000 lines of 10 characters are 100000 characters even without the newlines, about three
    // times what combo and checklist can take.
    const std::string input = descendingItems(10000);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* script;
        const char* out;
        int exitCode;
    };
    // Rows after # count from 0 and printed positions from 1. Sorted, row 9999 is the last, "item
    // 10000"; unsorted, row 0 is that same item and prints 1. The preselection gives only the
    // start of an item: "item 0500" fits "item 05000" to "item 05009", and the first of them is
    // taken.
    const Case cases[] = {
        {"sorted list, last item", {"list"}, "select 105 #9999\nkey Enter\n", "item 10000\n", 0},
        // Position in the input as given: "item 00002" is the 9999th line.
        {"sorted list, position", {"list", "--print-index"}, "select 105 #1\nkey Enter\n", "9999\n", 0},
        {"unsorted list, position", {"list", "--unsorted", "--print-index"}, "select 105 #0\nkey Enter\n", "1\n", 0},
        {"preselected", {"list", "--select", "item 0500"}, "key Enter\n", "item 05000\n", 0},
        // The families that keep their items in one library text take 32767 characters of them.
        {"combo", {"combo"}, "", "", 2},
        {"checklist", {"checklist"}, "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runWithScript(c.args, c.script, input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, c.out);
        // Only the refused rows have a message to check; the same limit text must appear for both
        // families.
        if (c.exitCode == 2) {
            EXPECT_NE(run.err.find("the dialog takes at most 32767"), std::string::npos) << run.err;
        }
    }
}

TEST(DialogInput, EmptyInput)
{
    struct Case {
        std::vector<std::string> args;
        const char* script;
        int exitCode;
    };
    // list and combo need something to choose from, while the other three open with no items. For
    // choose, `expect items` without any text after the number asserts that lists 101 and 102 are
    // both empty.
    const Case cases[] = {
        {{"list"}, "", 2},  // nothing to pick: refused before any dialog
        {{"combo"}, "", 2},
        {{"choose"}, "expect items 101\nexpect items 102\nclick 1\n", 0},
        {{"checklist"}, "expect hidden 201\nclick 1\n", 0},
        {{"locate"}, "click 1\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProgramRun run = runWithScript(c.args, c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // locate answers even when empty: its three lines are the flags, the chosen field and the
        // value, the last two blank here. The other commands print nothing, whether refused or
        // accepted.
        EXPECT_EQ(run.out, c.args.front() == std::string("locate") ? "NNY\n\n\n" : "");
    }
}

TEST(DialogInput, BytesThatAreNotAsciiComeBackExactly)
{
    // A hex escape runs on for as long as hex digits follow. It ends here because "r" is not one;
    // a text with a letter from a to f in that place would need the literal split.
    const std::string latin1 = "Z\xFCrich";          // ü in Latin-1
    const std::string utf8 = "M\xC3\xBCnchen \xE2\x82\xAC";  // ü and € in UTF-8
    // These bytes are not valid UTF-8, so any step that decodes and encodes the text again would
    // change or drop them.
    const std::string high = "\x80\xFF\x9F";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        const char* script;
        std::string out;
    };
    // The list rows use --unsorted or a single item, so the row number is known without relying on
    // how such bytes sort. Options are covered as well as items: --chosen, --on and --select must
    // match an item byte for byte, and --text and --value must come back unaltered.
    const Case cases[] = {
        {"list from operands", {"list", "--unsorted", latin1, utf8, high}, "", "select 105 #2\nkey Enter\n", high + "\n"},
        {"list from standard input", {"list", "--unsorted"}, latin1 + "\n" + utf8 + "\n", "select 105 #1\nkey Enter\n",
         utf8 + "\n"},
        {"two columns", {"list", "--column", "A", "--column", "B"}, latin1 + "\t" + utf8 + "\n",
         "select 105 #0\nkey Enter\n", latin1 + "\t" + utf8 + "\n"},
        {"choose", {"choose", "--chosen", utf8, latin1, utf8}, "", "click 1\n", utf8 + "\n"},
        {"checklist", {"checklist", "--on", latin1, latin1, high}, "", "click 1\n", latin1 + "\n"},
        {"combo", {"combo", "--unsorted", "--select", utf8, latin1, utf8}, "", "key Enter\n", utf8 + "\n"},
        {"entry", {"entry", "--text", high + latin1}, "", "key Enter\n", high + latin1 + "\n"},
        {"text", {"text", "--text", utf8 + "\n" + latin1}, "", "key Ctrl+Enter\n", utf8 + "\n" + latin1 + "\n"},
        {"locate", {"locate", "--value", latin1, utf8}, "", "click 1\n", "NNY\n" + utf8 + "\n" + latin1 + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runWithScript(c.args, c.script, c.input);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(DialogInput, PositionsAreThoseOfTheItemsAsGiven)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* script;
        const char* out;
    };
    // By value the numeric rows sort as 9, 10, 1,000, so row 2 is the item given first and its
    // position is 1. As plain text "9" would come last instead. In the sorted row "b" is second on
    // display but third as given. In the equal-items row each double click takes one "x" out of
    // list 101, leaving only "y", and the two must be told apart as 1 and 3.
    const Case cases[] = {
        // The numeric list gives its chosen item cleaned of thousands separators; its position is
        // still found.
        {"numeric text", {"list", "--numeric", "1,000", "9", "10"}, "select 105 #2\nkey Enter\n", "1000\n"},
        {"numeric position", {"list", "--numeric", "--print-index", "1,000", "9", "10"}, "select 105 #2\nkey Enter\n",
         "1\n"},
        {"sorted position", {"list", "--print-index", "c", "a", "b"}, "select 105 \"b\"\nkey Enter\n", "3\n"},
        // Equal items chosen twice get their two positions.
        {"equal items", {"choose", "--print-index", "--unsorted", "x", "y", "x"},
         "dblclick 101 \"x\"\ndblclick 101 \"x\"\nexpect items 101 \"y\"\nclick 1\n", "1\n3\n"},
        {"combo position", {"combo", "--print-index", "--select", "b", "c", "a", "b"}, "key Enter\n", "3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runWithScript(c.args, c.script);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

}  // namespace
