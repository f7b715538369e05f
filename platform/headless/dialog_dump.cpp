// Writing the text picture of a dialog.
#include "platform/headless/dialog_dump.h"

#include <algorithm>

#include "platform/user/builtin_modules.h"
#include "platform/headless/cell_picture.h"
#include "platform/headless/control_reader.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"

namespace pellam::platform {

namespace {

using script::ControlKind;

struct StyleName {
    DWORD bits;
    DWORD mask;  // bits == style & mask
    const char* name;
};

constexpr DWORD kKind = 0x0F;

constexpr StyleName kButtonStyles[] = {
    {BS_PUSHBUTTON, kKind, "BS_PUSHBUTTON"},     {BS_DEFPUSHBUTTON, kKind, "BS_DEFPUSHBUTTON"},
    {BS_CHECKBOX, kKind, "BS_CHECKBOX"},         {BS_AUTOCHECKBOX, kKind, "BS_AUTOCHECKBOX"},
    {BS_RADIOBUTTON, kKind, "BS_RADIOBUTTON"},   {BS_3STATE, kKind, "BS_3STATE"},
    {BS_AUTO3STATE, kKind, "BS_AUTO3STATE"},     {BS_GROUPBOX, kKind, "BS_GROUPBOX"},
    {BS_USERBUTTON, kKind, "BS_USERBUTTON"},     {BS_AUTORADIOBUTTON, kKind, "BS_AUTORADIOBUTTON"},
    {BS_OWNERDRAW, kKind, "BS_OWNERDRAW"},       {BS_LEFTTEXT, BS_LEFTTEXT, "BS_LEFTTEXT"},
};
constexpr StyleName kBwccButtonStyles[] = {{BBS_BITMAP, BBS_BITMAP, "BBS_BITMAP"}};
constexpr StyleName kEditStyles[] = {
    {ES_CENTER, 0x03, "ES_CENTER"},           {ES_RIGHT, 0x03, "ES_RIGHT"},
    {ES_MULTILINE, ES_MULTILINE, "ES_MULTILINE"}, {ES_UPPERCASE, ES_UPPERCASE, "ES_UPPERCASE"},
    {ES_LOWERCASE, ES_LOWERCASE, "ES_LOWERCASE"}, {ES_PASSWORD, ES_PASSWORD, "ES_PASSWORD"},
    {ES_AUTOVSCROLL, ES_AUTOVSCROLL, "ES_AUTOVSCROLL"},
    {ES_AUTOHSCROLL, ES_AUTOHSCROLL, "ES_AUTOHSCROLL"},
    {ES_READONLY, ES_READONLY, "ES_READONLY"},   {ES_WANTRETURN, ES_WANTRETURN, "ES_WANTRETURN"},
};
constexpr StyleName kListStyles[] = {
    {LBS_NOTIFY, LBS_NOTIFY, "LBS_NOTIFY"},
    {LBS_SORT, LBS_SORT, "LBS_SORT"},
    {LBS_MULTIPLESEL, LBS_MULTIPLESEL, "LBS_MULTIPLESEL"},
    {LBS_EXTENDEDSEL, LBS_EXTENDEDSEL, "LBS_EXTENDEDSEL"},
    {LBS_USETABSTOPS, LBS_USETABSTOPS, "LBS_USETABSTOPS"},
    {LBS_OWNERDRAWFIXED, LBS_OWNERDRAWFIXED, "LBS_OWNERDRAWFIXED"},
    {LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWVARIABLE, "LBS_OWNERDRAWVARIABLE"},
    {LBS_HASSTRINGS, LBS_HASSTRINGS, "LBS_HASSTRINGS"},
    {LBS_MULTICOLUMN, LBS_MULTICOLUMN, "LBS_MULTICOLUMN"},
    {LBS_WANTKEYBOARDINPUT, LBS_WANTKEYBOARDINPUT, "LBS_WANTKEYBOARDINPUT"},
    {LBS_NOSEL, LBS_NOSEL, "LBS_NOSEL"},
};
constexpr StyleName kComboStyles[] = {
    {CBS_SIMPLE, 0x03, "CBS_SIMPLE"},
    {CBS_DROPDOWN, 0x03, "CBS_DROPDOWN"},
    {CBS_DROPDOWNLIST, 0x03, "CBS_DROPDOWNLIST"},
    {CBS_SORT, CBS_SORT, "CBS_SORT"},
    {CBS_AUTOHSCROLL, CBS_AUTOHSCROLL, "CBS_AUTOHSCROLL"},
    {CBS_OWNERDRAWFIXED, CBS_OWNERDRAWFIXED, "CBS_OWNERDRAWFIXED"},
    {CBS_OWNERDRAWVARIABLE, CBS_OWNERDRAWVARIABLE, "CBS_OWNERDRAWVARIABLE"},
    {CBS_HASSTRINGS, CBS_HASSTRINGS, "CBS_HASSTRINGS"},
};
constexpr StyleName kStaticStyles[] = {
    {SS_CENTER, 0x0F, "SS_CENTER"},         {SS_RIGHT, 0x0F, "SS_RIGHT"},
    {SS_ICON, 0x0F, "SS_ICON"},             {SS_BLACKRECT, 0x0F, "SS_BLACKRECT"},
    {SS_GRAYRECT, 0x0F, "SS_GRAYRECT"},     {SS_WHITERECT, 0x0F, "SS_WHITERECT"},
    {SS_BLACKFRAME, 0x0F, "SS_BLACKFRAME"}, {SS_GRAYFRAME, 0x0F, "SS_GRAYFRAME"},
    {SS_WHITEFRAME, 0x0F, "SS_WHITEFRAME"}, {SS_SIMPLE, 0x0F, "SS_SIMPLE"},
    {SS_LEFTNOWORDWRAP, 0x0F, "SS_LEFTNOWORDWRAP"}, {SS_NOPREFIX, SS_NOPREFIX, "SS_NOPREFIX"},
};
constexpr StyleName kScrollStyles[] = {{SBS_VERT, 0x01, "SBS_VERT"}, {SBS_HORZ, 0x01, "SBS_HORZ"}};
constexpr StyleName kWindowStyles[] = {
    {WS_VSCROLL, WS_VSCROLL, "WS_VSCROLL"}, {WS_HSCROLL, WS_HSCROLL, "WS_HSCROLL"},
    {WS_GROUP, WS_GROUP, "WS_GROUP"},       {WS_TABSTOP, WS_TABSTOP, "WS_TABSTOP"},
};

template <size_t N>
void addNames(std::string& out, DWORD style, const StyleName (&names)[N])
{
    for (const StyleName& s : names) {
        if ((style & s.mask) != s.bits) continue;
        if (!out.empty()) out += '|';
        out += s.name;
    }
}

std::string styleNames(HWND control, ControlKind kind)
{
    const DWORD style = windowStyle(control);
    std::string names;
    switch (kind) {
    case ControlKind::Button:
        addNames(names, style, kButtonStyles);
        if (windowClassName(control) != "BUTTON") addNames(names, style, kBwccButtonStyles);
        break;
    case ControlKind::Edit: addNames(names, style, kEditStyles); break;
    case ControlKind::ListBox: addNames(names, style, kListStyles); break;
    case ControlKind::ComboBox: addNames(names, style, kComboStyles); break;
    case ControlKind::Static: addNames(names, style, kStaticStyles); break;
    case ControlKind::ScrollBar: addNames(names, style, kScrollStyles); break;
    default: break;
    }
    addNames(names, style, kWindowStyles);
    return names;
}

bool hasFocusIn(HWND control)
{
    for (HWND w = GetFocus(); w != 0; w = GetParent(w))
        if (w == control) return true;
    return false;
}

std::string place(HWND window, const RECT& origin)
{
    RECT r{};
    GetWindowRect(window, &r);
    return "at " + std::to_string(r.left - origin.left) + "," + std::to_string(r.top - origin.top) +
           " size " + std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

std::string states(HWND control, ControlKind kind)
{
    std::string out;
    if (auto check = script::checkState(control)) {
        if (*check == 1) out += " checked";
        else if (*check == 2) out += " indeterminate";
    }
    if (kind == ControlKind::ComboBox && SendMessage(control, CB_GETDROPPEDSTATE, 0, 0)) out += " dropped";
    if (!IsWindowEnabled(control)) out += " disabled";
    if (!(windowStyle(control) & WS_VISIBLE)) out += " hidden";
    if (hasThreeDLook(control)) out += " 3d";
    if (hasFocusIn(control)) out += " focused";
    return out;
}

void writeItems(std::string& out, HWND control)
{
    const std::vector<std::string> items = script::listItems(control);
    const std::vector<int> selected = script::selectedIndexes(control);
    auto isSelected = [&](int i) { return std::find(selected.begin(), selected.end(), i) != selected.end(); };
    const int count = static_cast<int>(items.size());
    const int shown = std::min(count, kDumpItemLimit);
    for (int i = 0; i < shown; ++i) {
        out += "    item " + std::to_string(i) + " " + script::quoted(items[static_cast<size_t>(i)]);
        out += isSelected(i) ? " selected\n" : "\n";
    }
    if (count <= shown) return;
    out += "    ... " + std::to_string(count - shown) + " more items";
    for (int i : selected)
        if (i >= shown) out += ", item " + std::to_string(i) + " " + script::quoted(items[static_cast<size_t>(i)]) + " selected";
    out += "\n";
}

void writeControl(std::string& out, HWND control, const RECT& origin)
{
    const ControlKind kind = script::controlKind(control);
    out += "  id " + std::to_string(windowId(control)) + " " + windowClassName(control) + " " +
           place(control, origin);
    const std::string styles = styleNames(control, kind);
    if (!styles.empty()) out += " style " + styles;
    // A list box's window text is not its content; its items follow.
    if (kind != ControlKind::ListBox && kind != ControlKind::ScrollBar)
        out += " text " + script::shownText(control);
    out += states(control, kind) + "\n";
    if (kind == ControlKind::ListBox || kind == ControlKind::ComboBox) writeItems(out, control);
}

}  // namespace

std::string dumpDialog(HWND dialog)
{
    if (!IsWindow(dialog)) return "no dialog\n";
    RECT frame{};
    GetWindowRect(dialog, &frame);
    std::string out = "dialog";
    const std::string name = dialogTemplateName(dialog);
    if (!name.empty()) out += " " + name;
    out += " " + script::quoted(dialogCaption(dialog));
    out += " at " + std::to_string(frame.left) + "," + std::to_string(frame.top) + " size " +
           std::to_string(frame.right - frame.left) + "x" + std::to_string(frame.bottom - frame.top) + "\n";
    for (HWND control : childWindows(dialog)) writeControl(out, control, frame);
    return out + script::cellPicture(dialog);
}

}  // namespace pellam::platform
