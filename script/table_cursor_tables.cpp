// A TCursor over a table of the table layer: a position in the table's current order, the begin/end
// flags that moves off either end set, and an edit buffer of field values that is posted when the
// script posts, ends the edit, moves or closes (so no change is dropped). Each cursor has its own
// connection or file; when another one changed the table, the cursor's ordered view is read again at
// home, end, moveToRecord, the locates, switchIndex, nRecords and isEmpty (not at each step of a
// scan, which costs a file lock or a look at the file each time).
#include "script/table_cursor_tables.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "script/locate_pattern.h"
#include "script/script_error.h"
#include "script/table_name.h"
#include "tables/table_factory.h"

namespace pellam::script {

namespace {

using tables::FieldType;
using tables::readsAsNumber;

bool isNumericField(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Real || type == FieldType::Numeric;
}

// A field's display text as the value a script sees: numbers for numeric fields that hold one,
// blank for an empty numeric field, a Logical for a logical field that holds one, else the text.
Value fieldValueOf(const std::string& text, FieldType type)
{
    if (type == FieldType::Logical) return text.empty() ? Value() : Value::logical(text == "True");
    if (!isNumericField(type)) return Value::string(text);
    if (text.empty()) return Value();
    double d = 0;
    if (!readsAsNumber(text, d)) return Value::string(text);
    if (type == FieldType::Integer && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX)
        return Value::longInt(static_cast<int32_t>(d));
    return Value::number(d);
}

// Whether a field's value equals what locate was given: numbers by value, else texts exactly
// (letters in either case after ignoreCaseInLocate()).
bool sameValue(const Value& field, const Value& wanted)
{
    if (field.isBlank() || wanted.isBlank()) return field.isBlank() && wanted.isBlank();
    if (field.isNumeric()) {
        double d = 0;
        if (wanted.isNumeric()) return field.num() == wanted.num();
        if (wanted.kind() == ValueKind::String && readsAsNumber(wanted.str(), d)) return field.num() == d;
        return false;
    }
    const std::string text = toText(field);
    const std::string wantedText = toText(wanted);
    return text.size() == wantedText.size() && beginsWithText(text, wantedText, locateIgnoresCase());
}

class TablesCursor : public TableCursor {
public:
    TablesCursor(std::unique_ptr<tables::OpenTable> opened, std::string name)
        : opened_(std::move(opened)), table_(&opened_->table()), name_(std::move(name))
    {
        home({});
    }

    ~TablesCursor() override
    {
        // Closing without endEdit still keeps the changes; a failure here has nobody to tell, so
        // close() is where a script sees it.
        try {
            settle();
        } catch (...) {
        }
        while (scans_ > 0) endScan();
    }

    Value call(const std::string& method, const std::vector<Value>& args) override;
    Value field(const std::string& name) override { return valueOf(fieldNumber(Value::string(name))); }
    void setField(const std::string& name, const Value& value) override
    {
        store(fieldNumber(Value::string(name)), value);
    }
    void beginScan() override
    {
        table_->holdReads();
        ++scans_;
    }
    void endScan() noexcept override
    {
        if (scans_ == 0) return;
        --scans_;
        table_->releaseReads();
    }
    bool scanFirst() override
    {
        home({});
        return scanStep();
    }
    bool scanNext() override;

private:
    using Method = Value (TablesCursor::*)(const std::vector<Value>&);
    struct MethodEntry {
        Method method;
        size_t minArgs;
        size_t maxArgs;
    };
    static const std::map<std::string, MethodEntry>& methods();

