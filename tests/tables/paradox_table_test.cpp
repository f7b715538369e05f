// The Paradox table layer over small tables that pxlib writes here: field types and their display
// text, key order, seeks, edits written back (and read back by pxlib itself), and files that are
// not sound tables, which must be refused with an error before pxlib reads them.
#include <gtest/gtest.h>
#include "tables/pxlib.h"
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tables/paradox_file.h"
#include "tables/paradox_table.h"

namespace {

namespace px = pellam::tables::paradox;
using pellam::tables::FieldType;
using pellam::tables::ParadoxTable;
using pellam::tables::RecordId;
using pellam::tables::SeekMode;

// The records that pxlib reads a primary index file to cover (its level-1 entries), or -1.
int recordsIndexed(const std::string& path)
{
    pxdoc_t* index = PX_new();
    int records = -1;
    // The index is read only when the file opened. Either failure leaves records at -1, so a
    // missing index file is told apart from an index that covers 0 records.
    if (PX_open_file(index, path.c_str()) == 0 && PX_read_primary_index(index) == 0) {
        records = 0;
        auto* entries = static_cast<pxpindex_t*>(index->px_data);
        for (int i = 0; i < index->px_datalen; ++i) {
            // Entries of higher levels describe blocks of the index itself, so adding their
            // numbers would count the same records more than once.
            if (entries[i].level == 1) records += entries[i].numrecords;
            index->free(index, entries[i].data);  // PX_delete keeps each entry's key
            entries[i].data = nullptr;
        }
    }
    // Reached after success and failure alike, so the document is released on both paths.
    PX_delete(index);
    return records;
}

class ParadoxTableTest : public ::testing::Test {
protected:
    // The folder is named after the process and the test, so tests that run side by side never
    // share files: process 1234 gives paradox_1234_SeeksOnTheKey for that test. A fatal failure in
    // here makes googletest skip the test body.
    void SetUp() override
    {
        dir_ = ::testing::TempDir() + "paradox_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A folder left by an earlier run with the same process number is cleared first. The
        // quotes keep a temporary path with spaces in one piece.
        std::string command = "rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Only the path is set here. The file comes into being when a test calls makeStock or
        // px::createTable.
        path_ = dir_ + "/stock.db";
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir_ + "'";
        std::system(command.c_str());
    }

    // stock: Item (alpha 8, the key), Name (alpha 20), Qty (short), Price (number).
    void makeStock()
    {
        // Item has to stand first, because createTable is told below that the first field is the
        // key.
        const std::vector<px::NewField> fields = {
            {"Item", px::kAlpha, 8}, {"Name", px::kAlpha, 20}, {"Qty", px::kShort, 0}, {"Price", px::kNumber, 0}};
        // The rows are given out of key order, so that the sorting is tested. In key order they
        // are A5, B1, G3, N2, W4, b6, at positions 1 to 6, which the tests below rely on. A5 has
        // no quantity and b6 no price, which gives blank fields to read.
        const std::vector<std::vector<std::string>> rows = {{"B1", "bolt", "5", "0.25"},    {"N2", "nut", "1", "0.1"},
                                                            {"G3", "Gear", "3", "12.5"},    {"W4", "washer", "0", "0.05"},
                                                            {"A5", "axle", "", "40"},       {"b6", "Bracket", "7", ""}};
        // The 1 is the number of leading fields in the key. A failed ASSERT returns from this
        // helper only and the calling test goes on, so the failure is recorded but does not stop
        // it.
        ASSERT_TRUE(px::createTable(path_, fields, 1, rows).ok());
    }

    // ASSERT cannot be used in a function that returns a value, so a failure is only recorded here
    // and a null table returned. Callers check the pointer before they use it. Each call reads the
    // file anew, which the tests use to see what really reached the disk.
    std::unique_ptr<ParadoxTable> open()
    {
        std::string error;
        std::unique_ptr<ParadoxTable> table = ParadoxTable::open(path_, error);
        EXPECT_TRUE(table) << error;
        return table;
    }

