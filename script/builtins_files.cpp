// Built-ins on files and directories (ours): fileText(), isFile(), isDir(), makeDir(), copyFile()
// and helpShowTopic(). A name is a system path with a drive letter ("C:\\PELLAM", through the drives
// of PELLAM_DRIVES), ":alias:rest" (aliases as libraries resolve them) or a host path, a relative
// one being relative to the working directory, as table names are.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/kernel/drive_table.h"
#include "platform/user/win_help.h"
#include "script/builtins.h"
#include "script/library_open.h"
#include "script/script_error.h"

namespace pellam::script {

namespace {

namespace fs = std::filesystem;

// The largest file fileText() reads: the size of a source file.
constexpr std::uintmax_t kLargestText = std::uintmax_t{16} << 20;

std::string hostPath(const Value& name)
{
    const std::string text = toText(name);
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        const std::optional<std::string> root = platform::driveRoot(text[0]);
        if (!root) throw ValueError("no drive " + text.substr(0, 2) + " is mapped (set PELLAM_DRIVES)");
        std::string rest = text.substr(2);
        for (char& c : rest)
            if (c == '\\') c = '/';
        return *root + (rest.empty() || rest[0] != '/' ? "/" : "") + rest;
    }
    std::string error;
    const std::string path = resolveScriptPath(text, ".", error);
    if (path.empty()) throw ValueError(error);
    return path;
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Value fileText(Interpreter&, std::vector<Value>& args)
{
    const std::string path = hostPath(args[0]);
    std::error_code ec;
    if (!isRegularFile(path)) throw ValueError("no such file: " + toText(args[0]));
    if (fs::file_size(path, ec) > kLargestText) throw ValueError("the file is larger than 16 MB: " + toText(args[0]));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw ValueError("cannot read " + toText(args[0]));
    return Value::string(text.str());
}

Value isFile(Interpreter&, std::vector<Value>& args) { return Value::logical(isRegularFile(hostPath(args[0]))); }

Value isDir(Interpreter&, std::vector<Value>& args) { return Value::logical(isDirectory(hostPath(args[0]))); }

// Creates the directory and those above it that are missing; True when it is a directory then.
Value makeDir(Interpreter&, std::vector<Value>& args)
{
    const std::string path = hostPath(args[0]);
    std::error_code ec;
    fs::create_directories(path, ec);
    return Value::logical(isDirectory(path));
}

// Copies a regular file to `to` (a file name, replaced when it exists) through a temporary file
// beside it, renamed into place only when the whole file was written: a failure leaves `to` as
// it was. False when `from` is no regular file or the copy fails.
Value copyFile(Interpreter&, std::vector<Value>& args)
{
    const std::string from = hostPath(args[0]);
    const std::string to = hostPath(args[1]);
    if (!isRegularFile(from) || isDirectory(to)) return Value::logical(false);
    std::string temporary = to + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return Value::logical(false);
    close(fd);
    bool written = false;
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (in && out) {
            out << in.rdbuf();
            out.flush();
            written = static_cast<bool>(out) && !in.bad();
        }
    }
    struct stat st {};
    if (written && stat(from.c_str(), &st) == 0) chmod(temporary.c_str(), st.st_mode & 0777);
    if (!written || std::rename(temporary.c_str(), to.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Value::logical(false);
    }
    return Value::logical(true);
}

// Opens a help file at a topic through WinHelp (HELP_KEY with the topic's name); False when the
// file has no system path or the help cannot be shown.
Value helpShowTopic(Interpreter&, std::vector<Value>& args)
{
    const std::string system = systemPathOf(hostPath(args[0]));
    if (system.empty()) return Value::logical(false);
    const std::string topic = toText(args[1]);
    return Value::logical(WinHelp(0, system.c_str(), HELP_KEY, reinterpret_cast<LPARAM>(topic.c_str())) != FALSE);
}

}  // namespace

const Builtin kFileBuiltins[] = {
    {"fileText", 1, 1, fileText},
    {"isFile", 1, 1, isFile},
    {"isDir", 1, 1, isDir},
    {"makeDir", 1, 1, makeDir},
    {"copyFile", 2, 2, copyFile},
    {"helpShowTopic", 2, 2, helpShowTopic},
    {nullptr, 0, 0, nullptr},
};

}  // namespace pellam::script
