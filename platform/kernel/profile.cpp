// The profile functions over WIN.INI and named initialization files: reading, editing in place
// and replacing the file whole.
#include "platform/kernel/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/path_map.h"

namespace pellam::platform {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// One line of the file: its text and the line end that follows it ("\r\n", "\n" or "").
struct Line {
    std::string text;
    std::string end;
};

// EndMark: a line that starts with Ctrl-Z, the end-of-file mark; nothing after it belongs to
// any section, and writes keep it where it is.
enum class Kind { Other, Blank, Comment, Section, Key, EndMark };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;  // section or key name
    size_t valueStart = 0;  // Key: where the value starts in the text
};

// Classifies by the first character that is not a blank and only then looks for "=", so "; a=b" is
// a comment. A "[" without "]" gives Other even when the line holds "=". The name is a view into
// the text, which must outlive it.
Parsed parse(std::string_view text)
{
    const std::string_view body = trim(text);
    if (body.empty()) return {Kind::Blank, {}, 0};
    if (body[0] == '\x1a') return {Kind::EndMark, {}, 0};
    if (body[0] == ';') return {Kind::Comment, {}, 0};
    if (body[0] == '[') {
        const size_t close = body.find(']');
        if (close != std::string_view::npos) return {Kind::Section, trim(body.substr(1, close - 1)), 0};
        return {};
    }
    // The search runs on the untrimmed text because valueStart is an offset into it. For "  Size =
    // 12" the sign is at 7, the value starts at 9 and the name is "Size".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    const size_t valueStart = text.find_first_not_of(kBlanks, equals + 1);
    return {Kind::Key, trim(text.substr(0, equals)), valueStart == std::string_view::npos ? text.size() : valueStart};
}

// Nothing is lost: joinLines gives the content back exactly. "a\r\nb" becomes {"a", "\r\n"} and
// {"b", ""}; a final line break adds no empty line.
std::vector<Line> splitLines(const std::string& content)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < content.size()) {
        const size_t newline = content.find('\n', start);
        if (newline == std::string::npos) {
            lines.push_back({content.substr(start), ""});
            break;
        }
        size_t textEnd = newline;
        if (textEnd > start && content[textEnd - 1] == '\r') --textEnd;
        lines.push_back({content.substr(start, textEnd - start), content.substr(textEnd, newline + 1 - textEnd)});
        start = newline + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<Line>& lines)
{
    std::string out;
    for (const Line& line : lines) out += line.text + line.end;
    return out;
}

// The first section of that name: its header line and the line after its last one (the next
// section's header, an end mark or the end of the file).
struct SectionRange {
    size_t header;
    size_t end;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view name, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind != Kind::Section || !equalsIgnoreCase(p.name, name)) continue;
        size_t end = i + 1;
        while (end < lines.size()) {
            const Kind kind = parse(lines[end].text).kind;
            if (kind == Kind::Section || kind == Kind::EndMark) break;
            ++end;
        }
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<Line>& lines, const SectionRange& range, std::string_view key)
{
    // The first match wins, so of two lines with the same key, reads and updates use the upper
    // one.
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind == Kind::Key && equalsIgnoreCase(p.name, key)) return i;
    }
    return std::nullopt;
}

