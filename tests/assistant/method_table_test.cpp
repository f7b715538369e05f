// Tests of MethodTable: key order, duplicates, removal and case-insensitive lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/method_table.h"

namespace pellam {
namespace {

std::vector<std::string> keys(const MethodTable& table)
{
    std::vector<std::string> result;
    for (const MethodTable::Entry& e : table) result.emplace_back(e.key.text());
    return result;
}

std::vector<std::string> declarations(const MethodTable& table)
{
    std::vector<std::string> result;
    for (const MethodTable::Entry& e : table) result.emplace_back(e.declaration.text());
    return result;
}

TEST(MethodTable, KeepsKeysAscendingInByteOrderOfTheirLowerCase)
{
    MethodTable table;
    for (const char* name : {"tkString_Search", "tkDlg_List", "tk2", "tk_Convert", "TKDLG_LISTTOLIST", "tkDlg"})
        table.insert(name, Str(name));
    // Digits sort before the underscore, the underscore before the letters.
    EXPECT_EQ(keys(table), (std::vector<std::string>{"tk2", "tk_convert", "tkdlg", "tkdlg_list", "tkdlg_listtolist",
                                                     "tkstring_search"}));
    // Declarations are kept as given.
    EXPECT_EQ(declarations(table)[4], "TKDLG_LISTTOLIST");
}

TEST(MethodTable, NewEntryGoesBeforeEqualKeysAndLookupFindsIt)
{
    MethodTable table;
    table.insert("tkA", Str("first"));
    table.insert("tkB", Str("b"));
    table.insert("TKA", Str("second"));
    EXPECT_EQ(keys(table), (std::vector<std::string>{"tka", "tka", "tkb"}));
    EXPECT_EQ(declarations(table), (std::vector<std::string>{"second", "first", "b"}));
    EXPECT_STREQ(table.lookup("tkA").text(), "second");

    table.remove("tka");  // the first equal entry only
    EXPECT_EQ(declarations(table), (std::vector<std::string>{"first", "b"}));
}

TEST(MethodTable, RemoveComparesTheKeyExactly)
{
    MethodTable table;
    table.insert("tkA", Str("a"));
    table.remove("TKA");
    table.remove("tk");
    table.remove("tkab");
    EXPECT_EQ(table.size(), 1u);
    table.remove("tka");
    EXPECT_TRUE(table.empty());
    table.remove("tka");  // removing from an empty table changes nothing
    EXPECT_TRUE(table.empty());
}

TEST(MethodTable, LookupIgnoresCaseAndReportsUnknownNamesAsEmpty)
{
    MethodTable table;
    table.insert("tkDlg_ReadLines", Str("tkDlg_ReadLines(t String) Logical"));
    table.insert("tkNoDecl", Str(""));

    struct Case {
        const char* name;
        const char* declaration;
    } cases[] = {
        {"tkDlg_ReadLines", "tkDlg_ReadLines(t String) Logical"},
        {"TKDLG_READLINES", "tkDlg_ReadLines(t String) Logical"},
        {"tkdlg_readlines", "tkDlg_ReadLines(t String) Logical"},
        {"tkDlg_ReadLine", ""},
        {"tkDlg_ReadLinesX", ""},
        {"", ""},
        {"tkNoDecl", ""},  // an empty declaration counts as no known method
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(table.lookup(c.name).text(), c.declaration);
    }
    EXPECT_TRUE(table.contains("TKNODECL"));
    EXPECT_FALSE(table.contains("tkDlg"));
}

TEST(MethodTable, KeysComparedAsUnsignedBytes)
{
    MethodTable table;
    table.insert("tk\xE9", Str("high"));
    table.insert("tkz", Str("z"));
    EXPECT_EQ(keys(table), (std::vector<std::string>{"tkz", "tk\xE9"}));
    // Only A to Z are folded: the upper-case form of a byte above 127 is no other byte.
    EXPECT_STREQ(table.lookup("TK\xE9").text(), "high");
    EXPECT_STREQ(table.lookup("TK\xC9").text(), "");
}

}  // namespace
}  // namespace pellam
