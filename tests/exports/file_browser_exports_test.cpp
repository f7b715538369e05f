// The file browser's exports over a mapped tree, answered by user scripts: where it starts, what
// OK returns and what Cancel resets, filters, aliases, folders, pre-selection and help.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "file_browser_fixture.h"
#include "platform/kernel/drive_table.h"
#include "platform/user/cursor_sound.h"
#include "platform/user/win_help.h"

namespace {

// Drives the open-file dialog of a freshly loaded library over real files in a temporary directory
// mapped as drive T:, and checks what the dialog shows as well as what the calls return. SetUp
// builds a small tree and sets the two directories behind the PRIV: and WORK: aliases. A test
// hands answered() a script and a lambda: the script looks at controls by number and presses keys
// while the dialog is open, and the lambda makes the call. The getters for alias, path and filter
// are read after the dialog has closed, since they report how the last call ended.
class BrowserExportsTest : public FileBrowserTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the temporary root and binds the exports, and the lines
        // below need both. Before it, setDirectories is still a null pointer.
        FileBrowserTest::SetUp();
        // Missing parents are created too, so DATA needs no call of its own.
        makeDirectory("DATA/SUB");
        makeDirectory("WORK");
        makeDirectory("PRIV");
        writeFile("DATA/A.DB");
        writeFile("DATA/B.DB");
        writeFile("DATA/c.txt");
        writeFile("DATA/SUB/deep.db");
        writeFile("R.TXT");
        writeFile("WORK/w.db");
        // The first directory becomes the alias PRIV: and the second WORK:. This is state of the
        // loaded library, so a reload() loses it while the files stay.
        setDirectories("T:\\PRIV", "T:\\WORK", "", "", "");
    }

    // Names and patterns alternate, and the filter index counts pairs from 0: Tables is 0, Text is
    // 1, All is 2.
    static constexpr const char* kFilters = "Tables\n*.db\nText\n*.txt\nAll\n*.*";
};

