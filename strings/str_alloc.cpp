// Allocation of Str representations and the fatal out-of-memory report.
#include "strings/str_alloc.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pellam {
namespace {

StrAllocFn currentAllocator = &std::malloc;

StrRep emptyRep = {0, 0, 1, nullptr, 1, {0}};

[[noreturn]] void failAllocation(int capacity)
{
    std::fflush(stdout);
    std::printf("Failed to allocate memory (%d)\n", capacity);
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", "adata", "str", 144);
    std::fflush(stderr);
    std::_Exit(3);
}

}  // namespace

StrAllocFn setStrAllocator(StrAllocFn allocator)
{
    StrAllocFn previous = currentAllocator;
    currentAllocator = allocator ? allocator : &std::malloc;
    return previous;
}

StrRep* sharedEmptyRep() { return &emptyRep; }

StrRep* allocateRep(int capacity)
{
    if (capacity <= 0) capacity = 256;
    if (capacity > Str::MaxLength) capacity = Str::MaxLength;
    std::size_t bytes = offsetof(StrRep, chars) + static_cast<std::size_t>(capacity) + 1;
    bytes = std::max(bytes, sizeof(StrRep));
    auto* rep = static_cast<StrRep*>(currentAllocator(bytes));
    if (!rep) failAllocation(capacity);
    rep->capacity = static_cast<int16_t>(capacity);
    rep->length = 0;
    rep->refs = 1;
    rep->stream = nullptr;
    rep->lengthValid = 1;
    char* chars = rep->chars;
    chars[0] = '\0';
    return rep;
}

StrRep* reallocateRep(StrRep* rep, int capacity, int keep)
{
    if (capacity <= 0) capacity = 256;
    if (capacity > Str::MaxLength) capacity = Str::MaxLength;
    keep = std::clamp(keep, 0, capacity);
    std::size_t bytes = offsetof(StrRep, chars) + static_cast<std::size_t>(capacity) + 1;
    bytes = std::max(bytes, sizeof(StrRep));
    StrRep* moved;
    if (currentAllocator == &std::malloc) {
        moved = static_cast<StrRep*>(std::realloc(rep, bytes));
        if (!moved) failAllocation(capacity);
    } else {
        moved = static_cast<StrRep*>(currentAllocator(bytes));
        if (!moved) failAllocation(capacity);
        std::memcpy(moved, rep, offsetof(StrRep, chars) + static_cast<std::size_t>(keep));
        std::free(rep);
    }
    moved->capacity = static_cast<int16_t>(capacity);
    char* chars = moved->chars;
    chars[keep] = '\0';
    return moved;
}

void freeRepBlock(StrRep* rep) { std::free(rep); }

}  // namespace pellam
