// WinHelp: every call recorded; a viewer started directly, with the help file's host path as its
// one argument, only while an interactive presenter is current.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/user/presenter.h"
#include "platform/user/win_help.h"
#include "tests/platform/mapped_drive_fixture.h"
#include "tests/support/scoped_setting.h"

namespace {

class InteractivePresenter : public pellam::platform::Presenter {
public:
    bool supplyInput(HWND) override { return false; }
    bool interactive() const override { return true; }
};

class WinHelpTest : public MappedDriveTest {
protected:
    // A viewer that writes its arguments, one a line, to args.txt beside it.
    std::string makeViewer()
    {
        writeFile("viewer", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + host("args.tmp") +
                                "\"\nmv \"" + host("args.tmp") + "\" \"" + host("args.txt") + "\"\n");
        chmod(host("viewer").c_str(), 0755);
        return host("viewer");
    }
    bool waitForArguments()
    {
        for (int i = 0; i < 500 && !exists("args.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return exists("args.txt");
    }
};

TEST_F(WinHelpTest, RecordsEveryCallAndShowsNothingWithoutAViewer)
{
    ScopedSetting noViewer("PELLAM_HELP_VIEWER", nullptr);
    pellam::platform::clearHelpCalls();
    EXPECT_EQ(WinHelp(3, "T:\\A.HLP", HELP_KEY, reinterpret_cast<LPARAM>("File Browser")), TRUE);
    EXPECT_EQ(WinHelp(3, nullptr, HELP_QUIT, 0), TRUE);
    const auto calls = pellam::platform::helpCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].window, 3);
    EXPECT_EQ(calls[0].file, "T:\\A.HLP");
    EXPECT_EQ(calls[0].command, HELP_KEY);
    EXPECT_EQ(calls[0].key, "File Browser");
    EXPECT_EQ(calls[1].file, "");
    EXPECT_EQ(calls[1].key, "");
}

TEST_F(WinHelpTest, ViewerOnlyInAnInteractivePresenter)
{
    ScopedSetting viewer("PELLAM_HELP_VIEWER", makeViewer().c_str());
    writeFile("odd name; $(touch x).hlp", "");
    EXPECT_EQ(WinHelp(0, "T:\\odd name; $(touch x).hlp", HELP_INDEX, 0), TRUE);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(exists("args.txt"));  // headless: nothing started

    InteractivePresenter interactive;
    auto installed = pellam::platform::installPresenter(interactive);
    EXPECT_EQ(WinHelp(0, "T:\\odd name; $(touch x).hlp", HELP_INDEX, 0), TRUE);
    ASSERT_TRUE(waitForArguments());
    EXPECT_EQ(readFile("args.txt"), host("odd name; $(touch x).hlp") + "\n");
    EXPECT_FALSE(exists("x"));

    // Nothing to open, or a viewer that cannot start: FALSE.
    EXPECT_EQ(WinHelp(0, "", HELP_INDEX, 0), FALSE);
    EXPECT_EQ(WinHelp(0, "Q:\\UNMAPPED.HLP", HELP_INDEX, 0), FALSE);
    ScopedSetting missing("PELLAM_HELP_VIEWER", host("no-such-viewer").c_str());
    EXPECT_EQ(WinHelp(0, "T:\\A.HLP", HELP_INDEX, 0), FALSE);
}

}  // namespace
