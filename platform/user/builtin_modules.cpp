// The built-in modules CTL3DV2.DLL and BWCC.DLL, and the 3D look of windows.
#include "platform/user/builtin_modules.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/builtin_module_registry.h"
#include "platform/win_user.h"
#include "platform/user/window_inspect.h"

namespace pellam::platform {

namespace {

// Keeps the registrations and subclassed windows behind the 3D look, and offers the entries of the
// two modules to the loader through tables registered during static initialisation. A caller
// registers an instance first; Ctl3dSubclassDlgEx then picks controls by class and hands each to
// giveLook, which records the old window procedure and puts threeDProcedure in its place. That
// procedure forwards messages and drops the record at WM_NCDESTROY. One mutex guards the state; it
// is not recursive, so it is released before calling window procedures or other functions that
// lock it.
struct ThreeDState {
    std::mutex mutex;
    // An instance counts once for each Ctl3dRegister call: after two registrations, one
    // Ctl3dUnregister still leaves one.
    std::multiset<HINSTANCE> registered;
    std::set<HINSTANCE> autoSubclass;
    // Windows with the look and the procedure each had before it; the look is a subclass, so
    // that the window's own WM_NCDESTROY ends it and a later window with the same handle starts
    // without it.
    std::map<HWND, WNDPROC> windows;
};

ThreeDState& state()
{
    static ThreeDState* instance = new ThreeDState;  // windows may be destroyed during exit
    return *instance;
}

LRESULT threeDProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = nullptr;
    {
        ThreeDState& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.windows.find(window);
        if (it != s.windows.end()) {
            previous = it->second;
            if (message == WM_NCDESTROY) s.windows.erase(it);
        }
    }
    if (!previous) return DefWindowProc(window, message, wParam, lParam);
    // Called without the lock, because the previous procedure may send messages that come back
    // here for this or another window.
    return CallWindowProc(previous, window, message, wParam, lParam);
}

void giveLook(HWND window)
{
    ThreeDState& s = state();
    {
        std::lock_guard lock(s.mutex);
        // A second subclassing would record threeDProcedure as its own predecessor, and each
        // message would then call itself without end.
        if (s.windows.count(window)) return;
    }
    WNDPROC previous = windowProcedure(window);
    if (!previous) return;
    {
        std::lock_guard lock(s.mutex);
        // The record comes before the switch: a message reaching threeDProcedure without one would
        // go to DefWindowProc and skip the control's own behaviour.
        s.windows[window] = previous;
    }
    setWindowProcedure(window, threeDProcedure);
}

// The CTL3D_ group a control belongs to, or 0 when it keeps its own look.
DWORD controlGroup(HWND control)
{
    const std::string className = windowClassName(control);
    if (equalsIgnoreCase(className, "BUTTON")) return CTL3D_BUTTONS;
    if (equalsIgnoreCase(className, "LISTBOX")) return CTL3D_LISTBOXES;
    if (equalsIgnoreCase(className, "EDIT")) return CTL3D_EDITS;
    if (equalsIgnoreCase(className, "COMBOBOX")) return CTL3D_COMBOS;
    if (equalsIgnoreCase(className, "STATIC")) {
        // The static's kind sits in the low four bits, so other style bits such as WS_VISIBLE do
        // not disturb the comparisons.
        const DWORD kind = windowStyle(control) & 0x0F;
        if (kind == SS_ICON) return 0;
        if (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) return CTL3D_STATICFRAMES;
        return CTL3D_STATICTEXTS;
    }
    return 0;
}

bool anyRegistration()
{
    ThreeDState& s = state();
    std::lock_guard lock(s.mutex);
    return !s.registered.empty();
}

bool ctl3dAvailable()
{
    const char* absent = std::getenv("PELLAM_NO_CTL3D");
    // Just the exact value "1" hides the module; "0" or "yes" leaves it available.
    return !(absent && std::strcmp(absent, "1") == 0);
}

void ctl3dUnloaded()
{
    ThreeDState& s = state();
    std::lock_guard lock(s.mutex);
    // The records in windows stay, since subclassed windows still need their previous procedure to
    // forward messages.
    s.registered.clear();
    s.autoSubclass.clear();
}

bool alwaysAvailable() { return true; }
void nothingToReset() {}

template <typename F>
FARPROC entry(F function)
{
    return reinterpret_cast<FARPROC>(function);
}

const BuiltinExport kCtl3dExports[] = {
    {"Ctl3dRegister", 0, entry(&Ctl3dRegister)},
    {"Ctl3dUnregister", 0, entry(&Ctl3dUnregister)},
    {"Ctl3dAutoSubclass", 0, entry(&Ctl3dAutoSubclass)},
    {"Ctl3dEnabled", 5, entry(&Ctl3dEnabled)},
    {"Ctl3dSubclassDlgEx", 21, entry(&Ctl3dSubclassDlgEx)},
};
const BuiltinExport kBwccExports[] = {
    {"BWCCGetVersion", 0, entry(&BWCCGetVersion)},
};

const BuiltinModule kModules[] = {
    {"CTL3DV2", kCtl3dExports, static_cast<int>(std::size(kCtl3dExports)), ctl3dAvailable, ctl3dUnloaded},
    {"BWCC", kBwccExports, static_cast<int>(std::size(kBwccExports)), alwaysAvailable, nothingToReset},
};

// The modules are known to the loader from the moment the platform is loaded.
const bool kModulesRegistered = [] {
    for (const BuiltinModule& m : kModules) registerBuiltinModule(m);
    return true;
}();

}  // namespace

bool hasThreeDLook(HWND window)
{
    if (!IsWindow(window)) return false;
    ThreeDState& s = state();
    std::lock_guard lock(s.mutex);
    return s.windows.count(window) != 0;
}

void applyAutoThreeDLook(HWND dialog)
{
    {
        ThreeDState& s = state();
        std::lock_guard lock(s.mutex);
        if (s.autoSubclass.empty()) return;
    }
    Ctl3dSubclassDlgEx(dialog, CTL3D_ALL);
}

}  // namespace pellam::platform

using namespace pellam::platform;

BOOL Ctl3dRegister(HINSTANCE instance)
{
    ThreeDState& s = state();
    std::lock_guard lock(s.mutex);
    s.registered.insert(instance);
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE instance)
{
    ThreeDState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.registered.find(instance);
    if (it == s.registered.end()) return FALSE;
    s.registered.erase(it);
    // Automatic subclassing ends with the instance's last registration, not with the first
    // Ctl3dUnregister.
    if (!s.registered.count(instance)) s.autoSubclass.erase(instance);
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE instance)
{
    ThreeDState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.registered.count(instance)) return FALSE;
    s.autoSubclass.insert(instance);
    return TRUE;
}

BOOL Ctl3dEnabled()
{
    return anyRegistration() ? TRUE : FALSE;
}

BOOL Ctl3dSubclassDlgEx(HWND dialog, DWORD controlMask)
{
    if (!IsWindow(dialog) || !anyRegistration()) return FALSE;
    for (HWND control : childWindows(dialog)) {
        const DWORD group = controlGroup(control);
        // A group of 0 matches no mask, so icons and unknown classes are skipped, while CTL3D_ALL,
        // 0xFFFF, covers each group.
        if (group & controlMask) giveLook(control);
    }
    // CTL3D_NODLGWINDOW is 0x00010000, outside CTL3D_ALL, so the automatic look includes the
    // dialog itself.
    if (!(controlMask & CTL3D_NODLGWINDOW)) giveLook(dialog);
    return TRUE;
}

DWORD BWCCGetVersion()
{
    return BWCC_VERSION;
}
