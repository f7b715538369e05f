// The searches in progress between findfirst and findnext, and their found entries.
#include "platform/kernel/search_table.h"

#include <algorithm>
#include <cstring>

namespace pellam::platform {
namespace {

constexpr char Magic[4] = {'P', 'L', 'F', 'S'};
constexpr uint16_t NoSlot = 0xFFFF;

struct Ticket {
    char magic[4];
    uint16_t slot;
    uint32_t generation;
};
static_assert(sizeof(Ticket) <= sizeof(ffblk::ff_reserved));

Ticket readTicket(const ffblk& block)
{
    Ticket ticket;
    std::memcpy(&ticket, block.ff_reserved, sizeof ticket);
    return ticket;
}

}  // namespace

void fillBlock(ffblk& block, const FoundEntry& entry)
{
    block.ff_attrib = entry.attrib;
    block.ff_ftime = entry.time;
    block.ff_fdate = entry.date;
    block.ff_fsize = entry.size;
    std::size_t length = std::min(entry.name.size(), sizeof block.ff_name - 1);
    std::memcpy(block.ff_name, entry.name.data(), length);
    block.ff_name[length] = 0;
}

SearchTable& SearchTable::instance()
{
    static SearchTable table;
    return table;
}

void SearchTable::writeTicket(ffblk& block, int slot, uint32_t generation)
{
    Ticket ticket;
    std::memcpy(ticket.magic, Magic, sizeof Magic);
    ticket.slot = static_cast<uint16_t>(slot);
    ticket.generation = generation;
    std::memset(block.ff_reserved, 0, sizeof block.ff_reserved);
    std::memcpy(block.ff_reserved, &ticket, sizeof ticket);
}

SearchTable::Search* SearchTable::find(const ffblk& block)
{
    Ticket ticket = readTicket(block);
    if (std::memcmp(ticket.magic, Magic, sizeof Magic) != 0) return nullptr;
    if (ticket.slot >= Slots) return nullptr;
    Search& search = searches_[ticket.slot];
    if (!search.active || search.generation != ticket.generation) return nullptr;
    return &search;
}

SearchTable::Search& SearchTable::freeSlot()
{
    // An unused slot, else the one used least recently.
    Search* oldest = &searches_[0];
    for (Search& search : searches_) {
        if (!search.active) return search;
        if (search.lastUse < oldest->lastUse) oldest = &search;
    }
    return *oldest;
}

void SearchTable::start(ffblk& block, std::vector<FoundEntry> entries)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // The block's own unfinished search gives way to the new one.
    if (Search* own = find(block); own && own->owner == &block) *own = Search{};
    fillBlock(block, entries.front());
    if (entries.size() == 1) {
        writeTicket(block, NoSlot, 0);
        return;
    }
    Search& search = freeSlot();
    search.active = true;
    search.generation = ++generations_;
    search.lastUse = ++clock_;
    search.owner = &block;
    search.entries = std::move(entries);
    search.position = 1;
    writeTicket(block, static_cast<int>(&search - searches_), search.generation);
}

bool SearchTable::next(ffblk& block)
{
    std::lock_guard<std::mutex> guard(mutex_);
    Search* search = find(block);
    if (!search) return false;
    fillBlock(block, search->entries[search->position++]);
    search->lastUse = ++clock_;
    if (search->position == search->entries.size()) *search = Search{};
    return true;
}

}  // namespace pellam::platform
