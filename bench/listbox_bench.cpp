// List boxes: a modal list dialog created, filled with 30000 items (sorted and unsorted) and
// closed, headless; and the list box window alone. Peak resident memory of the process is
// reported as the counter peak_rss_kB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "platform/kernel/resource_registry.h"
#include "platform/win_user.h"

namespace {

// The text generator, the dialog's result check and the items processed counters all rest on this
// number. It must share no factor with 7919, or itemTexts() would repeat texts.
constexpr int Items = 30000;
constexpr int SortedListId = 101;
constexpr int UnsortedListId = 102;

// Built at the first call and kept, so both list boxes get the same strings in the same order.
// Stepping by 7919 modulo 30000 visits each number once: i = 0, 1, 2, 3, 4 gives 0, 7919, 15838,
// 23757, 1676. The largest product, 29999 * 7919, is about 238 million and still fits an int.
const std::vector<std::string>& itemTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> v;
        v.reserve(Items);
        // Scattered, so sorted inserts land all over the list.
        for (int i = 0; i < Items; ++i) v.push_back("Item " + std::to_string((i * 7919) % Items));
        return v;
    }();
    return texts;
}

const pellam::platform::DialogItemTemplate benchItems[] = {
    {"", SortedListId, "LISTBOX",
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT, 5, 5, 140,
     100},
    {"", UnsortedListId, "LISTBOX",
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 150, 5, 140, 100},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 110, 50, 14},
};

// The 3 is the length of benchItems and has to follow it when a control is added or removed.
const pellam::platform::DialogTemplate benchDialogs[] = {
    {"LISTBENCH", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 300, 130, "List bench", "", 0,
     benchItems, 3, "listbox_bench.cpp", 0},
};

const pellam::platform::ResourceTable benchResources = {benchDialogs, 1};

// Fills the list named by the initial parameter, then ends the dialog with the list's count.
BOOL CALLBACK fillAndClose(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    // WM_INITDIALOG comes once the controls exist, so the lists can be filled here and the modal
    // loop ends without any user input.
    if (message != WM_INITDIALOG) return FALSE;
    int listId = static_cast<int>(lParam);
    for (const std::string& text : itemTexts())
        SendDlgItemMessage(dialog, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The count becomes the return value of DialogBoxParam, which is how runListDialog learns
    // whether each item went in.
    EndDialog(dialog, static_cast<int>(SendDlgItemMessage(dialog, listId, LB_GETCOUNT, 0, 0)));
    return TRUE;
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes and is a high-water mark for the whole process. It never
    // falls, so a benchmark run after a hungrier one reports the earlier peak; run one alone to
    // compare.
    state.counters["peak_rss_kB"] = static_cast<double>(usage.ru_maxrss);
}

// Both lists are created in each dialog and just the one named by listId is filled, so the two
// dialog benchmarks differ only in the cost of sorting.
void runListDialog(benchmark::State& state, int listId)
{
    pellam::platform::registerResources("LISTBENCH", &benchResources);
    // Builds the texts before the loop, which keeps their one-time cost out of the first
    // iteration.
    itemTexts();
    for (auto _ : state) {
        int result = DialogBoxParam(0, "LISTBENCH", 0, fillAndClose, listId);
        if (result != Items) state.SkipWithError("the dialog did not fill its list");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * Items);
    reportPeakMemory(state);
}

void BM_ListDialogSorted(benchmark::State& state) { runListDialog(state, SortedListId); }
BENCHMARK(BM_ListDialogSorted)->Unit(benchmark::kMillisecond);

void BM_ListDialogUnsorted(benchmark::State& state) { runListDialog(state, UnsortedListId); }
BENCHMARK(BM_ListDialogUnsorted)->Unit(benchmark::kMillisecond);

// The list box window alone, without a dialog round it.
void runListWindow(benchmark::State& state, DWORD style)
{
    const auto& texts = itemTexts();
    for (auto _ : state) {
        // Creation, filling and destruction are all inside the timed loop. WS_POPUP lets the list
        // box stand as a top-level window with no parent.
        HWND list = CreateWindow("LISTBOX", "", WS_POPUP | WS_VSCROLL | style, 0, 0, 280, 200, 0, 0,
                                 0, nullptr);
        for (const std::string& text : texts)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        benchmark::DoNotOptimize(SendMessage(list, LB_GETCOUNT, 0, 0));
        DestroyWindow(list);
    }
    state.SetItemsProcessed(state.iterations() * Items);
    reportPeakMemory(state);
}

void BM_ListWindowSorted(benchmark::State& state) { runListWindow(state, LBS_SORT); }
BENCHMARK(BM_ListWindowSorted)->Unit(benchmark::kMillisecond);

void BM_ListWindowUnsorted(benchmark::State& state) { runListWindow(state, 0); }
BENCHMARK(BM_ListWindowUnsorted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
