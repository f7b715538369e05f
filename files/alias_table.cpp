// AliasTable: filling, the exchange sort on the alias names, and ResolveAlias.
#include "files/alias_table.h"

#include "strings/str_tokenizer.h"

namespace pellam {

namespace {

constexpr int kResolvedTailLimit = 1000;

// A blank (0x20) ranks below digits and letters, so "MY_DB:" comes before "MYDB:": at the third
// character 0x20 meets 'D'. Only a to z are folded; other bytes stay as they are.
char sortKeyChar(char c)
{
    if (c == '_') return ' ';
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The name without its last character (the ":"), "_" as a blank, letters folded to upper case,
// then compared byte by byte.
bool sortsBefore(const Str& a, const Str& b)
{
    const int lengthA = a.length() > 0 ? a.length() - 1 : 0;
    const int lengthB = b.length() > 0 ? b.length() - 1 : 0;
    const int common = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < common; ++i) {
        const unsigned char x = static_cast<unsigned char>(sortKeyChar(a[i]));
        const unsigned char y = static_cast<unsigned char>(sortKeyChar(b[i]));
        if (x != y) return x < y;
    }
    // A name that begins another one sorts first: "WORK" (4) before "WORK2" (5). With the ":" left
    // in, 0x3A would rank above '2' and turn the two round.
    return lengthA < lengthB;
}

void sortTable(AliasTable& table)
{
    // A swap can carry an entry past another of equal name, so duplicates may lose their list
    // order, and findName returns whichever ends up first.
    for (int i = 0; i + 1 < table.count; ++i)
        for (int j = i + 1; j < table.count; ++j)
            if (sortsBefore(table.entries[j].name, table.entries[i].name)) {
                AliasEntry swapped = table.entries[i];
                table.entries[i] = table.entries[j];
                table.entries[j] = swapped;
            }
}

}  // namespace

int16_t AliasTable::findName(const char* name) const
{
    for (int16_t i = 0; i < count; ++i)
        if (entries[i].name.compare(name) == 0) return i;
    return -1;
}

int16_t AliasTable::findPath(const char* path) const
{
    for (int16_t i = 0; i < count; ++i)
        if (entries[i].path.compare(path) == 0) return i;
    return -1;
}

AliasTable& aliasTable()
{
    static AliasTable table;
    return table;
}

int16_t& resolvedAliasIndex()
{
    static int16_t index = -1;
    return index;
}

void FillAliasTable(const Str& aliasList)
{
    AliasTable& table = aliasTable();
    for (AliasEntry& entry : table.entries) entry.name = entry.path = "";
    table.count = 0;
    // Every "\n" ends a line, so that an empty directory keeps its place in the pairs.
    StrTokenizer lines(aliasList.text(), "\n");
    lines.skipRuns = false;
    Str name;
    Str path;
    while (lines.nextToken(name) && lines.nextToken(path)) {
        if (table.count == AliasTable::Capacity) continue;  // beyond the 75th: dropped
        AliasEntry& entry = table.entries[table.count++];
        entry.name = name + ":";
        entry.path = path;
    }
    // Entries move here, so an index taken before a refill may name another alias afterwards. The
    // capacity cut above goes by list order, not by name.
    sortTable(table);
}

Str ResolveAlias(const Str& path)
{
    // Reset first, so that both returns without a table entry leave -1 for matchAliasesBox to
    // read.
    resolvedAliasIndex() = -1;
    Str reference(path.text());
    if (reference.length() > 0 && reference[0] == ':') {
        // ":work" and ":work:" both become "work:".
        reference.remove(0, 1);
        if (reference.find(":") < 0) reference << ":";
    }
    // Starting at 2 passes over a drive's colon, so "C:\DATA" holds no reference. "WORK:sub\a.db"
    // gives 4: the name becomes "WORK:", with the colon that the table's names carry, and the tail
    // starts at 5.
    const int16_t colon = reference.find(":", 2);
    if (colon < 0) return reference;

    Str name(reference.text());
    name.setLength(static_cast<int16_t>(colon + 1));
    const AliasTable& table = aliasTable();
    const int16_t index = table.findName(name.text());
    if (index < 0) return Str();
    resolvedAliasIndex() = index;
    Str resolved(table.entries[index].path.text());
    resolved << "\\";
    resolved.append(reference.text(colon + 1), kResolvedTailLimit);
    return resolved;
}

}  // namespace pellam
