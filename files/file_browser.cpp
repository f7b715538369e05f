// The file browser dialog: opening, the control events, OK's decision and result, and Cancel.
#include "files/file_browser.h"

#include <string>
#include <vector>

#include "files/alias_list.h"
#include "files/alias_table.h"
#include "files/browser_navigation.h"
#include "files/browser_state.h"
#include "files/project_folder.h"
#include "files/split_path.h"
#include "frame/dialog_services.h"
#include "frame/module_state.h"
#include "frame/text_argument.h"
#include "platform/user/dlg_dir.h"
#include "platform/user/win_help.h"
#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace pellam {

namespace {

// Shows a modal file browser and returns the chosen paths as text. runFileBrowser works out the
// start path, fills the alias and filter tables, installs the F1 hook and runs the dialog;
// openBrowser then fills the controls, and onCommand passes their events to the handlers. OK goes
// through mayClose, which either acts on the typed text and keeps the dialog open or lets
// acceptChoice build the result. These functions share the records behind browserCall() and
// browserState(), which outlive the dialog and supply the next call's defaults, so one browser
// must end before another starts.
constexpr int kEditLimit = 80;
constexpr int kEditReadSize = 128;  // GetDlgItemText: at most 127 characters
constexpr int kMaxSelections = 300;
constexpr const char* kHelpKeyword = "File Browser";

LPARAM textParam(const char* text) { return reinterpret_cast<LPARAM>(text); }

bool hasWildcard(const Str& text) { return text.find("*") >= 0 || text.find("?") >= 0; }

const char* templateFor(BrowserKind kind)
{
    if (kind.aliases) return kind.multiple ? "GETOPEN_FILENAMES" : "GETOPEN_FILENAME";
    return kind.multiple ? "GETOPEN_FILENAMESW" : "GETOPEN_FILENAMEW";
}

Str editText(HWND dialog)
{
    char buffer[kEditReadSize] = "";
    GetDlgItemText(dialog, kFileNameEdit, buffer, sizeof buffer);
    return Str(buffer);
}

void selectWholeEdit(HWND dialog)
{
    // The low word is the start and the high word the end; 0 and -1 select the whole text, so the
    // next key typed replaces it.
    SendDlgItemMessage(dialog, kFileNameEdit, EM_SETSEL, 0, MAKELPARAM(0, static_cast<WORD>(-1)));
}

void showControl(HWND dialog, int id, bool show)
{
    // A control that the template lacks is skipped, which lets the same calls serve templates with
    // different controls.
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void enableControl(HWND dialog, int id, bool enable)
{
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

int16_t selectedIndex(HWND dialog, int comboId)
{
    return static_cast<int16_t>(SendDlgItemMessage(dialog, comboId, CB_GETCURSEL, 0, 0));
}

void openDropDown(HWND dialog, int comboId, bool open)
{
    SendDlgItemMessage(dialog, comboId, CB_SHOWDROPDOWN, open ? TRUE : FALSE, 0);
}

// Runs for messages taken in while the dialog is modal and turns F1 into the Help button's
// command, so key and button share one path in onCommand. Nothing is posted before openBrowser has
// set hookDialog or when no help file is set, and every message goes on to the next hook.
LRESULT helpKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    BrowserCall& call = browserCall();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_F1 &&
        !call.helpFile.isEmpty() && call.hookDialog != 0)
        PostMessage(call.hookDialog, WM_COMMAND, kHelpButton, 0);
    return CallNextHookEx(call.hook, code, wParam, lParam);
}

void openBrowser(HWND dialog)
{
    BrowserState& state = browserState();
    BrowserCall& call = browserCall();
    Apply3DLook(dialog);
    state.dialog = dialog;
    state.pattern = "";
    SetWindowText(dialog, state.title.text());
    SendDlgItemMessage(dialog, kFileNameEdit, EM_LIMITTEXT, kEditLimit, 0);

    char noPath[4] = "";
    DlgDirListComboBox(dialog, noPath, kDrivesBox, kDirectoryText, DDL_DRIVES | DDL_EXCLUSIVE);

    if (call.aliases != 0) {
        const AliasTable& aliases = aliasTable();
        // The names go in by table order because onAliasesBox uses the box's index directly as a
        // table index; a sorted box would pick the wrong alias.
        for (int16_t i = 0; i < aliases.count; ++i)
            SendDlgItemMessage(dialog, kAliasesBox, CB_ADDSTRING, 0, textParam(aliases.entries[i].name.text()));
    }
    const FilterTable& filters = filterTable();
    // The same holds here: onTypesBox stores the box's index as filterIndex.
    for (int16_t i = 0; i < filters.count; ++i)
        SendDlgItemMessage(dialog, kTypesBox, CB_ADDSTRING, 0, textParam(filters.entries[i].name.text()));
    SendDlgItemMessage(dialog, kTypesBox, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       textParam(filters.at(state.filterIndex).name.text()));

    // No alias is current yet, so picking even the first one, index 0, counts as a change.
    state.aliasIndex = -1;
    Navigate(call.startPath);

    call.pending = 1;
    PlaceDialog(dialog);
    call.hookDialog = dialog;
    if (!call.helpFile.isEmpty()) showControl(dialog, kHelpButton, true);
    const FolderState& folders = folderState();
    if (folders.foldersEnabled != 0) {
        showControl(dialog, kProjectCheck, true);
        showControl(dialog, kProjectFrame, true);
        SetCheck(dialog, kProjectCheck, static_cast<WPARAM>(folders.folderFlag));
    }
    enableControl(dialog, kProjectCheck, folders.foldersEnabled != 0);
    enableControl(dialog, kProjectFrame, folders.foldersEnabled != 0);
}

// Whether OK may close the dialog; otherwise it has done what the typed text asks.
bool mayClose(HWND dialog)
{
    BrowserState& state = browserState();
    char selected[kEditReadSize] = "";
    // A directory highlighted in the list comes first: OK enters it and the typed text is not
    // looked at.
    if (DlgDirSelect(dialog, selected, kDirectoryList) && state.directory.compare(selected) != 0) {
        EnterSelectedDirectory();
        return false;
    }
    const Str typed = editText(dialog);
    if (std::string_view(typed.text()) == state.pattern.text()) return false;
    if (!Navigate(typed) && !hasWildcard(typed)) {
        MessageBeep(0);
        return false;
    }
    // The edit is read again, so that what Navigate left there is judged and not the text typed
    // before.
    const Str resolved = ResolveAlias(editText(dialog));
    // A pattern never closes the dialog. It selects the file type whose whole pattern text is
    // equal to it: "*.txt" finds an entry "*.txt" but not "*.txt,*.db", and without a match
    // filterIndex is -1 and the box is cleared.
    if (hasWildcard(resolved)) {
        const FilterTable& filters = filterTable();
        state.filterIndex = -1;
        for (int16_t i = 0; i < filters.count; ++i)
            if (std::string_view(filters.entries[i].patterns.text()) == resolved.text()) {
                state.filterIndex = i;
                break;
            }
        if (state.filterIndex >= 0)
            SendDlgItemMessage(dialog, kTypesBox, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               textParam(filters.entries[state.filterIndex].name.text()));
        else
            SendDlgItemMessage(dialog, kTypesBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        selectWholeEdit(dialog);
        return false;
    }
    if (!ordinaryFileMatches(resolved.text())) {
        selectWholeEdit(dialog);
        return false;
    }
    return true;
}

void appendWithDirectory(Str& result, const char* name, const Str& directoryPath)
{
    // A colon means the name already carries a drive or an alias; other names get the directory
    // path put directly in front, with no separator added here.
    if (std::string_view(name).find(':') == std::string_view::npos) result << directoryPath;
    result << name;
}

Str chosenPaths(HWND dialog)
{
    const Str directoryPath = browserState().directoryPath();
    Str result;
    const LRESULT count = SendDlgItemMessage(dialog, kFileList, LB_GETSELCOUNT, 0, 0);
    // A list with single selection answers LB_ERR, which is negative, so it lands here too, as
    // does a name typed with nothing selected; the edit text is then the choice.
    if (count <= 1) {
        appendWithDirectory(result, editText(dialog).text(), directoryPath);
        return result;
    }
    std::vector<int> items(kMaxSelections);
    const LRESULT taken =
        SendDlgItemMessage(dialog, kFileList, LB_GETSELITEMS, kMaxSelections, reinterpret_cast<LPARAM>(items.data()));
    for (LRESULT i = 0; i < taken; ++i) {
        const LRESULT length = SendDlgItemMessage(dialog, kFileList, LB_GETTEXTLEN, items[i], 0);
        if (length < 0) continue;
        std::string name(static_cast<std::size_t>(length) + 1, '\0');
        SendDlgItemMessage(dialog, kFileList, LB_GETTEXT, items[i], reinterpret_cast<LPARAM>(name.data()));
        if (i > 0) result << "\n";
        appendWithDirectory(result, name.c_str(), directoryPath);
    }
    return result;
}

// Every "\\" becomes one "\", scanning from the left.
Str foldDoubleBackslashes(const Str& text)
{
    std::string folded;
    const std::string_view source(text.text());
    for (std::size_t i = 0; i < source.size(); ++i) {
        folded += source[i];
        // The second of a pair is skipped for good, so three in a row leave two and four also
        // leave two.
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '\\') ++i;
    }
    return Str(folded.c_str());
}

void acceptChoice(HWND dialog)
{
    BrowserCall& call = browserCall();
    BrowserState& state = browserState();
    // Closing an open list sends CBN_CLOSEUP, so a choice still pending in it is carried out
    // before mayClose reads the controls.
    openDropDown(dialog, kDrivesBox, false);
    if (call.aliases != 0) openDropDown(dialog, kAliasesBox, false);
    openDropDown(dialog, kTypesBox, false);
    call.result = "";
    if (!mayClose(dialog)) return;
    call.result = foldDoubleBackslashes(chosenPaths(dialog));
    ConfirmDialog(dialog);
    // The next call without an initial path starts at this alias. When none is selected, the
    // earlier lastAlias stays.
    if (call.aliases != 0 && state.aliasIndex >= 0) {
        const LRESULT length = SendDlgItemMessage(dialog, kAliasesBox, CB_GETLBTEXTLEN, state.aliasIndex, 0);
        if (length >= 0) {
            std::string name(static_cast<std::size_t>(length) + 1, '\0');
            SendDlgItemMessage(dialog, kAliasesBox, CB_GETLBTEXT, state.aliasIndex, reinterpret_cast<LPARAM>(name.data()));
            call.lastAlias = name.c_str();
        }
    }
}

// What Cancel leaves, and so every dialog that was not confirmed.
void resetAfterCancel()
{
    BrowserCall& call = browserCall();
    BrowserState& state = browserState();
    call.result = "";
    call.lastAlias = "";
    // With lastAlias and drive both empty, the next call without an initial path falls through to
    // startPath, where this one began.
    state.directory = "";
    state.drive = "";
}

void onDrivesBox(HWND dialog, WORD notification)
{
    char drive[kEditReadSize] = "";
    const BrowserState& state = browserState();
    // A new selection only opens the list again; the move to the drive waits for CBN_CLOSEUP, so
    // stepping through the list with the arrow keys does not change drives at each step.
    if (notification == CBN_SELCHANGE) {
        DlgDirSelectComboBox(dialog, drive, kDrivesBox);
        if (drive[0] != '\0' && state.drive.compare(drive) != 0) openDropDown(dialog, kDrivesBox, true);
    } else if (notification == CBN_CLOSEUP) {
        DlgDirSelectComboBox(dialog, drive, kDrivesBox);
        if (drive[0] == '\0') openDropDown(dialog, kDrivesBox, true);
        else if (state.drive.compare(drive) != 0) Navigate(Str(drive));
    }
}

void onTypesBox(HWND dialog, WORD notification)
{
    BrowserState& state = browserState();
    const int16_t index = selectedIndex(dialog, kTypesBox);
    // Closing the list on the type already in use must not overwrite a name in the edit.
    if (index == state.filterIndex) return;
    if (notification == CBN_SELCHANGE) {
        openDropDown(dialog, kTypesBox, true);
    } else if (notification == CBN_CLOSEUP) {
        state.filterIndex = index;
        state.pattern = filterTable().at(index).patterns;
        SetDlgItemText(dialog, kFileNameEdit, state.pattern.text());
        FillFileList(state.pattern);
    }
}

void onAliasesBox(HWND dialog, WORD notification)
{
    BrowserState& state = browserState();
    const int16_t index = selectedIndex(dialog, kAliasesBox);
    if (index == state.aliasIndex) return;
    if (notification == CBN_SELCHANGE) {
        openDropDown(dialog, kAliasesBox, true);
    } else if (notification == CBN_CLOSEUP && index >= 0 && index < aliasTable().count) {
        state.aliasIndex = index;
        Navigate(aliasTable().entries[index].name);
    }
}

void onFileList(HWND dialog, WORD notification)
{
    if (notification != LBN_SELCHANGE && notification != LBN_DBLCLK) return;
    char name[kEditReadSize] = "";
    DlgDirSelect(dialog, name, kFileList);
    // The edit is filled before IDOK is sent because mayClose reads the name from there.
    SetDlgItemText(dialog, kFileNameEdit, name);
    if (notification == LBN_DBLCLK) SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

void onCommand(HWND dialog, WORD id, WORD notification)
{
    switch (id) {
    case kFileNameEdit:
        if (notification == EN_SETFOCUS) {
            // Index -1 addresses every item: all files are deselected, so chosenPaths takes the
            // name in the edit.
            SendDlgItemMessage(dialog, kFileList, LB_SETSEL, FALSE, -1);
            ApplyPreselection();
        } else if (notification == EN_CHANGE) {
            const LRESULT length = SendDlgItemMessage(dialog, kFileNameEdit, WM_GETTEXTLENGTH, 0, 0);
            enableControl(dialog, IDOK, length > 0);
        }
        break;
    case kFileList: onFileList(dialog, notification); break;
    case kDirectoryList:
        // The highlight goes when the list loses the focus. Clicking OK therefore judges the edit
        // text, while Enter pressed in the list finds the directory still selected and mayClose
        // enters it.
        if (notification == LBN_DBLCLK) EnterSelectedDirectory();
        else if (notification == LBN_KILLFOCUS)
            SendDlgItemMessage(dialog, kDirectoryList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        break;
    case kDrivesBox: onDrivesBox(dialog, notification); break;
    case kTypesBox: onTypesBox(dialog, notification); break;
    case kAliasesBox:
        if (browserCall().aliases != 0) onAliasesBox(dialog, notification);
        break;
    case kProjectCheck:
        if (notification == BN_CLICKED && folderState().foldersEnabled != 0) {
            folderState().folderFlag = static_cast<int16_t>(GetCheck(dialog, kProjectCheck));
            Navigate(browserState().drive);
        }
        break;
    case kHelpButton:
        WinHelp(dialog, browserCall().helpFile.text(), HELP_KEY, textParam(kHelpKeyword));
        break;
    case IDOK: acceptChoice(dialog); break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        resetAfterCancel();
        break;
    default: break;
    }
}

}  // namespace

BOOL fileBrowserProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        openBrowser(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    // The control's id is in wParam and the notification in the high word of lParam; commands sent
    // here with lParam 0, such as IDOK after a double-click, carry notification 0.
    onCommand(dialog, LOWORD(wParam), HIWORD(lParam));
    return 1;
}

const char* runFileBrowser(BrowserKind kind, HWND parent, const char* initialPath, const char* preselection,
                           const char* filterList)
{
    BrowserCall& call = browserCall();
    BrowserState& state = browserState();
    // Copied before any buffer is written: the caller may pass back an earlier result.
    const Str initial(orEmpty(initialPath));
    const Str names(orEmpty(preselection));
    const std::string filters(orEmpty(filterList));

    call.preselection = names;
    Str start;
    // The first text that is not empty wins: the argument, the alias last accepted, the last
    // directory, the previous start, and finally the fixed alias.
    if (!initial.isEmpty()) start = initial;
    else if (!call.lastAlias.isEmpty()) start = call.lastAlias;
    else if (!state.drive.isEmpty()) start = state.directoryPath();
    else if (!call.startPath.isEmpty()) start = call.startPath;
    else start = ":work:";
    call.startPath = start;

    call.multipleSelection = kind.multiple ? 1 : 0;
    call.aliases = kind.aliases ? 1 : 0;
    if (kind.aliases) FillAliasTable(ReadAliasList());
    filterTable().fill(filters.c_str());

    call.hook = SetWindowsHookEx(WH_MSGFILTER, helpKeyHook, moduleState().instance, 0);
    const bool confirmed = RunConfirmed(templateFor(kind), parent, fileBrowserProcedure);
    if (call.hook != 0) UnhookWindowsHookEx(call.hook);
    call.hook = 0;
    call.hookDialog = 0;
    state.dialog = 0;
    if (!confirmed) resetAfterCancel();
    call.result.toLower();
    return call.result.text();
}

}  // namespace pellam
