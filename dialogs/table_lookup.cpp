// The table lookup: PLTABLELOOKUP shows one page of a table that the host owns and returns the
// row the user chose; TABLELOOKUPLISTDLG asks the host for pages and rows through the VarStore
// and WM_COMMAND 8888, and takes its answers as WM_COMMAND 991 to 995; LookupKeyHook handles the
// navigation keys; PLSETTABLELOOKUPFONT sets the list font of the following lookups.
#include <cstdint>

#include "frame/dialog_services.h"
#include "frame/list_filling.h"
#include "frame/message_dialogs.h"
#include "frame/module_state.h"
#include "frame/text_argument.h"
#include "frame/var_store.h"
#include "include/pellam.h"
#include "platform/user/controls/scroll_bar_control.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/str.h"
#include "strings/str_tokenizer.h"

namespace {

using pellam::Str;

constexpr int kSearchBox = 101;
constexpr int kChooser = 102;
constexpr int kScrollBar = 103;
constexpr int kList = 105;
constexpr int kFindPrev = 111;
constexpr int kFindNext = 112;
constexpr int kCounter = 113;
constexpr int kViewCurrent = 114;
constexpr int kFirstUserButton = 115;  // 115 to 118
constexpr int kUserButtons = 4;

// The protocol with the host: the request identifier and the five replies.
constexpr WPARAM LookupRequest = 8888;
constexpr WORD ReplyPage = 991;
constexpr WORD ReplyMessage = 992;
constexpr WORD ReplyPrepend = 993;
constexpr WORD ReplyAppend = 994;
constexpr WORD ReplyPosition = 995;

constexpr int kMaxFields = 12;
constexpr int kListWidthUnits = 298;  // the width of list box 105 in the templates
constexpr int kHeaderHeight = 15;
constexpr int kScrollRange = 1000;
constexpr const char* kDefaultFace = "MS Sans Serif";

struct LookupField {
    Str name;
    int16_t widthPercent = 0;
    Str indexName;
    Str label;
    HWND headerWindow = 0;
};

// Always twelve entries; count never exceeds them.
struct LookupFieldTable {
    int16_t count = 0;
    LookupField entries[kMaxFields];
};

struct FontSettings {
    Str faceName{kDefaultFace};
    int16_t pointSize = 8;
    int16_t bold = 1;
};

struct TableLookupState {
    HWND hostWindow = 0;
    HWND dialog = 0;
    HWND scrollBar = 0;
    Str title;
    Str pageText;
    Str sortFieldName;
    Str currentLabel;
    Str lastSearchText;
    int16_t currentRow = -1;
    int32_t recordCount = 0;
    int32_t recordNumber = 0;
    int16_t rowsPerPage = 0;
    HFONT headerFont = 0;
    HFONT listFont = 0;
    HHOOK hook = 0;
    bool ctrlDown = false;
    bool keyboardNext = false;
    // After a row added from the scroll bar, the host's "RecordNo" names that row while the
    // dialog selects row 0: the next ReplyPosition moves it by this many records.
    int32_t positionShift = 0;
    LookupFieldTable* fields = nullptr;  // while a call runs
};

TableLookupState& state()
{
    static TableLookupState s;
    return s;
}

FontSettings& fontSettings()
{
    static FontSettings f;
    return f;
}

int16_t countLineFeeds(const char* text)
{
    int16_t n = 0;
    for (; *text != 0; ++text)
        if (*text == '\n' && n < INT16_MAX) ++n;
    return n;
}

int16_t parseWidth(const Str& column, int16_t count)
{
    if (column.length() == 0) return static_cast<int16_t>(100 / count);
    return static_cast<int16_t>(pellam::VarStore::parseLong(column.text()));
}

// One line per field, columns name, width, index name and label; further columns are ignored.
void buildFieldTable(LookupFieldTable& table, const char* spec)
{
    const int16_t lineFeeds = countLineFeeds(spec);
    table.count = static_cast<int16_t>(lineFeeds >= kMaxFields ? kMaxFields : lineFeeds + 1);
    pellam::StrTokenizer lines(spec, "\n");
    Str line;
    for (int e = 0; e < kMaxFields && lines.nextToken(line); ++e) {
        pellam::StrTokenizer columns(line.text(), "\t");
        columns.skipRuns = false;
        Str column;
        LookupField& field = table.entries[e];
        if (columns.nextToken(column)) field.name = column;
        column = "";
        columns.nextToken(column);
        field.widthPercent = parseWidth(column, table.count);
        if (columns.nextToken(column)) field.indexName = column;
        if (columns.nextToken(column)) field.label = column;
    }
}

bool equalsIgnoreCase(const Str& a, const Str& b)
{
    if (a.length() != b.length()) return false;
    for (int16_t i = 0; i < a.length(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The field whose name (or label) matches, first match; field 1 when none does, and field 0 when
// the table has no field 1.
int sortFieldIndex(const LookupFieldTable& table, const Str& wanted, bool byLabel)
{
    for (int e = 0; e < table.count; ++e) {
        const LookupField& field = table.entries[e];
        if (equalsIgnoreCase(byLabel ? field.label : field.name, wanted)) return e;
    }
    return table.count > 1 ? 1 : 0;
}

// The fields in display order: the sort field first, then the others in table order.
int displayOrder(const LookupFieldTable& table, const Str& sortName, int order[kMaxFields])
{
    int n = 0;
    int first = -1;
    for (int e = 0; e < table.count; ++e)
        if (equalsIgnoreCase(table.entries[e].name, sortName)) {
            first = e;
            break;
        }
    if (first >= 0) order[n++] = first;
    for (int e = 0; e < table.count; ++e)
        if (e != first) order[n++] = e;
    return n;
}

int listWidthPixels(HWND dialog)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, kList), &r);
    return r.right - r.left;
}

// Tab stops and column headers in display order, the list in the list font.
void LayoutColumns(TableLookupState& s)
{
    LookupFieldTable& table = *s.fields;
    const HWND dialog = s.dialog;
    const HWND list = GetDlgItem(dialog, kList);
    int order[kMaxFields];
    const int n = displayOrder(table, s.sortFieldName, order);

    int stops[kMaxFields] = {};
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        sum += table.entries[order[k]].widthPercent * kListWidthUnits / 100.0;
        stops[k] = static_cast<int>(sum);
    }
    SendMessage(list, WM_SETFONT, s.headerFont, 0);
    SendMessage(list, LB_SETTABSTOPS, static_cast<WPARAM>(n > 0 ? n - 1 : 0), reinterpret_cast<LPARAM>(stops));
    SendMessage(list, WM_SETFONT, s.listFont, 1);

