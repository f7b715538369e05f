// Bound tables over the script host's table cursors.
#include "forms/form_tables.h"

#include <cctype>

#include "script/ascii_lower.h"
#include "script/library_open.h"
#include "script/script_error.h"

namespace pellam::forms {

using script::Value;
using script::asciiLower;
using script::ValueError;

namespace {
}  // namespace

// Each table name has one cursor, and its position is the shared state here: reading a field,
// writing one and listing rows all work on the same current record. Tables are added by open under
// their lower-case name, and must be there before a cursor is asked for. An empty table has no
// current record, so reads give 0, "" or no rows, and a write throws.
void BoundTables::open(const std::string& name, const std::string& directory)
{
    const std::string key = asciiLower(name);
    // The check is on the name, not the resolved path: "Orders" and "ORDERS" share a cursor, while
    // two different spellings of one path get a cursor each.
    if (tables_.count(key)) return;
    std::string error;
    std::string path = script::resolveScriptPath(name, directory, error);
    if (path.empty()) throw ValueError("cannot open the table " + name + ": " + error);
    const script::TableCursorOpener& opener = script::tableCursorOpener();
    if (!opener) throw ValueError("cannot open the table " + name + ": no tables are available");
    std::shared_ptr<script::TableCursor> cursor = opener(path, error);
    if (!cursor) throw ValueError("cannot open the table " + name + (error.empty() ? "" : ": " + error));
    tables_[key] = {path, cursor};
}

bool BoundTables::has(const std::string& name) const { return tables_.count(asciiLower(name)) != 0; }

BoundTables::Entry& BoundTables::entry(const std::string& name)
{
    auto it = tables_.find(asciiLower(name));
    if (it == tables_.end()) throw ValueError("the table " + name + " is not open in the form");
    return it->second;
}

script::TableCursor& BoundTables::cursor(const std::string& name) { return *entry(name).cursor; }
// An unknown name throws std::out_of_range here, not the ValueError that entry gives, so callers
// should pass a name that has been opened.
const std::string& BoundTables::path(const std::string& name) const { return tables_.at(asciiLower(name)).path; }

long BoundTables::currentRecord(const std::string& name)
{
    script::TableCursor& c = cursor(name);
    if (c.call("nrecords", {}).num() == 0) return 0;
    return static_cast<long>(c.call("recno", {}).num());
}

void BoundTables::moveTo(const std::string& name, long record)
{
    script::TableCursor& c = cursor(name);
    // Accepts the 0 that currentRecord gives for an empty table and then leaves the cursor alone.
    if (record >= 1) c.call("movetorecord", {Value::longInt(static_cast<int32_t>(record))});
}

std::string BoundTables::fieldText(const std::string& name, const std::string& field)
{
    script::TableCursor& c = cursor(name);
    if (c.call("nrecords", {}).num() == 0) return "";
    return script::toText(c.field(field));
}

void BoundTables::write(const std::string& name, const std::string& field, const std::string& text)
{
    script::TableCursor& c = cursor(name);
    if (c.call("nrecords", {}).num() == 0) throw ValueError("the table " + name + " has no record to write");
    c.call("edit", {});
    // If the field refuses the text or the post fails, the edit is cancelled before the error goes
    // on, so the shared cursor is not left in the middle of an edit.
    try {
        c.setField(field, Value::string(text));
        c.call("postrecord", {});
    } catch (...) {
        c.call("canceledit", {});
        throw;
    }
    c.call("endedit", {});
}

std::vector<std::string> BoundTables::rows(const std::string& name, const std::vector<std::string>& fields)
{
    script::TableCursor& c = cursor(name);
    std::vector<std::string> lines;
    const long count = static_cast<long>(c.call("nrecords", {}).num());
    if (count == 0) return lines;
    // Listing moves the shared cursor through the table, so its place is remembered here and
    // restored after the loop; otherwise the bound fields would end up on the last row listed.
    const long current = currentRecord(name);
    // Records count from 1. A table of 25000 records stops after row 10000, the value of
    // kMaxFrameRows.
    for (long r = 1; r <= count && r <= kMaxFrameRows; ++r) {
        c.call("movetorecord", {Value::longInt(static_cast<int32_t>(r))});
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) line += '\t';
            std::string text = script::toText(c.field(fields[i]));
            for (char& ch : text)
                if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
            line += text;
        }
        lines.push_back(line);
    }
    moveTo(name, current);
    return lines;
}

void BoundTables::closeAll()
{
    for (auto& [key, e] : tables_) {
        try {
            if (e.cursor) e.cursor->call("close", {});
        } catch (const std::exception&) {
            // closing goes on for the other tables
        }
    }
    tables_.clear();
}

}  // namespace pellam::forms