std::string unquote(std::string_view value)
{
    value = trim(value);
    // The size check keeps a lone quote from counting as a pair. One matching pair is removed, and
    // blanks inside it stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// The file's contents; nothing when it does not exist; an error when it exists but cannot be read.
struct FileRead {
    // Also true for a missing file, which reads as empty content so that a write can create it.
    // When false, content may be partial and must not be used.
    bool ok = false;
    bool exists = false;
    std::string content;
};

FileRead readWhole(const std::string& path)
{
    FileRead result;
    if (path.empty()) return result;
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer; the S_ISREG check
    // then turns away all but regular files.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.ok = (errno == ENOENT || errno == ENOTDIR);
        return result;
    }
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return result;
    }
    result.exists = true;
    char chunk[8192];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return result;
        }
        if (n == 0) break;
        result.content.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    result.ok = true;
    return result;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done. A result of 0
        // counts as failure, or the loop could spin forever.
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the file by a temporary one in its folder holding `content`.
bool replaceFile(const std::string& path, const std::string& content)
{
    std::string target = path;
    struct stat linkStat{};
    // A link is followed to its real file first, because rename would otherwise replace the link
    // itself. A link whose target does not exist makes realpath, and so the write, fail.
    if (lstat(path.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode)) {
        char real[PATH_MAX];
        if (!realpath(path.c_str(), real)) return false;
        target = real;
    }
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    struct stat old{};
    const bool hadFile = stat(target.c_str(), &old) == 0;

    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file lies in the target's folder since rename cannot cross file systems.
        // Process id and counter keep names apart between processes and calls; O_EXCL refuses a
        // leftover of the same name, and the next attempt takes a new number.
        temp = dir + "/." + base + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = writeAll(fd, content);
    // The umask cuts the mode given to open, so an existing file's permission bits are copied
    // explicitly.
    if (ok && hadFile) ok = fchmod(fd, old.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the name on an empty
    // or partial file.
    if (ok) ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    // rename swaps the file in one step: a reader that opens it gets the whole old content or the
    // whole new one.
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The edit a write asks for, applied to the lines; false when nothing changes.
bool applyWrite(std::vector<Line>& lines, std::string_view section, const char* key, const char* value)
{
    // Added lines take the line end of the first line that has one, so a "\r\n" file gets "\r\n"
    // lines; an empty file gets "\n".
    std::string newline = "\n";
    for (const Line& line : lines)
        if (!line.end.empty()) {
            newline = line.end;
            break;
        }

    if (!key) {
        bool changed = false;
        // Each pass removes one section and searches afresh, since the erase shifts the line
        // numbers; later sections of the same name go too.
        while (std::optional<SectionRange> range = findSection(lines, section)) {
            // Comments that lead into what follows (the next section, the end mark) stay; blank
            // lines right after the section's last line go with it.
            size_t end = range->header + 1;
            // For the lines [A], x=1, a blank, ; note, [B], this puts end after x=1 and the next
            // loop adds the blank, so deleting A leaves the note above [B].
            for (size_t i = range->header + 1; i < range->end; ++i) {
                const Kind kind = parse(lines[i].text).kind;
                if (kind != Kind::Blank && kind != Kind::Comment) end = i + 1;
            }
            while (end < range->end && parse(lines[end].text).kind == Kind::Blank) ++end;
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                        lines.begin() + static_cast<std::ptrdiff_t>(end));
            changed = true;
        }
        return changed;
    }
    const std::string_view keyName = trim(key);
    std::optional<SectionRange> range = findSection(lines, section);
    if (!value) {
        if (!range) return false;
        bool changed = false;
        while (std::optional<size_t> at = findKey(lines, *range, keyName)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
            // The range shrinks with the erased line, or the next search would reach into the
            // following section and delete its keys. The loop also removes repeats of the key
            // within this section.
            --range->end;
            changed = true;
        }
        return changed;
    }
    if (range) {
        if (std::optional<size_t> at = findKey(lines, *range, keyName)) {
            Line& line = lines[*at];
            // Everything up to the value stays as the file has it: writing "blue" over "Color =
            // red" keeps the first 8 characters and gives "Color = blue". An identical result
            // reports no change, which spares the rewrite.
            const std::string updated = line.text.substr(0, parse(line.text).valueStart) + value;
            if (updated == line.text) return false;
            line.text = updated;
            return true;
        }
        // The new key goes after the last line that is neither blank nor comment, or right after
        // the header, so comments that lead into the next section stay next to it.
        size_t after = range->header;
        for (size_t i = range->header + 1; i < range->end; ++i) {
            const Kind kind = parse(lines[i].text).kind;
            if (kind != Kind::Blank && kind != Kind::Comment) after = i;
        }
        // The file's last line may have no line end; without one the new key would be joined onto
        // it.
        if (lines[after].end.empty()) lines[after].end = newline;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after + 1),
                     Line{std::string(keyName) + "=" + value, newline});
        return true;
    }
    // A new section goes at the end, before an end mark.
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (parse(lines[i].text).kind == Kind::EndMark) {
            at = i;
            break;
        }
    std::vector<Line> added;
    if (at > 0) {
        if (lines[at - 1].end.empty()) lines[at - 1].end = newline;
        if (parse(lines[at - 1].text).kind != Kind::Blank) added.push_back({"", newline});
    }
    added.push_back({"[" + std::string(section) + "]", newline});
    added.push_back({std::string(keyName) + "=" + value, newline});
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    return true;
}

