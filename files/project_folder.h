// Project folders: ReadFolderFiles over a directory's "pdoxwork.ini", and the folder-view flags
// behind PLUSEFOLDERS with their persistence in [Halden] "Folder" of WIN.INI.
#pragma once

#include <cstdint>
#include <vector>

#include "strings/str.h"

namespace pellam {

struct FolderState {
    int16_t foldersEnabled = 0;  // the browser shows its "Project" check box
    int16_t folderFlag = 0;      // nonzero: folder view
    bool firstCall = true;       // PLUSEFOLDERS not yet called since load
};

// The module's record, alive from load to unload.
FolderState& folderState();

// The first words, in lower case, of the lines after "[Folder]" in directory\pdoxwork.ini up to
// the next section, those whose extension matches the extension of one of the ","-separated
// patterns (ignoring case; a pattern extension "*" matches every word). Empty when the file cannot
// be opened or has no "[Folder]" line; *opened (when given) tells whether the file opened.
std::vector<Str> ReadFolderFiles(const Str& directory, const Str& patterns, bool* opened = nullptr);

// PLUSEFOLDERS: enables the check box; the first call since load with a nonzero argument reads
// the stored flag and returns it, every other call returns enable.
int16_t useFolders(int16_t enable);

// At unload: when folders are enabled, the flag in decimal under [Halden] "Folder".
void saveFolderFlag();

}  // namespace pellam
