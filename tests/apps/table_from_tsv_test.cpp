// Paradox tables from tab-separated text (pellam-samples --table): the field line's type codes and
// key marks, escapes in values, and faults that name their line and leave no table behind.
#include "apps/table_from_tsv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/sample_stock.h"
#include "tables/paradox_table.h"

namespace {

using pellam::host::writeParadoxFromTsv;
using pellam::tables::FieldType;
using pellam::tables::ParadoxTable;

std::string tablePath(const std::string& name)
{
    return ::testing::TempDir() + "tsv_" + std::to_string(getpid()) + "_" + name + ".db";
}

std::vector<std::string> record(ParadoxTable& table, int64_t position)
{
    std::vector<std::string> values;
    EXPECT_TRUE(table.read(*table.recordAt(position), values).ok());
    return values;
}

TEST(TableFromTsv, WritesTypedFieldsKeyedByTheMarkedFields)
{
    const std::string path = tablePath("methods");
    std::istringstream text(
        "Library:A12*\tMethod:A20*\tArgs:S\tWeight:N\tCost:$\tOn:L\tSince:D\tAt:T\tStamp:@\tExact:#2\tSerial:I\n"
        "pellam\tplTableLookup\t5\t1.5\t2.25\tYes\t2024-05-31\t13:05:00\t2024-05-31 13:05:00\t7.10\t-1\n"
        "pellam\tplChoose\t3\t\t\tNo\t\t\t\t\t\n"
        "\n"
        "ascii\tline\\tand\\\\tab\t0\t\t\t\t\t\t\t\t\n");
    ASSERT_EQ(writeParadoxFromTsv(path, text), "");
    std::string error;
    auto table = ParadoxTable::open(path, error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->indexes().size(), 1u);
    EXPECT_EQ(table->indexes()[0].fields, (std::vector<std::string>{"Library", "Method"}));
    EXPECT_EQ(table->fields()[2].type, FieldType::Integer);
    EXPECT_EQ(table->fields()[9].type, FieldType::Numeric);
    EXPECT_EQ(table->count(), 3);
    EXPECT_EQ(record(*table, 1)[1], "line\tand\\tab");
    EXPECT_EQ(record(*table, 2)[1], "plChoose");
    EXPECT_EQ(record(*table, 3), (std::vector<std::string>{"pellam", "plTableLookup", "5", "1.5", "2.25", "True",
                                                            "2024-05-31", "13:05:00", "2024-05-31 13:05:00", "7.10", "-1"}));
    std::remove(path.c_str());
    std::remove((path.substr(0, path.size() - 3) + ".px").c_str());
}

TEST(TableFromTsv, MemoFieldsKeepTheirWholeText)
{
    const std::string path = tablePath("memos");
    const std::string stem = path.substr(0, path.size() - 3);
    const std::string description(360, 'd');
    std::istringstream text("MethodName:A40*\tSyntax:M40\tDescription:M80\n"
                            "plBeep\tplBeep()\t\n"
                            "plChoose\tplChoose(title String, items String)\\n\\tmore\t" + description + "\n");
    ASSERT_EQ(writeParadoxFromTsv(path, text), "");
    std::string error;
    auto table = ParadoxTable::open(path, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->fields()[1].type, FieldType::Text);
    EXPECT_EQ(record(*table, 1), (std::vector<std::string>{"plBeep", "plBeep()", ""}));
    EXPECT_EQ(record(*table, 2), (std::vector<std::string>{"plChoose", "plChoose(title String, items String)\n\tmore", description}));
    for (const char* ending : {".db", ".px", ".mb"}) std::remove((stem + ending).c_str());
}

TEST(TableFromTsv, FaultsNameTheLineAndWriteNothing)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"", "line 1: the first line names the fields"},
        {"Name\n", "line 1: a field is NAME:TYPE"},
        {"Name:Q\n", "line 1: unknown type Q for Name"},
        {"Name:A\n", "line 1: the alpha field Name needs a length"},
        {"Name:N5\n", "line 1: unknown type N5"},
        {"Note:M\n", "line 1: the memo field Note needs the bytes its record keeps"},
        {"Note:M241\n", "keeps 1 to 240 bytes"},
        {"Note:M10*\n", "cannot be in the key"},
        {"A:S\tB:S*\n", "line 1: key fields come first, but B follows"},
        {"A:S*\tB:S\n1\n", "line 2: 1 values for 2 fields"},
        {"A:A4\n\\q\n", "line 2: a backslash starts"},
        {"A:S*\n1\n1\n", "Key violation"},
        {"A:A4\nfive!\n", "at most 4 characters"},
        {"A:D\n2023-02-29\n", "a date such as"},
    };
    for (const Case& c : cases) {
        const std::string path = tablePath("fault");
        std::remove(path.c_str());
        std::istringstream text(c.text);
        const std::string error = writeParadoxFromTsv(path, text);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " → " << error;
        EXPECT_NE(access(path.c_str(), F_OK), 0) << c.text;
    }
}

TEST(StockSample, TheParadoxSampleHoldsTheSqliteSamplesRows)
{
    const std::string path = tablePath("stock");
    ASSERT_EQ(pellam::host::makeStockParadoxTable(path, 30), "");
    std::string error;
    auto table = ParadoxTable::open(path, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->count(), 30);
    const std::vector<std::string> first = record(*table, 1);
    EXPECT_EQ(first[0], "1000001");
    EXPECT_EQ(table->fields()[4].name, "supplier");
    EXPECT_EQ(table->seek("1000017", pellam::tables::SeekMode::BeginsWith, false), 17);
    std::remove(path.c_str());
    std::remove((path.substr(0, path.size() - 3) + ".px").c_str());
}

}  // namespace
