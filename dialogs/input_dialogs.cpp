// The input dialogs: a line of text, a masked line, several lines, an integer or a number within
// a range (GETSTRING, GETPASSWORD, GETLINES, GETINT, GETNUMBER, all run by GETSTRINGDIALOG in one
// of five modes), and one entry of a drop-down list (GETSTRINGFROMLIST, GETSTRINGFROMLISTDIALOG).
#include "dialogs/input_dialogs.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "frame/dialog_services.h"
#include "frame/list_filling.h"
#include "frame/message_dialogs.h"
#include "frame/module_state.h"
#include "frame/text_argument.h"
#include "include/pellam.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "strings/export.h"
#include "strings/pattern.h"
#include "strings/str.h"

extern "C" BOOL GETSTRINGDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace pellam {
namespace {

enum Mode : int16_t { TextMode = 1, IntegerMode = 2, PasswordMode = 4, NumberMode = 5, LinesMode = 6 };

constexpr int kEditControl = 102;
constexpr int kListControl = 104;
constexpr int kLinesBufferSize = 32766;  // GETLINES reads up to 32765 characters

// What the five text exports share with their dialog, the checks and the key hook; the results
// stay here after the dialog has closed.
//
// A password passes through `initial` and `result`. The initial text is zeroed when the dialog
// has closed. The result must outlive the call (the export returns it), so it alone stays, until
// the next call of a text export starts or the library unloads, when it is zeroed.
struct InputState {
    ~InputState()
    {
        initial.wipe();
        result.wipe();
    }

    int16_t mode = TextMode;
    int16_t cancelled = 0;
    Str caption;  // also the drop-down list's caption
    Str initial;
    Str result;  // the text exports' result buffer
    int32_t integerMin = 0;
    int32_t integerMax = 0;
    int32_t integerResult = 0;  // the last value accepted in integer mode
    double numberMin = 0;
    double numberMax = 0;
    HWND dialog = 0;
    int16_t controlDown = 0;  // the Ctrl key is down (GETLINES)
    HHOOK keyHook = 0;        // installed only while a GETLINES dialog is open
    Str listItems;            // the drop-down list's items and its selection buffer
    Str listSelection;
};

InputState& state()
{
    static InputState s;
    return s;
}

// An optional minus sign directly before a digit, and everything after it.
Pattern& numberPattern()
{
    static Pattern pattern("-?[0-9].*");
    return pattern;
}

// The state and the compiled pattern come to life when the library loads.
[[maybe_unused]] const bool kConstructedAtLoad = (state(), numberPattern(), true);


// Fixed-point text with `places` digits after the point, right-aligned in 30 characters, without
// the leading blanks and tabs.
std::string fixedText(double value, int places)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(places) << std::setw(30) << value;
    std::string text = out.str();
    return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
}

// Reads sign and decimal digits as atol does, saturating instead of overflowing.
int64_t integerPrefix(const char* text)
{
    constexpr int64_t kLimit = int64_t{1} << 40;  // far beyond any 32-bit value
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value < kLimit) value = value * 10 + (*p - '0');
    return negative ? -value : value;
}

Str rangeMessage()
{
    const InputState& s = state();
    const std::string low = s.mode == NumberMode ? FormatInputNumber(s.numberMin).text() : std::to_string(s.integerMin);
    const std::string high =
        s.mode == NumberMode ? FormatInputNumber(s.numberMax).text() : std::to_string(s.integerMax);
    return Str(("Please select a number between " + low + " and " + high).c_str());
}

// The integer or number check on the result text; a failure has been shown to the user.
bool checkRange(HWND dialog)
{
    InputState& s = state();
    bool found = false;
    bool inRange = false;
    if (s.mode == IntegerMode) {
        int64_t value = 0;
        found = TypedInteger(s.result.text(), value);
        inRange = found && s.integerMin <= value && value <= s.integerMax;
        if (inRange) s.integerResult = static_cast<int32_t>(value);
    } else {
        double value = 0;
        found = TypedNumber(s.result.text(), value);
        inRange = found && s.numberMin <= value && value <= s.numberMax;
    }
    if (inRange) return true;
    ShowAttention(dialog, found ? "Number is not in range." : "Invalid Number", rangeMessage().text());
    return false;
}

