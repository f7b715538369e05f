// The dialog commands through real pellam processes, each dialog answered by a user script:
// what a confirmed dialog prints, and that Cancel and Escape print nothing and exit 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;  // standard input
    std::string script;
    std::string out;
    int exitCode;
};

void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.input = c.input;
        options.environment["PELLAM_SCRIPT"] = writeScript("dialog_command_script.txt", c.script);
        const ProgramRun run = runPellam(c.args, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

TEST(DialogCommands, ListsPrintThePickedItem)
{
    runCases({
        {"list from operands, Enter", {"list", "--title", "States", "Utah", "Iowa", "Ohio"}, "",
         "expect dialog \"States\"\nexpect template \"LIST\"\nexpect items 105 \"Iowa\" \"Ohio\" \"Utah\"\n"
         "select 105 \"Ohio\"\nkey Enter\n",
         "Ohio\n", 0},
        {"list from standard input, double click", {"list"}, "b\na\nc\n", "dblclick 105 \"c\"\n", "c\n", 0},
        {"list Escape", {"list", "a", "b"}, "", "select 105 \"b\"\nkey Escape\n", "", 1},
        {"list Cancel", {"list", "a", "b"}, "", "select 105 \"b\"\nclick 2\n", "", 1},
        {"list --select", {"list", "--select", "oh", "Iowa", "Ohio"}, "", "expect selected 105 \"Ohio\"\nkey Enter\n",
         "Ohio\n", 0},
        {"list --unsorted --wide", {"list", "--unsorted", "--wide", "b", "a"}, "",
         "expect template \"LISTWIDE_NOSORT\"\nexpect items 105 \"b\" \"a\"\nselect 105 #1\nkey Enter\n", "a\n", 0},
        {"list --numeric", {"list", "--numeric", "10", "9", "100"}, "",
         "expect template \"LISTINT\"\nexpect items 105 \"9\" \"10\" \"100\"\nselect 105 #2\nkey Enter\n", "100\n", 0},
        {"two columns", {"list", "--column", "Code", "--column", "State", "OH\tOhio", "IA\tIowa"}, "",
         "expect template \"TWOCOLUMNLIST\"\nexpect text 200 \"Code\"\nexpect text 201 \"State\"\n"
         "select 105 \"OH\tOhio\"\nkey Enter\n",
         "OH\tOhio\n", 0},
        {"combo", {"combo", "--title", "Pick", "--select", "pe", "apple", "pear"}, "",
         "expect template \"DROPDOWN_LIST\"\nexpect dialog \"Pick\"\nexpect text 104 \"pear\"\nkey Enter\n", "pear\n", 0},
        {"combo Escape", {"combo", "apple", "pear"}, "", "key Escape\n", "", 1},
    });
}

TEST(DialogCommands, ChooseAndChecklistPrintTheirItemsOneALine)
{
    runCases({
        {"choose", {"choose", "--chosen", "b", "c", "a", "b"}, "",
         "expect template \"GETMULTFROMLIST\"\nexpect items 101 \"a\" \"c\"\nexpect items 102 \"b\"\n"
         "dblclick 101 \"a\"\nclick 1\n",
         "a\nb\n", 0},
        {"choose nothing chosen", {"choose", "a", "b"}, "", "click 1\n", "", 0},
        {"choose --unsorted --print-index", {"choose", "--unsorted", "--print-index", "z", "y", "x"}, "",
         "expect template \"GETMULTFROMLIST_NOSORT\"\ndblclick 101 \"x\"\ndblclick 101 \"z\"\nclick 1\n", "3\n1\n", 0},
        {"choose Cancel", {"choose", "--chosen", "a", "a", "b"}, "", "click 2\n", "", 1},
        {"checklist", {"checklist", "--on", "Pears, ripe", "Apples", "Pears, ripe", "Plums"}, "",
         "expect template \"CHECKBOXES\"\nexpect checked 202\nexpect unchecked 201\ncheck 203 on\nclick 1\n",
         "Pears, ripe\nPlums\n", 0},
        {"checklist --print-index --wide", {"checklist", "--print-index", "--wide", "a", "b", "c"}, "",
         "expect template \"CHECKBOXESWIDE\"\ncheck 201 on\ncheck 203 on\nclick 1\n", "1\n3\n", 0},
        {"checklist none checked", {"checklist", "a"}, "", "click 1\n", "", 0},
        {"checklist Escape", {"checklist", "--on", "a", "a"}, "", "key Escape\n", "", 1},
    });
}

TEST(DialogCommands, InputsPrintWhatWasTyped)
{
    runCases({
        {"entry", {"entry", "--title", "Name", "--text", "Ann"}, "",
         "expect template \"GETSTR\"\nexpect dialog \"Name\"\nexpect text 102 \"Ann\"\nkey End\ntype \"ette\"\nkey Enter\n",
         "Annette\n", 0},
        {"entry empty text confirmed", {"entry"}, "", "key Enter\n", "\n", 0},
        {"entry Escape", {"entry", "--text", "Ann"}, "", "key Escape\n", "", 1},
        {"password", {"password"}, "", "expect template \"GETPASSWORD\"\ntype \"s3cret\"\nkey Enter\n", "s3cret\n", 0},
        {"password Cancel", {"password"}, "", "type \"s3cret\"\nclick 2\n", "", 1},
        {"text lines", {"text", "--text", "one\ntwo"}, "",
         "expect template \"GETLINES\"\nkey Ctrl+End\nkey Enter\ntype \"three\"\n"
         "key Ctrl+Enter\n",
         "one\ntwo\nthree\n", 0},
        {"text --wrap Escape", {"text", "--wrap"}, "", "expect template \"GETLINESWRAP\"\nkey Escape\n", "", 1},
        {"integer after a range message", {"integer", "--min", "1", "--max", "10", "--value", "5"}, "",
         "expect text 102 \"5\"\ntype \"12\"\nkey Enter\nexpect dialog \"Number is not in range.\"\nkey Enter\n"
         "type \"7\"\nkey Enter\n",
         "7\n", 0},
        {"integer Escape", {"integer"}, "", "expect text 102 \"\"\nkey Escape\n", "", 1},
        {"number", {"number", "--min", "0", "--max", "100"}, "", "type \"$ 12.5\"\nkey Enter\n", "12.5\n", 0},
        {"number --value", {"number", "--value", "2.5"}, "", "expect text 102 \"2.50000000000000\"\nkey Enter\n",
         "2.50000000000000\n", 0},
        {"number Escape", {"number"}, "", "key Escape\n", "", 1},
    });
}

TEST(DialogCommands, MessagesViewsAndLocate)
{
    const std::string file = writeScript("view_lines.txt", "first line\nsecond line\n");
    runCases({
        {"message info", {"message", "--title", "Note", "Saved."}, "",
         "expect template \"MSGINFO\"\nexpect dialog \"Note\"\nexpect text 101 \"Saved.\"\nclick 1\n", "", 0},
        {"message question Cancel", {"message", "--kind", "question", "Go on?"}, "",
         "expect template \"MSGOKCANCEL\"\nclick 2\n", "", 1},
        {"message attention centred Escape", {"message", "--kind", "attention", "--center", "Careful"}, "",
         "expect template \"MSGATTENTION_CENTER\"\nkey Escape\n", "", 1},
        {"view a file", {"view", file}, "",
         "expect template \"VIEWLINES\"\nexpect dialog \"" + file + "\"\n"
         "click 1\n",
         "", 0},
        {"view standard input --wrap", {"view", "--wrap", "-"}, "a\nb",
         "expect template \"VIEWLINESWRAP\"\nexpect dialog \"Standard Input\"\nclick 1\n",
         "", 0},
        {"locate", {"locate", "--value", "Bo", "--field", "Ci", "--case-sensitive", "Name", "City", "Phone"}, "",
         "expect dialog \"Locate Value\"\nexpect template \"SEARCHSORT\"\nexpect selected 513 \"City\"\n"
         "expect checked 516\nexpect checked 518\nexpect text 514 \"Bo\"\nkey End\ntype \"nn\"\nclick 1\n",
         "YNY\nCity\nBonn\n", 0},
        {"locate --exact --unsorted, empty value", {"locate", "--exact", "--unsorted", "Name", "City"}, "",
         "expect template \"SEARCH\"\nexpect checked 517\nclick 1\n", "NYN\nName\n\n", 0},
        {"locate Escape", {"locate", "Name"}, "", "type \"x\"\nkey Escape\n", "", 1},
    });
}

}  // namespace

