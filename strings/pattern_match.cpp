// Pattern matcher: leftmost search and single attempts by greedy backtracking under a work budget,
// handing over to the bit engine when the budget runs out.
#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "strings/literal_search.h"
#include "strings/pattern_matcher.h"

namespace pellam {
namespace pattern {
SkipTable::SkipTable(const Program& prog, bool caseSensitive)
    : prog_(prog),
      cs_(caseSensitive),
      cls_(caseSensitive ? prog.classCs : prog.classCi),
      endClass_(caseSensitive ? prog.classCountCs : prog.classCountCi) {
    columns_.resize(size_t(endClass_) + 1);
}

void SkipTable::build(int k) {
    const bool atEnd = k == endClass_;
    const int c = atEnd ? -1 : (cs_ ? prog_.classByteCs : prog_.classByteCi)[size_t(k)];
    const size_t m = prog_.items.size();
    std::vector<uint16_t>& col = columns_[size_t(k)];
    col.resize(m + 1);
    col[m] = uint16_t(m);
    for (size_t i = m; i-- > 0;) {
        const Item& it = prog_.items[i];
        bool passed = false;
        switch (it.op) {
        case ItemOp::MarkOpen:
        case ItemOp::MarkClose: passed = true; break;
        case ItemOp::Star:
            if (prog_.constrainedFrom[i + 1]) {
                passed = true;  // before a begin anchor: takes nothing, else the anchor fails
                break;
            }
            [[fallthrough]];
        case ItemOp::Optional:
            passed = !it.consumes() || atEnd || !prog_.sets[cs_ ? it.setCs : it.setCi][size_t(c)];
            break;
        case ItemOp::One:
        case ItemOp::Plus:
            passed = it.kind == OperandKind::Begin || (it.kind == OperandKind::End && (atEnd || c == '\n'));
            break;
        }
        col[i] = passed ? col[i + 1] : uint16_t(i);
    }
}

Matcher::Matcher(const Program& prog, const unsigned char* text, int n, bool caseSensitive, int lowestStart)
    : prog_(prog),
      text_(text),
      n_(n),
      cs_(caseSensitive),
      lo_(lowestStart),
      runs_(caseSensitive ? prog.requiredRuns : prog.requiredRunsFolded) {
    first_ = (cs_ ? prog_.firstCs : prog_.firstCi).data();
    firstByte_ = cs_ ? prog_.firstByteCs : prog_.firstByteCi;
    budget_ = freshBudget();
    if (prog_.useSkips) skips_ = std::make_unique<SkipTable>(prog_, cs_);
}

Matcher::~Matcher() = default;

long long Matcher::freshBudget() const {
    // Enough for any ordinary pattern; pathological ones exhaust it and go to the bit engine.
    return 4LL * (n_ - lo_ + 1) + 64LL * (long long)(prog_.items.size() + 1) + 4096;
}

BitEngine& Matcher::useBits() {
    if (!bits_) bits_ = std::make_unique<BitEngine>(prog_, text_, n_, cs_, lo_, skips_.get());
    else if (bitsStale_) bits_->shrink(n_);
    bitsStale_ = false;
    bitsActive_ = true;
    return *bits_;
}

bool Matcher::emptyRule(int s, Report& out) const {
    if (!prog_.emptyTextMatches) return false;
    out.start = out.end = out.matchEnd = s;
    out.matchEndKnown = true;
    return true;
}

void Matcher::finish(int q, int s, int tEnd, int secStart, int secEnd, Report& out) const {
    out.matchEndKnown = true;
    out.matchEnd = tEnd - 1 < s ? s : tEnd - 1;
    if (!prog_.hasCloseMark) {
        out.start = q;
        out.end = out.matchEnd;
    } else {
        // A closing mark with no opening one before it reports from the attempt's position.
        out.start = prog_.hasOpenMark ? secStart : q;
        out.end = secEnd;
    }
}

namespace {

// The first position in [from, end) holding c, else `none`. Occurrences are often close: the
// next 16 characters are looked at in one step before memchr is called.
inline int nextByte(const unsigned char* text, int from, int end, uint8_t c, int none) {
    int near = from + 16 < end ? from + 16 : end;
#ifdef __SSE2__
    if (near - from == 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(char(c)))));
        if (mask != 0) return from + __builtin_ctz(mask);
        from = near;
    }
#endif
    for (int p = from; p < near; ++p)
        if (text[p] == c) return p;
    if (near == end) return none;
    const void* hit = std::memchr(text + near, c, size_t(end - near));
    return hit ? int(static_cast<const unsigned char*>(hit) - text) : none;
}

}  // namespace

int Matcher::findRun(const std::string& run, int from, int lastStart) const {
    return findLiteral(text_, from, lastStart, run, !cs_);
}

