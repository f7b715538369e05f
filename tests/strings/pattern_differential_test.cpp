// Random patterns and texts: every operation agrees with the plain reading of the rules, and the
// bit-parallel engine agrees with the backtracker.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pattern_reference.h"
#include "strings/pattern.h"
#include "strings/pattern_matcher.h"
#include "strings/pattern_program.h"

namespace pellam {
namespace {

using pellam_test::RefReport;

std::string randomPattern(std::mt19937& rng) {
    static const char* pieces[] = {"a", "b", "A", ".", "*", "+", "?", "@", "^", "$", "[ab]", "[^a]", "[a-", "\\",
                                   "\\n", "\\x", "\\xAA", "\\xDE", "\\xC0", "\\xA4", "\xAB", "\xDB", "-", "]",
                                   "\n", "x", "[-b]", "\\.", "\\0"};
    std::uniform_int_distribution<int> len(1, 7), pick(0, int(sizeof pieces / sizeof *pieces) - 1);
    std::string p;
    for (int k = len(rng); k > 0; --k) p += pieces[pick(rng)];
    return p;
}

std::string randomText(std::mt19937& rng) {
    static const char alphabet[] = {'a', 'b', 'A', 'x', '\n', '.', '@', char(0xC0), char(0xE1)};
    std::uniform_int_distribution<int> len(0, 9), pick(0, int(sizeof alphabet) - 1);
    std::string t;
    for (int k = len(rng); k > 0; --k) t += alphabet[pick(rng)];
    return t;
}

std::string formOf(const Pattern& p) { return std::string(p.compiledForm().text(), size_t(p.compiledForm().length())); }

std::string show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// Every operation on one text agrees with the reference: forward search from every position,
// reverse search from every start, count, and replace into growable and fixed-size strings.
void expectAgreement(const Pattern& constP, const std::string& ptext, const std::string& t, bool cs) {
    Pattern p(constP);
    const std::string form = formOf(p);
    SCOPED_TRACE("pattern '" + show(ptext) + "' text '" + show(t) + "' cs " + std::to_string(cs));
    Str text(t.c_str());
    text.setCaseSensitive(cs ? 1 : 0);
    const int n = int(t.size());
    for (int from = 0; from <= n + 1; ++from) {
        RefReport ref = pellam_test::refSearch(form, t, from, cs);
        int16_t len = 0;
        int16_t pos = text.findPattern(p, from, len);
        ASSERT_EQ(pos, ref.found ? ref.start : -1) << "from " << from;
        if (ref.found) {
            ASSERT_EQ(len, ref.length) << "from " << from;
        }
    }
    for (int start = -1; start <= n; ++start) {
        RefReport ref = pellam_test::refReverse(form, t, start, cs);
        int16_t pos = int16_t(start);
        Str match;
        bool found = text.rfindPattern(p, &match, pos);
        ASSERT_EQ(found, ref.found) << "reverse from " << start;
        if (!found) continue;
        ASSERT_EQ(pos, ref.start) << "reverse from " << start;
        int view = (start < 0 || start >= n) ? n : start + 1;
        int l = std::max(0, std::min(ref.length, view - ref.start));
        ASSERT_EQ(std::string(match.text()), t.substr(size_t(ref.start), size_t(l))) << "reverse from " << start;
    }
    for (int from = 0; from <= n + 1; ++from)
        ASSERT_EQ(text.countPattern(p, from), pellam_test::refCount(form, t, from, cs)) << "count from " << from;
    for (const char* rep : {"", "Z", "ZZZ"}) {
        for (int capacity : {0, 6}) {  // 0: growable
            Str target = capacity ? Str(int16_t(capacity), int16_t(0)) : Str();
            target = t.c_str();
            target.setCaseSensitive(cs ? 1 : 0);
            std::string expected = capacity ? t.substr(0, size_t(capacity)) : t;
            int refPos = 0;
            int refDone = pellam_test::refReplace(form, expected, rep, refPos, 32767, cs, capacity ? capacity : 32767);
            int16_t pos = 0;
            ASSERT_EQ(target.replacePattern(p, rep, pos, 32767), refDone) << "replacement '" << rep << "'";
            ASSERT_EQ(std::string(target.text()), expected) << "replacement '" << rep << "' cap " << capacity;
            if (refDone) {
                ASSERT_EQ(pos, refPos);
            }
        }
    }
}

// Random short patterns and texts; returns how many texts were checked.
int checkRandomPatterns(unsigned seed) {
    std::mt19937 rng(seed);
    int checked = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string ptext = randomPattern(rng);
        Pattern p(ptext.c_str());
        if (p.isInvalid()) continue;
        for (int k = 0; k < 6; ++k) {
            const std::string t = randomText(rng);
            expectAgreement(p, ptext, t, k % 2 == 0);
            if (::testing::Test::HasFatalFailure()) return checked;
            ++checked;
        }
    }
    return checked;
}

// Lowers the item count from which programs pass items in one step, while it lives; programs
// decoded meanwhile keep their setting.
class SkipsFrom {
public:
    explicit SkipsFrom(int items) : saved_(pattern::skipTableMinItems) { pattern::skipTableMinItems = items; }
    ~SkipsFrom() { pattern::skipTableMinItems = saved_; }

private:
    int saved_;
};

TEST(PatternDifferential, OperationsAgreeWithTheReference) { EXPECT_GT(checkRandomPatterns(12345), 1000); }

TEST(PatternDifferential, OperationsAgreeWithTheReferenceWhenEveryProgramSkips) {
    SkipsFrom all(0);
    EXPECT_GT(checkRandomPatterns(12345), 1000);
}

// Long patterns made mostly of items that consume nothing at most positions, with a few that do.
std::string passablePattern(std::mt19937& rng) {
    static const char* passable[] = {"x?", "x*", "y?", "a?", "[ab]?", "\\n?", "@", "\xC0", "\xDE", "\xA4",
                                     "@*", "@?", "x+", "[^a]?", "A?", "\\x00?"};
    static const char* others[] = {"a", "b", ".", "[ab]", "b*", "[^\n]*", "a+", "$\n", "\n", "y"};
    std::uniform_int_distribution<int> len(16, 90), pickP(0, int(sizeof passable / sizeof *passable) - 1),
        pickO(0, int(sizeof others / sizeof *others) - 1), odds(0, 9);
    std::string p = odds(rng) < 5 ? "" : "\xDE";
    int stars = 0;
    for (int k = len(rng); k > 0; --k) {
        std::string piece = odds(rng) < 8 ? passable[pickP(rng)] : others[pickO(rng)];
        if (piece.find('*') != std::string::npos && piece != "x*" && ++stars > 3) continue;  // keep the reference quick
        p += piece;
    }
    return p;
}

TEST(PatternDifferential, LongPassablePatternsAgreeWithTheReference) {
    const auto times = [](const std::string& s, int k) {
        std::string out;
        while (k-- > 0) out += s;
        return out;
    };
    // The long families of the bounded tests, at a size the reference handles.
    const std::string ys(40, 'y');
    const std::string lines = times("yyyyyyy\n", 5) + "yy";
    struct Family {
        std::string pattern, text;
    } families[] = {
        {times("x?", 300), ys},
        {std::string(301, '\xC0'), std::string(40, '\xC0')},
        {std::string(300, '\xC0'), "ab\xC0" "c"},
        {std::string(57, '\xDE'), std::string(40, '\xDE')},
        {times("x*z*", 150), ys},
        {times("x?@z*@", 100), ys},
        {times("x?\xDE", 100), ys},
        {times("x*\xA4", 100), lines},
        {times("x?\xA4@", 60) + "y", lines},
        {times("\xC0\xC0x*\xDE", 40) + "y*", lines},
        {times("y?x?@", 70), ys},
        {times("a?", 100) + "b", "aaaab" + ys + "ab"},
    };
    for (const Family& f : families) {
        Pattern p(f.pattern.c_str());
        ASSERT_FALSE(p.isInvalid()) << show(f.pattern);
        for (bool cs : {true, false}) {
            expectAgreement(p, f.pattern, f.text, cs);
            if (HasFatalFailure()) return;
        }
    }
    std::mt19937 rng(2024);
    static const char alphabet[] = {'a', 'b', 'y', '\n', 'A', char(0xC0), char(0xDE)};
    std::uniform_int_distribution<int> len(0, 12), pick(0, int(sizeof alphabet) - 1);
    int checked = 0;
    for (int round = 0; round < 600; ++round) {
        std::string ptext = passablePattern(rng);
        Pattern p(ptext.c_str());
        if (p.isInvalid()) continue;
        for (int k = 0; k < 4; ++k) {
            std::string t;
            for (int c = len(rng); c > 0; --c) t += alphabet[pick(rng)];
            expectAgreement(p, ptext, t, k % 2 == 0);
            if (HasFatalFailure()) return;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

// The shapes that once made a search slow: runs of equal "?" items and of "+" and "*" items of one
// operand (taken in one step), runs alternating between classes, and marks around them.
std::string runsPattern(std::mt19937& rng) {
    static const char* repeated[] = {"a?", "[ab]?", ".?", "a+", "[ab]+", "A+", "a*", "[^b]*", "\xC0?", "@*",
                                     "a*a+", "[ab]+[ab]*"};
    static const char* others[] = {"@", "b", "[ab]?[b]?", "[ab]?[a]?", "a", "$", "\n", "[ab]"};
    std::uniform_int_distribution<int> pieces(1, 5), runLength(1, 9), pickR(0, 11), pickO(0, 7), odds(0, 9);
    std::string p = odds(rng) < 2 ? "^" : "";
    int stars = 0;
    for (int k = pieces(rng); k > 0; --k) {
        if (odds(rng) < 4) {
            p += others[pickO(rng)];
            continue;
        }
        const std::string piece = repeated[pickR(rng)];
        int times = runLength(rng);
        if (piece.find('*') != std::string::npos) {  // keep the reference quick: few stars in all
            times = std::min(times, 3 - stars);
            stars += times;
        }
        for (int t = 0; t < times; ++t) p += piece;
    }
    return p.empty() ? "a" : p;
}

TEST(PatternDifferential, RunsOfEqualItemsAgreeWithTheReference) {
    std::mt19937 rng(1616);
    static const char alphabet[] = {'a', 'a', 'b', 'A', '\n', char(0xC0)};
    std::uniform_int_distribution<int> len(0, 14), pick(0, int(sizeof alphabet) - 1);
    int checked = 0;
    for (int round = 0; round < 1500; ++round) {
        const std::string ptext = runsPattern(rng);
        Pattern p(ptext.c_str());
        if (p.isInvalid()) continue;
        const std::string form = formOf(p);
        pattern::Program prog;
        pattern::decode(reinterpret_cast<const unsigned char*>(form.data()), int(form.size()), prog);
        for (int k = 0; k < 4; ++k) {
            std::string t;
            for (int c = len(rng); c > 0; --c) t += alphabet[pick(rng)];
            const bool cs = k % 2 == 0;
            expectAgreement(p, ptext, t, cs);
            if (HasFatalFailure()) return;
            // The bit engine, also when it follows paths only as far as a report needs (as count
            // does): each search from every start, and the count.
            const auto* bytes = reinterpret_cast<const unsigned char*>(t.data());
            const int n = int(t.size());
            pattern::Matcher bits(prog, bytes, n, cs, 0);
            bits.forceBitEngine();
            bits.needMatchEnd(false);
            for (int from = 0; from <= n; ++from) {
                const RefReport ref = pellam_test::refSearch(form, t, from, cs);
                pattern::Report r;
                ASSERT_EQ(bits.search(from, r), ref.found) << show(ptext) << " in " << show(t) << " from " << from;
                if (ref.found) {
                    ASSERT_EQ(r.start, ref.start) << show(ptext) << " in " << show(t) << " from " << from;
                    ASSERT_EQ(r.length(), ref.length) << show(ptext) << " in " << show(t) << " from " << from;
                }
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 3000);
}

TEST(PatternDifferential, LongerTextsAgreeWithTheReference) {
    // Long enough for the backtracker's budget to run out in some operations and hand over.
    std::mt19937 rng(4242);
    static const char alphabet[] = {'a', 'b', 'a', 'b', 'x', '\n'};
    for (int round = 0; round < 300; ++round) {
        std::string ptext = randomPattern(rng);
        Pattern p(ptext.c_str());
        if (p.isInvalid()) continue;
        const std::string form = formOf(p);
        std::string t;
        std::uniform_int_distribution<int> len(40, 90), pick(0, 5);
        for (int k = len(rng); k > 0; --k) t += alphabet[pick(rng)];
        SCOPED_TRACE("pattern '" + show(ptext) + "' text '" + show(t) + "'");
        Str text(t.c_str());
        const int n = int(t.size());
        ASSERT_EQ(text.countPattern(p, 0), pellam_test::refCount(form, t, 0, true));
        for (int start : {-1, n / 2, 3}) {
            RefReport ref = pellam_test::refReverse(form, t, start, true);
            int16_t pos = int16_t(start);
            ASSERT_EQ(text.rfindPattern(p, pos), ref.found);
            if (ref.found) {
                ASSERT_EQ(pos, ref.start);
            }
        }
        std::string expected = t;
        int refPos = 0;
        int refDone = pellam_test::refReplace(form, expected, "yy", refPos, 32767, true, 32767);
        int16_t pos = 0;
        ASSERT_EQ(text.replacePattern(p, "yy", pos, 32767), refDone);
        ASSERT_EQ(std::string(text.text()), expected);
    }
}

TEST(PatternDifferential, BitEngineAgreesWithTheBacktracker) {
    std::mt19937 rng(777);
    for (int round = 0; round < 4000; ++round) {
        std::string ptext = randomPattern(rng);
        Pattern p(ptext.c_str());
        if (p.isInvalid()) continue;
        const std::string form = formOf(p);
        pattern::Program prog;
        pattern::decode(reinterpret_cast<const unsigned char*>(form.data()), int(form.size()), prog);
        for (int k = 0; k < 4; ++k) {
            std::string t = randomText(rng);
            if (k == 3) t = t + t + t + t + t + t + t + t;  // past one 64-bit word
            const bool cs = k % 2 == 0;
            SCOPED_TRACE("pattern '" + show(ptext) + "' text '" + show(t) + "'");
            const auto* bytes = reinterpret_cast<const unsigned char*>(t.data());
            const int n = int(t.size());
            for (int lo = 0; lo <= n; lo += (n / 3 + 1)) {
                pattern::Matcher bits(prog, bytes, n, cs, lo);
                bits.forceBitEngine();
                for (int s = lo; s <= n; ++s) {
                    pattern::Matcher dfs(prog, bytes, n, cs, lo);  // fresh: its budget never runs out here
                    pattern::Report a, b;
                    bool fa = dfs.search(s, a), fb = bits.search(s, b);
                    ASSERT_EQ(fa, fb) << "search from " << s << " lo " << lo;
                    if (fa) {
                        ASSERT_EQ(a.start, b.start) << "search from " << s;
                        ASSERT_EQ(a.end, b.end) << "search from " << s;
                        ASSERT_EQ(a.matchEnd, b.matchEnd) << "search from " << s;
                    }
                    fa = dfs.attempt(s, a);
                    fb = bits.attempt(s, b);
                    ASSERT_EQ(fa, fb) << "attempt at " << s;
                    if (fa) {
                        ASSERT_EQ(a.start, b.start) << "attempt at " << s;
                        ASSERT_EQ(a.end, b.end) << "attempt at " << s;
                    }
                    if (s < n) {
                        ASSERT_EQ(bits.attemptReportsAt(s), fa && a.start == s) << "report begins at " << s;
                        ASSERT_EQ(bits.attemptSucceeds(s), fa) << "attempt succeeds at " << s;
                    }
                    ASSERT_FALSE(dfs.usedBitEngine());
                }
            }
        }
    }
}

TEST(PatternDifferential, SkippingAgreesWithTheItemByItemWalk) {
    // The same compiled form decoded with and without skipping, in both engines.
    std::mt19937 rng(31337);
    static const char alphabet[] = {'a', 'b', 'y', 'x', '\n', 'A', char(0xC0), char(0xDE)};
    for (int round = 0; round < 1500; ++round) {
        std::string ptext = round % 2 ? randomPattern(rng) : passablePattern(rng);
        Pattern p(ptext.c_str());
        if (p.isInvalid()) continue;
        const std::string form = formOf(p);
        const auto* fb = reinterpret_cast<const unsigned char*>(form.data());
        pattern::Program plain, skipping;
        {
            SkipsFrom none(1 << 30);
            pattern::decode(fb, int(form.size()), plain);
        }
        {
            SkipsFrom all(0);
            pattern::decode(fb, int(form.size()), skipping);
        }
        ASSERT_FALSE(plain.useSkips);
        ASSERT_TRUE(skipping.useSkips);
        std::string t;
        std::uniform_int_distribution<int> len(0, round % 3 ? 12 : 150), pick(0, int(sizeof alphabet) - 1);
        for (int c = len(rng); c > 0; --c) t += alphabet[pick(rng)];
        const bool cs = round % 4 < 2;
        SCOPED_TRACE("pattern '" + show(ptext) + "' text '" + show(t) + "' cs " + std::to_string(cs));
        const auto* bytes = reinterpret_cast<const unsigned char*>(t.data());
        const int n = int(t.size());
        for (bool forced : {false, true}) {
            pattern::Matcher a(plain, bytes, n, cs, 0), b(skipping, bytes, n, cs, 0);
            if (forced) {
                a.forceBitEngine();
                b.forceBitEngine();
            }
            for (int s = 0; s <= n; ++s) {
                pattern::Report ra, rb;
                bool fa = a.search(s, ra), fb2 = b.search(s, rb);
                ASSERT_EQ(fa, fb2) << "search from " << s << " forced " << forced;
                if (fa) {
                    ASSERT_EQ(ra.start, rb.start) << "search from " << s << " forced " << forced;
                    ASSERT_EQ(ra.end, rb.end) << "search from " << s << " forced " << forced;
                    ASSERT_EQ(ra.matchEnd, rb.matchEnd) << "search from " << s << " forced " << forced;
                }
                fa = a.attempt(s, ra);
                fb2 = b.attempt(s, rb);
                ASSERT_EQ(fa, fb2) << "attempt at " << s << " forced " << forced;
                if (fa) {
                    ASSERT_EQ(ra.start, rb.start) << "attempt at " << s << " forced " << forced;
                    ASSERT_EQ(ra.end, rb.end) << "attempt at " << s << " forced " << forced;
                }
                ASSERT_EQ(a.attemptReportsAt(s), b.attemptReportsAt(s)) << "at " << s << " forced " << forced;
                ASSERT_EQ(a.attemptSucceeds(s), b.attemptSucceeds(s)) << "at " << s << " forced " << forced;
            }
            for (int end = n; end >= 0; end -= 13) {  // the text cut under live matchers
                a.shrinkTo(end);
                b.shrinkTo(end);
                for (int s = 0; s <= end; s += 3) {
                    pattern::Report ra, rb;
                    bool fa = a.search(s, ra), fb2 = b.search(s, rb);
                    ASSERT_EQ(fa, fb2) << "end " << end << " from " << s << " forced " << forced;
                    if (fa) {
                        ASSERT_EQ(ra.start, rb.start) << "end " << end << " from " << s;
                        ASSERT_EQ(ra.end, rb.end) << "end " << end << " from " << s;
                    }
                }
            }
        }
    }
}

TEST(PatternDifferential, ShorteningTheTextMatchesAFreshMatcher) {
    // A replace that cuts the text at its capacity shortens the text under a live matcher.
    std::mt19937 rng(99);
    for (int round = 0; round < 1500; ++round) {
        std::string ptext = randomPattern(rng);
        Pattern p(ptext.c_str());
        if (p.isInvalid()) continue;
        const std::string form = formOf(p);
        pattern::Program prog;
        pattern::decode(reinterpret_cast<const unsigned char*>(form.data()), int(form.size()), prog);
        std::string t = randomText(rng);
        t = t + t + t + t + t + t + t + t + t + t;
        const auto* bytes = reinterpret_cast<const unsigned char*>(t.data());
        const int n = int(t.size());
        SCOPED_TRACE("pattern '" + show(ptext) + "' text '" + show(t) + "'");
        for (bool forced : {false, true}) {
            pattern::Matcher live(prog, bytes, n, true, 0);
            if (forced) live.forceBitEngine();
            pattern::Report warm;
            live.search(0, warm);  // fills what a longer text would leave behind
            for (int end = n; end >= 0; end -= 7) {
                live.shrinkTo(end);
                pattern::Matcher fresh(prog, bytes, end, true, 0);
                for (int s = 0; s <= end; s += 5) {
                    pattern::Report a, b;
                    bool fa = live.search(s, a), fb = fresh.search(s, b);
                    ASSERT_EQ(fa, fb) << "end " << end << " from " << s << " forced " << forced;
                    if (fa) {
                        ASSERT_EQ(a.start, b.start) << "end " << end << " from " << s;
                        ASSERT_EQ(a.end, b.end) << "end " << end << " from " << s;
                    }
                    ASSERT_EQ(live.attemptReportsAt(s), fresh.attemptReportsAt(s)) << "end " << end << " at " << s;
                }
            }
        }
    }
}

TEST(PatternDifferential, ShorteningAfterTheBitEngineTookOver) {
    // A live matcher whose backtracker ran out of budget goes back to the backtracker when the
    // text is cut, and to a recomputed bit engine when that budget runs out as well.
    const struct {
        const char* pattern;
        std::string text;
    } cases[] = {
        {"a*a*a*a*a*a*[bc]", std::string(3000, 'a')},
        {"@@a*a*a*a*[^a]", std::string(2000, 'a') + "b" + std::string(1000, 'a')},
        {"x?@a*a*a*a*@\xA4[\n]", std::string(1500, 'a') + "\n" + std::string(1500, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        Pattern p(c.pattern);
        ASSERT_FALSE(p.isInvalid());
        const std::string form = formOf(p);
        for (int minItems : {0, 1 << 30}) {
            SkipsFrom skips(minItems);
            pattern::Program prog;
            pattern::decode(reinterpret_cast<const unsigned char*>(form.data()), int(form.size()), prog);
            const auto* bytes = reinterpret_cast<const unsigned char*>(c.text.data());
            const int n = int(c.text.size());
            pattern::Matcher live(prog, bytes, n, true, 0);
            pattern::Report r;
            for (int s = 0; s < n && !live.usedBitEngine(); s += 50) live.search(s, r);
            ASSERT_TRUE(live.usedBitEngine());
            for (int end = n - 1; end >= 0; end -= 97) {
                live.shrinkTo(end);
                for (int s = 0; s <= end; s += 61) {
                    pattern::Matcher fresh(prog, bytes, end, true, 0);
                    pattern::Report a, b;
                    bool fa = live.search(s, a), fb = fresh.search(s, b);
                    ASSERT_EQ(fa, fb) << "end " << end << " from " << s;
                    if (fa) {
                        ASSERT_EQ(a.start, b.start) << "end " << end << " from " << s;
                        ASSERT_EQ(a.end, b.end) << "end " << end << " from " << s;
                        ASSERT_EQ(a.matchEnd, b.matchEnd) << "end " << end << " from " << s;
                    }
                    ASSERT_EQ(live.attemptReportsAt(s), fresh.attemptReportsAt(s)) << "end " << end << " at " << s;
                }
            }
        }
    }
}

}  // namespace
}  // namespace pellam
