// Byte-set membership by vector shuffles: the code's bits 3-6 pick a table byte (from the low or
// the high table by bit 7), its bits 0-2 the bit in it.
#include "strings/byte_set_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define PELLAM_SET_SCAN_AVX2 1
#endif

namespace pellam {
namespace {

uint64_t scalarWord(const uint8_t* set, const unsigned char* text) {
    uint64_t v = 0;
    for (int k = 0; k < 64; k += 8) {  // eight independent lookups per step
        const uint64_t b = uint64_t(set[text[k]]) | uint64_t(set[text[k + 1]]) << 1 | uint64_t(set[text[k + 2]]) << 2 |
                           uint64_t(set[text[k + 3]]) << 3 | uint64_t(set[text[k + 4]]) << 4 |
                           uint64_t(set[text[k + 5]]) << 5 | uint64_t(set[text[k + 6]]) << 6 |
                           uint64_t(set[text[k + 7]]) << 7;
        v |= b << k;
    }
    return v;
}

#ifdef PELLAM_SET_SCAN_AVX2
__attribute__((target("avx2"))) uint64_t avx2Word(const uint8_t* low, const uint8_t* high, const unsigned char* text) {
    const __m256i lowT = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low)));
    const __m256i highT = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(high)));
    const __m256i bits = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                                          32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i fifteen = _mm256_set1_epi8(15), seven = _mm256_set1_epi8(7);
    uint64_t out = 0;
    for (int half = 0; half < 2; ++half) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32 * half));
        const __m256i index = _mm256_and_si256(_mm256_srli_epi16(x, 3), fifteen);
        const __m256i byte = _mm256_blendv_epi8(_mm256_shuffle_epi8(lowT, index), _mm256_shuffle_epi8(highT, index), x);
        const __m256i bit = _mm256_shuffle_epi8(bits, _mm256_and_si256(x, seven));
        const __m256i member = _mm256_cmpeq_epi8(_mm256_and_si256(byte, bit), bit);
        out |= uint64_t(uint32_t(_mm256_movemask_epi8(member))) << (32 * half);
    }
    return out;
}

bool hasAvx2() {
    static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return yes;
}
#endif

}  // namespace

void ByteSetScanner::reset(const uint8_t* set) {
    set_ = set;
    for (int k = 0; k < 16; ++k) {
        uint8_t lo = 0, hi = 0;
        for (int j = 0; j < 8; ++j) {
            if (set[8 * k + j]) lo = uint8_t(lo | (1 << j));
            if (set[128 + 8 * k + j]) hi = uint8_t(hi | (1 << j));
        }
        low_[k] = lo;
        high_[k] = hi;
    }
}

uint64_t ByteSetScanner::word(const unsigned char* text) const {
#ifdef PELLAM_SET_SCAN_AVX2
    if (hasAvx2()) return avx2Word(low_, high_, text);
#endif
    return scalarWord(set_, text);
}

}  // namespace pellam
