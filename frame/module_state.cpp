// ModuleState: the module's one record, built at load; the load and unload entries' work and
// the CTL3DV2 registration behind PLSET3D.
#include "frame/module_state.h"

#include "platform/kernel/module_loader.h"
#include "platform/kernel/profile.h"

#include <vector>

namespace pellam {

namespace {

ModuleState loadedState()
{
    ModuleState state;
    state.separators = readNumberSeparators();
    return state;
}

// Module handles above 32 are modules; 32 and below are LoadLibrary's error codes.
constexpr HINSTANCE kLastLoadError = 32;

using InstanceEntry = BOOL (*)(HINSTANCE);

std::vector<void (*)()>& unloadSteps()
{
    static std::vector<void (*)()> steps;
    return steps;
}

}  // namespace

void addUnloadStep(void (*step)()) { unloadSteps().push_back(step); }

ModuleState& moduleState()
{
    static ModuleState state = loadedState();
    return state;
}

namespace {
// Builds the record while the library loads, so the separators are those of WIN.INI at load
// time, not at the first use.
[[maybe_unused]] const bool g_stateBuilt = (moduleState(), true);
}  // namespace

void resetListOptions()
{
    ModuleState& state = moduleState();
    state.sortType = 1;
    state.wideList = 0;
    state.viewOnly = 0;
}

NumberSeparators readNumberSeparators()
{
    NumberSeparators separators;
    GetProfileString("intl", "sThousand", ",", separators.thousands, sizeof separators.thousands);
    GetProfileString("intl", "sDecimal", ".", separators.decimal, sizeof separators.decimal);
    return separators;
}

int16_t startLibrary(HINSTANCE instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine)
{
    if (heapSize != 0) UnlockSegment(static_cast<WORD>(-1));
    ModuleState& state = moduleState();
    if (state.instance == 0) state.instance = instance;
    return 1;
}

int16_t stopLibrary()
{
    ModuleState& state = moduleState();
    if (state.threeDRegistered) {
        if (auto unregister = reinterpret_cast<InstanceEntry>(ctl3dEntry("Ctl3dUnregister")))
            unregister(state.instance);
        FreeLibrary(state.ctl3dModule);
        // The handle is stale from here on; a second unload call must not free it again.
        state.ctl3dModule = 0;
        state.threeDRegistered = 0;
    }
    for (auto step : unloadSteps()) step();
    return 1;
}

void registerThreeDLook()
{
    ModuleState& state = moduleState();
    if (state.threeDRegistered) return;
    const HINSTANCE module = LoadLibrary("CTL3DV2.DLL");
    if (module <= kLastLoadError) {
        state.ctl3dModule = 0;  // an error code names no module
        return;
    }
    state.ctl3dModule = module;
    if (auto registerLook = reinterpret_cast<InstanceEntry>(ctl3dEntry("Ctl3dRegister")))
        registerLook(state.instance);
    state.threeDRegistered = 1;
}

void setPendingPosition(int16_t x, int16_t y)
{
    ModuleState& state = moduleState();
    state.pendingX = x;
    state.pendingY = y;
}

FARPROC ctl3dEntry(LPCSTR nameOrOrdinal)
{
    const HMODULE module = moduleState().ctl3dModule;
    if (module == 0) return nullptr;
    return GetProcAddress(module, nameOrOrdinal);
}

}  // namespace pellam