TEST_F(BrowserExportsTest, DoubleClickReturnsTheFileInLowerCase)
{
    setTitle("Pick a table");
    // Backslashes are escaped twice, once for C++ and once for the script, so four of them here
    // stand for one in the dialog. Control 17 shows the directory, 18 lists the files, and 16 is
    // the edit holding the name or the pattern. c.txt is absent from the list because the first
    // filter, *.db, is active.
    EXPECT_EQ(answered("expect dialog \"Pick a table\"\nexpect template \"GETOPEN_FILENAME\"\n"
                       "expect text 17 \"t:\\\\data\"\nexpect items 18 \"A.DB\" \"B.DB\"\nexpect text 16 \"*.db\"\n"
                       "dblclick 18 \"B.DB\"\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); }),
              "t:\\data\\b.db");
    // The path is the directory alone, with its closing backslash.
    EXPECT_STREQ(getPath(), "t:\\data\\");
    EXPECT_EQ(getFilter(), 0);
    EXPECT_STREQ(getFilterName(), "Tables");
}

TEST_F(BrowserExportsTest, RootDirectoryGivesOneBackslash)
{
    EXPECT_EQ(answered("expect text 17 \"t:\\\\\"\ndblclick 18 \"R.TXT\"\n",
                       [&] { return std::string(getOpenFileNameW(0, "T:\\", "", "Text\n*.txt")); }),
              "t:\\r.txt");
    // The literal stands for t: and two backslashes, while the file name returned above has one.
    EXPECT_STREQ(getPath(), "t:\\\\");  // not cleaned
}

TEST_F(BrowserExportsTest, CancelResetsButKeepsTheStartPath)
{
    EXPECT_EQ(answered("expect text 17 \"t:\\\\data\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); }),
              "");
    EXPECT_STREQ(getAlias(), "");
    // After Cancel the path is two backslashes, not an empty string. The alias above does become
    // empty.
    EXPECT_STREQ(getPath(), "\\\\");
    // The next call with no initial path starts where the cancelled one started.
    EXPECT_EQ(answered("expect text 17 \"t:\\\\data\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "", "", kFilters)); }),
              "");
}

TEST_F(BrowserExportsTest, AfterOkTheNextCallStartsInTheDirectoryShown)
{
    // Control 19 lists the directories, with their names in brackets. A double click there enters
    // the directory and leaves the dialog open; one on a file closes it.
    EXPECT_EQ(answered("dblclick 19 \"[SUB]\"\nexpect text 17 \"t:\\\\data\\\\sub\"\ndblclick 18 \"deep.db\"\n",
                       [&] { return std::string(getOpenFileNameW(0, "T:\\DATA", "", kFilters)); }),
              "t:\\data\\sub\\deep.db");
    EXPECT_STREQ(getAlias(), "");
    // The start is SUB, where the last dialog ended, and not the T:\DATA it was opened on.
    EXPECT_EQ(answered("expect text 17 \"t:\\\\data\\\\sub\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileNameW(0, "", "", kFilters)); }),
              "");
}

TEST_F(BrowserExportsTest, WorkAliasIsTheDefaultStartAndTheLastAlias)
{
    // With neither an initial path nor an earlier call, the dialog starts at WORK:, which SetUp
    // put on T:\WORK. Control 26 is the box of aliases.
    EXPECT_EQ(answered("expect selected 26 \"WORK:\"\nexpect text 17 \"t:\\\\work\"\nexpect items 26 \"PRIV:\" "
                       "\"WORK:\"\ndblclick 18 \"w.db\"\n",
                       [&] { return std::string(getOpenFileName(0, "", "", kFilters)); }),
              "t:\\work\\w.db");
    // The alias is reported with its colon.
    EXPECT_STREQ(getAlias(), "WORK:");
    // The last alias is where the next call starts.
    EXPECT_EQ(answered("expect text 17 \"t:\\\\work\"\nselect 26 \"PRIV:\"\nexpect text 17 \"t:\\\\priv\"\n"
                       "key Escape\n",
                       [&] { return std::string(getOpenFileName(0, "", "", kFilters)); }),
              "");
}

TEST_F(BrowserExportsTest, TypedPatternSelectsItsFilterOrNone)
{
    // Enter on a typed pattern lists the files again and keeps the dialog open, which the expected
    // dialog title confirms. As *.txt is the pattern of the second pair, the filter box 21 moves
    // to "Text".
    const std::string script =
        "type \"*.txt\"\nkey Enter\nexpect items 18 \"c.txt\"\nexpect selected 21 \"Text\"\nexpect dialog "
        "\"Select File\"\n"
        "key Escape\n";
    EXPECT_EQ(answered(script, [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); }), "");
    // The filter chosen last outlives Cancel, unlike the alias and the path.
    EXPECT_EQ(getFilter(), 1);
    EXPECT_STREQ(getFilterName(), "Text");

    // The pattern *.d? finds A.DB and B.DB but belongs to no pair, so the filter box is left
    // without a selection. An expect line without names asks for exactly that.
    EXPECT_EQ(answered("type \"*.d?\"\nkey Enter\nexpect items 18 \"A.DB\" \"B.DB\"\nexpect selected 21\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); }),
              "");
    // With no filter selected the index is -1, but the name falls back to that of the first pair
    // instead of being empty.
    EXPECT_EQ(getFilter(), -1);
    EXPECT_STREQ(getFilterName(), "Tables");
}

TEST_F(BrowserExportsTest, OkIsEnabledOnlyWithAName)
{
    // The edit opens with *.db. One Backspace empties it, so the text must have been selected, and
    // button 1, OK, is disabled until something is typed.
    EXPECT_EQ(answered("expect enabled 1\nkey Backspace\nexpect disabled 1\ntype \"a\"\nexpect enabled 1\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); }),
              "");
}

TEST_F(BrowserExportsTest, NameThatIsNothingBeepsAndStaysOpen)
{
    // Cleared here so that the count below belongs to this dialog.
    pellam::platform::clearBeeps();
    EXPECT_EQ(answered("type \"nosuch.db\"\nkey Enter\nexpect dialog \"Select File\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); }),
              "");
    EXPECT_EQ(pellam::platform::beeps().size(), 1u);
}

TEST_F(BrowserExportsTest, FullPathCommaSecondNameListsBoth)
{
    // The first name gives the directory and the second is looked for in the same place. The list
    // of names takes the place of the filter's pattern: c.txt appears although the first filter is
    // *.db, and B.DB does not.
    EXPECT_EQ(answered("expect items 18 \"A.DB\" \"c.txt\"\nexpect text 16 \"A.DB,c.txt\"\nexpect text 17 "
                       "\"t:\\\\data\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA\\A.DB,c.txt", "", kFilters)); }),
              "");
}

TEST_F(BrowserExportsTest, TypedFileOrDirectoryAndMultipleSelections)
{
    // A typed name of a file closes at once; with one entry selected in the multiple list the
    // edit's text is the result.
    EXPECT_EQ(answered("select 18 \"A.DB\"\nexpect text 16 \"A.DB\"\nkey Enter\n",
                       [&] { return std::string(getOpenFileNames(0, "T:\\DATA", "", kFilters)); }),
              "t:\\data\\a.db");
    // With ctrl the second selection is added to the first. The result joins full paths with a
    // newline and has none at its end.
    EXPECT_EQ(answered("select 18 \"A.DB\"\nselect 18 \"B.DB\" ctrl\nclick 1\n",
                       [&] { return std::string(getOpenFileNamesW(0, "T:\\DATA", "", kFilters)); }),
              "t:\\data\\a.db\nt:\\data\\b.db");
    // A typed subdirectory is entered, and the typed alias reference returned as typed.
    EXPECT_EQ(answered("type \"SUB\"\nkey Enter\nexpect text 17 \"t:\\\\data\\\\sub\"\nexpect text 16 \"*.db\"\n"
                       "type \"work:w.db\"\nkey Enter\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); }),
              "work:w.db");
}

TEST_F(BrowserExportsTest, PreselectionInBothListKinds)
{
    // Pre-selected names have the same form as a multiple result: full paths with a newline
    // between them.
    const char* names = "T:\\DATA\\A.DB\nT:\\DATA\\B.DB";
    // Both names are selected, and the edit shows the later one. OK still returns both, so the
    // result comes from the list and not from the edit.
    EXPECT_EQ(answered("expect selected 18 \"A.DB\" \"B.DB\"\nexpect text 16 \"B.DB\"\nclick 1\n",
                       [&] { return std::string(getOpenFileNames(0, "T:\\DATA", names, kFilters)); }),
              "t:\\data\\a.db\nt:\\data\\b.db");
    // The list for a single file takes the first name and ignores the rest.
    EXPECT_EQ(answered("expect selected 18 \"A.DB\"\nexpect text 16 \"A.DB\"\nclick 1\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", names, kFilters)); }),
              "t:\\data\\a.db");
}

TEST_F(BrowserExportsTest, UnpairedFilterName)
{
    // A last name with no newline behind it has no pattern, and the pair is dropped.
    EXPECT_EQ(answered("expect items 21 \"Text\"\nexpect text 16 \"*.txt\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", "Text\n*.txt\nOdd")); }),
              "");
    // The newline at the end gives "Odd" an empty pattern. The pair is kept, and choosing it lists
    // no files.
    EXPECT_EQ(answered("expect items 21 \"Text\" \"Odd\"\nselect 21 \"Odd\"\nexpect items 18\nexpect text 16 \"\"\n"
                       "key Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", "Text\n*.txt\nOdd\n")); }),
              "");
    // A null filter text gives the built-in filter.
    EXPECT_EQ(answered("expect items 21 \"Paradox Files (*.*)\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", nullptr)); }),
              "");
}

