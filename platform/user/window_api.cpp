// Windows: classes, creation and destruction, relations, geometry, visibility and enabling.
//
// CreateWindow sends WM_NCCREATE then WM_CREATE (lParam = CREATESTRUCT*); the window text is
// set before either. A child needs a live parent; a top-level window's parent argument (if not
// 0) must be a live window and becomes its owner. A zero answer to WM_NCCREATE or -1 to WM_CREATE
// destroys the window again and gives 0; so does a full window table. CW_USEDEFAULT gives
// position 0 and half the desktop's size.
// DestroyWindow destroys the windows the window owns, then sends WM_DESTROY to the window and
// then to each child (each child's own children in turn), then WM_NCDESTROY to the children
// before the window itself; the focus leaves the window first. Messages posted to a destroyed
// window are dropped. The desktop cannot be destroyed.
// ShowWindow returns nonzero when the window was visible before and sends WM_SHOWWINDOW when
// the state changes. EnableWindow returns nonzero when the window was disabled before and sends
// WM_ENABLE when the state changes. SetWindowPos sends WM_MOVE and WM_SIZE when position or size
// change; insertAfter HWND_TOP puts the window first among its siblings, HWND_BOTTOM last,
// a sibling handle right after that sibling (unless SWP_NOZORDER).
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/user/dialog_box.h"
#include "platform/user/focus.h"
#include "platform/user/message_queue.h"
#include "platform/user/presenter.h"
#include "platform/win_user.h"
#include "platform/user/window_class.h"
#include "platform/user/window_inspect.h"
#include "platform/user/window_system.h"
#include "platform/user/window_table.h"

