// Pattern benchmark: Pattern against std::regex (ECMAScript) and PCRE2 (interpreted and JIT) on
// 32767-character texts, search-all and replace-all, plus pathological rows; prints a ratio table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "deep_stack.h"
#include "bench_texts.h"
#include "pcre_pattern.h"
#include "strings/pattern.h"
#include "strings/str.h"

using namespace pellam;

namespace {

using bench_texts::fit;
using bench_texts::prose;
using bench_texts::TextLength;

// Joins pieces (GCC 12 warns falsely on chains of literal + std::string).
std::string cat(std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts) s += p;
    return s;
}

std::string fileNames() {
    // A fixed seed and the standard's exact definition of mt19937 give the same text on each run,
    // so timings from different runs can be compared. The braced list below also fixes the order
    // of the two draws: the number first, then the extension.
    std::mt19937 rng(7);
    static const char* ext[] = {"txt", "db", "doc", "ini", "cfg"};
    std::string s;
    while (s.size() < size_t(TextLength)) s += cat({"file", std::to_string(rng() % 10000), ".", ext[rng() % 5], "\n"});
    return fit(s);
}

std::string code() {
    std::mt19937 rng(11);
    // The draw below is modulo 14, the number of tokens here; change both together.
    static const char* toks[] = {"var_1", "x", "count", "(", ")", "=", "+", "Item42", ";", " ", "\n", "if", "{", "}"};
    std::string s;
    while (s.size() < size_t(TextLength)) s += toks[rng() % 14];
    return fit(s);
}

enum class Op { SearchAll, ReplaceAll, Reverse };

struct Row {
    // Also the first half of the key into results, as name + "/" + engine, so two rows with one
    // name would share their times.
    std::string name;
    std::string ours;   // Pattern dialect
    std::string other;  // ECMAScript / PCRE2 equivalent (capture group 1 for a marked section); empty: Pattern only
    std::string replacementOther;
    std::string text;
    Op op;
    // False where std::regex would take hours or overflow the stack; the table then shows
    // "skipped".
    bool runStdRegex;
};

// --- Pattern -------------------------------------------------------------------------------
long runOurs(const Row& r, Pattern& p, const Str& text) {
    if (r.op == Op::SearchAll) return text.countPattern(p, 0);
    if (r.op == Op::Reverse) {
        // Starts at -1 and comes back as the position found. Giving -1 for no match keeps the
        // answer comparable with runPcre.
        int16_t pos = -1;
        return text.rfindPattern(p, pos) ? pos : -1;
    }
    // The replacement edits the string in place, so each iteration needs a fresh copy of the text.
    // The copying is part of the measured time.
    Str copy(text);
    int16_t pos = 0;
    return copy.replacePattern(p, "#", pos, 32767);
}

// --- PCRE2 ---------------------------------------------------------------------------------
long runPcre(const Row& r, Pcre& p, bool jit) {
    // For the reverse case, take "[0-9]+" on "ab12": the attempt at 3 matches "2", the one at 2
    // matches "12", the one at 1 fails, and the answer is 2. An empty text skips the loop and
    // gives -1.
    const std::string& t = r.text;
    if (r.op == Op::SearchAll) return pcreCount(p, t, jit);
    if (r.op == Op::Reverse) {
        // One anchored attempt per start from the right (the code is compiled anchored), then the
        // same leftward extension as the reverse search.
        for (long at = long(t.size()) - 1; at >= 0; --at)
            if (p.match(t, size_t(at), 0, jit) > 0) {
                while (at > 0 && p.match(t, size_t(at - 1), 0, jit) > 0) --at;
                return at;
            }
        return -1;
    }
    // Static, so one buffer serves all calls; this function must not run on several threads at
    // once.
    static std::string out;
    return pcreReplaceAll(p, t, r.replacementOther, jit, out);
}

// --- std::regex ----------------------------------------------------------------------------
long runStd(const Row& r, const std::regex& re) {
    const std::string& t = r.text;
    if (r.op == Op::SearchAll) {
        // Walking the iterator to its end is what performs the searches; the distance is the
        // number of matches that do not overlap.
        return long(std::distance(std::sregex_iterator(t.begin(), t.end(), re), std::sregex_iterator()));
    }
    if (r.op == Op::Reverse) {
        // match_continuous accepts a match only if it begins exactly at this offset. Without it
        // the search would run on to the right and report a later match as if it began here.
        auto at0 = [&](long at) {
            std::smatch m;
            return std::regex_search(t.begin() + at, t.end(), m, re, std::regex_constants::match_continuous);
        };
        for (long at = long(t.size()) - 1; at >= 0; --at)
            if (at0(at)) {
                while (at > 0 && at0(at - 1)) --at;
                return at;
            }
        return -1;
    }
    // This is the length of the new text, not a number of replacements. It serves only to keep the
    // work from being optimised away, as the list of answers leaves std::regex out.
    return long(std::regex_replace(t, re, r.replacementOther).size());
}