TEST_F(BrowserExportsTest, HelpButtonAndF1)
{
    // Help requests are recorded by the platform, so they are cleared before counting.
    pellam::platform::clearHelpCalls();
    // Without a help file the button 998 is hidden and F1 does nothing.
    answered("expect hidden 998\nkey F1\nkey Escape\n",
             [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); });
    EXPECT_TRUE(pellam::platform::helpCalls().empty());

    setHelpFile("T:\\PELLAM.HLP");
    // F1 and the button ask for help once each, which makes the two calls expected below.
    answered("expect visible 998\nkey F1\nclick 998\nkey Escape\n",
             [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); });
    const auto calls = pellam::platform::helpCalls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.file, "T:\\PELLAM.HLP");
        EXPECT_EQ(call.command, HELP_KEY);
        EXPECT_EQ(call.key, "File Browser");
    }
}

TEST_F(BrowserExportsTest, FolderViewListsTheProjectFolder)
{
    makeDirectory("PROJ");
    // The names listed in this file make up the folder view. None of the three exists on disk, so
    // whatever the view shows must come from here.
    writeFile("PROJ/pdoxwork.ini", "[Folder]\nOrders.db\ncust.DB\nmain.fsl\n");
    // This file is on disk but not in the folder, so it shows up once box 22 is switched off.
    writeFile("PROJ/real.db");
    // Must be written before useFolders(1), whose first call reads the flag.
    writeFile("win.ini", "[Halden]\nFolder=1\n");
    EXPECT_EQ(useFolders(1), 1);
    // Folder names are shown in lower case and sorted, and the filter still applies: main.fsl
    // waits for "All". With the box off, the real directory is listed.
    EXPECT_EQ(answered("expect visible 22\nexpect checked 22\nexpect items 18 \"cust.db\" \"orders.db\"\n"
                       "select 21 \"All\"\nexpect items 18 \"cust.db\" \"main.fsl\" \"orders.db\"\n"
                       "check 22 off\nexpect items 18 \"pdoxwork.ini\" \"real.db\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, "T:\\PROJ", "", kFilters)); }),
              "");
    // The second call never reads the stored flag again; the unload entry stores it.
    writeFile("win.ini", "[Halden]\nFolder=1\n");
    EXPECT_EQ(useFolders(1), 1);
    // The dialog ended with the box off, so 0 is stored over the 1 written just above. Had
    // useFolders read the file again, the 1 would have stayed.
    wep(0);
    EXPECT_EQ(readFile("win.ini"), "[Halden]\nFolder=0\n");
}

TEST_F(BrowserExportsTest, FoldersOffFirstMeansTheFlagIsNotReadUntilReload)
{
    writeFile("win.ini", "[Halden]\nFolder=1\n");
    // This first call settles the state without looking at the file, so the next one finds nothing
    // left to read.
    EXPECT_EQ(useFolders(0), 0);
    EXPECT_EQ(useFolders(1), 1);
    answered("expect unchecked 22\nexpect items 18 \"A.DB\" \"B.DB\"\nkey Escape\n",
             [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); });
    // Fresh module state lets the next call read the flag, which is still 1 in the file.
    reload();
    EXPECT_EQ(useFolders(1), 1);
    answered("expect checked 22\nkey Escape\n",
             [&] { return std::string(getOpenFileName(0, "T:\\DATA", "", kFilters)); });
}