    // Positions are the table's, or with a filter (setGenFilter) positions among the records it
    // lets through, whose table positions view_ holds in order.
    int64_t count() const { return filtered_ ? static_cast<int64_t>(view_.size()) : table_->count(); }
    int64_t tablePosition(int64_t position) const
    {
        if (!filtered_) return position;
        return position >= 1 && position <= count() ? view_[static_cast<size_t>(position - 1)] : 0;
    }
    // The cursor's position of the first record at or after a table position (count() + 1 when
    // there is none).
    int64_t positionFrom(int64_t tablePos) const
    {
        if (!filtered_) return tablePos;
        return std::lower_bound(view_.begin(), view_.end(), tablePos) - view_.begin() + 1;
    }
    // The cursor's position of a record; none when the table or the filter has no such record.
    std::optional<int64_t> positionOfRecord(tables::RecordId id)
    {
        const std::optional<int64_t> at = table_->positionOf(id);
        if (!at || !filtered_) return at;
        const int64_t p = positionFrom(*at);
        if (p > count() || view_[static_cast<size_t>(p - 1)] != *at) return std::nullopt;
        return p;
    }
    // Reads the filter's view again (after edits, a new order or another program's changes).
    void rebuildView()
    {
        if (!filtered_) return;
        view_.clear();
        std::vector<std::string> values;
        for (int64_t p = 1; p <= table_->count(); ++p) {
            const std::optional<tables::RecordId> id = table_->recordAt(p);
            if (!id || !table_->read(*id, values).ok()) continue;
            bool passes = true;
            for (const auto& [field, wanted] : filter_) {
                const Value value = fieldValueOf(values[field], table_->fields()[field].type);
                const std::string text = value.isBlank() ? std::string() : toText(value);
                const std::string pattern = toText(wanted);
                const bool isPattern = pattern.find("..") != std::string::npos || pattern.find('@') != std::string::npos;
                if (isPattern ? !matchesLocatePattern(text, pattern, filterIgnoresCase_)
                              : !(wanted.isNumeric() || value.isNumeric() ? sameValue(value, wanted)
                                                                          : text.size() == pattern.size() &&
                                                                                beginsWithText(text, pattern, filterIgnoresCase_))) {
                    passes = false;
                    break;
                }
            }
            if (passes) view_.push_back(p);
        }
        cached_ = -1;
    }

    // Reads the table's view again when another cursor, connection or program changed it since
    // the last look, staying on the current record if it is still there (where record ids last),
    // else at the same position.
    void refresh()
    {
        const std::optional<tables::RecordId> id = current();
        bool changed = false;
        std::string error;
        if (!opened_->refresh(changed, error)) throw ValueError(error);
        if (!changed) return;
        table_ = &opened_->table();
        cached_ = -1;
        rebuildView();
        std::optional<int64_t> at = id && opened_->keepsRecordIds() ? positionOfRecord(*id) : std::nullopt;
        position_ = at ? *at : std::min(std::max<int64_t>(position_, 1), count());
    }
    // The record at a cursor position (none outside 1 to count()).
    std::optional<tables::RecordId> recordAtPosition(int64_t position) const
    {
        return position >= 1 && position <= count() ? table_->recordAt(tablePosition(position)) : std::nullopt;
    }
    std::optional<tables::RecordId> current() const { return recordAtPosition(position_); }

    // The scan's body is about to run on the current record: what the next step goes on from.
    bool scanStep()
    {
        if (count() == 0) return false;
        scanRecord_ = current();
        scanPosition_ = position_;
        scanFollower_ = recordAtPosition(position_ + 1);
        return true;
    }

    // Around a change made through this cursor, whose view follows it: when the view was up to
    // date before, it still is after.
    struct ChangeMark {
        explicit ChangeMark(TablesCursor& c) : cursor(c), current(c.opened_->seenCurrent()) {}
        ~ChangeMark()
        {
            if (current) cursor.opened_->markSeen();
        }
        TablesCursor& cursor;
        bool current;
    };

    // Moves to a position (1 to count), posting the edit buffer first.
    Value moveTo(int64_t position)
    {
        settle();
        if (position < 1 || position > count()) return Value::logical(false);
        position_ = position;
        bot_ = eot_ = false;
        return Value::logical(true);
    }

