// SQLite handles for the table layer: a connection (SqliteDatabase) and a prepared statement
// (SqliteStatement) whose values are always bound as parameters, never written into the SQL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace pellam::tables {

// An identifier in double quotes, inner quotes doubled: only for names already found in the
// schema.
std::string quoteIdentifier(const std::string& name);

class SqliteDatabase {
public:
    // Opens an existing database file for reading and writing (never creates one); null and a
    // one-line message when it cannot be opened or is not a database.
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, std::string& error);
    // The one connection to that file that all its holders share (opened as above when there is
    // none yet), so that they see one another's changes and one read transaction serves them all.
    static std::shared_ptr<SqliteDatabase> openShared(const std::string& path, std::string& error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    std::string lastError() const;

    // Rows that changes through this connection have inserted, updated or deleted so far.
    int64_t changeCount() const;

    // While reads are held (counted, so scans may nest) the connection keeps one read
    // transaction open, and a run of reads takes the file's lock once instead of once a read. A
    // change ends it first (ChangeScope), so every change is committed when it is made, as
    // without a hold; the next read begins a new one.
    void holdReads();
    void releaseReads();
    bool readsHeld() const { return readHolds_ > 0; }

    // For as long as it lives, a change is being made: no read transaction is open.
    class ChangeScope {
    public:
        explicit ChangeScope(SqliteDatabase& db);
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        SqliteDatabase& db_;
    };

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    void beginRead();
    void endRead();
    sqlite3* db_;
    int readHolds_ = 0;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares sql; ok() tells whether it could be.
    SqliteStatement(const SqliteDatabase& db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    sqlite3_stmt* handle() const { return statement_; }

    // Resets the statement and clears its parameters, for the next use.
    void reset();
    // Parameters are numbered from 1.
    void bind(int parameter, int64_t value);
    void bind(int parameter, const std::string& text);
    // True with a row to read, false at the end or on an error (then error() says which).
    bool step();
    bool failed() const { return failed_; }

    int64_t integer(int column) const;
    // The column as text: SQLite's own text of numbers, "" for NULL, a blob in hexadecimal.
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

}  // namespace pellam::tables
