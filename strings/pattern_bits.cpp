// Bit-parallel pattern engine: success of every (item, position) pair at once, then the greedy path.
//
// Rows hold one bit per text position t in [lo, n], stored reversed (bit r is position n - r), so
// that "the next position" is a left shift and a run of repetitions is filled by a carry chain.
#include <cassert>

#include "strings/pattern_matcher.h"

namespace pellam {
namespace pattern {

BitEngine::BitEngine(const Program& prog, const unsigned char* text, int n, bool caseSensitive, int lowestStart)
    : prog_(prog), text_(text), n_(n), cs_(caseSensitive), lo_(lowestStart) {
    words_ = size_t(n_ - lo_) / 64 + 1;
    setRow_.assign(prog_.sets.size(), -1);
    const int count = int(prog_.items.size());
    restRow_.assign(size_t(count), -1);

    endRow_ = newRow();
    {
        Word* e = at(endRow_);
        e[0] |= 1;  // the end of the text
        for (int t = lo_; t < n_; ++t)
            if (text_[t] == '\n') {
                int r = n_ - t;
                e[r >> 6] |= Word(1) << (r & 63);
            }
    }

    // cur: success of the items after the one being processed; starts as "items used up".
    int cur = newRow();
    int tmp = newRow();
    for (size_t w = 0; w < words_; ++w) at(cur)[w] = ~Word(0);
    for (int i = count - 1; i > prog_.lastConstraint; --i)
        if (prog_.items[size_t(i)].op == ItemOp::MarkOpen) {
            lastOpen_ = i;
            break;
        }
    int markRow = -1;
    for (int i = count - 1; i > prog_.lastConstraint; --i) {
        const Item& it = prog_.items[size_t(i)];
        const bool last = i + 1 == count;
        if (i == lastOpen_) {
            markRow = newRow();
            std::copy(at(cur), at(cur) + words_, at(markRow));
        }
        if ((it.op == ItemOp::Star || it.op == ItemOp::Plus) && it.consumes() && !last) {
            int keep = newRow();
            std::copy(at(cur), at(cur) + words_, at(keep));
            restRow_[size_t(i)] = keep;
        }
        const int m = it.consumes() ? row(cs_ ? it.setCs : it.setCi) : -1;
        if ((it.op == ItemOp::Star || it.op == ItemOp::Plus) && it.consumes()) {
            // Walks ask where each run of the operand ends; answer in constant time.
            const uint32_t id = cs_ ? it.setCs : it.setCi;
            if (runEnds_.empty()) runEnds_.resize(prog_.sets.size());
            if (runEnds_[id].empty() && ++runEndTables_ <= 64) {
                std::vector<int32_t>& ends = runEnds_[id];
                ends.resize(size_t(n_ - lo_ + 1));
                const ByteSet& set = prog_.sets[id];
                ends[size_t(n_ - lo_)] = n_;
                for (int t = n_ - 1; t >= lo_; --t) ends[size_t(t - lo_)] = set[text_[t]] ? ends[size_t(t + 1 - lo_)] : t;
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
                Word shiftCarry = 0, addCarry = 0;
                for (size_t w = 0; w < words_; ++w) {
                    Word star;
                    if (last) {
                        star = ~Word(0);
                    } else {
                        const Word mw = mm[w];
                        const Word g = ((f[w] << 1) | shiftCarry) & mw;
                        shiftCarry = f[w] >> 63;
                        const Word s1 = mw + g;
                        const Word c1 = s1 < mw;
                        const Word s2 = s1 + addCarry;
                        const Word c2 = s2 < s1;
                        addCarry = c1 | c2;
                        star = f[w] | g | (mw & (s2 ^ mw ^ g));
                    }
                    out[w] = star;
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
    if (lastOpen_ < 0) return;
    startsRow_ = markRow;
    int star = newRow();
    for (int i = lastOpen_ - 1; i > prog_.lastConstraint; --i) {
        const Item& it = prog_.items[size_t(i)];
        Word* st = at(startsRow_);
        const Word* e = at(endRow_);
        const bool consumes = it.consumes();
        if (it.op == ItemOp::MarkOpen || it.op == ItemOp::MarkClose) continue;
        if (!consumes) {
            if (it.op == ItemOp::Star || it.op == ItemOp::Optional) continue;
            for (size_t w = 0; w < words_; ++w) st[w] = it.kind == OperandKind::End ? (st[w] & e[w]) : 0;
            continue;
        }
        if (it.op == ItemOp::One || it.op == ItemOp::Plus) {
            for (size_t w = 0; w < words_; ++w) st[w] = 0;
            continue;
        }
        const Word* mm = at(setRow_[cs_ ? it.setCs : it.setCi]);
        if (it.op == ItemOp::Optional) {
            for (size_t w = 0; w < words_; ++w) st[w] &= ~mm[w];
            continue;
        }
        // Star: the star's own success row, shifted to "the next position", blocks.
        const Word* f = at(restRow_[size_t(i)]);
        Word* sr = at(star);
        Word shiftCarry = 0, addCarry = 0;
        for (size_t w = 0; w < words_; ++w) {
            const Word mw = mm[w];
            const Word g = ((f[w] << 1) | shiftCarry) & mw;
            shiftCarry = f[w] >> 63;
            const Word s1 = mw + g;
            const Word c1 = s1 < mw;
            const Word s2 = s1 + addCarry;
            const Word c2 = s2 < s1;
            addCarry = c1 | c2;
            sr[w] = f[w] | g | (mw & (s2 ^ mw ^ g));
        }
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

int BitEngine::row(uint32_t setId) {
    if (setRow_[setId] >= 0) return setRow_[setId];
    int r = newRow();
    Word* m = at(r);
    const ByteSet& set = prog_.sets[setId];
    for (int t = lo_; t < n_; ++t)
        if (set[text_[t]]) {
            int b = n_ - t;
            m[b >> 6] |= Word(1) << (b & 63);
        }
    setRow_[setId] = r;
    return r;
}

bool BitEngine::bit(int r, int t) const {
    int b = n_ - t;
    return (at(r)[b >> 6] >> (b & 63)) & 1;
}

bool BitEngine::prefixHolds(int s, int* secStart, int* secEnd) const {
    const bool atEnd = s >= n_;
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
    // Lowest t >= s (t < n) is the highest bit r <= n - s (r >= 1).
    const Word* f = at(firstRow_);
    int r = n_ - s;
    int w = r >> 6;
    Word word = f[w] & ((r & 63) == 63 ? ~Word(0) : ((Word(1) << ((r & 63) + 1)) - 1));
    while (word == 0) {
        if (w == 0) return -1;
        word = f[--w];
    }
    int found = w * 64 + 63 - __builtin_clzll(word);
    if (found < 1) return -1;
    return n_ - found;
}

int BitEngine::runEnd(uint32_t setId, int t) const {
    if (setId < runEnds_.size() && !runEnds_[setId].empty()) return runEnds_[setId][size_t(t - lo_)];
    // First t' >= t outside the set: the highest clear bit r' <= n - t of the membership row.
    const Word* m = at(setRow_[setId]);
    int r = n_ - t;
    int w = r >> 6;
    Word word = ~m[w] & ((r & 63) == 63 ? ~Word(0) : ((Word(1) << ((r & 63) + 1)) - 1));
    while (word == 0) word = ~m[--w];  // bit 0 (the end) is never a member
    return n_ - (w * 64 + 63 - __builtin_clzll(word));
}

int BitEngine::highestSuccess(int row, int from, int to) const {
    // Highest t in [from, to] whose bit is set: the lowest r >= n - to.
    const Word* f = at(row);
    int r = n_ - to;
    size_t w = size_t(r >> 6);
    Word word = f[w] & (~Word(0) << (r & 63));
    while (word == 0 && w + 1 < words_) word = f[++w];
    assert(word != 0);
    if (word == 0) return from;
    int t = n_ - (int(w * 64) + __builtin_ctzll(word));
    assert(t >= from);
    return t < from ? from : t;
}

void BitEngine::walk(int q, int s, int& tEnd, int& secStart, int& secEnd) const {
    int i = 0;
    int t = q;
    const int count = int(prog_.items.size());
    if (prog_.lastConstraint >= 0) {
        prefixHolds(s, &secStart, &secEnd);
        i = prog_.lastConstraint + 1;
    }
    for (; i < count; ++i) {
        const Item& it = prog_.items[size_t(i)];
        const uint32_t setId = cs_ ? it.setCs : it.setCi;
        switch (it.op) {
        case ItemOp::MarkOpen: secStart = t; break;
        case ItemOp::MarkClose: secEnd = t - 1; break;
        case ItemOp::One:
            if (it.consumes()) ++t;
            break;
        case ItemOp::Optional:
            if (it.consumes() && t < n_ && prog_.sets[setId][text_[t]]) ++t;
            break;
        case ItemOp::Star:
        case ItemOp::Plus: {
            if (!it.consumes()) break;
            if (it.op == ItemOp::Plus) ++t;
            int e = runEnd(setId, t);
            if (i + 1 == count) {
                t = e;
                break;
            }
            t = highestSuccess(restRow_[size_t(i)], t, e);
            break;
        }
        }
    }
    tEnd = t;
}

}  // namespace pattern
}  // namespace pellam
