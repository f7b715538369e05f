// ReadAliasList over configuration files in the engine's byte layout, and the alias table's
// filling, sort and resolution of alias references.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "files/alias_list.h"
#include "files/alias_table.h"
#include "files/split_path.h"
#include "platform/kernel/dos_curdir.h"
#include "tests/files/alias_configuration.h"
#include "tests/files/files_fixture.h"

namespace {

using pellam::Str;

// Feeds configuration bytes to the reader and compares the text it returns: alternating name and
// path lines, with PRIV and WORK first. FillAliasTable takes the same line format, so the later
// tests skip the file and fill the table from a literal. ResolveAlias and SplitPath then look
// names up in that table, so a test has to fill it before calling them. readWith sets the
// directories before reading because the PRIV and WORK lines and the file's location come from
// them.
class AliasListTest : public FilesTest {
protected:
    std::string readWith(const std::string& configuration)
    {
        writeFile("idapi.cfg", configuration);
        setDirectories("T:\\PRIV", "T:\\WORK", "T:\\IDAPI.CFG");
        return pellam::ReadAliasList().text();
    }
};

TEST_F(AliasListTest, OneStandardAliasGivesSixLines)
{
    EXPECT_EQ(readWith(aliasConfiguration({{"MYDATA", "STANDARD", "C:\\DATA"}})),
              "PRIV\nT:\\PRIV\nWORK\nT:\\WORK\nMYDATA\nC:\\DATA\n");
}

TEST_F(AliasListTest, WhatTheFileHolds)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string configuration;
        std::string aliases;  // after the PRIV and WORK pairs
    };
    // A field is cut at its first byte from 0x80 up, so "CAF\xC9" yields CAF, and the scan still
    // finds TYPE and PATH after the leftover bytes. The raw cases need the s suffix because a
    // plain literal converted to a string would end at its first zero byte.
    const Case cases[] = {
        {"a non-standard alias is skipped up to its SQLQRYMODE",
         aliasConfiguration({{"A", "STANDARD", "T:\\A"}, {"SRV", "INTRBASE", ""}, {"B", "standard", "T:\\B"}}),
         "A\nT:\\A\nB\nT:\\B\n"},
        {"bytes from 0x80 end a field",
         aliasConfiguration({{"CAF\xC9", "STANDARD", "T:\\D\xE9P\xD4T"}}), "CAF\nT:\\D\n"},
        {"no DATABASES key", "\0TYPE\0STANDARD\0PATH\0T:\\X\0"s, ""},
        {"DATABASES without its zero bytes", "DATABASES\0A\0\0TYPE\0STANDARD\0PATH\0T:\\A\0"s, ""},
        {"a name without TYPE after it", "\0DATABASES\0A\0\0"s, ""},
        {"a standard alias without a path field", "\0DATABASES\0A\0\0TYPE\0STANDARD\0PATH\0\x01\x02"s, ""},
        {"the key after an empty type read as the type", "\0DATABASES\0A\0\0TYPE\0\x01\x02PATH\0T:\\A\0"s, ""},
        {"an empty file", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readWith(c.configuration), "PRIV\nT:\\PRIV\nWORK\nT:\\WORK\n" + c.aliases);
    }
}

TEST_F(AliasListTest, OnlyTheFirst20000BytesAreRead)
{
    // The second alias's path starts 5 bytes before byte 20000: cut there, the third is not seen.
    std::string configuration = aliasConfiguration({{"FIRST", "STANDARD", "T:\\ONE"}});
    // Drops the three closing zero bytes, so the padding and the second alias carry on the same
    // list.
    configuration.resize(configuration.size() - 3);
    const std::string tail = aliasConfiguration({{"SECOND", "STANDARD", std::string(40, 'p')},
                                                 {"THIRD", "STANDARD", "T:\\THREE"}});
    // Leaves out the tail's own header, so the DATABASES key occurs once in the file.
    const std::string secondOn = tail.substr(tail.find("\x02SECOND"));
    // The path sits 31 bytes into secondOn: 1 + 7 for the name, 2 + 5 for TYPE, 9 for STANDARD and
    // 2 + 5 for PATH. Starting secondOn 36 bytes before the limit leaves 36 - 31 = 5 path bytes
    // inside it. The subtraction is unsigned, so the first part must end at least 36 bytes before
    // the limit.
    configuration += std::string(pellam::kConfigurationReadLimit - configuration.size() - 36, '\x03');
    configuration += secondOn;
    const std::string read = readWith(configuration);
    EXPECT_NE(read.find("FIRST\nT:\\ONE\n"), std::string::npos);
    EXPECT_NE(read.find("SECOND\n" + std::string(5, 'p')), std::string::npos);
    EXPECT_EQ(read.find("THIRD"), std::string::npos);
    // Five p's would also be found in an uncut path; this check is what proves the cut.
    EXPECT_EQ(read.find(std::string(40, 'p')), std::string::npos);
}

