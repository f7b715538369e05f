// Membership of text bytes in a 256-entry byte set, 64 bytes at a time: two 16-byte tables looked
// up by vector shuffles (AVX2 where the processor has it), one table lookup per byte otherwise.
#pragma once

#include <cstdint>

namespace pellam {

class ByteSetScanner {
public:
    ByteSetScanner() = default;
    explicit ByteSetScanner(const uint8_t* set) { reset(set); }
    void reset(const uint8_t* set);  // set[c] != 0: c is a member
    // Bit k: text[k] is a member, for the 64 bytes from text.
    uint64_t word(const unsigned char* text) const;

private:
    const uint8_t* set_ = nullptr;
    alignas(16) uint8_t low_[16] = {};   // bit j of low_[k]: code 8k + j
    alignas(16) uint8_t high_[16] = {};  // the same for codes 128 + 8k + j
};

}  // namespace pellam
