// Texts the pattern benchmarks search: prose of words, numbers and lines of about 70 characters,
// cut or padded to a given length (32767 unless told).
#pragma once

#include <random>
#include <string>

namespace bench_texts {

constexpr int TextLength = 32767;

inline std::string fit(std::string s, int length = TextLength) {
    if (s.size() > size_t(length)) s.resize(size_t(length));
    while (s.size() < size_t(length)) s += 'x';
    return s;
}

// `avoid` never appears; without digits, no numbers; with tabs, some words are followed by a tab
// or by two spaces instead of one.
inline std::string prose(unsigned seed, char avoid = 0, bool digits = true, int length = TextLength,
                         bool tabs = false) {
    static const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and",
                                  "a", "bird", "sat", "on", "branch", "while", "rain", "fell", "softly"};
    std::mt19937 rng(seed);
    std::string s;
    int line = 0;
    while (s.size() < size_t(length)) {
        std::string w(words[rng() % 18]);
        if (digits && rng() % 7 == 0) w = std::to_string(rng() % 100000);
        for (char& c : w)
            if (c == avoid) c = 'o';
        s += w;
        line += int(w.size()) + 1;
        if (line > 70) {
            s += '\n';
            line = 0;
        } else if (tabs && rng() % 9 == 0) {
            s += rng() % 2 ? "\t" : "  ";
        } else {
            s += ' ';
        }
    }
    return fit(s, length);
}

}  // namespace bench_texts
