// The SQLite table layer over small databases made here: opening and its errors, the schema, the
// ordered view's positions, seeks, display text, edits, and hostile names and values that reach
// SQLite only as quoted names or parameters.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tables/sqlite_table.h"

namespace {

using pellam::tables::FieldType;
using pellam::tables::SeekMode;
using pellam::tables::SqliteDatabase;
using pellam::tables::SqliteTable;

// A database file unique to this test process, made from SQL and removed afterwards.
class SqliteTableTest : public ::testing::Test {
protected:
    // Only the path is made ready and a leftover file removed. Tests create the database through
    // make(), and the first one depends on the file being absent until then.
    void SetUp() override
    {
        path_ = ::testing::TempDir() + "tables_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite";
        std::remove(path_.c_str());
    }
    void TearDown() override
    {
        // The table works on the database, so it is dropped first and the database after it. The
        // file is removed once neither is held.
        table_.reset();
        db_.reset();
        std::remove(path_.c_str());
    }

    // Runs the SQL through plain sqlite3 on a connection of its own, apart from the layer under
    // test. It is closed again before the layer opens the file.
    void make(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        // EXPECT and not ASSERT, so that after an error the message is still freed and the
        // connection closed. The message is null on success, which sqlite3_free accepts.
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Opens the database and the table into the fixture's members and returns a reference to the
    // table. The reference holds until the next call of open() or the end of the test, when the
    // members are replaced or reset.
    SqliteTable& open(const std::string& tableName)
    {
        std::string error;
        db_ = SqliteDatabase::open(path_, error);
        EXPECT_TRUE(db_) << error;
        table_ = SqliteTable::open(db_, tableName, error);
        EXPECT_TRUE(table_) << error;
        return *table_;
    }

    // The first field of every record, in the order.
    std::vector<std::string> firstFields(SqliteTable& table)
    {
        // The field shown is the first one of the current index: under BySupplier the result lists
        // suppliers. An order that names no fields falls back to the first field of the table.
        std::vector<std::string> out;
        std::vector<std::string> values;
        for (int64_t p = 1; p <= table.count(); ++p) {
            EXPECT_TRUE(table.read(*table.recordAt(p), values).ok());
            out.push_back(values.at(static_cast<size_t>(table.fieldIndex(table.order().fields.empty()
                                                                              ? table.fields().front().name
                                                                              : table.order().fields.front()))));
        }
        return out;
    }

    // Members are destroyed in reverse order, so table_ goes before db_ even without the resets in
    // TearDown.
    std::string path_;
    std::shared_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteTable> table_;
};

// Item is an INTEGER PRIMARY KEY, which in SQLite is the rowid itself, so tests can use item
// numbers as record ids. The rows go in as 3, 1, 2, 5, 4, so insertion order matches none of the
// indexes. Both bolt and Bolt, and Acme and acme, are there to tell the NOCASE index from the
// binary one, and cable has a NULL price.
constexpr const char* kStock =
    "CREATE TABLE stock (item INTEGER PRIMARY KEY, description TEXT, price REAL, supplier TEXT);"
    "CREATE INDEX ByDescription ON stock (description COLLATE NOCASE);"
    "CREATE INDEX BySupplier ON stock (supplier, price);"
    "INSERT INTO stock VALUES (3, 'bolt', 0.25, 'Acme');"
    "INSERT INTO stock VALUES (1, 'Anchor', 12.5, 'Zenith');"
    "INSERT INTO stock VALUES (2, 'apple crate', 3, 'Acme');"
    "INSERT INTO stock VALUES (5, 'Bolt', 0.3, 'acme');"
    "INSERT INTO stock VALUES (4, 'cable', NULL, 'Acme');";

TEST_F(SqliteTableTest, OpeningFailsWithAMessageNeverACrash)
{
    std::string error;
    EXPECT_FALSE(SqliteDatabase::open(path_, error));  // missing: not created
    EXPECT_FALSE(error.empty());
    FILE* f = std::fopen(path_.c_str(), "w");
    std::fputs("this is not a database, it is a text file of some length......................", f);
    std::fclose(f);
    // Cleared so that the message of the failed open above cannot satisfy the next check.
    error.clear();
    // SQLite opens a file without looking into it and notices that it is no database only at the
    // first read. To fail here, open has to read from the file as well.
    EXPECT_FALSE(SqliteDatabase::open(path_, error));
    EXPECT_FALSE(error.empty());
    // The text file has to go, or make() could not create its tables under the same path.
    std::remove(path_.c_str());

    make(kStock);
    db_ = SqliteDatabase::open(path_, error);
    ASSERT_TRUE(db_);
    EXPECT_FALSE(SqliteTable::open(db_, "nothing", error));
    EXPECT_EQ(error, "Unable to access table nothing");
    // A null database is answered with a null table and not dereferenced.
    EXPECT_FALSE(SqliteTable::open(nullptr, "stock", error));
    EXPECT_TRUE(SqliteTable::open(db_, "STOCK", error));  // names ignore case, as in SQLite
}

TEST_F(SqliteTableTest, SchemaGivesFieldsAndIndexes)
{
    make(kStock);
    SqliteTable& table = open("stock");
    ASSERT_EQ(table.fields().size(), 4u);
    EXPECT_EQ(table.fields()[0].type, FieldType::Integer);
    EXPECT_EQ(table.fields()[1].type, FieldType::Text);
    EXPECT_EQ(table.fields()[2].type, FieldType::Real);
    // Two indexes come from CREATE INDEX. The third is the primary key, for which SQLite keeps no
    // separate index when it is the rowid. It is listed first.
    ASSERT_EQ(table.indexes().size(), 3u);
    EXPECT_EQ(table.indexes()[0].name, "PrimaryKey");
    EXPECT_TRUE(table.indexes()[0].primary);
    EXPECT_EQ(table.indexes()[0].fields, std::vector<std::string>{"item"});
    const auto* byDescription = table.findIndex("bydescription");
    ASSERT_NE(byDescription, nullptr);
    // Follows from COLLATE NOCASE in the index. BySupplier has no collation given and so compares
    // case.
    EXPECT_TRUE(byDescription->ignoresCase());
    const auto* bySupplier = table.findIndex("BySupplier");
    ASSERT_NE(bySupplier, nullptr);
    EXPECT_EQ(bySupplier->fields, (std::vector<std::string>{"supplier", "price"}));
    EXPECT_FALSE(bySupplier->ignoresCase());
    EXPECT_EQ(table.order().name, "PrimaryKey");
    // A refused order leaves the current one in force, here the primary key with which the table
    // was opened.
    EXPECT_FALSE(table.setOrder("NoSuchIndex").ok());
    EXPECT_EQ(table.order().name, "PrimaryKey");
}

TEST_F(SqliteTableTest, PositionsFollowTheChosenOrder)
{
    make(kStock);
    SqliteTable& table = open("stock");
    struct Case {
        const char* index;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"PrimaryKey", {"1", "2", "3", "4", "5"}},
        // Without regard to case; equal keys ("bolt", "Bolt") in rowid order.
        {"ByDescription", {"Anchor", "apple crate", "bolt", "Bolt", "cable"}},
        // Binary: upper case first; then by price, NULL first.
        {"BySupplier", {"Acme", "Acme", "Acme", "Zenith", "acme"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(table.setOrder(c.index).ok());
        EXPECT_EQ(table.count(), 5);
        EXPECT_EQ(firstFields(table), c.order);
        // positionOf must undo recordAt at each position, also for bolt and Bolt, whose keys are
        // equal in ByDescription.
        for (int64_t p = 1; p <= table.count(); ++p) EXPECT_EQ(table.positionOf(*table.recordAt(p)), p);
        // Positions are valid from 1 to 5. Both neighbours outside give no record, and an id that
        // is not in the table gives no position.
        EXPECT_FALSE(table.recordAt(0));
        EXPECT_FALSE(table.recordAt(6));
        EXPECT_FALSE(table.positionOf(99));
    }
    ASSERT_TRUE(table.setOrder("BySupplier").ok());
    std::vector<std::string> values;
    ASSERT_TRUE(table.read(*table.recordAt(1), values).ok());
    // The supplier list above cannot show how the three Acme records are ordered among themselves.
    // By price they are cable with NULL, bolt with 0.25 and apple crate with 3.
    EXPECT_EQ(values, (std::vector<std::string>{"4", "cable", "", "Acme"}));  // NULL price sorts first
}

TEST_F(SqliteTableTest, SeeksFindTheFirstAcceptedRecord)
{
    make(kStock);
    SqliteTable& table = open("stock");
    struct Case {
        const char* index;
        const char* value;
        SeekMode mode;
        bool ignoreCase;
        std::optional<int64_t> position;
    };
    using M = SeekMode;
    // Positions count in the index named by the case. ByDescription runs Anchor, apple crate,
    // bolt, Bolt, cable, so "b" without case gives 3. BySupplier runs Acme three times, Zenith,
    // acme: "B" gives Zenith at 4, as capitals come before small letters. By key, 2.5 is compared
    // as a number and the first item not less than it is 3.
    const Case cases[] = {
        {"ByDescription", "b", M::BeginsWith, true, 3},
        {"ByDescription", "BO", M::BeginsWith, true, 3},
        {"ByDescription", "Bo", M::BeginsWith, false, 4},  // the first with that exact case
        {"ByDescription", "ap", M::BeginsWith, true, 2},
        {"ByDescription", "d", M::BeginsWith, true, std::nullopt},
        {"ByDescription", "b", M::NotLess, true, 3},
        {"ByDescription", "zz", M::NotLess, true, std::nullopt},
        {"BySupplier", "acme", M::BeginsWith, false, 5},
        {"BySupplier", "acme", M::BeginsWith, true, 1},  // a case-sensitive order, searched without case
        {"BySupplier", "B", M::NotLess, false, 4},
        {"PrimaryKey", "3", M::BeginsWith, false, 3},
        {"PrimaryKey", "2.5", M::NotLess, false, 3},
        {"PrimaryKey", "9", M::BeginsWith, false, std::nullopt},
        {"PrimaryKey", "x", M::NotLess, false, std::nullopt},  // texts sort after numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.value);
        // The order has to be set before each seek, because seek searches the current order and
        // counts its position there.
        ASSERT_TRUE(table.setOrder(c.index).ok());
        EXPECT_EQ(table.seek(c.value, c.mode, c.ignoreCase), c.position);
    }
}

TEST_F(SqliteTableTest, ReadGivesDisplayTextAndKeepsTabsAndLineFeeds)
{
    // Column e has no declared type and holds NULL. The C++ escapes put a real tab and a real line
    // feed into the stored text.
    make("CREATE TABLE t (a INTEGER, b REAL, c TEXT, d BLOB, e);"
         "INSERT INTO t VALUES (42, 2.5, 'one\ttwo\nthree', x'00ff10', NULL);");
    SqliteTable& table = open("t");
    std::vector<std::string> values;
    ASSERT_TRUE(table.read(*table.recordAt(1), values).ok());
    // A blob is shown as hexadecimal digits in capitals and NULL as the empty text.
    EXPECT_EQ(values, (std::vector<std::string>{"42", "2.5", "one\ttwo\nthree", "00FF10", ""}));
    // An id without a record gives an error status.
    EXPECT_FALSE(table.read(77, values).ok());
}

TEST_F(SqliteTableTest, EditsKeepTheOrder)
{
    make(kStock);
    SqliteTable& table = open("stock");
    ASSERT_TRUE(table.setOrder("ByDescription").ok());
    pellam::tables::RecordId added = 0;
    // No item is given, so SQLite picks the rowid, which comes back in added. Axle sorts after
    // Anchor and apple crate, hence position 3.
    ASSERT_TRUE(table.insert({{"description", "Axle"}, {"price", "7"}}, added).ok());
    EXPECT_EQ(table.positionOf(added), 3);
    // Record 1 is Anchor. Its new description moves it from the first position to the last.
    ASSERT_TRUE(table.update(1, {{"description", "zebra clip"}}).ok());
    EXPECT_EQ(firstFields(table), (std::vector<std::string>{"apple crate", "Axle", "bolt", "Bolt", "cable", "zebra clip"}));
    ASSERT_TRUE(table.remove(3).ok());
    EXPECT_EQ(firstFields(table), (std::vector<std::string>{"apple crate", "Axle", "Bolt", "cable", "zebra clip"}));
    // The record is gone after the first removal, and removing it again is reported as an error.
    EXPECT_FALSE(table.remove(3).ok());
    EXPECT_EQ(table.update(2, {{"colour", "red"}}).error, "Table Field not Found: Field : colour");
    // Item 9 is not in use, so this is no clash of keys: the refusal is for changing the field
    // that is also the record's id.
    EXPECT_FALSE(table.update(2, {{"item", "9"}}).ok());
    // Stored and read back exactly as given; the price field keeps its number.
    std::vector<std::string> values;
    ASSERT_TRUE(table.read(added, values).ok());
    // The price was given as the text 7. The REAL column stores it as a number, and it is shown
    // with a decimal.
    EXPECT_EQ(values[2], "7.0");
}

TEST_F(SqliteTableTest, HostileNamesAndValuesReachSqliteOnlyAsNamesAndParameters)
{
    // Holds what would end a quoted text and start a comment, then two control characters and one
    // letter of two UTF-8 bytes.
    const std::string hostileValue = "'; DROP TABLE t; --\"\x01\x7f\xc3\xa9";
    // Inside a quoted SQL name a doubled quote stands for one quote, so the table is really called
    // we"ird'; DROP TABLE t; -- as in the open() below. The plain table t is there to be lost if
    // any of these texts were run as SQL.
    make("CREATE TABLE \"we\"\"ird'; DROP TABLE t; --\" (\"na\"\"me\" TEXT, v TEXT);"
         "CREATE INDEX \"by \"\"name\"\"\" ON \"we\"\"ird'; DROP TABLE t; --\" (\"na\"\"me\");"
         "CREATE TABLE t (x);");
    SqliteTable& table = open("we\"ird'; DROP TABLE t; --");
    ASSERT_TRUE(table.setOrder("by \"name\"").ok());
    pellam::tables::RecordId record = 0;
    ASSERT_TRUE(table.insert({{"na\"me", hostileValue}, {"v", "x' OR 1=1 --"}}, record).ok());
    std::vector<std::string> values;
    ASSERT_TRUE(table.read(record, values).ok());
    EXPECT_EQ(values, (std::vector<std::string>{hostileValue, "x' OR 1=1 --"}));
    EXPECT_EQ(table.seek("'; DROP", SeekMode::BeginsWith, false), 1);
    // In a LIKE pattern the percent sign would match the stored value. Here it must count as an
    // ordinary character, and no value begins with it.
    EXPECT_EQ(table.seek("%", SeekMode::BeginsWith, false), std::nullopt);
    // A name that is no field is refused before any SQL is made of it.
    EXPECT_FALSE(table.insert({{"v) VALUES (1); DROP TABLE t; --", "1"}}, record).ok());
    std::string error;
    EXPECT_TRUE(SqliteTable::open(db_, "t", error)) << "the other table is still there";
    // The whole text is looked up as one table name, and there is no such table.
    EXPECT_FALSE(SqliteTable::open(db_, "t; DROP TABLE t", error));
}

// While reads are held (as a scan holds them) records are read with their neighbours: a forward
// and a backward walk over more records than one read takes, reads by rowid alone, and edits
// through the table seen at once.
TEST_F(SqliteTableTest, ReadsAheadAlongTheOrderAndEditsAreSeenAtOnce)
{
    std::string sql = "CREATE TABLE n (k INTEGER PRIMARY KEY, word TEXT); CREATE INDEX ByWord ON n (word);";
    // Key i gets the word w followed by 1000 - i, so the words fall from w999 to w850 as the keys
    // rise. All have three digits and sort as texts just as they would as numbers. In ByWord
    // position p therefore holds w(849 + p) with key 151 - p.
    for (int i = 1; i <= 150; ++i)
        sql += "INSERT INTO n VALUES (" + std::to_string(i) + ", 'w" + std::to_string(1000 - i) + "');";
    make(sql);
    SqliteTable& table = open("n");
    ASSERT_TRUE(table.setOrder("ByWord").ok());
    std::vector<std::string> values;
    // Reads stay held until releaseReads at the end, so all the edits below happen while records
    // read ahead may still be kept.
    table.holdReads();
    for (int64_t p = 1; p <= table.count(); ++p) {  // w850 … w999: keys 150 down to 1
        ASSERT_TRUE(table.readAt(p, values).ok());
        EXPECT_EQ(values[0], std::to_string(151 - p));
    }
    for (int64_t p = table.count(); p >= 1; --p) {
        ASSERT_TRUE(table.readAt(p, values).ok());
        EXPECT_EQ(values[1], "w" + std::to_string(849 + p));
    }
    // Key 7 is also the rowid, and its word is w(1000 - 7).
    ASSERT_TRUE(table.read(7, values).ok());  // by rowid: read alone
    EXPECT_EQ(values[1], "w993");

    ASSERT_TRUE(table.readAt(1, values).ok());
    // Key 149 has w851 at position 2, next to the record just read. The new word w851x still sorts
    // before w852, so the position stays the same, and an old copy kept from reading ahead would
    // show w851.
    ASSERT_TRUE(table.update(149, {{"word", "w851x"}}).ok());  // read ahead just now, at position 2
    ASSERT_TRUE(table.readAt(2, values).ok());
    EXPECT_EQ(values[1], "w851x");
    pellam::tables::RecordId added = 0;
    // The word w850a sorts between w850 and w851x, so the new record takes position 2 and moves
    // the others down. Kept positions have to be given up as well as kept values.
    ASSERT_TRUE(table.insert({{"k", "500"}, {"word", "w850a"}}, added).ok());
    ASSERT_TRUE(table.readAt(2, values).ok());
    EXPECT_EQ(values[1], "w850a");
    ASSERT_TRUE(table.remove(added).ok());
    // With the added record gone, w851x is back at position 2.
    ASSERT_TRUE(table.readAt(2, values).ok());
    EXPECT_EQ(values[1], "w851x");
    table.releaseReads();
}

}  // namespace
