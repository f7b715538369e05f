// The list dialogs: GETTWOCOLUMNLIST chooses one of twelve templates from the headings and the
// one-shot options, runs it modally with GETTWOCOLUMNLISTDLG and returns the chosen item.
#include <string>
#include <utility>

#include "frame/dialog_services.h"
#include "frame/text_argument.h"
#include "frame/list_filling.h"
#include "frame/module_state.h"
#include "include/pellam.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/str.h"
#include "strings/str_tokenizer.h"

namespace {

using pellam::moduleState;
using pellam::Str;

constexpr int kListBox = 105;
constexpr int kFirstHeading = 200;
constexpr int kSecondHeading = 201;

// Tab stops of the list box, in dialog units: the second column of a wide two-column list sits
// further right, unless the list is sorted numerically.
constexpr int kTabStop = 63;
constexpr int kWideTabStop = 90;

// The texts of the current call, copied at entry so that the caller's memory is not read later.
// The items are kept whole in a std::string: a long list must not be cut at a Str's limit.
struct ListCall {
    Str title;
    Str headings;
    std::string items;
    Str selection;  // the item to preselect on entry, the result on return
    bool singleColumn = true;
};

ListCall& call()
{
    static ListCall state;
    return state;
}


const char* chooseTemplate(bool singleColumn)
{
    const pellam::ModuleState& options = moduleState();
    if (options.viewOnly != 0) return "VIEWTABLEFIELDS";
    const bool wide = options.wideList != 0;
    switch (options.sortType) {
    case 1:
        if (singleColumn) return wide ? "LISTWIDE" : "LIST";
        return wide ? "TWOCOLUMNLISTWIDE" : "TWOCOLUMNLIST";
    case 0:
        if (singleColumn) return wide ? "LISTWIDE_NOSORT" : "LIST_NOSORT";
        return wide ? "TWOCOLUMNLISTWIDE_NOSORT" : "TWOCOLUMNLIST_NOSORT";
    default:
        if (singleColumn) return "LISTINT";
        return wide ? "TWOCOLUMNLISTINTWIDE" : "TWOCOLUMNLISTINT";
    }
}

void initDialog(HWND dialog)
{
    const pellam::ModuleState& options = moduleState();
    ListCall& state = call();
    pellam::OpenDialogPlacedFirst(dialog, [&] {
        int tabStop = kTabStop;
        if (options.wideList != 0 && !state.singleColumn && options.sortType != 2) tabStop = kWideTabStop;
        SendDlgItemMessage(dialog, kListBox, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));

        // Single-column templates have no heading controls; the messages then go nowhere.
        pellam::StrTokenizer headings(state.headings.text(), "\t");
        Str first;
        Str second;
        headings.nextToken(first);
        headings.nextToken(second);
        SendDlgItemMessage(dialog, kFirstHeading, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(first.text()));
        SendDlgItemMessage(dialog, kSecondHeading, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(second.text()));

        SetWindowText(dialog, state.title.text());
        pellam::FillList(dialog, options.sortType, state.items.c_str(), kListBox, LB_ADDSTRING, LB_SELECTSTRING,
                         state.selection.text());
    });
}

void acceptSelection(HWND dialog)
{
    const pellam::ModuleState& options = moduleState();
    ListCall& state = call();
    if (options.viewOnly != 0) {
        // The field viewer returns the text its caller passed.
        pellam::ConfirmDialog(dialog);
        return;
    }
    pellam::ListSelection chosen = pellam::ReadListSelection(dialog, kListBox);
    if (chosen.index < 0) return;  // nothing picked: the dialog stays open
    if (options.sortType == 2 && state.singleColumn) state.selection = pellam::CleanNumber(chosen.text.text());
    else state.selection = chosen.text;
    pellam::ConfirmDialog(dialog);
}

}  // namespace

PELLAM_EXPORT const char* GETTWOCOLUMNLIST(HWND parent, const char* title, const char* items, const char* selection,
                                           const char* headings)
{
    // Every text is copied before any buffer is written: the caller may pass back the previous
    // result (the selection buffer's own text) as any of them.
    ListCall& state = call();
    Str newTitle(pellam::orEmpty(title));
    std::string newItems(pellam::orEmpty(items));
    Str newSelection(pellam::orEmpty(selection));
    Str newHeadings(pellam::orEmpty(headings));
    state.title = newTitle;
    state.items = std::move(newItems);
    state.selection = newSelection;
    state.headings = newHeadings;
    state.singleColumn = state.headings.find("\t") < 0;

    // Only OK keeps a selection: Cancel, a dialog that could not be shown and one that the
    // platform ended all give the empty text.
    if (!pellam::RunConfirmed(chooseTemplate(state.singleColumn), parent, GETTWOCOLUMNLISTDLG)) state.selection = "";
    pellam::resetListOptions();
    return state.selection.text();
}

PELLAM_EXPORT BOOL GETTWOCOLUMNLISTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        initDialog(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    const WORD id = LOWORD(wParam);
    if (id == kListBox) {
        // A double click acts as OK.
        if (HIWORD(lParam) == LBN_DBLCLK) SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return 0;
    }
    if (id == IDOK) {
        acceptSelection(dialog);
        return 1;
    }
    if (id == IDCANCEL) {
        call().selection = "";
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}
