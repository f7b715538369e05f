// The session's directories: privDir() and workingDir(), the folders of the aliases ":priv:" and
// ":work:" as the system names them (a drive letter and backslashes), for the shared library's
// PLSETDIRECTORIES.
#include <limits.h>
#include <stdlib.h>

#include <string>

#include "platform/kernel/drive_table.h"
#include "script/builtins.h"
#include "script/library_open.h"

namespace pellam::script {

namespace {

std::string canonical(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

// The drive whose folder holds it (the deepest one when several do), then the names below it
// separated by backslashes.
std::string systemPathOf(const std::string& hostDirectory)
{
    const std::string directory = canonical(hostDirectory);
    if (directory.empty()) return "";
    std::string best;
    size_t longest = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::optional<std::string> root = platform::driveRoot(letter);
        if (!root || root->empty()) continue;
        std::string base = canonical(*root);
        if (base.empty()) continue;
        if (base == "/") base.clear();
        if (directory.compare(0, base.size(), base) != 0) continue;
        if (directory.size() > base.size() && directory[base.size()] != '/') continue;
        if (!best.empty() && base.size() <= longest) continue;
        std::string rest = directory.substr(base.size());
        for (char& c : rest)
            if (c == '/') c = '\\';
        best = std::string(1, letter) + ":" + (rest.empty() ? "\\" : rest);
        longest = base.size();
    }
    return best;
}

namespace {

Value aliasDirectory(const char* alias)
{
    std::string error;
    const std::string path = resolveScriptPath(std::string(":") + alias + ":", "", error);
    return Value::string(path.empty() ? std::string() : systemPathOf(path));
}

Value privDir(Interpreter&, std::vector<Value>&) { return aliasDirectory("priv"); }
Value workingDir(Interpreter&, std::vector<Value>&) { return aliasDirectory("work"); }

}  // namespace

const Builtin kDirectoryBuiltins[] = {
    {"privDir", 0, 0, privDir},
    {"workingDir", 0, 0, workingDir},
    {nullptr, 0, 0, nullptr},
};

}  // namespace pellam::script
