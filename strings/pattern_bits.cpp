// Bit-parallel pattern engine: success of every (item, position) pair at once, then the greedy path.
//
// Rows hold one bit per text position t in [lo, origin], stored reversed (bit r is position
// origin - r), so that "the next position" is a left shift and a run of repetitions is filled by a
// carry chain. Positions from the current end on are kept clear; shrinking the end (a replace that
// cuts the text) recomputes the rows without reading the characters again.
#include <algorithm>
#include <cassert>

#include "strings/pattern_matcher.h"

namespace pellam {
namespace pattern {

namespace {

using Word = uint64_t;

// The success row of a repetition: out = f | (m & out << 1), where f is the success row of what
// follows it and m the positions its operand matches; solved by the carry chain of m + g with
// g = (f << 1) & m, a word at a time.
void repetitionRow(const Word* f, const Word* m, Word* out, size_t words)
{
    Word shiftCarry = 0, addCarry = 0;
    for (size_t w = 0; w < words; ++w) {
        const Word mw = m[w];
        const Word g = ((f[w] << 1) | shiftCarry) & mw;
        shiftCarry = f[w] >> 63;
        const Word s1 = mw + g;
        const Word c1 = s1 < mw;
        const Word s2 = s1 + addCarry;
        const Word c2 = s2 < s1;
        addCarry = c1 | c2;
        out[w] = f[w] | g | (mw & (s2 ^ mw ^ g));
    }
}

}  // namespace

BitEngine::BitEngine(const Program& prog, const unsigned char* text, int n, bool caseSensitive, int lowestStart,
                     SkipTable* skips)
    : prog_(prog), text_(text), skips_(skips), origin_(n), n_(n), endBit_(0), cs_(caseSensitive), lo_(lowestStart) {
    words_ = size_t(origin_ - lo_) / 64 + 1;
    rawRow_.assign(prog_.sets.size(), -1);
    setRow_.assign(prog_.sets.size(), -1);
    setCut_.assign(prog_.sets.size(), 0);
    restRow_.assign(prog_.items.size(), -1);
    // Room for every row compute() may take, so that the store grows once: a membership row and
    // its cut per set, one row per repetition that keeps its rest, and the working rows.
    size_t rows = 2 * prog_.sets.size() + 8;
    for (size_t i = 0; i < prog_.items.size(); ++i) {
        const Item& it = prog_.items[i];
        if ((it.op == ItemOp::Star || it.op == ItemOp::Plus) && it.consumes() && prog_.chainEnd[i] == int(i) + 1)
            ++rows;
    }
    store_.reserve(rows * words_);
    lineFeeds_ = newRow();
    {
        Word* lf = at(lineFeeds_);
        for (int t = lo_; t < n_; ++t)
            if (text_[t] == '\n') {
                int r = origin_ - t;
                lf[r >> 6] |= Word(1) << (r & 63);
            }
    }
    compute();
}

void BitEngine::shrink(int newEnd) {
    if (newEnd >= n_) return;
    n_ = newEnd < lo_ ? lo_ : newEnd;
    endBit_ = origin_ - n_;
    std::fill(setCut_.begin(), setCut_.end(), 0);
    compute();
}

void BitEngine::compute() {
    const int count = int(prog_.items.size());
    // Bits at or below endBit_ are positions at or after the end: never members.
    auto clearFromEnd = [&](Word* row, bool keepEnd) {
        const int last = keepEnd ? endBit_ - 1 : endBit_;
        for (int r = 0; r <= last;) {
            if ((r & 63) == 0 && r + 63 <= last) {
                row[r >> 6] = 0;
                r += 64;
            } else {
                row[r >> 6] &= ~(Word(1) << (r & 63));
                ++r;
            }
        }
    };
    ensure(endRow_);
    {
        Word* e = at(endRow_);
        std::copy(at(lineFeeds_), at(lineFeeds_) + words_, e);
        clearFromEnd(e, false);
        e[endBit_ >> 6] |= Word(1) << (endBit_ & 63);  // the end of the text
    }

    restKept_ = 0;  // the rest rows are filled again from the pool
    // cur: success of the items after the one being processed; starts as "items used up".
    ensure(rowA_);
    ensure(rowB_);
    int cur = rowA_;
    int tmp = rowB_;
    for (size_t w = 0; w < words_; ++w) at(cur)[w] = ~Word(0);
    clearFromEnd(at(cur), true);
    lastOpen_ = -1;
    for (int i = count - 1; i > prog_.lastConstraint; --i)
        if (prog_.items[size_t(i)].op == ItemOp::MarkOpen) {
            lastOpen_ = i;
            break;
        }
    for (int i = count - 1; i > prog_.lastConstraint; --i) {
        const Item& it = prog_.items[size_t(i)];
        const bool last = i + 1 == count;
        if (i == lastOpen_) {
            ensure(markRow_);
            std::copy(at(cur), at(cur) + words_, at(markRow_));
        }
        if (prog_.chainEnd[size_t(i)] > i + 1 && (it.op == ItemOp::Star || it.op == ItemOp::Plus)) {
            // Inside a chain of repetitions of one operand the last holds the rows walks use: "*"
            // succeeds where the rest of the chain does, "+" one character before.
            if (it.op == ItemOp::Star) continue;
            const Word* f = at(cur);
            const Word* mm = at(row(cs_ ? it.setCs : it.setCi));
            Word* out = at(tmp);
            Word carry = 0;
            for (size_t w = 0; w < words_; ++w) {
                out[w] = ((f[w] << 1) | carry) & mm[w];
                carry = f[w] >> 63;
            }
            std::swap(cur, tmp);
            continue;
        }
        if ((it.op == ItemOp::Star || it.op == ItemOp::Plus) && it.consumes() && !last) {
            // Rest rows are often alike from one repetition to the next: an equal row is shared.
            if (restKept_ > 0 && std::equal(at(cur), at(cur) + words_, at(restPool_[size_t(restKept_ - 1)]))) {
                restRow_[size_t(i)] = restPool_[size_t(restKept_ - 1)];
            } else {
                if (size_t(restKept_) == restPool_.size()) restPool_.push_back(newRow());
                const int kept = restPool_[size_t(restKept_++)];
                std::copy(at(cur), at(cur) + words_, at(kept));
                restRow_[size_t(i)] = kept;
            }
        }
        const int m = it.consumes() ? row(cs_ ? it.setCs : it.setCi) : -1;
        if ((it.op == ItemOp::Star || it.op == ItemOp::Plus) && it.consumes()) {
            // Walks ask where each run of the operand ends; answer in constant time.
            const uint32_t id = cs_ ? it.setCs : it.setCi;
            if (runEnds_.empty()) runEnds_.resize(prog_.sets.size());
            if (runEnds_[id].empty() && ++runEndTables_ <= 64) {
                std::vector<int32_t>& ends = runEnds_[id];
                ends.resize(size_t(origin_ - lo_ + 1));
                const ByteSet& set = prog_.sets[id];
                ends[size_t(origin_ - lo_)] = origin_;
                for (int t = origin_ - 1; t >= lo_; --t)
                    ends[size_t(t - lo_)] = set[text_[t]] ? ends[size_t(t + 1 - lo_)] : t;
            }
        }
        Word* out = at(tmp);
        const Word* f = at(cur);
        const Word* mm = m >= 0 ? at(m) : nullptr;
        const Word* e = at(endRow_);
        switch (it.op) {
        case ItemOp::MarkOpen:
        case ItemOp::MarkClose:
            continue;
        case ItemOp::One:
            if (it.consumes()) {
                Word carry = 0;
                for (size_t w = 0; w < words_; ++w) {
                    out[w] = ((f[w] << 1) | carry) & mm[w];
                    carry = f[w] >> 63;
                }
            } else if (it.kind == OperandKind::End) {
                for (size_t w = 0; w < words_; ++w) out[w] = f[w] & e[w];
            } else {
                for (size_t w = 0; w < words_; ++w) out[w] = 0;
            }
            break;
        case ItemOp::Optional:
            if (!it.consumes()) continue;
            {
                Word carry = 0;
                for (size_t w = 0; w < words_; ++w) {
                    out[w] = (((f[w] << 1) | carry) & mm[w]) | (f[w] & ~mm[w]);
                    carry = f[w] >> 63;
                }
            }
            break;
        case ItemOp::Star:
        case ItemOp::Plus:
            if (!it.consumes()) {
                if (it.op == ItemOp::Star) continue;
                if (it.kind == OperandKind::End)
                    for (size_t w = 0; w < words_; ++w) out[w] = f[w] & e[w];
                else
                    for (size_t w = 0; w < words_; ++w) out[w] = 0;
                break;
            }
            // Star: f | (m & star<<1), solved by the carry chain of m + g, g = (f<<1) & m.
            {
                if (last) {
                    for (size_t w = 0; w < words_; ++w) out[w] = ~Word(0);
                    clearFromEnd(out, true);
                } else {
                    repetitionRow(f, mm, out, words_);
                }
                if (it.op == ItemOp::Plus) {
                    Word carry = 0;
                    for (size_t w = 0; w < words_; ++w) {
                        const Word v = out[w];
                        out[w] = ((v << 1) | carry) & mm[w];
                        carry = v >> 63;
                    }
                }
            }
            break;
        }
        std::swap(cur, tmp);
    }
    firstRow_ = cur;

    // Where the report begins at the attempt: the greedy path consumes nothing before the last
    // opening mark. A repetition takes nothing only when no later position in its run succeeds.
    startsRow_ = -1;
    if (lastOpen_ < 0) return;
    startsRow_ = markRow_;
    ensure(starRow_);
    const int star = starRow_;
    for (int i = lastOpen_ - 1; i > prog_.lastConstraint; --i) {
        const Item& it = prog_.items[size_t(i)];
        Word* st = at(startsRow_);
        const Word* e = at(endRow_);
        const bool consumes = it.consumes();
        if (it.op == ItemOp::MarkOpen || it.op == ItemOp::MarkClose) continue;
        if (it.op == ItemOp::Star && prog_.chainEnd[size_t(i)] > i + 1) continue;  // the chain's last decides
        if (!consumes) {
            if (it.op == ItemOp::Star || it.op == ItemOp::Optional) continue;
            for (size_t w = 0; w < words_; ++w) st[w] = it.kind == OperandKind::End ? (st[w] & e[w]) : 0;
            continue;
        }
        if (it.op == ItemOp::One || it.op == ItemOp::Plus) {
            for (size_t w = 0; w < words_; ++w) st[w] = 0;
            continue;
        }
        const uint32_t id = cs_ ? it.setCs : it.setCi;
        const Word* mm = at(endBit_ == 0 ? rawRow_[id] : setRow_[id]);
        if (it.op == ItemOp::Optional) {
            for (size_t w = 0; w < words_; ++w) st[w] &= ~mm[w];
            continue;
        }
        // Star: the star's own success row, shifted to "the next position", blocks.
        const Word* f = at(restRow_[size_t(i)]);
        Word* sr = at(star);
        repetitionRow(f, mm, sr, words_);
        Word carry = 0;
        for (size_t w = 0; w < words_; ++w) {
            st[w] &= ~(mm[w] & ((sr[w] << 1) | carry));
            carry = sr[w] >> 63;
        }
    }
}

bool BitEngine::reportsAt(int p) const {
    if (!succeeds(p, p)) return false;
    // Without a closing mark, or without an opening mark after the anchored prefix, the report
    // begins at the attempt (a mark inside the prefix records the start, which is p).
    if (startsRow_ < 0 || !prog_.hasCloseMark) return true;
    return bit(startsRow_, p);
}

int BitEngine::newRow() {
    // Rows are addressed by index, so growing the store never invalidates them.
    int index = int(store_.size() / words_);
    store_.resize(store_.size() + words_, 0);
    return index;
}

int BitEngine::rawRow(uint32_t setId) {
    if (rawRow_[setId] >= 0) return rawRow_[setId];
    int r = newRow();
    Word* m = at(r);
    const ByteSet& set = prog_.sets[setId];
    for (int t = lo_; t < origin_; ++t)
        if (set[text_[t]]) {
            int b = origin_ - t;
            m[b >> 6] |= Word(1) << (b & 63);
        }
    rawRow_[setId] = r;
    return r;
}

int BitEngine::row(uint32_t setId) {
    const int raw = rawRow(setId);
    if (endBit_ == 0) return raw;
    ensure(setRow_[setId]);
    if (!setCut_[setId]) {
        Word* m = at(setRow_[setId]);
        std::copy(at(raw), at(raw) + words_, m);
        for (int r = 0; r <= endBit_;) {
            if ((r & 63) == 0 && r + 63 <= endBit_) {
                m[r >> 6] = 0;
                r += 64;
            } else {
                m[r >> 6] &= ~(Word(1) << (r & 63));
                ++r;
            }
        }
        setCut_[setId] = 1;
    }
    return setRow_[setId];
}

bool BitEngine::bit(int r, int t) const {
    int b = origin_ - t;
    return (at(r)[b >> 6] >> (b & 63)) & 1;
}

bool BitEngine::prefixHolds(int s, int* secStart, int* secEnd) const {
    const bool atEnd = s >= n_;
    if (skips_) {
        // The prefix holds exactly when every item in it is passed at s.
        const int end = prog_.lastConstraint + 1;
        if (skips_->next(0, atEnd ? SkipTable::EndOfText : text_[s]) < end) return false;
        if (secStart && secEnd) skips_->marks(0, end, s, *secStart, *secEnd);
        return true;
    }
    for (int i = 0; i <= prog_.lastConstraint; ++i) {
        const Item& it = prog_.items[size_t(i)];
        const bool endHere = atEnd || text_[s] == '\n';
        switch (it.op) {
        case ItemOp::MarkOpen:
            if (secStart) *secStart = s;
            break;
        case ItemOp::MarkClose:
            if (secEnd) *secEnd = s - 1;
            break;
        case ItemOp::Star:
            break;
        case ItemOp::Optional:
            // Consuming here would leave the starting position the anchor ahead needs.
            if (it.consumes() && !atEnd && prog_.sets[cs_ ? it.setCs : it.setCi][text_[s]]) return false;
            break;
        case ItemOp::One:
        case ItemOp::Plus:
            if (it.consumes() || it.kind == OperandKind::Never) return false;
            if (it.kind == OperandKind::End && !endHere) return false;
            break;
        }
    }
    return true;
}

bool BitEngine::succeeds(int q, int s) const {
    if (prog_.lastConstraint >= 0) return q == s && prefixHolds(s, nullptr, nullptr) && bit(firstRow_, s);
    return bit(firstRow_, q);
}

int BitEngine::leftmost(int s) const {
    if (prog_.lastConstraint >= 0) return s < n_ && succeeds(s, s) ? s : -1;
    // Lowest t >= s (t < n) is the highest bit r <= origin - s (r > endBit_).
    const Word* f = at(firstRow_);
    int r = origin_ - s;
    int w = r >> 6;
    Word word = f[w] & ((r & 63) == 63 ? ~Word(0) : ((Word(1) << ((r & 63) + 1)) - 1));
    while (word == 0) {
        if (w == 0) return -1;
        word = f[--w];
    }
    int found = w * 64 + 63 - __builtin_clzll(word);
    if (found <= endBit_) return -1;
    return origin_ - found;
}

int BitEngine::runEnd(uint32_t setId, int t) const {
    if (setId < runEnds_.size() && !runEnds_[setId].empty()) {
        const int e = runEnds_[setId][size_t(t - lo_)];
        return e < n_ ? e : n_;
    }
    // First t' >= t outside the set: the highest clear bit r' <= origin - t of the (cut) row.
    const Word* m = at(endBit_ == 0 ? rawRow_[setId] : setRow_[setId]);
    int r = origin_ - t;
    int w = r >> 6;
    Word word = ~m[w] & ((r & 63) == 63 ? ~Word(0) : ((Word(1) << ((r & 63) + 1)) - 1));
    while (word == 0) word = ~m[--w];  // the end's own bit is never a member
    return origin_ - (w * 64 + 63 - __builtin_clzll(word));
}

int BitEngine::highestSuccess(int row, int from, int to) const {
    // Highest t in [from, to] whose bit is set: the lowest r >= origin - to.
    const Word* f = at(row);
    int r = origin_ - to;
    size_t w = size_t(r >> 6);
    Word word = f[w] & (~Word(0) << (r & 63));
    while (word == 0 && w + 1 < words_) word = f[++w];
    assert(word != 0);
    if (word == 0) return from;
    int t = origin_ - (int(w * 64) + __builtin_ctzll(word));
    assert(t >= from);
    return t < from ? from : t;
}

void BitEngine::walk(int q, int s, int& tEnd, int& secStart, int& secEnd, int stopAt) const {
    int i = 0;
    int t = q;
    const int count = int(prog_.items.size());
    const int until = stopAt < count ? stopAt : count;
    if (prog_.lastConstraint >= 0) {
        prefixHolds(s, &secStart, &secEnd);
        i = prog_.lastConstraint + 1;
    }
    const uint8_t* skippable = skips_ ? prog_.skippable.data() : nullptr;
    for (; i < until; ++i) {
        if (skippable && skippable[i]) {
            const int j = skips_->next(i, t < n_ ? text_[t] : SkipTable::EndOfText);
            if (j != i) {
                skips_->marks(i, j, t, secStart, secEnd);
                i = j - 1;
                continue;
            }
        }
        const Item& it = prog_.items[size_t(i)];
        const uint32_t setId = cs_ ? it.setCs : it.setCi;
        switch (it.op) {
        case ItemOp::MarkOpen: secStart = t; break;
        case ItemOp::MarkClose: secEnd = t - 1; break;
        case ItemOp::One:
            if (it.consumes()) ++t;
            break;
        case ItemOp::Optional:
            if (it.consumes() && t < n_ && prog_.sets[setId][text_[t]]) {
                const int end = prog_.chainEnd[size_t(i)];
                if (end == i + 1) {
                    ++t;
                } else {  // equal "?" items take one character each while the run lasts
                    const int e = runEnd(setId, t);
                    t += e - t < end - i ? e - t : end - i;
                    i = end - 1;
                }
            }
            break;
        case ItemOp::Star:
        case ItemOp::Plus: {
            if (!it.consumes()) break;
            // The chain of repetitions of this operand acts as one; each "+" in it takes one first.
            const int last = prog_.chainEnd[size_t(i)] - 1;
            t += prog_.chainPluses[size_t(i)];
            int e = runEnd(setId, t);
            if (last + 1 == count) {
                t = e;
                i = last;
                break;
            }
            t = highestSuccess(restRow_[size_t(last)], t, e);
            i = last;
            break;
        }
        }
    }
    tEnd = t;
}

}  // namespace pattern
}  // namespace pellam
