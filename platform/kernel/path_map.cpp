// Mapping of the system's paths onto host paths: drive, "." and "..", names without regard to case.
#include "platform/kernel/path_map.h"

#include "platform/kernel/ascii_case.h"

#include <dirent.h>
#include <sys/stat.h>

namespace pellam::platform {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool exists(const std::string& hostPath)
{
    // lstat does not follow links, so a symbolic link whose target is gone still counts as a name
    // the directory holds.
    struct stat info;
    return lstat(hostPath.c_str(), &info) == 0;
}

// The name as the directory holds it: see the header for the rule. found tells whether the
// directory had it in any case.
std::string nameOnDisk(const std::string& directory, const std::string& name, bool& found)
{
    std::string path = directory == "/" ? "/" + name : directory + "/" + name;
    found = exists(path);
    // An exact match wins before the directory is read, so another spelling beside it cannot be
    // chosen.
    if (found) return name;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return name;
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        if (!equalsIgnoreCase(candidate, name)) continue;
        // readdir gives no fixed order, so the smallest name in byte order is kept: with "Data"
        // and "DATA" on disk, "data" resolves to "DATA".
        if (!found || candidate < best) best = candidate;
        found = true;
    }
    closedir(dir);
    return found ? best : name;
}

}  // namespace

bool isReachableName(std::string_view name)
{
    // The length is given because the set includes the zero character, where a plain literal would
    // end.
    return name.find_first_of(std::string_view("\\:*?\0", 5)) == std::string_view::npos;
}

std::string joinHostPath(const std::string& root, const PathComponents& names)
{
    std::string path = root;
    for (const std::string& name : names) {
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
    }
    return path;
}

std::optional<MappedPath> resolvePath(std::string_view systemPath)
{
    if (systemPath.empty()) return std::nullopt;
    MappedPath mapped;
    if (systemPath.size() >= 2 && systemPath[1] == ':' && isLetter(systemPath[0])) {
        // Clearing bit 0x20 turns 'c' (0x63) into 'C' (0x43) and leaves an upper-case letter
        // alone.
        mapped.drive = static_cast<char>(systemPath[0] & ~0x20);
        systemPath.remove_prefix(2);
    } else {
        mapped.drive = currentDrive();
        if (!mapped.drive) return std::nullopt;
    }
    // The drive's colon is already cut off, so a colon found here is misplaced. A zero character
    // is refused too, since users of c_str() would see the path end there.
    if (systemPath.find_first_of(std::string_view(":*?\0", 4)) != std::string_view::npos)
        return std::nullopt;

    std::optional<std::string> root = driveRoot(mapped.drive);
    if (!root) return std::nullopt;
    if (systemPath.empty() || !isSeparator(systemPath.front())) {
        std::optional<PathComponents> current = currentDirectory(mapped.drive);
        if (!current) return std::nullopt;
        mapped.names = std::move(*current);
    }

    // "." and ".." on the names alone; the current directory's names came from the disk already.
    std::size_t fromDisk = mapped.names.size();
    while (!systemPath.empty()) {
        std::size_t end = 0;
        while (end < systemPath.size() && !isSeparator(systemPath[end])) ++end;
        std::string_view name = systemPath.substr(0, end);
        systemPath.remove_prefix(end < systemPath.size() ? end + 1 : end);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!mapped.names.empty()) mapped.names.pop_back();
            // fromDisk counts the leading names that need no lookup. It shrinks with the list, or
            // a name put in place of a popped one would be skipped: from DATA\SUB, "..\x" lowers
            // it from 2 to 1, and x at index 1 is looked up.
            if (mapped.names.size() < fromDisk) fromDisk = mapped.names.size();
            continue;
        }
        mapped.names.emplace_back(name);
    }

    // Each new name as the disk spells it, as long as its directory exists.
    std::string directory = joinHostPath(*root, PathComponents(mapped.names.begin(),
                                                               mapped.names.begin() + fromDisk));
    bool found = true;
    // The first name missing on disk ends the loop, as nothing can exist below it; it and the
    // names after it stay as given.
    for (std::size_t i = fromDisk; i < mapped.names.size() && found; ++i) {
        mapped.names[i] = nameOnDisk(directory, mapped.names[i], found);
        directory = joinHostPath(directory, {mapped.names[i]});
    }
    mapped.host = joinHostPath(*root, mapped.names);
    return mapped;
}

std::optional<std::string> mapPath(std::string_view systemPath)
{
    std::optional<MappedPath> mapped = resolvePath(systemPath);
    if (!mapped) return std::nullopt;
    return std::move(mapped->host);
}

}  // namespace pellam::platform