    // Collects one field of all records in the current order, going from position to record id to
    // record. The field is counted from 0.
    static std::vector<std::string> column(ParadoxTable& table, size_t field)
    {
        std::vector<std::string> values;
        std::vector<std::string> record;
        // Positions run from 1 to count() inclusive.
        for (int64_t p = 1; p <= table.count(); ++p) {
            EXPECT_TRUE(table.read(*table.recordAt(p), record).ok());
            values.push_back(record.at(field));
        }
        return values;
    }

    // The test's own folder and the table file in it. The primary index is expected beside the
    // table, as stock.px.
    std::string dir_;
    std::string path_;
};

TEST_F(ParadoxTableTest, ShowsFieldsAndValuesInKeyOrder)
{
    makeStock();
    auto table = open();
    ASSERT_TRUE(table);
    // createTable was given no name but the path, so stock comes from the file name stock.db
    // without its ending.
    EXPECT_EQ(table->name(), "stock");
    ASSERT_EQ(table->fields().size(), 4u);
    EXPECT_EQ(table->fields()[0].name, "Item");
    EXPECT_EQ(table->fields()[2].type, FieldType::Integer);
    EXPECT_EQ(table->fields()[3].type, FieldType::Real);
    ASSERT_EQ(table->indexes().size(), 1u);
    EXPECT_EQ(table->indexes()[0].name, pellam::tables::kPrimaryKeyName);
    EXPECT_EQ(table->indexes()[0].fields, std::vector<std::string>{"Item"});
    EXPECT_EQ(table->count(), 6);
    // Byte order of the key: capitals before small letters.
    EXPECT_EQ(column(*table, 0), (std::vector<std::string>{"A5", "B1", "G3", "N2", "W4", "b6"}));
    // The blank quantity of A5 stays empty, while the 0 of W4 is shown as 0: blank and zero must
    // not be mixed up.
    EXPECT_EQ(column(*table, 2), (std::vector<std::string>{"", "5", "3", "1", "0", "7"}));
    // A whole number in a number field is shown with one decimal, so the 40 that was written reads
    // as 40.0.
    EXPECT_EQ(column(*table, 3), (std::vector<std::string>{"40.0", "0.25", "12.5", "0.1", "0.05", ""}));
    // The table's only index is its primary key, so any other order is refused. The key's name is
    // accepted in small letters.
    EXPECT_FALSE(table->setOrder("ByName").ok());
    EXPECT_TRUE(table->setOrder("primarykey").ok());
}

TEST_F(ParadoxTableTest, EveryWritableTypeRoundTrips)
{
    const std::vector<px::NewField> fields = {
        {"Code", px::kLong, 0},       {"Text", px::kAlpha, 12},     {"Small", px::kShort, 0},
        {"Money", px::kCurrency, 0},  {"Real", px::kNumber, 0},     {"Flag", px::kLogical, 0},
        {"Day", px::kDate, 0},        {"At", px::kTime, 0},         {"Stamp", px::kTimestamp, 0},
        {"Serial", px::kAutoInc, 0},  {"Exact", px::kBcd, 2}};
    // Apart from 1e+20, the values are written just as the table shows them, so the same row
    // serves as the expected text. They include letters outside ASCII, a leap day and a fraction
    // of a second.
    const std::vector<std::string> row = {"-70000", "Grüße", "-12", "19.99", "1e+20", "True", "2024-02-29",
                                          "13:05:07.250", "1999-12-31 23:59:59", "41", "123.45"};
    // A blank value in each type must come back empty and not as 0, False or some first date.
    const std::vector<std::string> blank(fields.size(), "");
    ASSERT_TRUE(px::createTable(path_, fields, 1, {row, blank}).ok());
    auto table = open();
    ASSERT_TRUE(table);
    std::vector<std::string> values;
    ASSERT_TRUE(table->read(*table->recordAt(1), values).ok());
    EXPECT_EQ(values, blank);  // the empty key sorts first
    ASSERT_TRUE(table->read(*table->recordAt(2), values).ok());
    std::vector<std::string> shown = row;
    // The number is shown with a decimal digit before the exponent. It is the one value whose text
    // differs from what was given.
    shown[4] = "1.0e+20";
    EXPECT_EQ(values, shown);
    // The exact decimal type has a field type of its own, while a date counts as text.
    EXPECT_EQ(table->fields()[10].type, FieldType::Numeric);
    EXPECT_EQ(table->fields()[6].type, FieldType::Text);
}

TEST_F(ParadoxTableTest, PxlibReadsWhatWasWritten)
{
    makeStock();
    // From here on pxlib alone reads the file, so a mistake that the table layer made both in
    // writing and in reading would still show.
    pxdoc_t* doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, path_.c_str()), 0);
    EXPECT_EQ(PX_get_num_records(doc), 6);
    std::vector<char> record(static_cast<size_t>(PX_get_recordsize(doc)));
    // pxlib counts records from 0, so 5 is the sixth and last one. Finding b6 there shows that the
    // records were stored in key order, since b6 is also the last row given but A5 and the others
    // moved before it.
    ASSERT_TRUE(PX_get_record(doc, 5, record.data()));
    char* item = nullptr;
    // Item is the first field, so its bytes start where the record starts. The result 1 means that
    // a value was found. pxlib allocates the text, which is why it is given back through the
    // document before the document is deleted.
    ASSERT_EQ(PX_get_data_alpha(doc, record.data(), 8, &item), 1);
    EXPECT_STREQ(item, "b6");
    doc->free(doc, item);
    PX_delete(doc);
    // The primary index beside it covers the table's records.
    EXPECT_EQ(recordsIndexed(dir_ + "/stock.px"), 6);
}

