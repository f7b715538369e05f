// The heap watch: which blocks are allocated, and what the freed ones held.
//
// Without AddressSanitizer this program defines malloc, calloc, realloc and free itself (the
// libraries it loads use them too), forwarding to the C library's own; realloc always moves the
// block, so the old one is searched as it goes. AddressSanitizer brings its own allocator, which
// calls the hooks installed here on every allocation and before every release.
#include "tests/secrets/heap_watch.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstring>

namespace heap_watch {
namespace {

// The blocks allocated, by address: open addressing over a fixed table, so that following an
// allocation never allocates.
constexpr size_t kSlots = size_t{1} << 20;
constexpr uintptr_t kEmpty = 0;
constexpr uintptr_t kRemoved = 1;
uintptr_t slotAddress[kSlots];
size_t slotSize[kSlots];
bool tableFull = false;

std::atomic_flag busy = ATOMIC_FLAG_INIT;

struct Lock {
    Lock() { while (busy.test_and_set(std::memory_order_acquire)) {} }
    ~Lock() { busy.clear(std::memory_order_release); }
};

size_t slotOf(uintptr_t address) { return (address >> 4) * 0x9E3779B97F4A7C15ull >> 44 & (kSlots - 1); }

void remember(const void* block, size_t size)
{
    if (block == nullptr) return;
    const auto address = reinterpret_cast<uintptr_t>(block);
    size_t reuse = kSlots;
    for (size_t i = slotOf(address), probes = 0; probes < kSlots; i = (i + 1) & (kSlots - 1), ++probes) {
        if (slotAddress[i] == address) {
            slotSize[i] = size;
            return;
        }
        if (slotAddress[i] == kRemoved && reuse == kSlots) reuse = i;
        if (slotAddress[i] == kEmpty) {
            if (reuse == kSlots) reuse = i;
            break;
        }
    }
    if (reuse == kSlots) {
        tableFull = true;
        return;
    }
    slotAddress[reuse] = address;
    slotSize[reuse] = size;
}

void forget(const void* block)
{
    const auto address = reinterpret_cast<uintptr_t>(block);
    for (size_t i = slotOf(address), probes = 0; probes < kSlots; i = (i + 1) & (kSlots - 1), ++probes) {
        if (slotAddress[i] == address) {
            slotAddress[i] = kRemoved;
            return;
        }
        if (slotAddress[i] == kEmpty) return;
    }
}

// The secret being watched for (a copy outside the heap) and what the frees showed.
char secret[256];
size_t secretLength = 0;
int freedCount = 0;
size_t firstFreed = 0;

bool holdsFragment(const void* block, size_t size)
{
    if (secretLength < Watch::kFragment) return false;
    for (size_t start = 0; start + Watch::kFragment <= secretLength; ++start)
        if (memmem(block, size, secret + start, Watch::kFragment) != nullptr) return true;
    return false;
}

void released(const void* block, size_t size)
{
    if (block == nullptr) return;
    Lock lock;
    forget(block);
    if (holdsFragment(block, size) && freedCount++ == 0) firstFreed = size;
}

void allocated(const void* block, size_t size)
{
    Lock lock;
    remember(block, size);
}

}  // namespace

Watch::Watch(std::string_view text)
{
    Lock lock;
    secretLength = std::min(text.size(), sizeof secret);
    std::memcpy(secret, text.data(), secretLength);
    freedCount = 0;
    firstFreed = 0;
}

Watch::~Watch()
{
    Lock lock;
    std::memset(secret, 0, sizeof secret);
    secretLength = 0;
}

int Watch::freedHolders() const { return freedCount; }
size_t Watch::firstFreedSize() const { return firstFreed; }
bool Watch::overflowed() const { return tableFull; }

std::vector<Block> Watch::liveHolders() const
{
    // Collected without allocating while the table is locked.
    constexpr size_t kMost = 64;
    Block found[kMost];
    size_t count = 0;
    {
        Lock lock;
        for (size_t i = 0; i < kSlots && count < kMost; ++i) {
            if (slotAddress[i] == kEmpty || slotAddress[i] == kRemoved) continue;
            const auto* block = reinterpret_cast<const void*>(slotAddress[i]);
            if (holdsFragment(block, slotSize[i])) found[count++] = {block, slotSize[i]};
        }
    }
    return std::vector<Block>(found, found + count);
}

}  // namespace heap_watch

#if defined(__SANITIZE_ADDRESS__)

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

void onAllocate(const volatile void* block, size_t size)
{
    heap_watch::allocated(const_cast<const void*>(block), size);
}

void onFree(const volatile void* block)
{
    if (block == nullptr) return;
    heap_watch::released(const_cast<const void*>(block), __sanitizer_get_allocated_size(block));
}

const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree) != 0;

}  // namespace

bool heap_watch::installed() { return hooksInstalled; }

#else

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void __libc_free(void* block);

void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    if (block != nullptr) heap_watch::allocated(block, malloc_usable_size(block));
    return block;
}

void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    if (block != nullptr) heap_watch::allocated(block, malloc_usable_size(block));
    return block;
}

void free(void* block)
{
    if (block == nullptr) return;
    heap_watch::released(block, malloc_usable_size(block));
    __libc_free(block);
}

void* realloc(void* block, size_t size)
{
    if (block == nullptr) return malloc(size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    void* moved = malloc(size);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    free(block);
    return moved;
}
}

bool heap_watch::installed() { return true; }

#endif
