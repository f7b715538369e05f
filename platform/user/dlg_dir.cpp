// Directory listings in list and combo boxes: LB_DIR's entries and the DlgDirList family.
#include "platform/user/dlg_dir.h"

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/dos_curdir.h"
#include "platform/kernel/dos_find.h"
#include "platform/kernel/drive_table.h"
#include "platform/kernel/path_map.h"
#include "platform/win_user.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace pellam::platform {
namespace {

// The bits that ask for plain files by attribute. directoryListing tests them straight against
// ff_attrib, which works because these DDL_ bits have the same values as the matching FA_ bits.
constexpr UINT FileKinds = DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE;

// DDL_DRIVES alone counts as exclusive, with DDL_POSTMSGS ignored in the comparison, so asking for
// just the drives brings in no files. DDL_DRIVES | DDL_DIRECTORY without DDL_EXCLUSIVE is not
// exclusive and lists files too.
bool isExclusive(UINT attributes)
{
    return (attributes & DDL_EXCLUSIVE) != 0 || (attributes & ~DDL_POSTMSGS) == DDL_DRIVES;
}

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

// Runs a first-file search and hands each found entry to `take`.
template <typename Take>
void forEachEntry(const std::string& spec, int attrib, Take take)
{
    // The block carries the search state from findfirst to findnext, so one block must serve the
    // whole loop. Both return 0 while there is an entry; a search that fails at once calls `take`
    // not at all.
    ffblk block{};
    for (int found = findfirst(spec.c_str(), &block, attrib); found == 0; found = findnext(&block))
        take(block);
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), foldCase);
    return text;
}

// Looks at the first two characters alone, so "T:", "T:\DATA" and "T:DATA" all count.
bool hasDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Makes the drive and directory of `directory` current; on failure nothing stays changed.
bool changeTo(const std::string& directory)
{
    // The drive is switched before the directory is tried, so the old one is kept for undoing that
    // when _chdir fails.
    int savedDrive = getdisk();
    std::string_view rest = directory;
    if (hasDriveLetter(directory)) {
        // Clearing bit 0x20 turns an ASCII letter into upper case: 't' (0x74) becomes 'T' (0x54).
        // setdisk counts from 0 for A, so 'T' is passed as 19.
        char letter = static_cast<char>(directory[0] & ~0x20);
        // A drive without a root fails before setdisk, when there is nothing to undo yet.
        if (!driveRoot(letter)) return false;
        setdisk(letter - 'A');
        rest.remove_prefix(2);
    }
    // For a bare "T:" nothing remains after the prefix, so only the drive changes and no _chdir is
    // made.
    if (!rest.empty() && _chdir(directory.c_str()) != 0) {
        setdisk(savedDrive);
        return false;
    }
    return true;
}

// Asks the host file system through the mapped path. The error_code overload makes a host error
// count as "not a directory" instead of throwing.
bool namesDirectory(const std::string& spec)
{
    if (hasWildcard(spec)) return false;
    std::optional<std::string> host = mapPath(spec);
    std::error_code ignored;
    return host && std::filesystem::is_directory(*host, ignored);
}

// Changes to the directory part of a DlgDirList spec; gives the mask, or nothing for a bad spec
// or a failed change.
std::optional<std::string> changeForSpec(const std::string& spec)
{
    if (spec.empty()) return "*.*";
    // Tested before the spec is split: "T:\DATA" would otherwise be cut into a directory "T:" and
    // a mask "DATA", which has no wildcard and would be refused.
    if (namesDirectory(spec)) {
        if (!changeTo(spec)) return std::nullopt;
        return "*.*";
    }
    // "T:\DATA\*.DB" is cut at index 7 into the directory "T:\DATA" and the mask "*.DB". The mask
    // is checked before changeTo runs, so a refused spec changes nothing.
    size_t cut = spec.find_last_of(":\\/");
    std::string mask = cut == std::string::npos ? spec : spec.substr(cut + 1);
    if (!hasWildcard(mask)) return std::nullopt;
    std::string directory;
    if (cut != std::string::npos) {
        // A colon stays with the directory ("T:*.DB" gives "T:"), while a slash is dropped.
        directory = spec.substr(0, spec[cut] == ':' ? cut + 1 : cut);
        // "\x" and "T:\x" name the root: keep its separator.
        bool root = directory.empty() || (directory.size() == 2 && directory[1] == ':');
        // Without the separator "\*.*" would leave an empty directory and skip the change below,
        // and "T:\*.*" would only switch the drive, not go to its root.
        if (spec[cut] != ':' && root) directory += '\\';
    }
    if (!directory.empty() && !changeTo(directory)) return std::nullopt;
    return mask;
}