    const double scale = listWidthPixels(dialog) / 301.0;
    double x = 10.0 * scale;
    for (int k = 0; k < n; ++k) {
        LookupField& field = table.entries[order[k]];
        if (field.headerWindow != 0) DestroyWindow(field.headerWindow);
        field.headerWindow = CreateWindow("STATIC", field.label.text(), WS_CHILD | WS_VISIBLE, static_cast<int>(x),
                                          static_cast<int>(37.0 * scale),
                                          static_cast<int>(kListWidthUnits * scale - x), kHeaderHeight, dialog,
                                          static_cast<HMENU>(0xFFFF), pellam::moduleState().instance, nullptr);
        SendMessage(field.headerWindow, WM_SETFONT, s.headerFont, 0);
        x += field.widthPercent * kListWidthUnits / 100.0 * scale;
    }
}

// "Line" with every tab-separated piece trimmed of spaces and tabs, joined by single tabs.
Str ReadLookupLine()
{
    const char* line = pellam::getString("Line");
    Str result;
    if (*line == 0) return result;
    pellam::StrTokenizer pieces(line, "\t");
    pieces.skipRuns = false;
    Str piece;
    bool first = true;
    while (pieces.nextToken(piece)) {
        piece.strip(pellam::StripBoth, " \t");
        if (!first) result += '\t';
        result += piece;
        first = false;
    }
    return result;
}

void request(const TableLookupState& s, const char* operation, bool send = false)
{
    pellam::setString("Operation", operation);
    if (send) SendMessage(s.hostWindow, WM_COMMAND, LookupRequest, MAKELONG(s.dialog, 0));
    else PostMessage(s.hostWindow, WM_COMMAND, LookupRequest, MAKELONG(s.dialog, 0));
}

Str chooserText(HWND dialog)
{
    return pellam::ReadItemText(dialog, kChooser);
}

void findFirst(const TableLookupState& s, const char* value)
{
    pellam::setString("LookupKey", chooserText(s.dialog).text());
    pellam::setString("LookupVal", value);
    request(s, "FindFirst");
}

void focusSearchBox(HWND dialog)
{
    SetFocus(GetDlgItem(dialog, kSearchBox));
}

