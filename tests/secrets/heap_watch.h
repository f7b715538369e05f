// The heap watch of the secrets tests (heap_watch.cpp): this test program's allocator is
// replaced (under AddressSanitizer: hooked) so that every block can be searched for a secret
// as it is freed, and the blocks still allocated can be searched on request.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace heap_watch {

// Whether the watch sees this program's allocations (its hooks go in when the program starts).
bool installed();

struct Block {
    const void* address;
    size_t size;
    bool contains(const void* p) const
    {
        const auto* begin = static_cast<const char*>(address);
        return begin <= p && p < begin + size;
    }
};

// While a Watch lives, every block freed is searched for any kFragment consecutive bytes of the
// secret. The secret must not lie on the heap itself, nor may a fragment of it.
class Watch {
public:
    static constexpr size_t kFragment = 4;

    explicit Watch(std::string_view secret);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    int freedHolders() const;      // blocks freed so far that held a fragment
    size_t firstFreedSize() const;  // the size of the first of them
    // The blocks allocated now that hold a fragment, wherever they were allocated.
    std::vector<Block> liveHolders() const;
    // More blocks were live at once than the watch can follow: liveHolders may miss some.
    bool overflowed() const;
};

}  // namespace heap_watch
