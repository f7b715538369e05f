// KERNEL's global memory: a table of zero-filled blocks behind cycling 16-bit handles.
#include "platform/kernel/global_memory.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace pellam::platform {

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> bytes;  // capacity + 1 bytes; null while discarded
    DWORD size = 0;
    DWORD capacity = 0;
    int locks = 0;
    bool clipboard = false;  // owned by the clipboard: its old owner may not free it
    bool released = false;   // let go by the clipboard while locked: freed at the last unlock
};

std::unordered_map<HGLOBAL, Block>& blocks()
{
    static std::unordered_map<HGLOBAL, Block> table;
    return table;
}

size_t g_totalBytes = 0;
HGLOBAL g_lastHandle = 0x0FFF;  // the first handle given out is 0x1000

Block* find(HGLOBAL handle)
{
    auto it = blocks().find(handle);
    return it != blocks().end() ? &it->second : nullptr;
}

// The next unused handle after the last one given out, wrapping round; 0 when all are in use.
HGLOBAL nextHandle()
{
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        g_lastHandle = static_cast<HGLOBAL>(g_lastHandle == 0xFFFF ? 1 : g_lastHandle + 1);
        if (blocks().count(g_lastHandle) == 0) return g_lastHandle;
    }
    return 0;
}

// Zero-filled storage for `capacity` bytes and the terminating zero after them.
std::unique_ptr<unsigned char[]> zeroedStorage(DWORD capacity)
{
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[size_t{capacity} + 1]());
}

bool fitsTotal(DWORD more)
{
    return g_totalBytes <= kGlobalMaxTotalBytes && more <= kGlobalMaxTotalBytes - g_totalBytes;
}

void erase(HGLOBAL handle)
{
    auto it = blocks().find(handle);
    if (it == blocks().end()) return;
    g_totalBytes -= it->second.capacity;
    blocks().erase(it);
}

}  // namespace

int globalBlockCount()
{
    return static_cast<int>(blocks().size());
}

int globalLockCount(HGLOBAL handle)
{
    const Block* block = find(handle);
    return block != nullptr && !block->released ? block->locks : -1;
}

bool globalBlockUsable(HGLOBAL handle)
{
    const Block* block = find(handle);
    return block != nullptr && !block->clipboard && !block->released;
}

void globalGiveToClipboard(HGLOBAL handle)
{
    if (Block* block = find(handle)) block->clipboard = true;
}

void globalReleaseFromClipboard(HGLOBAL handle)
{
    Block* block = find(handle);
    if (block == nullptr) return;
    block->clipboard = false;
    if (block->locks == 0)
        erase(handle);
    else
        block->released = true;
}

void globalTerminate(HGLOBAL handle)
{
    Block* block = find(handle);
    if (block != nullptr && block->bytes != nullptr) block->bytes[block->size] = 0;
}

}  // namespace pellam::platform

using namespace pellam::platform;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    if (bytes > kGlobalMaxBlockBytes) return 0;
    if (bytes == 0 && !(flags & GMEM_MOVEABLE)) return 0;
    if (!fitsTotal(bytes)) return 0;
    Block block;
    if (bytes > 0) {
        block.bytes = zeroedStorage(bytes);
        if (block.bytes == nullptr) return 0;
        block.size = block.capacity = bytes;
    }
    const HGLOBAL handle = nextHandle();
    if (handle == 0) return 0;
    g_totalBytes += block.capacity;
    blocks().emplace(handle, std::move(block));
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags)
{
    Block* block = find(handle);
    if (block == nullptr || block->clipboard || block->released) return 0;
    if (flags & GMEM_MODIFY) return handle;
    if (bytes > kGlobalMaxBlockBytes) return 0;
    if (bytes == 0) {
        // Zero bytes discard the block's contents, as on the system; never while locked.
        if (block->locks > 0) return 0;
        g_totalBytes -= block->capacity;
        block->bytes.reset();
        block->size = block->capacity = 0;
        return handle;
    }
    if (bytes <= block->capacity) {
        // In place: what lies beyond the new end becomes zero, so growing again reads zeros.
        if (bytes < block->size) std::memset(block->bytes.get() + bytes, 0, block->size - bytes);
        block->size = bytes;
        return handle;
    }
    if (block->locks > 0) return 0;
    if (!fitsTotal(bytes - block->capacity)) return 0;
    std::unique_ptr<unsigned char[]> grown = zeroedStorage(bytes);
    if (grown == nullptr) return 0;
    if (block->bytes != nullptr) std::memcpy(grown.get(), block->bytes.get(), block->size);
    g_totalBytes += bytes - block->capacity;
    block->bytes = std::move(grown);
    block->size = block->capacity = bytes;
    return handle;
}

void* GlobalLock(HGLOBAL handle)
{
    Block* block = find(handle);
    if (block == nullptr || block->released || block->bytes == nullptr || block->size == 0) return nullptr;
    if (block->locks < INT_MAX) ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    Block* block = find(handle);
    if (block == nullptr || block->locks == 0) return FALSE;
    --block->locks;
    if (block->released && block->locks == 0) {
        erase(handle);
        return FALSE;
    }
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    const Block* block = find(handle);
    if (block == nullptr || block->locks > 0 || block->clipboard || block->released) return handle;
    erase(handle);
    return 0;
}

DWORD GlobalSize(HGLOBAL handle)
{
    const Block* block = find(handle);
    return block != nullptr && !block->released ? block->size : 0;
}
