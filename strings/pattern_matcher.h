// Pattern matchers over one text: a bounded backtracker, and a bit-parallel engine it hands over to.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "strings/byte_set_scan.h"
#include "strings/pattern_program.h"

namespace pellam {
namespace pattern {

// One search's report, in positions of the whole text. end is inclusive.
struct Report {
    int start = -1;
    int end = -1;
    int matchEnd = -1;
    bool matchEndKnown = true;  // false: the path was followed only as far as the report needs
    int length() const { return end - start + 1; }
};

// Passes in one step the items a path takes at one position without consuming and without a
// choice to come back to: marks; "?" and "*" whose operand does not take the character there (or
// has no width); anchors that hold there; "*" before a begin anchor, which must take nothing. A
// begin anchor counts as holding: callers use the table only at the search's start or after the
// last begin anchor. So a walk costs the characters it consumes plus the items that do real work.
class SkipTable {
public:
    SkipTable(const Program& prog, bool caseSensitive);
    // The first item >= i that is not passed at a position holding c (c = EndOfText at the end).
    int next(int i, int c) {
        const int k = c == EndOfText ? endClass_ : cls_[size_t(c)];
        if (columns_[size_t(k)].empty()) build(k);
        return columns_[size_t(k)][size_t(i)];
    }
    // What the marks among items [i, j) record at t.
    void marks(int i, int j, int t, int& secStart, int& secEnd) const {
        if (prog_.lastOpenBefore[size_t(j)] >= i) secStart = t;
        if (prog_.lastCloseBefore[size_t(j)] >= i) secEnd = t - 1;
    }
    static constexpr int EndOfText = 256;

private:
    void build(int k);
    const Program& prog_;
    bool cs_;
    const std::array<uint16_t, 256>& cls_;
    int endClass_;
    // Per class, built on first use: items + 1 entries (at most 257 classes: 16 MB for 32767 items).
    std::vector<std::vector<uint16_t>> columns_;
};

// Decides attempts exactly by computing, for every item and position at once, whether the rest of
// the pattern can succeed there (one bit per position, 64 positions per word), then walks the
// greedy path the backtracker would take. Work: items x positions / 64, independent of the pattern's
// shape.
class BitEngine {
public:
    BitEngine(const Program& prog, const unsigned char* text, int n, bool caseSensitive, int lowestStart,
              SkipTable* skips);
    // The text now ends at newEnd (<= the current end): recomputes success, keeping what depends
    // on the characters alone.
    void shrink(int newEnd);
    // The single attempt at q with search start s succeeds (q == s when the pattern is anchored).
    bool succeeds(int q, int s) const;
    // The attempt at p (search start p) succeeds and its report begins at p.
    bool reportsAt(int p) const;
    // The leftmost successful attempt at or after s, before the end; -1 when none.
    int leftmost(int s) const;
    // Follows the successful attempt at q: end position and the marks' records. With stopAt, only
    // items before it are followed (tEnd is then where the path stands there).
    void walk(int q, int s, int& tEnd, int& secStart, int& secEnd, int stopAt = INT_MAX) const;

private:
    using Word = uint64_t;
    void compute();
    bool bit(int row, int t) const;
    int rawRow(uint32_t setId);  // membership of a set over the original text, built on first use
    int row(uint32_t setId);     // the same, cut at the current end
    int newRow();
    void ensure(int& row) {
        if (row < 0) row = newRow();
    }
    Word* at(int row) { return store_.data() + size_t(row) * words_; }
    const Word* at(int row) const { return store_.data() + size_t(row) * words_; }
    bool prefixHolds(int s, int* secStart, int* secEnd) const;
    int runEnd(uint32_t setId, int t) const;
    int highestSuccess(int row, int from, int to) const;

