// The drives of the process: their host directories, the current drive and each drive's current
// directory.
#include "platform/kernel/drive_table.h"

#include "platform/kernel/drive_settings.h"
#include "platform/kernel/path_map.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace pellam::platform {
namespace {

// Holds the drive state of the process in one shared record behind one mutex. The public functions
// that use it take the lock and reach it through loaded(), which fills it on first use from the
// setting and the working directory. Loading makes current the mapped drive whose root most
// closely encloses the working directory. After that, the setters and a reload change the record,
// while the host's own working directory stays as it is.
struct Drives {
    bool loaded = false;
    DriveRoots roots;
    // Names below each drive's root; an empty list is the root itself.
    std::array<PathComponents, 26> directories;
    // 'A' to 'Z', or 0 when no drive is mapped.
    char current = 0;
};

std::mutex drivesMutex;
Drives drives;

int indexOf(char letter)
{
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

PathComponents splitHostPath(std::string_view path)
{
    PathComponents names;
    while (!path.empty()) {
        std::size_t end = path.find('/');
        std::string_view name = path.substr(0, end);
        // Empty pieces are dropped, so "/srv//data/" gives "srv" and "data".
        if (!name.empty()) names.emplace_back(name);
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return names;
}

// Resolves links so that a root can be compared with the path from getcwd, which has none. A path
// that cannot be resolved gives empty text, which insideRoot rejects.
std::string canonicalHostPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// The part of the working directory below root, or nothing when it lies outside root.
std::optional<std::string> insideRoot(const std::string& workingDirectory, const std::string& root)
{
    if (root.empty()) return std::nullopt;
    // "/" needs its own case: it already ends in the separator that the last test expects after
    // the root.
    if (root == "/") return workingDirectory;
    if (workingDirectory.compare(0, root.size(), root) != 0) return std::nullopt;
    if (workingDirectory.size() == root.size()) return std::string();
    // "/srv/da" is a prefix of "/srv/data", but the next character is 't', so the directory is not
    // inside it.
    if (workingDirectory[root.size()] != '/') return std::nullopt;
    return workingDirectory.substr(root.size());
}

void load(Drives& d)
{
    d.roots = parseDriveSettings(std::getenv("PELLAM_DRIVES"));
    // A reload puts every drive back at its root, dropping directories set earlier.
    for (PathComponents& directory : d.directories) directory.clear();
    d.current = 0;

    char buffer[PATH_MAX];
    std::string workingDirectory = getcwd(buffer, sizeof buffer) ? buffer : "";
    int best = -1;
    std::size_t longest = 0;
    PathComponents bestDirectory;
    for (int i = 0; i < 26 && !workingDirectory.empty(); ++i) {
        if (d.roots[i].empty()) continue;
        std::string root = canonicalHostPath(d.roots[i]);
        std::optional<std::string> below = insideRoot(workingDirectory, root);
        // The longest root wins: with C=/ and D=/srv, a working directory of /srv/data selects D:
        // with "data", as 4 exceeds 1. Between equal roots the earlier letter stays.
        if (!below || (best >= 0 && root.size() <= longest)) continue;
        PathComponents directory = splitHostPath(*below);
        if (joinSystemPath(directory).size() > MaxCurrentDirectory) continue;
        if (!std::all_of(directory.begin(), directory.end(), isReachableName)) continue;
        best = i;
        longest = root.size();
        bestDirectory = std::move(directory);
    }
    if (best >= 0) {
        d.directories[best] = std::move(bestDirectory);
        d.current = static_cast<char>('A' + best);
    }
    // When no drive took the working directory, C: is preferred, then the first mapped letter.
    if (!d.current && !d.roots['C' - 'A'].empty()) d.current = 'C';
    for (int i = 0; i < 26 && !d.current; ++i)
        if (!d.roots[i].empty()) d.current = static_cast<char>('A' + i);
    d.loaded = true;
}

// The caller must hold drivesMutex, since nothing is locked here.
Drives& loaded()
{
    if (!drives.loaded) load(drives);
    return drives;
}

}  // namespace

void reloadDriveSettings()
{
    std::lock_guard<std::mutex> guard(drivesMutex);
    load(drives);
}

std::optional<std::string> driveRoot(char letter)
{
    std::lock_guard<std::mutex> guard(drivesMutex);
    int i = indexOf(letter);
    if (i < 0 || loaded().roots[i].empty()) return std::nullopt;
    // The test above has already called loaded(), so drives is filled by now.
    return drives.roots[i];
}

char currentDrive()
{
    std::lock_guard<std::mutex> guard(drivesMutex);
    return loaded().current;
}

bool setCurrentDrive(char letter)
{
    std::lock_guard<std::mutex> guard(drivesMutex);
    int i = indexOf(letter);
    if (i < 0 || loaded().roots[i].empty()) return false;
    drives.current = static_cast<char>('A' + i);
    return true;
}

std::optional<PathComponents> currentDirectory(char letter)
{
    std::lock_guard<std::mutex> guard(drivesMutex);
    int i = indexOf(letter);
    if (i < 0 || loaded().roots[i].empty()) return std::nullopt;
    return drives.directories[i];
}

bool setCurrentDirectory(char letter, const PathComponents& directory)
{
    std::lock_guard<std::mutex> guard(drivesMutex);
    int i = indexOf(letter);
    if (i < 0 || loaded().roots[i].empty()) return false;
    // The length counts the joining backslashes, because getcurdir copies this joined text into a
    // MAXDIR buffer.
    if (joinSystemPath(directory).size() > MaxCurrentDirectory) return false;
    drives.directories[i] = directory;
    return true;
}

std::string joinSystemPath(const PathComponents& directory)
{
    std::string text;
    for (const std::string& name : directory) {
        if (!text.empty()) text += '\\';
        text += name;
    }
    return text;
}

}  // namespace pellam::platform
