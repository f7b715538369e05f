// Window handles (and the other unsigned 16-bit parameters): pellam takes 0 to 65535, passes the
// value to the export unchanged, and rejects anything else as a usage error.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "apps/arguments.h"
#include "apps/export_table.h"
#include "apps/json.h"
#include "tests/apps/program_runner.h"

namespace {

using pellam::host::argumentsFromJson;
using pellam::host::argumentsFromTexts;
using pellam::host::ExportEntry;
using pellam::host::findExport;
using pellam::host::JsonValue;
using pellam::host::parseJson;
using pellam::host::Value;

// Stands in for PLDISABLEWINDOW (same type) and records the handle it was given.
uint16_t windowSeen = 0;
void recordWindow(uint16_t window) { windowSeen = window; }

// The table's own entry converts the argument and calls through its invoker, as `pellam call`
// and `pellam batch` do; what arrives is the handle as given, also at and above 32768.
TEST(WindowHandleArguments, ReachTheExportUnchanged)
{
    const ExportEntry* e = findExport("PLDISABLEWINDOW");
    ASSERT_NE(e, nullptr);
    for (uint16_t handle : {0, 1, 32767, 32768, 40000, 65535}) {
        SCOPED_TRACE(handle);
        std::string text = std::to_string(handle);
        std::string error;

        std::vector<Value> args;
        ASSERT_TRUE(argumentsFromTexts(*e, std::vector<std::string>{text}, args, error)) << error;
        windowSeen = 0xABCD;
        e->invoke(reinterpret_cast<void*>(&recordWindow), args);
        EXPECT_EQ(windowSeen, handle);

        std::optional<JsonValue> json = parseJson(text, error);
        ASSERT_TRUE(json) << error;
        args.clear();
        ASSERT_TRUE(argumentsFromJson(*e, std::vector<JsonValue>{*json}, args, error)) << error;
        windowSeen = 0xABCD;
        e->invoke(reinterpret_cast<void*>(&recordWindow), args);
        EXPECT_EQ(windowSeen, handle);
    }
}

// No window 40000 exists in a fresh process, so the message dialog is refused and shows nothing:
// its outcome is Cancel, 0.
TEST(WindowHandleArguments, CallTakesHandlesUpTo65535)
{
    const std::vector<std::string> calls[] = {
        {"call", "SHOWMSGINFO", "40000", "Title", "Text", "MSGOKCANCEL"},
        {"call", "SHOWMSGINFO", "65535", "Title", "Text", "MSGOKCANCEL"},
        {"call", "PLENABLEWINDOW", "32768"},
        {"call", "GETTWOCOLUMNLISTDLG", "65535", "65535", "65535", "0"},
    };
    const char* outs[] = {"0\n", "0\n", "0\n", "0\n"};
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(::testing::PrintToString(calls[i]));
        ProgramRun run = runPellam(calls[i]);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, outs[i]);
        EXPECT_EQ(run.err, "");
    }
}

TEST(WindowHandleArguments, CallRejectsWhatDoesNotFitWithExit2)
{
    struct Case {
        const char* handle;
        const char* message;  // must appear in the first line of standard error
    };
    const Case cases[] = {
        {"65536", "argument 1 (parent, uint16) of SHOWMSGINFO: '65536' is out of the unsigned 16-bit range 0..65535"},
        {"-1", "argument 1 (parent, uint16) of SHOWMSGINFO: '-1' is out of the unsigned 16-bit range 0..65535"},
        {"-32768", "'-32768' is out of the unsigned 16-bit range 0..65535"},
        {"99999999999999999999999", "is out of the unsigned 16-bit range 0..65535"},
        {"0x10", "'0x10' is not a decimal integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        ProgramRun run = runPellam({"call", "SHOWMSGINFO", c.handle, "Title", "Text", "MSGOKCANCEL"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        std::string firstLine = run.err.substr(0, run.err.find('\n'));
        EXPECT_NE(firstLine.find(c.message), std::string::npos) << "stderr: " << run.err;
    }
}

TEST(WindowHandleArguments, BatchTakesHandlesUpTo65535)
{
    ProgramOptions options;
    options.input = R"j(["SHOWMSGINFO", 40000, "Title", "Text", "MSGOKCANCEL"]
["SHOWMSGINFO", 65536, "Title", "Text", "MSGOKCANCEL"]
["SHOWMSGINFO", -1, "Title", "Text", "MSGOKCANCEL"]
["SHOWMSGINFO", "40000", "Title", "Text", "MSGOKCANCEL"]
["PLENABLEWINDOW", 65535]
)j";
    ProgramRun run = runPellam({"batch"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              R"j({"result": 0, "out": []}
{"error": "argument 1 (parent, uint16) of SHOWMSGINFO: 65536 is out of the unsigned 16-bit range 0..65535"}
{"error": "argument 1 (parent, uint16) of SHOWMSGINFO: -1 is out of the unsigned 16-bit range 0..65535"}
{"error": "argument 1 (parent, uint16) of SHOWMSGINFO: expected an integer, got a text"}
{"result": 0, "out": []}
)j");
}

// The listing shows the header's types: window handles and message parameters as uint16.
TEST(WindowHandleArguments, ExportsListThemAsUint16)
{
    ProgramRun run = runPellam({"exports"});
    ASSERT_EQ(run.exitCode, 0);
    for (const char* signature :
         {"SHOWMSGINFO(uint16 parent, text caption, text message, text templateName) -> int16  ",
          "PLDISABLEWINDOW(uint16 window) -> none  ",
          "GETSTRING(uint16 parent, text caption, text initial, int16* cancelled) -> text  ",
          "GETSEARCHINFO(uint16 dialog, uint16 message, uint16 wParam, int32 lParam) -> int16  "}) {
        SCOPED_TRACE(signature);
        EXPECT_NE(run.out.find(std::string("\n") + signature), std::string::npos);
    }
}

}  // namespace
