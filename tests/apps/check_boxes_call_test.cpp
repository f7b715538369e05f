// pellam call PLGETCHECKBOXES shows the check-box dialog headless; the PELLAM_SCRIPT script answers
// it and the states (or "*") are printed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

std::string fifteenItems()
{
    std::string text;
    for (int i = 1; i <= 15; ++i) text += (i > 1 ? "\nItem " : "Item ") + std::to_string(i) + ",0";
    return text;
}

TEST(CheckBoxesCall, ScriptAnswersTheDialogAndTheStatesArePrinted)
{
    struct Case {
        const char* name;
        const char* script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"OK after paging", "expect template \"CHECKBOXES\"\nexpect dialog \"Fruit\"\ncheck 202 on\nkey PageDown\n"
                            "expect text 201 \"Item 15\"\ncheck 201 on\nclick 1\n",
         "Item 1,0\nItem 2,1\nItem 3,0\nItem 4,0\nItem 5,0\nItem 6,0\nItem 7,0\nItem 8,0\nItem 9,0\nItem 10,0\n"
         "Item 11,0\nItem 12,0\nItem 13,0\nItem 14,0\nItem 15,1\n",
         0},
        {"Cancel", "check 201 on\nclick 2\n", "*\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("check_boxes_script.txt", c.script);
        ProgramRun run = runPellam({"call", "PLGETCHECKBOXES", "0", "Fruit", fifteenItems()}, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

// In one loaded library the wide list is used once: the second call shows the plain template.
TEST(CheckBoxesCall, WideListInABatchIsUsedOnce)
{
    ProgramOptions options;
    options.environment["PELLAM_SCRIPT"] = writeScript(
        "check_boxes_batch.txt",
        "expect template \"CHECKBOXESWIDE\"\nclick 104\nclick 1\nexpect template \"CHECKBOXES\"\nclick 1\n");
    options.input = "[\"PLUSEWIDELIST\"]\n"
                    "[\"PLGETCHECKBOXES\", 0, \"Wide\", \"a,0\\nb,0\"]\n"
                    "[\"PLGETCHECKBOXES\", 0, \"Plain\", \"c,1\"]\n";
    ProgramRun run = runPellam({"batch"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"result\": null, \"out\": []}\n"
                       "{\"result\": \"a,1\\nb,1\", \"out\": []}\n"
                       "{\"result\": \"c,1\", \"out\": []}\n")
        << run.err;
}

}  // namespace
