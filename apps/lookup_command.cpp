// pellam lookup: checks the arguments against the database, opens the lookup host and runs
// PLTABLELOOKUP, then prints the chosen record (or, for a user button, the current one).
#include "apps/lookup_command.h"

#include <strings.h>

#include <iostream>
#include <memory>
#include <optional>

#include "apps/commands.h"
#include "apps/library_loader.h"
#include "apps/lookup_host.h"
#include "tables/table_factory.h"

namespace pellam::host {

namespace {

// Turns the command line into one table lookup. The arguments are split into options first, then
// each field item is resolved against the opened table, and a sort field with an index is settled.
// These checks come before the library is loaded, so a mistake in them ends with ExitUsage. After
// that the exports are bound, the host is created and sorted, and the settings go into the
// library's variable store, which has to happen before the lookup call. The call returns a row of
// the page last shown, and the host turns that into a record position for printing.
struct LookupOptions {
    std::string database;
    std::string table;
    std::vector<std::string> fieldItems;
    std::optional<std::string> sort;
    std::string title = "Table Lookup";
    bool noDetail = false;
    bool alwaysSearch = false;
    std::vector<std::pair<int, std::string>> buttons;
};

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    // Text of nothing but blanks and tabs has to leave here, because substr with begin at npos
    // would throw.
    if (begin == std::string::npos) return "";
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Argument errors: a message, or empty when the options were read.
std::string readOptions(const std::vector<std::string>& args, LookupOptions& options)
{
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option or a name. The reference a still names the option, and a value that itself begins
        // with "--" is accepted.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--field" || a == "--sort" || a == "--title" || a == "--button") {
            std::optional<std::string> v = value();
            if (!v) return a + " needs a value";
            if (a == "--field") options.fieldItems.push_back(*v);
            else if (a == "--sort") options.sort = *v;
            else if (a == "--title") options.title = *v;
            else {
                const size_t eq = v->find('=');
                // The equals sign must be the second character, so "2=Print" passes while
                // "12=Print" and "=Print" do not. Testing eq first also ensures that there is a
                // first character to look at.
                if (eq != 1 || (*v)[0] < '1' || (*v)[0] > '4') return "Unknown button Name: " + *v;
                // "2=Print" becomes the pair 2 and "Print"; "2=" gives an empty caption.
                options.buttons.emplace_back((*v)[0] - '0', v->substr(2));
            }
        } else if (a == "--no-detail") {
            options.noDetail = true;
        } else if (a == "--always-search") {
            options.alwaysSearch = true;
        } else if (a.starts_with("--")) {
            return "unknown option '" + a + "'";
        } else {
            // Names may stand before, between or after the options; the first is the database and
            // the second the table.
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return "lookup needs a DATABASE and a TABLE";
    options.database = positional[0];
    options.table = positional[1];
    if (options.fieldItems.empty()) return "lookup needs at least one --field";
    return "";
}

// The six columns of a field item; blanks and tabs around a column do not count.
std::string readField(const std::string& item, const tables::Table& table, LookupField& field)
{
    // Splits at every bar and keeps empty columns: "Name|10||No" gives "Name", "10", "" and "No".
    // An item without a bar is a single column.
    std::vector<std::string> columns;
    size_t start = 0;
    while (true) {
        const size_t bar = item.find('|', start);
        columns.push_back(trimmed(item.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // The count is checked before the resize, which would otherwise drop surplus columns silently.
    // The resize then fills missing ones with empty text, so columns 1 to 5 can be read below
    // without a test.
    if (columns.size() > 6) return "a --field has at most six columns: " + item;
    columns.resize(6);
    const int column = table.fieldIndex(columns[0]);
    if (column < 0)
        return "Table Field not Found: Field : " + columns[0];
    // The table's own spelling replaces the typed one, and it is what the output and the dialog's
    // field lines show.
    field.name = table.fields()[static_cast<size_t>(column)].name;
    field.width = columns[1];
    // An empty width is allowed. Only digits pass otherwise, so "-5" and "1.5" are refused.
    if (!field.width.empty() && field.width.find_first_not_of("0123456789") != std::string::npos)
        return "the width of " + field.name + " is not a whole number: " + field.width;
    field.index = columns[2];
    if (!field.index.empty() && table.findIndex(field.index) == nullptr)
        return "Index not found: Unable to find index " + field.index + " in table " + table.name();
    // The index name is also stored as the table spells it, since LookupHost::sortBy compares it
    // exactly with the primary key's name.
    if (!field.index.empty()) field.index = table.findIndex(field.index)->name;
    // Only "No" and "no" turn case off; an empty column leaves the search case sensitive.
    field.ignoreCase = columns[3] == "No" || columns[3] == "no";
    field.title = columns[4].empty() ? field.name : columns[4];
    if (!columns[5].empty()) {
        std::string error;
        field.format = script::DisplayFormat::read(columns[5], error);
        if (!field.format) return error + " for " + field.name;
    }
    return "";
}

// The library's exports the lookup uses.
struct LookupExports {
    VarStoreExports store;
    decltype(&::PLTABLELOOKUP) tableLookup = nullptr;
};

// True only when all six exports were found. The casts check nothing, so each name must belong to
// a function of the member's type, and the pointers are good only while the library stays loaded.
bool bindExports(const Library& library, LookupExports& exports)
{
    exports.store.setString = reinterpret_cast<decltype(exports.store.setString)>(library.symbol("PLSETSTRINGVAR"));
    exports.store.getString = reinterpret_cast<decltype(exports.store.getString)>(library.symbol("PLGETSTRINGVAR"));
    exports.store.setLong = reinterpret_cast<decltype(exports.store.setLong)>(library.symbol("PLSETLONGVAR"));
    exports.store.getLong = reinterpret_cast<decltype(exports.store.getLong)>(library.symbol("PLGETLONGVAR"));
    exports.store.getInt = reinterpret_cast<decltype(exports.store.getInt)>(library.symbol("PLGETINTVAR"));
    exports.tableLookup = reinterpret_cast<decltype(exports.tableLookup)>(library.symbol("PLTABLELOOKUP"));
    return exports.store.setString && exports.store.getString && exports.store.setLong && exports.store.getLong &&
           exports.store.getInt && exports.tableLookup;
}

void printRecord(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& fields)
{
    for (const auto& [name, value] : fields) out << name << '\t' << escapedValue(value) << '\n';
}

}  // namespace

std::string escapedValue(const std::string& value)
{
    std::string text;
    for (char c : value) {
        switch (c) {
        // The backslash is doubled so that a backslash followed by the letter t stays distinct
        // from an escaped tab.
        case '\\': text += "\\\\"; break;
        case '\t': text += "\\t"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default: text += c;
        }
    }
    return text;
}

int runLookup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    LookupOptions options;
    if (std::string problem = readOptions(args, options); !problem.empty()) {
        err << "pellam lookup: " << problem << "\n";
        return ExitUsage;
    }
    std::string error;
    // A Paradox file holds one table: TABLE names it (its file name without the ending).
    const tables::TableFormat format = tables::formatOfFile(options.database);
    std::unique_ptr<tables::OpenTable> opened = tables::openTable(format, options.database, options.table, error);
    if (!opened) {
        // A prefix test: an error that already opens with these words is printed as it is, so they
        // do not appear twice.
        if (error.rfind("Unable to access table", 0) == 0)
            err << "pellam lookup: " << error << "\n";
        else
            err << "pellam lookup: Unable to access table " << options.table << ": " << options.database << ": " << error
                << "\n";
        return ExitUsage;
    }
    tables::Table* table = &opened->table();
    if (format == tables::TableFormat::Paradox && strcasecmp(table->name().c_str(), options.table.c_str()) != 0) {
        err << "pellam lookup: Unable to access table " << options.table << ": " << options.database << " holds table "
            << table->name() << "\n";
        return ExitUsage;
    }
    std::vector<LookupField> fields;
    for (const std::string& item : options.fieldItems) {
        LookupField field;
        if (std::string problem = readField(item, *table, field); !problem.empty()) {
            err << "pellam lookup: " << problem << "\n";
            return ExitUsage;
        }
        fields.push_back(field);
    }
    // The sort field: --sort, else the first field that names an index.
    size_t sortField = fields.size();
    if (options.sort) {
        // Column numbers are compared rather than the typed names. The sort column must also be
        // among the --field items; otherwise sortField keeps the value fields.size(), which means
        // none.
        const int wanted = table->fieldIndex(*options.sort);
        for (size_t i = 0; i < fields.size() && sortField == fields.size(); ++i)
            if (wanted >= 0 && table->fieldIndex(fields[i].name) == wanted) sortField = i;
        if (sortField == fields.size()) {
            err << "pellam lookup: Default Field not found for " << *options.sort << "\n";
            return ExitUsage;
        }
    } else {
        for (size_t i = 0; i < fields.size() && sortField == fields.size(); ++i)
            if (!fields[i].index.empty()) sortField = i;
    }
    // This also catches a --sort field that was given without an index. The message names that
    // field, or the table when no field has an index.
    if (sortField == fields.size() || fields[sortField].index.empty()) {
        err << "pellam lookup: Default Index not found for "
            << (sortField < fields.size() ? fields[sortField].name : options.table) << "\n";
        return ExitUsage;
    }

    // Declared before the host, so it is destroyed after it and the library stays loaded while the
    // host holds pointers into it.
    std::unique_ptr<Library> library = Library::load(Library::defaultPath(), error);
    LookupExports exports;
    if (!library || !bindExports(*library, exports)) {
        err << "pellam lookup: " << (library ? "the library lacks the table lookup" : error) << "\n";
        return ExitFailure;
    }
    std::unique_ptr<LookupHost> host;
    // The callback captures the host pointer by reference because the host is created only
    // afterwards, with this callback as an argument. It must not run before that assignment.
    const auto userButton = [&](int button, int64_t position) {
        out << "UserButton" << button << "\n";
        printRecord(out, host->recordFields(position));
        // Flushed at once, so that a program reading the output gets the record while the lookup
        // is still running.
        out.flush();
        return true;
    };
    host = std::make_unique<LookupHost>(*table, fields, exports.store, userButton);
    if (tables::Status s = host->sortBy(sortField); !s.ok()) {
        err << "pellam lookup: " << s.error << "\n";
        return ExitUsage;
    }

    exports.store.setString("TableLookupNoDetail", options.noDetail ? "1" : "");
    exports.store.setString("AlwaysSearch", options.alwaysSearch ? "1" : "");
    for (const auto& [button, caption] : options.buttons)
        exports.store.setString(("TableLookupUserButton" + std::to_string(button)).c_str(), caption.c_str());
    const std::string spec = host->fieldLines();
    // The result is a row on the page, not a record number. With top position 21, row 3 is
    // position 24; a negative row gives position 0, which stands for no record.
    const int16_t row = exports.tableLookup(host->window(), options.title.c_str(), "", spec.c_str(),
                                            fields[sortField].name.c_str());
    const int64_t position = row >= 0 ? host->positionOfRow(row) : 0;
    if (position == 0) return ExitFailure;
    printRecord(out, host->recordFields(position));
    return ExitOk;
}

}  // namespace pellam::host
