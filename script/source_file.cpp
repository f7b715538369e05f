// Splitting plain and marker-format sources into blocks.
#include "script/source_file.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "script/ascii_lower.h"
#include "script/script_error.h"

namespace pellam::script {

namespace {

// Turns a script source into blocks that remember their starting line, so that later messages can
// point into the original file. Loading checks the file's kind and size, reads it whole and hands
// the text to the splitter. The splitter first looks for a marker on any line; without one the
// text becomes a single block, otherwise a second pass walks the lines with at most one block
// open. Malformed input ends in a LoadError carrying a position, so a caller gets no partial
// result.
bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// "#Object|Name|" after a marker: the first two fields, leading and repeated "|" skipped.
void markerFields(const std::string& rest, std::string& object, std::string& name)
{
    std::vector<std::string> fields;
    std::string field;
    // The added "|" flushes a last field that has no closing bar: "#Lib|Var" gives "#Lib" and
    // "Var". After "#Lib|Var|" it meets an empty field and adds nothing.
    for (char c : rest + "|") {
        if (c == '|') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    object = fields.size() > 0 ? fields[0] : "";
    name = fields.size() > 1 ? fields[1] : "";
}

// The first character that is not a space, tab or carriage return decides; an empty line counts as
// blank.
bool blankOrComment(const std::string& line)
{
    for (char c : line) {
        if (c == ';') return true;
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

}  // namespace

SourceFile splitSource(const std::string& path, const std::string& text)
{
    SourceFile file;
    file.path = path;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // This needs its own pass: code ahead of the first marker is an error, which can't be known
    // until a marker is found.
    for (const auto& line : lines)
        if (startsWith(line, kBeginMarker) || startsWith(line, kEndMarker)) file.markerFormat = true;
    if (!file.markerFormat) {
        file.blocks.push_back({"", "", 1, text});
        return file;
    }
    // Points into file.blocks, which may reallocate when it grows. A block is added only while
    // this is null, and the pointer is taken again right after.
    SourceBlock* open = nullptr;
    int openLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int lineNo = static_cast<int>(i) + 1;
        if (startsWith(line, kBeginMarker)) {
            if (open)
                throw LoadError({path, lineNo, 1}, "expected \";|EndMethod|\" for the block " + open->name +
                                                       " opened at line " + std::to_string(openLine));
            std::string object, name;
            markerFields(line.substr(std::strlen(kBeginMarker)), object, name);
            if (name.empty()) throw LoadError({path, lineNo, 1}, "expected \"#Object|Name|\" after \";|BeginMethod|\"");
            file.blocks.push_back({object, name, lineNo + 1, ""});
            open = &file.blocks.back();
            openLine = lineNo;
        } else if (startsWith(line, kEndMarker)) {
            if (!open) throw LoadError({path, lineNo, 1}, "\";|EndMethod|\" without a \";|BeginMethod|\"");
            std::string object, name;
            markerFields(line.substr(std::strlen(kEndMarker)), object, name);
            // A field left out of the end marker matches any block, and letter case is ignored.
            if ((!object.empty() && asciiLower(object) != asciiLower(open->object)) ||
                (!name.empty() && asciiLower(name) != asciiLower(open->name)))
                throw LoadError({path, lineNo, 1}, "expected \";|EndMethod|" + open->object + "|" + open->name +
                                                       "|\", found the end of " + object + "|" + name);
            open = nullptr;
        } else if (open) {
            open->text += line;
            // getline removed the newline; a last line without one gains it here.
            open->text += '\n';
        } else if (!blankOrComment(line)) {
            throw LoadError({path, lineNo, 1}, "expected \";|BeginMethod|\": code outside every block");
        }
    }
    if (open)
        throw LoadError({path, openLine, 1}, "expected \";|EndMethod|\" before the end of the file for the block " +
                                                 open->name);
    return file;
}

SourceFile loadSourceFile(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw LoadError({path, 0, 0}, "cannot read the file");
    if (static_cast<std::size_t>(st.st_size) > kMaxSourceBytes)
        throw LoadError({path, 0, 0}, "the file is larger than 16 MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError({path, 0, 0}, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return splitSource(path, text.str());
}

}  // namespace pellam::script
