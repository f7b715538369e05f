// WipingString: a text whose storage is overwritten with zeros whenever it is given up, so a
// password held in a window or an edit leaves no copy in freed memory.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/platform_api.h"

namespace pellam::platform {

// A zero-terminated byte string. Growing moves the text to a larger block and zeroes the old
// one before freeing it; shrinking zeroes the characters given up; destruction zeroes the whole
// block. The zeroing cannot be dropped by the optimiser (explicit_bzero).
class PLATFORM_EXPORT WipingString {
public:
    static constexpr size_t npos = std::string_view::npos;

    WipingString() = default;
    WipingString(std::string_view text) { assign(text); }
    WipingString(const WipingString& other) : WipingString(other.view()) {}
    WipingString& operator=(const WipingString& other);
    WipingString& operator=(std::string_view text) { return assign(text); }
    WipingString& operator=(const char* text) { return assign(text != nullptr ? text : ""); }
    ~WipingString();

    const char* c_str() const { return data_ != nullptr ? data_ : ""; }
    const char* data() const { return c_str(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char operator[](size_t index) const { return data_[index]; }
    std::string_view view() const { return {c_str(), size_}; }
    operator std::string_view() const { return view(); }
    size_t find(std::string_view part, size_t from = 0) const { return view().find(part, from); }

    WipingString& assign(std::string_view text);
    // Puts `text` in place of [position, position + count) (both clamped to the text).
    WipingString& replace(size_t position, size_t count, std::string_view text);

private:
    void reserve(size_t needed);  // room for `needed` characters and the zero, kept contents

    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;  // characters, not counting the terminating zero
};

}  // namespace pellam::platform