// A local move of the selection: the record number follows it and the counter shows it.
void movedTo(TableLookupState& s, int16_t row)
{
    s.recordNumber += row - s.currentRow;
    s.currentRow = row;
    pellam::setLong("RecordNo", s.recordNumber);
    SendMessage(s.dialog, WM_COMMAND, ReplyPosition, 0);
}

int16_t selectedRow(HWND dialog)
{
    return static_cast<int16_t>(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0));
}

void initDialog(TableLookupState& s, HWND dialog)
{
    pellam::Apply3DLook(dialog);
    pellam::PlaceDialog(dialog);
    s.dialog = dialog;
    LookupFieldTable& table = *s.fields;

    for (int k = 1; k <= kUserButtons; ++k) {
        const Str name = Str("TableLookupUserButton") + Str::fromNumber(static_cast<int16_t>(k));
        const char* caption = pellam::getString(name.text());
        if (*caption == 0) continue;
        SetDlgItemText(dialog, kViewCurrent + k, caption);
        ShowWindow(GetDlgItem(dialog, kViewCurrent + k), SW_SHOW);
    }

    s.lastSearchText = "";
    SetWindowText(dialog, s.title.text());

    for (int e = 0; e < table.count; ++e)
        if (table.entries[e].indexName.length() > 0)
            SendDlgItemMessage(dialog, kChooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(table.entries[e].label.text()));

    const int sortIndex = sortFieldIndex(table, s.sortFieldName, false);
    s.currentLabel = table.entries[sortIndex].label;
    SendDlgItemMessage(dialog, kChooser, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(s.currentLabel.text()));

    LayoutColumns(s);

    RECT listRect{};
    GetWindowRect(GetDlgItem(dialog, kList), &listRect);
    const LRESULT itemHeight = SendDlgItemMessage(dialog, kList, LB_GETITEMHEIGHT, 0, 0);
    s.rowsPerPage = static_cast<int16_t>(itemHeight > 0 ? (listRect.bottom - listRect.top) / itemHeight : 0);
    pellam::setInt("SizeListBox", s.rowsPerPage);

    findFirst(s, pellam::ReadItemText(dialog, kSearchBox).text());

    s.scrollBar = GetDlgItem(dialog, kScrollBar);
    pellam::setLong("NumRecords", 0);
    pellam::setLong("RecordNo", 0);
    s.recordCount = 0;
    s.recordNumber = 0;
    SetScrollRange(s.scrollBar, SB_CTL, 1, kScrollRange, FALSE);
}

void onSearchChange(TableLookupState& s)
{
    const Str text = pellam::ReadItemText(s.dialog, kSearchBox);
    Str value = text;
    int16_t end = value.length();
    while (end > 0 && value[static_cast<int16_t>(end - 1)] == '.') --end;
    value = Str(value.sub(0, end));
    const bool longer = text.length() > s.lastSearchText.length();
    if (value.length() > 0 && (longer || *pellam::getString("AlwaysSearch") != 0)) findFirst(s, value.text());
    s.lastSearchText = text;
}

void onChooserClosed(TableLookupState& s)
{
    const Str text = chooserText(s.dialog);
    if (text == s.currentLabel) return;
    s.currentLabel = text;
    LookupFieldTable& table = *s.fields;
    s.sortFieldName = table.entries[sortFieldIndex(table, text, true)].name;
    LayoutColumns(s);
    SetDlgItemText(s.dialog, kSearchBox, "");
    s.lastSearchText = "";
    pellam::setString("LookupVal", "");
    pellam::setString("LookupKey", s.currentLabel.text());
    request(s, "FindFirst");
}

void onOk(TableLookupState& s)
{
    const pellam::ListSelection chosen = pellam::ReadListSelection(s.dialog, kList);
    if (chosen.index < 0) return;  // no row selected: the dialog stays open
    s.currentRow = chosen.index;
    pellam::ConfirmDialog(s.dialog);
}

void onViewCurrent(TableLookupState& s)
{
    request(s, "ViewCurrent", true);
    pellam::ModuleState& module = pellam::moduleState();
    module.viewOnly = 1;
    module.wideList = 1;
    // The field viewer copies its texts before it runs, so the variable may change meanwhile.
    GETTWOCOLUMNLIST(s.dialog, "Current Record", pellam::getString("CurrentFields"), "", "Field Name\tField Value");
    focusSearchBox(s.dialog);
}