namespace pellam::platform {

namespace {

// Carries out the window calls on records kept in a shared window table and addressed by handle. A
// record names its parent and owner and lists its children front to back; top-level windows are
// children of the desktop. CreateWindow enters a window in its parent's list and in its owner's
// count, and destruction takes both back before the record is erased. SendMessage runs window
// procedures that may destroy any window, so a record pointer held across it may dangle, and the
// code looks the handle up again before going on. Changes to position, visibility and enabling are
// passed to the presenter once the messages are sent.
void unlinkFromParent(Window& w)
{
    Window* parent = windowTable().find(w.parent);
    if (parent == nullptr) return;
    // From the back: windows tend to go in the reverse order of their making.
    auto& siblings = parent->children;
    // A reverse iterator's base() lies one element further on, hence the std::next before erasing.
    // With {5, 7, 9} and handle 9, it.base() is the end of the list and std::next(it).base() is
    // the position of 9.
    auto it = std::find(siblings.rbegin(), siblings.rend(), w.handle);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    // Balances the increment in CreateWindow. DestroyWindow relies on this count to skip its
    // search for owned windows.
    if (Window* owner = windowTable().find(w.owner)) --owner->ownedWindows;
}

// WM_DESTROY to the window, then its children's destruction, then WM_NCDESTROY, then the record
// goes.
void destroyTree(HWND handle)
{
    Window* w = windowTable().find(handle);
    // The flag stops re-entry: a procedure that destroys its own window while handling WM_DESTROY
    // does not start the sequence a second time.
    if (w == nullptr || w->destroying) return;
    w->destroying = true;
    SendMessage(handle, WM_DESTROY, 0, 0);
    // The procedure has run, so the old pointer may be stale; a missing record means the work is
    // already done.
    w = windowTable().find(handle);
    if (w == nullptr) return;
    // A copy, because each destroyed child removes itself from w->children through
    // unlinkFromParent, which would invalidate iterators into the live list.
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        const Window* c = windowTable().find(child);
        // Destroying one child can run code that removes or moves another, so the handle must
        // still name a child of this window.
        if (c != nullptr && c->parent == handle) destroyTree(child);
    }
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    w = windowTable().find(handle);
    if (w == nullptr) return;
    // Children made during the destruction go with it, without messages.
    const std::vector<HWND> late = w->children;
    for (HWND child : late) {
        if (Window* c = windowTable().find(child); c != nullptr && c->parent == handle) {
            c->destroying = false;
            destroyTree(child);
        }
    }
    w = windowTable().find(handle);
    if (w == nullptr) return;
    // Read now, because the record is gone by the time the owner may be activated.
    const HWND owner = w->owner;
    unlinkFromParent(*w);
    messageQueue().dropWindow(handle);
    // Asked while the window still exists; the answer is used after the erase, to hand activation
    // to a live owner.
    const bool wasActive = GetActiveWindow() == handle;
    forgetWindow(handle);
    windowTable().erase(handle);
    if (wasActive && findWindow(owner) != nullptr) setActiveWindow(owner);
}

// Adds up the offsets from the window to its topmost ancestor, its own included: a control at (10,
// 20) in a window at (100, 50) on a desktop at (0, 0) gives (110, 70). An unknown handle gives (0,
// 0). The depth limit ends the walk even if the parent links form a loop.
void screenOrigin(HWND handle, int* x, int* y)
{
    *x = 0;
    *y = 0;
    const Window* w = windowTable().find(handle);
    for (int depth = 0; w != nullptr && depth < 0x10000; ++depth) {
        *x += w->x;
        *y += w->y;
        w = windowTable().find(w->parent);
    }
}

// Coordinates are limited to 16 bits by saturation: 40000 becomes 32767, where a plain cast would
// wrap to -25536.
int16_t clamp16(int v)
{
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// Reads 2 or 4 bytes of a window's extra storage; a range that does not fit entirely gives 0. With
// 6 extra bytes, index 2 with size 4 fits, while index 4 with size 4 does not.
LONG readExtra(const Window& w, int index, int size)
{
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (index < 0 || static_cast<size_t>(index) + size > w.extraBytes.size()) return 0;
    if (size == 2) {
        // memcpy is used because index may be any byte offset and need not be aligned. The
        // unsigned type makes stored 0xFFFF come back as 65535, not -1.
        uint16_t v;
        std::memcpy(&v, w.extraBytes.data() + index, 2);
        return v;
    }
    int32_t v;
    std::memcpy(&v, w.extraBytes.data() + index, 4);
    return v;
}

// Stores the low 2 or 4 bytes of value and returns what was there before. An index out of range
// changes nothing and returns 0, which looks the same as an old value of 0.
LONG writeExtra(Window& w, int index, int size, LONG value)
{
    if (index < 0 || static_cast<size_t>(index) + size > w.extraBytes.size()) return 0;
    const LONG old = readExtra(w, index, size);
    if (size == 2) {
        const auto v = static_cast<uint16_t>(value);
        std::memcpy(w.extraBytes.data() + index, &v, 2);
    } else {
        const auto v = static_cast<int32_t>(value);
        std::memcpy(w.extraBytes.data() + index, &v, 4);
    }
    return old;
}

void moveInZOrder(Window& w, HWND insertAfter)
{
    Window* parent = windowTable().find(w.parent);
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    // Must come before the erase below: a window placed after itself would no longer find its own
    // position.
    if (insertAfter == w.handle) return;
    // An unknown sibling is refused while the list is still whole, so the window cannot drop out
    // of it.
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end())
        return;
    // Removing first shifts the positions, so the sibling is searched for again afterwards. With
    // {5, 6, 7}, putting 5 after 7 gives {6, 7, 5}.
    std::erase(siblings, w.handle);
    if (insertAfter == HWND_TOP)
        siblings.insert(siblings.begin(), w.handle);
    else if (insertAfter == HWND_BOTTOM)
        siblings.push_back(w.handle);
    else
        siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, w.handle);
}

}  // namespace

}  // namespace pellam::platform

using namespace pellam::platform;