TEST_F(ParadoxTableTest, SeeksOnTheKey)
{
    makeStock();
    auto table = open();
    ASSERT_TRUE(table);
    // An empty position means that no record is accepted.
    struct Case {
        std::string value;
        SeekMode mode;
        bool ignoreCase;
        std::optional<int64_t> position;
    };
    // Checked against the order A5, B1, G3, N2, W4, b6. With exact case "b" finds only b6 at 6,
    // but without case B1 at 2 comes first. "C" is not in the table, and the first key not less
    // than it is G3 at 3. A small "c" sorts after b6, so nothing is left. The empty text is not
    // greater than any key and gives the first record.
    const std::vector<Case> cases = {
        {"B", SeekMode::BeginsWith, false, 2}, {"b", SeekMode::BeginsWith, false, 6},
        {"b", SeekMode::BeginsWith, true, 2},  {"g3", SeekMode::BeginsWith, true, 3},
        {"C", SeekMode::NotLess, false, 3},    {"c", SeekMode::NotLess, false, std::nullopt},
        {"X", SeekMode::BeginsWith, true, std::nullopt}, {"", SeekMode::NotLess, false, 1},
        {"N2", SeekMode::BeginsWith, false, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(table->seek(c.value, c.mode, c.ignoreCase), c.position) << c.value;
}

TEST_F(ParadoxTableTest, EditsAreWrittenAndKeepTheKeyOrder)
{
    makeStock();
    auto table = open();
    ASSERT_TRUE(table);
    // The id is taken once and used through the edits that follow, while the position has to be
    // asked for again after each of them.
    const RecordId gear = *table->recordAt(3);
    // Field names are matched without regard to case: qty finds Qty.
    ASSERT_TRUE(table->update(gear, {{"qty", "30"}}).ok());
    EXPECT_EQ(table->positionOf(gear), 3);
    // A new key moves the record; its id stays.
    ASSERT_TRUE(table->update(gear, {{"Item", "Z9"}}).ok());
    // With G3 renamed to Z9 the keys are A5, B1, N2, W4, Z9, b6, so the record now stands fifth.
    EXPECT_EQ(table->positionOf(gear), 5);
    RecordId added = 0;
    ASSERT_TRUE(table->insert({{"Item", "C0"}, {"Name", "cog"}}, added).ok());
    // C0 goes in after A5 and B1.
    EXPECT_EQ(table->positionOf(added), 3);
    // B1 is already in the table. The insert must fail and add nothing, which the single B1 in the
    // list below confirms.
    const pellam::tables::Status violation = table->insert({{"Item", "B1"}}, added);
    EXPECT_NE(violation.error.find("Key violation"), std::string::npos) << violation.error;
    // Position 1 is A5. One record added and one removed bring the count back to six.
    ASSERT_TRUE(table->remove(*table->recordAt(1)).ok());

    // A second table object reads the file, so the checks below see what was written and not what
    // the first object holds in memory.
    auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(column(*again, 0), (std::vector<std::string>{"B1", "C0", "N2", "W4", "Z9", "b6"}));
    // C0 was inserted without a quantity and stays blank. The 30 was set while the record was
    // still G3 and moved with it to Z9.
    EXPECT_EQ(column(*again, 2), (std::vector<std::string>{"5", "", "1", "0", "30", "7"}));
    EXPECT_EQ(recordsIndexed(dir_ + "/stock.px"), 6);  // the index was written again with the table
}

TEST_F(ParadoxTableTest, RefusedValuesChangeNothing)
{
    makeStock();
    auto table = open();
    ASSERT_TRUE(table);
    const RecordId first = *table->recordAt(1);
    // In turn: more than the 32767 that a short can hold, not a whole number, not a number at all,
    // 21 characters for a field of 20, and a field that the table does not have.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Qty", "40000"}, {"Qty", "2.5"}, {"Price", "cheap"}, {"Name", std::string(21, 'x')}, {"Nosuch", "1"},
        {"Name", "\xe6\x97\xa5\xe6\x9c\xac"}};  // the last is outside the table's code page
    for (const auto& [field, value] : bad) {
        const pellam::tables::Status s = table->update(first, {{field, value}});
        EXPECT_FALSE(s.ok()) << field << "=" << value;
    }
    auto again = open();
    // The quantities of the six rows in key order, just as makeStock gave them.
    EXPECT_EQ(column(*again, 2), (std::vector<std::string>{"", "5", "3", "1", "0", "7"}));
}

TEST_F(ParadoxTableTest, AChangeByAnotherWriterIsNotOverwritten)
{
    makeStock();
    // Both objects read the same state of the file before either of them writes.
    auto one = open();
    auto two = open();
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(one->update(*one->recordAt(1), {{"Name", "first"}}).ok());
    EXPECT_TRUE(two->changedOnDisk());
    // The refused edit is to B1, a record that the other writer did not touch. What counts is that
    // the file changed, not which record did: writing from the older copy would lose the name just
    // stored.
    EXPECT_FALSE(two->update(*two->recordAt(2), {{"Name", "second"}}).ok());
    auto again = open();
    EXPECT_EQ(column(*again, 1)[0], "first");
    EXPECT_EQ(column(*again, 1)[1], "bolt");
}

TEST_F(ParadoxTableTest, TablesWithoutAKeyKeepTheirRecordOrder)
{
    // With 0 key fields the table has no primary key, and the rows are kept as given: pear stays
    // before apple.
    ASSERT_TRUE(px::createTable(path_, {{"Name", px::kAlpha, 10}, {"N", px::kLong, 0}}, 0,
                                {{"pear", "1"}, {"apple", "2"}})
                    .ok());
    auto table = open();
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->indexes().empty());
    RecordId id = 0;
    ASSERT_TRUE(table->insert({{"Name", "fig"}}, id).ok());
    // Without a key a new record goes to the end. By name, fig would have come between apple and
    // pear.
    EXPECT_EQ(column(*table, 0), (std::vector<std::string>{"pear", "apple", "fig"}));
    // The value is not compared with Name: pear at position 1 is already not less than "2" as
    // text, and the result would be 1.
    EXPECT_EQ(table->seek("2", SeekMode::NotLess, false), 2);
}

