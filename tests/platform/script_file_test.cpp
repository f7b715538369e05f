// Scripts from files: installScriptFile, the PELLAM_SCRIPT setting, and the exit status a host
// takes from a scripted run.
#include "script_test_dialogs.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

using namespace script_test;
using pellam::platform::ScriptResult;

// A script file under /tmp for one test, removed afterwards.
class ScriptFile {
public:
    ScriptFile() : path_("/tmp/pellam_script_test_" + std::to_string(getpid()) + ".script") {}
    ~ScriptFile() { std::remove(path_.c_str()); }
    void write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Sets PELLAM_SCRIPT for a test and takes it (and the player it installs) away afterwards.
class ScriptSetting {
public:
    explicit ScriptSetting(const std::string& path)
    {
        setenv("PELLAM_SCRIPT", path.c_str(), 1);
        installed = pellam::platform::installScriptFromSetting();
    }
    ~ScriptSetting()
    {
        unsetenv("PELLAM_SCRIPT");
        pellam::platform::installScriptFromSetting();
    }
    bool installed = false;
};

TEST_F(ScriptDialogTest, AFileIsReadWhenADialogFirstNeedsInput)
{
    ScriptFile file;
    file.write("click 2\n");
    pellam::platform::ScriptSession session = pellam::platform::installScriptFile(file.path());
    // The text at the time of the first dialog counts, not the text at installation.
    file.write("# answered from the file\ntype \"from file\"\nexpect text 101 \"from file\"\nclick 1\n");
    EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDOK);
    const ScriptResult run = session.finish();
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
}

TEST_F(ScriptDialogTest, ErrorsInAFileNameTheFile)
{
    ScriptFile file;
    file.write("click 1\nclick\n");
    testing::internal::CaptureStderr();
    pellam::platform::ScriptSession session = pellam::platform::installScriptFile(file.path());
    EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDCANCEL);
    const ScriptResult run = session.finish();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.failed);
    EXPECT_EQ(run.messages.front(), file.path() + " line 2: missing a control id");
    EXPECT_NE(err.find(file.path() + " line 2: missing a control id\n"), std::string::npos) << err;
}

TEST_F(ScriptDialogTest, AMissingFileFailsTheRunAndAnswersNothing)
{
    testing::internal::CaptureStderr();
    pellam::platform::ScriptSession session = pellam::platform::installScriptFile("/nonexistent/dir/run.script");
    EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDCANCEL);
    const ScriptResult run = session.finish();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.failed);
    EXPECT_EQ(run.messages.front(), "/nonexistent/dir/run.script: cannot read the script file (No such file or directory)");
    EXPECT_NE(err.find("/nonexistent/dir/run.script: cannot read the script file"), std::string::npos);
}

TEST_F(ScriptDialogTest, AMissingFileThatNoDialogAskedForStillFailsAtTheEnd)
{
    testing::internal::CaptureStderr();
    pellam::platform::ScriptSession session = pellam::platform::installScriptFile("/nonexistent/dir/run.script");
    const ScriptResult run = session.finish();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.failed);
}

TEST_F(ScriptDialogTest, TheSettingAnswersDialogsAndGivesTheExitStatus)
{
    struct Case {
        const char* name;
        const char* script;
        int hostStatus;
        int exitStatus;
        bool failed;
    };
    const Case cases[] = {
        {"passes", "type \"x\"\nexpect text 101 \"x\"\nclick 1\n", 0, 0, false},
        {"passes, the host's own status kept", "click 1\n", 3, 3, false},
        {"an expectation fails", "expect text 101 \"y\"\nclick 1\n", 0, 1, true},
        {"runs out", "type \"x\"\n", 0, 1, true},
        {"steps never run", "click 1\nclick 2\n", 0, 1, true},
        {"a failure keeps the host's status", "expect dialog \"No\"\n", 4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pellam::platform::resetInputExhausted();
        ScriptFile file;
        file.write(c.script);
        ScriptSetting setting(file.path());
        ASSERT_TRUE(setting.installed);
        testing::internal::CaptureStderr();
        DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0);
        EXPECT_EQ(pellam::platform::exitStatusForScript(c.hostStatus), c.exitStatus);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(pellam::platform::scriptFailed(), c.failed);
    }
}

TEST_F(ScriptDialogTest, ASessionAnswersBeforeTheSetting)
{
    ScriptFile file;
    file.write("click 2\n");
    ScriptSetting setting(file.path());
    const ScriptResult run = pellam::platform::runScript("click 1\n", [] {
        EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDOK);
    });
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDCANCEL);
    EXPECT_EQ(pellam::platform::exitStatusForScript(0), 0);
}

TEST_F(ScriptDialogTest, WithoutTheSettingNothingIsInstalled)
{
    unsetenv("PELLAM_SCRIPT");
    EXPECT_FALSE(pellam::platform::installScriptFromSetting());
    EXPECT_FALSE(pellam::platform::scriptFailed());
    EXPECT_EQ(pellam::platform::exitStatusForScript(0), 0);
    // A dialog that ran out of input with no script at all still fails the run.
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxParam(0, "ScriptMain", 0, mainProcedure, 0), IDCANCEL);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pellam::platform::exitStatusForScript(0), 1);
}

}  // namespace
