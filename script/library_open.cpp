// Resolving library names and opening libraries.
#include "script/library_open.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>

#include "script/interpreter.h"
#include "script/library_object.h"
#include "script/module.h"
#include "script/script_error.h"

#ifndef PELLAM_HOST_DIR
// A relative folder, so unless the build defines another one it is looked up from the process's
// working directory.
#define PELLAM_HOST_DIR "host"
#endif
// Where the build writes what it makes from host/ (the method table): ":pellam:" finds a file
// there when host/ has none of that name.
#ifndef PELLAM_HOST_BUILD_DIR
#define PELLAM_HOST_BUILD_DIR ""
#endif

namespace pellam::script {

namespace {

// True for directories as well, unlike isFile, which wants a regular file.
bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The directory of an alias set in PELLAM_ALIASES, or "".
std::string settingDirectory(const std::string& alias)
{
    if (const char* setting = std::getenv("PELLAM_ALIASES")) {
        std::string list = setting;
        size_t start = 0;
        // Entries have the form name=directory, separated by ";". Names match in any case, the
        // first match wins, and an entry without "=" is skipped. The comparison includes the size
        // itself: a trailing ";" gives one last empty entry, and then start passes the end.
        while (start <= list.size()) {
            size_t end = list.find(';', start);
            if (end == std::string::npos) end = list.size();
            std::string entry = list.substr(start, end - start);
            size_t eq = entry.find('=');
            if (eq != std::string::npos && strcasecmp(entry.substr(0, eq).c_str(), alias.c_str()) == 0)
                return entry.substr(eq + 1);
            start = end + 1;
        }
    }
    return "";
}

// The directory of an alias for the name `rest` below it: PELLAM_ALIASES, else for ":pellam:"
// the project's host/ folder, or the build's when only that one holds the file (a table's file
// is the part of rest before ":TABLE").
std::string aliasDirectory(const std::string& alias, const std::string& rest)
{
    std::string dir = settingDirectory(alias);
    if (!dir.empty() || strcasecmp(alias.c_str(), "pellam") != 0) return dir;
    // For "orders.db:TABLE" this is "orders.db"; without a colon it is the whole name.
    const std::string file = rest.substr(0, rest.find(':'));
    const std::string build = PELLAM_HOST_BUILD_DIR;
    // The project's folder wins when both hold the file, and it is also the answer when neither
    // does.
    if (!build.empty() && !file.empty() && !exists(std::string(PELLAM_HOST_DIR) + "/" + file) &&
        exists(build + "/" + file))
        return build;
    return PELLAM_HOST_DIR;
}

bool isFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Runs the event only if the module has a method for it, not a proc, with exactly one parameter of
// type Event; otherwise it does nothing. The parameter count is tested before the first parameter
// is read. Errors of the method itself reach the caller.
void runLibraryEvent(Interpreter& interp, Module& module, const char* event)
{
    const MethodDecl* m = module.method(event);
    if (!m || m->isProc || m->params.size() != 1 || module.typeOf(m->params[0].type)->base != BaseType::Event)
        return;
    interp.call(module, event, {Value::event()});
}

// Tries the file name as given, then all lower case, then all upper case; the directory part is
// left as it is. "Orders.lsl" also finds "orders.lsl" and "ORDERS.LSL", but not "OrDers.lsl". When
// nothing matches, the path comes back unchanged, so the caller still has to check it.
std::string fileIgnoringCase(const std::string& path)
{
    if (isFile(path)) return path;
    // Without a slash, npos + 1 wraps to 0, so the directory is empty and the file is the whole
    // path.
    const size_t slash = path.rfind('/');
    const std::string dir = path.substr(0, slash + 1), file = path.substr(slash + 1);
    std::string lower = file, upper = file;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (isFile(dir + lower)) return dir + lower;
    if (isFile(dir + upper)) return dir + upper;
    return path;
}

// Returns an empty string with error set when the alias is malformed or unknown. A path that is
// returned need not exist.
std::string resolveScriptPath(const std::string& name, const std::string& baseDirectory, std::string& error)
{
    std::string dir = baseDirectory, rest = name;
    if (name.size() > 1 && name[0] == ':') {
        size_t close = name.find(':', 1);
        if (close == std::string::npos) {
            error = "expected ':alias:name', found " + name;
            return "";
        }
        std::string alias = name.substr(1, close - 1);
        rest = name.substr(close + 1);
        dir = aliasDirectory(alias, rest);
        if (dir.empty()) {
            error = "unknown alias :" + alias + ": (set PELLAM_ALIASES)";
            return "";
        }
    }
    // With the base directory "lib", the name "sub\a.lsl" becomes "lib/sub/a.lsl".
    for (char& c : rest)
        if (c == '\\') c = '/';
    if (!rest.empty() && rest[0] == '/') return rest;
    return dir + "/" + rest;
}

bool openLibrary(Interpreter& interp, LibraryObject& lib, const std::string& name, const std::string& baseDirectory)
{
    // Closed first, so the variable does not keep its old library when the new one cannot be
    // opened.
    lib.close();
    std::string error;
    std::string path = resolveScriptPath(name, baseDirectory, error);
    if (path.empty()) return false;
    // A name ending in .ldl, in any case, is turned to the source file beside it: "orders.ldl"
    // opens "orders.lsl".
    if (path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".ldl") == 0)
        path = path.substr(0, path.size() - 4) + ".lsl";
    path = fileIgnoringCase(path);
    if (!isFile(path)) return false;
    std::shared_ptr<Module> module;
    try {
        module = interp.load(path);
    } catch (const LoadError& e) {
        // A missing file or bad alias is answered with false, but a library that exists and does
        // not load is an error with its cause.
        throw ValueError("the library " + name + " does not load: " + e.what());
    }
    // The library counts as open before its open method runs, and stays open if that method fails.
    // The local pointer keeps the module alive even if the method closes the library.
    lib.setModule(module, name);
    runLibraryEvent(interp, *module, "open");
    return true;
}

}  // namespace pellam::script
