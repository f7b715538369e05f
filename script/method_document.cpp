// Marker-format documents: the blocks found line by line as the declaration scanner finds them
// (a line that begins with the begin marker opens a block, one that begins with the end marker
// closes it), the document rebuilt from its own lines around the replaced blocks.
#include "script/method_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "script/ascii_lower.h"
#include "script/source_file.h"

namespace pellam::script {

namespace {

// The document's lines, each with its line end.
std::vector<std::string> linesOf(const std::string& text)
{
    // Each piece keeps its "\n", so joining the pieces gives back the text byte for byte, which is
    // what lets the untouched parts of a document survive a rebuild. "a\nb" gives "a\n" and "b": a
    // last line without a line end still counts, and an empty text gives no lines.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// rfind with start position 0 can match only at the very beginning, so a marker preceded by a
// blank or a tab does not count.
bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// The first two "|" fields after a marker: object and method (leading and repeated "|" skipped).
void markerFields(const std::string& line, size_t markerLength, std::string& object, std::string& method)
{
    std::vector<std::string> fields;
    std::string field;
    // The index runs one past the end, where a made-up "|" closes the last field even when the
    // line has no line end.
    for (size_t i = markerLength; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : '|';
        if (c == '|' || c == '\n' || c == '\r') {
            // Empty fields are not stored, so "||Main||Uses|" gives "Main" and "Uses"; fields
            // after the second are collected but not used.
            if (!field.empty()) fields.push_back(field);
            field.clear();
            if (c != '|') break;
        } else {
            field += c;
        }
    }
    object = fields.size() > 0 ? fields[0] : "";
    method = fields.size() > 1 ? fields[1] : "";
}

// Line indexes into the vector given to blocksOf, valid only with that same vector.
struct Block {
    std::string object;
    std::string method;
    size_t begin = 0;  // the begin marker's line
    size_t end = 0;    // the end marker's line; lines.size() when the block runs to the end
};

std::vector<Block> blocksOf(const std::vector<std::string>& lines)
{
    std::vector<Block> blocks;
    const size_t beginLength = std::strlen(kBeginMarker);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!startsWith(lines[i], kBeginMarker)) continue;
        Block block;
        block.begin = i;
        markerFields(lines[i], beginLength, block.object, block.method);
        // The search looks for an end marker only, so a begin marker inside an open block is part
        // of its body and opens no block.
        size_t j = i + 1;
        while (j < lines.size() && !startsWith(lines[j], kEndMarker)) ++j;
        block.end = j;
        blocks.push_back(block);
        // Continues after the end marker; blocks therefore never overlap and come in document
        // order.
        i = j;
    }
    return blocks;
}

// A result text in the document's line ends, ended by one.
std::string inDocumentLines(const std::string& text, const std::string& eol)
{
    // Line ends are first brought to "\n" and only then written as eol, so "a\r\nb" with eol
    // "\r\n" becomes "a\r\nb\r\n" and no "\r" is doubled. A "\r" not followed by "\n" stays as it
    // is.
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    // An empty text stays empty, which replaceUsesAndType relies on to tell that there is no Type
    // text.
    if (!plain.empty() && plain.back() != '\n') plain += '\n';
    std::string out;
    for (char c : plain) {
        if (c == '\n') out += eol;
        else out += c;
    }
    return out;
}

// The body must be empty or end with a line end, as inDocumentLines leaves it; otherwise the end
// marker would not begin its line and blocksOf would not find it.
std::string newBlock(const std::string& object, const char* method, const std::string& body, const std::string& eol)
{
    return std::string(kBeginMarker) + object + "|" + method + "|" + eol + body + kEndMarker + object + "|" + method +
           "|" + eol;
}

}  // namespace

std::string documentObject(const std::string& document)
{
    const std::vector<std::string> lines = linesOf(document);
    const std::vector<Block> blocks = blocksOf(lines);
    // The first block in document order decides, whether it is Uses or Type, and its object name
    // is returned in the spelling of the marker.
    for (const Block& b : blocks)
        if (asciiLower(b.method) == "uses" || asciiLower(b.method) == "type") return b.object;
    // Only the lines before the first marker are searched. Blank lines and lines starting with ";"
    // are passed over; the first other line must be the "form" line, or the search ends.
    for (const std::string& line : lines) {
        if (startsWith(line, kBeginMarker)) break;
        size_t at = line.find_first_not_of(" \t\r\n");
        if (at == std::string::npos || line[at] == ';') continue;
        if (asciiLower(line.substr(at, 5)) != "form " && asciiLower(line.substr(at, 5)) != "form\t") break;
        at = line.find_first_not_of(" \t", at + 4);
        if (at == std::string::npos) break;
        // The name ends at white space or ";", so "form Main;x" gives "Main".
        const size_t stop = line.find_first_of(" \t\r\n;", at);
        return line.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
    }
    if (!blocks.empty()) return blocks.front().object;
    return "#Library";
}