// The current drive and directory as the static control shows it: "t:\data\sub".
std::string currentPathText()
{
    int drive = getdisk();
    if (drive < 0) return {};
    // getcurdir gives the path without drive or leading backslash, so both are put in front here.
    // In the root directory the text is just "t:\".
    char directory[MAXDIR] = {};
    getcurdir(0, directory);
    std::string text(1, static_cast<char>('a' + drive));
    text += ":\\";
    text += directory;
    return lowerCase(text);
}

// Shared by the list box and combo box calls. Both controls are looked up before changeForSpec, so
// a missing one returns 0 with drive and directory untouched. The listing must come after the
// change, because the control gets only the bare mask and resolves it against the new current
// directory.
int fillDirectory(HWND dialog, LPSTR spec, int controlId, int staticId, UINT attributes,
                  bool combo)
{
    HWND control = 0;
    if (controlId != 0 && (control = GetDlgItem(dialog, controlId)) == 0) return 0;
    if (staticId != 0 && GetDlgItem(dialog, staticId) == 0) return 0;
    // A copy, because spec is overwritten at the end and the length of the given text limits what
    // may be written back.
    std::string given = spec != nullptr ? spec : "";
    std::optional<std::string> mask = changeForSpec(given);
    if (!mask) return 0;

    if (control != 0) {
        UINT reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT;
        UINT dir = combo ? CB_DIR : LB_DIR;
        SendMessage(control, reset, 0, 0);
        bool exclusive = isExclusive(attributes);
        UINT kinds = attributes & FileKinds;
        // An exclusive request without file attributes, such as DDL_DRIVES alone, sends no file
        // listing. DDL_EXCLUSIVE was masked out of `kinds` and has to be added again.
        if (!exclusive || kinds != 0)
            SendMessage(control, dir, static_cast<WPARAM>(kinds | (exclusive ? DDL_EXCLUSIVE : 0)),
                        reinterpret_cast<LPARAM>(mask->c_str()));
        // Every subdirectory, whatever the mask.
        UINT directories = DDL_DIRECTORY | DDL_EXCLUSIVE | (attributes & DDL_HIDDEN);
        if (attributes & DDL_DIRECTORY)
            SendMessage(control, dir, static_cast<WPARAM>(directories),
                        reinterpret_cast<LPARAM>("*.*"));
        // DDL_EXCLUSIVE keeps this message from adding files again; the path plays no part in
        // listing drives.
        if (attributes & DDL_DRIVES)
            SendMessage(control, dir, static_cast<WPARAM>(DDL_DRIVES | DDL_EXCLUSIVE),
                        reinterpret_cast<LPARAM>("*.*"));
    }
    // Read after the change, so the text shows the directory just entered.
    if (staticId != 0) SetDlgItemText(dialog, staticId, currentPathText().c_str());
    // The buffer's size is unknown: the mask goes back only where the given text was.
    if (spec != nullptr && mask->size() <= given.size())
        std::memcpy(spec, mask->c_str(), mask->size() + 1);
    // A mask that matches nothing still counts as success.
    return 1;
}

// The index DlgDirSelect reads: the selection, or in a multiple-selection list the caret item
// when it is selected, else the first selected item.
int selectedIndex(HWND control, bool combo)
{
    if (combo) return static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
    // LB_GETSELCOUNT answers LB_ERR for a single-selection list, which is how the two kinds are
    // told apart.
    if (SendMessage(control, LB_GETSELCOUNT, 0, 0) == LB_ERR)
        return static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
    auto caret = static_cast<WPARAM>(SendMessage(control, LB_GETCARETINDEX, 0, 0));
    if (SendMessage(control, LB_GETSEL, caret, 0) > 0) return caret;
    // Room for one index is offered, so an answer of 1 means `first` was filled; anything else
    // means no selection.
    int first = -1;
    if (SendMessage(control, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first)) != 1) return -1;
    return first;
}

