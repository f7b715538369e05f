// The reference matcher: each rule applied as written, by recursion over the compiled bytes.
#include "pattern_reference.h"

#include <cstdint>

namespace pellam_test {
namespace {

constexpr uint8_t EndA = 0xA4, StarT = 0xAA, PlusT = 0xAB, AnyT = 0xAE, OptT = 0xBF, MarkT = 0xC0,
                  ClassT = 0xDB, BeginA = 0xDE;

struct Ref {
    const std::string& form;
    const std::string& text;
    int n;  // end of the text seen
    int s;  // search start
    bool cs;
    int secStart = -1, secEnd = -1;
    bool opened = false, closed = false;

    uint8_t f(int pos) const { return pos < int(form.size()) ? uint8_t(form[size_t(pos)]) : 0; }
    bool endOfForm(int pos) const { return pos >= int(form.size()) || f(pos) == 0; }
    int operandSize(int pos) const {
        if (endOfForm(pos)) return 0;
        if (f(pos) == ClassT) return int(std::min<size_t>(17, form.size() - size_t(pos)));
        return 1;
    }
    static uint8_t lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 32) : c; }
    // Token test of the operand at pos, at t. width: characters consumed.
    bool test(int pos, int t, int& width, bool markAsLiteral) const {
        width = 0;
        if (endOfForm(pos)) return false;
        uint8_t op = f(pos);
        uint8_t c = t < n ? uint8_t(text[size_t(t)]) : 0;
        switch (op) {
        case BeginA: return t == s;
        case EndA: return t == n || c == '\n';
        case AnyT: width = 1; return t < n && c != '\n';
        case ClassT: {
            if (t >= n) return false;
            int k = pos + 1 + ((c & 0x7F) >> 3);
            width = 1;
            return (f(k) >> (c & 7)) & 1;
        }
        default:
            (void)markAsLiteral;
            if (t >= n) return false;
            width = 1;
            if (cs) return c == op;
            if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && ((op | 0x20) >= 'a' && (op | 0x20) <= 'z'))
                return lower(c) == lower(op);
            return c == op;
        }
    }
    bool match(int pos, int t, bool opens, int& tEnd) {
        for (;;) {
            if (endOfForm(pos)) {
                tEnd = t;
                return true;
            }
            uint8_t b = f(pos);
            int w = 0;
            if (b == MarkT) {
                if (opens) {
                    secStart = t;
                    opened = true;
                } else {
                    secEnd = t - 1;
                    closed = true;
                }
                opens = !opens;
                ++pos;
                continue;
            }
            if (b == OptT) {
                if (test(pos + 1, t, w, true)) t += w;
                pos += 1 + operandSize(pos + 1);
                continue;
            }
            if (b == StarT || b == PlusT) {
                int op = pos + 1;
                if (b == PlusT) {
                    if (!test(op, t, w, true)) return false;
                    t += w;
                }
                if (f(op) == MarkT && !endOfForm(op)) opens = !opens;
                int t0 = t;
                // Zero-width operands match at most once.
                while (test(op, t, w, true) && w > 0) t += w;
                int rest = op + operandSize(op);
                if (endOfForm(rest)) {
                    tEnd = t;
                    return true;
                }
                for (int u = t; u >= t0; --u)
                    if (match(rest, u, opens, tEnd)) return true;
                return false;
            }
            if (!test(pos, t, w, false)) return false;
            t += w;
            pos += operandSize(pos);
        }
    }
};

RefReport search(const std::string& form, const std::string& text, int n, int from, bool cs) {
    RefReport rep;
    if (from > n) return rep;
    Ref ref{form, text, n, from, cs};
    if (from == n) {
        uint8_t b0 = ref.f(0), b1 = ref.f(1);
        bool ok = (!ref.endOfForm(0) && b0 == EndA) ||
                  (!ref.endOfForm(0) && b0 == BeginA && (ref.endOfForm(1) || b1 == EndA));
        if (ok) {
            rep.found = true;
            rep.start = from;
            rep.length = 1;
        }
        return rep;
    }
    for (int q = from; q < n; ++q) {
        ref.opened = ref.closed = false;
        int tEnd = 0;
        if (!ref.match(0, q, true, tEnd)) continue;
        int matchEnd = tEnd - 1 < from ? from : tEnd - 1;
        rep.found = true;
        if (!ref.closed) {
            rep.start = q;
            rep.length = matchEnd - q + 1;
        } else {
            rep.start = ref.opened ? ref.secStart : q;
            rep.length = ref.secEnd - rep.start + 1;
        }
        return rep;
    }
    return rep;
}

}  // namespace

RefReport refSearch(const std::string& form, const std::string& text, int from, bool cs) {
    return search(form, text, int(text.size()), from, cs);
}

RefReport refReverse(const std::string& form, const std::string& text, int n, bool cs) {
    int len = int(text.size());
    if (n < 0 || n >= len) n = len - 1;
    std::string copy = text.substr(0, size_t(n + 1));
    for (int p = n + 1; p >= 0; --p) {
        RefReport r = search(form, copy, n + 1, p, cs);
        if (!r.found) continue;
        while (p > 0) {
            RefReport left = search(form, copy, n + 1, p - 1, cs);
            if (!left.found || left.start != p - 1) break;
            r = left;
            --p;
        }
        return r;
    }
    return RefReport{};
}

int refCount(const std::string& form, const std::string& text, int from, bool cs) {
    int count = 0;
    int cur = from;
    for (;;) {
        RefReport r = refSearch(form, text, cur, cs);
        if (!r.found) return count;
        ++count;
        int next = r.start + r.length;
        cur = next > cur ? next : cur + 1;
    }
}

int refReplace(const std::string& form, std::string& text, const std::string& replacement, int& position,
               int count, bool cs, int capacity) {
    int done = 0;
    int cur = position;
    while (done < count) {
        RefReport r = refSearch(form, text, cur, cs);
        if (!r.found) break;
        int len = r.length;
        if (len < 0) len = 0;
        if (len > int(text.size()) - r.start) len = int(text.size()) - r.start;
        text.replace(size_t(r.start), size_t(len), replacement);
        if (int(text.size()) > capacity) text.resize(size_t(capacity));
        ++done;
        int next = r.start + int(replacement.size());
        position = next;
        if (len == 0 && r.start == cur && replacement.empty()) next = cur + 1;
        else if (len == 0 && r.start == cur) next += 1;
        cur = next;
    }
    return done;
}

}  // namespace pellam_test
