// ReadFolderFiles over "pdoxwork.ini" files, and the folder-view flag of PLUSEFOLDERS with its
// first-call rule and its storing at unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/project_folder.h"
#include "tests/files/files_fixture.h"

namespace {

using pellam::Str;

// Each test writes a pdoxwork.ini or win.ini into the temporary tree and then reads the result
// back through the functions of the project folder. The listing tests go through folderFiles,
// which turns the returned list into plain strings for comparison. The flag tests work on the
// shared folder state, so they first reset it to make the next useFolders call count as the first.
// The fixture restores that state afterwards.
class ProjectFolderTest : public FilesTest {
protected:
    std::vector<std::string> folderFiles(const char* patterns)
    {
        std::vector<std::string> names;
        for (const Str& name : pellam::ReadFolderFiles(Str("T:\\PROJ"), Str(patterns))) names.push_back(name.text());
        return names;
    }
    void SetUp() override
    {
        FilesTest::SetUp();
        // The base set-up has to come first, because it creates the tree in which this directory
        // is made.
        makeDirectory("PROJ");
    }
};

using Names = std::vector<std::string>;

TEST_F(ProjectFolderTest, FolderSectionsFirstWordsByExtension)
{
    // Leading blanks, text after the first word and empty lines must all disappear, and the
    // section ends at [Next], so late.db is never listed.
    writeFile("PROJ/pdoxwork.ini",
              "[Other]\r\nnot.db\r\n[Folder]\r\n  Orders.DB  rest of line\r\n\r\nMAIN.FSL\r\ncust.db 3\r\n"
              "t:\\elsewhere\\x.db\r\nnoext\r\n[Next]\r\nlate.db\r\n");
    EXPECT_EQ(folderFiles("*.db"), (Names{"orders.db", "cust.db", "t:\\elsewhere\\x.db"}));
    // Only the extension of a pattern counts, in either case: orders.db is listed although it does
    // not fit cust*.
    EXPECT_EQ(folderFiles("cust*.DB"), (Names{"orders.db", "cust.db", "t:\\elsewhere\\x.db"}));
    EXPECT_EQ(folderFiles("*.*"), (Names{"orders.db", "main.fsl", "cust.db", "t:\\elsewhere\\x.db", "noext"}));
    // The result follows the order of the file, not of the patterns, so orders.db stays ahead of
    // main.fsl.
    EXPECT_EQ(folderFiles("*.fsl,*.db"), (Names{"orders.db", "main.fsl", "cust.db", "t:\\elsewhere\\x.db"}));
    // A pattern without an extension matches just the names that have none.
    EXPECT_EQ(folderFiles("*"), (Names{"noext"}));
}

TEST_F(ProjectFolderTest, MissingFileOrSectionGivesNothing)
{
    EXPECT_TRUE(folderFiles("*.*").empty());
    // The header must match exactly: neither lower case nor a blank inside the bracket is
    // accepted.
    writeFile("PROJ/pdoxwork.ini", "[folder]\na.db\n[ Folder]\nb.db\n");
    EXPECT_TRUE(folderFiles("*.*").empty());
    writeFile("PROJ/pdoxwork.ini", "[Folder]");
    EXPECT_TRUE(folderFiles("*.*").empty());
    writeFile("PROJ/pdoxwork.ini", "[Folder]\nlast.db");
    EXPECT_EQ(folderFiles("*.db"), (Names{"last.db"}));
}

TEST_F(ProjectFolderTest, HundredThousandLinesAndOddBytes)
{
    std::string content = "[Folder]\n";
    for (int i = 0; i < 100000; ++i) content += "f" + std::to_string(i) + (i % 2 ? ".db\n" : ".tv\n");
    content += "caf\xE9.db\n\x01\x02.db\n";
    writeFile("PROJ/pdoxwork.ini", content);
    const Names names = folderFiles("*.db");
    // The odd half of 100000 lines gives 50000 names, and the two lines with odd bytes make 50002.
    ASSERT_EQ(names.size(), 50002u);
    EXPECT_EQ(names[0], "f1.db");
    EXPECT_EQ(names[50000], "caf\xE9.db");
}

TEST_F(ProjectFolderTest, FirstCallReadsTheStoredFlagOnce)
{
    writeFile("win.ini", "[Halden]\nFolder=1\n");
    pellam::folderState() = pellam::FolderState{};
    EXPECT_EQ(pellam::useFolders(1), 1);
    EXPECT_EQ(pellam::folderState().folderFlag, 1);
    // The file still holds 1, so a second read would show up as the flag changing back from 0.
    pellam::folderState().folderFlag = 0;
    EXPECT_EQ(pellam::useFolders(5), 5);  // never read again
    EXPECT_EQ(pellam::folderState().folderFlag, 0);

    pellam::folderState() = pellam::FolderState{};
    EXPECT_EQ(pellam::useFolders(0), 0);  // the first call passes 0: nothing read, now or later
    EXPECT_EQ(pellam::useFolders(1), 1);
    EXPECT_EQ(pellam::folderState().folderFlag, 0);
}

TEST_F(ProjectFolderTest, FlagStoredOnlyWhenFoldersAreEnabled)
{
    pellam::folderState() = pellam::FolderState{};
    pellam::folderState().folderFlag = 1;
    pellam::saveFolderFlag();
    EXPECT_FALSE(exists("win.ini"));
    pellam::useFolders(1);
    // The flag is set after useFolders because the first enabling call reads the stored one.
    pellam::folderState().folderFlag = 1;
    pellam::saveFolderFlag();
    EXPECT_EQ(readFile("win.ini"), "[Halden]\nFolder=1\n");
}

}  // namespace
