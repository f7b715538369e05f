// Table: a database table as hosts see it — fields with types, indexes, an ordered view by an
// index with 1-based positions, seeks, records read as display text, and edits. Backends
// implement it (sqlite_table.h, paradox_table.h); table_factory.h opens one by its file. Host side
// only: libpellam.so never links it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pellam::tables {

// Logical: a field whose display text is "True" or "False" (Paradox's logical fields).
enum class FieldType { Integer, Real, Text, Blob, Numeric, Logical };

struct Field {
    std::string name;
    FieldType type = FieldType::Text;
};

// The name the primary key goes by among the indexes.
inline constexpr const char* kPrimaryKeyName = "PrimaryKey";

struct Index {
    std::string name;                 // kPrimaryKeyName for the primary key
    std::vector<std::string> fields;  // in key order
    std::vector<bool> fieldIgnoresCase;
    bool primary = false;
    bool ignoresCase() const { return !fieldIgnoresCase.empty() && fieldIgnoresCase.front(); }
};

// The outcome of an operation that can fail: an empty error means done.
struct Status {
    std::string error;
    bool ok() const { return error.empty(); }
    static Status failure(std::string message) { return Status{std::move(message)}; }
};

using RecordId = int64_t;
using FieldValues = std::vector<std::pair<std::string, std::string>>;  // field name, text

enum class SeekMode {
    BeginsWith,  // the first record whose first order field begins with the value
    NotLess,     // the first record whose first order field is not less than the value
};

// Whether the whole text reads as a finite decimal number (which it then puts in `out`): how a
// value given as text compares with a numeric field.
bool readsAsNumber(const std::string& text, double& out);

class Table {
public:
    virtual ~Table() = default;

    virtual const std::string& name() const = 0;
    virtual const std::vector<Field>& fields() const = 0;
    virtual const std::vector<Index>& indexes() const = 0;
    // The field's position in fields(), or -1.
    int fieldIndex(const std::string& fieldName) const;
    // The index of that name (kPrimaryKeyName for the primary key), or null.
    const Index* findIndex(const std::string& indexName) const;

    // Orders the view by the named index; records with equal keys keep the order they were made in.
    virtual Status setOrder(const std::string& indexName) = 0;
    virtual const Index& order() const = 0;

    virtual int64_t count() const = 0;
    // The record at a 1-based position in the order; none outside 1 to count().
    virtual std::optional<RecordId> recordAt(int64_t position) const = 0;
    // The record's 1-based position in the order; none when the record does not exist.
    virtual std::optional<int64_t> positionOf(RecordId record) = 0;
    // The position of the first record that the mode accepts, comparing the first order field
    // with `value` (as a number when the field is numeric and the value reads as one); with
    // ignoreCase, letters match without regard to case. None when no record is accepted.
    virtual std::optional<int64_t> seek(const std::string& value, SeekMode mode, bool ignoreCase) = 0;

    // Every field of the record as display text, in field order.
    virtual Status read(RecordId record, std::vector<std::string>& values) = 0;
    // The same for the record at a 1-based position in the order (a backend may read ahead).
    virtual Status readAt(int64_t position, std::vector<std::string>& values);

    // A long run of reads (a scan) begins or ends; calls nest. A backend may hold the file's
    // lock across the run; edits made meanwhile are still kept as each is made.
    virtual void holdReads() {}
    virtual void releaseReads() {}

    // Edits; the order follows them.
    virtual Status update(RecordId record, const FieldValues& values) = 0;
    virtual Status insert(const FieldValues& values, RecordId& record) = 0;
    virtual Status remove(RecordId record) = 0;
};

}  // namespace pellam::tables