TEST_F(ParadoxTableTest, ManyRecordsSpanBlocks)
{
    std::vector<std::vector<std::string>> rows;
    // The rows are given from 999 down to 0, so sorting has to turn them round. Key n then stands
    // at position n + 1.
    for (int i = 999; i >= 0; --i) rows.push_back({std::to_string(i), "item " + std::to_string(i)});
    // A record takes 4 bytes for the number and 40 for the name, which makes 44000 bytes for the
    // 1000 records.
    ASSERT_TRUE(px::createTable(path_, {{"N", px::kLong, 0}, {"Name", px::kAlpha, 40}}, 1, rows).ok());
    auto table = open();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->count(), 1000);
    // Keys are compared as numbers. 500 stands at 501 because 0 is at 1, and -3 is less than all
    // keys and so gives the first record.
    EXPECT_EQ(table->seek("500", SeekMode::NotLess, false), 501);
    EXPECT_EQ(table->seek("-3", SeekMode::NotLess, false), 1);
    std::vector<std::string> values;
    ASSERT_TRUE(table->read(*table->recordAt(1000), values).ok());
    EXPECT_EQ(values[1], "item 999");
}

// Files that are not sound tables: each is refused with an error naming the fault.
class MalformedParadoxTest : public ParadoxTableTest {
protected:
    std::string bytes()
    {
        // Binary mode and a copy of the whole stream buffer keep zero bytes and line ends as they
        // are in the file.
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& data)
    {
        // Truncating matters for the shortened cases: without it the end of the longer file before
        // would remain. The stream is a temporary that closes at the end of the statement, so the
        // data is in the file before the table is opened.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << data;
    }
};

