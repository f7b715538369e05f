// The scan: known methods from the method list, Uses and Type blocks and method references from
// the source, then the rebuilt Uses text and Type text with "\r\n" line ends.
#include "assistant/declaration_scanner.h"

#include "assistant/declaration_syntax.h"
#include "assistant/method_markers.h"
#include "assistant/method_table.h"
#include "assistant/type_block.h"
#include "assistant/uses_text.h"
#include "strings/pattern.h"
#include "strings/str_tokenizer.h"
#include "text/text_reader.h"

namespace pellam {
namespace {

// Name and declaration pairs, one a line; runs of line feeds count as one. A name that occurs
// twice keeps its last declaration.
MethodTable readMethodList(const char* methodList)
{
    MethodTable known;
    StrTokenizer tokens(methodList, "\n");
    Str name;
    Str declaration;
    while (tokens.nextToken(name) && tokens.nextToken(declaration)) {
        name.toLower();
        known.remove(name.text());
        known.insert(name.text(), declaration);
    }
    return known;
}

bool equalsIgnoringCase(const Str& a, const char* b)
{
    Str caseless(a);
    caseless.setCaseSensitive(0);
    return caseless == b;
}

// Appends the lines of the block up to its end-marker line (consumed, not kept) to text, each
// with a line feed. A block whose end marker never comes ends with the file.
void collectBlock(TextReader& reader, Str& text)
{
    while (!reader.eof()) {
        Str line = reader.readLine();
        if (isEndMarkerLine(line.text())) return;
        text.append(line.text());
        text.append('\n');
    }
}

// Only the first "tk" of a line counts: the identifier that starts there, if it is a known method.
void noteReference(const Str& line, const MethodTable& known, MethodTable& referenced)
{
    Str lower = Str::lowerCopy(line.text());
    const int16_t at = lower.find("tk");
    if (at < 0) return;
    int nameLength = 0;
    findIdentifier(lower.text(), lower.length(), at, nameLength);
    Str name;
    name.assign(lower.text(at), nameLength);
    Str declaration = known.lookup(name.text());
    if (declaration.isEmpty() || referenced.contains(name.text())) return;
    referenced.insert(name.text(), declaration);
}

Str declarationLines(const MethodTable& table)
{
    Str lines;
    for (const MethodTable::Entry& entry : table) {
        lines.append('\t');
        lines.append(entry.declaration);
        lines.append('\n');
    }
    return lines;
}

// The declaration lines go directly under the first "Uses ObjectPAL" header; without one, a new
// block is appended.
void insertDeclarations(Str& uses, const Str& lines)
{
    Pattern header(UsesHeaderPattern);
    int16_t length = 0;
    const int16_t at = uses.findPattern(header, 0, length);
    Str block("Uses ObjectPAL\n");
    block.append(lines);
    if (at >= 0) {
        uses.sub(at, length) = block;
    } else {
        uses.append(block);
        uses.append("\nendUses");
    }
}

}  // namespace

DeclarationScanner::DeclarationScanner() = default;

const Str& DeclarationScanner::scan(const char* sourcePath, const char* methodList, const char* objectName,
                                    bool includeAll)
{
    // The inputs are copied first: they may point into the texts of the previous scan.
    const Str path(sourcePath);
    const Str list(methodList);
    const Str object(objectName);

    type_ = "";
    uses_ = "";
    type_.setCaseSensitive(0);
    uses_.setCaseSensitive(0);

    const MethodTable known = readMethodList(list.text());
    MethodTable referenced;
    bool typeFound = false;
    int usesSettled = 0;  // the removal pass over the growing Uses text may start here

    TextReader reader;
    reader.open(path.text());  // a file that cannot be opened reads as an empty file
    while (!reader.eof()) {
        Str line = reader.readLine();
        if (!isBeginMarkerLine(line.text())) {
            noteReference(line, known, referenced);
            continue;
        }
        MethodHeader header = parseBeginMarkerLine(line.text());
        if (!object.isEmpty() && !equalsIgnoringCase(header.object, object.text())) continue;
        if (equalsIgnoringCase(header.method, "type")) {
            typeFound = true;
            collectBlock(reader, type_);
        } else if (equalsIgnoringCase(header.method, "uses")) {
            collectBlock(reader, uses_);
            usesSettled = removeKnownDeclarations(uses_, known, usesSettled);
        }
    }
    reader.close();

    removeEmptyLines(uses_);
    insertDeclarations(uses_, declarationLines(includeAll ? known : referenced));
    updateTypeText(type_, uses_, typeFound, includeAll);
    convertToCrLf(uses_);
    convertToCrLf(type_);
    return uses_;
}

}  // namespace pellam
