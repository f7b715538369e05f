// findfirst and findnext: patterns, attributes, the found entry's fields, and searches in progress.
#include "mapped_drive_fixture.h"
#include "platform/kernel/dos_find.h"

#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

class FindTest : public MappedDriveTest {
protected:
    void SetUp() override
    {
        MappedDriveTest::SetUp();
        for (const char* name : {"a.txt", "B.TXT", "notes.Txt", "readme", "data.db", "data1.db",
                                 "data12.db", ".hidden.txt"})
            writeFile(name, "x");
        makeDirectory("sub.txt");
        makeDirectory("Docs");
        writeFile("Docs/inner.txt", "x");
    }

    // Every name that a search finds, in the order found; empty when findfirst fails.
    static std::vector<std::string> findAll(const char* path, int attrib)
    {
        std::vector<std::string> names;
        ffblk block;
        std::memset(&block, 0, sizeof block);
        for (int r = findfirst(path, &block, attrib); r == 0; r = findnext(&block)) {
            names.emplace_back(block.ff_name);
            if (names.size() > 100) break;
        }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(FindTest, PatternsAndAttributes)
{
    struct Case {
        const char* path;
        int attrib;
        Names expected;
    };
    const Case cases[] = {
        {"T:\\*.TXT", FA_NORMAL, {"a.txt", "B.TXT", "notes.Txt"}},
        {"T:\\*.txt", FA_RDONLY | FA_ARCH, {"a.txt", "B.TXT", "notes.Txt"}},
        {"T:\\*.TXT", FA_HIDDEN, {".hidden.txt", "a.txt", "B.TXT", "notes.Txt"}},
        {"T:\\*.TXT", FA_DIREC, {"a.txt", "B.TXT", "notes.Txt", "sub.txt"}},
        {"T:\\*.*", FA_NORMAL,
         {"a.txt", "B.TXT", "data.db", "data1.db", "data12.db", "notes.Txt", "readme"}},
        {"T:\\*", FA_DIREC,
         {"a.txt", "B.TXT", "data.db", "data1.db", "data12.db", "Docs", "notes.Txt", "readme",
          "sub.txt"}},
        {"T:\\data?.db", FA_NORMAL, {"data.db", "data1.db"}},
        {"T:\\data??.db", FA_NORMAL, {"data.db", "data1.db", "data12.db"}},
        {"T:\\?.TXT", FA_NORMAL, {"a.txt", "B.TXT"}},
        {"T:\\??.TXT", FA_NORMAL, {"a.txt", "B.TXT"}},
        {"T:\\n????.T?T", FA_NORMAL, {"notes.Txt"}},
        {"T:\\*.", FA_NORMAL, {"readme"}},
        {"T:\\README", FA_NORMAL, {"readme"}},
        {"t:/b.txt", FA_NORMAL, {"B.TXT"}},
        {"T:\\docs\\*.txt", FA_NORMAL, {"inner.txt"}},
        {"T:\\DOCS\\*.*", FA_DIREC, {".", "..", "inner.txt"}},
        {"T:\\docs\\..\\*.db", FA_NORMAL, {"data.db", "data1.db", "data12.db"}},
        {"*.db", FA_NORMAL, {"data.db", "data1.db", "data12.db"}},
        {"T:*.db", FA_NORMAL, {"data.db", "data1.db", "data12.db"}},
        {"\\docs\\inner.*", FA_NORMAL, {"inner.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(findAll(c.path, c.attrib), c.expected);
    }
}

TEST_F(FindTest, NothingFoundGivesMinusOne)
{
    struct Case {
        const char* path;
        int attrib;
    };
    const Case cases[] = {
        {"T:\\*.xyz", FA_NORMAL},
        {"T:\\sub.txt", FA_NORMAL},     // a directory
        {"T:\\Docs", FA_NORMAL},        // a directory
        {"T:\\Docs\\", FA_DIREC},       // no name to look for
        {"T:\\", FA_DIREC},
        {"T:", FA_NORMAL},
        {"", FA_NORMAL},
        {"T:\\missing\\*.*", FA_NORMAL},
        {"T:\\*\\inner.txt", FA_NORMAL},  // wildcards only in the last name
        {"T:\\d?cs\\*.*", FA_NORMAL},
        {"Q:\\*.*", FA_NORMAL},           // unmapped drive
        {"work:*.db", FA_NORMAL},         // an alias, no path of the system
        {"T:\\*.*", FA_LABEL},
        {"T:\\*.*", FA_LABEL | FA_DIREC},
        {"T:\\.hidden.txt", FA_NORMAL},
        {"T:\\..", FA_DIREC},             // the root has no parent entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ffblk block;
        std::memset(&block, 0, sizeof block);
        EXPECT_EQ(findfirst(c.path, &block, c.attrib), -1);
        EXPECT_EQ(findnext(&block), -1);
    }
    ffblk block;
    EXPECT_EQ(findfirst(nullptr, &block, 0), -1);
    EXPECT_EQ(findfirst("T:\\*.*", nullptr, 0), -1);
    EXPECT_EQ(findnext(nullptr), -1);
}

TEST_F(FindTest, FoundEntryFields)
{
    writeFile("sized.bin", std::string(1234, 's'));
    std::tm local{};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 3 - 1;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 8;
    local.tm_isdst = -1;
    utimbuf times{};
    times.actime = times.modtime = mktime(&local);
    ASSERT_EQ(utime(host("sized.bin").c_str(), &times), 0);

    ffblk block;
    ASSERT_EQ(findfirst("T:\\SIZED.BIN", &block, FA_NORMAL), 0);
    EXPECT_STREQ(block.ff_name, "sized.bin");
    EXPECT_EQ(block.ff_attrib, FA_NORMAL);
    EXPECT_EQ(block.ff_fsize, 1234);
    EXPECT_EQ(block.ff_fdate, (41 << 9) | (3 << 5) | 4);
    EXPECT_EQ(block.ff_ftime, (5 << 11) | (6 << 5) | 4);

    ASSERT_EQ(chmod(host("sized.bin").c_str(), 0444), 0);
    ASSERT_EQ(findfirst("T:\\sized.bin", &block, FA_NORMAL), 0);
    EXPECT_EQ(block.ff_attrib, FA_RDONLY);

    ASSERT_EQ(findfirst("T:\\docs", &block, FA_DIREC), 0);
    EXPECT_STREQ(block.ff_name, "Docs");
    EXPECT_EQ(block.ff_attrib, FA_DIREC);

    ASSERT_EQ(findfirst("T:\\.hidden.txt", &block, FA_HIDDEN), 0);
    EXPECT_EQ(block.ff_attrib, FA_HIDDEN);
}

TEST_F(FindTest, LongNamesComeBackWhole)
{
    std::string name = std::string(250, 'n') + ".txt";
    writeFile(name, "x");
    ffblk block;
    ASSERT_EQ(findfirst("T:\\N*.TXT", &block, FA_NORMAL), 0);
    EXPECT_EQ(std::string(block.ff_name), name);
}

TEST_F(FindTest, NamesNoSystemPathCanReachAreLeftOut)
{
    writeFile("back\\slash.txt", "x");
    writeFile("co:lon.txt", "x");
    writeFile("st*r.txt", "x");
    EXPECT_EQ(findAll("T:\\*.txt", FA_NORMAL), (Names{"a.txt", "B.TXT", "notes.Txt"}));
}

TEST_F(FindTest, EndedSearchStaysEnded)
{
    ffblk block;
    ASSERT_EQ(findfirst("T:\\data*.db", &block, FA_NORMAL), 0);
    EXPECT_EQ(findnext(&block), 0);
    EXPECT_EQ(findnext(&block), 0);
    EXPECT_EQ(findnext(&block), -1);
    EXPECT_EQ(findnext(&block), -1);
    EXPECT_STREQ(block.ff_name, "data12.db");
}

TEST_F(FindTest, BlocksThatHoldNoSearchFindNothing)
{
    ffblk block;
    std::memset(&block, 0, sizeof block);
    EXPECT_EQ(findnext(&block), -1);
    std::memset(&block, 0xA5, sizeof block);
    EXPECT_EQ(findnext(&block), -1);
}

TEST_F(FindTest, SearchesOnDifferentBlocksAreIndependent)
{
    ffblk texts, bases;
    ASSERT_EQ(findfirst("T:\\*.txt", &texts, FA_NORMAL), 0);
    ASSERT_EQ(findfirst("T:\\*.db", &bases, FA_NORMAL), 0);
    EXPECT_STREQ(texts.ff_name, "a.txt");
    EXPECT_STREQ(bases.ff_name, "data.db");
    ASSERT_EQ(findnext(&texts), 0);
    EXPECT_STREQ(texts.ff_name, "B.TXT");
    ASSERT_EQ(findnext(&bases), 0);
    EXPECT_STREQ(bases.ff_name, "data1.db");

    // A copy of a block continues the same search.
    ffblk copy = texts;
    ASSERT_EQ(findnext(&copy), 0);
    EXPECT_STREQ(copy.ff_name, "notes.Txt");
}

TEST_F(FindTest, NewSearchOnTheSameBlockReplacesTheOld)
{
    ffblk block;
    ASSERT_EQ(findfirst("T:\\*.txt", &block, FA_NORMAL), 0);
    ASSERT_EQ(findfirst("T:\\data*.db", &block, FA_NORMAL), 0);
    Names names{block.ff_name};
    while (findnext(&block) == 0) names.emplace_back(block.ff_name);
    EXPECT_EQ(names, (Names{"data.db", "data1.db", "data12.db"}));
}

TEST_F(FindTest, RepeatedSearchesOnOneBlockDoNotEndOthers)
{
    ffblk kept, repeated;
    ASSERT_EQ(findfirst("T:\\*.txt", &kept, FA_NORMAL), 0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(findfirst("T:\\*.db", &repeated, FA_NORMAL), 0);
    ASSERT_EQ(findnext(&kept), 0);
    EXPECT_STREQ(kept.ff_name, "B.TXT");
}

TEST_F(FindTest, OldestOfTooManyUnfinishedSearchesEnds)
{
    std::vector<ffblk> blocks(257);
    for (ffblk& block : blocks) ASSERT_EQ(findfirst("T:\\*.txt", &block, FA_NORMAL), 0);
    EXPECT_EQ(findnext(&blocks[0]), -1);
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(findnext(&blocks[i]), 0);
        EXPECT_STREQ(blocks[i].ff_name, "B.TXT");
    }
}

}  // namespace