    // The 0-based field that a name or a 1-based number names.
    size_t fieldNumber(const Value& which) const
    {
        const auto& fields = table_->fields();
        if (which.isNumeric()) {
            const double n = which.num();
            if (n >= 1 && n <= static_cast<double>(fields.size()) && n == std::floor(n))
                return static_cast<size_t>(n) - 1;
            throw ValueError("the table " + table_->name() + " has no field number " + toText(which) + " (it has " +
                             std::to_string(fields.size()) + ")");
        }
        const int at = table_->fieldIndex(toText(which));
        if (at < 0) throw ValueError("the table " + table_->name() + " has no field " + toText(which));
        return static_cast<size_t>(at);
    }

    const std::vector<std::string>& record()
    {
        const std::optional<tables::RecordId> id = current();
        if (!id) throw ValueError("the table " + table_->name() + " is empty: there is no current record");
        if (*id != cached_) {
            cached_ = -1;
            if (tables::Status s = table_->readAt(tablePosition(position_), values_); !s.ok()) throw ValueError(s.error);
            cached_ = *id;
        }
        return values_;
    }

    Value valueOf(size_t field)
    {
        if (auto it = pending_.find(field); it != pending_.end()) return it->second;
        if (inserting_) return Value();
        return fieldValueOf(record()[field], table_->fields()[field].type);
    }

    void store(size_t field, const Value& value)
    {
        if (!editing_)
            throw ValueError(
                "the TCursor is not in edit mode (call edit() before "
                "changing a field)");
        if (!inserting_) record();  // there must be a record to change
        pending_[field] = value;
    }

    // Posts the edit buffer: the new record, or the changed fields of the current one. The cursor
    // then stands on the record, wherever the order put it.
    void post()
    {
        const bool inserting = inserting_;
        if (pending_.empty()) {
            inserting_ = false;
            return;
        }
        tables::FieldValues values;
        for (const auto& [field, value] : pending_) values.emplace_back(table_->fields()[field].name, toText(value));
        tables::RecordId id = 0;
        tables::Status status;
        const ChangeMark mark(*this);
        if (inserting) {
            status = table_->insert(values, id);
        } else {
            const std::optional<tables::RecordId> at = current();
            if (!at) throw ValueError("the table " + table_->name() + " is empty: there is no record to post");
            id = *at;
            status = table_->update(id, values);
        }
        if (!status.ok()) throw ValueError("the record cannot be posted: " + status.error);
        pending_.clear();
        inserting_ = false;
        cached_ = -1;
        rebuildView();
        if (const std::optional<int64_t> at = positionOfRecord(id)) position_ = *at;
        else if (const std::optional<int64_t> where = table_->positionOf(id))  // filtered out
            position_ = std::min(positionFrom(*where), count());
        bot_ = eot_ = false;
    }

    void settle()
    {
        if (inserting_ || !pending_.empty()) post();
    }

    Value nRecords(const std::vector<Value>&)
    {
        refresh();
        return Value::longInt(static_cast<int32_t>(std::min<int64_t>(count(), INT32_MAX)));
    }
    Value recNo(const std::vector<Value>&)
    {
        return Value::longInt(static_cast<int32_t>(std::min<int64_t>(position_, INT32_MAX)));
    }
    Value moveToRecord(const std::vector<Value>& args)
    {
        refresh();
        const double n = args[0].num();
        if (n != std::floor(n)) return Value::logical(false);
        return moveTo(static_cast<int64_t>(std::max(-1.0, std::min(n, 9e18))));
    }
    Value home(const std::vector<Value>&)
    {
        refresh();
        settle();
        position_ = count() > 0 ? 1 : 0;
        bot_ = eot_ = count() == 0;
        return Value::logical(count() > 0);
    }
    Value end(const std::vector<Value>&)
    {
        refresh();
        settle();
        position_ = count();
        bot_ = eot_ = count() == 0;
        return Value::logical(count() > 0);
    }
    Value nextRecord(const std::vector<Value>&)
    {
        settle();
        if (position_ >= count()) {
            eot_ = true;
            return Value::logical(false);
        }
        return moveTo(position_ + 1);
    }
    Value priorRecord(const std::vector<Value>&)
    {
        settle();
        if (position_ <= 1) {
            bot_ = true;
            return Value::logical(false);
        }
        return moveTo(position_ - 1);
    }
    Value bot(const std::vector<Value>&)
    {
        return Value::logical(bot_ || count() == 0);
    }
    Value eot(const std::vector<Value>&)
    {
        return Value::logical(eot_ || count() == 0);
    }