// Undoes the brackets that directoryListing adds. The buffer is written only after every check has
// passed, so a FALSE for a missing control or selection leaves it as it was.
BOOL selectFrom(HWND dialog, LPSTR buffer, int size, int controlId, bool combo)
{
    if (buffer == nullptr || size <= 0) return FALSE;
    HWND control = GetDlgItem(dialog, controlId);
    if (control == 0) return FALSE;
    int index = selectedIndex(control, combo);
    if (index < 0) return FALSE;
    LRESULT length = SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN,
                                 static_cast<WPARAM>(index), 0);
    if (length < 0) return FALSE;
    // The extra byte takes the terminator that the control writes; the resize below removes it
    // again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));

    std::string result;
    BOOL isDirectory = TRUE;
    // Must be tested before the directory form, since "[-c-]" also starts with "[" and ends with
    // "]". At least 4 characters are needed: in "[-]" both comparisons would match on the same
    // "-", and size - 4 below would wrap.
    bool drive = text.size() >= 4 && text.compare(0, 2, "[-") == 0 &&
                 text.compare(text.size() - 2, 2, "-]") == 0;
    if (drive) {
        result = text.substr(2, text.size() - 4) + ":";
    } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        result = text.substr(1, text.size() - 2) + "\\";
    } else {
        result = text;
        if (result.find('.') == std::string::npos) result += '.';
        isDirectory = FALSE;
    }
    // size is at least 1 here, so the subtraction cannot wrap and a byte is left for the
    // terminator. "sub\" with size 4 is cut to "sub".
    size_t n = std::min(result.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, result.data(), n);
    buffer[n] = '\0';
    return isDirectory;
}

}  // namespace

std::vector<std::string> directoryListing(const char* spec, UINT attributes)
{
    std::vector<std::string> entries;
    std::string path = spec != nullptr && *spec != '\0' ? spec : "*.*";
    bool exclusive = isExclusive(attributes);
    UINT kinds = attributes & FileKinds;
    // Used by both searches below. Read-only and archive are not passed to the search; they matter
    // only in the exclusive filter.
    int hidden = (attributes & DDL_HIDDEN) ? FA_HIDDEN : 0;

    if (!exclusive || kinds != 0) {
        int attrib = hidden | ((attributes & DDL_SYSTEM) ? FA_SYSTEM : 0);
        forEachEntry(path, attrib, [&](const ffblk& b) {
            // Directories have their own pass below, so one that turns up here is dropped rather
            // than listed as a file.
            if (b.ff_attrib & FA_DIREC) return;
            // Exclusive: only files that have one of the asked-for attributes.
            if (exclusive && (static_cast<UINT>(b.ff_attrib) & kinds) == 0) return;
            entries.emplace_back(b.ff_name);
        });
    }
    if (attributes & DDL_DIRECTORY) {
        // FA_DIREC adds directories to the ordinary files instead of selecting them alone, so the
        // callback has to drop the files.
        forEachEntry(path, FA_DIREC | hidden, [&](const ffblk& b) {
            if (!(b.ff_attrib & FA_DIREC) || std::strcmp(b.ff_name, ".") == 0) return;
            entries.push_back("[" + std::string(b.ff_name) + "]");
        });
    }
    if (attributes & DDL_DRIVES) {
        // Drives come in letter order and do not depend on the search path.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (driveRoot(letter)) entries.push_back(std::string("[-") + foldCase(letter) + "-]");
    }
    return entries;
}

}  // namespace pellam::platform

using pellam::platform::fillDirectory;
using pellam::platform::selectFrom;

PLATFORM_API int DlgDirList(HWND dialog, LPSTR spec, int listId, int staticId, UINT attributes)
{
    return fillDirectory(dialog, spec, listId, staticId, attributes, false);
}

PLATFORM_API int DlgDirListComboBox(HWND dialog, LPSTR spec, int comboId, int staticId,
                                    UINT attributes)
{
    return fillDirectory(dialog, spec, comboId, staticId, attributes, true);
}

PLATFORM_API BOOL DlgDirSelectEx(HWND dialog, LPSTR buffer, int size, int listId)
{
    return selectFrom(dialog, buffer, size, listId, false);
}

// There is no size parameter, so the caller must provide 128 bytes: up to 127 characters and the
// terminator.
PLATFORM_API BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listId)
{
    return selectFrom(dialog, buffer, 128, listId, false);
}

PLATFORM_API BOOL DlgDirSelectComboBoxEx(HWND dialog, LPSTR buffer, int size, int comboId)
{
    return selectFrom(dialog, buffer, size, comboId, true);
}

PLATFORM_API BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int comboId)
{
    return selectFrom(dialog, buffer, 128, comboId, true);
}