TEST_F(MalformedParadoxTest, AreRefusedWithAnError)
{
    makeStock();
    const std::string good = bytes();
    // Stores a 16-bit number with its low byte first, as the format does: 0x1234 becomes 0x34,
    // 0x12. The string must reach at least to at + 1.
    auto put16 = [](std::string& b, size_t at, unsigned v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* error;
    };
    const size_t block = 0x800;  // the first block follows the 2 KB header
    // Each error fragment shows which check caught the damage, so a case cannot pass through
    // another fault. The record count is set in two halves, to 0x7FFFFFFF. A stock record takes 8
    // + 20 + 2 + 8 = 38 bytes, so a size of 30 cannot match its fields. Block 1 naming 1 as the
    // next block makes the circle. With 250 fields the header size decides which check answers:
    // the full header fails at a field name, the one cut to 0x400 at the size.
    const std::vector<Case> cases = {
        {"empty", [](std::string& b) { b.clear(); }, "shorter than a table header"},
        {"truncated header", [](std::string& b) { b.resize(0x100); }, "header size"},
        {"truncated blocks", [&](std::string& b) { b.resize(block + 20); }, "past the end"},
        {"huge record count", [&](std::string& b) { put16(b, 0x06, 0xFFFF); put16(b, 0x08, 0x7FFF); }, "records but the blocks hold"},
        {"zero record size", [&](std::string& b) { put16(b, 0x00, 0); }, "zero record size"},
        {"record size unlike fields", [&](std::string& b) { put16(b, 0x00, 30); }, "the fields take"},
        {"field count past the field list", [&](std::string& b) { put16(b, 0x21, 250); }, "field 1 has no usable name"},
        {"field count past header", [&](std::string& b) { put16(b, 0x21, 250); put16(b, 0x02, 0x400); }, "does not fit the header"},
        {"no fields", [&](std::string& b) { put16(b, 0x21, 0); }, "field count"},
        {"key past fields", [&](std::string& b) { put16(b, 0x23, 9); }, "key fields"},
        {"block chain circle", [&](std::string& b) { put16(b, block, 1); }, "circle"},
        {"block past count", [&](std::string& b) { put16(b, block, 7); }, "past the"},
        {"part of a record", [&](std::string& b) { put16(b, block + 4, 5); }, "part of a record"},
        {"unknown field type", [&](std::string& b) { b[0x78] = 0x40; }, "unknown type"},
        {"unterminated names", [&](std::string& b) { for (size_t i = 0x199; i < 0x800; ++i) if (b[i] == 0) b[i] = 'x'; }, "runs past the header"},
        {"an index file", [&](std::string& b) { b[0x04] = 1; }, "index, not a table"},
        {"password", [&](std::string& b) { put16(b, 0x5C, 0x1234); }, "password-protected"},
        {"huge block size", [&](std::string& b) { b[0x05] = 64; }, "block size"},
    };
    for (const Case& c : cases) {
        // The damage is done to a fresh copy, so that each file has one case's faults only.
        std::string damaged = good;
        c.damage(damaged);
        write(damaged);
        std::string error;
        EXPECT_FALSE(ParadoxTable::open(path_, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(ParadoxTable::open(dir_ + "/missing.db", error));
    EXPECT_NE(error.find("Unable to access table"), std::string::npos) << error;
}

}  // namespace
