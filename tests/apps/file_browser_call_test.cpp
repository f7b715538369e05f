// pellam call with the file browser and a common dialog over a tree mapped as drive T:: the
// PELLAM_SCRIPT script answers them and the chosen path is printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_runner.h"

namespace {

class FileBrowserCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellam-browser-call-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/DATA");
        std::ofstream(root_ + "/DATA/Orders.DB");
        std::ofstream(root_ + "/DATA/notes.txt");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    ProgramRun call(const std::vector<std::string>& args, const std::string& script)
    {
        ProgramOptions options;
        options.environment["PELLAM_DRIVES"] = "T=" + root_;
        options.environment["PELLAM_WININI"] = root_ + "/win.ini";
        options.environment["PELLAM_SCRIPT"] = writeScript("file_browser_script.txt", script);
        return runPellam(args, options);
    }

    std::string root_;
};

TEST_F(FileBrowserCall, ChosenPathsArePrinted)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* script;
        const char* out;
        int exitCode;
    };
    const Case cases[] = {
        {"the browser, lower case", {"call", "PLGETOPENFILENAMEW", "0", "T:\\DATA", "", "Tables\n*.db"},
         "expect items 18 \"Orders.DB\"\ndblclick 18 \"Orders.DB\"\n", "t:\\data\\orders.db\n", 0},
        {"the browser cancelled", {"call", "PLGETOPENFILENAME", "0", "T:\\DATA", "", ""}, "key Escape\n", "\n", 0},
        {"the system's dialog, as the disk names it",
         {"call", "COMMDLG_GETOPENFILENAME", "0", "Open", "Text\n*.txt", "T:\\DATA\\NOTES.TXT"}, "key Enter\n",
         "T:\\DATA\\notes.txt\n", 0},
        {"a failed expectation", {"call", "PLGETOPENFILENAMEW", "0", "T:\\DATA", "", ""}, "expect dialog \"Other\"\n",
         "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = call(c.args, c.script);
        EXPECT_EQ(run.out, c.out) << run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    }
}

}  // namespace
