// pellam call GETTWOCOLUMNLIST shows the list headless; the PELLAM_SCRIPT script picks an item
// (or cancels) and the picked item is printed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

TEST(ListDialogsCall, ScriptPicksAnItemAndTheItemIsPrinted)
{
    struct Case {
        const char* name;
        const char* script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"Enter", "expect template \"LIST\"\nexpect dialog \"Cities\"\nexpect items 105 \"Akron\" \"Dayton\" \"Toledo\"\n"
                  "expect selected 105 \"Dayton\"\nselect 105 \"Toledo\"\nkey Enter\n",
         "Toledo\n", 0},
        {"double click", "dblclick 105 \"Akron\"\n", "Akron\n", 0},
        {"Escape", "key Escape\n", "\n", 0},
        // A wrong expectation fails the run; the platform ends the dialog, which then picked
        // nothing: the empty result is still printed.
        {"failed expectation", "expect template \"LISTWIDE\"\n", "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("list_dialogs_script.txt", c.script);
        ProgramRun run = runPellam({"call", "GETTWOCOLUMNLIST", "0", "Cities", "Toledo\nAkron\nDayton", "da", ""}, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

}  // namespace
