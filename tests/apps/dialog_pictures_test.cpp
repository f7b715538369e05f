// Pictures of the library's dialogs, made by `pellam call` headless: the script's snapshot step
// writes one dialog of each family, compared with its golden; PELLAM_SNAPSHOTS writes every
// dialog as it is shown and as it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/golden_picture.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
namespace render = pellam::platform::render;

// Gives an empty folder under the test's temporary directory and returns its path.
std::string freshFolder(const std::string& name)
{
    // The process id keeps test processes of other builds and worktrees out of each other's way.
    const fs::path dir = fs::path(testing::TempDir()) / (name + "." + std::to_string(getpid()));
    // A process id can come round again, so a folder of the same name may be left from an earlier
    // run. Old pictures in it would upset the tests that count files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Quotes keep a path with blanks together as one word of the script. Nothing is escaped, so the
// path itself must hold no double quote.
std::string quotedPath(const std::string& path) { return "\"" + path + "\""; }

// Drives each dialog to a fixed state, takes its picture from the script and closes it with
// Escape.
TEST(DialogPictures, OneDialogOfEachFamilyMatchesItsGolden)
{
    struct Case {
        const char* family;  // the golden's name under tests/golden/dialogs/
        std::vector<std::string> call;
        const char* before;  // steps before the picture
    };
    // The steps before the picture bring text into view: End and "e Smith" turn the initial "Ann"
    // into "Anne Smith", and the login row fills in the name and part of the password. Rows with
    // no steps picture the dialog as it opens. A change to any title, item or step here changes
    // the picture and so needs a new golden.
    const Case cases[] = {
        {"input_string", {"call", "GETSTRING", "0", "Name", "Ann", "0"}, "key End\ntype \"e Smith\"\n"},
        {"list", {"call", "GETTWOCOLUMNLIST", "0", "Cities", "Toledo\nAkron\nDayton", "da", ""}, ""},
        {"list_to_list", {"call", "GETMULTSELECTIONLIST", "0", "Columns", "a\nb\nc", "b", "5"}, ""},
        {"check_boxes", {"call", "PLGETCHECKBOXES", "0", "Fruit", "Apple,1\nPear,0\nPlum,1"}, ""},
        {"login", {"call", "PLLOGIN", "0", "Members", "bob\thunter2\n"}, "type \"bob\"\nkey Tab\ntype \"hunter\"\n"},
        {"search", {"call", "PLSEARCHFOR", "0", "Name\nCity\nPhone", "0", "old", "Ci"}, ""},
        {"message", {"call", "SHOWMSGINFO", "0", "Title", "The file was saved.", "MSGOKCANCEL"}, ""},
    };
    const std::string dir = freshFolder("family_pictures");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const std::string picture = dir + "/" + c.family + ".png";
        ProgramOptions options;
        // The snapshot must come before Escape, because that key ends the dialog and leaves
        // nothing to picture.
        options.environment["PELLAM_SCRIPT"] = writeScript(
            "pictures_script.txt", std::string(c.before) + "snapshot " + quotedPath(picture) + "\nkey Escape\n");
        const ProgramRun run = runPellam(c.call, options);
        // For `pellam call` a dialog cancelled by the script is still a completed call, so Escape
        // gives 0.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        render::PixelBuffer made;
        std::string error;
        // Without a readable picture there is nothing to compare, so this stops the whole test,
        // later families included. A mere mismatch below lets the loop go on.
        ASSERT_TRUE(render::readPng(picture, &made, &error)) << error << "\n" << run.err;
        EXPECT_TRUE(golden::matchesGolden(made, std::string("dialogs/") + c.family));
    }
}

TEST(DialogPictures, SnapshotsSettingPicturesEachDialogShownAndClosed)
{
    // Only the outer folder exists at this point; the two levels below it are left for pellam to
    // create.
    const std::string dir = freshFolder("snapshots") + "/made/here";  // made when missing
    ProgramOptions options;
    options.environment["PELLAM_SNAPSHOTS"] = dir;
    options.environment["PELLAM_SCRIPT"] = writeScript("snapshots_script.txt", "type \"Bo\"\nkey Enter\n");
    const ProgramRun run = runPellam({"call", "GETSTRING", "0", "Name", "", "0"}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorted, "-closed.png" comes before
    // "-shown.png", so names[0] is the closing picture although it was made second.
    std::sort(names.begin(), names.end());
    // The indexing below needs both names, hence an assertion that stops the test.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].substr(0, 4), "001-");
    // 11 is the length of "-closed.png", and 10 in the next check that of "-shown.png".
    EXPECT_EQ(names[0].substr(names[0].size() - 11), "-closed.png");
    EXPECT_EQ(names[1].substr(names[1].size() - 10), "-shown.png");
    // With their endings cut off the names must be equal, which ties the two pictures to one
    // dialog and carries the "001-" check over to the second name.
    EXPECT_EQ(names[0].substr(0, names[0].size() - 11), names[1].substr(0, names[1].size() - 10));
    render::PixelBuffer shown, closed;
    ASSERT_TRUE(render::readPng(dir + "/" + names[1], &shown));
    ASSERT_TRUE(render::readPng(dir + "/" + names[0], &closed));
    // Both pictures show the same dialog, so the size stays while the contents differ.
    EXPECT_EQ(shown.width(), closed.width());
    EXPECT_NE(shown, closed);  // the typed text shows in the closing picture
}

// Without a script no input comes and the dialog is cancelled, but it is pictured all the same.
TEST(DialogPictures, SnapshotsSettingWorksWithoutAScript)
{
    const std::string dir = freshFolder("snapshots_unscripted");
    ProgramOptions options;
    options.environment["PELLAM_SNAPSHOTS"] = dir;
    // No script at all, so the dialog is shown and then ends for lack of input.
    options.environment["PELLAM_SCRIPT"] = std::nullopt;
    const ProgramRun run = runPellam({"call", "GETSTRING", "0", "Name", "", "0"}, options);
    // Running out of input is reported as 1, unlike the 0 of a dialog that a script closes with
    // Escape.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no more input"), std::string::npos) << run.err;
    int pictures = 0;
    // The comparison adds 1 for each file ending in .png; the two expected are the shown and the
    // closed picture.
    for (const auto& entry : fs::directory_iterator(dir)) pictures += entry.path().extension() == ".png";
    EXPECT_EQ(pictures, 2);
}

TEST(DialogPictures, ASnapshotThatCannotBeWrittenFailsTheRunNamingTheLine)
{
    ProgramOptions options;
    // The folder does not exist, and unlike the PELLAM_SNAPSHOTS folder it is not created for a
    // snapshot step. The failing step is the first line of the script, which is the number the
    // message must give.
    options.environment["PELLAM_SCRIPT"] =
        writeScript("bad_snapshot.txt", "snapshot \"/nonexistent-folder/x.png\"\nkey Escape\n");
    const ProgramRun run = runPellam({"call", "GETSTRING", "0", "Name", "", "0"}, options);
    // The Escape that follows would end the call normally with 0, so any other status shows that
    // the failed picture was not passed over.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("line 1: snapshot"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/nonexistent-folder/x.png"), std::string::npos) << run.err;
}

}  // namespace
