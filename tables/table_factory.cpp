// The two backends behind OpenTable: SQLite (a connection, whose data_version says when another
// connection wrote) and Paradox (a file, whose identity and time say when another program wrote).
#include "tables/table_factory.h"

#include <strings.h>

#include "tables/paradox_table.h"
#include "tables/sqlite_table.h"

namespace pellam::tables {

namespace {

bool endsWith(const std::string& text, const char* tail)
{
    const size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

class SqliteOpenTable : public OpenTable {
public:
    SqliteOpenTable(std::shared_ptr<SqliteDatabase> db, std::unique_ptr<SqliteTable> table)
        : db_(std::move(db)), table_(std::move(table)), dataVersion_(*db_, "PRAGMA data_version")
    {
        seen_ = readDataVersion();
    }
    Table& table() override { return *table_; }
    const char* typeName() const override { return "SQLite"; }
    bool keepsRecordIds() const override { return true; }
    bool refresh(bool& changed, std::string& error) override
    {
        changed = false;
        const int64_t version = readDataVersion();
        if (version == seen_) return true;
        seen_ = version;
        const std::string order = table_->order().name;
        std::unique_ptr<SqliteTable> fresh = SqliteTable::open(db_, table_->name(), error);
        if (!fresh) return false;
        if (fresh->findIndex(order)) {
            if (Status s = fresh->setOrder(order); !s.ok()) {
                error = s.error;
                return false;
            }
        }
        table_ = std::move(fresh);
        changed = true;
        return true;
    }

private:
    int64_t readDataVersion()
    {
        dataVersion_.reset();
        const int64_t version = dataVersion_.step() ? dataVersion_.integer(0) : -1;
        dataVersion_.reset();
        return version;
    }

    std::shared_ptr<SqliteDatabase> db_;
    std::unique_ptr<SqliteTable> table_;
    SqliteStatement dataVersion_;
    int64_t seen_ = -1;
};

class ParadoxOpenTable : public OpenTable {
public:
    ParadoxOpenTable(std::string file, std::unique_ptr<ParadoxTable> table) : file_(std::move(file)), table_(std::move(table)) {}
    Table& table() override { return *table_; }
    const char* typeName() const override { return "Paradox"; }
    bool keepsRecordIds() const override { return false; }
    bool refresh(bool& changed, std::string& error) override
    {
        changed = false;
        if (!table_->changedOnDisk()) return true;
        std::unique_ptr<ParadoxTable> fresh = ParadoxTable::open(file_, error);
        if (!fresh) return false;
        table_ = std::move(fresh);
        changed = true;
        return true;
    }

private:
    std::string file_;
    std::unique_ptr<ParadoxTable> table_;
};

}  // namespace

TableFormat formatOfFile(const std::string& file)
{
    if (endsWith(file, ".db")) return TableFormat::Paradox;
    if (endsWith(file, ".dbf")) return TableFormat::DBase;
    return TableFormat::Sqlite;
}

std::unique_ptr<OpenTable> openTable(TableFormat format, const std::string& file, const std::string& table,
                                     std::string& error)
{
    switch (format) {
    case TableFormat::DBase:
        error = "dBASE tables (.dbf) are not supported: " + file;
        return nullptr;
    case TableFormat::Paradox: {
        std::unique_ptr<ParadoxTable> opened = ParadoxTable::open(file, error);
        if (!opened) return nullptr;
        return std::make_unique<ParadoxOpenTable>(file, std::move(opened));
    }
    case TableFormat::Sqlite:
        break;
    }
    std::shared_ptr<SqliteDatabase> db = SqliteDatabase::open(file, error);
    if (!db) return nullptr;
    std::unique_ptr<SqliteTable> opened = SqliteTable::open(db, table, error);
    if (!opened) return nullptr;
    return std::make_unique<SqliteOpenTable>(std::move(db), std::move(opened));
}

}  // namespace pellam::tables
