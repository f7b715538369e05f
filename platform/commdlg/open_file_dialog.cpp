// GetOpenFileName: the file-open dialog of the platform over the drive mapping.
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/commdlg_error.h"
#include "platform/kernel/dos_curdir.h"
#include "platform/kernel/dos_find.h"
#include "platform/kernel/path_map.h"
#include "platform/user/dlg_dir.h"
#include "platform/user/message_box.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace pellam::platform {

namespace {

struct Filter {
    std::string description;
    std::string patterns;  // ";"-separated
};

struct OpenFileRun {
    OPENFILENAME* ofn = nullptr;
    std::vector<Filter> filters;
    std::string patterns;  // what the file list shows now
    bool failed = false;   // ended by a failure, not by the user
};

// Pairs of zero-terminated texts up to the empty text that ends them; a description without
// patterns before the end gets none.
std::vector<Filter> readFilters(LPCSTR filter)
{
    std::vector<Filter> filters;
    if (filter == nullptr) return filters;
    const char* p = filter;
    while (*p != '\0') {
        Filter f;
        f.description = p;
        p += f.description.size() + 1;
        if (*p != '\0') {
            f.patterns = p;
            p += f.patterns.size() + 1;
        }
        filters.push_back(std::move(f));
    }
    return filters;
}

bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

LPARAM textParam(const char* text) { return reinterpret_cast<LPARAM>(text); }

void fillFiles(HWND dialog, const std::string& patterns)
{
    SendDlgItemMessage(dialog, kOpenFileList, LB_RESETCONTENT, 0, 0);
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty()) SendDlgItemMessage(dialog, kOpenFileList, LB_DIR, DDL_READWRITE, textParam(pattern.c_str()));
        start = end + 1;
    }
}

// Changes to a directory or drive (or the directory part of a pattern) and lists it again.
bool changeTo(HWND dialog, OpenFileRun& run, const std::string& target)
{
    std::string buffer = target;
    buffer.resize(buffer.size() + MAXDIR, '\0');
    if (!DlgDirList(dialog, buffer.data(), kOpenDirectoryList, kOpenDirectoryText, DDL_DIRECTORY | DDL_EXCLUSIVE))
        return false;
    char drive[3] = {static_cast<char>('a' + getdisk()), 0, 0};
    SendDlgItemMessage(dialog, kOpenDrivesBox, CB_SELECTSTRING, static_cast<WPARAM>(-1), textParam(drive));
    fillFiles(dialog, run.patterns);
    return true;
}

void selectFilter(HWND dialog, OpenFileRun& run, int index)
{
    if (index < 0 || index >= static_cast<int>(run.filters.size())) return;
    run.patterns = run.filters[static_cast<std::size_t>(index)].patterns;
    fillFiles(dialog, run.patterns);
}