// The smallest start >= from of an occurrence of required run `run`, or -1. Queries come in
// increasing order (count, replace) or decreasing order (reverse search); both reuse the last answer.
int Matcher::occurrence(size_t run, int from) {
    RunCache& c = runCache_[run];
    const int lastStart = n_ - int(runs_[run].size());
    if (c.query != INT_MAX) {
        if (from >= c.query && (c.result < 0 || from <= c.result)) return c.result;
        if (from < c.query) {
            int limit = c.query - 1 < lastStart ? c.query - 1 : lastStart;
            int hit = findRun(runs_[run], from, limit);
            c.result = hit >= 0 ? hit : c.result;
            c.query = from;
            return c.result;
        }
    }
    c.query = from;
    c.result = findRun(runs_[run], from, lastStart);
    return c.result;
}

void Matcher::fillWord(LazyRow& row, const uint8_t* set, int w) {
    if (row.bits.empty()) {
        const size_t words = size_t(n_) / 64 + 1;
        row.bits.assign(words, 0);
        row.ready.assign(words, 0);
        row.scanner.reset(set);
    }
    const int base = w * 64;
    const int end = base + 64 < n_ ? base + 64 : n_;
    const unsigned char* text = text_ + base;
    uint64_t v = 0;
    if (end - base == 64) {
        v = row.scanner.word(text);
    } else {
        for (int k = 0; k < end - base; ++k) v |= uint64_t(set[text[k]]) << k;
    }
    row.bits[size_t(w)] = v;
    row.ready[size_t(w)] = 1;
}

Matcher::LazyRow& Matcher::rowOf(uint32_t setId) {
    if (setId == lastSet_) return rows_[size_t(lastRow_)];
    if (rowOfSet_.empty()) rowOfSet_.assign(prog_.sets.size(), -1);
    if (rowOfSet_[setId] < 0) {
        rowOfSet_[setId] = int(rows_.size());
        rows_.emplace_back();
    }
    lastSet_ = setId;
    lastRow_ = rowOfSet_[setId];
    return rows_[size_t(lastRow_)];
}

int Matcher::countSingleRun(int from) {
    const Item& it = prog_.items[0];
    const uint8_t* set = setOf(it);
    LazyRow& row = rowOf(cs_ ? it.setCs : it.setCi);
    // A match begins at each member whose position before is no member, or is before `from`.
    int count = 0;
    uint64_t before = 0;  // the member bit of the position before the word
    for (int w = from >> 6; w * 64 < n_; ++w) {
        uint64_t m = memberWord(row, set, w);
        if (w == from >> 6) {
            m &= ~uint64_t(0) << (from & 63);
            before = 0;
        }
        count += __builtin_popcountll(m & ~((m << 1) | before));
        before = m >> 63;
    }
    return count;
}

// The first position >= t (at most n) inside the set.
int Matcher::firstOne(LazyRow& row, const uint8_t* set, int t) {
    if (t >= n_) return n_;
    int w = t >> 6;
    uint64_t m = memberWord(row, set, w) & (~uint64_t(0) << (t & 63));
    while (m == 0) {
        if ((w + 1) * 64 >= n_) return n_;
        m = memberWord(row, set, ++w);
    }
    return w * 64 + __builtin_ctzll(m);
}

// The first position >= t (at most n) outside the set.
int Matcher::firstZero(LazyRow& row, const uint8_t* set, int t) {
    if (t >= n_) return n_;
    int w = t >> 6;
    uint64_t m = ~memberWord(row, set, w) & (~uint64_t(0) << (t & 63));
    while (m == 0) m = ~memberWord(row, set, ++w);  // positions from n on are never members
    const int found = w * 64 + __builtin_ctzll(m);
    return found < n_ ? found : n_;
}

// The first position >= t whose character the operand does not take.
int Matcher::runEnd(const Item& it, const uint8_t* set, int t) {
    const unsigned char* text = text_;
    const int n = n_;
    if (it.kind == OperandKind::Any) return nextByte(text, t, n, '\n', n);
    return firstZero(rowOf(cs_ ? it.setCs : it.setCi), set, t);
}

