// The lookup host on its own: each request answered over a small SQLite table, with the replies
// a recording window receives and the variables they carry.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/lookup_host.h"
#include "platform/win_user.h"
#include "tables/sqlite_table.h"

namespace {

using pellam::host::LookupField;
using pellam::host::LookupHost;

std::map<std::string, std::string>& vars()
{
    static std::map<std::string, std::string> store;
    return store;
}
void setString(const char* name, const char* value) { vars()[name] = value; }
const char* getString(const char* name) { return vars()[name].c_str(); }
void setLong(const char* name, int32_t value) { vars()[name] = std::to_string(value); }
int32_t getLong(const char* name) { return static_cast<int32_t>(std::atol(vars()[name].c_str())); }
int16_t getInt(const char* name) { return static_cast<int16_t>(std::atoi(vars()[name].c_str())); }

// Every reply as "code Line RecordNo/NumRecords", or "992 Title: Line" for a message.
std::vector<std::string>& replies()
{
    static std::vector<std::string> log;
    return log;
}

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND) return DefWindowProc(window, message, wParam, lParam);
    const std::string code = std::to_string(wParam);
    if (wParam == 995) replies().push_back(code + " " + vars()["RecordNo"] + "/" + vars()["NumRecords"]);
    else if (wParam == 992) replies().push_back(code + " " + vars()["Title"] + ": " + vars()["Line"]);
    else replies().push_back(code + " " + vars()["Line"]);
    return 0;
}

class LookupHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = ::testing::TempDir() + "lookup_host_" + std::to_string(getpid()) + ".sqlite";
        std::remove(path_.c_str());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                          "CREATE INDEX ByName ON t (name COLLATE NOCASE);";
        for (int i = 1; i <= 12; ++i) {
            char row[96];
            std::snprintf(row, sizeof row, "INSERT INTO t VALUES (%d, 'n%02d', 'note\t%d');", i, 13 - i, i);
            sql += row;
        }
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        std::string error;
        db_ = pellam::tables::SqliteDatabase::open(path_, error);
        table_ = pellam::tables::SqliteTable::open(db_, "t", error);
        ASSERT_TRUE(table_) << error;
        const std::vector<LookupField> fields = {{"id", "20", "PrimaryKey", false, "Id", std::nullopt},
                                                 {"name", "40", "ByName", true, "Name", std::nullopt},
                                                 {"note", "40", "", false, "Note", std::nullopt}};
        host_ = std::make_unique<LookupHost>(*table_, fields,
                                             pellam::host::VarStoreExports{setString, getString, setLong, getLong, getInt},
                                             [this](int button, int64_t position) {
                                                 pressed_.push_back(std::to_string(button) + "@" + std::to_string(position));
                                                 return button == 1;
                                             });
        ASSERT_TRUE(host_->sortBy(0).ok());
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = recordingProc;
            wc.lpszClassName = "LookupHostTestDialog";
            RegisterClass(&wc);
            registered = true;
        }
        dialog_ = CreateWindow("LookupHostTestDialog", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        vars().clear();
        replies().clear();
        setLong("SizeListBox", 4);
    }
    void TearDown() override
    {
        DestroyWindow(dialog_);
        host_.reset();
        table_.reset();
        db_.reset();
        std::remove(path_.c_str());
    }

    std::vector<std::string> ask(const char* operation)
    {
        replies().clear();
        setString("Operation", operation);
        host_->answer(dialog_);
        return replies();
    }

    std::string path_;
    std::shared_ptr<pellam::tables::SqliteDatabase> db_;
    std::unique_ptr<pellam::tables::SqliteTable> table_;
    std::unique_ptr<LookupHost> host_;
    HWND dialog_ = 0;
    std::vector<std::string> pressed_;
};

using Replies = std::vector<std::string>;

