// The file browser's records: BrowserState (where it is), the FilterTable (its file types), the
// globals of the current and the last call, and the ids of its controls.
#pragma once

#include <cstdint>

#include "platform/win_user_types.h"
#include "strings/str.h"

namespace pellam {

// Controls of the browser templates.
inline constexpr int kFileNameEdit = 16;
inline constexpr int kDirectoryText = 17;
inline constexpr int kFileList = 18;
inline constexpr int kDirectoryList = 19;
inline constexpr int kDrivesBox = 20;
inline constexpr int kTypesBox = 21;
inline constexpr int kProjectCheck = 22;  // a frame in the templates without aliases
inline constexpr int kProjectFrame = 23;
inline constexpr int kAliasesBox = 26;
inline constexpr int kHelpButton = 998;

struct BrowserState {
    BrowserState()
    {
        drive.setCaseSensitive(0);
        directory.setCaseSensitive(0);
        pattern.setCaseSensitive(0);
    }
    Str drive;        // "C:" of the directory shown
    Str directory;    // its current directory: no drive, no leading "\", empty for the root
    Str pattern;      // the patterns the file list shows, separated by ","
    Str title{"Select File"};
    int16_t filterIndex = 0;
    int16_t aliasIndex = -1;  // the AliasTable entry the aliases box shows, -1 for none
    HWND dialog = 0;

    // drive, "\", directory, "\": "C:\DATA\", or "C:\\" for the root.
    Str directoryPath() const;
};

struct FilterEntry {
    Str name;
    Str patterns;  // separated by ","
};

struct FilterTable {
    static constexpr int16_t Capacity = 25;
    FilterEntry entries[Capacity];
    int16_t count = 0;

    // The entry at index; entry 0 for a negative index (or one beyond the count).
    const FilterEntry& at(int16_t index) const;
    // Empties the table and fills it from lines in pairs, a name and its patterns, taken while
    // both can be read; an empty or null list gives "Paradox Files (*.*)" with "*.*".
    void fill(const char* filterList);
};

// The browser's other globals, alive from load to unload.
struct BrowserCall {
    Str helpFile;
    Str startPath;
    Str preselection;
    int16_t pending = 1;  // the pre-selection is still to be applied in this dialog
    Str result;
    Str lastAlias;
    int16_t multipleSelection = 0;
    int16_t aliases = 1;
    HHOOK hook = 0;
    HWND hookDialog = 0;
};

BrowserState& browserState();
FilterTable& filterTable();
BrowserCall& browserCall();

}  // namespace pellam
