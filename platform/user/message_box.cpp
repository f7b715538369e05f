// MessageBox: the buttons of each kind, the layout in character cells, and the dialog procedure.
#include "platform/user/message_box.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/user/dialog_box.h"
#include "platform/kernel/resource_registry.h"
#include "platform/gdi/gdi.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"
#include "platform/user/window_system.h"

namespace pellam::platform {

namespace {

// Builds a message box as an in-memory dialog template and runs it modally. MessageBox checks the
// button kind and the owner, layOut turns the wrapped text into pixel rectangles, and item() with
// units() turns those into control templates for dialogBoxIndirect. The Run on MessageBox's stack
// tells messageBoxProcedure which buttons exist: it arrives as the parameter of WM_INITDIALOG and
// is then looked up in runs() by dialog handle. Once the dialog has ended, MessageBox drops
// leftover table entries, enables the windows it disabled and only then restores the focus.
struct ButtonSpec {
    const char* text;
    int id;
};

constexpr ButtonSpec kOk{"OK", IDOK};
constexpr ButtonSpec kCancel{"Cancel", IDCANCEL};
constexpr ButtonSpec kAbort{"&Abort", IDABORT};
constexpr ButtonSpec kRetry{"&Retry", IDRETRY};
constexpr ButtonSpec kIgnore{"&Ignore", IDIGNORE};
constexpr ButtonSpec kYes{"&Yes", IDYES};
constexpr ButtonSpec kNo{"&No", IDNO};

struct Kind {
    // Entries past `count` are zero-initialised (null text, id 0), so loops must stop at `count`.
    ButtonSpec buttons[3];
    int count;
    int cancelAnswer;  // what Escape and the close box give; 0: they do nothing
};

// By type & MB_TYPEMASK.
constexpr Kind kKinds[] = {
    {{kOk}, 1, IDOK},                         // MB_OK
    {{kOk, kCancel}, 2, IDCANCEL},            // MB_OKCANCEL
    {{kAbort, kRetry, kIgnore}, 3, 0},        // MB_ABORTRETRYIGNORE
    {{kYes, kNo, kCancel}, 3, IDCANCEL},      // MB_YESNOCANCEL
    {{kYes, kNo}, 2, 0},                      // MB_YESNO
    {{kRetry, kCancel}, 2, IDCANCEL},         // MB_RETRYCANCEL
};

// The name becomes the text of the icon control; null means no such control, and layOut then
// reserves no room for it.
const char* iconName(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "hand";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "exclamation";
    case MB_ICONASTERISK: return "asterisk";
    default: return nullptr;
    }
}

// The layout's measures in pixels, whole cells of the 8-by-16 system font.
constexpr int kCellWidth = kSystemFontWidth;
constexpr int kCellHeight = kSystemFontHeight;
constexpr int kMarginX = 2 * kCellWidth;
constexpr int kMarginY = kCellHeight;
constexpr int kIconWidth = 4 * kCellWidth;
constexpr int kIconHeight = 2 * kCellHeight;
constexpr int kButtonWidth = 10 * kCellWidth;
constexpr int kButtonHeight = 2 * kCellHeight;
constexpr int kButtonGap = 2 * kCellWidth;
constexpr int kCaptionExtraColumns = 6;  // the caption bar's system menu and close box

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Layout {
    Placement box, icon, text;
    std::vector<Placement> buttons;
};

Layout layOut(std::string_view text, std::string_view caption, const Kind& kind, bool withIcon)
{
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int desktopWidth = desktop.right - desktop.left;
    const int desktopHeight = desktop.bottom - desktop.top;

    // On a desktop 640 pixels wide this is 640 * 5 / 8 / 8 = 50 columns.
    const int columns = std::max(1, desktopWidth * 5 / 8 / kCellWidth);
    const std::vector<std::string> lines = messageBoxLines(text, columns);
    int textColumns = 1;
    for (const std::string& line : lines) textColumns = std::max(textColumns, static_cast<int>(line.size()));
    // Rows the desktop has room for beside the margins, the gap and the buttons.
    const int maxRows = std::max(1, (desktopHeight - 3 * kMarginY - kButtonHeight) / kCellHeight);
    // Only the height is limited, no line is removed from the text. On a desktop 480 pixels high
    // maxRows is (480 - 48 - 32) / 16 = 25, so 40 lines get the height of 25.
    const int rows = std::clamp(static_cast<int>(lines.size()), 1, maxRows);

    Layout layout;
    const int textX = kMarginX + (withIcon ? kIconWidth + kMarginX : 0);
    layout.icon = {kMarginX, kMarginY, kIconWidth, kIconHeight};
    layout.text = {textX, kMarginY, textColumns * kCellWidth, rows * kCellHeight};

    const int contentHeight = std::max(layout.text.height, withIcon ? kIconHeight : 0);
    // Three buttons take 3 * 80 + 2 * 16 = 272 pixels.
    const int buttonsWidth = kind.count * kButtonWidth + (kind.count - 1) * kButtonGap;
    const int captionColumns = std::min(static_cast<int>(caption.size()), desktopWidth / kCellWidth);
    // The caption's length is capped before the multiplication, and the sum again, because the
    // extra columns can push it past the desktop's width.
    const int captionWidth = std::min(desktopWidth, (captionColumns + kCaptionExtraColumns) * kCellWidth);
    const int width = std::max({textX + layout.text.width + kMarginX, buttonsWidth + 2 * kMarginX, captionWidth});
    const int buttonsY = kMarginY + contentHeight + kMarginY;
    const int height = buttonsY + kButtonHeight + kMarginY;

    // Dividing and multiplying by the cell width rounds down to a cell edge: one 80-pixel button
    // in a 200-pixel box would start at 60 and is moved to 56.
    const int buttonsX = (width - buttonsWidth) / 2 / kCellWidth * kCellWidth;
    for (int i = 0; i < kind.count; ++i)
        layout.buttons.push_back({buttonsX + i * (kButtonWidth + kButtonGap), buttonsY, kButtonWidth, kButtonHeight});

    // A box larger than the desktop starts at 0 instead of a negative position, so its top left
    // corner stays visible.
    const int x = std::max(0, (desktopWidth - width) / 2) / kCellWidth * kCellWidth;
    const int y = std::max(0, (desktopHeight - height) / 2) / kCellHeight * kCellHeight;
    layout.box = {x, y, width, height};
    return layout;
}

// Pixels to dialog units: one unit is two pixels each way with the system font.
int16_t units(int pixels)
{
    // Sizes in whole cells are even, so halving loses nothing: an 80 by 32 button becomes 40 by
    // 16. The clamp keeps the value inside int16_t.
    return static_cast<int16_t>(std::clamp(pixels / 2, 0, 0x7FFF));
}

DialogItemTemplate item(const char* text, int id, const char* className, DWORD style, const Placement& p)
{
    return {text, static_cast<int16_t>(id), className, style | WS_CHILD | WS_VISIBLE,
            units(p.x), units(p.y), units(p.width), units(p.height)};
}

// Lives in MessageBox's stack frame while runs() holds a bare pointer to it, so no table entry may
// outlast that call.
struct Run {
    const Kind* kind = nullptr;
    int defaultId = 0;
};

// The running boxes (they nest), by dialog window.
std::map<HWND, const Run*>& runs()
{
    static std::map<HWND, const Run*> table;
    return table;
}

// Tells the click of a real button from the IDCANCEL that arrives in a box without a Cancel
// button.
bool hasButton(const Kind& kind, int id)
{
    return std::any_of(kind.buttons, kind.buttons + kind.count, [id](const ButtonSpec& b) { return b.id == id; });
}

BOOL messageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const auto* run = reinterpret_cast<const Run*>(lParam);
        runs()[dialog] = run;
        const HWND button = GetDlgItem(dialog, run->defaultId);
        // TRUE in lParam says that wParam is the control's window, not a direction to move in.
        if (button != 0) SendMessage(dialog, WM_NEXTDLGCTL, button, TRUE);
        return FALSE;  // the focus is set: on the default button
    }
    const auto it = runs().find(dialog);
    // Messages that arrive before WM_INITDIALOG or after WM_DESTROY have no entry.
    if (it == runs().end()) return FALSE;
    const Run& run = *it->second;
    switch (message) {
    case WM_COMMAND: {
        // The notification code sits in the high word of lParam and the id in wParam. BN_CLICKED
        // is 0, so a command with lParam 0 passes as well.
        if (HIWORD(lParam) != BN_CLICKED) return TRUE;
        const int id = static_cast<int16_t>(wParam);
        // Escape in an MB_OK box brings IDCANCEL, which is no button there, and so ends the box
        // with IDOK; in an MB_YESNO box cancelAnswer is 0 and the box stays open.
        if (hasButton(*run.kind, id))
            EndDialog(dialog, id);
        else if (id == IDCANCEL && run.kind->cancelAnswer != 0)  // Escape or the close box
            EndDialog(dialog, run.kind->cancelAnswer);
        return TRUE;
    }
    case WM_DESTROY:
        runs().erase(it);
        return FALSE;
    default: return FALSE;
    }
}