TEST_F(LookupHostTest, PagesAndRecordsInTheSortOrder)
{
    EXPECT_EQ(host_->fieldLines(), "id\t20\tPrimaryKey\tId\nname\t40\tByName\tName\nnote\t40\t\tNote");
    setString("LookupKey", "Id");
    setString("LookupVal", "");
    EXPECT_EQ(ask("FindFirst"), (Replies{"991 1\tn12\tnote 1\n2\tn11\tnote 2\n3\tn10\tnote 3\n4\tn09\tnote 4", "995 1/12"}));
    EXPECT_EQ(ask("NextPage"), (Replies{"991 5\tn08\tnote 5\n6\tn07\tnote 6\n7\tn06\tnote 7\n8\tn05\tnote 8", "995 5/12"}));
    EXPECT_EQ(ask("NextPage").back(), "995 9/12");
    EXPECT_EQ(ask("NextPage").back(), "995 9/12");  // the last full page stays
    EXPECT_EQ(ask("NextRecord"), Replies{});        // nothing after the last record
    EXPECT_EQ(ask("PriorRecord"), (Replies{"993 8\tn05\tnote 8", "995 8/12"}));
    EXPECT_EQ(ask("NextRecord"), (Replies{"994 12\tn01\tnote 12", "995 12/12"}));
    EXPECT_EQ(ask("FirstPage").back(), "995 1/12");
    EXPECT_EQ(ask("PriorRecord"), Replies{});  // nothing before the first
    EXPECT_EQ(ask("PriorPage").back(), "995 1/12");
    EXPECT_EQ(ask("LastPage").back(), "995 9/12");
    EXPECT_EQ(ask("PriorPage").back(), "995 5/12");
    for (const auto& [top, expected] : std::vector<std::pair<int, const char*>>{{6, "995 6/12"}, {0, "995 1/12"},
                                                                                {11, "995 9/12"}}) {
        setLong("TopRecord", top);
        EXPECT_EQ(ask("SetNewTop").back(), expected);
    }
    EXPECT_EQ(ask("CurrentPage").back(), "995 9/12");
    EXPECT_EQ(host_->positionOfRow(3), 12);
    EXPECT_EQ(host_->positionOfRow(4), 0);
}

TEST_F(LookupHostTest, FindFirstSwitchesTheSortFieldAndSearches)
{
    setString("LookupKey", "Name");
    setString("LookupVal", "N1");
    // By name, without regard to case: n10 is the first that begins with "N1"; the sort field's
    // column comes first in the rows.
    EXPECT_EQ(ask("FindFirst"), (Replies{"991 n10\t3\tnote 3\nn11\t2\tnote 2\nn12\t1\tnote 1", "995 10/12"}));
    EXPECT_EQ(host_->fieldLines().substr(0, 3), "id\t");  // the dialog orders the columns itself
    setLong("RecordNo", 10);
    EXPECT_EQ(ask("FindNextMatch").back(), "995 11/12");
    setLong("RecordNo", 12);
    EXPECT_EQ(ask("FindNextMatch"),
              Replies{"992 No more matches found: Search Direction: Next\nField: Name\nValue: N1\nCase Insensitive Search"});
    setLong("RecordNo", 11);
    EXPECT_EQ(ask("FindPrevMatch").back(), "995 10/12");
    setLong("RecordNo", 10);
    EXPECT_EQ(ask("FindPrevMatch").front().substr(0, 25), "992 No more matches found");
    setString("LookupVal", "x");
    EXPECT_EQ(ask("FindFirst"),
              Replies{"992 No matches found: Search Direction: Forward\nField: Name\nValue: x\nCase Insensitive Search"});
}

TEST_F(LookupHostTest, ViewCurrentAndUserButtons)
{
    setString("LookupKey", "Id");
    ask("FindFirst");
    setLong("RecordNo", 2);
    EXPECT_EQ(ask("ViewCurrent"), Replies{});
    EXPECT_EQ(vars()["CurrentFields"], "id\t2\nname\tn11\nnote\tnote 2");  // the tab in a value is a space
    EXPECT_EQ(host_->recordFields(2)[2].second, "note\t2");                // the record keeps it
    setLong("RecordNo", 3);
    ask("UserButton1");
    EXPECT_EQ(vars()["UserRedraw"], "1");
    ask("UserButton2");
    EXPECT_EQ(vars()["UserRedraw"], "");
    ask("UserButton5");
    EXPECT_EQ(pressed_, (std::vector<std::string>{"1@3", "2@3"}));
}

}  // namespace
