// A scan holds one read transaction over its table: these tests look at the file through a
// connection of their own, to see that a scan leaves no lock behind however it ends, that the
// changes made inside a scan are in the file as they are posted (a script that fails mid-scan
// loses none), and that a change made outside is seen after the scan. Scans over more records than
// one read-ahead block visit each record once, in order, in rowid and in index order, also while
// the body deletes records.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "script/interpreter.h"
#include "script/script_error.h"
#include "script/table_cursor_tables.h"

namespace {

namespace fs = std::filesystem;
using namespace pellam::script;

const char* const kScript = R"(
Var
  tc TCursor
endVar
method openTable(path String) Logical
  return tc.open(path)
endMethod
method total() LongInt
  var sum LongInt endVar
  sum = 0
  scan tc:
    sum = sum + tc.qty
  endScan
  return sum
endMethod
method setAllFailingAt(stop LongInt)
  tc.edit()
  scan tc:
    tc.qty = 9
    if tc.id = stop then
      fail("stopped at " + string(stop))
    endIf
  endScan
endMethod
method records() LongInt
  return tc.nRecords()
endMethod
method visit(path String, order String, deleteEvery LongInt) String
  var t TCursor  seen String  n LongInt endVar
  t.open(path)
  if order <> "" then
    t.switchIndex(order)
  endIf
  t.edit()
  seen = ""
  n = 0
  scan t:
    seen = seen + string(t.id) + ","
    n = n + 1
    if n = deleteEvery then
      t.deleteRecord()
      n = 0
    endIf
  endScan
  return seen + string(t.nRecords())
endMethod
)";

class ScanTransaction : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(testing::TempDir()) / ("pellam_scan_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        path_ = (folder_ / "stock.sqlite").string();
        fs::remove(path_);
        ASSERT_EQ(sqlite3_open(path_.c_str(), &raw_), SQLITE_OK);
        ASSERT_TRUE(exec("CREATE TABLE stock (id INTEGER PRIMARY KEY, qty INTEGER);"
                         "INSERT INTO stock VALUES (1, 1), (2, 2), (3, 3);"));
        installTablesCursorOpener();
        module_ = interp_.loadText("scan.ssl", kScript);
        ASSERT_TRUE(interp_.call(*module_, "openTable", {Value::string(path_)}).logical());
    }
    void TearDown() override
    {
        sqlite3_close(raw_);
        fs::remove_all(folder_);
    }

    bool exec(const std::string& sql) { return sqlite3_exec(raw_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Whether this connection can take the write lock now (nobody holds a lock on the file).
    bool canWrite()
    {
        if (!exec("BEGIN IMMEDIATE")) return false;
        return exec("COMMIT");
    }
    int64_t sumOfQty()
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw_, "SELECT sum(qty) FROM stock", -1, &s, nullptr);
        int64_t sum = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return sum;
    }

    fs::path folder_;
    std::string path_;
    sqlite3* raw_ = nullptr;
    std::ostringstream out_;
    Interpreter interp_{out_};
    std::shared_ptr<Module> module_;
};

TEST_F(ScanTransaction, AFinishedScanLeavesNoLockAndSeesLaterChanges)
{
    EXPECT_EQ(interp_.call(*module_, "total", {}).integer(), 6);
    EXPECT_TRUE(canWrite());
    ASSERT_TRUE(exec("UPDATE stock SET qty = 10 WHERE id = 1; INSERT INTO stock VALUES (4, 4);"));
    EXPECT_EQ(interp_.call(*module_, "total", {}).integer(), 19);
    EXPECT_EQ(interp_.call(*module_, "records", {}).integer(), 4);
}

TEST_F(ScanTransaction, AScriptFailingMidScanKeepsWhatItChangedAndLeavesNoLock)
{
    EXPECT_THROW(interp_.call(*module_, "setAllFailingAt", {Value::longInt(2)}), RuntimeError);
    // Record 1 was posted when the scan moved on; record 2's change is still in the open cursor.
    EXPECT_TRUE(canWrite());
    EXPECT_EQ(sumOfQty(), 9 + 2 + 3);
    module_.reset();  // closing the cursor posts the rest
    EXPECT_EQ(sumOfQty(), 9 + 9 + 3);
}

TEST_F(ScanTransaction, ManyRecordsAreVisitedOnceInOrderWhileTheBodyDeletes)
{
    // Rowids with gaps, and a tag whose order is a permutation of theirs.
    ASSERT_TRUE(exec("CREATE TABLE big (id INTEGER PRIMARY KEY, tag TEXT, qty INTEGER);"
                     "CREATE INDEX byTag ON big (tag);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                     "INSERT INTO big SELECT i * 3, printf('%03d', (i * 7) % 200), i FROM n;"));
    std::string byId, byTag;
    std::vector<std::pair<std::string, int>> tagged;
    for (int i = 1; i <= 200; ++i) {
        byId += std::to_string(i * 3) + ",";
        char tag[8];
        std::snprintf(tag, sizeof tag, "%03d", (i * 7) % 200);
        tagged.emplace_back(tag, i * 3);
    }
    std::sort(tagged.begin(), tagged.end());
    for (const auto& [tag, id] : tagged) byTag += std::to_string(id) + ",";
    const Value table = Value::string(path_ + ":big");
    struct Case {
        const char* order;
        int deleteEvery;  // 0: none
        const std::string& expected;
        int left;
    };
    const Case cases[] = {{"", 0, byId, 200}, {"byTag", 0, byTag, 200}, {"", 3, byId, 134}, {"byTag", 1, byTag, 0}};
    for (const Case& c : cases) {
        const std::string seen =
            interp_.call(*module_, "visit", {table, Value::string(c.order), Value::longInt(c.deleteEvery)}).str();
        EXPECT_EQ(seen, c.expected + std::to_string(c.left)) << c.order << " deleting every " << c.deleteEvery;
        if (c.left < 200) {  // put the deleted records back for the next case
            ASSERT_TRUE(exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                             "INSERT OR IGNORE INTO big SELECT i * 3, printf('%03d', (i * 7) % 200), i FROM n;"));
        }
    }
}

}  // namespace
