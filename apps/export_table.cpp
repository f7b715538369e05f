// The table of libpellam.so's exports and their signatures.
#include "apps/export_table.h"

#include <cstdint>

namespace pellam::host {

namespace {

const std::vector<ExportEntry>& table() {
    static const std::vector<ExportEntry> entries = {
        // String utilities: all work on the library's work string; positions are 1-based.
        entry<void()>("PLSTRINGSETREGX",
                      "the next search, count or replace treats its search text as a wildcard pattern"),
        entry<void(int16_t)>("PLSTRINGSETCASESENSITIVE",
                             "nonzero: string searches are case-sensitive; zero: case-insensitive", "flag"),
        entry<int16_t()>("PLSTRINGGETCOUNT", "the count of the last PLSTRINGCOUNT or PLSTRINGREPLACEALL"),
        entry<int16_t(const char*, const char*)>("PLSTRINGCOUNT", "number of occurrences of search in text",
                                                 "text", "search"),
        entry<const char*(const char*, const char*, const char*)>(
            "PLSTRINGREPLACEALL", "text with every occurrence of search replaced", "text", "search",
            "replacement"),
        entry<const char*(const char*, const char*, int16_t, const char*)>(
            "PLSTRINGREPLACE", "text with the first occurrence at or after position replaced", "text",
            "search", "position", "replacement"),
        entry<const char*(const char*, const char*, int16_t)>(
            "PLSTRINGINSERT", "text with insertion placed before the character at position", "text",
            "insertion", "position"),
        entry<const char*(const char*, int16_t, int16_t)>(
            "PLSTRINGREMOVE", "text without count characters from position", "text", "position", "count"),
        entry<const char*(const char*, const char*, int16_t*)>(
            "PLSTRINGSEARCH", "\"Y\" or the matched text when found from position on (updated), else empty",
            "text", "search", "position"),
        entry<const char*(const char*, const char*, int16_t*)>(
            "PLSTRINGSEARCHR", "as PLSTRINGSEARCH, backwards; position 0 searches from the end", "text",
            "search", "position"),
        entry<const char*(const char*, const char*, int16_t)>(
            "PLSTRINGSTRIP", "text without characters of set at its ends (mode 0 both, 1 trailing, else leading)",
            "text", "set", "mode"),

        // Named variable store, shared by the host and the library.
        entry<void(const char*, const char*)>("PLSETSTRINGVAR", "sets the variable to a text", "name", "value"),
        entry<void(const char*, int16_t)>("PLSETINTVAR", "sets the variable to a 16-bit integer", "name", "value"),
        entry<void(const char*, int32_t)>("PLSETLONGVAR", "sets the variable to a 32-bit integer", "name", "value"),
        entry<const char*(const char*)>("PLGETSTRINGVAR", "the variable's text", "name"),
        entry<int16_t(const char*)>("PLGETINTVAR", "the variable's value as a 16-bit integer", "name"),
        entry<int32_t(const char*)>("PLGETLONGVAR", "the variable's value as a 32-bit integer", "name"),

        // Text file line reader: ten slots.
        entry<int16_t(const char*)>("PLTEXTOPEN", "opens a file for reading: slot 0 to 9, or -1 when all are in use",
                                    "path"),
        entry<const char*(int16_t)>("PLTEXTREADLINE", "the next line of the file in the slot", "handle"),
        entry<int16_t(int16_t)>("PLTEXTEOF", "1 at the end of the file in the slot, else 0", "handle"),
        entry<void(int16_t)>("PLTEXTCLOSE", "closes the file in the slot", "handle"),

        // Declaration scanner.
        entry<const char*(const char*, const char*, const char*, int16_t)>(
            "SCANFORMETHODS", "scans a document's method source; returns its new Uses text", "sourcePath",
            "methodList", "objectName", "includeAll"),
        entry<const char*()>("GETTYPEMETHOD", "the Type text of the last scan"),
    };
    return entries;
}

}  // namespace

std::string ExportEntry::signature() const {
    std::string s = name;
    s += '(';
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i)
            s += ", ";
        s += typeName(params[i].type);
        s += ' ';
        s += params[i].name;
    }
    s += ") -> ";
    s += typeName(result);
    return s;
}

std::span<const ExportEntry> exportTable() { return table(); }

const ExportEntry* findExport(const std::string& name) {
    for (const ExportEntry& e : table())
        if (name == e.name)
            return &e;
    return nullptr;
}

}  // namespace pellam::host
