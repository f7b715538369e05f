// The utility exports: other libraries, window enabling, the host's directories, appending to a
// text file and copying text to the clipboard.
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/append_file.h"
#include "frame/utility_state.h"
#include "include/pellam.h"
#include "platform/user/clipboard.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_loader.h"
#include "platform/win_user.h"
#include "strings/export.h"

// Error codes of LoadLibrary are 0 to 32; module handles are above, up to 0xFFF0, so a handle is
// told from an error as an unsigned 16-bit value (read as signed, half the handles would look
// like errors: reported as not loaded, and never freed).
static bool isModuleHandle(uint16_t value) { return value > 32; }

// Loads a library through the system's search path; the handle or error code goes to *module.
PELLAM_EXPORT int16_t PLLOADLIBRARY(const char* fileName, int16_t* module)
{
    std::string name(fileName ? fileName : "");
    HINSTANCE handle = LoadLibrary(name.c_str());
    if (module) *module = static_cast<int16_t>(handle);
    return isModuleHandle(handle) ? 1 : 0;
}

// Frees a module that PLLOADLIBRARY loaded; an error code (32 or less) is no module.
PELLAM_EXPORT void PLFREELIBRARY(int16_t module)
{
    if (isModuleHandle(static_cast<uint16_t>(module))) FreeLibrary(static_cast<HINSTANCE>(module));
}

PELLAM_EXPORT int16_t PLDEBUG(int16_t debug)
{
    pellam::utilityState().debug = debug;
    return debug;
}

// While debugging (PLDEBUG not 0) windows stay enabled, so the host stays usable.
PELLAM_EXPORT void PLDISABLEWINDOW(HWND window)
{
    if (pellam::utilityState().debug == 0) EnableWindow(window, FALSE);
}

PELLAM_EXPORT int16_t PLENABLEWINDOW(HWND window)
{
    return static_cast<int16_t>(EnableWindow(window, TRUE));
}

PELLAM_EXPORT const char* PLPRIVDIR() { return pellam::privateDirectory().text(); }

PELLAM_EXPORT void PLSETDIRECTORIES(const char* privateDir, const char* workingDir, const char* third,
                                    const char* fourth, const char* configFile)
{
    pellam::setDirectories(privateDir, workingDir, third, fourth, configFile);
}

PELLAM_EXPORT int16_t PLAPPEND(const char* target, const char* source, const char* line)
{
    std::string targetName(target ? target : "");
    std::string sourceName(source ? source : "");
    std::string lineText(line ? line : "");
    return pellam::appendFile(targetName.c_str(), sourceName.c_str(), lineText.c_str());
}

// Places the text on the clipboard as CF_TEXT; the clipboard owns the block afterwards.
PELLAM_EXPORT int16_t PLCOPYTOCLIPBOARD(HWND owner, const char* text)
{
    if (!text) text = "";
    size_t size = std::strlen(text) + 1;
    if (size > pellam::platform::kGlobalMaxBlockBytes) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    char* memory = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!memory) {
        // Without the memory the clipboard keeps what it holds.
        if (block) GlobalFree(block);
        return 0;
    }
    std::memcpy(memory, text, size);
    GlobalUnlock(block);

    if (!OpenClipboard(owner)) {
        // Another window has it open: its session is left alone.
        GlobalFree(block);
        return 0;
    }
    EmptyClipboard();
    bool placed = SetClipboardData(CF_TEXT, block) != 0;
    BOOL closed = CloseClipboard();
    if (!placed) GlobalFree(block);  // the clipboard did not take it
    return static_cast<int16_t>(closed);
}
