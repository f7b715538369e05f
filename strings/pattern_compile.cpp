// Pattern compiler: pattern text to token bytes (escapes, classes, anchors, repetition tokens).
#include <cstring>

#include "strings/pattern.h"
#include "strings/pattern_program.h"

namespace pellam {
namespace pattern {
namespace {

struct Reader {
    const unsigned char* p;
    size_t len;
    size_t i = 0;
    bool atEnd() const { return i >= len; }
    unsigned char peek(size_t ahead = 0) const { return i + ahead < len ? p[i + ahead] : 0; }
    bool has(size_t ahead) const { return i + ahead < len; }
};

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Reads the escape whose backslash is at r.i; leaves r.i after it. The value may exceed a byte
// (hex, octal) or be negative (a control code of a character below '@').
int readEscape(Reader& r) {
    ++r.i;  // the backslash
    if (r.atEnd()) return '\\';
    unsigned char c = r.peek();
    switch (upperAscii(c)) {
    case 'B': ++r.i; return 8;
    case 'E': ++r.i; return 27;
    case 'F': ++r.i; return 12;
    case 'N': ++r.i; return 10;
    case 'R': ++r.i; return 13;
    case 'S': ++r.i; return 32;
    case 'T': ++r.i; return 9;
    case 'X': {
        ++r.i;
        int value = 0;
        for (int k = 0; k < 3 && !r.atEnd() && hexValue(r.peek()) >= 0; ++k, ++r.i)
            value = value * 16 + hexValue(r.peek());
        return value;  // no digit: 0, and the next character is read normally
    }
    case '^':
        ++r.i;
        if (r.atEnd()) return '^';  // nothing to make a control code of
        c = r.peek();
        ++r.i;
        return int(upperAscii(c)) - 64;
    default:
        break;
    }
    if (c >= '0' && c <= '7') {
        int value = 0;
        for (int k = 0; k < 3 && !r.atEnd() && r.peek() >= '0' && r.peek() <= '7'; ++k, ++r.i)
            value = value * 8 + (r.peek() - '0');
        return value;
    }
    ++r.i;
    return c;
}

// Reads one class member character (escapes allowed) at r.i.
int readClassChar(Reader& r) {
    if (r.peek() == '\\') return readEscape(r);
    return r.p[r.i++];
}

void setBit(std::string& out, size_t base, int code) {
    int c = code & 0x7F;
    out[base + (c >> 3)] = char(uint8_t(out[base + (c >> 3)]) | (1u << (c & 7)));
}

// Codes after lo up to and including hi.
void setRangeAfter(std::string& out, size_t base, int lo, int hi) {
    if (hi - lo >= 128) {
        for (int k = 0; k < 16; ++k) out[base + k] = char(0xFF);
        return;
    }
    for (int code = lo + 1; code <= hi; ++code) setBit(out, base, code);
}

// The class after "[": appends the 16-byte set; r.i is left after the closing "]".
void readClass(Reader& r, std::string& out) {
    bool negated = false;
    if (r.peek() == '^' && !r.atEnd()) {
        negated = true;
        ++r.i;
    }
    size_t first = r.i;
    size_t base = out.size();
    out.append(16, '\0');
    int last = 0;
    while (!r.atEnd() && r.peek() != ']') {
        if (r.peek() == '-' && r.i == first) {
            // A leading "-" is itself; it also serves as the lower end of a range that follows.
            setBit(out, base, '-');
            last = '-';
            ++r.i;
        } else if (r.peek() == '-') {
            ++r.i;
            if (r.atEnd()) {  // "-" at the very end of the pattern: a literal "-"
                setBit(out, base, '-');
                break;
            }
            int x = readClassChar(r);
            int lo = last, hi = x;
            if (x < last) {
                setBit(out, base, x);
                lo = x;
                hi = last;
            }
            setRangeAfter(out, base, lo, hi);
            last = hi + 1;
        } else {
            int c = readClassChar(r);
            setBit(out, base, c);
            last = c;
        }
    }
    if (!r.atEnd()) ++r.i;  // the "]"
    if (negated)
        for (int k = 0; k < 16; ++k) out[base + k] = char(~uint8_t(out[base + k]));
}

}  // namespace

bool compileText(const char* patternText, std::string& out) {
    out.clear();
    if (!patternText) return false;
    Reader r{reinterpret_cast<const unsigned char*>(patternText), std::strlen(patternText)};
    if (r.len == 0) return false;
    unsigned char c0 = r.p[0];
    if (c0 == '*' || c0 == '+' || c0 == '?') return false;
    size_t operand = 0;  // position of the item most recently added
    while (!r.atEnd()) {
        unsigned char c = r.peek();
        size_t itemAt = out.size();
        switch (c) {
        case '.': out += char(Pattern::Any); ++r.i; break;
        case '@': out += char(Pattern::Mark); ++r.i; break;
        case '^':
            out += out.empty() ? char(Pattern::BeginAnchor) : '^';
            ++r.i;
            break;
        case '$':
            out += (!r.has(1) || r.peek(1) == '\n') ? char(Pattern::EndAnchor) : '$';
            ++r.i;
            break;
        case '[':
            ++r.i;
            out += char(Pattern::Class);
            readClass(r, out);
            break;
        case '*':
        case '+':
        case '?': {
            unsigned char target = uint8_t(out[operand]);
            if (target == Pattern::EndAnchor || target == Pattern::BeginAnchor || target == Pattern::Star ||
                target == Pattern::Plus || target == Pattern::Optional)
                return false;
            char token = c == '*' ? char(Pattern::Star) : c == '+' ? char(Pattern::Plus) : char(Pattern::Optional);
            out.insert(out.begin() + operand, token);
            ++r.i;
            continue;  // the operand position stays on the inserted token
        }
        case '\\':
            out += char(readEscape(r) & 0xFF);
            break;
        default:
            out += char(c);
            ++r.i;
            break;
        }
        operand = itemAt;
    }
    return true;
}

}  // namespace pattern
}  // namespace pellam
