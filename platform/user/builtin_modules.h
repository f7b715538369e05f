// The built-in modules CTL3DV2.DLL and BWCC.DLL: their entries, and the 3D look of controls.
//
// CTL3DV2, by name: Ctl3dRegister, Ctl3dUnregister, Ctl3dAutoSubclass, Ctl3dSubclassDlgEx,
// Ctl3dEnabled; by ordinal: 5 Ctl3dEnabled, 21 Ctl3dSubclassDlgEx.
// - Ctl3dRegister(instance) records a registration (TRUE); Ctl3dUnregister(instance) removes that
//   instance's registration and its automatic look (TRUE when it was registered).
// - Ctl3dEnabled() is TRUE while any registration is active.
// - Ctl3dSubclassDlgEx(dialog, mask) gives the dialog's controls the 3D look, by kind as the
//   CTL3D_ mask selects (buttons, list boxes, edits, combo boxes, text statics, frame statics), and
//   the dialog itself unless CTL3D_NODLGWINDOW is set. FALSE when no registration is active or the
//   dialog is no window. BWCC controls, scroll bars and icons draw themselves and stay as they are.
// - Ctl3dAutoSubclass(instance) (TRUE for a registered instance, else FALSE): from then on every
//   dialog gets the look with CTL3D_ALL when the dialog code calls applyAutoThreeDLook.
// The last FreeLibrary of CTL3DV2 ends every registration; windows keep the look they have.
// A window's look ends with the window.
// BWCC, by name: BWCCGetVersion() gives 0x0200. Its classes "BorBtn" and "BorShade" exist
// without it.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

inline constexpr DWORD CTL3D_BUTTONS = 0x0001;
inline constexpr DWORD CTL3D_LISTBOXES = 0x0002;
inline constexpr DWORD CTL3D_EDITS = 0x0004;
inline constexpr DWORD CTL3D_COMBOS = 0x0008;
inline constexpr DWORD CTL3D_STATICTEXTS = 0x0010;
inline constexpr DWORD CTL3D_STATICFRAMES = 0x0020;
inline constexpr DWORD CTL3D_NODLGWINDOW = 0x00010000;
inline constexpr DWORD CTL3D_ALL = 0xFFFF;

inline constexpr WORD BWCC_VERSION = 0x0200;

PLATFORM_API BOOL Ctl3dRegister(HINSTANCE instance);
PLATFORM_API BOOL Ctl3dUnregister(HINSTANCE instance);
PLATFORM_API BOOL Ctl3dAutoSubclass(HINSTANCE instance);
PLATFORM_API BOOL Ctl3dSubclassDlgEx(HWND dialog, DWORD controlMask);
PLATFORM_API BOOL Ctl3dEnabled();
PLATFORM_API DWORD BWCCGetVersion();

namespace pellam::platform {

// Whether the window has the 3D look (the headless dump shows it as "3d").
PLATFORM_EXPORT bool hasThreeDLook(HWND window);

// Called by the dialog code once a dialog's controls exist, before WM_INITDIALOG: gives them the
// look when Ctl3dAutoSubclass is active; otherwise does nothing.
PLATFORM_EXPORT void applyAutoThreeDLook(HWND dialog);

}  // namespace pellam::platform
