// Sixteen-bit handles given out round a range, skipping those in use (handle_cycle.cpp).
//
// The next handle is the one after the last given out, going back to the first of the range
// after its last, so a freed handle is given out again only once every other free handle of
// the range has been: a stale handle does not come back to life at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellam::platform {

class HandleCycle {
public:
    // Handles `first` to `last`; `first` is at least 1 (0 is never a handle).
    HandleCycle(uint16_t first, uint16_t last);

    // A free handle, now in use; 0 when every handle of the range is in use.
    uint16_t take();
    // Frees a handle in use; anything else is ignored.
    void release(uint16_t handle);
    bool inUse(uint16_t handle) const;
    size_t count() const { return count_; }

private:
    uint16_t after(uint16_t handle) const { return handle == last_ ? first_ : static_cast<uint16_t>(handle + 1); }

    uint16_t first_, last_;
    uint16_t next_;
    std::vector<bool> used_;  // indexed by handle - first_
    size_t count_ = 0;
};

}  // namespace pellam::platform