    // Holds the table's reads while it lives (a locate reads record after record).
    struct ReadHold {
        explicit ReadHold(tables::Table& t) : table(t) { table.holdReads(); }
        ~ReadHold() { table.releaseReads(); }
        ReadHold(const ReadHold&) = delete;
        ReadHold& operator=(const ReadHold&) = delete;
        tables::Table& table;
    };

    // Moves to the first record from `from` towards `step` that `accepts`; False, and the cursor
    // stays, when none does.
    template <typename Accepts>
    Value seekFrom(int64_t from, int step, Accepts accepts)
    {
        const ReadHold hold(*table_);
        const int64_t saved = position_;
        for (int64_t at = from; at >= 1 && at <= count(); at += step) {
            position_ = at;
            if (accepts()) {
                bot_ = eot_ = false;
                return Value::logical(true);
            }
        }
        position_ = saved;
        return Value::logical(false);
    }

    // locate(field, value [, field, value …]) from `from` towards `step`.
    Value locateFrom(const std::vector<Value>& args, int64_t from, int step)
    {
        if (args.size() % 2 != 0) throw ValueError("locate takes pairs of a field and a value");
        settle();
        std::vector<std::pair<size_t, Value>> wanted;
        for (size_t i = 0; i < args.size(); i += 2) wanted.emplace_back(fieldNumber(args[i]), args[i + 1]);
        return seekFrom(from, step, [&] {
            for (const auto& [field, value] : wanted)
                if (!sameValue(valueOf(field), value)) return false;
            return true;
        });
    }
    Value locate(const std::vector<Value>& args)
    {
        refresh();
        return locateFrom(args, 1, 1);
    }
    Value locateNext(const std::vector<Value>& args)
    {
        refresh();
        return locateFrom(args, position_ + 1, 1);
    }
    Value locatePrior(const std::vector<Value>& args)
    {
        refresh();
        return locateFrom(args, position_ - 1, -1);
    }

    // The text of a field of the record at a position (none outside the table).
    std::optional<std::string> textAt(int64_t position, size_t field)
    {
        const std::optional<tables::RecordId> id = table_->recordAt(position);
        std::vector<std::string> values;
        if (!id || !table_->read(*id, values).ok() || field >= values.size()) return std::nullopt;
        return values[field];
    }

    // Whether the current order is by an index whose first field is this text field.
    bool orderedByTextField(size_t field) const
    {
        const tables::Index& order = table_->order();
        return !order.fields.empty() && table_->fieldIndex(order.fields.front()) == static_cast<int>(field) &&
               !isNumericField(table_->fields()[field].type);
    }

    // The first table position after `first` whose field no longer begins with the prefix, given
    // that the records that do stand together from `first` on (the table's count + 1 when they
    // run to the end).
    int64_t endOfRun(int64_t first, size_t field, const std::string& prefix, bool ignoreCase)
    {
        int64_t low = first + 1;              // the first position not known to be in the run
        int64_t high = table_->count() + 1;  // a position known to be past it
        // Steps that double from the run's start, so that a short run costs a few reads near it
        // (which the table reads ahead), then halving between the last two steps.
        for (int64_t step = 1; low + step - 1 < high; step *= 2) {
            const int64_t probe = low + step - 1;
            const std::optional<std::string> text = textAt(probe, field);
            if (!text || !beginsWithText(*text, prefix, ignoreCase)) {
                high = probe;
                break;
            }
            low = probe + 1;
        }
        while (low < high) {
            const int64_t mid = low + (high - low) / 2;
            const std::optional<std::string> text = textAt(mid, field);
            if (text && beginsWithText(*text, prefix, ignoreCase)) low = mid + 1;
            else high = mid;
        }
        return low;
    }

