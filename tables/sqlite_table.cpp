// SqliteTable: schema, ordered view, positions, seeks, reading and edits. Names reach SQL only
// after they were found in the schema, and then quoted; every value is a bound parameter.
#include "tables/sqlite_table.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>

namespace pellam::tables {

namespace {

// Records read in one statement when a scan reads record after record.
constexpr int kReadAhead = 64;

// SQLite's affinity rules for a declared type.
FieldType typeOf(std::string declared)
{
    // Only ASCII letters are raised, so the tests below find their words in any case:
    // "varchar(20)" is looked at as "VARCHAR(20)".
    for (char& c : declared) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // The first match wins, and the order is SQLite's own: "FLOATING POINT" holds both FLOA and
    // INT and is an Integer, because INT is tested before the names of real types.
    if (declared.find("INT") != std::string::npos) return FieldType::Integer;
    if (declared.find("CHAR") != std::string::npos || declared.find("CLOB") != std::string::npos ||
        declared.find("TEXT") != std::string::npos)
        return FieldType::Text;
    if (declared.empty() || declared.find("BLOB") != std::string::npos) return FieldType::Blob;
    if (declared.find("REAL") != std::string::npos || declared.find("FLOA") != std::string::npos ||
        declared.find("DOUB") != std::string::npos)
        return FieldType::Real;
    // What matches nothing above ends here, such as DECIMAL(10,2), DATE or BOOLEAN.
    return FieldType::Numeric;
}

// Decides in seek how the search text is turned into a key, and whether records beginning with the
// same text can be expected to stand together in the order.
bool isNumeric(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Real || type == FieldType::Numeric;
}

// The result is written into SQL text, so it can be nothing but one of these three fixed words;
// loadIndexes leaves out indexes with another collation.
const char* collationName(Collation c)
{
    switch (c) {
    case Collation::NoCase: return "NOCASE";
    case Collation::RTrim: return "RTRIM";
    default: return "BINARY";
    }
}

// An empty prefix matches every text. The length test comes first, so a text shorter than the
// prefix is refused before its characters are compared.
bool beginsWith(const std::string& text, const std::string& prefix, bool ignoreCase)
{
    if (prefix.size() > text.size()) return false;
    if (!ignoreCase) return text.compare(0, prefix.size(), prefix) == 0;
    return strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// A LIKE pattern that matches texts beginning with prefix ("\" escapes the wildcards).
std::string likePrefix(const std::string& prefix)
{
    std::string pattern;
    // Each wildcard, and the escape character itself, gets a backslash: 5%_ becomes 5\%\_% with
    // the closing wildcard. The query that uses the pattern must name the same escape character,
    // as seek does.
    for (char c : prefix) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

}  // namespace

// The steps build on one another: loadSchema fills fields_, loadIndexes looks its columns up
// there, and buildOrder sorts by the spec that orderIndex_ picks. The first failure skips the
// remaining steps, and the half-built table is freed on return.
std::unique_ptr<SqliteTable> SqliteTable::open(std::shared_ptr<SqliteDatabase> db, const std::string& tableName,
                                               std::string& error)
{
    if (!db) {
        error = "no database is open";
        return nullptr;
    }
    std::unique_ptr<SqliteTable> table(new SqliteTable);
    table->db_ = std::move(db);
    SqliteStatement find(*table->db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    find.bind(1, tableName);
    if (!find.step()) {
        error = "Unable to access table " + tableName;
        return nullptr;
    }
    // From here on the schema's own spelling is used, not the caller's, which may differ in case.
    table->name_ = find.text(0);
    table->quoted_ = quoteIdentifier(table->name_);
    Status status = table->loadSchema();
    if (status.ok()) status = table->loadIndexes();
    if (status.ok()) {
        // The primary key, else the first index, else rowid order.
        table->orderIndex_ = table->indexes_.empty() ? -1 : 0;
        status = table->buildOrder();
    }
    if (!status.ok()) {
        error = status.error;
        return nullptr;
    }
    return table;
}

Status SqliteTable::loadSchema()
{
    // The statement is prepared but not stepped. Preparing is enough, since it fails for a WITHOUT
    // ROWID table, and everything else in this class identifies a record by its rowid.
    SqliteStatement rowid(*db_, "SELECT rowid FROM " + quoted_ + " LIMIT 0");
    if (!rowid.ok()) return Status::failure("table " + name_ + " has no rowid; it is not supported");
    SqliteStatement info(*db_, "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid");
    info.bind(1, name_);
    std::vector<std::pair<int64_t, int>> keyParts;  // pk order, field
    std::vector<std::string> declared;
    while (info.step()) {
        fields_.push_back(Field{info.text(0), typeOf(info.text(1))});
        declared.push_back(info.text(1));
        if (info.integer(2) > 0) keyParts.emplace_back(info.integer(2), static_cast<int>(fields_.size() - 1));
    }
    if (info.failed() || fields_.empty()) return Status::failure("Unable to access table " + name_);
    // A key of one field declared exactly INTEGER is treated as the rowid itself. An INT key or a
    // key of several fields has an index of its own instead, which loadIndexes finds by its origin
    // "pk".
    if (keyParts.size() == 1 && strcasecmp(declared[static_cast<size_t>(keyParts[0].second)].c_str(), "INTEGER") == 0) {
        rowidAlias_ = keyParts[0].second;
        Index primary;
        primary.name = kPrimaryKeyName;
        primary.fields = {fields_[static_cast<size_t>(rowidAlias_)].name};
        primary.fieldIgnoresCase = {false};
        primary.primary = true;
        // Both lists must grow together, as one subscript serves them both. This entry goes in
        // before loadIndexes adds others, so it is number 0, the order that open chooses. Its
        // empty spec makes the byIndex tests false and reduces the ORDER BY clause to rowid.
        indexes_.push_back(primary);
        specs_.push_back(OrderSpec{});  // rowid order
    }

    std::string columns;
    // The columns are named in the order of fields_, so result column i is field i in read_, and
    // column i + 1 in readMany_, where the rowid comes first.
    for (size_t i = 0; i < fields_.size(); ++i) columns += (i ? ", " : "") + quoteIdentifier(fields_[i].name);
    read_ = SqliteStatement(*db_, "SELECT " + columns + " FROM " + quoted_ + " WHERE rowid = ?1");
    if (!read_.ok()) return Status::failure("Unable to access table " + name_ + ": " + db_->lastError());
    std::string many;
    // Builds "?1, ?2, ..." up to kReadAhead. The count is fixed, so one prepared statement serves
    // every batch, and readAhead fills the places it does not need with null.
    for (int i = 1; i <= kReadAhead; ++i) many += (i > 1 ? ", ?" : "?") + std::to_string(i);
    readMany_ =
        SqliteStatement(*db_, "SELECT rowid, " + columns + " FROM " + quoted_ + " WHERE rowid IN (" + many + ")");
    if (!readMany_.ok()) return Status::failure("Unable to access table " + name_ + ": " + db_->lastError());
    rowidOrder_.name = "rowid";
    return Status{};
}

Status SqliteTable::loadIndexes()
{
    // SQLite numbers the indexes from the newest, so descending seq gives the order in which they
    // were made. Partial indexes are dropped below: they leave out records, while an order here
    // has to place them all.
    SqliteStatement list(*db_, "SELECT name, origin, partial FROM pragma_index_list(?1) ORDER BY seq DESC");
    list.bind(1, name_);
    std::vector<std::pair<std::string, std::string>> found;  // name, origin
    while (list.step())
        if (list.integer(2) == 0) found.emplace_back(list.text(0), list.text(1));
    // The primary key first, then the others as they were made.
    std::stable_partition(found.begin(), found.end(), [](const auto& f) { return f.second == "pk"; });
    for (const auto& [indexName, origin] : found) {
        SqliteStatement xinfo(*db_, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno");
        xinfo.bind(1, indexName);
        Index index;
        OrderSpec spec;
        bool usable = true;
        while (xinfo.step()) {
            const std::string field = xinfo.text(0);
            // An expression has no column name; its NULL arrives as "", which is no field, and so
            // the index is given up.
            const int column = fieldIndex(field);
            const std::string coll = xinfo.text(1);
            // Expression columns and collations of the application's own cannot be ordered here.
            if (column < 0 || (strcasecmp(coll.c_str(), "BINARY") != 0 && strcasecmp(coll.c_str(), "NOCASE") != 0 &&
                               strcasecmp(coll.c_str(), "RTRIM") != 0)) {
                usable = false;
                break;
            }
            index.fields.push_back(fields_[static_cast<size_t>(column)].name);
            spec.columns.push_back(column);
            spec.collations.push_back(collationNamed(coll));
            index.fieldIgnoresCase.push_back(collationNamed(coll) == Collation::NoCase);
        }
        // An index with one unusable column is skipped whole, since the columns read before it
        // would give a different order from the one its name promises.
        if (!usable || index.fields.empty()) continue;
        index.primary = origin == "pk";
        // The index behind a primary key carries a name generated by SQLite, so it is offered
        // under the same fixed name that loadSchema gives to an integer key.
        index.name = index.primary ? kPrimaryKeyName : indexName;
        indexes_.push_back(index);
        specs_.push_back(spec);
    }
    return Status{};
}

const Index& SqliteTable::order() const
{
    return orderIndex_ < 0 ? rowidOrder_ : indexes_[static_cast<size_t>(orderIndex_)];
}

std::string SqliteTable::orderByClause() const
{
    // For an index on City (NOCASE) and Zip (BINARY) this gives "City" COLLATE NOCASE, "Zip"
    // COLLATE BINARY, rowid. The closing rowid settles ties, so no two records are equal in the
    // order. compare must follow the same rules, because the binary searches rely on rows_ being
    // sorted as compare sees it.
    std::string clause;
    if (orderIndex_ >= 0) {
        const OrderSpec& spec = specs_[static_cast<size_t>(orderIndex_)];
        for (size_t i = 0; i < spec.columns.size(); ++i)
            clause += quoteIdentifier(fields_[static_cast<size_t>(spec.columns[i])].name) + " COLLATE " +
                      collationName(spec.collations[i]) + ", ";
    }
    return clause + "rowid";
}

Status SqliteTable::setOrder(const std::string& indexName)
{
    const Index* index = findIndex(indexName);
    if (index == nullptr) return Status::failure("Unable to find index " + indexName + " in table " + name_);
    const int previous = orderIndex_;
    // findIndex must return a pointer into indexes_ for this subtraction to give the subscript.
    orderIndex_ = static_cast<int>(index - indexes_.data());
    Status status = buildOrder();
    if (!status.ok()) {
        // The failed attempt has already cleared rows_, so going back means building the previous
        // order anew, not just restoring its number. The caller gets the error of the first
        // attempt.
        orderIndex_ = previous;
        buildOrder();
    }
    return status;
}

Status SqliteTable::buildOrder()
{
    // What was read ahead belongs to a run of positions in the old order, and aheadFrom_ would
    // mean nothing in the new one.
    ahead_.clear();
    rows_.clear();
    SqliteStatement all(*db_, "SELECT rowid FROM " + quoted_ + " ORDER BY " + orderByClause());
    while (all.step()) rows_.push_back(all.integer(0));
    // step() also returns false on an error, so without this test a list cut short would pass for
    // the whole table.
    if (all.failed()) return Status::failure("Unable to use index " + order().name + ": " + db_->lastError());
    rows_.shrink_to_fit();

    std::string columns;
    std::string first = "rowid";
    if (orderIndex_ >= 0 && !specs_[static_cast<size_t>(orderIndex_)].columns.empty()) {
        const OrderSpec& spec = specs_[static_cast<size_t>(orderIndex_)];
        for (size_t i = 0; i < spec.columns.size(); ++i)
            columns += (i ? ", " : "") + quoteIdentifier(fields_[static_cast<size_t>(spec.columns[i])].name);
        first = quoteIdentifier(fields_[static_cast<size_t>(spec.columns.front())].name);
    } else {
        columns = "rowid";
    }
    // Two statements depend on the order: keys_ fetches all its key values for comparing,
    // firstText_ just the first one as text for prefix tests. Both are prepared again whenever the
    // order changes.
    keys_ = SqliteStatement(*db_, "SELECT " + columns + " FROM " + quoted_ + " WHERE rowid = ?1");
    firstText_ = SqliteStatement(*db_, "SELECT " + first + " FROM " + quoted_ + " WHERE rowid = ?1");
    if (!keys_.ok() || !firstText_.ok()) return Status::failure("Unable to use index " + order().name);
    return Status{};
}

std::optional<RecordId> SqliteTable::recordAt(int64_t position) const
{
    if (position < 1 || position > count()) return std::nullopt;
    // Remembered even in this const method, so that read can tell a scan from a lookup by record
    // number. A position out of range leaves the last one in place.
    namedPosition_ = position;
    return rows_[static_cast<size_t>(position - 1)];
}

bool SqliteTable::keysOf(RecordId record, std::vector<KeyValue>& keys)
{
    // The keys come from the database at each call, not from a cache, so they are the record's
    // present values. False means that the record is gone or the read failed, and then the
    // caller's keys are left as they were.
    keys_.reset();
    keys_.bind(1, record);
    if (!keys_.step()) return false;
    keys.clear();
    const int n = sqlite3_column_count(keys_.handle());
    for (int i = 0; i < n; ++i) keys.push_back(KeyValue::fromColumn(keys_.handle(), i));
    // Ends the statement once its columns have been copied out; left on a row, it would keep its
    // read open.
    keys_.reset();
    return true;
}

int SqliteTable::compare(const std::vector<KeyValue>& a, RecordId ra, const std::vector<KeyValue>& b,
                         RecordId rb) const
{
    // The counterpart of orderByClause: keys in turn under their collations, then the lower rowid
    // first. Two records 4 and 9 that both have "Oslo" as their key give -1. In rowid order the
    // keys are not looked at.
    const bool byIndex = orderIndex_ >= 0 && !specs_[static_cast<size_t>(orderIndex_)].columns.empty();
    if (byIndex) {
        const OrderSpec& spec = specs_[static_cast<size_t>(orderIndex_)];
        for (size_t i = 0; i < spec.collations.size() && i < a.size() && i < b.size(); ++i)
            if (int c = compareKeys(a[i], b[i], spec.collations[i]); c != 0) return c;
    }
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

std::optional<size_t> SqliteTable::lowerBound(const std::vector<KeyValue>& keys, RecordId record)
{
    // A binary search that reads one record's keys per probe, about 20 for a million records. With
    // rowids 2, 5, 9 in rowid order and record 5, it probes 5 (high becomes 1), then 2 (low
    // becomes 1), and returns 1. A probe that cannot be read ends the search without a result.
    size_t low = 0;
    size_t high = rows_.size();
    std::vector<KeyValue> probe;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (!keysOf(rows_[mid], probe)) return std::nullopt;
        if (compare(probe, rows_[mid], keys, record) < 0) low = mid + 1;
        else high = mid;
    }
    return low;
}

std::optional<int64_t> SqliteTable::positionOf(RecordId record)
{
    std::vector<KeyValue> keys;
    if (!keysOf(record, keys)) return std::nullopt;
    const std::optional<size_t> at = lowerBound(keys, record);
    // lowerBound also answers for a record that is not in the list, with the place where it would
    // stand, so the record found there has to be checked.
    if (!at || *at >= rows_.size() || rows_[*at] != record) return std::nullopt;
    return static_cast<int64_t>(*at) + 1;
}

std::optional<std::string> SqliteTable::firstFieldText(RecordId record)
{
    firstText_.reset();
    firstText_.bind(1, record);
    if (!firstText_.step()) return std::nullopt;
    // A NULL field gives "" here; no value at all means that the record could not be read.
    std::string text = firstText_.text(0);
    firstText_.reset();
    return text;
}

std::optional<int64_t> SqliteTable::seek(const std::string& value, SeekMode mode, bool ignoreCase)
{
    if (rows_.empty()) return std::nullopt;
    const bool byIndex = orderIndex_ >= 0 && !specs_[static_cast<size_t>(orderIndex_)].columns.empty();
    // Without an index the first key is the rowid, which may have no field of its own; firstColumn
    // is then -1 and counts as numeric.
    const int firstColumn = byIndex ? specs_[static_cast<size_t>(orderIndex_)].columns.front() : rowidAlias_;
    const bool numeric = firstColumn < 0 || isNumeric(fields_[static_cast<size_t>(firstColumn)].type);
    const Collation collation = byIndex ? specs_[static_cast<size_t>(orderIndex_)].collations.front() : Collation::Binary;

    // The numeric test also keeps a firstColumn of -1 out of this branch, which uses it as a
    // subscript. A NOCASE order does not need the query, since there the matches stand together
    // and the search below finds them.
    if (mode == SeekMode::BeginsWith && ignoreCase && collation != Collation::NoCase && !numeric) {
        // Matches without regard to case are scattered through a case-sensitive order: find the
        // first in order with one query, then its position.
        SqliteStatement first(*db_, "SELECT rowid FROM " + quoted_ + " WHERE " +
                                        quoteIdentifier(fields_[static_cast<size_t>(firstColumn)].name) +
                                        " LIKE ?1 ESCAPE '\\' ORDER BY " + orderByClause() + " LIMIT 1");
        first.bind(1, likePrefix(value));
        if (!first.step()) return std::nullopt;
        return positionOf(first.integer(0));
    }

    // The first record whose first key is not less than the value (any record number after it).
    const KeyValue target = KeyValue::fromSearchText(value, numeric);
    // Comparing just the first key leads to the first of several equal ones: with Adam, Berg,
    // Berg, Cole and the value "Berg", low ends at 1, which is position 2. For "Bf" it ends at 3,
    // the position of Cole, which NotLess accepts and BeginsWith refuses.
    size_t low = 0;
    size_t high = rows_.size();
    std::vector<KeyValue> probe;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (!keysOf(rows_[mid], probe) || probe.empty()) return std::nullopt;
        if (compareKeys(probe.front(), target, collation) < 0) low = mid + 1;
        else high = mid;
    }
    if (low >= rows_.size()) return std::nullopt;
    if (mode == SeekMode::NotLess) return static_cast<int64_t>(low) + 1;
    // Texts that begin with the value follow one another from here; under a collation that
    // ignores case the first may differ in case from a case-sensitive search.
    for (size_t at = low; at < rows_.size(); ++at) {
        const std::optional<std::string> text = firstFieldText(rows_[at]);
        if (!text) return std::nullopt;
        if (beginsWith(*text, value, ignoreCase)) return static_cast<int64_t>(at) + 1;
        // The walk goes on while texts still match under the collation's own view of case. In a
        // NOCASE order a case-sensitive search for "be" passes over "Berg" to reach "berg", and
        // stops at the first text that does not begin with "be" in any case. With a numeric key
        // just one record is tried, as numbers that begin with the same digits need not be
        // neighbours.
        if (numeric || !beginsWith(*text, value, collation == Collation::NoCase)) return std::nullopt;
    }
    return std::nullopt;
}

Status SqliteTable::readAhead(size_t position)
{
    // A position before the last batch is taken as a scan going backwards, so the new batch ends
    // at that position: 200 gives from = 137 and to = 201. Near the start it is cut to 0. With
    // nothing read ahead the batch goes onwards. This has to be worked out before ahead_ and
    // aheadFrom_ are changed.
    const bool backwards = !ahead_.empty() && position < aheadFrom_;
    const size_t from = backwards ? position - std::min<size_t>(position, kReadAhead - 1) : position;
    const size_t to = std::min(rows_.size(), from + kReadAhead);
    ahead_.clear();
    aheadFrom_ = from;
    readMany_.reset();
    // With 100 records and position 80, the first 20 parameters get rowids and the other 44 null,
    // which IN matches to no record.
    for (size_t i = from; i < from + kReadAhead; ++i) {
        if (i < to) readMany_.bind(static_cast<int>(i - from + 1), rows_[i]);
        else sqlite3_bind_null(readMany_.handle(), static_cast<int>(i - from + 1));
    }
    while (readMany_.step()) {
        // The rows may come back in any order, so they are filed by rowid rather than by position.
        std::vector<std::string>& values = ahead_[readMany_.integer(0)];
        for (size_t i = 0; i < fields_.size(); ++i) values.push_back(readMany_.text(static_cast<int>(i + 1)));
    }
    const bool failed = readMany_.failed();
    readMany_.reset();
    if (failed) {
        // A batch broken off by an error is not kept, so a later read cannot take it for a
        // complete one.
        ahead_.clear();
        return Status::failure(db_->lastError());
    }
    return Status{};
}

Status SqliteTable::read(RecordId record, std::vector<std::string>& values)
{
    const int64_t position = namedPosition_;
    // The remembered position may be out of date after an edit or a change of order, so it counts
    // only if this very record still stands there. Otherwise the record is read by itself below.
    if (position >= 1 && position <= count() && rows_[static_cast<size_t>(position - 1)] == record) {
        auto found = ahead_.find(record);
        if (found == ahead_.end()) {
            if (Status s = readAhead(static_cast<size_t>(position - 1)); !s.ok()) return s;
            // Looked up again because readAhead has replaced the contents of the map. If the
            // record is still not there, the single read below decides whether it exists.
            found = ahead_.find(record);
        }
        if (found != ahead_.end()) {
            values = found->second;
            return Status{};
        }
    }
    read_.reset();
    read_.bind(1, record);
    if (!read_.step()) {
        const bool failed = read_.failed();
        read_.reset();
        return Status::failure(failed ? db_->lastError() : "no record " + std::to_string(record) + " in " + name_);
    }
    values.clear();
    for (size_t i = 0; i < fields_.size(); ++i) values.push_back(read_.text(static_cast<int>(i)));
    read_.reset();
    return Status{};
}

Status SqliteTable::checkValues(const FieldValues& values) const
{
    // Without a field the SQL built by update and insert would be malformed. Since unknown names
    // are refused here too, those methods may use the result of fieldIndex as a subscript without
    // testing it.
    if (values.empty()) return Status::failure("no field values given");
    for (const auto& [field, value] : values)
        if (fieldIndex(field) < 0) return Status::failure("Table Field not Found: Field : " + field);
    return Status{};
}

Status SqliteTable::update(RecordId record, const FieldValues& values)
{
    ahead_.clear();
    if (Status s = checkValues(values); !s.ok()) return s;
    if (rowidAlias_ >= 0)
        for (const auto& [field, value] : values)
            if (fieldIndex(field) == rowidAlias_) return Status::failure("the key of a record cannot be changed");
    // The old place has to be found before the UPDATE: positionOf searches by the keys in the
    // database, and afterwards those are the new ones.
    const std::optional<int64_t> position = positionOf(record);
    if (!position) return Status::failure("no record " + std::to_string(record) + " in " + name_);
    // For two fields this gives SET "City" = ?1, "Zip" = ?2 WHERE rowid = ?3, so the record number
    // is bound after the values.
    std::string sql = "UPDATE " + quoted_ + " SET ";
    for (size_t i = 0; i < values.size(); ++i)
        sql += (i ? ", " : "") + quoteIdentifier(fields_[static_cast<size_t>(fieldIndex(values[i].first))].name) +
               " = ?" + std::to_string(i + 1);
    sql += " WHERE rowid = ?" + std::to_string(values.size() + 1);
    SqliteStatement statement(*db_, sql);
    for (size_t i = 0; i < values.size(); ++i) statement.bind(static_cast<int>(i + 1), values[i].second);
    statement.bind(static_cast<int>(values.size() + 1), record);
    statement.step();
    if (!statement.ok() || statement.failed()) return Status::failure(db_->lastError());
    // The record leaves the list before its new place is sought, since with its new keys it could
    // stand out of order and mislead the search. If the first of three records A, B, C becomes D,
    // the search runs over B and C and gives 2, the end of the list.
    rows_.erase(rows_.begin() + (*position - 1));
    std::vector<KeyValue> keys;
    // The keys are read back rather than taken from values, because the column's affinity or a
    // trigger may have stored something else, and the order may use fields that were not changed.
    if (!keysOf(record, keys)) return Status::failure(db_->lastError());
    const std::optional<size_t> at = lowerBound(keys, record);
    if (!at) return Status::failure(db_->lastError());
    rows_.insert(rows_.begin() + static_cast<long>(*at), record);
    return Status{};
}

Status SqliteTable::insert(const FieldValues& values, RecordId& record)
{
    ahead_.clear();
    if (Status s = checkValues(values); !s.ok()) return s;
    std::string names;
    std::string parameters;
    for (size_t i = 0; i < values.size(); ++i) {
        names += (i ? ", " : "") + quoteIdentifier(fields_[static_cast<size_t>(fieldIndex(values[i].first))].name);
        parameters += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    SqliteStatement statement(*db_, "INSERT INTO " + quoted_ + " (" + names + ") VALUES (" + parameters + ")");
    for (size_t i = 0; i < values.size(); ++i) statement.bind(static_cast<int>(i + 1), values[i].second);
    statement.step();
    if (!statement.ok() || statement.failed()) return Status::failure(db_->lastError());
    // This number belongs to the connection, which other tables may share, so it is taken before
    // anything else can insert through it.
    record = sqlite3_last_insert_rowid(db_->handle());
    std::vector<KeyValue> keys;
    if (!keysOf(record, keys)) return Status::failure(db_->lastError());
    const std::optional<size_t> at = lowerBound(keys, record);
    if (!at) return Status::failure(db_->lastError());
    rows_.insert(rows_.begin() + static_cast<long>(*at), record);
    return Status{};
}

Status SqliteTable::remove(RecordId record)
{
    ahead_.clear();
    // Found while the record still exists, because positionOf needs its keys. After the erase
    // below, the records behind it each move up one position.
    const std::optional<int64_t> position = positionOf(record);
    if (!position) return Status::failure("no record " + std::to_string(record) + " in " + name_);
    SqliteStatement statement(*db_, "DELETE FROM " + quoted_ + " WHERE rowid = ?1");
    statement.bind(1, record);
    statement.step();
    if (!statement.ok() || statement.failed()) return Status::failure(db_->lastError());
    rows_.erase(rows_.begin() + (*position - 1));
    return Status{};
}

}  // namespace pellam::tables
