// PELLAM_TRACE: message lines on standard error.
#include "platform/user/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/ascii_case.h"
#include "platform/user/dialog_box.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

// Turns a message on its way to a window procedure into one line of text and writes it to standard
// error while tracing is on. traceMessage asks traceEnabled first, so no lookup or formatting
// happens while tracing is off. traceLine then picks the windows worth a line, finds the message's
// name in the table for the window's class, and decides how much of wParam and lParam may be
// shown. The on/off state is held in two flags, one for the value and one for whether it is
// settled, either by the environment or by setTraceEnabled.
struct Name {
    UINT message;
    const char* name;
};

constexpr Name kWindowMessages[] = {
    {WM_NULL, "WM_NULL"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"},
    {WM_SETREDRAW, "WM_SETREDRAW"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"}, {WM_SETFONT, "WM_SETFONT"}, {WM_GETFONT, "WM_GETFONT"},
    {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"}, {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"}, {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"},
    {WM_VSCROLL, "WM_VSCROLL"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
};

// Control messages have one table per class: their numbers are reused from class to class, so a
// number alone could not pick the right name from a merged table.
constexpr Name kDialogMessages[] = {{DM_GETDEFID, "DM_GETDEFID"}, {DM_SETDEFID, "DM_SETDEFID"}};

constexpr Name kListBoxMessages[] = {
    {LB_ADDSTRING, "LB_ADDSTRING"}, {LB_INSERTSTRING, "LB_INSERTSTRING"},
    {LB_DELETESTRING, "LB_DELETESTRING"}, {LB_RESETCONTENT, "LB_RESETCONTENT"},
    {LB_SETSEL, "LB_SETSEL"}, {LB_SETCURSEL, "LB_SETCURSEL"}, {LB_GETSEL, "LB_GETSEL"},
    {LB_GETCURSEL, "LB_GETCURSEL"}, {LB_GETTEXT, "LB_GETTEXT"},
    {LB_GETTEXTLEN, "LB_GETTEXTLEN"}, {LB_GETCOUNT, "LB_GETCOUNT"},
    {LB_SELECTSTRING, "LB_SELECTSTRING"}, {LB_DIR, "LB_DIR"}, {LB_GETTOPINDEX, "LB_GETTOPINDEX"},
    {LB_FINDSTRING, "LB_FINDSTRING"}, {LB_GETSELCOUNT, "LB_GETSELCOUNT"},
    {LB_GETSELITEMS, "LB_GETSELITEMS"}, {LB_SETTABSTOPS, "LB_SETTABSTOPS"},
    {LB_GETHORIZONTALEXTENT, "LB_GETHORIZONTALEXTENT"},
    {LB_SETHORIZONTALEXTENT, "LB_SETHORIZONTALEXTENT"}, {LB_SETTOPINDEX, "LB_SETTOPINDEX"},
    {LB_GETITEMRECT, "LB_GETITEMRECT"}, {LB_SETCARETINDEX, "LB_SETCARETINDEX"},
    {LB_GETCARETINDEX, "LB_GETCARETINDEX"}, {LB_SETITEMHEIGHT, "LB_SETITEMHEIGHT"},
    {LB_GETITEMHEIGHT, "LB_GETITEMHEIGHT"}, {LB_FINDSTRINGEXACT, "LB_FINDSTRINGEXACT"},
};

constexpr Name kComboBoxMessages[] = {
    {CB_GETEDITSEL, "CB_GETEDITSEL"}, {CB_LIMITTEXT, "CB_LIMITTEXT"},
    {CB_SETEDITSEL, "CB_SETEDITSEL"}, {CB_ADDSTRING, "CB_ADDSTRING"},
    {CB_DELETESTRING, "CB_DELETESTRING"}, {CB_DIR, "CB_DIR"}, {CB_GETCOUNT, "CB_GETCOUNT"},
    {CB_GETCURSEL, "CB_GETCURSEL"}, {CB_GETLBTEXT, "CB_GETLBTEXT"},
    {CB_GETLBTEXTLEN, "CB_GETLBTEXTLEN"}, {CB_INSERTSTRING, "CB_INSERTSTRING"},
    {CB_RESETCONTENT, "CB_RESETCONTENT"}, {CB_FINDSTRING, "CB_FINDSTRING"},
    {CB_SELECTSTRING, "CB_SELECTSTRING"}, {CB_SETCURSEL, "CB_SETCURSEL"},
    {CB_SHOWDROPDOWN, "CB_SHOWDROPDOWN"}, {CB_GETDROPPEDSTATE, "CB_GETDROPPEDSTATE"},
    {CB_FINDSTRINGEXACT, "CB_FINDSTRINGEXACT"},
};

constexpr Name kEditMessages[] = {
    {EM_GETSEL, "EM_GETSEL"}, {EM_SETSEL, "EM_SETSEL"}, {EM_GETMODIFY, "EM_GETMODIFY"},
    {EM_SETMODIFY, "EM_SETMODIFY"}, {EM_GETLINECOUNT, "EM_GETLINECOUNT"},
    {EM_LINEINDEX, "EM_LINEINDEX"}, {EM_LINELENGTH, "EM_LINELENGTH"},
    {EM_REPLACESEL, "EM_REPLACESEL"}, {EM_GETLINE, "EM_GETLINE"},
    {EM_LIMITTEXT, "EM_LIMITTEXT"}, {EM_SETREADONLY, "EM_SETREADONLY"},
};

constexpr Name kButtonMessages[] = {
    {BM_GETCHECK, "BM_GETCHECK"}, {BM_SETCHECK, "BM_SETCHECK"}, {BM_GETSTATE, "BM_GETSTATE"},
    {BM_SETSTATE, "BM_SETSTATE"}, {BM_SETSTYLE, "BM_SETSTYLE"},
};

constexpr Name kScrollBarMessages[] = {
    {SBM_SETPOS, "SBM_SETPOS"}, {SBM_GETPOS, "SBM_GETPOS"}, {SBM_SETRANGE, "SBM_SETRANGE"},
    {SBM_GETRANGE, "SBM_GETRANGE"},
};

// The array is taken by reference so that N follows from the table itself and no separate count
// can go stale. The search is linear, the first match wins, and a missing number gives null.
template <size_t N>
const char* lookup(const Name (&names)[N], UINT message)
{
    for (const Name& n : names)
        if (n.message == message) return n.name;
    return nullptr;
}

// A null class name matches nothing, and case is ignored, so "ListBox" matches "LISTBOX".
bool isClass(const char* className, const char* name)
{
    return className != nullptr && equalsIgnoreCase(className, name);
}

// Whether the message's lParam is a text, by class (control messages overlap between classes).
bool carriesText(const char* className, DWORD style, UINT message)
{
    // Tested before the class, because WM_SETTEXT carries text whatever the class is.
    if (message == WM_SETTEXT) return true;
    // An edit is settled here, before the list styles are tested: style bits are class-specific,
    // and the same bits mean something else in an edit's style.
    if (isClass(className, "EDIT")) return message == EM_REPLACESEL;
    // An owner-drawn list without strings carries item data, not text.
    const bool ownerDrawn = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    // List box and combo box have separate has-strings bits, so the class decides which one is
    // tested.
    const DWORD hasStrings = isClass(className, "COMBOBOX") ? CBS_HASSTRINGS : LBS_HASSTRINGS;
    if (ownerDrawn && !(style & hasStrings)) return false;
    if (isClass(className, "LISTBOX"))
        return message == LB_ADDSTRING || message == LB_INSERTSTRING ||
               message == LB_FINDSTRING || message == LB_SELECTSTRING ||
               message == LB_FINDSTRINGEXACT;
    if (isClass(className, "COMBOBOX"))
        return message == CB_ADDSTRING || message == CB_INSERTSTRING ||
               message == CB_FINDSTRING || message == CB_SELECTSTRING ||
               message == CB_FINDSTRINGEXACT;
    return false;
}

// Compares virtual-key codes; those of digits and letters equal their ASCII capitals, so character
// literals work as bounds. Keys such as Tab or the arrows give false and stay readable in the
// trace of a password field.
bool isCharacterKey(WPARAM key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_SPACE ||
           (key >= 0x60 && key <= 0x6F) || key >= 0xBA;
}

// Tells "not settled yet" apart from "settled as off", which g_traceOn alone cannot do.
bool g_traceRead = false;
bool g_traceOn = false;

}  // namespace

bool traceEnabled()
{
    if (!g_traceRead) {
        g_traceRead = true;
        const char* value = std::getenv("PELLAM_TRACE");
        // Unset, empty and exactly "0" mean off. Any other value turns tracing on, even "00" or
        // "no".
        g_traceOn = value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }
    return g_traceOn;
}

void setTraceEnabled(bool enabled)
{
    // Counts as having read the environment; without this, the first traceEnabled call afterwards
    // would overwrite the value set here.
    g_traceRead = true;
    g_traceOn = enabled;
}

const char* messageName(const char* className, UINT message)
{
    // Numbers below WM_USER mean the same in every class, so they are named even when className is
    // null. From WM_USER up the class decides, and a class without a table gives null.
    if (message < WM_USER) return lookup(kWindowMessages, message);
    if (isClass(className, kDialogClassName)) return lookup(kDialogMessages, message);
    if (isClass(className, "LISTBOX")) return lookup(kListBoxMessages, message);
    if (isClass(className, "COMBOBOX")) return lookup(kComboBoxMessages, message);
    if (isClass(className, "EDIT")) return lookup(kEditMessages, message);
    if (isClass(className, "BUTTON") || isClass(className, "BorBtn"))
        return lookup(kButtonMessages, message);
    if (isClass(className, "SCROLLBAR")) return lookup(kScrollBarMessages, message);
    return nullptr;
}

std::string traceLine(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Window* w = windowTable().find(window);
    // An empty string is the signal on which traceMessage writes nothing.
    if (w == nullptr) return {};
    const bool dialog = w->dialog != nullptr;
    // A dialog is traced even as a top-level window; other windows need WS_CHILD.
    if (!dialog && !(w->style & WS_CHILD)) return {};
    // The "?" keeps a null pointer out of the format call and matches no class table, so
    // class-specific messages of such a window appear as numbers.
    const char* className = w->windowClass != nullptr ? w->windowClass->name.c_str() : "?";
    const bool password = !dialog && isClass(className, "EDIT") && (w->style & ES_PASSWORD);

    // Only the class name has no fixed length here; snprintf cuts a long one off instead of
    // running past the array.
    char head[96];
    // The id is printed as a signed 16-bit value, so 0xFFFF reads as #-1.
    std::snprintf(head, sizeof head, "trace: 0x%04X %s #%d ", window, className,
                  static_cast<int16_t>(w->id));
    std::string line = head;
    if (const char* name = messageName(className, message))
        line += name;
    else {
        char number[16];
        std::snprintf(number, sizeof number, "0x%04X", message);
        line += number;
    }

    char buffer[64];
    // WM_CHAR is hidden for any character, but key presses and releases only for character keys.
    const bool hideKey = password && (message == WM_CHAR ||
                                      ((message == WM_KEYDOWN || message == WM_KEYUP) &&
                                       isCharacterKey(wParam)));
    if (hideKey)
        line += " wParam=*";
    else {
        std::snprintf(buffer, sizeof buffer, " wParam=0x%04X", wParam);
        line += buffer;
    }

    // A zero lParam is no text and falls through to the branches below, so it is never
    // dereferenced.
    if (carriesText(className, w->style, message) && lParam != 0) {
        const char* text = reinterpret_cast<const char*>(lParam);
        // The length is measured from the text, but no character of it enters the line.
        if (password) {
            std::snprintf(buffer, sizeof buffer, " lParam=<%zu characters>", std::strlen(text));
            line += buffer;
        } else {
            line += " lParam=\"";
            line += text;
            line += '"';
        }
    } else if (message == WM_GETTEXT || message == WM_NCCREATE || message == WM_CREATE ||
               (message == WM_GETDLGCODE && lParam != 0)) {
        // An address would differ from run to run and tell the reader nothing, so a fixed word is
        // shown. WM_GETDLGCODE comes here only with a nonzero lParam.
        line += " lParam=(pointer)";
    } else {
        // The cast to DWORD drops the upper half of a pointer-wide lParam, so -1 prints as
        // 0xFFFFFFFF.
        std::snprintf(buffer, sizeof buffer, " lParam=0x%08lX",
                      static_cast<unsigned long>(static_cast<DWORD>(lParam)));
        line += buffer;
    }
    return line;
}

void traceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!traceEnabled()) return;
    const std::string line = traceLine(window, message, wParam, lParam);
    if (line.empty()) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace pellam::platform