    // locatePattern(field, pattern) from `from` towards `step`. A pattern that asks only for a
    // start ("ab..") on the field the order begins with is found by a seek: its matches stand
    // together there, so the search reads from the seek's record (or from `from`, inside the run)
    // until it leaves the run; unless case is ignored over an order that keeps it, where only the
    // first match from the top is found by a seek and the rest by a scan.
    Value locatePatternFrom(const std::vector<Value>& args, int64_t from, int step)
    {
        settle();
        const size_t field = fieldNumber(args[0]);
        const std::string pattern = toText(args[1]);
        const bool ignoreCase = locateIgnoresCase();
        int64_t low = 1;
        int64_t high = count();
        std::optional<bool> run;  // the matches stand together, in a run of this case: stop where it ends
        const std::optional<std::string> prefix = prefixOfLocatePattern(pattern);
        if (prefix && orderedByTextField(field)) {
            const bool orderIgnoresCase = table_->order().ignoresCase();
            if (!ignoreCase || orderIgnoresCase) {
                const std::optional<int64_t> first = table_->seek(*prefix, tables::SeekMode::BeginsWith, ignoreCase);
                if (!first) return Value::logical(false);
                low = positionFrom(*first);
                run = orderIgnoresCase;
                if (step < 0 && from >= low && from <= high) {
                    // backwards from past the run: from the run's last record
                    const std::optional<std::string> text = textAt(tablePosition(from), field);
                    if (!text || !beginsWithText(*text, *prefix, orderIgnoresCase))
                        high = positionFrom(endOfRun(*first, field, *prefix, orderIgnoresCase)) - 1;
                }
            } else if (step > 0 && from <= 1) {
                const std::optional<int64_t> first = table_->seek(*prefix, tables::SeekMode::BeginsWith, true);
                if (!first) return Value::logical(false);
                low = positionFrom(*first);
            }
        }
        const int64_t saved = position_;
        for (int64_t at = step > 0 ? std::max(from, low) : std::min(from, high); at >= low && at <= high; at += step) {
            position_ = at;
            const Value value = valueOf(field);
            const std::string text = value.isBlank() ? std::string() : toText(value);
            if (matchesLocatePattern(text, pattern, ignoreCase)) {
                bot_ = eot_ = false;
                return Value::logical(true);
            }
            if (run && !beginsWithText(text, *prefix, *run)) break;
        }
        position_ = saved;
        return Value::logical(false);
    }
    Value locatePattern(const std::vector<Value>& args)
    {
        refresh();
        return locatePatternFrom(args, 1, 1);
    }
    Value locateNextPattern(const std::vector<Value>& args)
    {
        refresh();
        return locatePatternFrom(args, position_ + 1, 1);
    }
    Value locatePriorPattern(const std::vector<Value>& args)
    {
        refresh();
        return locatePatternFrom(args, position_ - 1, -1);
    }

    // qLocate(value): a seek in the current order: the cursor moves to the first record whose
    // first order field is not less than the value (False, and no move, when there is none) and
    // the result says whether that field equals the value.
    Value qLocate(const std::vector<Value>& args)
    {
        refresh();
        settle();
        const tables::Index& order = table_->order();
        if (order.fields.empty()) throw ValueError("qLocate needs an order by an index: the table " + table_->name() + " has none");
        const size_t field = static_cast<size_t>(table_->fieldIndex(order.fields.front()));
        const std::optional<int64_t> at = table_->seek(toText(args[0]), tables::SeekMode::NotLess, false);
        if (!at || positionFrom(*at) > count()) return Value::logical(false);
        position_ = positionFrom(*at);
        bot_ = eot_ = false;
        return Value::logical(sameValue(valueOf(field), args[0]));
    }