ATOM RegisterClass(const WNDCLASS* wc)
{
    startWindowSystem();
    return wc != nullptr ? windowClasses().add(*wc) : 0;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance)
{
    startWindowSystem();
    const WindowClassInfo* info = windowClasses().find(className);
    if (info == nullptr) return FALSE;
    // Window records point at the class entry itself, so a class stays registered while any window
    // uses it; removing it would leave those pointers dangling. The whole handle range is
    // searched.
    for (size_t h = 1; h <= WindowTable::kMaxHandles; ++h) {
        const Window* w = windowTable().find(static_cast<HWND>(h));
        if (w != nullptr && w->windowClass == info) return FALSE;
    }
    return windowClasses().remove(className) ? TRUE : FALSE;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    startWindowSystem();
    const WindowClassInfo* info = windowClasses().find(className);
    if (info == nullptr) return 0;
    const bool child = (style & WS_CHILD) != 0;
    if (child && findWindow(parent) == nullptr) return 0;
    if (!child && parent != 0 && findWindow(parent) == nullptr) return 0;

    const Window* desktop = findWindow(desktopWindow());
    // CW_USEDEFAULT in x also replaces y, and in width also replaces height, whatever was passed
    // for them. On a 1024 by 768 desktop the default size is 512 by 384.
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (width == CW_USEDEFAULT) width = desktop->width / 2, height = desktop->height / 2;

    auto record = std::make_unique<Window>();
    record->windowClass = info;
    record->procedure = info->procedure;
    record->style = style;
    // One argument serves two purposes: for a child it is the control id, otherwise no id is
    // stored.
    record->id = child ? menuOrId : 0;
    record->parent = child ? parent : desktopWindow();
    record->owner = child ? 0 : parent;
    record->instance = instance;
    record->x = clamp16(x);
    record->y = clamp16(y);
    record->width = std::max<int>(0, clamp16(width));
    record->height = std::max<int>(0, clamp16(height));
    record->text = windowName != nullptr ? windowName : "";
    record->extraBytes.assign(static_cast<size_t>(info->extraBytes), 0);
    // Kept apart because record is moved into the table on the next line and is empty afterwards.
    const HWND parentHandle = record->parent;
    const HWND handle = windowTable().insert(std::move(record));
    if (handle == 0) return 0;
    // Appended last, so a new window starts behind its existing siblings.
    findWindow(parentHandle)->children.push_back(handle);
    if (Window* ownerRecord = windowTable().find(child ? 0 : parent)) ++ownerRecord->ownedWindows;

    // Lives on the stack, so the pointer in lParam is good only while the two creation messages
    // are handled.
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = child ? menuOrId : 0;
    cs.hwndParent = parent;
    cs.cx = clamp16(width);
    cs.cy = clamp16(height);
    cs.x = clamp16(x);
    cs.y = clamp16(y);
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName != nullptr ? windowName : "";
    cs.lpszClass = info->name.c_str();
    // The order of the operands matters: after a zero answer to WM_NCCREATE, WM_CREATE is not sent
    // at all.
    if (SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 ||
        SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    // The procedure can destroy its window during creation and still answer with success; the
    // caller then gets 0, not a dead handle.
    if (findWindow(handle) == nullptr) return 0;
    if (!child && (style & WS_VISIBLE)) setActiveWindow(handle);
    return handle;
}

BOOL DestroyWindow(HWND window)
{
    const Window* w = findWindow(window);
    if (w == nullptr || window == desktopWindow()) return FALSE;
    // A nested call from within the window's own destruction reports success and leaves the work
    // to the outer call.
    if (w->destroying) return TRUE;
    // Owned top-level windows go first.
    if (w->ownedWindows > 0)
    for (HWND owned : childWindows(desktopWindow())) {
        // Looked up afresh, because destroying one owned window can take others in the list with
        // it. The recursion removes windows owned by an owned window before that window.
        const Window* o = windowTable().find(owned);
        if (o != nullptr && o->owner == window && owned != window) DestroyWindow(owned);
    }
    // Done while the window is still complete, before destroyTree marks it and sends WM_DESTROY.
    takeFocusFrom(window);
    destroyTree(window);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return findWindow(window) != nullptr ? TRUE : FALSE;
}

// Searches direct children only, front to back, so the frontmost wins when ids repeat. The id is
// cut to 16 bits, so -1 finds a child whose id is 0xFFFF.
HWND GetDlgItem(HWND dialog, int id)
{
    const Window* w = findWindow(dialog);
    if (w == nullptr) return 0;
    for (HWND child : w->children) {
        const Window* c = windowTable().find(child);
        if (c != nullptr && c->id == static_cast<WORD>(id)) return child;
    }
    return 0;
}

int GetDlgCtrlID(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr ? w->id : 0;
}

HWND GetParent(HWND window)
{
    const Window* w = findWindow(window);
    if (w == nullptr) return 0;
    // A top-level window's stored parent is the desktop, but callers are given its owner, or 0
    // without one.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND GetDesktopWindow()
{
    return desktopWindow();
}

HWND GetWindow(HWND window, UINT relation)
{
    const Window* w = findWindow(window);
    if (w == nullptr) return 0;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    // The remaining relations concern siblings and need the parent's list; a window whose parent
    // is not in the table gives 0.
    const Window* parent = windowTable().find(w->parent);
    if (parent == nullptr) return 0;
    const auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    if (it == siblings.end()) return 0;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // The list runs front to back, so "next" is the sibling behind; past either end the result is
    // 0.
    case GW_HWNDNEXT: return it + 1 != siblings.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it != siblings.begin() ? *(it - 1) : 0;
    default: return 0;
    }
}

int GetClassName(HWND window, LPSTR buffer, int size)
{
    const Window* w = findWindow(window);
    if (w == nullptr || buffer == nullptr || size <= 0) return 0;
    const std::string& name = w->windowClass->name;
    // size includes the terminating zero: "LISTBOX" into 5 bytes gives "LIST" and returns 4. The
    // subtraction cannot wrap, since sizes below 1 were turned away above.
    const size_t count = std::min(name.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

LONG GetWindowLong(HWND window, int index)
{
    const Window* w = findWindow(window);
    if (w == nullptr) return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return 0;
    case GWL_WNDPROC: return 0;  // a pointer does not fit; see windowProcedure()
    default: break;
    }
    // For a dialog this index names its procedure rather than plain extra bytes, so it is answered
    // before readExtra can see it.
    if (w->dialog && index == DWL_DLGPROC) return 0;
    return readExtra(*w, index, 4);
}

LONG SetWindowLong(HWND window, int index, LONG value)
{
    Window* w = findWindow(window);
    if (w == nullptr) return 0;
    if (index == GWL_STYLE) {
        const LONG old = static_cast<LONG>(w->style);
        // Only the stored bits change here: unlike ShowWindow and EnableWindow, this sends no
        // message and does not tell the presenter.
        w->style = static_cast<DWORD>(value);
        return old;
    }
    if (index < 0 || (w->dialog && index == DWL_DLGPROC)) return 0;
    return writeExtra(*w, index, 4, value);
}

WORD GetWindowWord(HWND window, int index)
{
    const Window* w = findWindow(window);
    if (w == nullptr) return 0;
    switch (index) {
    case GWW_ID: return w->id;
    case GWW_HINSTANCE: return w->instance;
    // Goes through GetParent, so a top-level window reports its owner here too.
    case GWW_HWNDPARENT: return GetParent(window);
    default: return static_cast<WORD>(readExtra(*w, index, 2));
    }
}

WORD SetWindowWord(HWND window, int index, WORD value)
{
    Window* w = findWindow(window);
    if (w == nullptr) return 0;
    if (index == GWW_ID) {
        const WORD old = w->id;
        w->id = value;
        return old;
    }
    // GWW_ID is the only negative index that can be written; writeExtra refuses the others and
    // gives 0.
    return static_cast<WORD>(writeExtra(*w, index, 2, value));
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    const Window* w = findWindow(window);
    if (w == nullptr || rect == nullptr) return FALSE;
    // The edges are summed as int and clamped last, so a window at x = 32760 with width 100 gets a
    // right edge of 32767 instead of a wrapped negative one.
    int x = 0, y = 0;
    screenOrigin(window, &x, &y);
    *rect = {clamp16(x), clamp16(y), clamp16(x + w->width), clamp16(y + w->height)};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    const Window* w = findWindow(window);
    if (w == nullptr || rect == nullptr) return FALSE;
    *rect = {0, 0, clamp16(w->width), clamp16(w->height)};
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = findWindow(window);
    if (w == nullptr || window == desktopWindow()) return FALSE;
    // Both comparisons must precede the assignments below, which overwrite the old values they
    // test against.
    const bool move = !(flags & SWP_NOMOVE) && (w->x != x || w->y != y);
    const bool size = !(flags & SWP_NOSIZE) && (w->width != std::max(0, cx) || w->height != std::max(0, cy));
    if (!(flags & SWP_NOMOVE)) w->x = clamp16(x), w->y = clamp16(y);
    if (!(flags & SWP_NOSIZE)) w->width = std::max<int>(0, clamp16(cx)), w->height = std::max<int>(0, clamp16(cy));
    if (!(flags & SWP_NOZORDER)) moveInZOrder(*w, insertAfter);
    // Copied out because w may dangle after WM_MOVE; WM_SIZE then still reports the size this call
    // set.
    const int newX = w->x, newY = w->y, newWidth = w->width, newHeight = w->height;
    // The casts keep the low 16 bits of a negative coordinate, so -5 travels as 0xFFFB.
    if (move) SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(newX), static_cast<WORD>(newY)));
    if (size && findWindow(window) != nullptr)
        SendMessage(window, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(newWidth), static_cast<WORD>(newHeight)));
    if ((flags & SWP_SHOWWINDOW) && findWindow(window) != nullptr) ShowWindow(window, SW_SHOW);
    if ((flags & SWP_HIDEWINDOW) && findWindow(window) != nullptr) ShowWindow(window, SW_HIDE);
    if (findWindow(window) != nullptr) currentPresenter().windowChanged(window);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // With SWP_NOZORDER the 0 passed for insertAfter is ignored and the stacking order stays.
    return SetWindowPos(window, 0, x, y, width, height, SWP_NOZORDER);
}

