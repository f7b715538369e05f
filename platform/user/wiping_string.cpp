// WipingString: growth, replacement and release, each zeroing what it gives up.
#include "platform/user/wiping_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

namespace pellam::platform {
namespace {

void freeWiped(char* block, size_t bytes)
{
    if (block == nullptr) return;
    explicit_bzero(block, bytes);
    std::free(block);
}

}  // namespace

WipingString::~WipingString() { freeWiped(data_, capacity_ + 1); }

WipingString& WipingString::operator=(const WipingString& other)
{
    if (&other != this) assign(other.view());
    return *this;
}

void WipingString::reserve(size_t needed)
{
    if (data_ != nullptr && needed <= capacity_) return;
    // Doubling keeps typing a character at a time linear, as for std::string.
    const size_t capacity = std::max({needed, capacity_ * 2, size_t{15}});
    auto* block = static_cast<char*>(std::malloc(capacity + 1));
    if (block == nullptr) throw std::bad_alloc();
    if (size_ > 0) std::memcpy(block, data_, size_);
    block[size_] = '\0';
    freeWiped(data_, capacity_ + 1);
    data_ = block;
    capacity_ = capacity;
}

WipingString& WipingString::assign(std::string_view text)
{
    return replace(0, size_, text);
}

WipingString& WipingString::replace(size_t position, size_t count, std::string_view text)
{
    position = std::min(position, size_);
    count = std::min(count, size_ - position);
    const size_t newSize = size_ - count + text.size();
    // The text may lie inside this string: a copy of it is taken before the storage moves.
    const std::less_equal<const char*> notAfter;
    if (data_ != nullptr && notAfter(data_, text.data()) && notAfter(text.data(), data_ + capacity_)) {
        WipingString copy(text);
        return replace(position, count, copy.view());
    }
    if (data_ == nullptr && newSize == 0) return *this;  // an empty text needs no storage
    reserve(newSize);
    const size_t tail = size_ - position - count;
    std::memmove(data_ + position + text.size(), data_ + position + count, tail);
    if (!text.empty()) std::memcpy(data_ + position, text.data(), text.size());
    // The characters the text no longer reaches are zeroed, not left beyond the end.
    if (newSize < size_) explicit_bzero(data_ + newSize, size_ - newSize);
    data_[newSize] = '\0';
    size_ = newSize;
    return *this;
}

}  // namespace pellam::platform
