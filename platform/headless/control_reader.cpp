// Reading the state of standard controls through their own messages.
#include "platform/headless/control_reader.h"

#include <cstdio>

#include "platform/kernel/ascii_case.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"

namespace pellam::platform::script {

namespace {

DWORD buttonKind(HWND control) { return windowStyle(control) & BS_TYPEMASK; }

std::string itemText(HWND control, bool combo, int index)
{
    const UINT lengthMessage = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT textMessage = combo ? CB_GETLBTEXT : LB_GETTEXT;
    const LRESULT length = SendMessage(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessage(control, textMessage, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 && copied <= length ? static_cast<size_t>(copied) : 0);
    return text;
}

}  // namespace

ControlKind controlKind(HWND control)
{
    const std::string name = windowClassName(control);
    static constexpr struct {
        const char* name;
        ControlKind kind;
    } kClasses[] = {{"STATIC", ControlKind::Static},     {"BUTTON", ControlKind::Button},
                    {"BorBtn", ControlKind::Button},     {"EDIT", ControlKind::Edit},
                    {"LISTBOX", ControlKind::ListBox},   {"COMBOBOX", ControlKind::ComboBox},
                    {"SCROLLBAR", ControlKind::ScrollBar}, {"BorShade", ControlKind::Shade}};
    for (const auto& c : kClasses)
        if (equalsIgnoreCase(name, c.name)) return c.kind;
    return ControlKind::Other;
}

bool isPasswordEdit(HWND control)
{
    return controlKind(control) == ControlKind::Edit && (windowStyle(control) & ES_PASSWORD) != 0;
}

bool isCheckable(HWND control)
{
    if (controlKind(control) != ControlKind::Button) return false;
    switch (buttonKind(control)) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_3STATE:
    case BS_AUTO3STATE: case BS_AUTORADIOBUTTON:
        return true;
    default: return false;
    }
}

bool isRadioButton(HWND control)
{
    return controlKind(control) == ControlKind::Button &&
           (buttonKind(control) == BS_RADIOBUTTON || buttonKind(control) == BS_AUTORADIOBUTTON);
}

std::optional<int> checkState(HWND control)
{
    if (!isCheckable(control)) return std::nullopt;
    return static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
}

bool isMultipleSelection(HWND control)
{
    return controlKind(control) == ControlKind::ListBox &&
           (windowStyle(control) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

std::vector<std::string> listItems(HWND control)
{
    const ControlKind kind = controlKind(control);
    if (kind != ControlKind::ListBox && kind != ControlKind::ComboBox) return {};
    const bool combo = kind == ControlKind::ComboBox;
    const LRESULT count = SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(itemText(control, combo, i));
    return items;
}

std::vector<int> selectedIndexes(HWND control)
{
    const ControlKind kind = controlKind(control);
    if (kind == ControlKind::ComboBox) {
        const LRESULT current = SendMessage(control, CB_GETCURSEL, 0, 0);
        if (current >= 0) return {static_cast<int>(current)};
        return {};
    }
    if (kind != ControlKind::ListBox) return {};
    if (isMultipleSelection(control)) {
        const LRESULT count = SendMessage(control, LB_GETSELCOUNT, 0, 0);
        if (count <= 0) return {};
        // The list writes int indexes (its own LB_GETSELITEMS buffer type).
        std::vector<int> raw(static_cast<size_t>(count));
        const LRESULT got = SendMessage(control, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                        reinterpret_cast<LPARAM>(raw.data()));
        std::vector<int> indexes;
        for (LRESULT i = 0; i < got && i < count; ++i) indexes.push_back(raw[static_cast<size_t>(i)]);
        return indexes;
    }
    const LRESULT current = SendMessage(control, LB_GETCURSEL, 0, 0);
    if (current >= 0) return {static_cast<int>(current)};
    return {};
}

std::string controlText(HWND control)
{
    const int length = GetWindowTextLength(control);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowText(control, text.data(), length + 1);
    text.resize(copied > 0 && copied <= length ? static_cast<size_t>(copied) : 0);
    return text;
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string shownText(HWND control)
{
    if (isPasswordEdit(control))
        return "(password, " + std::to_string(GetWindowTextLength(control)) + " characters)";
    return quoted(controlText(control));
}

}  // namespace pellam::platform::script
