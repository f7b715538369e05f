// pellam run FORM.fsl: opens the form, waits until it closes and closes it; exit 0 then, 1 for a
// run-time error in one of its methods (position, message and call chain on standard error), 2
// for a form that does not load or a command line that gives more than the form.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.h"

namespace {

const std::string kSample = std::string(PELLAM_SOURCE_DIR) + "/host/formsample.fsl";

TEST(RunForm, ExitStatusAndOutput)
{
    const std::string failing = writeScript("run_failing.fsl",
                                            "form #F\n"
                                            "  caption \"Failing\"\n"
                                            "  button B\n"
                                            "    id 301\n"
                                            "    size 40, 14\n"
                                            "  end\n"
                                            "end\n"
                                            ";|BeginMethod|B|pushButton|\n"
                                            "method pushButton(var eventInfo Event)\n"
                                            "  fail(\"broken button\")\n"
                                            "endMethod\n"
                                            ";|EndMethod|B|pushButton|\n");
    const std::string bad = writeScript("run_bad.fsl", "form F\n  colour 3\nend\n");
    const std::string typed = writeScript("run_form_typed.txt",
                                          "expect dialog \"Form Sample\"\nexpect text 201 \"A first note\"\n"
                                          "click 201\nkey End\ntype \", and more\"\nkey Enter\n");
    const std::string closed = writeScript("run_form_closed.txt", "expect dialog \"Form Sample\"\nkey Escape\n");
    const std::string none = writeScript("run_form_none.txt", "");
    const std::string clicked = writeScript("run_form_clicked.txt", "expect dialog \"Failing\"\nclick 301\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string userScript;
        int exitCode;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"the default button returns", {"run", kSample}, typed, 0, "A first note, and more\n", ""},
        {"Escape closes the form", {"run", kSample}, closed, 0, "", ""},
        {"an error in an event", {"run", failing}, clicked, 1, "",
         failing + ":10:3: broken button\n  in method pushButton, called at " + failing + ":9:1\n"},
        {"a form that does not load", {"run", bad}, none, 2, "", bad + ":2:3: a form has no property 'colour'\n"},
        {"more than the form", {"run", kSample, "open"}, none, 2, "",
         "pellam: run FORM.fsl takes no METHOD or arguments\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = c.userScript;
        ProgramRun run = runPellam(c.args, options);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace
