// Literal search: candidates are the positions whose first byte and whose byte run.size() - 1
// further on both match, tested 16 or 32 positions at a time; each candidate is then compared in
// full. Without SSE2 the scan falls back to memchr.
#include "strings/literal_search.h"

#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define PELLAM_LITERAL_SIMD 1
#endif

namespace pellam {
namespace {

unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
bool isLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

bool equalAt(const unsigned char* p, const std::string& run, bool fold) {
    if (!fold) return std::memcmp(p, run.data(), run.size()) == 0;
    for (size_t k = 0; k < run.size(); ++k)
        if (lower(p[k]) != static_cast<unsigned char>(run[k])) return false;
    return true;
}

int scalarFind(const unsigned char* text, int from, int lastStart, const std::string& run, bool fold) {
    const unsigned char first = static_cast<unsigned char>(run[0]);
    for (int p = from; p <= lastStart; ++p) {
        if (!fold || !isLetter(first)) {
            const void* hit = std::memchr(text + p, first, static_cast<size_t>(lastStart - p + 1));
            if (!hit) return -1;
            p = static_cast<int>(static_cast<const unsigned char*>(hit) - text);
        } else if (lower(text[p]) != first) {
            continue;
        }
        if (equalAt(text + p, run, fold)) return p;
    }
    return -1;
}

#ifdef PELLAM_LITERAL_SIMD

// A needle byte as the scan compares it: letters folded by setting bit 5 when folding.
struct ByteTest {
    ByteTest(unsigned char c, bool fold) : value(c), mask(fold && isLetter(c) ? 0x20 : 0) {}
    unsigned char value, mask;
};

int sse2Find(const unsigned char* text, int from, int lastStart, const std::string& run, bool fold) {
    const int shift = static_cast<int>(run.size()) - 1;
    const ByteTest a(static_cast<unsigned char>(run[0]), fold), b(static_cast<unsigned char>(run[size_t(shift)]), fold);
    const __m128i va = _mm_set1_epi8(static_cast<char>(a.value)), ma = _mm_set1_epi8(static_cast<char>(a.mask));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b.value)), mb = _mm_set1_epi8(static_cast<char>(b.mask));
    int p = from;
    for (; p + 15 <= lastStart; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p + shift));
        const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(x, ma), va), _mm_cmpeq_epi8(_mm_or_si128(y, mb), vb));
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
            const int at = p + __builtin_ctz(mask);
            if (equalAt(text + at, run, fold)) return at;
        }
    }
    return p <= lastStart ? scalarFind(text, p, lastStart, run, fold) : -1;
}

__attribute__((target("avx2"))) int avx2Find(const unsigned char* text, int from, int lastStart,
                                             const std::string& run, bool fold) {
    const int shift = static_cast<int>(run.size()) - 1;
    const ByteTest a(static_cast<unsigned char>(run[0]), fold), b(static_cast<unsigned char>(run[size_t(shift)]), fold);
    const __m256i va = _mm256_set1_epi8(static_cast<char>(a.value)), ma = _mm256_set1_epi8(static_cast<char>(a.mask));
    const __m256i vb = _mm256_set1_epi8(static_cast<char>(b.value)), mb = _mm256_set1_epi8(static_cast<char>(b.mask));
    int p = from;
    for (; p + 31 <= lastStart; p += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + p));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + p + shift));
        const __m256i hits =
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(x, ma), va), _mm256_cmpeq_epi8(_mm256_or_si256(y, mb), vb));
        for (unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
            const int at = p + __builtin_ctz(mask);
            if (equalAt(text + at, run, fold)) return at;
        }
    }
    return p <= lastStart ? sse2Find(text, p, lastStart, run, fold) : -1;
}

bool hasAvx2() {
    static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return yes;
}

#endif

}  // namespace

int findLiteral(const unsigned char* text, int from, int lastStart, const std::string& run, bool fold) {
    if (run.empty() || from > lastStart) return run.empty() && from <= lastStart ? from : -1;
    const unsigned char first = static_cast<unsigned char>(run[0]);
    if (run.size() == 1 && (!fold || !isLetter(first))) {
        const void* hit = std::memchr(text + from, first, static_cast<size_t>(lastStart - from + 1));
        return hit ? static_cast<int>(static_cast<const unsigned char*>(hit) - text) : -1;
    }
#ifdef PELLAM_LITERAL_SIMD
    return hasAvx2() ? avx2Find(text, from, lastStart, run, fold) : sse2Find(text, from, lastStart, run, fold);
#else
    return scalarFind(text, from, lastStart, run, fold);
#endif
}

}  // namespace pellam
