// USER's clipboard: who has it open, who owns it, and the global memory blocks it holds by format.
#include "platform/user/clipboard.h"

#include <cstring>
#include <map>

#include "platform/kernel/global_memory.h"
#include "platform/win_user.h"

namespace pellam::platform {

namespace {

// Models one process-wide clipboard as a map from format to global memory block, with a window
// that has it open and a window that owns it. A program opens it, empties it to become owner,
// stores blocks and closes it; the USER calls that change or fetch data refuse while it is closed.
// The text helpers and resetClipboard work without opening it. Each block that enters the map is
// passed to globalGiveToClipboard, and each one replaced or cleared goes to
// globalReleaseFromClipboard.
struct Clipboard {
    bool open = false;
    HWND opener = 0;
    HWND owner = 0;
    std::map<UINT, HGLOBAL> data;  // format -> block
};

Clipboard& clipboard()
{
    static Clipboard state;
    return state;
}

// Formats whose data is a global memory block, which the clipboard may free.
bool isMemoryFormat(UINT format)
{
    switch (format) {
    case CF_TEXT: case CF_METAFILEPICT: case CF_SYLK: case CF_DIF: case CF_TIFF: case CF_OEMTEXT:
    case CF_DIB: case CF_PENDATA: case CF_RIFF: case CF_WAVE: case CF_DSPTEXT: case CF_DSPMETAFILEPICT:
        return true;
    default: return format >= 0xC000;
    }
}

// Whether the clipboard is held open by a window other than `window`. A window destroyed while
// holding it open no longer holds it.
bool openByOther(HWND window)
{
    const Clipboard& c = clipboard();
    if (!c.open) return false;
    if (c.opener != 0 && !IsWindow(c.opener)) return false;
    // Opened with window 0, the clipboard is closed to each real window until CloseClipboard, but
    // another OpenClipboard(0) succeeds.
    return c.opener != window;
}

void freeAll()
{
    Clipboard& c = clipboard();
    for (const auto& [format, block] : c.data) globalReleaseFromClipboard(block);
    c.data.clear();
}

}  // namespace

std::string clipboardText()
{
    const auto it = clipboard().data.find(CF_TEXT);
    if (it == clipboard().data.end()) return {};
    const HGLOBAL block = it->second;
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr) return {};
    const DWORD size = GlobalSize(block);
    // The block can be larger than its text: "abc" and a zero in a 16-byte block give 3
    // characters. Without a zero the whole block is taken.
    const void* zero = std::memchr(bytes, 0, size);
    std::string text(bytes, zero != nullptr ? static_cast<const char*>(zero) - bytes : size);
    GlobalUnlock(block);
    return text;
}

bool setClipboardText(std::string_view text)
{
    if (text.size() >= kGlobalMaxBlockBytes) return false;
    const auto size = static_cast<DWORD>(text.size() + 1);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (block == 0) return false;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return false;
    }
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    GlobalUnlock(block);
    // The old contents go after the new block is filled, so a failed allocation leaves the
    // clipboard as it was.
    freeAll();
    Clipboard& c = clipboard();
    c.owner = 0;
    c.data[CF_TEXT] = block;
    globalGiveToClipboard(block);
    globalTerminate(block);
    return true;
}

void resetClipboard()
{
    freeAll();
    Clipboard& c = clipboard();
    c.open = false;
    c.opener = 0;
    c.owner = 0;
}

}  // namespace pellam::platform

using namespace pellam::platform;

BOOL OpenClipboard(HWND window)
{
    if (window != 0 && !IsWindow(window)) return FALSE;
    if (openByOther(window)) return FALSE;
    Clipboard& c = clipboard();
    // The window that has it open may open it again; there is no count, so one CloseClipboard ends
    // both.
    c.open = true;
    c.opener = window;
    return TRUE;
}

BOOL CloseClipboard()
{
    Clipboard& c = clipboard();
    if (!c.open) return FALSE;
    c.open = false;
    c.opener = 0;
    return TRUE;
}

BOOL EmptyClipboard()
{
    Clipboard& c = clipboard();
    if (!c.open) return FALSE;
    freeAll();
    // Ownership passes here and not in OpenClipboard or SetClipboardData; opened with window 0,
    // the clipboard ends up without an owner.
    c.owner = c.opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE block)
{
    Clipboard& c = clipboard();
    if (!c.open || block == 0 || !isMemoryFormat(format)) return 0;
    const auto same = c.data.find(format);
    // Storing the same block again must be answered here, since the check below refuses blocks the
    // clipboard holds already.
    if (same != c.data.end() && same->second == block) {
        globalTerminate(block);
        return block;
    }
    // A block the clipboard holds already (under another format) is refused, not freed twice later.
    if (!globalBlockUsable(block)) return 0;
    if (same != c.data.end()) globalReleaseFromClipboard(same->second);
    c.data[format] = block;
    globalGiveToClipboard(block);
    globalTerminate(block);
    return block;
}

HANDLE GetClipboardData(UINT format)
{
    const Clipboard& c = clipboard();
    if (!c.open) return 0;
    const auto it = c.data.find(format);
    if (it == c.data.end()) return 0;
    globalTerminate(it->second);
    return it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return clipboard().data.count(format) != 0 ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    return static_cast<int>(clipboard().data.size());
}

HWND GetClipboardOwner()
{
    const HWND owner = clipboard().owner;
    return owner != 0 && IsWindow(owner) ? owner : 0;
}

HWND GetOpenClipboardWindow()
{
    const Clipboard& c = clipboard();
    // A result of 0 does not mean closed: it also comes back when the clipboard was opened with
    // window 0 or its opener is gone.
    return c.open && c.opener != 0 && IsWindow(c.opener) ? c.opener : 0;
}