bool validWrite(const char* section, const char* key, const char* value)
{
    const std::string_view s = section;
    // The name has to read back as written: parse ends it at the first "]", so "a]b" would come
    // back as "a".
    if (trim(s).empty() || s.find(']') != std::string_view::npos || holdsLineBreak(s)) return false;
    if (key) {
        const std::string_view k = trim(key);
        // A "=" would end the key early, and a leading "[" or ";" would turn the line into a
        // section header or a comment. The trimmed key is checked because applyWrite writes it
        // trimmed.
        if (k.empty() || k.find('=') != std::string_view::npos || k[0] == '[' || k[0] == ';' || holdsLineBreak(k))
            return false;
    }
    return !(value && holdsLineBreak(value));
}

std::mutex& writeMutex()
{
    // Allocated once and never deleted, so a write made by a destructor at program exit still
    // finds a valid mutex.
    static std::mutex* m = new std::mutex;
    return *m;
}

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

bool usesDefaultWinIni()
{
    const char* setting = std::getenv("PELLAM_WININI");
    return !(setting && *setting);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// The host file a private profile name stands for, or "" when it names none.
std::string privateFilePath(const char* fileName)
{
    if (!fileName || !*fileName) return {};
    const std::string_view name(fileName);
    if (name.find_first_of("\\/:") != std::string_view::npos) return mapPath(name).value_or("");
    if (name == "." || name == "..") return {};
    const std::string winIni = winIniPath();
    if (winIni.empty()) return {};
    const std::string dir = folderOf(winIni);
    std::string found(name);
    struct stat st{};
    // An exact name is taken first; only when it is missing is the folder searched without regard
    // to case. With no match the name stays as given, so a write creates that file.
    if (stat((dir + "/" + found).c_str(), &st) != 0) {
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* entry = readdir(d))
                if (equalsIgnoreCase(entry->d_name, name)) {
                    found = entry->d_name;
                    break;
                }
            closedir(d);
        }
    }
    return dir + "/" + found;
}