TEST_F(BrowserExportsTest, UnreachableStartStillOpens)
{
    // An unknown alias leaves both lists empty, and a typed directory leads out of that state.
    EXPECT_EQ(answered("expect items 18\nexpect items 19\ntype \"T:\\\\DATA\"\nkey Enter\n"
                       "expect items 18 \"A.DB\" \"B.DB\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, ":nosuch:", "", kFilters)); }),
              "");
}

TEST_F(BrowserExportsTest, DrivesBoxAndDirectoryListUnderOk)
{
    // Drive U: lies inside the tree of T:, so the fixture's clean-up removes it as well.
    makeDirectory("U/UDATA");
    writeFile("U/u.db");
    // The setting holds the whole drive map, so T: has to be named again. It ends with the test
    // body, before TearDown.
    ScopedSetting twoDrives("PELLAM_DRIVES", ("T=" + host() + ";U=" + host("U")).c_str());
    // A changed setting takes effect only once the drive table has read it again.
    pellam::platform::reloadDriveSettings();
    // A drive chosen in the drives box is gone to when its list closes; the aliases box then
    // shows no alias. Enter while the directory list has a selection enters that directory.
    EXPECT_EQ(answered("expect selected 26 \"WORK:\"\nexpect items 20 \"[-t-]\" \"[-u-]\"\nselect 20 \"[-u-]\"\n"
                       "expect text 17 \"u:\\\\\"\nexpect selected 26\nexpect items 18 \"u.db\"\n"
                       "select 19 \"[UDATA]\"\nkey Enter\nexpect text 17 \"u:\\\\udata\"\nkey Escape\n",
                       [&] { return std::string(getOpenFileName(0, ":work:", "", kFilters)); }),
              "");
}

TEST_F(BrowserExportsTest, NamesWithSpacesAndNonAsciiBytes)
{
    makeDirectory("ODD/with space");
    writeFile("ODD/two words.db");
    // The hex escape ends at the dot. A hex digit straight after it would be taken into the same
    // character.
    writeFile("ODD/caf\xE9.db");
    writeFile("ODD/with space/in.db");
    EXPECT_EQ(answered("expect items 18 \"caf\xE9.db\" \"two words.db\"\ndblclick 18 \"two words.db\"\n",
                       [&] { return std::string(getOpenFileNameW(0, "T:\\ODD", "", kFilters)); }),
              "t:\\odd\\two words.db");
    EXPECT_EQ(answered("dblclick 19 \"[with space]\"\nexpect items 18 \"in.db\"\ndblclick 18 \"in.db\"\n",
                       [&] { return std::string(getOpenFileNameW(0, "T:\\ODD", "", kFilters)); }),
              "t:\\odd\\with space\\in.db");
    EXPECT_EQ(answered("dblclick 18 \"caf\xE9.db\"\n",
                       [&] { return std::string(getOpenFileNameW(0, "T:\\ODD", "", kFilters)); }),
              "t:\\odd\\caf\xE9.db");
}

TEST_F(BrowserExportsTest, DriveOntoAMissingDirectoryListsNothing)
{
    // V: is a mapped drive whose host directory is never created.
    ScopedSetting gone("PELLAM_DRIVES", ("T=" + host() + ";V=" + host("GONE")).c_str());
    pellam::platform::reloadDriveSettings();
    // The dialog still opens, with empty lists, and accepts a full path on another drive.
    EXPECT_EQ(answered("expect items 18\nexpect items 19\ntype \"T:\\\\DATA\\\\A.DB\"\nkey Enter\n",
                       [&] { return std::string(getOpenFileNameW(0, "V:\\", "", kFilters)); }),
              "t:\\data\\a.db");
}

TEST_F(BrowserExportsTest, UnreadableDirectoryListsNothing)
{
    // Root may read a directory whatever its permission bits say, so the test would prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    makeDirectory("LOCKED");
    writeFile("LOCKED/hidden.db");
    // The rights are taken away after the file is written, since creating it needs them.
    std::filesystem::permissions(host("LOCKED"), std::filesystem::perms::none);
    EXPECT_EQ(answered("expect items 18\nkey Escape\n",
                       [&] { return std::string(getOpenFileNameW(0, "T:\\LOCKED", "", kFilters)); }),
              "");
    // Given back so that TearDown can empty and delete the directory. The EXPECT above does not
    // leave the test when it fails, so this line still runs.
    std::filesystem::permissions(host("LOCKED"), std::filesystem::perms::owner_all);
}

TEST_F(BrowserExportsTest, AtMost300SelectedFilesAreReturned)
{
    makeDirectory("SEL");
    std::string script;
    // Makes 310 files, f100 to f409. Three digits throughout keep the order by name equal to the
    // order by number.
    for (int i = 100; i < 410; ++i) {
        writeFile("SEL/f" + std::to_string(i) + ".db");
        script += "select 18 \"f" + std::to_string(i) + ".db\"\n";
    }
    const std::string result =
        answered(script + "click 1\n", [&] { return std::string(getOpenFileNamesW(0, "T:\\SEL", "", kFilters)); });
    // 300 names need 299 newlines between them. The last one is f399, so the files f400 to f409
    // are the ones left out.
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 299);
    // The path t:\sel\f100.db has 14 characters, and the newline makes 15.
    EXPECT_EQ(result.substr(0, 15), "t:\\sel\\f100.db\n");
    EXPECT_EQ(result.substr(result.size() - 14), "t:\\sel\\f399.db");
}

TEST_F(BrowserExportsTest, TenThousandFilesAndLongTexts)
{
    makeDirectory("MANY");
    // Even numbers become .txt and odd ones .db, 5000 of each, so f9998 is found under the filter
    // "Text".
    for (int i = 0; i < 10000; ++i) writeFile("MANY/f" + std::to_string(i) + (i % 2 ? ".db" : ".txt"));
    EXPECT_EQ(answered("select 21 \"Text\"\nexpect text 16 \"*.txt\"\ndblclick 18 \"f9998.txt\"\n",
                       [&] { return std::string(getOpenFileNameW(0, "T:\\MANY", "", kFilters)); }),
              "t:\\many\\f9998.txt");
    // A pre-selection, a title and an initial path far beyond any field are taken without harm.
    const std::string longText(40000, 'x');
    // The same 40,000 characters serve as title, initial path, pre-selection and filter. As a
    // filter they are one name without a pattern.
    setTitle(longText.c_str());
    EXPECT_EQ(answered("key Escape\n",
                       [&] { return std::string(getOpenFileNameW(0, longText.c_str(), longText.c_str(), longText.c_str())); }),
              "");
}

}  // namespace
