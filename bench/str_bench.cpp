// Str against std::string: copying, appending one character at a time, literal find and
// replace-all over texts of up to 32767 characters.
#include <benchmark/benchmark.h>

#include <string>

#include "strings/str.h"

using pellam::Str;

namespace {

// Prose-like text of 32767 characters with "needle" near the end and "an" everywhere.
std::string makeText()
{
    std::string text;
    const char* words[] = {"banana ", "and ", "an ", "orange ", "plantain ", "mango "};
    for (int i = 0; text.size() < 32767 - 16; ++i) text += words[i % 6];
    text += "needle";
    text.resize(32767, '.');
    return text;
}

const std::string& text()
{
    static const std::string t = makeText();
    return t;
}

void BM_Copy_Str(benchmark::State& state)
{
    Str source(text().c_str());
    for (auto _ : state) {
        Str copy(source);
        benchmark::DoNotOptimize(copy.text());
    }
}
BENCHMARK(BM_Copy_Str);

void BM_Copy_StdString(benchmark::State& state)
{
    std::string source = text();
    for (auto _ : state) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Copy_StdString);

// A copy that is then changed: sharing only defers the copy.
void BM_CopyAndModify_Str(benchmark::State& state)
{
    Str source(text().c_str());
    for (auto _ : state) {
        Str copy(source);
        copy.at(0) = 'X';
        benchmark::DoNotOptimize(copy.text());
    }
}
BENCHMARK(BM_CopyAndModify_Str);

void BM_CopyAndModify_StdString(benchmark::State& state)
{
    std::string source = text();
    for (auto _ : state) {
        std::string copy(source);
        copy[0] = 'X';
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyAndModify_StdString);

void BM_AppendChar_Str(benchmark::State& state)
{
    for (auto _ : state) {
        Str s;
        for (int i = 0; i < 32767; ++i) s.append(static_cast<char>('a' + i % 26));
        benchmark::DoNotOptimize(s.text());
    }
    state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_AppendChar_Str);

void BM_AppendChar_StdString(benchmark::State& state)
{
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < 32767; ++i) s.push_back(static_cast<char>('a' + i % 26));
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_AppendChar_StdString);

void BM_Find_Str(benchmark::State& state)
{
    Str s(text().c_str());
    if (state.range(0)) s.setCaseSensitive(0);
    for (auto _ : state) benchmark::DoNotOptimize(s.find("needle", 0));
    state.SetBytesProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_Find_Str)->ArgName("caseless")->Arg(0)->Arg(1);

void BM_Find_StdString(benchmark::State& state)
{
    std::string s = text();
    for (auto _ : state) benchmark::DoNotOptimize(s.find("needle", 0));
    state.SetBytesProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_Find_StdString);

void BM_Rfind_Str(benchmark::State& state)
{
    Str s(text().c_str());
    for (auto _ : state) benchmark::DoNotOptimize(s.rfind("banana x", -1));
    state.SetBytesProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_Rfind_Str);

void BM_Rfind_StdString(benchmark::State& state)
{
    std::string s = text();
    for (auto _ : state) benchmark::DoNotOptimize(s.rfind("banana x"));
    state.SetBytesProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_Rfind_StdString);

// A needle whose first character is everywhere: candidates by first character would be
// quadratic; the search hands over to the linear memmem after a few false candidates.
void BM_FindRepetitive_Str(benchmark::State& state)
{
    Str s(std::string(32767, 'a').c_str());
    for (auto _ : state) benchmark::DoNotOptimize(s.find("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 0));
    state.SetBytesProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_FindRepetitive_Str);

void BM_FindRepetitive_StdString(benchmark::State& state)
{
    std::string s(32767, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(s.find("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 0));
    state.SetBytesProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_FindRepetitive_StdString);

// Replace all: "an" occurs about 6400 times; the replacement is of equal length (kind 0), longer
// (1) or shorter (2). With the longer one Str stops at its 32767-character limit, after about
// 4600 replacements; std::string has no limit and makes all of them.
const char* replacementFor(int64_t kind) { return kind == 0 ? "AN" : (kind == 1 ? "ANNA" : "N"); }

void BM_ReplaceAll_Str(benchmark::State& state)
{
    const Str source(text().c_str());
    const char* replacement = replacementFor(state.range(0));
    int replaced = 0;
    for (auto _ : state) {
        Str s(source);
        replaced = s.replace("an", replacement, 0, 32767);
        benchmark::DoNotOptimize(s.text());
    }
    state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAll_Str)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2);

// The usual in-place loop over std::string: find, replace, continue after the replacement.
void BM_ReplaceAll_StdStringInPlace(benchmark::State& state)
{
    const std::string source = text();
    const std::string replacement = replacementFor(state.range(0));
    int replaced = 0;
    for (auto _ : state) {
        std::string s(source);
        replaced = 0;
        for (std::size_t p = s.find("an"); p != std::string::npos; p = s.find("an", p + replacement.size())) {
            s.replace(p, 2, replacement);
            ++replaced;
        }
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAll_StdStringInPlace)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2);

// A one-pass build into a second std::string, the best a std::string user would write.
void BM_ReplaceAll_StdStringOnePass(benchmark::State& state)
{
    const std::string source = text();
    const std::string replacement = replacementFor(state.range(0));
    int replaced = 0;
    for (auto _ : state) {
        std::string out;
        out.reserve(source.size());
        replaced = 0;
        std::size_t q = 0;
        for (std::size_t p = source.find("an"); p != std::string::npos; p = source.find("an", q)) {
            out.append(source, q, p - q);
            out += replacement;
            q = p + 2;
            ++replaced;
        }
        out.append(source, q, std::string::npos);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAll_StdStringOnePass)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
