// Navigate, FillFileList, EnterSelectedDirectory and ApplyPreselection over the browser's controls.
#include "files/browser_navigation.h"

#include <string>
#include <vector>

#include "files/alias_table.h"
#include "files/browser_state.h"
#include "files/path_patterns.h"
#include "files/project_folder.h"
#include "files/split_path.h"
#include "platform/kernel/dos_curdir.h"
#include "platform/user/dlg_dir.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"
#include "strings/str_tokenizer.h"

namespace pellam {

namespace {

bool hasWildcard(const Str& text) { return text.find("*") >= 0 || text.find("?") >= 0; }

LPARAM textParam(const char* text) { return reinterpret_cast<LPARAM>(text); }

// The target split as Navigate's first step: false when the target names an unknown alias.
bool splitTarget(const Str& target, PathParts& parts)
{
    // For "C:\DATA\a.db,b.db" the head before the comma gives the drive and directory, and the
    // file part is everything from the head's last component on: "a.db,b.db".
    const int16_t comma = target.find(",");
    if (comma < 0) return SplitPath(target, parts);
    Str head;
    head.assign(target.text(), comma);
    const int16_t component = lastComponentPosition(head);
    if (component < 0) {
        parts.file = target;
        return true;
    }
    // The head's alias may be unknown: drive and directory then stay empty.
    SplitPath(head, parts);
    parts.file = target.text(component);
    return true;
}

// Step 7: the aliases box follows the directory shown.
void matchAliasesBox(HWND dialog, const Str& target, bool changed)
{
    BrowserState& state = browserState();
    const AliasTable& table = aliasTable();
    bool selected = false;
    const int16_t resolved = resolvedAliasIndex();
    // The index is what the last ResolveAlias left, so resolving another path between the split of
    // the target and this step would select the wrong alias.
    if (resolved >= 0 && resolved < table.count) {
        state.aliasIndex = resolved;
        // The message matches by prefix, and -1 starts it at the top of the box. The ":" that ends
        // the name keeps "WORK:" from selecting "WORK2:".
        SendDlgItemMessage(dialog, kAliasesBox, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           textParam(table.entries[resolved].name.text()));
        selected = true;
    } else if (changed) {
        // "C:" and "DATA" give "C:\DATA" without a closing "\", so an alias is found only if its
        // path is stored in that form; case is ignored.
        Str shown;
        shown << state.drive << "\\" << state.directory;
        const int16_t index = table.findPath(shown.text());
        if (index >= 0) {
            state.aliasIndex = index;
            SendDlgItemMessage(dialog, kAliasesBox, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               textParam(table.entries[index].name.text()));
            selected = true;
        }
    }
    // A new directory that matches no alias clears the box and the index, which sends
    // fillFromFolder back to the drive and directory. A target with a colon beyond the drive's
    // place leaves both as they are.
    if (!selected && changed && target.find(":", 2) < 0) {
        SendDlgItemMessage(dialog, kAliasesBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        state.aliasIndex = -1;
    }
}

void fillFromFolder(HWND dialog, const Str& patterns)
{
    const BrowserState& state = browserState();
    const AliasTable& table = aliasTable();
    Str folder;
    if (state.aliasIndex >= 0 && state.aliasIndex < table.count) folder = table.entries[state.aliasIndex].path;
    else folder << state.drive << "\\" << state.directory;
    bool opened = false;
    const std::vector<Str> names = ReadFolderFiles(folder, patterns, &opened);
    // FillFileList has already emptied the list, so it stays empty when the folder cannot be
    // opened.
    if (!opened) return;
    const HDC dc = GetDC(dialog);
    int widest = 0;
    // A list box does not work out its own horizontal scroll range, so the widest name is measured
    // here. The low word of GetTextExtent is the width, the high word the height.
    for (const Str& name : names) {
        SendDlgItemMessage(dialog, kFileList, LB_ADDSTRING, 0, textParam(name.text()));
        const int width = LOWORD(GetTextExtent(dc, name.text(), name.length()));
        if (width > widest) widest = width;
    }
    ReleaseDC(dialog, dc);
    SendDlgItemMessage(dialog, kFileList, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
}

}  // namespace

bool Navigate(const Str& target)
{
    BrowserState& state = browserState();
    const HWND dialog = state.dialog;
    PathParts parts;
    if (!splitTarget(target, parts)) return false;
    // A single plain name such as "C:\DATA\a.db" ends here with true, before any control or state
    // is touched. Lists with a comma and masks with "*" or "?" go on as patterns for the file
    // list.
    if (target.find(",") < 0 && !parts.file.isEmpty() && !hasWildcard(parts.file)) return true;

    // DlgDirList writes the mask back where the directory text was; room for the text and more.
    std::string buffer(parts.directory.text());
    buffer.resize(buffer.size() + 16, '\0');
    // This call also makes the target the current directory, on which getcurdir and the LB_DIR
    // fill below depend. On failure the function leaves before BrowserState is changed.
    if (!DlgDirList(dialog, buffer.data(), kDirectoryList, kDirectoryText, DDL_EXCLUSIVE | DDL_DIRECTORY))
        return false;

    // The target's own patterns win, then those already shown, then those of the chosen file type.
    // Entering a subdirectory while "*.db" is shown therefore keeps "*.db".
    Str file = parts.file;
    if (file.isEmpty()) file = state.pattern;
    if (file.isEmpty()) file = filterTable().at(state.filterIndex).patterns;
    SetDlgItemText(dialog, kFileNameEdit, file.text());

    SendDlgItemMessage(dialog, kDrivesBox, CB_SELECTSTRING, 0, textParam(parts.drive.text()));

    char current[MAXDIR] = "";
    // The directory is read back rather than taken from the target, so relative targets work: ".."
    // from "DATA\SUB" yields "DATA". The result has no drive and no leading "\", the form
    // BrowserState keeps.
    getcurdir(0, current);
    const bool driveChanged = !parts.drive.isEmpty() && state.drive.compare(parts.drive.text()) != 0;
    const bool directoryChanged = state.directory.compare(current) != 0;
    if (driveChanged) {
        state.drive = parts.drive;
        state.drive << ":";
    }
    if (directoryChanged) state.directory = current;
    state.pattern = file;

    // This must come before FillFileList, because in folder view the alias index decides which
    // folder is read.
    if (browserCall().aliases != 0) matchAliasesBox(dialog, target, driveChanged || directoryChanged);
    FillFileList(state.pattern);
    return true;
}

void FillFileList(const Str& patterns)
{
    const HWND dialog = browserState().dialog;
    // Both ways of filling only add entries, so the old ones must go first.
    SendDlgItemMessage(dialog, kFileList, LB_RESETCONTENT, 0, 0);
    if (folderState().folderFlag != 0) {
        fillFromFolder(dialog, patterns);
        return;
    }
    // Each pattern is sent on its own and adds its matches from the current directory, so a file
    // that fits two patterns is listed twice.
    StrTokenizer split(patterns.text(), ",");
    Str pattern;
    while (split.nextToken(pattern))
        SendDlgItemMessage(dialog, kFileList, LB_DIR, DDL_READWRITE, textParam(pattern.text()));
    // Takes back the scroll width that an earlier folder view may have set.
    SendDlgItemMessage(dialog, kFileList, LB_SETHORIZONTALEXTENT, 0, 0);
}

bool EnterSelectedDirectory()
{
    const BrowserState& state = browserState();
    char buffer[128] = "";
    DlgDirSelect(state.dialog, buffer, kDirectoryList);
    if (buffer[0] == '\0' || std::string_view(buffer) == state.directory.text()) return false;
    Navigate(Str(buffer));
    return true;
}

void ApplyPreselection()
{
    BrowserCall& call = browserCall();
    if (call.pending == 0) return;
    // Cleared before the work, so a second call does nothing even when no name was found in the
    // list.
    call.pending = 0;
    const BrowserState& state = browserState();
    const HWND dialog = state.dialog;
    const bool folderView = folderState().folderFlag != 0;
    const Str directoryPath = state.directoryPath();

    StrTokenizer names(call.preselection.text(), "\n");
    Str name;
    Str lastFile;
    int counted = 0;
    while (names.nextToken(name)) {
        const int16_t component = lastComponentPosition(name);
        if (component < 0) continue;
        ++counted;
        const Str componentText(name.text(component));
        lastFile = componentText;
        Str searched = componentText;
        // The folder view is searched by bare name for files of the directory shown and by full
        // path for others: with "C:\DATA\" shown, "C:\DATA\a.db" is looked up as "a.db", but
        // "D:\X\b.db" whole.
        if (folderView) {
            Str before;
            before.assign(name.text(), component);
            before.setCaseSensitive(0);
            if (before.compare(directoryPath.text()) != 0) searched = name;
        }
        const LRESULT found = SendDlgItemMessage(dialog, kFileList, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                 textParam(searched.text()));
        // A name missing from the list is passed over, yet it has been counted and can still end
        // up in the file name field.
        if (found < 0) continue;
        // LB_SETCURSEL serves single-selection list boxes and LB_SETSEL multiple-selection ones.
        // With single selection the first name found ends the loop, so the field below shows that
        // name.
        if (call.multipleSelection == 0) {
            SendDlgItemMessage(dialog, kFileList, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
            break;
        }
        SendDlgItemMessage(dialog, kFileList, LB_SETSEL, TRUE, found);
    }
    if (counted > 0) SetDlgItemText(dialog, kFileNameEdit, lastFile.text());
}

}  // namespace pellam
