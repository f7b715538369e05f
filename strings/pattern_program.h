// Pattern internals: the compiler's byte output and the decoded program the matchers run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pellam {
namespace pattern {

// Compiles pattern text into the token bytes. Returns false when the pattern is invalid; `out`
// then holds what was built before compilation stopped.
bool compileText(const char* patternText, std::string& out);

// What an item's operand tests at one text position.
enum class OperandKind : uint8_t {
    Literal,  // one byte (letters fold when the search ignores case)
    Any,      // any byte but a line feed
    Class,    // a 128-bit set
    Begin,    // zero width: the search's starting position
    End,      // zero width: a line feed or the end of the text
    Never,    // the compiled form ended where an operand was due: matches nothing
};

enum class ItemOp : uint8_t { One, Star, Plus, Optional, MarkOpen, MarkClose };

struct Item {
    ItemOp op;
    OperandKind kind;
    uint8_t byte;       // Literal: the byte
    uint32_t setCs;     // membership table index, case-sensitive search (consuming kinds)
    uint32_t setCi;     // membership table index, case-insensitive search
    uint16_t offset;    // where the item starts in the compiled form
    uint16_t size;      // bytes of the compiled form it spans
    bool consumes() const {
        return kind == OperandKind::Literal || kind == OperandKind::Any || kind == OperandKind::Class;
    }
    bool zeroWidth() const { return kind == OperandKind::Begin || kind == OperandKind::End; }
};

using ByteSet = std::array<uint8_t, 256>;  // 1: member

struct Program {
    std::vector<Item> items;
    std::vector<ByteSet> sets;
    // constrainedFrom[i]: an item at index >= i needs the search's starting position (a begin
    // anchor, or "+" of one). Size items.size() + 1.
    std::vector<uint8_t> constrainedFrom;
    int lastConstraint = -1;  // index of the last such item, -1 when none
    bool hasOpenMark = false;
    bool hasCloseMark = false;
    int lastMark = -1;  // index of the last opening or closing mark, -1 when none
    // From this index on every item is "?", "*" or a mark: whatever the text, the rest succeeds.
    int alwaysFrom = 0;
    // chainEnd[i]: the end of the run of items from i with item i's operand, all "?" or all "*"
    // and "+", for a consuming operand (i + 1 for every other item). k such "?" items take
    // min(k, run of the operand) characters; "*" and "+" items end where one "*" would that first
    // takes one character for each "+" among them (chainPluses[i], from i to the chain's end).
    std::vector<int32_t> chainEnd;
    std::vector<int32_t> chainPluses;
    // keepsRun[i]: repetition i (with its chain) never gives back a character of its run, since
    // what follows cannot succeed inside the run; the backtracker keeps no choice point for it.
    std::vector<uint8_t> keepsRun;
    bool emptyTextMatches = false;  // the rule for an empty text to search
    // Bytes that can begin a match attempt, per case mode; firstAll: any position may succeed.
    ByteSet firstCs{}, firstCi{};
    bool firstAll = true;
    int firstByteCs = -1, firstByteCi = -1;  // the only byte that can start an attempt, or -1
    // Literal runs every match contains (at most a few, each at most 32 bytes).
    std::vector<std::string> requiredRuns;
    std::vector<std::string> requiredRunsFolded;  // the same, letters in lower case
    // The literals every attempt takes first (marks apart; at most 32 bytes), and the same folded.
    std::string prefix, prefixFolded;
    // Shapes searched without the backtracker: the pattern is the prefix alone (a plain literal),
    // or one "+" of a consuming operand.
    bool plainLiteral = false;
    bool singleRun = false;

    // Skipping (patterns of at least skipTableMinItems items): items that consume nothing at a
    // position and leave no choice there are passed in one step (see SkipTable).
    bool useSkips = false;
    std::vector<uint8_t> skippable;  // per item: passed at some position
    // Per item index j (size items.size() + 1): the last opening / closing mark before j, or -1.
    std::vector<int32_t> lastOpenBefore, lastCloseBefore;
    // Bytes alike for every item that may be passed, per case mode; class classCount is the end
    // of the text. classByte: one byte of each class.
    std::array<uint16_t, 256> classCs{}, classCi{};
    int classCountCs = 0, classCountCi = 0;
    std::vector<uint8_t> classByteCs, classByteCi;
};

// Programs with at least this many items skip items in one step (tests lower it).
extern int skipTableMinItems;

// Decodes the compiled form (length bytes; a zero byte in item position ends it).
void decode(const unsigned char* form, int length, Program& out);

}  // namespace pattern
}  // namespace pellam

#include "strings/pattern.h"

namespace pellam {
// The decoded form a Pattern keeps beside its compiled bytes.
struct Pattern::Program {
    pattern::Program prog;
};
}  // namespace pellam