// Runs GETSTRINGDIALOG in the mode with the template.
void runTextDialog(HWND parent, const char* caption, const char* initial, int16_t mode, const char* templateName)
{
    InputState& s = state();
    s.result.wipe();  // the previous call's result is read no more
    s.caption = orEmpty(caption);
    s.initial = orEmpty(initial);
    s.mode = mode;
    // Only OK gives a result: Cancel, a dialog that could not be shown and one that the platform
    // ended leave nothing, whatever was typed or checked before.
    if (!RunConfirmed(templateName, parent, GETSTRINGDIALOG)) {
        s.cancelled = 1;
        s.result.wipe();
    }
    s.initial.wipe();
    s.dialog = 0;
}

// GETLINES: Ctrl+Enter acts as OK; Tab inserts a tab into the text. Both keys are taken here:
// passed on, Ctrl+Enter would reach the dialog manager, which presses OK a second time.
LRESULT linesKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    InputState& s = state();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg != nullptr && s.dialog != 0) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_CONTROL) {
            s.controlDown = 1;
        } else if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && s.controlDown) {
            SendMessage(s.dialog, WM_COMMAND, IDOK, 0);
            return 1;
        } else if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
            SendDlgItemMessage(s.dialog, kEditControl, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\t"));
            return 1;
        } else if (msg->message == WM_KEYUP && msg->wParam == VK_CONTROL) {
            s.controlDown = 0;
        }
    }
    return CallNextHookEx(s.keyHook, code, wParam, lParam);
}

}  // namespace

Str FormatInputNumber(double value)
{
    const std::string first = fixedText(value, 6);
    const int wholeLength = static_cast<int>(std::min(first.find('.'), first.size()));
    const int places = 15 - wholeLength > 0 ? 15 - wholeLength : 6;
    return Str(fixedText(value, places).c_str());
}

int16_t FirstNumberStart(const char* text)
{
    const size_t length = std::strlen(orEmpty(text));
    const int searched = static_cast<int>(std::min<size_t>(length, 32767));
    if (!numberPattern().search(orEmpty(text), searched, true)) return -1;
    return static_cast<int16_t>(numberPattern().sectionStart());
}

bool TypedInteger(const char* text, int64_t& value)
{
    const int16_t start = FirstNumberStart(text);
    if (start < 0) return false;
    value = integerPrefix(CleanNumber(text + start).text());
    return true;
}

namespace {

// A text that the number format itself wrote (the initial value, a bound of the range message)
// reads as the value it was written from, whatever the separators: the format always writes
// "." as its point, which a thousands separator "." would otherwise remove.
bool isFormattedNumber(const char* text, double& value)
{
    const char* end = text + std::strlen(text);
    double parsed = 0;
    const auto [stop, error] = std::from_chars(text, end, parsed);
    if (error != std::errc() || stop != end) return false;
    if (std::strcmp(FormatInputNumber(parsed).text(), text) != 0) return false;
    value = parsed;
    return true;
}

}  // namespace

bool TypedNumber(const char* text, double& value)
{
    const int16_t start = FirstNumberStart(text);
    if (start < 0) return false;
    if (isFormattedNumber(text + start, value)) return true;
    value = NumberValue(CleanNumber(text + start).text());
    return true;
}

}  // namespace pellam

using pellam::state;

