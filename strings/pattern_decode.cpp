// Pattern decoder: compiled token bytes to the item list, with the facts the matchers use.
#include <algorithm>
#include <cstring>
#include <map>

#include "strings/pattern.h"
#include "strings/pattern_program.h"

namespace pellam {
namespace pattern {
namespace {

bool isLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class SetTable {
public:
    explicit SetTable(std::vector<ByteSet>& sets) : sets_(sets) {}
    uint32_t add(const ByteSet& s) {
        auto it = index_.find(s);
        if (it != index_.end()) return it->second;
        uint32_t id = uint32_t(sets_.size());
        sets_.push_back(s);
        index_.emplace(s, id);
        return id;
    }

private:
    std::vector<ByteSet>& sets_;
    std::map<ByteSet, uint32_t> index_;
};

// Reads one operand at form[pos]; returns the bytes it spans.
int readOperand(const unsigned char* form, int length, int pos, Item& item, SetTable& table) {
    item.kind = OperandKind::Never;
    if (pos >= length || form[pos] == 0) return 0;
    unsigned char b = form[pos];
    ByteSet cs{}, ci{};
    int size = 1;
    switch (b) {
    case Pattern::Any:
        item.kind = OperandKind::Any;
        cs.fill(1);
        cs['\n'] = 0;
        ci = cs;
        break;
    case Pattern::Class: {
        item.kind = OperandKind::Class;
        uint8_t bits[16] = {};
        int avail = length - pos - 1;
        if (avail > 16) avail = 16;
        if (avail > 0) std::memcpy(bits, form + pos + 1, size_t(avail));
        for (int c = 0; c < 256; ++c) cs[c] = (bits[(c & 0x7F) >> 3] >> (c & 7)) & 1;
        ci = cs;  // classes ignore the case setting
        size = 1 + (avail > 0 ? avail : 0);
        break;
    }
    case Pattern::BeginAnchor: item.kind = OperandKind::Begin; return 1;
    case Pattern::EndAnchor: item.kind = OperandKind::End; return 1;
    default:  // a literal, including a mark or repetition byte standing as an operand
        item.kind = OperandKind::Literal;
        item.byte = b;
        cs[b] = 1;
        ci[b] = 1;
        if (isLetter(b)) ci[b ^ 0x20] = 1;
        break;
    }
    item.setCs = table.add(cs);
    item.setCi = table.add(ci);
    return size;
}

void analyse(Program& prog) {
    const size_t n = prog.items.size();
    prog.constrainedFrom.assign(n + 1, 0);
    for (size_t k = n; k-- > 0;) {
        const Item& it = prog.items[k];
        bool constrains = it.kind == OperandKind::Begin && (it.op == ItemOp::One || it.op == ItemOp::Plus);
        prog.constrainedFrom[k] = prog.constrainedFrom[k + 1] | (constrains ? 1 : 0);
        if (constrains && prog.lastConstraint < 0) prog.lastConstraint = int(k);
    }
    for (size_t k = 0; k < n; ++k) {
        const Item& it = prog.items[k];
        if (it.op == ItemOp::MarkOpen) prog.hasOpenMark = true;
        if (it.op == ItemOp::MarkClose) prog.hasCloseMark = true;
        if (it.op == ItemOp::MarkOpen || it.op == ItemOp::MarkClose) prog.lastMark = int(k);
    }
    prog.alwaysFrom = int(n);
    while (prog.alwaysFrom > 0) {
        const ItemOp op = prog.items[size_t(prog.alwaysFrom - 1)].op;
        if (op == ItemOp::One || op == ItemOp::Plus) break;
        --prog.alwaysFrom;
    }
    prog.chainEnd.assign(n, 0);
    prog.chainPluses.assign(n, 0);
    const auto repeats = [](const Item& it) { return it.op == ItemOp::Star || it.op == ItemOp::Plus; };
    for (size_t k = n; k-- > 0;) {
        const Item& it = prog.items[k];
        prog.chainEnd[k] = int32_t(k + 1);
        prog.chainPluses[k] = it.op == ItemOp::Plus ? 1 : 0;
        if (it.op == ItemOp::One || it.op == ItemOp::MarkOpen || it.op == ItemOp::MarkClose || !it.consumes() ||
            k + 1 == n)
            continue;
        const Item& next = prog.items[k + 1];
        const bool sameOp = next.op == it.op || (repeats(it) && repeats(next));
        if (sameOp && next.kind == it.kind && next.setCs == it.setCs && next.setCi == it.setCi) {
            prog.chainEnd[k] = prog.chainEnd[k + 1];
            prog.chainPluses[k] += prog.chainPluses[k + 1];
        }
    }

    // The empty text: the first item is the end anchor, or the begin anchor alone or before it.
    if (n > 0 && prog.items[0].op == ItemOp::One) {
        OperandKind k0 = prog.items[0].kind;
        if (k0 == OperandKind::End) prog.emptyTextMatches = true;
        if (k0 == OperandKind::Begin &&
            (n == 1 || (prog.items[1].op == ItemOp::One && prog.items[1].kind == OperandKind::End)))
            prog.emptyTextMatches = true;
    }

    // Bytes that can start a successful attempt (attempts are made only before the text's end).
    prog.firstCs.fill(0);
    prog.firstCi.fill(0);
    prog.firstAll = true;
    auto addSet = [&](const Item& it) {
        const ByteSet& a = prog.sets[it.setCs];
        const ByteSet& b = prog.sets[it.setCi];
        for (int c = 0; c < 256; ++c) {
            prog.firstCs[c] |= a[c];
            prog.firstCi[c] |= b[c];
        }
    };
    for (const Item& it : prog.items) {
        bool stop = false;
        switch (it.op) {
        case ItemOp::MarkOpen:
        case ItemOp::MarkClose: break;
        case ItemOp::Optional:
        case ItemOp::Star:
            if (it.consumes()) addSet(it);
            break;
        case ItemOp::One:
        case ItemOp::Plus:
            if (it.consumes()) {
                addSet(it);
                stop = true;
            } else if (it.kind == OperandKind::End) {
                prog.firstCs['\n'] = prog.firstCi['\n'] = 1;
                stop = true;
            } else if (it.kind == OperandKind::Never) {
                stop = true;
            }
            break;
        }
        if (stop) {
            prog.firstAll = false;
            break;
        }
    }

    auto onlyByte = [&](const ByteSet& set) {
        int only = -1;
        for (int c = 0; c < 256; ++c)
            if (set[size_t(c)]) {
                if (only >= 0) return -1;
                only = c;
            }
        return only;
    };
    if (!prog.firstAll) {
        prog.firstByteCs = onlyByte(prog.firstCs);
        prog.firstByteCi = onlyByte(prog.firstCi);
    }

    // Literal runs (marks between literals do not break a run); keep the longest few.
    std::vector<std::string> runs;
    std::string run;
    for (const Item& it : prog.items) {
        if (it.op == ItemOp::One && it.kind == OperandKind::Literal) {
            if (run.size() < 32) run += char(it.byte);
        } else if (it.op != ItemOp::MarkOpen && it.op != ItemOp::MarkClose) {
            if (!run.empty()) runs.push_back(run);
            run.clear();
        }
    }
    if (!run.empty()) runs.push_back(run);
    // Longest first; among equals the later one, which is the likelier to be missing.
    std::reverse(runs.begin(), runs.end());
    std::stable_sort(runs.begin(), runs.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    if (runs.size() > 3) runs.resize(3);
    prog.requiredRuns = std::move(runs);
    prog.requiredRunsFolded = prog.requiredRuns;
    const auto foldRun = [](std::string& r) {
        for (char& c : r)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
    };
    for (std::string& r : prog.requiredRunsFolded) foldRun(r);

    size_t literals = 0;
    for (const Item& it : prog.items) {
        if (it.op == ItemOp::MarkOpen || it.op == ItemOp::MarkClose) continue;
        if (it.op != ItemOp::One || it.kind != OperandKind::Literal || prog.prefix.size() == 32) break;
        prog.prefix += char(it.byte);
        ++literals;
    }
    prog.prefixFolded = prog.prefix;
    foldRun(prog.prefixFolded);
    // Candidates are found by the prefix; a required run equal to it need not be looked for again.
    for (size_t k = 0; k < prog.requiredRuns.size();)
        if (!prog.prefix.empty() && prog.requiredRuns[k] == prog.prefix) {
            prog.requiredRuns.erase(prog.requiredRuns.begin() + long(k));
            prog.requiredRunsFolded.erase(prog.requiredRunsFolded.begin() + long(k));
        } else {
            ++k;
        }

    // A repetition gives nothing back when what follows it cannot start inside its run: nothing
    // but marks follows, or the next item that is not a mark takes one character of a set
    // disjoint from the operand's (in both case modes).
    prog.keepsRun.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        const Item& it = prog.items[k];
        if ((it.op != ItemOp::Star && it.op != ItemOp::Plus) || !it.consumes()) continue;
        size_t j = size_t(prog.chainEnd[k]);
        while (j < n && (prog.items[j].op == ItemOp::MarkOpen || prog.items[j].op == ItemOp::MarkClose)) ++j;
        bool keeps = j == n;
        if (!keeps) {
            const Item& next = prog.items[j];
            if ((next.op == ItemOp::One || next.op == ItemOp::Plus) && next.consumes()) {
                keeps = true;
                for (int c = 0; c < 256 && keeps; ++c)
                    keeps = !(prog.sets[it.setCs][size_t(c)] && prog.sets[next.setCs][size_t(c)]) &&
                            !(prog.sets[it.setCi][size_t(c)] && prog.sets[next.setCi][size_t(c)]);
            }
        }
        prog.keepsRun[k] = keeps ? 1 : 0;
    }
    prog.plainLiteral = literals > 0 && literals == n;
    prog.singleRun = n == 1 && prog.items[0].op == ItemOp::Plus && prog.items[0].consumes();
}

// Facts for passing items in one step: which items may be passed, where the marks are, and the
// classes of bytes that every passable item treats alike.
void prepareSkips(Program& prog) {
    const size_t n = prog.items.size();
    prog.useSkips = int(n) >= skipTableMinItems && n < 65535;
    if (!prog.useSkips) return;
    prog.skippable.assign(n, 0);
    prog.lastOpenBefore.assign(n + 1, -1);
    prog.lastCloseBefore.assign(n + 1, -1);
    std::vector<uint8_t> usedCs(prog.sets.size(), 0), usedCi(prog.sets.size(), 0);
    for (size_t i = 0; i < n; ++i) {
        const Item& it = prog.items[i];
        prog.lastOpenBefore[i + 1] = it.op == ItemOp::MarkOpen ? int32_t(i) : prog.lastOpenBefore[i];
        prog.lastCloseBefore[i + 1] = it.op == ItemOp::MarkClose ? int32_t(i) : prog.lastCloseBefore[i];
        switch (it.op) {
        case ItemOp::MarkOpen:
        case ItemOp::MarkClose: prog.skippable[i] = 1; break;
        case ItemOp::Star:
        case ItemOp::Optional:
            prog.skippable[i] = 1;
            if (it.consumes()) usedCs[it.setCs] = usedCi[it.setCi] = 1;
            break;
        case ItemOp::One:
        case ItemOp::Plus: prog.skippable[i] = it.zeroWidth() ? 1 : 0; break;
        }
    }
    // Refine one class (line feed apart, for the end anchor) by every set a passable item tests.
    auto classes = [&](const std::vector<uint8_t>& used, std::array<uint16_t, 256>& cls, int& count,
                       std::vector<uint8_t>& bytes) {
        cls.fill(0);
        cls['\n'] = 1;
        count = 2;
        std::vector<int> remap;
        for (size_t id = 0; id < used.size(); ++id) {
            if (!used[id]) continue;
            const ByteSet& set = prog.sets[id];
            remap.assign(size_t(count) * 2, -1);
            int next = 0;
            for (int c = 0; c < 256; ++c) {
                int& to = remap[size_t(cls[size_t(c)]) * 2 + set[size_t(c)]];
                if (to < 0) to = next++;
                cls[size_t(c)] = uint16_t(to);
            }
            count = next;
        }
        bytes.assign(size_t(count), 0);
        for (int c = 255; c >= 0; --c) bytes[cls[size_t(c)]] = uint8_t(c);
    };
    classes(usedCs, prog.classCs, prog.classCountCs, prog.classByteCs);
    classes(usedCi, prog.classCi, prog.classCountCi, prog.classByteCi);
}

}  // namespace

int skipTableMinItems = 16;

void decode(const unsigned char* form, int length, Program& prog) {
    prog = Program{};
    SetTable table(prog.sets);
    bool opens = true;  // the mark state before the item being read
    int pos = 0;
    while (pos < length && form[pos] != 0) {
        Item item{};
        item.offset = uint16_t(pos);
        unsigned char b = form[pos];
        if (b == Pattern::Star || b == Pattern::Plus || b == Pattern::Optional) {
            item.op = b == Pattern::Star ? ItemOp::Star : b == Pattern::Plus ? ItemOp::Plus : ItemOp::Optional;
            int size = readOperand(form, length, pos + 1, item, table);
            // A mark under "*" or "+" flips the mark state; under "?" it is only a literal byte.
            if (size > 0 && form[pos + 1] == Pattern::Mark && item.op != ItemOp::Optional) opens = !opens;
            item.size = uint16_t(1 + size);
            prog.items.push_back(item);
            if (size == 0) break;  // the compiled form ended where the operand was due
            pos += 1 + size;
            continue;
        }
        if (b == Pattern::Mark) {
            item.op = opens ? ItemOp::MarkOpen : ItemOp::MarkClose;
            item.kind = OperandKind::Never;
            item.size = 1;
            opens = !opens;
            prog.items.push_back(item);
            ++pos;
            continue;
        }
        item.op = ItemOp::One;
        int size = readOperand(form, length, pos, item, table);
        item.size = uint16_t(size);
        prog.items.push_back(item);
        pos += size;
    }
    analyse(prog);
    prepareSkips(prog);
}

}  // namespace pattern
}  // namespace pellam
