// Allocation of Str representations: the one place that allocates them, with a hook for tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "strings/str.h"

namespace pellam {

// An allocator for representation blocks; the block is released with std::free.
using StrAllocFn = void* (*)(std::size_t bytes);

// Replaces the allocator (null restores std::malloc) and returns the previous one. For tests
// that need to make an allocation fail.
StrAllocFn setStrAllocator(StrAllocFn allocator);

// The shared empty representation: capacity 0, never freed.
StrRep* sharedEmptyRep();

// Allocates a representation of `capacity` characters (0 or less: 256), empty, one reference.
// Running out of memory is fatal: it reports on standard output and standard error and ends
// the process with exit code 3.
StrRep* allocateRep(int capacity);

// Resizes a private representation to `capacity` characters, keeping its header and first
// `keep` characters; the block may move. Out of memory is fatal as for allocateRep.
StrRep* reallocateRep(StrRep* rep, int capacity, int keep);

// Frees a representation block allocated by allocateRep (not its stream).
void freeRepBlock(StrRep* rep);

}  // namespace pellam
