// GETTWOCOLUMNLIST with numeric items (thousands separators, scattered values) under sort type 2,
// headless: a user script selects an item and presses Enter, or presses Escape. The items run
// from 1000 to 30000 (a list box holds at most 32767) so that the time per item shows whether
// any step grows faster than the list. Peak resident memory of the process is reported as the counter peak_rss_kB.
//
// The library's LISTINT template is registered here as the resource script lays it out.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <string>

#include "frame/module_state.h"
#include "include/pellam.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace {

constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

const pellam::platform::DialogItemTemplate kIntItems[] = {
    {"", 105, "LISTBOX", kList, 8, 8, 96, 112},
    {"OK", IDOK, "BUTTON", kButton | BS_DEFPUSHBUTTON, 12, 128, 44, 16},
    {"Cancel", IDCANCEL, "BUTTON", kButton | BS_PUSHBUTTON, 60, 128, 44, 16},
};
const pellam::platform::DialogTemplate kDialogs[] = {
    {"LISTINT", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 112, 152, "Please Select", "", 0,
     kIntItems, 3, "list_dialogs_bench.cpp", 0},
};
const pellam::platform::ResourceTable kResources = {kDialogs, 1};

// "1,234,567.89"-style numbers in a scattered order, one a line.
std::string numericItems(int count)
{
    std::string items;
    for (int i = 0; i < count; ++i) {
        const long value = (static_cast<long>(i) * 7919) % count * 1237 + 1000;
        std::string digits = std::to_string(value);
        std::string grouped;
        for (size_t d = 0; d < digits.size(); ++d) {
            if (d > 0 && (digits.size() - d) % 3 == 0) grouped += ',';
            grouped += digits[d];
        }
        items += grouped + "." + std::to_string(i % 100) + "\n";
    }
    if (!items.empty()) items.pop_back();
    return items;
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kB"] = static_cast<double>(usage.ru_maxrss);
}

void runNumericList(benchmark::State& state, const std::string& script, bool expectPick)
{
    pellam::platform::registerResources("LIST_DIALOGS_BENCH", &kResources);
    const int count = static_cast<int>(state.range(0));
    const std::string items = numericItems(count);
    for (auto _ : state) {
        pellam::moduleState().sortType = 2;
        const char* result = nullptr;
        auto run = pellam::platform::runScript(
            script, [&] { result = GETTWOCOLUMNLIST(0, "Amounts", items.c_str(), "", ""); });
        if (run.failed || result == nullptr || (std::strlen(result) > 0) != expectPick) {
            state.SkipWithError("the script did not run as expected");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
    reportPeakMemory(state);
    pellam::platform::unregisterResources("LIST_DIALOGS_BENCH");
}

void BM_NumericListSelectAndEnter(benchmark::State& state)
{
    runNumericList(state, "expect template \"LISTINT\"\nkey End\nkey Up\nkey Enter\n", true);
}
BENCHMARK(BM_NumericListSelectAndEnter)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_NumericListEscape(benchmark::State& state) { runNumericList(state, "key Escape\n", false); }
BENCHMARK(BM_NumericListEscape)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
