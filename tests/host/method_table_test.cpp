// The method table read out of the host method library's source: declarations over several lines,
// descriptions of several comment lines, procs and event methods left out, a method without a
// description refused; and the Paradox table the build wrote from host/pellam.lsl, one row per tk
// method.
#include "apps/method_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tables/paradox_table.h"

namespace {

using pellam::host::MethodRow;
using pellam::host::readMethodTable;

TEST(MethodTable, RowsOfTheMethodBlocks)
{
    const std::string source =
        ";|BeginMethod|#Library|Uses|\nUses PELLAM\n  PLSET3D()\nendUses\n;|EndMethod|#Library|Uses|\n"
        ";|BeginMethod|#Library|open|\nmethod open(var eventInfo Event)\nendMethod\n;|EndMethod|#Library|open|\n"
        ";|BeginMethod|#Library|tkSet3D|\n; Gives the dialogs\n;   the 3D look.\nmethod tkSet3D()\n  PLSET3D()\n"
        "endMethod\n;|EndMethod|#Library|tkSet3D|\n"
        ";|BeginMethod|#Library|helper|\n; A helper.\nproc helper() String\n  return \"x\"\nendProc\n"
        ";|EndMethod|#Library|helper|\n"
        ";|BeginMethod|#Library|tkDlg_ComInfo|\n; Asks for line settings.\n"
        "method tkDlg_ComInfo(title String, var baudrate SmallInt,   ; the rate\n"
        "\t\t\tvar comPort String) Logical\n  return True\nendMethod\n;|EndMethod|#Library|tkDlg_ComInfo|\n";
    std::string error;
    const std::vector<MethodRow> rows = readMethodTable(source, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "tkSet3D");
    EXPECT_EQ(rows[0].syntax, "tkSet3D()");
    EXPECT_EQ(rows[0].description, "Gives the dialogs the 3D look.");
    EXPECT_EQ(rows[1].name, "tkDlg_ComInfo");
    EXPECT_EQ(rows[1].syntax, "tkDlg_ComInfo(title String, var baudrate SmallInt, var comPort String) Logical");
}

TEST(MethodTable, MethodsWithoutDescriptionOrEndAreRefused)
{
    std::string error;
    EXPECT_TRUE(
        readMethodTable(";|BeginMethod|#L|tkX|\nmethod tkX()\nendMethod\n;|EndMethod|#L|tkX|\n", error).empty());
    EXPECT_EQ(error, "line 2: the method tkX has no description (comment lines \"; TEXT\" before the method line)");
    error.clear();
    EXPECT_TRUE(
        readMethodTable(";|BeginMethod|#L|tkY|\n; Y.\nmethod tkY(a String,\n;|EndMethod|#L|tkY|\n", error).empty());
    EXPECT_EQ(error, "line 3: the declaration of a method does not end: tkY(a String,");
}

std::string libraryText()
{
    std::ifstream in(std::string(PELLAM_SOURCE_DIR) + "/host/pellam.lsl");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every "method tk…" line of the library is a row of the Paradox table the build wrote, in the
// order of its key (the names byte by byte), with the whole declaration and description.
TEST(MethodTable, TheBuiltTableHoldsEveryMethodOfTheLibrary)
{
    const std::string text = libraryText();
    std::vector<std::string> names;
    const std::regex methodLine(R"(^method (tk[A-Za-z0-9_]+)\()", std::regex::multiline);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), methodLine); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    ASSERT_FALSE(names.empty());
    std::string error;
    const std::vector<MethodRow> source = readMethodTable(text, error);
    ASSERT_EQ(error, "");
    std::map<std::string, MethodRow> byName;
    for (const MethodRow& row : source) byName[row.name] = row;
    std::sort(names.begin(), names.end());

    auto table = pellam::tables::ParadoxTable::open(PELLAM_METHOD_TABLE_PATH, error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->fields().size(), 3u);
    EXPECT_EQ(table->fields()[2].name, "Description");
    std::vector<std::string> rows;
    size_t longest = 0;
    std::vector<std::string> values;
    for (int64_t p = 1; p <= table->count(); ++p) {
        ASSERT_TRUE(table->read(*table->recordAt(p), values).ok());
        const MethodRow& row = byName[values[0]];
        EXPECT_EQ(values[1], row.syntax) << values[0];
        EXPECT_EQ(values[2], row.description) << values[0];
        longest = std::max(longest, values[2].size());
        rows.push_back(values[0]);
    }
    EXPECT_EQ(rows, names);
    EXPECT_GT(longest, 300u);  // descriptions longer than a record keeps come whole from the blob file
}

}  // namespace
