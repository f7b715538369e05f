// The searches in progress between findfirst and findnext, and their found entries.
#pragma once

#include "platform/kernel/dos_find.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pellam::platform {

struct FoundEntry {
    std::string name;
    char attrib = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    int32_t size = 0;
};

// Writes one found entry into the caller's block (everything but ff_reserved).
void fillBlock(ffblk& block, const FoundEntry& entry);

// Up to 256 searches; each block's ff_reserved holds a ticket (slot and generation) of its
// search, so that a stale or foreign block finds nothing.
class SearchTable {
public:
    static SearchTable& instance();

    // Fills block with the first entry and keeps the rest for findnext (entries must not be
    // empty). A search that this block held before is dropped.
    void start(ffblk& block, std::vector<FoundEntry> entries);
    // Fills block with the next entry of its search; false when there is none.
    bool next(ffblk& block);

private:
    SearchTable() = default;
    struct Search;
    Search* find(const ffblk& block);
    Search& freeSlot();
    void writeTicket(ffblk& block, int slot, uint32_t generation);

    struct Search {
        bool active = false;
        uint32_t generation = 0;
        uint64_t lastUse = 0;
        const ffblk* owner = nullptr;
        std::vector<FoundEntry> entries;
        std::size_t position = 0;
    };
    static constexpr int Slots = 256;
    std::mutex mutex_;
    Search searches_[Slots];
    uint32_t generations_ = 0;
    uint64_t clock_ = 0;
};

}  // namespace pellam::platform
