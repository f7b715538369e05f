// libFuzzer target: compiles random pattern text and runs every search, reverse search, replace and
// count on a random text; the bit engine and the backtracker must report alike, and no operation
// may take longer than the time bound.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "strings/pattern.h"
#include "strings/pattern_matcher.h"
#include "strings/pattern_program.h"
#include "strings/str.h"

using namespace pellam;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void engineAgreement(const Pattern& p, const std::string& text, bool cs) {
    const Str& form = p.compiledForm();
    pattern::Program prog;
    pattern::decode(reinterpret_cast<const unsigned char*>(form.text()), form.length(), prog);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int n = int(text.size());
    pattern::Matcher bits(prog, bytes, n, cs, 0);
    bits.forceBitEngine();
    const int step = n / 8 + 1;
    for (int s = 0; s <= n; s += step) {
        pattern::Matcher dfs(prog, bytes, n, cs, 0);
        pattern::Report a, b;
        bool fa = dfs.search(s, a), fb = bits.search(s, b);
        check(fa == fb);
        if (fa && !dfs.usedBitEngine()) check(a.start == b.start && a.end == b.end && a.matchEnd == b.matchEnd);
        pattern::Matcher one(prog, bytes, n, cs, 0);
        fa = one.attempt(s, a);
        fb = bits.attempt(s, b);
        check(fa == fb);
        if (fa) check(a.start == b.start && a.end == b.end);
        if (s < n) check(bits.attemptReportsAt(s) == (fa && a.start == s));
    }
}

// Passing items in one step changes no result: the same form decoded with and without it.
void skipAgreement(const Pattern& p, const std::string& text, bool cs) {
    const Str& form = p.compiledForm();
    const auto* fb = reinterpret_cast<const unsigned char*>(form.text());
    pattern::Program plain, skipping;
    const int saved = pattern::skipTableMinItems;
    pattern::skipTableMinItems = 1 << 30;
    pattern::decode(fb, form.length(), plain);
    pattern::skipTableMinItems = 0;
    pattern::decode(fb, form.length(), skipping);
    pattern::skipTableMinItems = saved;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int n = int(text.size());
    for (bool forced : {false, true}) {
        pattern::Matcher a(plain, bytes, n, cs, 0), b(skipping, bytes, n, cs, 0);
        if (forced) {
            a.forceBitEngine();
            b.forceBitEngine();
        }
        const int step = n / 16 + 1;
        for (int s = 0; s <= n; s += step) {
            pattern::Report ra, rb;
            bool fa = a.search(s, ra), fb2 = b.search(s, rb);
            check(fa == fb2);
            if (fa) check(ra.start == rb.start && ra.end == rb.end && ra.matchEnd == rb.matchEnd);
            fa = a.attempt(s, ra);
            fb2 = b.attempt(s, rb);
            check(fa == fb2);
            if (fa) check(ra.start == rb.start && ra.end == rb.end);
            check(a.attemptReportsAt(s) == b.attemptReportsAt(s));
        }
    }
}

// No single search, count or replace may take longer than 100 ms in a release build, whatever the
// pattern and text. This target runs instrumented (sanitizers and coverage), which makes the
// engine about ten times slower; the bound it checks is scaled by that.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PATTERN_FUZZ_INSTRUMENTED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PATTERN_FUZZ_INSTRUMENTED)
#define PATTERN_FUZZ_INSTRUMENTED 1
#endif
#ifdef PATTERN_FUZZ_INSTRUMENTED
constexpr double BoundMs = 100 * 10;
#else
constexpr double BoundMs = 100;
#endif
double slowestMs = 0;

// Runs one operation under the time bound; the slowest input so far is reported as it is found.
template <typename Operation>
void timed(const char* what, const std::string& ptext, const std::string& text, Operation operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms <= slowestMs && ms <= BoundMs) return;
    slowestMs = std::max(slowestMs, ms);
    std::fprintf(stderr, "pattern_fuzz: %s took %.1f ms (pattern of %zu bytes beginning \"%.40s\", text of %zu)\n",
                 what, ms, ptext.size(), ptext.c_str(), text.size());
    check(ms <= BoundMs);
}

}  // namespace

// Input: a flags byte, the pattern text, a zero byte, the text; optionally a second zero byte and
// a repeat byte r, which repeats the pattern text to at least 128 r bytes (long patterns).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    ++data;
    --size;
    // Pattern text up to the first zero byte, the text after it.
    const uint8_t* sep = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t plen = sep ? size_t(sep - data) : size;
    std::string ptext(reinterpret_cast<const char*>(data), plen);
    std::string text;
    if (sep) text.assign(reinterpret_cast<const char*>(sep + 1), size - plen - 1);
    const size_t second = text.find('\0');
    if (second != std::string::npos && second + 1 < text.size() && !ptext.empty()) {
        const size_t want = size_t(uint8_t(text[second + 1])) * 128;
        text.resize(second);
        const std::string unit = ptext;
        while (ptext.size() < want && ptext.size() < 32767) ptext += unit;
    }
    if (flags & 0x80) {  // stretch the text towards the longest a string holds
        std::string unit = text.empty() ? std::string("a") : text;
        while (text.size() < 30000) text += unit;
    }
    if (text.size() > 32767) text.resize(32767);
    for (char& c : text)
        if (c == 0) c = 'z';

    Pattern p(ptext.c_str());
    Str s(text.c_str());
    const bool cs = (flags & 1) == 0;
    s.setCaseSensitive(cs ? 1 : 0);
    const int n = s.length();
    const int from = n ? int(flags >> 1 & 0x3F) % (n + 2) : 0;

    int16_t len = 0;
    int16_t pos = -1;
    timed("search", ptext, text, [&] { pos = s.findPattern(p, from, len); });
    check(pos == -1 || (pos >= from && pos <= n));
    Str match;
    int16_t position = int16_t(from);
    s.findPattern(p, &match, position);
    for (int start : {-1, n / 2, from, n + 3}) {
        position = int16_t(start);
        bool found = false;
        timed("reverse search", ptext, text, [&] { found = s.rfindPattern(p, &match, position); });
        check(!found || (position >= 0 && position <= n));
    }
    int16_t count = 0;
    timed("count", ptext, text, [&] { count = s.countPattern(p, from); });
    check(count >= 0);
    const char* reps[] = {"", "#", "<<>>"};
    Str copy(s);
    position = int16_t(from);
    int16_t replaced = 0;
    timed("replace", ptext, text, [&] { replaced = copy.replacePattern(p, reps[flags % 3], position, 32767); });
    check(replaced >= 0 && copy.length() <= Str::MaxLength);
    Str fixed(int16_t(16), int16_t(0));
    fixed = s;
    position = 0;
    timed("replace in 16", ptext, text, [&] { fixed.replacePattern(p, reps[(flags >> 2) % 3], position, 32767); });
    check(fixed.length() <= 16);

    if (!p.isInvalid() && text.size() <= 2048) {
        engineAgreement(p, text, cs);
        skipAgreement(p, text, cs);
    }
    return 0;
}
