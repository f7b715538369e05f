// The window table: handle allocation round the table, lookup and release.
#include "platform/user/window_table.h"

#include "platform/user/dialog_box.h"
#include "platform/user/window_system.h"

namespace pellam::platform {

Window::Window() = default;
Window::~Window() = default;

HWND WindowTable::insert(std::unique_ptr<Window> window)
{
    const HWND handle = handles_.take();
    if (handle == 0) return 0;
    if (handle >= slots_.size()) slots_.resize(static_cast<size_t>(handle) + 1);
    window->handle = handle;
    slots_[handle] = std::move(window);
    return handle;
}

Window* WindowTable::find(HWND handle) const
{
    if (handle == 0 || handle >= slots_.size()) return nullptr;
    return slots_[handle].get();
}

void WindowTable::erase(HWND handle)
{
    if (handle == 0 || handle >= slots_.size() || !slots_[handle]) return;
    slots_[handle].reset();
    handles_.release(handle);
}

WindowTable& windowTable()
{
    static auto* table = new WindowTable;  // never destroyed: unloading libraries may still call in
    return *table;
}

Window* findWindow(HWND handle)
{
    startWindowSystem();
    return windowTable().find(handle);
}

}  // namespace pellam::platform
