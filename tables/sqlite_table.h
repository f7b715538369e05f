// SqliteTable: a table of an SQLite database as a Table. Its ordered view is the list of the
// records' rowids in index order, read once when the order is chosen and kept up to date by the
// edits made through it, so that positions and records at positions need no scan of the table.
// Reading a record that recordAt has just named reads its neighbours in the order with it (the
// way a scan goes), in one statement; edits through the table drop what was read ahead.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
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
    // Reads the records at the positions around `position` (0-based; onwards, or backwards when
    // the reads go that way) into ahead_.
    Status readAhead(size_t position);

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
    SqliteStatement readMany_;             // kReadAhead records by rowid
    mutable int64_t namedPosition_ = 0;    // the position recordAt last named
    size_t aheadFrom_ = 0;                 // the first position ahead_ was read from
    std::unordered_map<RecordId, std::vector<std::string>> ahead_;
};

}  // namespace pellam::tables
