// Read-only views of the window system.
#include "platform/user/window_inspect.h"
#include "platform/user/controls/combo_box_control.h"

#include "platform/user/dialog_box.h"
#include "platform/user/window_class.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

// Answers questions about windows by looking up the record for a handle at each call, giving an
// empty or zero result when there is none. Text and the combo box's list are asked for by message
// instead, so the window's own procedure decides those answers. Running modal dialogs are tracked
// in a list of handles, outermost first, which push and pop maintain.
std::vector<HWND> g_modalStack;

}  // namespace

void pushModalDialog(HWND dialog)
{
    g_modalStack.push_back(dialog);
}

void popModalDialog(HWND dialog)
{
    // Removes the handle wherever it stands, so dialogs need not end in the reverse order of their
    // start.
    std::erase(g_modalStack, dialog);
}

std::vector<HWND> childWindows(HWND parent)
{
    const Window* w = findWindow(parent);
    // The caller gets a copy of the list, which stays valid if windows are destroyed while it is
    // walked.
    return w != nullptr ? w->children : std::vector<HWND>{};
}

std::string windowClassName(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr && w->windowClass != nullptr ? w->windowClass->name : std::string{};
}

DWORD windowStyle(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr ? w->style : 0;
}

int windowId(HWND window)
{
    const Window* w = findWindow(window);
    // The 16-bit id is read as signed: a stored 0xFFFF comes back as -1.
    return w != nullptr ? static_cast<int16_t>(w->id) : 0;
}

std::string windowText(HWND window)
{
    if (findWindow(window) == nullptr) return {};
    const int length = GetWindowTextLength(window);
    // One character more than the length, for the terminating zero; the string is then cut to the
    // count really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowText(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied));
    return text;
}

HFONT windowFont(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr ? w->font : 0;
}

bool isDialogWindow(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr && w->dialog != nullptr;
}

std::string dialogTemplateName(HWND dialog)
{
    const Window* w = findWindow(dialog);
    return w != nullptr && w->dialog ? w->dialog->templateName : std::string{};
}

std::string dialogCaption(HWND dialog)
{
    return isDialogWindow(dialog) ? windowText(dialog) : std::string{};
}

HWND activeDialog()
{
    // Handles of destroyed dialogs may still be listed and are skipped: with 5 then 9 pushed and 9
    // destroyed, the answer is 5.
    for (auto it = g_modalStack.rbegin(); it != g_modalStack.rend(); ++it)
        if (findWindow(*it) != nullptr) return *it;
    return 0;
}

std::vector<HWND> modalDialogs()
{
    std::vector<HWND> alive;
    for (HWND dialog : g_modalStack)
        if (findWindow(dialog) != nullptr) alive.push_back(dialog);
    return alive;
}

WNDPROC windowProcedure(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr ? w->procedure : nullptr;
}

WNDPROC setWindowProcedure(HWND window, WNDPROC procedure)
{
    Window* w = findWindow(window);
    // A null procedure is refused and the current one stays in place.
    if (w == nullptr || procedure == nullptr) return nullptr;
    const WNDPROC old = w->procedure;
    w->procedure = procedure;
    return old;
}

int windowCount()
{
    findWindow(0);  // starts the window system
    return static_cast<int>(windowTable().count());
}

HWND comboDroppedList(HWND combo)
{
    if (windowClassName(combo) != "COMBOBOX") return 0;
    return static_cast<HWND>(SendMessage(combo, CB_GETDROPPEDLISTWINDOW, 0, 0));
}

}  // namespace pellam::platform