    // switchIndex([name]): the named index, or the primary key without a name; the cursor stays on
    // its record. False when there is no such index.
    Value switchIndex(const std::vector<Value>& args)
    {
        refresh();
        settle();
        const std::string name = args.empty() || toText(args[0]).empty() ? tables::kPrimaryKeyName : toText(args[0]);
        if (!table_->findIndex(name)) return Value::logical(false);
        const std::optional<tables::RecordId> id = current();
        if (tables::Status s = table_->setOrder(name); !s.ok()) throw ValueError(s.error);
        rebuildView();
        position_ = count() > 0 ? 1 : 0;
        if (id)
            if (const std::optional<int64_t> at = positionOfRecord(*id)) position_ = *at;
        bot_ = eot_ = count() == 0;
        return Value::logical(true);
    }

    Value fieldValue(const std::vector<Value>& args) { return valueOf(fieldNumber(args[0])); }
    Value setFieldValue(const std::vector<Value>& args)
    {
        store(fieldNumber(args[0]), args[1]);
        return Value::logical(true);
    }
    Value edit(const std::vector<Value>&)
    {
        editing_ = true;
        return Value::logical(true);
    }
    Value endEdit(const std::vector<Value>&)
    {
        settle();
        editing_ = false;
        return Value::logical(true);
    }
    Value cancelEdit(const std::vector<Value>&)
    {
        pending_.clear();
        inserting_ = false;
        editing_ = false;
        return Value::logical(true);
    }
    Value insertRecord(const std::vector<Value>&)
    {
        if (!editing_) throw ValueError("the TCursor is not in edit mode (call edit() before insertRecord)");
        settle();
        inserting_ = true;
        return Value::logical(true);
    }
    Value postRecord(const std::vector<Value>&)
    {
        if (inserting_ && pending_.empty())
            throw ValueError("the record cannot be posted: the new record has no field values");
        post();
        return Value::logical(true);
    }
    Value deleteRecord(const std::vector<Value>&)
    {
        if (!editing_) throw ValueError("the TCursor is not in edit mode (call edit() before deleteRecord)");
        if (inserting_) {  // the new record was never posted: dropping it deletes it
            pending_.clear();
            inserting_ = false;
            return Value::logical(true);
        }
        pending_.clear();
        const std::optional<tables::RecordId> id = current();
        if (!id) return Value::logical(false);
        const ChangeMark mark(*this);
        if (tables::Status s = table_->remove(*id); !s.ok())
            throw ValueError("the record cannot be deleted: " + s.error);
        cached_ = -1;
        rebuildView();
        position_ = std::min(position_, count());
        bot_ = eot_ = count() == 0;
        return Value::logical(true);
    }
    Value close(const std::vector<Value>&)
    {
        settle();
        return Value();
    }
    Value nFields(const std::vector<Value>&) { return Value::longInt(static_cast<int32_t>(table_->fields().size())); }
    Value fieldName(const std::vector<Value>& args)
    {
        if (!args[0].isNumeric()) throw ValueError("fieldName takes a field number, found " + aKind(args[0].kind()));
        return Value::string(table_->fields()[fieldNumber(args[0])].name);
    }
    // setGenFilter(criteria): the cursor sees only the records whose fields match the criteria, a
    // DynArray keyed by field name: a value with ".." or "@" is a locate pattern, any other must
    // equal the field as locate compares (letters in either case after ignoreCaseInLocate()). The
    // cursor stands on the first such record. dropGenFilter() shows every record again.
    Value setGenFilter(const std::vector<Value>& args)
    {
        if (args[0].kind() != ValueKind::DynArray) throw ValueError("setGenFilter takes a DynArray, found " + aKind(args[0].kind()));
        refresh();
        settle();
        std::vector<std::pair<size_t, Value>> criteria;
        for (const auto& [name, value] : args[0].dynArrayData().items) criteria.emplace_back(fieldNumber(Value::string(name)), value);
        filter_ = std::move(criteria);
        filterIgnoresCase_ = locateIgnoresCase();
        filtered_ = true;
        rebuildView();
        position_ = count() > 0 ? 1 : 0;
        bot_ = eot_ = count() == 0;
        return Value::logical(true);
    }
    Value dropGenFilter(const std::vector<Value>&)
    {
        settle();
        const std::optional<tables::RecordId> id = current();
        filtered_ = false;
        filter_.clear();
        view_.clear();
        cached_ = -1;
        position_ = count() > 0 ? 1 : 0;
        if (id)
            if (const std::optional<int64_t> at = table_->positionOf(*id)) position_ = *at;
        bot_ = eot_ = count() == 0;
        return Value::logical(true);
    }

