// SQLite connections and prepared statements.
#include "tables/sqlite_statement.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>

namespace pellam::tables {

// A quote inside the name is doubled, as SQL requires: a"b becomes "a""b". Names need this because
// a bound parameter can stand only for a value.
std::string quoteIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error, not a new empty database.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails: it holds the message and
        // still has to be closed. It is null only when memory ran out.
        error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    // Reading the schema tells a database from any other file.
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr) != SQLITE_OK ||
        sqlite3_step(probe) != SQLITE_ROW) {
        // The message belongs to the connection, so it is copied before the statement and the
        // connection go.
        error = sqlite3_errmsg(db);
        sqlite3_finalize(probe);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_finalize(probe);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

// Callers that name the same file share one connection. The map holds weak pointers, so the
// connection closes with its last user, and the canonical path makes different spellings of a path
// meet in one entry.
std::shared_ptr<SqliteDatabase> SqliteDatabase::openShared(const std::string& path, std::string& error)
{
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<SqliteDatabase>> open;
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) key = path;
    // Held while the file is opened too, so two threads asking for a new path at once do not open
    // it twice.
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = open.begin(); it != open.end();) it = it->second.expired() ? open.erase(it) : std::next(it);
    if (auto found = open.find(key); found != open.end()) return found->second.lock();
    std::shared_ptr<SqliteDatabase> db = SqliteDatabase::open(path, error);
    // A failed open is not remembered; the next call tries again.
    if (db) open[key] = db;
    return db;
}

// sqlite3_close refuses to close while prepared statements remain, so the statements of this
// connection must be destroyed before it.
SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

// Counts rows changed through this connection since it was opened; changes by other connections do
// not show here.
int64_t SqliteDatabase::changeCount() const { return sqlite3_total_changes64(db_); }

// Reads made until endRead see one state of the database. With a transaction already open this
// does nothing, as SQLite does not nest BEGIN.
void SqliteDatabase::beginRead()
{
    // Deferred: the lock is taken by the first read. Should it fail, reads run one by one.
    if (sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
}

void SqliteDatabase::endRead()
{
    // The transaction has only read: ending it cannot lose anything.
    if (!sqlite3_get_autocommit(db_) && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Holds nest: the first begins the transaction and the last release ends it. A release without a
// hold is ignored.
void SqliteDatabase::holdReads()
{
    if (readHolds_++ == 0) beginRead();
}

void SqliteDatabase::releaseReads()
{
    if (readHolds_ > 0 && --readHolds_ == 0) endRead();
}

// Steps out of a held read transaction, since a change made inside it would stay uncommitted until
// the last hold was released. The hold count is kept, which tells the destructor to begin again.
SqliteDatabase::ChangeScope::ChangeScope(SqliteDatabase& db) : db_(db)
{
    if (db_.readHolds_ > 0) db_.endRead();
}

// Runs on early returns as well; reads after it see the database with the change.
SqliteDatabase::ChangeScope::~ChangeScope()
{
    if (db_.readHolds_ > 0) db_.beginRead();
}

std::string SqliteDatabase::lastError() const { return sqlite3_errmsg(db_); }

// Does not throw on bad SQL: the statement stays null, binds then do nothing, and the first step
// reports the failure.
SqliteStatement::SqliteStatement(const SqliteDatabase& db, const std::string& sql)
{
    if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(other.statement_), failed_(other.failed_)
{
    other.statement_ = nullptr;
}

// The self-assignment test keeps the statement from being finalized and then used; the source is
// emptied so that only one object finalizes it.
SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = other.statement_;
        failed_ = other.failed_;
        other.statement_ = nullptr;
    }
    return *this;
}

// sqlite3_reset alone keeps the bound values; clearing them makes a parameter that is not bound
// again NULL.
void SqliteStatement::reset()
{
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    failed_ = false;
}

void SqliteStatement::bind(int parameter, int64_t value)
{
    if (statement_ != nullptr) sqlite3_bind_int64(statement_, parameter, value);
}

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may
// go before the step.
void SqliteStatement::bind(int parameter, const std::string& text)
{
    if (statement_ != nullptr)
        sqlite3_bind_text(statement_, parameter, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// False means either the end of the rows or an error; failed_ tells them apart.
bool SqliteStatement::step()
{
    if (statement_ == nullptr) {
        failed_ = true;
        return false;
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    failed_ = rc != SQLITE_DONE;
    return false;
}

int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::text(int column) const
{
    // The type is asked for first, because reading a column as text can convert it and leave its
    // type undefined.
    const int type = sqlite3_column_type(statement_, column);
    if (type == SQLITE_NULL) return "";
    if (type == SQLITE_INTEGER) {  // the decimal text SQLite gives, without its formatter
        // Room for the longest 64-bit value, -9223372036854775808, which has 20 characters.
        char digits[24];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(statement_, column));
        return std::string(digits, end);
    }
    if (type == SQLITE_BLOB) {
        static const char digits[] = "0123456789ABCDEF";
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
        const int size = sqlite3_column_bytes(statement_, column);
        std::string hex;
        for (int i = 0; i < size; ++i) {
            hex += digits[data[i] >> 4];
            hex += digits[data[i] & 15];
        }
        return hex;
    }
    // The text is fetched before its size, so the size is that of the UTF-8 form. Building the
    // string by size keeps NUL bytes inside the text.
    const auto* data = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)) : "";
}

}  // namespace pellam::tables
