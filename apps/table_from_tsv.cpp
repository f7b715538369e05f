// Reading the tab-separated description and rows of a Paradox table.
#include "apps/table_from_tsv.h"

#include <cstdlib>
#include <vector>

#include "tables/paradox_file.h"

namespace pellam::host {

namespace {

namespace px = tables::paradox;

std::vector<std::string> columns(const std::string& line)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        result.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return result;
        start = tab + 1;
    }
}

std::string unescaped(const std::string& text, bool& ok)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        const char c = i + 1 < text.size() ? text[++i] : '\0';
        switch (c) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: ok = false; return out;
        }
    }
    return out;
}

// "Name:CODE[*]" → a field; an error names the column.
std::string readField(const std::string& column, px::NewField& field, bool& key)
{
    const size_t colon = column.rfind(':');
    if (colon == std::string::npos || colon == 0) return "a field is NAME:TYPE, found \"" + column + "\"";
    field.name = column.substr(0, colon);
    std::string code = column.substr(colon + 1);
    key = !code.empty() && code.back() == '*';
    if (key) code.pop_back();
    if (code.empty()) return "the field " + field.name + " has no type";
    const char letter = code[0];
    const std::string size = code.substr(1);
    auto number = [&](int& out) {
        char* end = nullptr;
        const long n = std::strtol(size.c_str(), &end, 10);
        if (size.empty() || *end != '\0' || n < 0 || n > 255) return false;
        out = static_cast<int>(n);
        return true;
    };
    switch (letter) {
    case 'A': field.code = px::kAlpha; if (!number(field.size)) return "the alpha field " + field.name + " needs a length: A<n>"; return "";
    case '#': field.code = px::kBcd; if (!number(field.size)) return "the BCD field " + field.name + " needs its decimals: #<n>"; return "";
    case 'M': field.code = px::kMemo; if (!number(field.size)) return "the memo field " + field.name + " needs the bytes its record keeps: M<n>"; return "";
    default: break;
    }
    if (!size.empty()) return "unknown type " + code + " for " + field.name;
    switch (letter) {
    case 'N': field.code = px::kNumber; return "";
    case '$': field.code = px::kCurrency; return "";
    case 'S': field.code = px::kShort; return "";
    case 'I': field.code = px::kLong; return "";
    case '+': field.code = px::kAutoInc; return "";
    case 'L': field.code = px::kLogical; return "";
    case 'D': field.code = px::kDate; return "";
    case 'T': field.code = px::kTime; return "";
    case '@': field.code = px::kTimestamp; return "";
    default: return "unknown type " + code + " for " + field.name;
    }
}

}  // namespace

std::string writeParadoxFromTsv(const std::string& out, std::istream& text)
{
    std::string line;
    if (!std::getline(text, line)) return "line 1: the first line names the fields";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<px::NewField> fields;
    int keyFields = 0;
    for (const std::string& column : columns(line)) {
        px::NewField field;
        bool key = false;
        if (std::string problem = readField(column, field, key); !problem.empty()) return "line 1: " + problem;
        if (key && keyFields != static_cast<int>(fields.size()))
            return "line 1: key fields come first, but " + field.name + " follows a field outside the key";
        if (key) ++keyFields;
        fields.push_back(field);
    }
    // Every row first: a fault on any line leaves the table file untouched.
    std::vector<std::vector<std::string>> rows;
    for (size_t lineNumber = 2; std::getline(text, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() && fields.size() > 1) continue;  // a blank line is no record
        std::vector<std::string> row;
        for (const std::string& column : columns(line)) {
            bool ok = true;
            row.push_back(unescaped(column, ok));
            if (!ok) return "line " + std::to_string(lineNumber) + ": a backslash starts \\t, \\n, \\r or \\\\ only";
        }
        if (row.size() != fields.size())
            return "line " + std::to_string(lineNumber) + ": " + std::to_string(row.size()) + " values for " +
                   std::to_string(fields.size()) + " fields";
        rows.push_back(std::move(row));
    }
    return px::createTable(out, fields, keyFields, rows).error;
}

}  // namespace pellam::host
