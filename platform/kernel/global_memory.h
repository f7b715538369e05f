// KERNEL's global memory: GlobalAlloc and its family over 16-bit handles, with the clipboard's
// ownership of blocks.
//
// GlobalAlloc(flags, bytes) gives a nonzero handle, or 0 on failure. Every block is zero-filled
// (GMEM_ZEROINIT or not, so no caller ever reads stale bytes); the other flags (GMEM_FIXED,
// GMEM_MOVEABLE, GMEM_DISCARDABLE, GMEM_DDESHARE, ...) are accepted and change nothing else.
// A block holds at most kGlobalMaxBlockBytes (1 MB, the largest block of the system's standard
// mode; its 16-bit segments were 64 KB, but a block of several segments was allowed) and all
// blocks together at most kGlobalMaxTotalBytes; beyond either GlobalAlloc fails. Zero bytes
// with GMEM_MOVEABLE give a handle to a discarded block (GlobalLock gives null, GlobalSize 0),
// as on the system; zero bytes without it fail.
//
// GlobalLock gives a pointer to the block and increments its lock count (null for a bad,
// freed or discarded handle); fixed blocks count locks too, so that no block is freed while a
// pointer to it is out. GlobalUnlock decrements it and returns whether the block is still
// locked (FALSE for a bad handle or an unlocked block). GlobalFree returns 0 on success and the
// handle on failure: a bad handle, a locked block (the 16-bit system refused those too, and the
// pointers handed out stay valid), or a block the clipboard owns. GlobalSize is the size asked
// for (0 for a bad handle). GlobalReAlloc(h, bytes, flags) resizes in place under the same
// handle, zero-filling what grows; a locked block may only shrink (moving it would leave the
// pointers handed out dangling), zero bytes discard an unlocked block's contents, GMEM_MODIFY
// changes nothing, and clipboard blocks cannot be resized. Each block keeps one zero byte after its last byte, so text read with strlen stops
// at its end at the latest.
//
// Handles cycle through the whole 16-bit range: a freed handle is given out again only after
// every other value has been, so a stale copy finds no block rather than someone else's.
#pragma once

#include <cstddef>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DISCARDABLE = 0x0100;
inline constexpr UINT GMEM_NOT_BANKED = 0x1000;
inline constexpr UINT GMEM_LOWER = GMEM_NOT_BANKED;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_NOTIFY = 0x4000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

PLATFORM_API HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
PLATFORM_API HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
PLATFORM_API void* GlobalLock(HGLOBAL block);
PLATFORM_API BOOL GlobalUnlock(HGLOBAL block);
PLATFORM_API HGLOBAL GlobalFree(HGLOBAL block);
PLATFORM_API DWORD GlobalSize(HGLOBAL block);

namespace pellam::platform {

inline constexpr DWORD kGlobalMaxBlockBytes = 1024 * 1024;
inline constexpr size_t kGlobalMaxTotalBytes = size_t{64} * 1024 * 1024;

// Live blocks (tests check that nothing leaks) and a block's lock count (-1 for a bad handle).
PLATFORM_EXPORT int globalBlockCount();
PLATFORM_EXPORT int globalLockCount(HGLOBAL block);

// For the clipboard. Whether `block` is a live block that nobody has handed over yet.
bool globalBlockUsable(HGLOBAL block);
// Hands a block to the clipboard: from now on GlobalFree and GlobalReAlloc refuse it.
void globalGiveToClipboard(HGLOBAL block);
// The clipboard lets go of a block: freed now, or, while it is still locked, at its last
// GlobalUnlock (GlobalLock no longer reaches it meanwhile).
void globalReleaseFromClipboard(HGLOBAL block);
// Makes the byte after the block's end zero again, so that text readers stop there.
void globalTerminate(HGLOBAL block);

}  // namespace pellam::platform