void openDialog(HWND dialog, OpenFileRun& run)
{
    OPENFILENAME& ofn = *run.ofn;
    for (const Filter& f : run.filters)
        SendDlgItemMessage(dialog, kOpenTypesBox, CB_ADDSTRING, 0, textParam(f.description.c_str()));
    int index = ofn.nFilterIndex > 0 ? static_cast<int>(ofn.nFilterIndex) - 1 : 0;
    if (index >= static_cast<int>(run.filters.size())) index = 0;
    SendDlgItemMessage(dialog, kOpenTypesBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (!run.filters.empty()) run.patterns = run.filters[static_cast<std::size_t>(index)].patterns;
    else run.patterns = "*.*";

    char noPath[4] = "";
    DlgDirListComboBox(dialog, noPath, kOpenDrivesBox, 0, DDL_DRIVES | DDL_EXCLUSIVE);
    const std::string initial = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "";
    if (initial.empty() || !changeTo(dialog, run, initial)) changeTo(dialog, run, "");
    SetDlgItemText(dialog, kOpenFileNameEdit, ofn.lpstrFile ? ofn.lpstrFile : "");
}

// The full path of a typed name in the system's form, the names as the disk holds them.
std::string systemPath(const std::string& typed, bool* directoryExists)
{
    const auto mapped = resolvePath(typed);
    *directoryExists = false;
    if (!mapped) return {};
    std::string path(1, mapped->drive);
    path += ":";
    for (const std::string& name : mapped->names) path += "\\" + name;
    if (mapped->names.empty()) path += "\\";
    std::error_code ignored;
    *directoryExists = std::filesystem::is_directory(std::filesystem::path(mapped->host).parent_path(), ignored);
    return path;
}

void refuse(HWND dialog, const std::string& typed, const char* why)
{
    const std::string text = typed + "\n" + why;
    char caption[128] = "";
    GetWindowText(dialog, caption, sizeof caption);
    MessageBox(dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

void acceptName(HWND dialog, OpenFileRun& run)
{
    OPENFILENAME& ofn = *run.ofn;
    const std::string typed = controlText(dialog, kOpenFileNameEdit);
    if (typed.empty()) return;
    if (hasWildcard(typed)) {
        const std::size_t split = typed.find_last_of("\\:");
        const std::string mask = split == std::string::npos ? typed : typed.substr(split + 1);
        if (split != std::string::npos && !changeTo(dialog, run, typed.substr(0, split + 1))) {
            MessageBeep(0);
            return;
        }
        run.patterns = mask;
        fillFiles(dialog, run.patterns);
        SetDlgItemText(dialog, kOpenFileNameEdit, mask.c_str());
        return;
    }
    // A directory or a drive: go there.
    std::string probe = typed;
    probe.resize(probe.size() + MAXDIR, '\0');
    if (DlgDirList(dialog, probe.data(), 0, 0, DDL_DIRECTORY | DDL_EXCLUSIVE) && changeTo(dialog, run, "")) {
        SetDlgItemText(dialog, kOpenFileNameEdit, "");
        return;
    }
    bool directoryExists = false;
    const std::string path = systemPath(typed, &directoryExists);
    if (path.empty()) {
        refuse(dialog, typed, "This filename is not valid.");
        return;
    }
    if ((ofn.Flags & OFN_PATHMUSTEXIST) && !directoryExists) {
        refuse(dialog, typed, "Path does not exist.\nPlease verify that the correct path was given.");
        return;
    }
    ffblk block{};
    if ((ofn.Flags & OFN_FILEMUSTEXIST) && findfirst(path.c_str(), &block, FA_NORMAL) != 0) {
        refuse(dialog, typed, "File not found.\nPlease verify that the correct filename was given.");
        return;
    }
    if (path.size() + 1 > ofn.nMaxFile) {
        setCommDlgError(FNERR_BUFFERTOOSMALL);
        run.failed = true;
        EndDialog(dialog, 0);
        return;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    const std::size_t nameStart = path.find_last_of('\\') + 1;
    ofn.nFileOffset = static_cast<UINT>(nameStart);
    const std::size_t dot = path.find('.', nameStart);
    ofn.nFileExtension = static_cast<UINT>(dot == std::string::npos ? path.size() : dot + 1);
    if (ofn.lpstrFileTitle != nullptr && ofn.nMaxFileTitle > 0) {
        const std::string title = path.substr(nameStart).substr(0, ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, title.c_str(), title.size() + 1);
    }
    EndDialog(dialog, 1);
}

void onCommand(HWND dialog, OpenFileRun& run, WORD id, WORD notification)
{
    char buffer[MAXDIR] = "";
    switch (id) {
    case kOpenFileList:
        if (notification == LBN_SELCHANGE || notification == LBN_DBLCLK) {
            DlgDirSelectEx(dialog, buffer, sizeof buffer, kOpenFileList);
            if (buffer[0] != '\0') SetDlgItemText(dialog, kOpenFileNameEdit, buffer);
            if (notification == LBN_DBLCLK) acceptName(dialog, run);
        }
        break;
    case kOpenDirectoryList:
        if (notification == LBN_DBLCLK && DlgDirSelectEx(dialog, buffer, sizeof buffer, kOpenDirectoryList))
            changeTo(dialog, run, buffer);
        break;
    case kOpenDrivesBox:
        if (notification == CBN_SELCHANGE && DlgDirSelectComboBoxEx(dialog, buffer, sizeof buffer, kOpenDrivesBox))
            changeTo(dialog, run, buffer);
        break;
    case kOpenTypesBox:
        if (notification == CBN_SELCHANGE)
            selectFilter(dialog, run, static_cast<int>(SendDlgItemMessage(dialog, kOpenTypesBox, CB_GETCURSEL, 0, 0)));
        break;
    case IDOK: acceptName(dialog, run); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
    }
}

std::vector<DialogItemTemplate> openFileItems()
{
    const DWORD list = LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    return {
        commonItem("File &Name:", -1, "STATIC", SS_LEFT, 8, 8, 88, 8),
        commonItem("", kOpenFileNameEdit, "EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 16, 88, 12),
        commonItem("", kOpenFileList, "LISTBOX", list | WS_HSCROLL, 8, 32, 88, 72),
        commonItem("&Directories:", -1, "STATIC", SS_LEFT, 104, 8, 88, 8),
        commonItem("", kOpenDirectoryText, "STATIC", SS_LEFT | SS_NOPREFIX, 104, 16, 88, 8),
        commonItem("", kOpenDirectoryList, "LISTBOX", list, 104, 32, 88, 72),
        commonItem("List Files of &Type:", -1, "STATIC", SS_LEFT, 8, 112, 88, 8),
        commonItem("", kOpenTypesBox, "COMBOBOX", combo, 8, 120, 88, 64),
        commonItem("Dri&ves:", -1, "STATIC", SS_LEFT, 104, 112, 88, 8),
        commonItem("", kOpenDrivesBox, "COMBOBOX", combo | CBS_SORT, 104, 120, 88, 64),
        commonItem("OK", IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 16, 56, 16),
        commonItem("Cancel", IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 208, 40, 56, 16),
    };
}

}  // namespace

}  // namespace pellam::platform

PLATFORM_API BOOL GetOpenFileName(OPENFILENAME* ofn)
{
    using namespace pellam::platform;
    if (!acceptCommonDialogCall(ofn != nullptr, ofn ? ofn->lStructSize : 0, kOpenFileNameSize,
                                ofn ? ofn->Flags : 0, OFN_ENABLEHOOK, OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))
        return FALSE;
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        setCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    OpenFileRun run;
    run.ofn = ofn;
    run.filters = readFilters(ofn->lpstrFilter);
    const int disk = getdisk();
    char directory[MAXDIR] = "";
    getcurdir(0, directory);
    const BOOL chosen = runCommonDialog("OpenFileName", ofn->lpstrTitle ? ofn->lpstrTitle : "Open", 272, 144,
                                        openFileItems(), ofn->hwndOwner, commonDialogProcedure<OpenFileRun>,
                                        reinterpret_cast<LPARAM>(&run));
    if (ofn->Flags & OFN_NOCHANGEDIR) {
        setdisk(disk);
        const std::string back = std::string("\\") + directory;
        _chdir(back.c_str());
    }
    return chosen && !run.failed ? TRUE : FALSE;
}