BOOL ShowWindow(HWND window, int command)
{
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Any command other than SW_HIDE counts as showing.
    const bool show = command != SW_HIDE;
    if (show != wasVisible) {
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        // Sent after the style bit changes, so a procedure that asks during WM_SHOWWINDOW sees the
        // new state.
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (findWindow(window) != nullptr) currentPresenter().windowChanged(window);
    }
    w = findWindow(window);
    // Runs even if the window was visible already, so showing it again still activates it.
    // Children and dialogs are left out.
    if (w != nullptr && show && !(w->style & WS_CHILD) && !w->dialog) setActiveWindow(window);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    const Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    // The window and its ancestors must all have WS_VISIBLE: a visible button in a hidden window
    // gives FALSE.
    for (int depth = 0; w != nullptr && depth < 0x10000; ++depth) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        w = windowTable().find(w->parent);
    }
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    Window* w = findWindow(window);
    if (w == nullptr) return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // True when the window is already in the state asked for, in which case no message is sent. An
    // enabled window being enabled compares false with false and returns FALSE.
    if (wasDisabled == (enable == 0)) return wasDisabled ? TRUE : FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // A disabled window must not keep the keyboard focus. Moving it can run other code, hence the
    // fresh lookups that follow.
    if (!enable && GetFocus() == window) SetFocus(0);
    if (findWindow(window) != nullptr) SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if (findWindow(window) != nullptr) currentPresenter().windowChanged(window);
    return wasDisabled ? TRUE : FALSE;
}

// Looks only at the window's own style, unlike IsWindowVisible: a control in a disabled parent can
// still count as enabled.
BOOL IsWindowEnabled(HWND window)
{
    const Window* w = findWindow(window);
    return w != nullptr && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// The presenter is told of the window as a whole, whatever the rectangle; no WM_PAINT is sent from
// here.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (findWindow(window) != nullptr) currentPresenter().windowChanged(window);
}

void UpdateWindow(HWND window)
{
    if (findWindow(window) != nullptr) currentPresenter().windowChanged(window);
}
