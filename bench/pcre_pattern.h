// A compiled PCRE2 pattern with its match data, for the benchmarks' side-by-side rows; records
// whether a match stopped at one of PCRE2's limits.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <string>

struct Pcre {
    pcre2_code* code = nullptr;
    pcre2_match_data* md = nullptr;
    pcre2_match_context* mc = nullptr;
    bool limitHit = false;
    Pcre(const std::string& pat, bool jit, uint32_t options = 0) {
        int err;
        PCRE2_SIZE off;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pat.c_str()), PCRE2_ZERO_TERMINATED, options, &err, &off,
                             nullptr);
        if (jit) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
        md = pcre2_match_data_create_from_pattern(code, nullptr);
        mc = pcre2_match_context_create(nullptr);
    }
    ~Pcre() {
        pcre2_match_context_free(mc);
        pcre2_match_data_free(md);
        pcre2_code_free(code);
    }
    int match(const std::string& t, size_t at, uint32_t opts, bool jit) {
        auto s = reinterpret_cast<PCRE2_SPTR>(t.data());
        int rc = jit ? pcre2_jit_match(code, s, t.size(), at, opts, md, mc) : pcre2_match(code, s, t.size(), at, opts | PCRE2_NO_JIT, md, mc);
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
            rc == PCRE2_ERROR_JIT_STACKLIMIT)
            limitHit = true;
        return rc;
    }
};

// Non-overlapping matches from the start; an empty match moves on one character.
inline long pcreCount(Pcre& p, const std::string& t, bool jit) {
    long n = 0;
    size_t at = 0;
    while (at <= t.size() && p.match(t, at, 0, jit) > 0) {
        ++n;
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(p.md);
        at = ov[1] > ov[0] ? ov[1] : ov[0] + 1;
    }
    return n;
}

// Every match replaced; returns PCRE2's result (the number of replacements) and the text in out.
inline int pcreReplaceAll(Pcre& p, const std::string& t, const std::string& replacement, bool jit, std::string& out) {
    out.resize(t.size() * 4 + 64);
    PCRE2_SIZE outLen = out.size();
    int rc = pcre2_substitute(p.code, reinterpret_cast<PCRE2_SPTR>(t.data()), t.size(), 0,
                              PCRE2_SUBSTITUTE_GLOBAL | (jit ? 0 : PCRE2_NO_JIT), p.md, p.mc,
                              reinterpret_cast<PCRE2_SPTR>(replacement.c_str()), PCRE2_ZERO_TERMINATED,
                              reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLen);
    if (rc == PCRE2_ERROR_MATCHLIMIT) p.limitHit = true;
    out.resize(rc >= 0 ? outLen : 0);
    return rc;
}