std::string replaceUsesAndType(const std::string& document, const std::string& object, const std::string& uses,
                               const std::string& type)
{
    const std::vector<std::string> lines = linesOf(document);
    const std::vector<Block> blocks = blocksOf(lines);
    // The size test must come first: a marker line shorter than two characters would make the
    // subtraction wrap. A document without blocks gets "\n".
    const bool crlf = !blocks.empty() && lines[blocks.front().begin].size() >= 2 &&
                      lines[blocks.front().begin].compare(lines[blocks.front().begin].size() - 2, 2, "\r\n") == 0;
    const std::string eol = crlf ? "\r\n" : "\n";
    const std::string usesBody = inDocumentLines(uses, eol);
    const std::string typeBody = inDocumentLines(type, eol);

    const std::string wanted = asciiLower(object);
    std::optional<size_t> firstUses, firstType, firstOfObject;
    // Both vectors are indexed by line, so the original lines stay unchanged and the block indexes
    // stay valid until the output is put together.
    std::vector<bool> dropped(lines.size(), false);
    std::vector<std::optional<std::string>> bodyAt(lines.size());  // a replaced block's new body
    for (size_t k = 0; k < blocks.size(); ++k) {
        const Block& b = blocks[k];
        if (asciiLower(b.object) != wanted) continue;
        if (!firstOfObject) firstOfObject = k;
        const std::string method = asciiLower(b.method);
        if (method != "uses" && method != "type") continue;
        // A reference, so that setting it below marks this kind of block as found for the rest of
        // the loop.
        std::optional<size_t>& first = method == "uses" ? firstUses : firstType;
        if (!first) {
            first = k;
            bodyAt[b.begin] = method == "uses" ? usesBody : typeBody;
            for (size_t i = b.begin + 1; i < b.end; ++i) dropped[i] = true;
        } else {
            // A later block goes with both its markers. An unclosed block has end equal to
            // lines.size(), hence the second bound.
            for (size_t i = b.begin; i <= b.end && i < lines.size(); ++i) dropped[i] = true;
        }
    }

    // Where new blocks go: before the Uses block, else the object's first block, else the first.
    size_t insertAt = lines.size();
    if (firstUses) insertAt = blocks[*firstUses].begin;
    else if (firstOfObject) insertAt = blocks[*firstOfObject].begin;
    else if (!blocks.empty()) insertAt = blocks.front().begin;
    std::string inserted;
    // An empty Type text adds no block, though an existing Type block has been emptied above. A
    // missing Uses block is added even when its text is empty. Type is put first, so it precedes
    // Uses when both are new.
    if (!firstType && !typeBody.empty()) inserted += newBlock(object, "Type", typeBody, eol);
    if (!firstUses) inserted += newBlock(object, "Uses", usesBody, eol);

    std::string out;
    // Runs one step past the last line, so that an insertion point of lines.size() (a document
    // without blocks) is still reached.
    for (size_t i = 0; i <= lines.size(); ++i) {
        if (i == insertAt) {
            // A last line without a line end would otherwise run into the new begin marker.
            if (!out.empty() && out.back() != '\n') out += eol;
            out += inserted;
        }
        if (i == lines.size()) break;
        if (dropped[i]) continue;
        out += lines[i];
        if (bodyAt[i]) {
            // The begin marker may be the last line and lack its line end; the body must not
            // continue it.
            if (out.back() != '\n') out += eol;
            out += *bodyAt[i];
            // a block that ran to the end of the document gets its end marker
            for (const Block& b : blocks)
                if (b.begin == i && b.end == lines.size())
                    out += std::string(kEndMarker) + b.object + "|" + b.method + "|" + eol;
        }
    }
    return out;
}

bool replaceFileText(const std::string& path, const std::string& text, std::string& error,
                     const RenameFunction& renameFile)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    // A rename needs write permission on the directory, not on the file it replaces, so the file's
    // own bits have to be tested here.
    if ((st.st_mode & 0222) == 0) {
        error = path + " is read-only";
        return false;
    }
    // In the same directory, since a rename cannot cross file systems. mkstemp needs the six X's
    // at the end and overwrites them with the name it chose.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot write beside " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp creates the file readable and writable by its owner only; the old file's bits are
    // set before the rename makes it visible under the real name.
    bool ok = fchmod(fd, st.st_mode & 07777) == 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is repeated, and a result of 0 counts as failure, which keeps the loop from
    // running forever. An empty text writes nothing and succeeds.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so that after a crash the name does not lead to a
    // file whose contents were never written.
    ok = ok && fsync(fd) == 0;
    // Kept because close may change errno before the message is made.
    const int savedErrno = errno;
    // close stands first in the condition so that the descriptor is released even after an earlier
    // failure.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        error = "cannot write " + temporary + ": " + std::strerror(savedErrno);
        unlink(temporary.c_str());
        return false;
    }
    // A caller's renameFile stands in for std::rename: 0 means success, and on failure errno
    // supplies the text.
    const int renamed = renameFile ? renameFile(temporary.c_str(), path.c_str()) : std::rename(temporary.c_str(), path.c_str());
    if (renamed != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace pellam::script