void onUserButton(TableLookupState& s, int k)
{
    const Str operation = Str("UserButton") + Str::fromNumber(static_cast<int16_t>(k));
    EnableWindow(s.dialog, FALSE);
    request(s, operation.text(), true);
    EnableWindow(s.dialog, TRUE);
    SetFocus(s.dialog);
    if (*pellam::getString("UserRedraw") != 0) request(s, "CurrentPage");
    pellam::setString("UserRedraw", "");
}

void onReplyPage(TableLookupState& s)
{
    SendDlgItemMessage(s.dialog, kList, LB_RESETCONTENT, 0, 0);
    s.pageText = ReadLookupLine();
    pellam::FillList(s.dialog, pellam::moduleState().sortType, s.pageText.text(), kList, LB_ADDSTRING, 0, "");
    SendDlgItemMessage(s.dialog, kList, LB_SETCURSEL, 0, 0);
    s.currentRow = 0;
    s.positionShift = 0;
    focusSearchBox(s.dialog);
}

void onReplyRow(TableLookupState& s, bool append)
{
    const Str row = ReadLookupLine();
    const HWND list = GetDlgItem(s.dialog, kList);
    int16_t select = 0;
    if (append) {
        SendMessage(list, LB_DELETESTRING, 0, 0);
        const LRESULT added = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.text()));
        if (s.keyboardNext) select = static_cast<int16_t>(s.rowsPerPage - 1);
        // The host names the added row's record; from the scroll bar row 0 is selected instead.
        else s.positionShift = -static_cast<int32_t>(added > 0 ? added : 0);
    } else {
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(s.rowsPerPage - 1), 0);
        SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(row.text()));
    }
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    s.currentRow = select;
}

void onReplyPosition(TableLookupState& s)
{
    s.recordCount = pellam::getLong("NumRecords");
    s.recordNumber = pellam::getLong("RecordNo");
    if (s.positionShift != 0) {
        s.recordNumber += s.positionShift;
        s.positionShift = 0;
        pellam::setLong("RecordNo", s.recordNumber);
    }
    // Wider than 32 bits in between, so that large tables do not overflow; an empty table puts
    // the thumb at the top.
    int position = 1;
    if (s.recordCount > 0)
        position = static_cast<int>(static_cast<int64_t>(s.recordNumber) * kScrollRange / s.recordCount);
    SetScrollPos(s.scrollBar, SB_CTL, position, TRUE);
    const Str counter = Str("Record ") + Str::fromNumber(s.recordNumber) + Str(" of ") + Str::fromNumber(s.recordCount);
    SetDlgItemText(s.dialog, kCounter, counter.text());
}

void onScroll(TableLookupState& s, WPARAM code, LPARAM lParam)
{
    switch (code) {
    case SB_LINEUP: request(s, "PriorRecord"); break;
    case SB_LINEDOWN:
        s.keyboardNext = false;
        request(s, "NextRecord");
        break;
    case SB_PAGEUP: request(s, "PriorPage"); break;
    case SB_PAGEDOWN: request(s, "NextPage"); break;
    case SB_THUMBPOSITION: {
        const uint16_t thumb = LOWORD(lParam);
        int32_t record = static_cast<int32_t>(static_cast<int64_t>(s.recordCount) * thumb / kScrollRange);
        if (record == 0) record = 1;
        s.recordNumber = record;
        pellam::setLong("RecordNo", record);
        pellam::setLong("TopRecord", record);
        request(s, "SetNewTop");
        break;
    }
    default: break;
    }
}

BOOL onCommand(TableLookupState& s, WORD id, WORD notification)
{
    switch (id) {
    case IDOK: onOk(s); return 1;
    case IDCANCEL:
        s.currentRow = -1;
        EndDialog(s.dialog, 0);
        return 1;
    case kSearchBox:
        if (notification == EN_CHANGE) onSearchChange(s);
        return 0;
    case kChooser:
        if (notification == CBN_SELCHANGE && !(chooserText(s.dialog) == s.currentLabel))
            SendDlgItemMessage(s.dialog, kChooser, CB_SHOWDROPDOWN, TRUE, 0);
        else if (notification == CBN_CLOSEUP) onChooserClosed(s);
        return 0;
    case kList:
        if (notification == LBN_SELCHANGE) {
            const int16_t row = selectedRow(s.dialog);
            if (row >= 0) {
                movedTo(s, row);
                focusSearchBox(s.dialog);
            }
        } else if (notification == LBN_DBLCLK) {
            onOk(s);
        }
        return 0;
    case kFindPrev: request(s, "FindPrevMatch"); return 1;
    case kFindNext: request(s, "FindNextMatch"); return 1;
    case kViewCurrent: onViewCurrent(s); return 1;
    case ReplyPage: onReplyPage(s); return 1;
    case ReplyMessage:
        pellam::ShowAttention(s.dialog, pellam::getString("Title"), pellam::getString("Line"));
        return 1;
    case ReplyPrepend: onReplyRow(s, false); return 1;
    case ReplyAppend: onReplyRow(s, true); return 1;
    case ReplyPosition: onReplyPosition(s); return 1;
    default:
        if (id >= kFirstUserButton && id < kFirstUserButton + kUserButtons) {
            onUserButton(s, id - kFirstUserButton + 1);
            return 1;
        }
        return 0;
    }
}