// The next position >= q (below limit) where an attempt can succeed, or -1.
int Matcher::nextCandidate(int q, int limit) {
    if (q >= limit) return -1;
    const std::string& prefix = cs_ ? prog_.prefix : prog_.prefixFolded;
    for (size_t k = 0; k < runs_.size(); ++k)  // a required run missing from the rest: no match
        if (occurrence(k, q) < 0) return -1;
    if (prefix.size() > 1 || (!prefix.empty() && firstByte_ < 0)) {
        // Attempts begin with the prefix: its occurrences are the candidates.
        int lastStart = n_ - int(prefix.size());
        if (lastStart > limit - 1) lastStart = limit - 1;
        q = findLiteral(text_, q, lastStart, prefix, !cs_);
        if (q < 0) return -1;
    } else if (firstByte_ >= 0) {
        q = nextByte(text_, q, limit, uint8_t(firstByte_), -1);
        if (q < 0) return -1;
    } else if (!prog_.firstAll) {
        const uint8_t* first = first_;
        const unsigned char* text = text_;
        if (!first[text[q]]) {
            // Skip positions that cannot start a match, a word at a time.
            int w = q >> 6;
            uint64_t m = memberWord(firstRow_, first, w) & (~uint64_t(0) << (q & 63));
            while (m == 0) {
                if ((w + 1) * 64 >= limit) return -1;
                m = memberWord(firstRow_, first, ++w);
            }
            q = w * 64 + __builtin_ctzll(m);
        }
        if (q >= limit) return -1;
    }
    // Every match contains the required runs at or after its start.
    for (size_t k = 0; k < runs_.size(); ++k)
        if (occurrence(k, q) < 0) return -1;
    return q;
}

Matcher::Dfs Matcher::backtrack(int q, int s, Report& out) {
    const int count = int(prog_.items.size());
    const Item* items = prog_.items.data();
    const uint8_t* constrained = prog_.constrainedFrom.data();
    const unsigned char* text = text_;
    const int n = n_;
    SkipTable* skips = skips_.get();
    const uint8_t* skippable = skips ? prog_.skippable.data() : nullptr;
    long long budget = budget_;
    int secStart = -1, secEnd = -1;
    int i = 0, t = q;
    // Without the match end, the attempt has succeeded once the marks are passed and the rest
    // cannot fail.
    const int stop = !needMatchEnd_ && prog_.hasCloseMark ? std::max(prog_.alwaysFrom, prog_.lastMark + 1) : count;
    frames_.clear();
    for (;;) {
        if (--budget < 0) {
            budget_ = budget;
            return Dfs::Aborted;
        }
        if (i >= stop) break;
        const Item& it = items[i];
        bool ok = true;
        if (constrained[i] && t != s) {
            ok = false;  // positions only grow: the anchor ahead cannot hold
        } else {
            if (__builtin_expect(skippable != nullptr, 0) && skippable[i]) {
                // Here t == s or no begin anchor lies ahead, as the table requires.
                const int j = skips->next(i, t < n ? text[t] : SkipTable::EndOfText);
                if (j != i) {
                    skips->marks(i, j, t, secStart, secEnd);
                    i = j;
                    continue;
                }
            }
            const uint8_t* set = setOf(it);
            switch (it.op) {
            case ItemOp::MarkOpen: secStart = t; ++i; continue;
            case ItemOp::MarkClose: secEnd = t - 1; ++i; continue;
            case ItemOp::Optional:
                if (set && t < n && set[text[t]]) {
                    const int end = prog_.chainEnd[size_t(i)];
                    if (end == i + 1) {
                        ++t;
                    } else {  // equal "?" items take one character each while the run lasts
                        const int e = runEnd(it, set, t);
                        const int taken = e - t < end - i ? e - t : end - i;
                        budget -= taken;
                        t += taken;
                    }
                    i = end;
                    continue;
                }
                ++i;
                continue;
            case ItemOp::One:
            case ItemOp::Plus:
                if (set) {
                    ok = t < n && set[text[t]];
                    if (ok) ++t;
                } else if (it.kind == OperandKind::Begin) {
                    ok = t == s;
                } else if (it.kind == OperandKind::End) {
                    ok = t == n || text[t] == '\n';
                } else {
                    ok = false;
                }
                if (!ok || it.op == ItemOp::One || !set) {
                    if (ok) ++i;
                    break;
                }
                [[fallthrough]];
            case ItemOp::Star: {
                if (!set) {  // zero width: matches at most once, and needs no backtracking
                    ++i;
                    continue;
                }
                if (constrained[i + 1]) {
                    // Only the start position can satisfy the anchor ahead: no repetitions at all.
                    ok = t == s;
                    if (ok) ++i;
                    break;
                }
                // The chain of repetitions of this operand acts as one; each further "+" in it
                // needs one more character of the run.
                const int last = prog_.chainEnd[size_t(i)] - 1;
                const int e = runEnd(it, set, t);
                const int least = t + prog_.chainPluses[size_t(i)] - (it.op == ItemOp::Plus ? 1 : 0);
                if (e < least) {
                    ok = false;
                    break;
                }
                budget -= e - t;
                if (last + 1 == count) {
                    t = e;
                    i = count;
                    continue;
                }
                if (!prog_.keepsRun[size_t(i)]) frames_.push_back(Frame{last, least, e});
                t = e;
                i = last + 1;
                continue;
            }
            }
        }
        if (ok) continue;
        // Backtrack: the latest repetition gives back one more character.
        for (;;) {
            if (frames_.empty()) {
                budget_ = budget;
                return Dfs::Fail;
            }
            Frame& f = frames_.back();
            if (--f.cur < f.t0) {
                frames_.pop_back();
                continue;
            }
            i = f.item + 1;
            t = f.cur;
            break;
        }
    }
    budget_ = budget;
    finish(q, s, t, secStart, secEnd, out);
    if (stop < count) out.matchEnd = -1, out.matchEndKnown = false;
    return Dfs::Success;
}

