// Sixteen-bit handles given out round a range.
#include "platform/kernel/handle_cycle.h"

namespace pellam::platform {

// Marks used handles in a bit vector and searches onward from next_, so a released handle waits
// until the search comes round to it.
HandleCycle::HandleCycle(uint16_t first, uint16_t last)
    : first_(first), last_(last), next_(first), used_(static_cast<size_t>(last - first) + 1)
{
}

uint16_t HandleCycle::take()
{
    // Also what ends the loop below: with every handle in use it would never stop.
    if (count_ >= used_.size()) return 0;
    while (used_[next_ - first_]) next_ = after(next_);
    const uint16_t handle = next_;
    used_[handle - first_] = true;
    ++count_;
    next_ = after(handle);
    return handle;
}

void HandleCycle::release(uint16_t handle)
{
    if (!inUse(handle)) return;
    used_[handle - first_] = false;
    --count_;
}

bool HandleCycle::inUse(uint16_t handle) const
{
    return handle >= first_ && handle <= last_ && used_[handle - first_];
}

}  // namespace pellam::platform