struct Result {
    // Negative means no time was recorded, which the table prints as "skipped".
    double ns = -1;
    bool limit = false;
};
// Filled from two sides under the same key: Collector stores the time, and the PCRE2 benchmarks
// store whether the match limit was hit.
std::map<std::string, Result> results;

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the table keeps each row's fastest repetition (the least
        // disturbed by other load on the machine).
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // The accumulated time is in seconds over all iterations: 0.5 s over 1000
                // iterations is 500000 ns, printed later as 500.0 us.
                double ns = run.real_accumulated_time * 1e9 / double(run.iterations);
                // function_name is the name as registered, without the minimum time that the
                // library appends to the full name, so it equals the key the table looks up.
                Result& r = results[run.run_name.function_name];
                if (r.ns < 0 || ns < r.ns) r.ns = ns;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::vector<Row> makeRows() {
    std::vector<Row> rows;
    const std::string text = prose(1);
    std::string needles = prose(2);
    // Overwrites six characters every 3000, leaving the length unchanged. In a text of 32767
    // characters that makes 11 places, from 500 to 30500.
    for (size_t at = 500; at + 6 < needles.size(); at += 3000) needles.replace(at, 6, "needle");
    const std::string names = fileNames(), src = code(), noC = prose(3, 'c', false);
    for (Op op : {Op::SearchAll, Op::ReplaceAll}) {
        const char* tag = op == Op::SearchAll ? "search-all" : "replace-all";
        rows.push_back({std::string("literal ") + tag, "needle", "needle", "#", needles, op, true});
        rows.push_back({std::string("[0-9]+ prose ") + tag, "[0-9]+", "[0-9]+", "#", text, op, true});
        // Pattern replaces the marked section alone. The other engines replace the whole match, so
        // their replacement puts the dot back: "file12.txt" becomes "file12.#" in each.
        rows.push_back({std::string("\\.@.*@ ext ") + tag, "\\.@.*@", "\\.(.*)", ".#", names, op, true});
        rows.push_back({std::string("identifiers ") + tag, "[A-Za-z0-9_]+", "[A-Za-z0-9_]+", "#", src, op, true});
        rows.push_back({std::string("a.*b.*c no c ") + tag, "a.*b.*c", "a.*b.*c", "#", noC, op, true});
    }
    // Pathological rows (a plain backtracker is exponential, cubic, or quadratic here).
    std::string stars;
    for (int k = 0; k < 10; ++k) stars += "a*";
    // The "c" after the run of "a" keeps the final "b" from ever matching, so a backtracker tries
    // each way of dividing the run among ten stars. The lengths add up to 1 + 32764 + 2 = 32767.
    rows.push_back({"P nested a*^10 fail", cat({"x", stars, "b"}), cat({"x", stars, "b"}), "#", fit(cat({"x", std::string(32764, 'a'), "cb"})), Op::SearchAll, false});
    std::string dots;
    for (int k = 0; k < 40; ++k) dots += ".*";
    // The dot does not cross a newline, so the "x" on the second line is out of reach and all 40
    // stars are tried in vain.
    rows.push_back({"P 40 x .* fail", cat({"y", dots, "x"}), cat({"y", dots, "x"}), "#", fit(cat({"y", std::string(32764, 'a'), "\nx"})), Op::SearchAll, false});
    rows.push_back({"P a.*b.*c, c unreachable", "a.*b.*c", "a.*b.*c", "#", fit(cat({"a", std::string(32764, 'b'), "\nc"})), Op::SearchAll, false});
    rows.push_back({"P many marks and stars", "@a*@a*@a*@a*@a*@a*b", "(a*)(a*)(a*)a*a*a*b", "#", fit(cat({std::string(32766, 'a'), "c"})), Op::SearchAll, false});
    // The digits replace the first three characters, the last place a search from the right gets
    // to.
    rows.push_back({"P [0-9]+ reverse, long", "[0-9]+", "[0-9]+", "#", cat({"123", prose(4, 0, false).substr(3)}), Op::Reverse, true});
    // Each start matches, so the leftward extension walks all the way to 0. An engine that reads
    // to the end at each step handles 32767 * 32768 / 2, about 537 million, characters.
    rows.push_back({"P .* reverse, one line", ".*", ".*", "#", fit(std::string(32767, 'a')), Op::Reverse, false});
    // Long patterns whose path consumes nothing at most positions (one search per character).
    auto repeat = [](const std::string& s, int times) {
        std::string out;
        for (int k = 0; k < times; ++k) out += s;
        return out;
    };
    const std::string ys(32767, 'y');
    const std::string marks(32767, '\xC0');  // each byte compiles to a mark
    // 328 lines of 100 characters make 32800, just enough to cover 32767; 327 would fall short.
    const std::string lines = fit(repeat(cat({std::string(99, 'y'), "\n"}), 328));
    // From here on the pattern for other engines is empty, so these rows run Pattern alone. 16383
    // repeats of "x?" give a pattern of 32766 characters.
    rows.push_back({"P x? x16383 count", repeat("x?", 16383), "", "", ys, Op::SearchAll, false});
    rows.push_back({"P x? x16383 replace-all", repeat("x?", 16383), "", "", ys, Op::ReplaceAll, false});
    rows.push_back({"P x? x16383 reverse", repeat("x?", 16383), "", "", ys, Op::Reverse, false});
    rows.push_back({"P 32767 marks count", marks, "", "", marks, Op::SearchAll, false});
    rows.push_back({"P 32767 marks replace-all", marks, "", "", marks, Op::ReplaceAll, false});
    rows.push_back({"P 5656 begin anchors count", std::string(5656, '\xDE'), "", "", std::string(20144, '\xDE'), Op::SearchAll, false});
    rows.push_back({"P x*z* x8000 count", repeat("x*z*", 8000), "", "", ys, Op::SearchAll, false});
    rows.push_back({"P x?@z*@ x5000 count", repeat("x?@z*@", 5000), "", "", ys, Op::SearchAll, false});
    rows.push_back({"P x?<begin> x10000 count", repeat("x?\xDE", 10000), "", "", ys, Op::SearchAll, false});
    rows.push_back({"P x*<end> x10000 count", repeat("x*\xA4", 10000), "", "", lines, Op::SearchAll, false});
    rows.push_back({"P x*<end> x10000 replace-all", repeat("x*\xA4", 10000), "", "", lines, Op::ReplaceAll, false});
    // The slowest shapes found by the fuzz target: a search whose path runs through thousands of
    // items, repeated once per character by count and replace.
    const std::string xys = fit(repeat("xy", 16384));
    rows.push_back({"P @y@ y? x16383 count", cat({"@y@", repeat("y?", 16383)}), "", "", ys, Op::SearchAll, false});
    rows.push_back({"P @y@ y? x16383 replace-all", cat({"@y@", repeat("y?", 16383)}), "", "", ys, Op::ReplaceAll, false});
    rows.push_back({"P @@ y? x16000 @ count", cat({"@@", repeat("y?", 16000), "@"}), "", "", ys, Op::SearchAll, false});
    rows.push_back({"P @y@ [xy]?[yz]? x4000 count", cat({"@y@", repeat("[xy]?[yz]?", 4000)}), "", "", ys, Op::SearchAll, false});
    rows.push_back({"P x* x16000 xy count", cat({repeat("x*", 16000), "xy"}), "", "", xys, Op::SearchAll, false});
    // The slowest inputs found since: a reverse search through 16000 stars of two operands, and
    // the fuzz target's slowest (marked sections between runs of "?", the pattern as long as a
    // string holds).
    rows.push_back({"P x*y* x8000 reverse", repeat("x*y*", 8000), "", "", xys, Op::Reverse, false});
    rows.push_back({"P @y@y?y?y?y? x2968 reverse", repeat("@y@y?y?y?y?", 2968), "", "", ys.substr(0, 30000), Op::Reverse, false});
    return rows;
}