PELLAM_EXPORT BOOL GETSTRINGDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    using namespace pellam;
    InputState& s = state();
    switch (message) {
    case WM_INITDIALOG:
        s.dialog = dialog;
        OpenDialog(dialog, s.caption.text(), [&] { SetDlgItemText(dialog, kEditControl, s.initial.text()); });
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK) {
            s.result = ReadItemText(dialog, kEditControl);
            if ((s.mode == IntegerMode || s.mode == NumberMode) && !checkRange(dialog)) {
                // The dialog stays open with the rejected text selected.
                SetFocus(GetDlgItem(dialog, kEditControl));
                SendDlgItemMessage(dialog, kEditControl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                return 1;
            }
            if (s.mode == LinesMode) {
                std::vector<char> lines(kLinesBufferSize, '\0');
                GetDlgItemText(dialog, kEditControl, lines.data(), kLinesBufferSize);
                s.result = lines.data();
            }
            s.cancelled = 0;
            ConfirmDialog(dialog);
            return 1;
        }
        if (wParam == IDCANCEL) {
            s.cancelled = 1;
            s.result = "";
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

PELLAM_EXPORT const char* GETSTRING(HWND parent, const char* caption, const char* initial, int16_t* cancelled)
{
    pellam::runTextDialog(parent, caption, initial, pellam::TextMode, "GETSTR");
    if (cancelled != nullptr) *cancelled = state().cancelled;
    return state().result.text();
}

PELLAM_EXPORT const char* GETPASSWORD(HWND parent, const char* caption, const char* initial, int16_t* cancelled)
{
    pellam::runTextDialog(parent, caption, initial, pellam::PasswordMode, "GETPASSWORD");
    if (cancelled != nullptr) *cancelled = state().cancelled;
    return state().result.text();
}

PELLAM_EXPORT const char* GETLINES(HWND parent, const char* caption, const char* initial, int16_t wrap,
                                   int16_t* cancelled)
{
    using namespace pellam;
    InputState& s = state();
    s.controlDown = 0;
    s.keyHook = SetWindowsHookEx(WH_MSGFILTER, linesKeyHook, moduleState().instance, GetCurrentTask());
    runTextDialog(parent, caption, initial, LinesMode, wrap != 0 ? "GETLINESWRAP" : "GETLINES");
    if (s.keyHook != 0) UnhookWindowsHookEx(s.keyHook);
    s.keyHook = 0;
    s.controlDown = 0;
    if (cancelled != nullptr) *cancelled = s.cancelled;
    return s.result.text();
}

PELLAM_EXPORT int16_t GETINT(HWND parent, const char* caption, int32_t* value, int32_t minimum, int32_t maximum,
                             int16_t useInitial)
{
    using namespace pellam;
    InputState& s = state();
    const std::string initial = useInitial != 0 && value != nullptr ? std::to_string(*value) : std::string();
    s.integerMin = minimum;
    s.integerMax = maximum;
    runTextDialog(parent, caption, initial.c_str(), IntegerMode, "GETSTR");
    if (value != nullptr) *value = s.integerResult;
    return s.cancelled ? 0 : 1;
}

PELLAM_EXPORT const char* GETNUMBER(HWND parent, const char* caption, double initial, double minimum,
                                    double maximum, int16_t useInitial)
{
    using namespace pellam;
    InputState& s = state();
    const Str initialText = useInitial != 0 ? FormatInputNumber(initial) : Str("");
    s.numberMin = minimum;
    s.numberMax = maximum;
    runTextDialog(parent, caption, initialText.text(), NumberMode, "GETSTR");
    const int16_t start = FirstNumberStart(s.result.text());
    if (start > 0) s.result.remove(0, start);
    return s.result.text();
}

PELLAM_EXPORT BOOL GETSTRINGFROMLISTDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    using namespace pellam;
    InputState& s = state();
    switch (message) {
    case WM_INITDIALOG:
        OpenDialog(dialog, s.caption.text(), [&] {
            FillList(dialog, moduleState().sortType, s.listItems.text(), kListControl, CB_ADDSTRING,
                     CB_SELECTSTRING, s.listSelection.text());
        });
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK) {
            s.listSelection = ReadItemText(dialog, kListControl);
            ConfirmDialog(dialog);
            return 1;
        }
        if (wParam == IDCANCEL) {
            s.listSelection = "";
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

PELLAM_EXPORT const char* GETSTRINGFROMLIST(HWND parent, const char* caption, const char* items,
                                            const char* selection)
{
    using namespace pellam;
    InputState& s = state();
    s.caption = orEmpty(caption);
    s.listItems = orEmpty(items);
    s.listSelection = orEmpty(selection);
    const ModuleState& chosen = moduleState();
    const char* templateName = "DROPDOWN_LISTINT";
    if (chosen.sortType == 1) templateName = chosen.wideList ? "DROPDOWN_LISTWIDE" : "DROPDOWN_LIST";
    else if (chosen.sortType == 0) templateName = chosen.wideList ? "DROPDOWN_LISTWIDENOSORT" : "DROPDOWN_LISTNOSORT";
    // A dialog that could not be shown leaves the empty text, not the preselection.
    if (!RunConfirmed(templateName, parent, GETSTRINGFROMLISTDIALOG)) s.listSelection = "";
    ModuleState& options = moduleState();
    options.sortType = 1;
    options.wideList = 0;
    return s.listSelection.text();
}
