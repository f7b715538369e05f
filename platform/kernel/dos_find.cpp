// findfirst and findnext: the entries of a directory that match a file mask.
#include "platform/kernel/dos_find.h"

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/file_mask_match.h"
#include "platform/kernel/path_map.h"
#include "platform/kernel/search_table.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace pellam::platform {
namespace {

// The system's packed date and time of a modification time, local time, within the range the
// packed form can hold (1980 to 2107).
void packTime(time_t seconds, uint16_t& time, uint16_t& date)
{
    std::tm local{};
    // tm_year counts from 1900, so 80 is 1980, year zero of the packed form. An earlier or
    // unconvertible time becomes midnight on 1 January 1980.
    if (!localtime_r(&seconds, &local) || local.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1;
        return;
    }
    // 207 is 2107, the last year seven bits can hold (1980 + 127). Later times become 23:59:58 on
    // 31 December 2107, the 29 being 58 halved.
    if (local.tm_year > 207) {
        time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
        date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        return;
    }
    time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5)
                                 | local.tm_mday);
}

// The entries of the directory that match spec and attrib, in name order.
std::vector<FoundEntry> matchingEntries(const std::string& directory, bool atDriveRoot,
                                        std::string_view spec, int attrib)
{
    std::vector<FoundEntry> found;
    DIR* dir = opendir(directory.c_str());
    // A directory that cannot be opened gives an empty list, which findfirst reports as -1, just
    // like no match.
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        bool dots = name == "." || name == "..";
        if ((dots && atDriveRoot) || !isReachableName(name)) continue;
        if (!matchesFileMask(spec, name)) continue;
        struct stat info;
        // With flags 0 a symbolic link counts as what it points to; a dangling link, or an entry
        // removed since readdir, is skipped.
        if (fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) continue;
        char entryAttrib = 0;
        if (S_ISDIR(info.st_mode)) entryAttrib |= FA_DIREC;
        else if (!S_ISREG(info.st_mode)) continue;
        if (name.front() == '.' && !dots) entryAttrib |= FA_HIDDEN;
        if ((info.st_mode & 0222) == 0) entryAttrib |= FA_RDONLY;
        // A directory or hidden bit that attrib lacks drops the entry: a hidden directory (0x12)
        // asked for with FA_HIDDEN alone leaves 0x10. The read-only bit is not tested.
        if ((entryAttrib & (FA_DIREC | FA_HIDDEN)) & ~attrib) continue;

        FoundEntry item;
        item.name = std::string(name);
        item.attrib = entryAttrib;
        item.size = static_cast<int32_t>(std::min<off_t>(info.st_size, INT32_MAX));
        packTime(info.st_mtime, item.time, item.date);
        found.push_back(std::move(item));
    }
    closedir(dir);
    // readdir promises no order. The comparison is total, so names differing only in case also get
    // a fixed order.
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return lessIgnoreCase(a.name, b.name);
    });
    return found;
}

}  // namespace
}  // namespace pellam::platform

using namespace pellam::platform;

// The whole list is built and sorted before the search starts. Each failure returns before start
// is called, so block is then left as it was.
int findfirst(const char* path, struct ffblk* block, int attrib)
{
    if (!path || !block || (attrib & FA_LABEL)) return -1;
    std::string_view text = path;
    std::size_t split = text.find_last_of("\\/");
    // Without a separator, a drive colon ends the directory part: "C:*.TXT" splits at index 1 into
    // "C:" and "*.TXT".
    if (split == std::string_view::npos)
        split = (text.size() >= 2 && text[1] == ':') ? 1 : std::string_view::npos;
    std::string_view spec = split == std::string_view::npos ? text : text.substr(split + 1);
    std::string directoryPath(split == std::string_view::npos ? std::string_view()
                                                               : text.substr(0, split + 1));
    if (spec.empty() || spec.find(':') != std::string_view::npos) return -1;

    // The added "." keeps the path from being empty when the mask stands alone; "C:\DATA\" becomes
    // "C:\DATA\.".
    std::optional<MappedPath> directory = resolvePath(directoryPath + ".");
    if (!directory) return -1;
    std::vector<FoundEntry> entries =
        matchingEntries(directory->host, directory->names.empty(), spec, attrib);
    if (entries.empty()) return -1;
    SearchTable::instance().start(*block, std::move(entries));
    return 0;
}

int findnext(struct ffblk* block)
{
    if (!block) return -1;
    return SearchTable::instance().next(*block) ? 0 : -1;
}