void* runAll(void*) {
    // The rows are complete before any benchmark is registered. The lambdas keep references to
    // them, so the vector must not grow afterwards.
    static std::vector<Row> rows = makeRows();
    // Held by pointer, because the lambdas refer to the objects while these vectors still grow.
    // patterns and texts run parallel to rows and are indexed by row at the end; pcres and stds
    // are not, since some rows add nothing to them.
    static std::vector<std::unique_ptr<Pattern>> patterns;
    static std::vector<std::unique_ptr<Str>> texts;
    static std::vector<std::unique_ptr<Pcre>> pcres;
    static std::vector<std::unique_ptr<std::regex>> stds;
    for (const Row& r : rows) {
        // Patterns are compiled here for all engines, outside the timed loops, so the table
        // compares matching only.
        patterns.push_back(std::make_unique<Pattern>(r.ours.c_str()));
        texts.push_back(std::make_unique<Str>(r.text.c_str()));
        Pattern& p = *patterns.back();
        Str& t = *texts.back();
        benchmark::RegisterBenchmark((r.name + "/Pattern").c_str(), [&r, &p, &t](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(runOurs(r, p, t));
        })->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        if (r.runStdRegex) {
            stds.push_back(std::make_unique<std::regex>(r.other, std::regex::ECMAScript));
            std::regex& re = *stds.back();
            benchmark::RegisterBenchmark((r.name + "/std::regex").c_str(), [&r, &re](benchmark::State& st) {
                for (auto _ : st) benchmark::DoNotOptimize(runStd(r, re));
            })->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        }
        for (bool jit : {false, true}) {
            // An empty pattern rules out both the interpreted and the JIT run, hence a break.
            if (r.other.empty()) break;
            // Reverse rows need the anchored form: runPcre tries one start at a time, and an
            // unanchored match could succeed further right.
            pcres.push_back(std::make_unique<Pcre>(r.other, jit, r.op == Op::Reverse ? PCRE2_ANCHORED : 0));
            Pcre& pc = *pcres.back();
            std::string name = r.name + (jit ? "/PCRE2-JIT" : "/PCRE2");
            benchmark::RegisterBenchmark(name.c_str(), [&r, &pc, jit, name](benchmark::State& st) {
                for (auto _ : st) benchmark::DoNotOptimize(runPcre(r, pc, jit));
                // Stored after the timed loop, under the name the benchmark is registered with, so
                // that it joins the time from Collector.
                results[name].limit = pc.limitHit;
            })->Unit(benchmark::kMicrosecond)->MinTime(0.2);
        }
    }
    Collector collector;
    // Runs everything registered above and fills results through the collector, so the table can
    // only be printed after it.
    benchmark::RunSpecifiedBenchmarks(&collector);

    // Same answers first: each engine's result for each row.
    std::printf("\n%-30s %12s %12s %12s %12s %9s %9s\n", "row (times in us)", "Pattern", "std::regex", "PCRE2",
                "PCRE2-JIT", "std/Pat", "PCRE2/Pat");
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        // Looking up a missing key inserts a default Result. An engine not registered for the row,
        // or left out by a benchmark filter, therefore shows as "skipped".
        auto get = [&](const char* engine) { return results[r.name + "/" + engine]; };
        Result ours = get("Pattern"), sr = get("std::regex"), pc = get("PCRE2"), pj = get("PCRE2-JIT");
        auto cell = [](const Result& x) {
            char buf[32];
            if (x.ns < 0) return std::string("skipped");
            std::snprintf(buf, sizeof buf, "%.1f%s", x.ns / 1000.0, x.limit ? "!" : "");
            return std::string(buf);
        };
        auto ratio = [&](const Result& x) {
            char buf[32];
            // Above 1 means Pattern was faster: 3000 ns against 1500 ns prints "2.0x". A time
            // marked "!" still gives a ratio, based on how long PCRE2 ran before it stopped.
            if (x.ns < 0 || ours.ns <= 0) return std::string("-");
            std::snprintf(buf, sizeof buf, "%.1fx", x.ns / ours.ns);
            return std::string(buf);
        };
        std::printf("%-30s %12s %12s %12s %12s %9s %9s\n", r.name.c_str(), cell(ours).c_str(), cell(sr).c_str(),
                    cell(pc).c_str(), cell(pj).c_str(), ratio(sr).c_str(), ratio(pc).c_str());
    }
    std::printf("'!': PCRE2 stopped at its match limit (no answer). 'skipped': std::regex would run for hours or\n"
                "overflow the stack on this row.\n");
    // Answers, to show the engines agree on the rows they finish.
    std::printf("\nanswers (count, replacements or reverse position):\n");
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        // The answers are computed afresh, outside any timing, so they are printed even for rows
        // that a filter kept from running.
        long o = runOurs(r, *patterns[k], *texts[k]);
        if (r.other.empty()) {
            std::printf("  %-30s Pattern %ld\n", r.name.c_str(), o);
            continue;
        }
        // A new interpreted Pcre, so that limitHit tells about this one run and not about the
        // benchmarks before it.
        Pcre pc(r.other, false, r.op == Op::Reverse ? PCRE2_ANCHORED : 0);
        long p2 = runPcre(r, pc, false);
        std::printf("  %-30s Pattern %ld  PCRE2 %ld%s\n", r.name.c_str(), o, p2, pc.limitHit ? " (limit)" : "");
    }
    return nullptr;
}

}  // namespace

// std::regex can recurse as deep as its match is long, which on these texts may exceed an ordinary
// stack, so all the work is handed over as a callback.
int main(int argc, char** argv) { return runOnDeepStack(argc, argv, runAll); }