// Where the bit engine's walk may stop: after the last mark when the match end is not needed.
int Matcher::walkLimit() const {
    return !needMatchEnd_ && prog_.hasCloseMark ? prog_.lastMark + 1 : INT_MAX;
}

bool Matcher::bitsSearch(int s, Report& out) {
    BitEngine& b = useBits();
    int q = b.leftmost(s);
    if (q < 0) return false;
    int tEnd = q, secStart = -1, secEnd = -1;
    const int stopAt = walkLimit();
    b.walk(q, s, tEnd, secStart, secEnd, stopAt);
    finish(q, s, tEnd, secStart, secEnd, out);
    if (stopAt != INT_MAX) out.matchEnd = -1, out.matchEndKnown = false;
    return true;
}

bool Matcher::bitsAttempt(int p, Report& out) {
    BitEngine& b = useBits();
    if (!b.succeeds(p, p)) return false;
    int tEnd = p, secStart = -1, secEnd = -1;
    const int stopAt = walkLimit();
    b.walk(p, p, tEnd, secStart, secEnd, stopAt);
    finish(p, p, tEnd, secStart, secEnd, out);
    if (stopAt != INT_MAX) out.matchEnd = -1, out.matchEndKnown = false;
    return true;
}

bool Matcher::search(int s, Report& out) {
    if (s >= n_) return emptyRule(s, out);
    if (bitsActive_) return bitsSearch(s, out);
    if (prog_.singleRun) {
        // The match is the run of the operand from its first member on.
        const Item& it = prog_.items[0];
        const uint8_t* set = setOf(it);
        LazyRow& row = rowOf(cs_ ? it.setCs : it.setCi);
        const int q = firstOne(row, set, s);
        if (q >= n_) return false;
        out.start = q;
        out.end = out.matchEnd = firstZero(row, set, q + 1) - 1;
        out.matchEndKnown = true;
        return true;
    }
    if (prog_.plainLiteral) {
        const std::string& literal = cs_ ? prog_.prefix : prog_.prefixFolded;
        const int q = findLiteral(text_, s, n_ - int(literal.size()), literal, !cs_);
        if (q < 0) return false;
        out.start = q;
        out.end = out.matchEnd = q + int(literal.size()) - 1;
        out.matchEndKnown = true;
        return true;
    }
    const bool anchored = prog_.lastConstraint >= 0;
    int limit = anchored ? s + 1 : n_;
    for (int q = s;; ++q) {
        q = nextCandidate(q, limit);
        if (q < 0) return false;
        switch (backtrack(q, s, out)) {
        case Dfs::Success: return true;
        case Dfs::Fail: break;
        case Dfs::Aborted: return bitsSearch(s, out);
        }
    }
}

bool Matcher::attempt(int p, Report& out) {
    if (p >= n_) return emptyRule(p, out);
    if (bitsActive_) return bitsAttempt(p, out);
    if (nextCandidate(p, p + 1) != p) return false;
    switch (backtrack(p, p, out)) {
    case Dfs::Success: return true;
    case Dfs::Fail: return false;
    case Dfs::Aborted: break;
    }
    return bitsAttempt(p, out);
}

void Matcher::shrinkTo(int newEnd) {
    if (newEnd >= n_) return;
    n_ = newEnd;
    if (bits_) {
        // Recomputing the bit engine costs items x positions / 64: a replace that cuts the text
        // after every replacement would pay that each time. Go back to the backtracker with a
        // fresh budget instead; the bit engine catches up only if that budget runs out too.
        bitsStale_ = true;
        if (!forced_) {
            bitsActive_ = false;
            budget_ = freshBudget();
        }
    }
    // Words of the membership rows that reach the new end were filled for the longer text.
    auto cut = [&](LazyRow& row) {
        for (size_t w = size_t(newEnd) / 64; w < row.ready.size(); ++w) row.ready[w] = 0;
    };
    cut(firstRow_);
    for (LazyRow& row : rows_) cut(row);
    for (RunCache& c : runCache_) c = RunCache{};
}

bool Matcher::attemptReportsAt(int p) {
    if (bitsActive_ && p < n_) return useBits().reportsAt(p);
    Report r;
    return attempt(p, r) && r.start == p;
}

bool Matcher::attemptSucceeds(int p) {
    if (bitsActive_ && p < n_) return useBits().succeeds(p, p);
    Report unused;
    return attempt(p, unused);
}

}  // namespace pattern
}  // namespace pellam