// Whether the window is the dialog or one of its controls (a dialog it owns is not).
bool belongsToLookup(HWND window, HWND dialog)
{
    for (HWND w = window; w != 0; w = GetParent(w)) {
        if (w == dialog) return true;
        if ((static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & WS_CHILD) == 0) return false;
    }
    return false;
}

// Down on a row: the next row locally, or at the last row of the page the next record from the
// host. Up likewise.
void keyDown(TableLookupState& s)
{
    const int16_t sel = selectedRow(s.dialog);
    if (sel < s.rowsPerPage - 1) {
        const int16_t next = static_cast<int16_t>(sel + 1);
        if (SendDlgItemMessage(s.dialog, kList, LB_SETCURSEL, static_cast<WPARAM>(next), 0) != LB_ERR) movedTo(s, next);
        return;
    }
    s.keyboardNext = true;
    request(s, "NextRecord");
}

void keyUp(TableLookupState& s)
{
    const int16_t sel = selectedRow(s.dialog);
    if (sel > 0) {
        const int16_t previous = static_cast<int16_t>(sel - 1);
        if (SendDlgItemMessage(s.dialog, kList, LB_SETCURSEL, static_cast<WPARAM>(previous), 0) != LB_ERR)
            movedTo(s, previous);
        return;
    }
    request(s, "PriorRecord");
}

// True when the key was handled here.
bool lookupKey(TableLookupState& s, WPARAM key)
{
    const HWND dialog = s.dialog;
    const HWND chooser = GetDlgItem(dialog, kChooser);
    if (SendMessage(chooser, CB_GETDROPPEDSTATE, 0, 0) != 0) {
        if (key == VK_RETURN) {
            SendMessage(chooser, CB_SHOWDROPDOWN, FALSE, 0);
            return true;
        }
        if (key == VK_ESCAPE) {
            SendMessage(chooser, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.currentLabel.text()));
            SendMessage(chooser, CB_SHOWDROPDOWN, FALSE, 0);
            return true;
        }
        return false;
    }
    if (GetFocus() == chooser && key == VK_DOWN) {
        SendMessage(chooser, CB_SHOWDROPDOWN, TRUE, 0);
        return true;
    }
    switch (key) {
    case VK_END:
        if (!s.ctrlDown) return false;
        request(s, "LastPage");
        return true;
    case VK_HOME:
        if (!s.ctrlDown) return false;
        request(s, "FirstPage");
        return true;
    case VK_PRIOR: request(s, "PriorPage"); return true;
    case VK_NEXT: request(s, "NextPage"); return true;
    case VK_DOWN: keyDown(s); return true;
    case VK_UP: keyUp(s); return true;
    default: return false;
    }
}

// The keyboard of the lookup. Ctrl is followed in every dialog; keys are taken only from the
// lookup dialog itself, so that a dialog it opens (View Current, a message) keeps its own keys.
LRESULT LookupKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    TableLookupState& s = state();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code < 0 || msg == nullptr || s.dialog == 0 || s.fields == nullptr)
        return CallNextHookEx(s.hook, code, wParam, lParam);
    if (msg->message == WM_KEYUP && msg->wParam == VK_CONTROL) s.ctrlDown = false;
    if (msg->message != WM_KEYDOWN) return CallNextHookEx(s.hook, code, wParam, lParam);
    if (msg->wParam == VK_CONTROL) s.ctrlDown = true;
    if (belongsToLookup(msg->hwnd, s.dialog) && lookupKey(s, msg->wParam)) return 1;
    return CallNextHookEx(s.hook, code, wParam, lParam);
}