    const Program& prog_;
    const unsigned char* text_;
    SkipTable* skips_;  // null when the program does not skip
    int origin_;  // the original end: bit r of a row is position origin_ - r
    int n_;       // the current end
    int endBit_;  // origin_ - n_
    bool cs_;
    int lo_;
    size_t words_;
    std::vector<Word> store_;
    std::vector<int> rawRow_;  // per set id, or -1
    std::vector<int> setRow_;  // per set id, or -1
    std::vector<uint8_t> setCut_;  // setRow_ holds the cut for the current end
    // Per set id of a repetition operand: the first position >= t outside the set, for every t
    // (a few sets only; others are scanned a word at a time).
    std::vector<std::vector<int32_t>> runEnds_;
    int runEndTables_ = 0;
    std::vector<int> restRow_;  // per item: row of the rest after a repetition item, or -1
    std::vector<int> restPool_;  // rows holding distinct rest rows, reused by each computation
    int restKept_ = 0;           // how many of them the last computation filled
    int firstRow_ = -1;         // success of the items after the anchored prefix
    int lastOpen_ = -1;         // the last opening mark, when it follows the anchored prefix
    int startsRow_ = -1;        // success with nothing consumed before that mark
    int endRow_ = -1;           // end-anchor positions
    int lineFeeds_ = -1;        // line feeds of the original text
    int rowA_ = -1, rowB_ = -1, markRow_ = -1, starRow_ = -1;
};

// Searches one text (positions lowestStart..n) for one program. The backtracker runs first, under a
// work budget proportional to the text; when the budget runs out the bit engine takes over, until
// the text is cut (a replace at the capacity), which gives the backtracker a fresh budget. Both
// give the same results. Long programs pass items that do nothing at a position in one step.
class Matcher {
public:
    Matcher(const Program& prog, const unsigned char* text, int n, bool caseSensitive, int lowestStart);
    ~Matcher();
    // Forward search from s (lowestStart <= s <= n).
    bool search(int s, Report& out);
    // The one attempt at p with the search starting at p; p == n applies the empty-text rule.
    bool attempt(int p, Report& out);
    // The same, when only success matters (the bit engine then skips following the path).
    bool attemptSucceeds(int p);
    // The attempt at p succeeds and its report begins at p.
    bool attemptReportsAt(int p);
    bool usedBitEngine() const { return bits_ != nullptr; }
    // For a pattern that is one "+" (Program::singleRun): the number of its matches from `from`
    // to the end, which are the runs of its operand.
    int countSingleRun(int from);
    // The same matches in order, as [start, end) to visit(start, end), while it returns true.
    template <typename Visit>
    void forEachSingleRun(int from, Visit&& visit) {
        const Item& it = prog_.items[0];
        const uint8_t* set = setOf(it);
        LazyRow& row = rowOf(cs_ ? it.setCs : it.setCi);
        int t = from;
        while (t < n_) {
            // Starts and ends are found a word at a time: a member after a non-member, and the reverse.
            int w = t >> 6;
            uint64_t m = memberWord(row, set, w) & (~uint64_t(0) << (t & 63));
            while (m == 0) {
                if ((w + 1) * 64 >= n_) return;
                m = memberWord(row, set, ++w);
            }
            const int q = w * 64 + __builtin_ctzll(m);
            uint64_t z = ~m & (~uint64_t(0) << (q & 63));
            while (z == 0) z = ~memberWord(row, set, ++w);  // positions from n on are never members
            int e = w * 64 + __builtin_ctzll(z);
            if (e > n_) e = n_;
            if (!visit(q, e)) return;
            t = e;
        }
    }
    // Whether reports need their match end (true at first). Count and replace, which go on after
    // the reported section, need it only for their last report: without it, a pattern with a
    // closing mark is followed only up to its last mark.
    void needMatchEnd(bool need) { needMatchEnd_ = need; }
    // The text now ends at newEnd (<= the current end, >= every later search start).
    void shrinkTo(int newEnd);
    // For tests: forces the bit engine from the start, also after the text is cut.
    void forceBitEngine() {
        forced_ = true;
        useBits();
    }

private:
    enum class Dfs { Fail, Success, Aborted };
    Dfs backtrack(int q, int s, Report& out);
    bool emptyRule(int s, Report& out) const;
    int runEnd(const Item& it, const uint8_t* set, int t);
    int nextCandidate(int q, int limit);
    int occurrence(size_t run, int from);
    int findRun(const std::string& run, int from, int lastStart) const;
    void finish(int q, int s, int tEnd, int secStart, int secEnd, Report& out) const;
    BitEngine& useBits();
    int walkLimit() const;
    long long freshBudget() const;
    bool bitsSearch(int s, Report& out);
    bool bitsAttempt(int p, Report& out);

    struct Frame {
        int item;
        int t0;
        int cur;
    };
    struct RunCache {
        int query = INT_MAX;
        int result = -1;
    };
    // Membership of each text position in one set, 64 positions a word, filled a word at a time
    // when first needed: run ends are then found without a branch per character.
    struct LazyRow {
        std::vector<uint64_t> bits;
        std::vector<uint8_t> ready;
        ByteSetScanner scanner;
    };
    uint64_t memberWord(LazyRow& row, const uint8_t* set, int w) {
        if (row.bits.empty() || !row.ready[size_t(w)]) fillWord(row, set, w);
        return row.bits[size_t(w)];
    }
    void fillWord(LazyRow& row, const uint8_t* set, int w);
    LazyRow& rowOf(uint32_t setId);
    int countRuns(uint32_t setId, int from);
    int firstZero(LazyRow& row, const uint8_t* set, int t);
    int firstOne(LazyRow& row, const uint8_t* set, int t);

    const Program& prog_;
    const unsigned char* text_;
    int n_;
    bool cs_;
    int lo_;
    const uint8_t* setOf(const Item& it) const {
        return it.consumes() ? prog_.sets[cs_ ? it.setCs : it.setCi].data() : nullptr;
    }
    const uint8_t* first_;
    int firstByte_ = -1;  // the only byte that can start an attempt, or -1
    const std::vector<std::string>& runs_;
    RunCache runCache_[3];
    std::vector<Frame> frames_;
    LazyRow firstRow_;
    std::vector<LazyRow> rows_;
    std::vector<int> rowOfSet_;
    uint32_t lastSet_ = UINT32_MAX;  // the set rowOf answered last, and its row
    int lastRow_ = -1;
    long long budget_;
    std::unique_ptr<SkipTable> skips_;
    std::unique_ptr<BitEngine> bits_;
    bool bitsActive_ = false;  // searches go to the bit engine
    bool bitsStale_ = false;   // the text was cut since the bit engine last computed
    bool forced_ = false;
    bool needMatchEnd_ = true;
};

}  // namespace pattern
}  // namespace pellam
