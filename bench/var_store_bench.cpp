// VarStore: setting and reading 100000 distinct variables.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame/var_store.h"

namespace {

constexpr int Names = 100000;

const std::vector<std::string>& names()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        v.reserve(Names);
        // Scattered rather than in order, so inserts land all over the tree.
        for (int i = 0; i < Names; ++i) v.push_back("Field" + std::to_string((i * 7919) % Names));
        return v;
    }();
    return list;
}

void BM_VarStoreSetDistinct(benchmark::State& state)
{
    const auto& list = names();
    for (auto _ : state) {
        pellam::VarStore store;
        for (const auto& name : list) store.setString(name.c_str(), "some value of a field");
        benchmark::DoNotOptimize(store.size());
    }
    state.SetItemsProcessed(state.iterations() * Names);
}
BENCHMARK(BM_VarStoreSetDistinct)->Unit(benchmark::kMillisecond);

void BM_VarStoreReplaceExisting(benchmark::State& state)
{
    const auto& list = names();
    pellam::VarStore store;
    for (const auto& name : list) store.setString(name.c_str(), "initial");
    for (auto _ : state) {
        for (const auto& name : list) store.setLong(name.c_str(), 123456);
    }
    state.SetItemsProcessed(state.iterations() * Names);
}
BENCHMARK(BM_VarStoreReplaceExisting)->Unit(benchmark::kMillisecond);

void BM_VarStoreGetString(benchmark::State& state)
{
    const auto& list = names();
    pellam::VarStore store;
    for (const auto& name : list) store.setString(name.c_str(), name.c_str());
    for (auto _ : state) {
        for (const auto& name : list) benchmark::DoNotOptimize(store.getString(name.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * Names);
}
BENCHMARK(BM_VarStoreGetString)->Unit(benchmark::kMillisecond);

void BM_VarStoreGetLong(benchmark::State& state)
{
    const auto& list = names();
    pellam::VarStore store;
    for (int i = 0; i < Names; ++i) store.setLong(list[i].c_str(), i - Names / 2);
    for (auto _ : state) {
        for (const auto& name : list) benchmark::DoNotOptimize(store.getLong(name.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * Names);
}
BENCHMARK(BM_VarStoreGetLong)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
