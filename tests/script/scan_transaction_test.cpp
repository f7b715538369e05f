// A scan holds one read transaction over its table: these tests look at the file through a
// connection of their own, to see that a scan leaves no lock behind however it ends, that the
// changes made inside a scan are in the file as they are posted (a script that fails mid-scan
// loses none), and that a change made outside is seen after the scan.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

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

}  // namespace
