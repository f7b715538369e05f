// pellam call GETCOMMUNICATIONINFO and the serial exports in a child process: the PELLAM_SCRIPT
// script answers the settings dialog and the failure message box, and a batch opens a
// pseudo-terminal mapped as COM2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"
#include "tests/support/pty_pair.h"

namespace {

TEST(SerialCall, ScriptAnswersTheDialogAndTheMessageBox)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* script;
        const char* out;
    };
    const Case cases[] = {
        {"settings after OK: the port, then baud rate, data bits, stop bits, parity",
         {"call", "GETCOMMUNICATIONINFO", "0", "Modem", "14400", "7", "2", "1", ""},
         "expect dialog \"Modem\"\nexpect checked 15\nexpect selected 61 \"COM2\"\nclick 17\nselect 61 \"COM4\"\nclick 1\n",
         "COM4\n9600\n7\n2\n1\n"},
        {"settings cancelled", {"call", "GETCOMMUNICATIONINFO", "0", "Modem", "1200", "8", "1", "0", "COM1"},
         "click 18\nkey Escape\n", "\n1200\n8\n1\n0\n"},
        {"an open that fails", {"call", "PLCOMOPEN", "COM3", "9600", "8", "1", "0", "1024", "1024"},
         "expect dialog \"DAzevoz Error-1\"\nexpect text 101 \"Error Opening CommPort\"\nclick 1\n", "0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        options.environment["PELLAM_SCRIPT"] = writeScript("serial_script.txt", c.script);
        options.environment["PELLAM_COM3"] = "";
        ProgramRun run = runPellam(c.arguments, options);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, 0) << run.err;
    }
}

TEST(SerialCall, BatchUsesTheMappedPort)
{
    PtyPair line;
    ProgramOptions options;
    options.environment["PELLAM_COM2"] = line.devicePath();
    options.input = "[\"PLCOMOPEN\", \"COM2\", 9600, 8, 1, 0, 1024, 1024]\n"
                    "[\"PLCOMWRITE\", \"hello\"]\n"
                    "[\"PLCOMREAD\"]\n"
                    "[\"PLCOMCLOSE\"]\n";
    ProgramRun run = runPellam({"batch"}, options);
    EXPECT_EQ(run.out,
              "{\"result\": 1, \"out\": []}\n{\"result\": null, \"out\": []}\n{\"result\": \"\", \"out\": []}\n"
              "{\"result\": 1, \"out\": []}\n")
        << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The close discards what the line has not read yet, so the bytes themselves are checked
    // in-process (tests/exports/serial_exports_test.cpp); the device was opened and put back.
    EXPECT_NE(line.deviceSettings().c_lflag & ICANON, 0u);
}

}  // namespace