int copyValue(std::string_view text, LPSTR buffer, int size)
{
    // size must be at least 1, which getString ensures; one byte is kept for the zero. "hello"
    // with size 4 gives "hel" and returns 3.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    if (n > 0) std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names, each zero-terminated, and one more zero; cut as the system cuts such lists.
int copyList(const std::vector<std::string>& names, LPSTR buffer, int size)
{
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t limit = static_cast<size_t>(size);
    size_t pos = 0;
    for (const std::string& name : names) {
        if (pos + name.size() + 1 <= limit - 1) {
            std::memcpy(buffer + pos, name.data(), name.size());
            pos += name.size();
            buffer[pos++] = '\0';
            continue;
        }
        // A name that does not fit is cut so that two zeros still follow. With AB, CDE and size 6,
        // AB and its zero fill 0 to 2, C goes to 3, the zeros to 4 and 5, and the result is 4.
        const size_t room = pos < limit - 2 ? limit - 2 - pos : 0;
        std::memcpy(buffer + pos, name.data(), std::min(room, name.size()));
        buffer[limit - 2] = '\0';
        buffer[limit - 1] = '\0';
        return size - 2;
    }
    buffer[pos] = '\0';
    if (pos == 0) buffer[1] = '\0';
    return static_cast<int>(pos);
}

// The value of a key, nothing when it (or the file) is missing.
std::optional<std::string> lookup(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    const std::optional<SectionRange> range = findSection(lines, section);
    if (!range) return std::nullopt;
    const std::optional<size_t> at = findKey(lines, *range, trim(key));
    if (!at) return std::nullopt;
    const Line& line = lines[*at];
    return unquote(std::string_view(line.text).substr(parse(line.text).valueStart));
}

int getString(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    const FileRead file = readWhole(path);
    // An unreadable file counts as having no lines, so a key lookup gives the default and a list
    // request an empty list.
    const std::vector<Line> lines = file.ok ? splitLines(file.content) : std::vector<Line>{};
    if (!section || !key) {
        std::vector<std::string> names;
        if (!section) {
            for (const Line& line : lines)
                if (const Parsed p = parse(line.text); p.kind == Kind::Section) names.emplace_back(p.name);
        } else if (const std::optional<SectionRange> range = findSection(lines, section)) {
            for (size_t i = range->header + 1; i < range->end; ++i)
                if (const Parsed p = parse(lines[i].text); p.kind == Kind::Key) names.emplace_back(p.name);
        }
        return copyList(names, buffer, size);
    }
    if (const std::optional<std::string> value = lookup(lines, section, key)) return copyValue(*value, buffer, size);
    std::string_view fallback = defaultValue ? std::string_view(defaultValue) : std::string_view();
    const size_t last = fallback.find_last_not_of(' ');
    fallback = last == std::string_view::npos ? std::string_view() : fallback.substr(0, last + 1);
    return copyValue(fallback, buffer, size);
}

UINT getInt(const std::string& path, LPCSTR section, LPCSTR key, int defaultValue)
{
    if (!section || !key) return static_cast<UINT>(defaultValue);
    const FileRead file = readWhole(path);
    const std::optional<std::string> value =
        file.ok ? lookup(splitLines(file.content), section, key) : std::nullopt;
    // The default stands for a missing file, section or key; a key with an empty or non-numeric
    // value gives 0.
    if (!value) return static_cast<UINT>(defaultValue);
    std::string_view text = trim(*value);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    unsigned long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Capping at 0x10000 in each step keeps a long row of digits from overflowing, and the
        // final min makes it 0xFFFF. "70000" gives 65535, "12abc" gives 12.
        number = std::min(number * 10 + static_cast<unsigned long>(c - '0'), 0x10000UL);
    }
    if (negative) return 0;
    return static_cast<UINT>(std::min(number, 0xFFFFUL));
}

BOOL writeString(const std::string& path, LPCSTR section, LPCSTR key, LPCSTR value, bool makeFolder)
{
    // All three null asks for no edit, and as writes go straight to the file there is nothing to
    // flush.
    if (!section) return (!key && !value) ? TRUE : FALSE;
    if (path.empty() || !validWrite(section, key, value)) return FALSE;
    // The lock spans reading, editing and replacing; otherwise two threads could start from the
    // same content and the later one would undo the earlier one's edit.
    std::lock_guard lock(writeMutex());
    const FileRead file = readWhole(path);
    // An existing file that cannot be read is left alone, since replacing it would lose its
    // content.
    if (!file.ok) return FALSE;
    std::vector<Line> lines = splitLines(file.content);
    if (!applyWrite(lines, trim(section), key, value)) return TRUE;
    // The result of mkdir is not needed: it fails when the folder exists, and a folder still
    // missing makes replaceFile fail.
    if (makeFolder) mkdir(folderOf(path).c_str(), 0777);
    return replaceFile(path, joinLines(lines)) ? TRUE : FALSE;
}

}  // namespace

std::string winIniPath()
{
    // The setting is used as a host path as it stands, without mapPath. An empty return means no
    // file is known: reads then give defaults and writes with a section return FALSE.
    if (!usesDefaultWinIni()) return std::getenv("PELLAM_WININI");
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/.pellam/win.ini";
}

}  // namespace pellam::platform

using namespace pellam::platform;

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size)
{
    return getString(winIniPath(), section, key, defaultValue, buffer, size);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    return getInt(winIniPath(), section, key, defaultValue);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return writeString(winIniPath(), section, key, value, usesDefaultWinIni());
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName)
{
    return getString(privateFilePath(fileName), section, key, defaultValue, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    return getInt(privateFilePath(fileName), section, key, defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    const char* name = fileName;
    // Only the default WIN.INI folder is created on demand; a folder named in fileName or chosen
    // by PELLAM_WININI must exist already.
    const bool besideWinIni = name && *name && !std::strpbrk(name, "\\/:");
    return writeString(privateFilePath(fileName), section, key, value, besideWinIni && usesDefaultWinIni());
}
