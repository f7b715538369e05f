// The method table read out of the host method library's source: declarations over several lines,
// descriptions of several comment lines, procs and event methods left out, a method without a
// description refused; and the table the build wrote from host/pellam.lsl, one row per tk method.
#include "apps/method_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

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

// Every "method tk…" line of the library is a row of the table the build wrote, in file order.
TEST(MethodTable, TheBuiltTableHoldsEveryMethodOfTheLibrary)
{
    const std::string text = libraryText();
    std::vector<std::string> names;
    const std::regex methodLine(R"(^method (tk[A-Za-z0-9_]+)\()", std::regex::multiline);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), methodLine); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    ASSERT_FALSE(names.empty());

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(PELLAM_METHOD_TABLE_PATH, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT MethodName, Syntax, Description FROM pellam ORDER BY rowid", -1, &select,
                                 nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(select) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string syntax = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string description = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        EXPECT_EQ(syntax.rfind(name + "(", 0), 0u) << syntax;
        EXPECT_FALSE(description.empty()) << name;
        rows.push_back(name);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    EXPECT_EQ(rows, names);
}

}  // namespace