const char* chooseTemplate()
{
    const auto caption = [](int k) {
        const Str name = Str("TableLookupUserButton") + Str::fromNumber(static_cast<int16_t>(k));
        return *pellam::getString(name.text()) != 0;
    };
    if (caption(4)) return "TABLELOOKUPUSER4";
    if (Str(pellam::getString("TableLookupNoDetail")) == Str("1")) return caption(1) ? "TABLELOOKUPUSER" : "TABLELOOKUP";
    if (caption(1)) return caption(3) ? "TABLELOOKUPUSERDETAIL3" : "TABLELOOKUPUSERDETAIL";
    return "TABLELOOKUPDETAIL";
}

HFONT createFont(const char* face, int16_t points, int weight)
{
    const int height = -static_cast<int>(points * 1.33);
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
}

}  // namespace

PELLAM_EXPORT int16_t PLTABLELOOKUP(HWND hostWindow, const char* title, const char* initialPage, const char* fieldSpec,
                                    const char* sortField)
{
    TableLookupState& s = state();
    // One lookup at a time: a call made while one runs (from a host's answer) shows nothing.
    if (s.fields != nullptr) return -1;
    s.hostWindow = hostWindow;
    s.title = pellam::orEmpty(title);
    s.pageText = pellam::orEmpty(initialPage);

    LookupFieldTable table;
    buildFieldTable(table, pellam::orEmpty(fieldSpec));
    s.fields = &table;

    s.sortFieldName = pellam::orEmpty(sortField);
    s.sortFieldName.setCaseSensitive(0);
    s.ctrlDown = false;
    s.keyboardNext = false;
    s.positionShift = 0;
    s.currentRow = -1;

    const char* templateName = chooseTemplate();
    pellam::ModuleState& module = pellam::moduleState();
    const FARPROC hookThunk = MakeProcInstance(reinterpret_cast<FARPROC>(LookupKeyHook), module.instance);
    s.hook = SetWindowsHookEx(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(hookThunk), module.instance, 0);

    FontSettings& font = fontSettings();
    s.headerFont = createFont(kDefaultFace, 8, 700);
    s.listFont = createFont(font.faceName.text(), font.pointSize, font.bold != 0 ? 700 : 400);

    // A dialog that could not be made, or that the platform ended, chose no row.
    if (!pellam::RunConfirmed(templateName, hostWindow, TABLELOOKUPLISTDLG)) s.currentRow = -1;

    if (s.headerFont != 0) DeleteObject(s.headerFont);
    if (s.listFont != 0) DeleteObject(s.listFont);
    s.headerFont = 0;
    s.listFont = 0;
    if (s.hook != 0) UnhookWindowsHookEx(s.hook);
    s.hook = 0;
    FreeProcInstance(hookThunk);

    module.sortType = 1;
    module.wideList = 0;

    s.fields = nullptr;
    s.dialog = 0;
    s.scrollBar = 0;
    s.title = "";
    s.pageText = "";
    s.sortFieldName = "";
    s.currentLabel = "";
    s.lastSearchText = "";
    font.faceName = kDefaultFace;
    pellam::setString("TableLookupNoDetail", "");
    for (int k = 1; k <= kUserButtons; ++k) {
        const Str name = Str("TableLookupUserButton") + Str::fromNumber(static_cast<int16_t>(k));
        pellam::setString(name.text(), "");
    }
    pellam::setString("AlwaysSearch", "");
    return s.currentRow;
}

PELLAM_EXPORT void PLSETTABLELOOKUPFONT(const char* faceName, int16_t pointSize, int16_t bold)
{
    FontSettings& font = fontSettings();
    font.faceName = pellam::orEmpty(faceName);
    font.pointSize = pointSize;
    font.bold = bold;
}

PELLAM_EXPORT BOOL TABLELOOKUPLISTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    TableLookupState& s = state();
    if (s.fields == nullptr) return 0;  // no lookup runs
    switch (message) {
    case WM_INITDIALOG:
        initDialog(s, dialog);
        return 1;
    case WM_COMMAND:
        if (dialog != s.dialog) return 0;
        return onCommand(s, LOWORD(wParam), HIWORD(lParam));
    case WM_VSCROLL:
        if (dialog != s.dialog || static_cast<HWND>(HIWORD(lParam)) != s.scrollBar) return 0;
        onScroll(s, wParam, lParam);
        return 1;
    default:
        return 0;
    }
}
