// Reading the method table out of the host method library's source, and writing it.
#include "apps/method_table.h"

#include <strings.h>

#include <cstdio>
#include <sstream>

#include "tables/paradox_file.h"

namespace pellam::host {

namespace {

// Scans library source for marked method blocks, makes a row of each tk declaration, and writes
// the rows out in two forms. The reader splits the source into lines, gathers the comment lines
// after a begin marker as the description, then joins the declaration's lines up to its closing
// parenthesis. The first faulty tk method ends the read and drops the rows gathered so far. Both
// writers take the rows in the order the reader found them.
const char kBeginMarker[] = ";|BeginMethod|";
const char kEndMarker[] = ";|EndMethod|";

bool startsWith(const std::string& line, const char* prefix)
{
    // compare cuts the range to the line's length, so a line shorter than the prefix is simply
    // unequal. Text after the marker does not matter.
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string trimmed(const std::string& text)
{
    // The carriage return is in the set because getline splits at line feeds and leaves it on the
    // end of lines from a CR LF file.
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
            // Leading blanks are never added, and a single one left at the end goes in the final
            // trim.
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
        // A quote after a backslash does not end the text: in "a\";b" ; note the first semicolon
        // is kept and the cut falls at the second. The quote state starts afresh on each line.
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        if (line[i] == ';' && !quoted) return line.substr(0, i);
    }
    return line;
}

bool isMethodLine(const std::string& code)
{
    // The length test makes code[6] readable and asks for something after it. The blank or tab
    // there keeps a word such as "methodology" from matching.
    return code.size() > 7 && strncasecmp(code.c_str(), "method", 6) == 0 && (code[6] == ' ' || code[6] == '\t');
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
        // Leaves at on the first line that is neither blank nor a comment, on the end marker, or
        // past the last line; the last two mean a block without code, which is skipped without an
        // error.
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
        // Kept now, counted from 1, because at moves on while a declaration of several lines is
        // joined.
        const size_t methodLine = at + 1;
        // The declaration runs to the line where its parameter list closes.
        while (header.find(')') == std::string::npos && at + 1 < lines.size() && !startsWith(lines[at + 1], kEndMarker))
            header += " " + trimmed(withoutComment(lines[++at]));
        // An unclosed list gets here without a ")" since the joining stops before the end marker.
        // Text behind the ")" on the same line, such as a result type, stays in the header and so
        // in the syntax.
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
        // The search goes on behind the declaration's last line.
        i = at;
    }
    return rows;
}

std::string writeMethodTable(const std::string& path, const std::vector<MethodRow>& rows)
{
    namespace px = tables::paradox;
    // The record keeps a memo's first 64 bytes (most declarations whole); the rest is in the
    // table's blob file.
    const std::vector<px::NewField> fields = {
        {"MethodName", px::kAlpha, 40}, {"Syntax", px::kMemo, 64}, {"Description", px::kMemo, 64}};
    size_t next = 0;
    // The table pulls its rows through this callback until it returns false. next lives outside
    // the lambda so that each call takes up where the last one stopped, and the values must follow
    // the order of fields.
    return px::createTable(path, fields, 1, [&](std::vector<std::string>& row) {
               if (next >= rows.size()) return false;
               row = {rows[next].name, rows[next].syntax, rows[next].description};
               ++next;
               return true;
           })
        .error;
}

std::string methodTableText(const std::vector<MethodRow>& rows)
{
    std::string text = "MethodName\tSyntax\tDescription\n";
    for (const MethodRow& row : rows) text += row.name + "\t" + row.syntax + "\t" + row.description + "\n";
    return text;
}

}  // namespace pellam::host