TEST_F(AliasListTest, MissingOrRandomConfigurationGivesOnlyPrivAndWork)
{
    setDirectories("", "", "T:\\MISSING.CFG");
    EXPECT_STREQ(pellam::ReadAliasList().text(), "PRIV\n\nWORK\n\n");
    // Here the configuration path names a directory, which must give the same result as a missing
    // file.
    setDirectories("", "", "T:\\");
    EXPECT_STREQ(pellam::ReadAliasList().text(), "PRIV\n\nWORK\n\n");

    // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(30000, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 256);
        // Odd rounds plant a valid key, so the scan goes on into random data after it. The length
        // 11 is given because the literal starts with a zero byte.
        if (round % 2) bytes.replace(100, 11, std::string("\0DATABASES\0", 11));
        const std::string read = readWith(bytes);
        // Only the start is compared, as random bytes after a planted key might happen to form an
        // alias.
        EXPECT_EQ(read.rfind("PRIV\nT:\\PRIV\nWORK\nT:\\WORK\n", 0), 0u);
    }
}

TEST_F(AliasListTest, TableSortsWithUnderscoreAsBlankIgnoringCase)
{
    // The last name, "odd", has no path line and is not stored, which leaves five entries.
    pellam::FillAliasTable(Str("MYDB\nT:\\B\nMY_DB\nT:\\A\nmy db2\nT:\\C\nPRIV\nT:\\P\nWORK\nT:\\W\nodd"));
    const pellam::AliasTable& table = pellam::aliasTable();
    ASSERT_EQ(table.count, 5);
    // Names are stored with a colon added, but it must not decide the order: as bytes, '2' (0x32)
    // sorts before ':' (0x3A), which would put "my db2:" ahead of "MY_DB:".
    const char* expected[] = {"MY_DB:", "my db2:", "MYDB:", "PRIV:", "WORK:"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(table.entries[i].name.text(), expected[i]) << i;
    EXPECT_STREQ(table.entries[0].path.text(), "T:\\A");
    EXPECT_FALSE(table.entries[0].name.isCaseSensitive());
}

TEST_F(AliasListTest, TableKeepsAtMost75Entries)
{
    Str list;
    // Numbering from 100 keeps the names equally long, so sorted order is numeric order and entry
    // 74 is 100 + 74.
    for (int i = 0; i < 80; ++i) list << "A" << Str::fromNumber(static_cast<int16_t>(100 + i)) << "\nT:\\\n";
    pellam::FillAliasTable(list);
    EXPECT_EQ(pellam::aliasTable().count, 75);
    EXPECT_STREQ(pellam::aliasTable().entries[74].name.text(), "A174:");
}

TEST_F(AliasListTest, ResolvingReferences)
{
    pellam::FillAliasTable(Str("PRIV\nT:\\PRIV\nWORK\nT:\\WORK\n"));
    struct Case {
        const char* path;
        const char* resolved;
        int16_t index;
    };
    // A colon on either side marks a reference, but a single letter before it is a drive. An
    // unknown alias gives an empty text, while a path without a reference comes back unchanged.
    const Case cases[] = {
        {":priv:", "T:\\PRIV\\", 0},   {":work", "T:\\WORK\\", 1},
        {"work:", "T:\\WORK\\", 1},    {"WORK:sub\\a.db", "T:\\WORK\\sub\\a.db", 1},
        {":nosuch:", "", -1},          {"nosuch:x", "", -1},
        {"C:\\DATA\\A.DB", "C:\\DATA\\A.DB", -1}, {"C:", "C:", -1},
        {"*.db", "*.db", -1},          {"work", "work", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(pellam::ResolveAlias(Str(c.path)).text(), c.resolved);
        // The index is -1 both for an unknown alias and for a plain path, so only the returned
        // text tells them apart.
        EXPECT_EQ(pellam::resolvedAliasIndex(), c.index);
    }
}

TEST_F(AliasListTest, SplittingPaths)
{
    makeDirectory("DATA/SUB");
    writeFile("DATA/A.DB", "");
    writeFile("DATA/has space.db", "");
    // The relative cases depend on this: "SUB" is taken for a directory because it exists under
    // the current one.
    _chdir("T:\\DATA");
    pellam::FillAliasTable(Str("WORK\nT:\\DATA\n"));
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* file;
    };
    // What exists on disk decides the split. "*.DB" matches files and becomes the file part, while
    // "*.XX" matches none and stays in the directory part. The drive is given without its colon.
    const Case cases[] = {
        {"T:\\DATA\\A.DB", "T", "T:\\DATA\\", "A.DB"},
        {"T:\\DATA\\*.DB", "T", "T:\\DATA\\", "*.DB"},
        {"T:\\DATA\\*.XX", "T", "T:\\DATA\\*.XX", ""},
        {"T:\\DATA\\SUB", "T", "T:\\DATA\\SUB", ""},
        {"T:\\DATA\\has space.db", "T", "T:\\DATA\\", "has space.db"},
        {"T:", "T", "T:", ""},
        {"T:A.DB", "T", "T:", "A.DB"},
        {"SUB", "", "SUB\\", ""},
        {"A.DB", "", "", "A.DB"},
        {"*.db", "", "", "*.db"},
        {":work:", "T", "T:\\DATA\\", ""},
        {"work:a.db", "T", "T:\\DATA\\", "a.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        pellam::PathParts parts;
        ASSERT_TRUE(pellam::SplitPath(Str(c.path), parts));
        EXPECT_STREQ(parts.drive.text(), c.drive);
        EXPECT_STREQ(parts.directory.text(), c.directory);
        EXPECT_STREQ(parts.file.text(), c.file);
    }
    pellam::PathParts parts;
    EXPECT_FALSE(pellam::SplitPath(Str(":nosuch:"), parts));
}

}  // namespace
