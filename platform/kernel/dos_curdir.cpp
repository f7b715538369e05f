// The current drive and the current directory of each drive: getcurdir, getdisk, setdisk, _chdir.
#include "platform/kernel/dos_curdir.h"

#include "platform/kernel/drive_table.h"
#include "platform/kernel/path_map.h"

#include <cstring>
#include <sys/stat.h>

using namespace pellam::platform;

// Translates between the run-time library's drive numbers and return codes and the drive table,
// which holds the current drive and the directories; nothing is stored here.
static_assert(MaxCurrentDirectory + 1 <= MAXDIR, "a current directory fits a MAXDIR buffer");

int getcurdir(int drive, char* directory)
{
    if (!directory || drive < 0 || drive > 26) return -1;
    // Drive 3 gives 'A' + 3 - 1 = 'C'. For 0 the letter is itself 0 when no drive is mapped, which
    // ends in -1.
    char letter = drive == 0 ? currentDrive() : static_cast<char>('A' + drive - 1);
    std::optional<PathComponents> current = letter ? currentDirectory(letter) : std::nullopt;
    if (!current) return -1;
    std::string text = joinSystemPath(*current);
    std::memcpy(directory, text.c_str(), text.size() + 1);
    return 0;
}

int getdisk(void)
{
    char letter = currentDrive();
    return letter ? letter - 'A' : -1;
}

int setdisk(int drive)
{
    if (drive >= 0 && drive < 26) setCurrentDrive(static_cast<char>('A' + drive));
    return 26;
}

int _chdir(const char* path)
{
    if (!path) return -1;
    std::optional<MappedPath> target = resolvePath(path);
    if (!target) return -1;
    struct stat info;
    // The drive table stores names without looking at the disk, so the directory is tested first.
    if (stat(target->host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return -1;
    return setCurrentDirectory(target->drive, target->names) ? 0 : -1;
}
