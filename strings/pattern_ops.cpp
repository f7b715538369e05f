// Str's pattern operations (forward and reverse search, replace and count) and Pattern's count on
// a raw text, built on the matcher.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "strings/pattern.h"
#include "strings/pattern_matcher.h"
#include "strings/pattern_program.h"
#include "strings/str.h"

namespace pellam {
namespace {

using pattern::Matcher;
using pattern::Report;

const unsigned char* bytesOf(const Str& s) { return reinterpret_cast<const unsigned char*>(s.text()); }

// The report's characters, clamped to text[0, end).
Str sectionText(const unsigned char* text, int end, const Report& r) {
    int len = r.length();
    if (len > end - r.start) len = end - r.start;
    Str piece;
    if (len > 0) piece.assign(reinterpret_cast<const char*>(text) + r.start, len);
    return piece;
}

// replacePattern for a single "+" whose replacements cannot pass the capacity: the matches are
// the operand's runs, each replaced in one pass over the text into `result`. Returns the number
// replaced; `last` is the last match replaced (start, end exclusive).
int replaceRuns(Matcher& matcher, const char* orig, int n, const char* rep, int repLen, int from, int count,
                std::string& result, int& positionAfter, int& lastStart, int& lastEnd) {
    result.resize(size_t(n) + size_t(count) * size_t(repLen > 1 ? repLen - 1 : 0) + 1);
    char* out = result.data();
    std::memcpy(out, orig, size_t(from));
    char* at = out + from;
    int a = from, replaced = 0;
    matcher.forEachSingleRun(from, [&](int q, int end) {
        const int gap = q - a;
        if (gap <= 16) {
            for (int k = 0; k < gap; ++k) at[k] = orig[a + k];
        } else {
            std::memcpy(at, orig + a, size_t(gap));
        }
        at += gap;
        for (int k = 0; k < repLen; ++k) at[k] = rep[k];
        at += repLen;
        a = end;
        lastStart = q;
        lastEnd = end;
        return ++replaced < count;
    });
    positionAfter = int(at - out);
    std::memcpy(at, orig + a, size_t(n - a));
    result.resize(size_t(at - out) + size_t(n - a));
    return replaced;
}

}  // namespace

int16_t Str::findPattern(Pattern& pattern, int from, int16_t& length) const {
    const bool cs = isCaseSensitive();
    if (pattern.isInvalid() || !pattern.program_) {
        pattern.recordSearch(cs, -1, -1, -1);
        return -1;
    }
    pattern.recordSearch(cs, -1, -1, -1);
    const int n = this->length();
    if (from < 0) from = 0;
    length = 0;
    if (from > n) return -1;
    Matcher m(pattern.program_->prog, bytesOf(*this), n, cs, from);
    Report r;
    if (!m.search(from, r)) return -1;
    pattern.recordSearch(cs, r.start, r.end, r.matchEnd);
    length = int16_t(r.length());
    return int16_t(r.start);
}

bool Str::findPattern(Pattern& pattern, Str* matchText, int16_t& position) const {
    int16_t len = 0;
    int16_t found = findPattern(pattern, position, len);
    if (found < 0) {
        position = -1;
        if (matchText) *matchText = "";
        return false;
    }
    position = found;
    if (matchText) {
        Report r;
        r.start = found;
        r.end = found + len - 1;
        Str piece = sectionText(bytesOf(*this), this->length(), r);
        *matchText = piece;
    }
    return true;
}

bool Str::rfindPattern(Pattern& pattern, Str* matchText, int16_t& position) const {
    const bool cs = isCaseSensitive();
    pattern.recordSearch(cs, -1, -1, -1);
    auto none = [&] {
        position = -1;
        if (matchText) *matchText = "";
        return false;
    };
    if (pattern.isInvalid() || !pattern.program_) return none();
    const int n = this->length();
    int last = position;
    if (last < 0 || last >= n) last = n - 1;
    const int view = last + 1;  // the search sees text[0, view) only
    const unsigned char* text = bytesOf(*this);
    Matcher m(pattern.program_->prog, text, view, cs, 0);

    // A forward search from p succeeds exactly when the attempt at p does, once every search from
    // further right has failed: so single attempts from the right find the same first p.
    Report r;
    int p = view;
    bool found = false;
    for (; p >= 0; --p)
        if (m.attempt(p, r)) {
            found = true;
            break;
        }
    if (!found) return none();
    // Extend left while the search one further left reports a match that begins right there;
    // the report is taken once, at the leftmost start.
    int extended = p;
    while (extended > 0 && m.attemptReportsAt(extended - 1)) --extended;
    if (extended != p) m.attempt(extended, r);
    pattern.recordSearch(cs, r.start, r.end, r.matchEnd);
    position = int16_t(r.start);
    if (matchText) {
        Str piece = sectionText(text, view, r);
        *matchText = piece;
    }
    return true;
}

int16_t Str::replacePattern(Pattern& pattern, const char* replacement, int16_t& position, int16_t count) {
    const bool cs = isCaseSensitive();
    pattern.recordSearch(cs, -1, -1, -1);
    if (pattern.isInvalid() || !pattern.program_ || count <= 0) return 0;
    const char* rep = replacement ? replacement : "";
    const int repLen = int(std::strlen(rep));
    const int n = this->length();
    const int cap = isFixed() ? capacity() : MaxLength;
    int cur = position < 0 ? 0 : position;
    if (cur > n) return 0;

    // The text being replaced in place is always done + orig[a, e): `done` is never searched again,
    // and the rest is the original text, cut at its end whenever the whole would pass the capacity.
    const char* orig = text();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(orig);
    int a = cur, e = n;
    auto matcher = std::make_unique<Matcher>(pattern.program_->prog, bytes, e, cs, a);
    if (pattern.program_->prog.singleRun) {
        const int runs = matcher->countSingleRun(a);
        if (runs == 0) return 0;  // the search found nothing
        if (repLen <= 1 || n + (long long)std::min<int>(runs, count) * (repLen - 1) <= cap) {
            std::string result;
            int after = 0, lastStart = -1, lastEnd = -1;
            const int replaced = replaceRuns(*matcher, orig, n, rep, repLen, cur, count, result, after, lastStart, lastEnd);
            // The last search found nothing, unless the count ran out at a match.
            if (replaced < count) pattern.recordSearch(cs, -1, -1, -1);
            else pattern.recordSearch(cs, lastStart, lastEnd - 1, lastEnd - 1);
            const int16_t total = int16_t(result.size());
            if (ensureCapacity(total)) {
                std::memcpy(storage(), result.data(), result.size());
                setLength(total);
            }
            position = int16_t(std::min(after, int(MaxLength)));
            return int16_t(replaced);
        }
    }
    std::string done;
    done.reserve(size_t(std::max(cap, n)) + 1);  // grows once: the result never passes the capacity
    done.assign(orig, size_t(cur));
    matcher->needMatchEnd(false);
    int replaced = 0;
    int positionAfter = position;
    Report r;
    // The positions left are those of the last search: the match end is then needed after all.
    auto recordLast = [&](int searchStart) {
        if (!r.matchEndKnown) {
            matcher->needMatchEnd(true);
            matcher->search(searchStart, r);
        }
        pattern.recordSearch(cs, r.start, r.end, r.matchEnd);
    };
    while (replaced < count) {
        if (replaced + 1 == count) matcher->needMatchEnd(true);
        if (!matcher->search(a, r)) {
            pattern.recordSearch(cs, -1, -1, -1);
            break;
        }
        const int q = r.start;
        int len = r.length();
        if (len < 0) len = 0;
        if (len > e - q) len = e - q;
        const int searchStart = a;
        done.append(orig + a, size_t(q - a));
        const int reportedAt = int(done.size());
        int room = cap - int(done.size());
        done.append(rep, size_t(repLen < room ? repLen : (room > 0 ? room : 0)));
        ++replaced;
        positionAfter = reportedAt + repLen;
        pattern.recordSearch(cs, r.start, r.end, r.matchEnd);
        a = q + len;
        const int newE = std::min(e, a + std::max(0, cap - int(done.size())));
        if (positionAfter > int(done.size()) + (newE - a)) {
            recordLast(searchStart);
            e = newE;
            break;  // the replacement itself was cut: the next search would start past the end
        }
        if (len == 0 && q == searchStart) {
            // An empty report at the search's own start: go on one character further.
            if (a >= newE) {
                recordLast(searchStart);
                e = newE;
                break;
            }
            done += orig[a];
            ++a;
        }
        if (newE != e) {
            e = newE;
            matcher->shrinkTo(e);
        }
    }
    if (replaced == 0) return 0;
    done.append(orig + a, size_t(e - a));
    const int16_t total = int16_t(done.size());
    if (ensureCapacity(total)) {
        std::memcpy(storage(), done.data(), done.size());
        setLength(total);
    }
    // After a replacement cut at the limit the position lies beyond it; it is kept at the limit.
    position = int16_t(std::min(positionAfter, int(MaxLength)));
    return int16_t(replaced);
}

int16_t Str::countPattern(Pattern& pattern, int from) const {
    return pattern.count(text(), length(), isCaseSensitive(), from);
}

int16_t Pattern::count(const char* text, int length, bool caseSensitive, int from) {
    const bool cs = caseSensitive;
    recordSearch(cs, -1, -1, -1);
    if (isInvalid() || !program_) return 0;
    const int n = length;
    if (from < 0) from = 0;
    if (from > n) return 0;
    Matcher m(program_->prog, reinterpret_cast<const unsigned char*>(text), n, cs, from);
    if (program_->prog.singleRun) {
        // Each run of the operand is one match; the last search finds nothing.
        const int runs = m.countSingleRun(from);
        return int16_t(runs < Str::MaxLength ? runs : Str::MaxLength);
    }
    m.needMatchEnd(false);  // the last search finds nothing, or applies the empty-text rule
    int found = 0;
    int cur = from;
    Report r;
    while (cur <= n) {
        if (!m.search(cur, r)) {
            recordSearch(cs, -1, -1, -1);
            break;
        }
        if (found < Str::MaxLength) ++found;
        recordSearch(cs, r.start, r.end, r.matchEnd);
        int next = r.start + r.length();
        // A report that would not move on (an empty section at the search's own start) is
        // counted once; the count goes on one character further.
        cur = next > cur ? next : cur + 1;
    }
    return int16_t(found);
}

int16_t Pattern::countText(const char* text, bool caseSensitive) {
    if (!text) text = "";
    if (!isInvalid() && program_ && text[0] != 0) {
        // A literal run that every match contains and the text lacks: nothing to count, found in
        // one pass over the text without measuring it first.
        const pattern::Program& prog = program_->prog;
        std::vector<std::string> required = prog.requiredRuns;
        if (!prog.prefix.empty()) required.push_back(prog.prefix);
        for (const std::string& run : required) {
            bool letters = false;
            for (char c : run) letters = letters || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
            if (!caseSensitive && letters) continue;
            const bool absent = run.size() == 1 ? std::strchr(text, run[0]) == nullptr : std::strstr(text, run.c_str()) == nullptr;
            if (absent) {
                recordSearch(caseSensitive, -1, -1, -1);
                return 0;
            }
        }
    }
    return count(text, int(strnlen(text, size_t(Str::MaxLength))), caseSensitive, 0);
}

}  // namespace pellam