namespace {

TEST(DialogCommands, CommonDialogsAndSerialSettingsPrintTheirChoices)
{
    runCases({
        {"color from its start value", {"color", "--value", "#102030"}, "", "key Enter\n", "#102030\n", 0},
        {"color Escape", {"color"}, "", "key Escape\n", "", 1},
        {"font with its styles", {"font", "--face", "System", "--size", "12", "--bold", "--italic"}, "", "key Enter\n",
         "System\n12\nbold\nitalic\n", 0},
        {"font Escape", {"font"}, "", "key Escape\n", "", 1},
        {"serial settings", {"serial-settings", "COM3", "--baud", "9600", "--parity", "2", "--stop-bits", "2"}, "",
         "expect dialog \"Communication Settings\"\nkey Enter\n", "COM3\n9600\n8\n2\n2\n", 0},
        {"serial settings at 19200 baud, no port", {"serial-settings", "--baud", "19200", "--data-bits", "7"}, "",
         "key Enter\n", "COM2\n19200\n7\n1\n0\n", 0},
        {"serial settings Escape", {"serial-settings", "COM1"}, "", "key Escape\n", "", 1},
    });
    struct Refused {
        std::vector<std::string> args;
        const char* message;
    };
    const Refused refused[] = {
        {{"color", "--value", "12345"}, "--value takes a colour as #RRGGBB"},
        {{"color", "--title", "x"}, "--title"},
        {{"font", "--size", "0"}, "--size takes a whole number of points from 1 to 999"},
        {{"serial-settings", "--baud", "14400"}, "--baud does not take '14400'"},
        {{"file", "--filter", "nopatterns"}, "--filter takes NAME=PATTERNS"},
        {{"file", "a", "b"}, "takes at most one PATH"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.args.front() + " " + r.args[1]);
        const ProgramRun run = runPellam(r.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    }
}

// The browser over a temporary folder mapped as drive T:.
TEST(DialogCommands, FilePrintsTheChosenPaths)
{
    const std::string folder = testing::TempDir() + "pellam-" + std::to_string(getpid()) + "-file-command";
    mkdir(folder.c_str(), 0700);
    for (const char* name : {"a.txt", "b.txt", "c.db"}) std::ofstream(folder + "/" + name) << "x";
    struct FileCase {
        const char* name;
        std::vector<std::string> args;
        const char* script;
        const char* out;
        int exitCode;
    };
    const FileCase cases[] = {
        {"one file", {"file", "T:\\", "--no-aliases", "--title", "Pick", "--filter", "Text=*.txt"},
         "expect dialog \"Pick\"\ndblclick 18 \"b.txt\"\n", "t:\\b.txt\n", 0},
        {"several files", {"file", "T:\\", "--multiple", "--no-aliases", "--filter", "Text=*.txt"},
         "select 18 \"a.txt\"\nselect 18 \"b.txt\" ctrl\nclick 1\n", "t:\\a.txt\nt:\\b.txt\n", 0},
        {"Escape", {"file", "T:\\"}, "key Escape\n", "", 1},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_DRIVES"] = "T=" + folder;
        options.environment["PELLAM_SCRIPT"] = writeScript("file_command_script.txt", c.script);
        const ProgramRun run = runPellam(c.args, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
    for (const char* name : {"a.txt", "b.txt", "c.db"}) unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

}  // namespace
