// SqliteTable: a table of an SQLite database as a Table. Its ordered view is the list of the
// records' rowids in index order, read once when the order is chosen and kept up to date by the
// edits made through it, so that positions and records at positions need no scan of the table.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

#include "tables/key_value.h"
#include "tables/sqlite_statement.h"
#include "tables/table.h"

namespace pellam::tables {

class SqliteTable : public Table {
public:
    // The table of that name (without regard to case) in the database, ordered by its primary
    // key when it has one, else by its first index, else in rowid order. Null and a one-line
    // error when there is no such table or it cannot be read.
    static std::unique_ptr<SqliteTable> open(std::shared_ptr<SqliteDatabase> db, const std::string& tableName,
                                             std::string& error);

    const std::string& name() const override { return name_; }
    const std::vector<Field>& fields() const override { return fields_; }
    const std::vector<Index>& indexes() const override { return indexes_; }
    Status setOrder(const std::string& indexName) override;
    const Index& order() const override;
    int64_t count() const override { return static_cast<int64_t>(rows_.size()); }
    std::optional<RecordId> recordAt(int64_t position) const override;
    std::optional<int64_t> positionOf(RecordId record) override;
    std::optional<int64_t> seek(const std::string& value, SeekMode mode, bool ignoreCase) override;
    Status read(RecordId record, std::vector<std::string>& values) override;
    Status readAt(int64_t position, std::vector<std::string>& values) override;
    void holdReads() override { db_->holdReads(); }
    void releaseReads() override { db_->releaseReads(); }
    Status update(RecordId record, const FieldValues& values) override;
    Status insert(const FieldValues& values, RecordId& record) override;
    Status remove(RecordId record) override;

private:
    // How one index orders: its fields' columns in fields_ and their collations; no fields means
    // rowid order (an integer primary key, or no index at all).
    struct OrderSpec {
        std::vector<int> columns;
        std::vector<Collation> collations;
    };

    SqliteTable() = default;
    Status loadSchema();
    Status loadIndexes();
    Status buildOrder();
    std::string orderByClause() const;
    bool keysOf(RecordId record, std::vector<KeyValue>& keys);
    // Negative when (keys a, record a) sorts before (keys b, record b) in the order.
    int compare(const std::vector<KeyValue>& a, RecordId ra, const std::vector<KeyValue>& b, RecordId rb) const;
    // Where a record with these keys stands or would stand in rows_ (0-based).
    std::optional<size_t> lowerBound(const std::vector<KeyValue>& keys, RecordId record);
    std::optional<std::string> firstFieldText(RecordId record);
    Status checkValues(const FieldValues& values) const;
    // The statement of that SQL, prepared once and reset for each use.
    SqliteStatement& prepared(const std::string& sql);
    // Runs an edit's statement (of one record, or a new one) to its end; the database's message
    // when it fails.
    Status runChange(SqliteStatement& statement, std::optional<RecordId> record);
    // Reads the records at rows_[from] and the kReadAhead - 1 after it into ahead_.
    Status readAhead(size_t from);

    std::shared_ptr<SqliteDatabase> db_;
    std::string name_;
    std::string quoted_;
    std::vector<Field> fields_;
    std::vector<Index> indexes_;
    std::vector<OrderSpec> specs_;  // parallel to indexes_
    int rowidAlias_ = -1;           // the INTEGER PRIMARY KEY field, if any
    Index rowidOrder_;              // the order used when the table has no index
    int orderIndex_ = -1;           // into indexes_, or -1 for rowid order
    std::vector<RecordId> rows_;
    SqliteStatement keys_;
    SqliteStatement firstText_;
    SqliteStatement read_;
    // While reads are held, records are read kReadAhead at a time in the order: those read
    // ahead wait in ahead_ until asked for, as long as the connection's change count is
    // aheadChanges_ (another change drops them all).
    static constexpr int kReadAhead = 64;
    SqliteStatement readBlock_;  // by a list of rowids
    SqliteStatement readRange_;  // by a range of rowids, for rowid order
    std::unordered_map<RecordId, std::vector<std::string>> ahead_;
    int64_t aheadChanges_ = -1;
    int64_t lastReadAt_ = 0;  // the position readAt read last
    static constexpr size_t kMaxPrepared = 32;
    std::map<std::string, SqliteStatement> prepared_;  // the edits' statements
    SqliteStatement unprepared_;                       // one that could not be prepared
};

}  // namespace pellam::tables
