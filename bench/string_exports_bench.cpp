// The string exports in pattern mode (PLSTRINGSETREGX, then PLSTRINGCOUNT or PLSTRINGREPLACEALL) on
// 32767-character prose, side by side with std::regex (ECMAScript) and PCRE2 (interpreted and JIT)
// doing the same count or replace-all on a pattern compiled once; each row's fastest of 7
// repetitions, then a table with the ratios and each engine's answer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "deep_stack.h"
#include "bench_texts.h"
#include "pcre_pattern.h"
#include "strings/export.h"

PELLAM_EXPORT void PLSTRINGSETREGX();
PELLAM_EXPORT void PLSTRINGSETCASESENSITIVE(int16_t flag);
PELLAM_EXPORT int16_t PLSTRINGCOUNT(const char* text, const char* search);
PELLAM_EXPORT const char* PLSTRINGREPLACEALL(const char* text, const char* search, const char* replacement);

namespace {

enum class Op { Count, ReplaceAll };

struct Row {
    std::string name;
    std::string search;  // the host's search text
    bool patternMode;    // PLSTRINGSETREGX before the call
    bool caseless;       // PLSTRINGSETCASESENSITIVE(0) for the call
    std::string regex;   // the same for std::regex and PCRE2
    Op op;
    std::string text;
    std::string replacement;
};

std::vector<Row> makeRows() {
    using bench_texts::prose;
    const std::string text = prose(1);
    const std::string spaced = prose(5, 0, true, bench_texts::TextLength, true);
    const std::string shortText = prose(6, 0, true, 2000);  // has no '%'
    return {
        {"count literal \"the\"", "the", true, false, "the", Op::Count, text, ""},
        {"count literal, no pattern mode", "the", false, false, "the", Op::Count, text, ""},
        {"count literal ignoring case", "THE", true, true, "THE", Op::Count, text, ""},
        {"count literal prefix \"the \"[a-z]+", "the [a-z]+", true, false, "the [a-z]+", Op::Count, text, ""},
        {"count [0-9]+", "[0-9]+", true, false, "[0-9]+", Op::Count, text, ""},
        {"count [A-Za-z0-9_]+", "[A-Za-z0-9_]+", true, false, "[A-Za-z0-9_]+", Op::Count, text, ""},
        {"replace-all [ \\t]+ by \" \"", "[ \t]+", true, false, "[ \t]+", Op::ReplaceAll, spaced, " "},
        {"fails at once (2000 chars)", "[0-9]+%", true, false, "[0-9]+%", Op::Count, shortText, ""},
    };
}

long runExport(const Row& r) {
    if (r.caseless) PLSTRINGSETCASESENSITIVE(0);
    if (r.patternMode) PLSTRINGSETREGX();
    long result;
    if (r.op == Op::Count) {
        result = PLSTRINGCOUNT(r.text.c_str(), r.search.c_str());
    } else {
        const char* out = PLSTRINGREPLACEALL(r.text.c_str(), r.search.c_str(), r.replacement.c_str());
        result = long(std::char_traits<char>::length(out));
    }
    if (r.caseless) PLSTRINGSETCASESENSITIVE(1);
    return result;
}

long runStd(const Row& r, const std::regex& re) {
    const std::string& t = r.text;
    if (r.op == Op::Count)
        return long(std::distance(std::sregex_iterator(t.begin(), t.end(), re), std::sregex_iterator()));
    return long(std::regex_replace(t, re, r.replacement).size());
}

long runPcre(const Row& r, Pcre& p, bool jit) {
    if (r.op == Op::Count) return pcreCount(p, r.text, jit);
    static std::string out;
    pcreReplaceAll(p, r.text, r.replacement, jit, out);
    return long(out.size());
}

std::map<std::string, double> fastest;  // ns per call, by benchmark name

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double ns = run.real_accumulated_time * 1e9 / double(run.iterations);
                auto [it, added] = fastest.emplace(run.run_name.function_name, ns);
                if (!added && ns < it->second) it->second = ns;
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

void* runAll(void*) {
    static const std::vector<Row> rows = makeRows();
    static std::vector<std::unique_ptr<Pcre>> pcres;
    static std::vector<std::unique_ptr<std::regex>> stds;
    auto add = [](const std::string& name, auto body) {
        benchmark::RegisterBenchmark(name.c_str(), body)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.1)
            ->Repetitions(7)
            ->ReportAggregatesOnly(false);
    };
    for (const Row& r : rows) {
        add(r.name + "/exports", [&r](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(runExport(r));
        });
        auto flags = std::regex::ECMAScript | (r.caseless ? std::regex::icase : std::regex::ECMAScript);
        stds.push_back(std::make_unique<std::regex>(r.regex, flags));
        const std::regex& re = *stds.back();
        add(r.name + "/std::regex", [&r, &re](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(runStd(r, re));
        });
        for (bool jit : {false, true}) {
            pcres.push_back(std::make_unique<Pcre>(r.regex, jit, r.caseless ? PCRE2_CASELESS : 0));
            Pcre& pc = *pcres.back();
            add(r.name + (jit ? "/PCRE2-JIT" : "/PCRE2"), [&r, &pc, jit](benchmark::State& st) {
                for (auto _ : st) benchmark::DoNotOptimize(runPcre(r, pc, jit));
            });
        }
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\n%-36s %10s %10s %10s %10s %8s %8s %8s\n", "row (us per call, best of 7)", "exports", "std::regex",
                "PCRE2", "PCRE2-JIT", "std/ex", "PCRE2/ex", "JIT/ex");
    for (const Row& r : rows) {
        auto get = [&](const char* engine) {
            auto it = fastest.find(r.name + "/" + engine);
            return it == fastest.end() ? -1.0 : it->second;
        };
        const double ours = get("exports"), sr = get("std::regex"), pc = get("PCRE2"), pj = get("PCRE2-JIT");
        auto cell = [](double ns) {
            char buf[32];
            std::snprintf(buf, sizeof buf, ns < 0 ? "-" : ns < 10000 ? "%.2f" : "%.1f", ns / 1000.0);
            return std::string(buf);
        };
        auto ratio = [&](double ns) {
            char buf[32];
            if (ns < 0 || ours <= 0) return std::string("-");
            std::snprintf(buf, sizeof buf, "%.1fx", ns / ours);
            return std::string(buf);
        };
        std::printf("%-36s %10s %10s %10s %10s %8s %8s %8s\n", r.name.c_str(), cell(ours).c_str(), cell(sr).c_str(),
                    cell(pc).c_str(), cell(pj).c_str(), ratio(sr).c_str(), ratio(pc).c_str(), ratio(pj).c_str());
    }
    std::printf("\nanswers (count, or length of the replaced text):\n");
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        Pcre pc(r.regex, false, r.caseless ? PCRE2_CASELESS : 0);
        std::printf("  %-36s exports %ld  std::regex %ld  PCRE2 %ld\n", r.name.c_str(), runExport(r),
                    runStd(r, *stds[k]), runPcre(r, pc, false));
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) { return runOnDeepStack(argc, argv, runAll); }
