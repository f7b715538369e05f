// libFuzzer target: compiles random pattern text and runs every search, reverse search, replace and
// count on a random text; the bit engine and the backtracker must report alike.
#include <cstddef>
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

}  // namespace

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
    int16_t pos = s.findPattern(p, from, len);
    check(pos == -1 || (pos >= from && pos <= n));
    Str match;
    int16_t position = int16_t(from);
    s.findPattern(p, &match, position);
    for (int start : {-1, n / 2, from, n + 3}) {
        position = int16_t(start);
        bool found = s.rfindPattern(p, &match, position);
        check(!found || (position >= 0 && position <= n));
    }
    int16_t count = s.countPattern(p, from);
    check(count >= 0);
    const char* reps[] = {"", "#", "<<>>"};
    Str copy(s);
    position = int16_t(from);
    int16_t replaced = copy.replacePattern(p, reps[flags % 3], position, 32767);
    check(replaced >= 0 && copy.length() <= Str::MaxLength);
    Str fixed(int16_t(16), int16_t(0));
    fixed = s;
    position = 0;
    fixed.replacePattern(p, reps[(flags >> 2) % 3], position, 32767);
    check(fixed.length() <= 16);

    if (!p.isInvalid() && text.size() <= 2048) {
        engineAgreement(p, text, cs);
        skipAgreement(p, text, cs);
    }
    return 0;
}