    // fieldType(f): the field's type as the host names it: "LongInt" for integer fields, "Number"
    // for real and numeric ones, "Alpha" for texts, "Logical" for logicals, "Binary" for blobs.
    Value fieldType(const std::vector<Value>& args)
    {
        switch (table_->fields()[fieldNumber(args[0])].type) {
            case FieldType::Integer: return Value::string("LongInt");
            case FieldType::Real:
            case FieldType::Numeric: return Value::string("Number");
            case FieldType::Text: return Value::string("Alpha");
            case FieldType::Logical: return Value::string("Logical");
            case FieldType::Blob: return Value::string("Binary");
        }
        return Value::string("Alpha");
    }
    Value isEmpty(const std::vector<Value>&)
    {
        refresh();
        return Value::logical(count() == 0);
    }
    Value tableName(const std::vector<Value>&) { return Value::string(name_); }
    Value tableType(const std::vector<Value>&) { return Value::string(opened_->typeName()); }

    std::unique_ptr<tables::OpenTable> opened_;
    tables::Table* table_;  // opened_'s table
    std::string name_;
    int64_t position_ = 0;  // 1-based; 0 only while the table is empty
    bool bot_ = false;
    bool eot_ = false;
    bool editing_ = false;
    bool inserting_ = false;           // the edit buffer is a new record
    std::map<size_t, Value> pending_;  // field → value not yet posted
    tables::RecordId cached_ = -1;     // the record values_ holds
    std::vector<std::string> values_;
    int scans_ = 0;  // scans running over the cursor: reads held by table_
    // The record the innermost scan's body ran on, its position then and the record after it.
    std::optional<tables::RecordId> scanRecord_, scanFollower_;
    int64_t scanPosition_ = 0;
    bool filtered_ = false;                         // setGenFilter: see only what filter_ lets through
    std::vector<std::pair<size_t, Value>> filter_;  // field → wanted value or pattern
    bool filterIgnoresCase_ = false;
    std::vector<int64_t> view_;                     // the table positions the filter lets through
};

// The record after the one the body ran on: the one that followed it then, wherever it stands
// now; if the body deleted that, the one after the body's record; if both are gone, whichever took
// their place. Records the body posted stand where the order puts them: the scan reaches those
// that land ahead of it.
bool TablesCursor::scanNext()
{
    settle();
    if (!opened_->seenCurrent()) refresh();  // another cursor on the file changed it
    std::optional<int64_t> next;
    if (scanFollower_) {
        if (recordAtPosition(scanPosition_ + 1) == scanFollower_) next = scanPosition_ + 1;
        else next = positionOfRecord(*scanFollower_);
    }
    if (!next && scanRecord_) {
        if (recordAtPosition(scanPosition_) == scanRecord_) next = scanPosition_ + 1;
        else if (const std::optional<int64_t> at = positionOfRecord(*scanRecord_)) next = *at + 1;
    }
    if (!next) next = scanPosition_;
    if (*next < 1 || *next > count()) {
        eot_ = true;
        return false;
    }
    moveTo(*next);
    return scanStep();
}

const std::map<std::string, TablesCursor::MethodEntry>& TablesCursor::methods()
{
    static const std::map<std::string, MethodEntry> table = {
        {"nrecords", {&TablesCursor::nRecords, 0, 0}},
        {"recno", {&TablesCursor::recNo, 0, 0}},
        {"movetorecord", {&TablesCursor::moveToRecord, 1, 1}},
        {"home", {&TablesCursor::home, 0, 0}},
        {"end", {&TablesCursor::end, 0, 0}},
        {"nextrecord", {&TablesCursor::nextRecord, 0, 0}},
        {"priorrecord", {&TablesCursor::priorRecord, 0, 0}},
        {"bot", {&TablesCursor::bot, 0, 0}},
        {"eot", {&TablesCursor::eot, 0, 0}},
        {"locate", {&TablesCursor::locate, 2, 32}},
        {"locatenext", {&TablesCursor::locateNext, 2, 32}},
        {"locateprior", {&TablesCursor::locatePrior, 2, 32}},
        {"locatepattern", {&TablesCursor::locatePattern, 2, 2}},
        {"locatenextpattern", {&TablesCursor::locateNextPattern, 2, 2}},
        {"locatepriorpattern", {&TablesCursor::locatePriorPattern, 2, 2}},
        {"qlocate", {&TablesCursor::qLocate, 1, 1}},
        {"switchindex", {&TablesCursor::switchIndex, 0, 1}},
        {"fieldvalue", {&TablesCursor::fieldValue, 1, 1}},
        {"setfieldvalue", {&TablesCursor::setFieldValue, 2, 2}},
        {"edit", {&TablesCursor::edit, 0, 0}},
        {"endedit", {&TablesCursor::endEdit, 0, 0}},
        {"canceledit", {&TablesCursor::cancelEdit, 0, 0}},
        {"insertrecord", {&TablesCursor::insertRecord, 0, 0}},
        {"postrecord", {&TablesCursor::postRecord, 0, 0}},
        {"deleterecord", {&TablesCursor::deleteRecord, 0, 0}},
        {"close", {&TablesCursor::close, 0, 0}},
        {"nfields", {&TablesCursor::nFields, 0, 0}},
        {"fieldname", {&TablesCursor::fieldName, 1, 1}},
        {"fieldtype", {&TablesCursor::fieldType, 1, 1}},
        {"setgenfilter", {&TablesCursor::setGenFilter, 1, 1}},
        {"dropgenfilter", {&TablesCursor::dropGenFilter, 0, 0}},
        {"isempty", {&TablesCursor::isEmpty, 0, 0}},
        {"tablename", {&TablesCursor::tableName, 0, 0}},
        {"tabletype", {&TablesCursor::tableType, 0, 0}},
    };
    return table;
}

Value TablesCursor::call(const std::string& method, const std::vector<Value>& args)
{
    const auto found = methods().find(method);
    if (found == methods().end()) throw ValueError("a TCursor has no method " + method);
    const MethodEntry& entry = found->second;
    if (args.size() < entry.minArgs || args.size() > entry.maxArgs)
        throw ValueError(method + " does not take " + std::to_string(args.size()) + " arguments");
    return (this->*entry.method)(args);
}

}  // namespace

std::shared_ptr<TableCursor> openTablesCursor(const std::string& name, std::string& error)
{
    const TableName where = parseTableName(name, error);
    tables::TableFormat format = tables::TableFormat::Sqlite;
    switch (where.kind) {
        case TableKind::Unknown:
            return nullptr;
        case TableKind::DBase:
            error = "dBASE tables (.dbf) are not supported: " + name;
            return nullptr;
        case TableKind::Paradox:
            format = tables::TableFormat::Paradox;
            break;
        case TableKind::Sqlite:
            break;
    }
    std::unique_ptr<tables::OpenTable> opened = tables::openTable(format, where.file, where.table, error);
    if (!opened) return nullptr;
    return std::make_shared<TablesCursor>(std::move(opened), name);
}

void installTablesCursorOpener()
{
    setTableCursorOpener(openTablesCursor);
}

}  // namespace pellam::script
