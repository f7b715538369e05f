// Reading the method table out of the host method library's source, and writing it.
#include "apps/method_table.h"

#include <sqlite3.h>
#include <strings.h>

#include <cstdio>
#include <sstream>

namespace pellam::host {

namespace {

const char kBeginMarker[] = ";|BeginMethod|";
const char kEndMarker[] = ";|EndMethod|";

bool startsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Runs of blanks and tabs as one blank.
std::string oneBlank(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return trimmed(out);
}

// A code line without its ";" comment (texts in quotes kept).
std::string withoutComment(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        if (line[i] == ';' && !quoted) return line.substr(0, i);
    }
    return line;
}

bool isMethodLine(const std::string& code)
{
    return code.size() > 7 && strncasecmp(code.c_str(), "method", 6) == 0 && (code[6] == ' ' || code[6] == '\t');
}

std::string sqliteError(sqlite3* db, const std::string& what)
{
    return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

std::vector<MethodRow> readMethodTable(const std::string& source, std::string& error)
{
    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::vector<MethodRow> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!startsWith(lines[i], kBeginMarker)) continue;
        std::string description;
        size_t at = i + 1;
        for (; at < lines.size() && !startsWith(lines[at], kEndMarker); ++at) {
            const std::string line = trimmed(lines[at]);
            if (line.empty()) continue;
            if (line[0] == ';') {
                description += (description.empty() ? "" : " ") + trimmed(line.substr(1));
                continue;
            }
            break;
        }
        if (at >= lines.size() || startsWith(lines[at], kEndMarker)) continue;
        const std::string first = trimmed(withoutComment(lines[at]));
        if (!isMethodLine(first)) continue;
        std::string header = trimmed(first.substr(6));
        if (strncasecmp(header.c_str(), "tk", 2) != 0) continue;
        const size_t methodLine = at + 1;
        // The declaration runs to the line where its parameter list closes.
        while (header.find(')') == std::string::npos && at + 1 < lines.size() && !startsWith(lines[at + 1], kEndMarker))
            header += " " + trimmed(withoutComment(lines[++at]));
        const size_t open = header.find('('), close = header.find(')');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            error = "line " + std::to_string(methodLine) + ": the declaration of a method does not end: " + header;
            return {};
        }
        MethodRow row;
        row.name = trimmed(header.substr(0, open));
        row.syntax = oneBlank(header);
        row.description = description;
        if (row.description.empty()) {
            error = "line " + std::to_string(methodLine) + ": the method " + row.name +
                    " has no description (comment lines \"; TEXT\" before the method line)";
            return {};
        }
        rows.push_back(row);
        i = at;
    }
    return rows;
}

std::string writeMethodDatabase(const std::string& path, const std::string& table, const std::vector<MethodRow>& rows)
{
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::string message = sqliteError(db, "cannot open " + path);
        sqlite3_close(db);
        return message;
    }
    std::string error;
    char* message = nullptr;
    const std::string quoted = "\"" + table + "\"";
    const std::string create =
        "BEGIN; CREATE TABLE " + quoted + " (\"MethodName\" TEXT PRIMARY KEY, \"Syntax\" TEXT, \"Description\" TEXT);";
    if (table.find('"') != std::string::npos) error = "a table name may not hold a double quote";
    if (error.empty() && sqlite3_exec(db, create.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        error = message ? message : sqliteError(db, "cannot create the table");
    sqlite3_free(message);
    sqlite3_stmt* insert = nullptr;
    if (error.empty() &&
        sqlite3_prepare_v2(db, ("INSERT INTO " + quoted + " VALUES (?1, ?2, ?3)").c_str(), -1, &insert, nullptr) !=
            SQLITE_OK)
        error = sqliteError(db, "cannot prepare the rows");
    for (const MethodRow& row : rows) {
        if (!error.empty()) break;
        sqlite3_bind_text(insert, 1, row.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.syntax.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.description.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) error = sqliteError(db, "cannot write the method " + row.name);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (error.empty() && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
        error = sqliteError(db, "cannot commit");
    sqlite3_close(db);
    if (!error.empty()) std::remove(path.c_str());
    return error;
}

std::string methodTableText(const std::vector<MethodRow>& rows)
{
    std::string text = "MethodName\tSyntax\tDescription\n";
    for (const MethodRow& row : rows) text += row.name + "\t" + row.syntax + "\t" + row.description + "\n";
    return text;
}

}  // namespace pellam::host
