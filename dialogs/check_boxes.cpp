// The check-box dialog: PLGETCHECKBOXES shows labelled check boxes fourteen to a page and returns
// every label with its final state; GETPROPDIALOG is its dialog procedure.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame/dialog_services.h"
#include "frame/text_argument.h"
#include "frame/list_text.h"
#include "frame/module_state.h"
#include "include/pellam.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/str.h"

namespace {

using pellam::Str;

constexpr int kBoxesPerPage = 14;
constexpr int kFirstBox = 201;  // check boxes 201 to 214
constexpr int kNextButton = 101;
constexpr int kPrevButton = 102;
constexpr int kSelectAllButton = 104;
constexpr int kUnselectAllButton = 105;

// The labels and states of one call, from the export's start to the dialog's end.
struct CheckBoxList {
    int16_t count = 0;
    int16_t page = 0;
    HWND dialog = 0;
    std::vector<Str> labels;
    std::vector<int16_t> states;
};

struct CheckBoxState {
    HWND dialog = 0;  // the open dialog, for the key hook
    Str title;
    Str items;
    Str result;  // the text PLGETCHECKBOXES returns
    int16_t cancelled = 0;
    HHOOK keyHook = 0;
    CheckBoxList* list = nullptr;  // while a call runs
};

CheckBoxState& state()
{
    static CheckBoxState s;
    return s;
}


int16_t countLineFeeds(const Str& text)
{
    int16_t n = 0;
    for (int16_t i = 0; i < text.length(); ++i)
        if (text[i] == '\n') ++n;
    return n;
}

int16_t pageCount(const CheckBoxList& list)
{
    return list.count > 0 ? static_cast<int16_t>((list.count - 1) / kBoxesPerPage + 1) : 1;
}

// Each item is a label, a comma and a state: the label is what comes before the last comma, and
// the item is checked when its last character is "1". Without a comma: no label, unchecked.
void readItems(CheckBoxList& list, const Str& items)
{
    pellam::ListTextReader reader(items.text());
    Str item;
    while (list.count < static_cast<int16_t>(list.labels.size()) && reader.next(item)) {
        const int16_t e = list.count++;
        const int16_t comma = item.rfind(",");
        if (comma < 0) continue;
        list.labels[e] = Str(item.sub(0, comma));
        list.states[e] = item[static_cast<int16_t>(item.length() - 1)] == '1' ? 1 : 0;
    }
}

// Copies the check states of the page shown into the list.
void storePage(CheckBoxList& list)
{
    for (int j = 0; j < kBoxesPerPage; ++j) {
        const int e = list.page * kBoxesPerPage + j;
        if (e >= list.count) break;
        list.states[e] = static_cast<int16_t>(pellam::GetCheck(list.dialog, kFirstBox + j));
    }
}

void showPage(CheckBoxList& list)
{
    pellam::WaitCursorOn();
    const HWND dialog = list.dialog;
    ShowWindow(GetDlgItem(dialog, kPrevButton), list.page > 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, kNextButton), list.page < pageCount(list) - 1 ? SW_SHOW : SW_HIDE);
    for (int j = 0; j < kBoxesPerPage; ++j) {
        const int e = list.page * kBoxesPerPage + j;
        const HWND box = GetDlgItem(dialog, kFirstBox + j);
        if (e < list.count) {
            SetWindowText(box, list.labels[e].text());
            pellam::SetCheck(dialog, kFirstBox + j, static_cast<WPARAM>(list.states[e]));
            ShowWindow(box, SW_SHOW);
        } else {
            ShowWindow(box, SW_HIDE);
        }
    }
    pellam::WaitCursorOff();
}

void nextPage(CheckBoxList& list)
{
    storePage(list);
    if (list.page >= pageCount(list) - 1) return;
    ++list.page;
    showPage(list);
}

void previousPage(CheckBoxList& list)
{
    storePage(list);
    if (list.page == 0) return;
    --list.page;
    showPage(list);
}

// Select All and Unselect All: every item, on every page, and all fourteen boxes.
void setAll(CheckBoxList& list, int16_t checked)
{
    for (int16_t e = 0; e < list.count; ++e) list.states[e] = checked;
    for (int j = 0; j < kBoxesPerPage; ++j)
        pellam::SetCheck(list.dialog, kFirstBox + j, static_cast<WPARAM>(checked));
}

// One line per item: label, ",", 1 or 0; lines joined by "\n".
void buildResult(const CheckBoxList& list, Str& result)
{
    result = "";
    for (int16_t e = 0; e < list.count; ++e) {
        if (e > 0) result += '\n';
        result += list.labels[e];
        result += ',';
        result += list.states[e] ? '1' : '0';
    }
}

// While the dialog is open, Page Up and Page Down page back and forward as Prev and Next do.
LRESULT keyHook(int code, WPARAM wParam, LPARAM lParam)
{
    CheckBoxState& s = state();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg != nullptr && s.dialog != 0 && msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_PRIOR) PostMessage(s.dialog, WM_COMMAND, kPrevButton, 0);
        else if (msg->wParam == VK_NEXT) PostMessage(s.dialog, WM_COMMAND, kNextButton, 0);
    }
    return CallNextHookEx(s.keyHook, code, wParam, lParam);
}

}  // namespace

PELLAM_EXPORT const char* PLGETCHECKBOXES(HWND parent, const char* title, const char* items)
{
    CheckBoxState& s = state();
    s.title = pellam::orEmpty(title);
    s.items = pellam::orEmpty(items);

    CheckBoxList list;
    const size_t room = static_cast<size_t>(countLineFeeds(s.items)) + 1;
    list.labels.resize(room);
    list.states.resize(room, 0);
    s.list = &list;

    pellam::ModuleState& module = pellam::moduleState();
    const char* templateName = module.wideList ? "CHECKBOXESWIDE" : "CHECKBOXES";

    s.keyHook = SetWindowsHookEx(WH_MSGFILTER, keyHook, module.instance, 0);
    // Only OK counts: a dialog that could not be made, or that ended some other way, gives "*"
    // rather than the states of an earlier call as if they were this list's.
    s.cancelled = pellam::RunConfirmed(templateName, parent, GETPROPDIALOG) ? 0 : 1;
    if (s.keyHook != 0) UnhookWindowsHookEx(s.keyHook);
    s.keyHook = 0;
    s.dialog = 0;

    s.list = nullptr;
    if (s.cancelled) s.result = "*";

    module.sortType = 1;
    module.wideList = 0;
    return s.result.text();
}

PELLAM_EXPORT BOOL GETPROPDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    CheckBoxState& s = state();
    switch (message) {
    case WM_INITDIALOG:
        s.dialog = dialog;
        pellam::OpenDialogPlacedFirst(dialog, [&] {
            SetWindowText(dialog, s.title.text());
            if (s.list == nullptr) return;
            s.list->dialog = dialog;
            readItems(*s.list, s.items);
            s.list->page = 0;
            showPage(*s.list);
        });
        return 1;
    case WM_COMMAND:
        if (s.list == nullptr) return 0;
        switch (wParam) {
        case IDOK:
            pellam::WaitCursorOn();
            storePage(*s.list);
            buildResult(*s.list, s.result);
            s.cancelled = 0;
            pellam::WaitCursorOff();
            pellam::ConfirmDialog(dialog);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, 0);
            s.cancelled = 1;
            return 1;
        case kNextButton:
            nextPage(*s.list);
            return 1;
        case kPrevButton:
            previousPage(*s.list);
            return 1;
        case kSelectAllButton:
            setAll(*s.list, 1);
            return 1;
        case kUnselectAllButton:
            setAll(*s.list, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}
