// The tables a form's objects are bound to: one cursor per table name, opened with the form, whose
// current record the bound fields show and the table frames select (form_tables.cpp).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/table_cursor.h"

namespace pellam::forms {

// The most rows a table frame lists.
inline constexpr long kMaxFrameRows = 10000;

class BoundTables {
public:
    // Opens `name` (a path relative to `directory`, or ":alias:name") unless it is open already;
    // throws script::ValueError when it cannot.
    void open(const std::string& name, const std::string& directory);
    bool has(const std::string& name) const;
    script::TableCursor& cursor(const std::string& name);
    // The host path the name resolved to (for tc.attach).
    const std::string& path(const std::string& name) const;

    long currentRecord(const std::string& name);
    void moveTo(const std::string& name, long record);
    // The text of a field of the current record ("" when the table is empty).
    std::string fieldText(const std::string& name, const std::string& field);
    // Writes a field of the current record (edit, set, post).
    void write(const std::string& name, const std::string& field, const std::string& text);
    // The rows of a table frame: the columns' values of each record, separated by tabs.
    std::vector<std::string> rows(const std::string& name, const std::vector<std::string>& fields);

    void closeAll();

private:
    struct Entry {
        std::string path;
        std::shared_ptr<script::TableCursor> cursor;
    };
    Entry& entry(const std::string& name);
    std::map<std::string, Entry> tables_;  // by lower-case name
};

}  // namespace pellam::forms