// The top-level window a child window belongs to; the desktop stands for no owner.
HWND topLevelOwner(HWND owner)
{
    while (owner != 0 && (windowStyle(owner) & WS_CHILD) && GetParent(owner) != 0) owner = GetParent(owner);
    // Turning the desktop into 0 matters to MessageBox, which disables the task's windows only
    // when the owner is 0.
    return owner == GetDesktopWindow() ? 0 : owner;
}

// MB_TASKMODAL without an owner: every enabled top-level window, disabled; the list to enable again.
std::vector<HWND> disableTaskWindows()
{
    std::vector<HWND> disabled;
    for (HWND window : childWindows(GetDesktopWindow())) {
        // Windows already disabled are left off the list, so a nested box does not enable what an
        // outer one disabled.
        if (!IsWindowEnabled(window)) continue;
        EnableWindow(window, FALSE);
        disabled.push_back(window);
    }
    return disabled;
}

// Columns are counted in the expanded output: "ab\tc" gets 6 spaces and puts c at column 8, and a
// tab already on a stop adds 8.
std::string expandTabs(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

void trimTrailingSpaces(std::string& line)
{
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Wraps one paragraph (a line of the text between "\n") at `columns`.
void wrapParagraph(const std::string& paragraph, size_t columns, std::vector<std::string>& lines)
{
    // `pos` never passes the paragraph's end, so the unsigned subtraction in the loop cannot wrap.
    // `columns` must be at least 1, or a cut would not advance.
    size_t pos = 0;
    bool wrapped = false;
    while (paragraph.size() - pos > columns) {
        wrapped = true;
        // A space at pos + columns still leaves a line of `columns` characters before it.
        const size_t space = paragraph.rfind(' ', pos + columns);
        // No space after `pos` means a word longer than the line, which is cut: "abcdefgh" at 3
        // gives "abc", "def", "gh".
        if (space == std::string::npos || space <= pos) {
            lines.push_back(paragraph.substr(pos, columns));
            pos += columns;
            continue;
        }
        // "hello world foo" at 11 finds the space at index 11, giving "hello world" and then "foo"
        // from index 12.
        std::string line = paragraph.substr(pos, space - pos);
        trimTrailingSpaces(line);
        lines.push_back(std::move(line));
        pos = space + 1;
        while (pos < paragraph.size() && paragraph[pos] == ' ') ++pos;
    }
    // An unwrapped paragraph is added even when empty, which keeps blank lines; a wrapped one with
    // only spaces left over adds no further line.
    if (!wrapped || pos < paragraph.size()) lines.push_back(paragraph.substr(pos));
}

}  // namespace

// Returns at least one line: an empty text gives one empty line, and a text ending in "\n" gives
// an empty last line.
std::vector<std::string> messageBoxLines(std::string_view text, int columns)
{
    const auto width = static_cast<size_t>(std::max(1, columns));
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        wrapParagraph(expandTabs(paragraph), width, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace pellam::platform

using namespace pellam::platform;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    startWindowSystem();
    const UINT kindIndex = type & MB_TYPEMASK;
    if (kindIndex >= std::size(kKinds)) {
        std::fprintf(stderr, "MessageBox: button kind %u is not one of MB_OK to MB_RETRYCANCEL\n", kindIndex);
        return 0;
    }
    // Must precede topLevelOwner, which walks up from the handle.
    if (owner != 0 && !IsWindow(owner)) return 0;
    owner = topLevelOwner(owner);

    const Kind& kind = kKinds[kindIndex];
    const char* shownText = text != nullptr ? text : "";
    const char* shownCaption = caption != nullptr ? caption : "Error";
    const char* icon = iconName(type);
    const Layout layout = layOut(shownText, shownCaption, kind, icon != nullptr);

    int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    // MB_DEFBUTTON3 gives index 2, which a two-button box lacks, so its first button becomes the
    // default.
    if (defaultIndex >= kind.count) defaultIndex = 0;
    Run run;
    run.kind = &kind;
    run.defaultId = kind.buttons[defaultIndex].id;

    std::vector<DialogItemTemplate> items;
    if (icon != nullptr) items.push_back(item(icon, kMessageBoxIconId, "STATIC", SS_ICON, layout.icon));
    items.push_back(item(shownText, kMessageBoxTextId, "STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP, layout.text));
    for (int i = 0; i < kind.count; ++i) {
        // WS_GROUP on the first button alone makes the buttons one group, within which the arrow
        // keys move.
        const DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        items.push_back(item(kind.buttons[i].text, kind.buttons[i].id, "BUTTON", style, layout.buttons[static_cast<size_t>(i)]));
    }
    // DS_ABSALIGN makes the position relative to the screen, as layOut computed it, and not to the
    // owner.
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    if ((type & MB_MODEMASK) == MB_SYSTEMMODAL) style |= DS_SYSMODAL;
    // Points into the storage of `items`, which must not grow from here on.
    const DialogTemplate dialogTemplate{kMessageBoxTemplateName, style, units(layout.box.x), units(layout.box.y),
                                        units(layout.box.width), units(layout.box.height), shownCaption, "", 0,
                                        items.data(), static_cast<int16_t>(items.size()), "message_box.cpp", 0};

    const HWND focusBefore = GetFocus();
    const std::vector<HWND> disabled =
        (type & MB_MODEMASK) == MB_TASKMODAL && owner == 0 ? disableTaskWindows() : std::vector<HWND>{};
    MessageBeep(type & MB_ICONMASK);
    const int result = dialogBoxIndirect(0, dialogTemplate, owner, messageBoxProcedure,
                                         reinterpret_cast<LPARAM>(&run), MSGF_MESSAGEBOX);
    // Catches an entry that WM_DESTROY did not remove, since `run` goes out of scope on return.
    for (auto it = runs().begin(); it != runs().end();)
        it = it->second == &run ? runs().erase(it) : std::next(it);
    for (HWND window : disabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    // Comes after the windows are enabled, because a disabled window should not receive the focus.
    if (!disabled.empty() && focusBefore != 0 && IsWindow(focusBefore) && GetFocus() != focusBefore)
        SetFocus(focusBefore);
    // A negative result means the dialog failed, which callers see as 0.
    return result < 0 ? 0 : result;
}
