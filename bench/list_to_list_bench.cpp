// List-to-list selection: GETMULTSELECTIONLIST with N available items, N selected on the left
// and moved right with the " >>" button, then OK; headless. The items are selected by a
// generated user script (one "select 101 #i ctrl" step each) or, to time the move apart from
// the selecting, by a message-filter hook that selects them when the dialog first waits. Items
// of equal width make every removal touch the widest item, the case in which re-measuring the
// list for each moved item would be quadratic. Peak resident memory of the process is reported
// as the counter peak_rss_kB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/module_state.h"
#include "platform/kernel/resource_registry.h"
#include "platform/headless/script_api.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

extern "C" const char* GETMULTSELECTIONLIST(HWND parent, const char* title, const char* available, const char* chosen,
                                            int16_t* cancelled);

namespace {

constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY |
                             LBS_MULTIPLESEL | LBS_EXTENDEDSEL;

// The controls of the library's templates (the library's own resources are not linked here).
const pellam::platform::DialogItemTemplate sortedItems[] = {
    {"", 101, "LISTBOX", kListStyle | LBS_SORT, 12, 16, 80, 116},
    {"", 102, "LISTBOX", kListStyle | LBS_SORT, 156, 16, 80, 116},
    {" >>", 105, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 48, 32, 16},
    {" << ", 106, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 72, 32, 16},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 136, 142, 48, 16},
    {"Cancel", IDCANCEL, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 192, 142, 48, 16},
};
const pellam::platform::DialogItemTemplate unsortedItems[] = {
    {"", 101, "LISTBOX", kListStyle, 12, 16, 80, 116},
    {"", 102, "LISTBOX", kListStyle, 156, 16, 80, 116},
    {" >>", 105, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 48, 32, 16},
    {" << ", 106, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 72, 32, 16},
    {"OK", IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 136, 142, 48, 16},
    {"Cancel", IDCANCEL, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 192, 142, 48, 16},
};
const pellam::platform::DialogTemplate benchDialogs[] = {
    {"GETMULTFROMLIST", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 248, 164, "Make Selection", "", 0,
     sortedItems, 6, "list_to_list_bench.cpp", 0},
    {"GETMULTFROMLIST_NOSORT", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 248, 164, "Make Selection", "", 0,
     unsortedItems, 6, "list_to_list_bench.cpp", 0},
};
const pellam::platform::ResourceTable benchResources = {benchDialogs, 2};

// "00000" to "NNNNN", all of one width; scattered so that sorted inserts land all over the
// list. Five characters an item, so that 5000 items fit the 32767 characters a text holds.
std::string availableText(int items)
{
    std::string text;
    for (int i = 0; i < items; ++i) {
        char item[16];
        std::snprintf(item, sizeof item, "%05d", (i * 7919) % items);
        if (i > 0) text += '\n';
        text += item;
    }
    return text;
}

void reportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kB"] = static_cast<double>(usage.ru_maxrss);
}

// The hook's job: select every `g_every`-th entry of list box 101 once, when the dialog first
// offers a message.
HHOOK g_hook = 0;
int g_every = 1;
bool g_selected = false;

LRESULT CALLBACK selectEntries(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (!g_selected && msg != nullptr) {
        HWND dialog = msg->hwnd;
        while (dialog != 0 && GetDlgItem(dialog, 101) == 0) dialog = GetParent(dialog);
        if (dialog != 0) {
            g_selected = true;
            const LRESULT count = SendDlgItemMessage(dialog, 101, LB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; i += g_every) SendDlgItemMessage(dialog, 101, LB_SETSEL, TRUE, i);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

void runMove(benchmark::State& state, int16_t sortType, int every, bool byScript)
{
    pellam::platform::registerResources("LISTTOLISTBENCH", &benchResources);
    const int selected = static_cast<int>(state.range(0));
    const int items = selected * every;
    const std::string available = availableText(items);
    std::string script;
    if (byScript)
        for (int i = 0; i < items; i += every) script += "select 101 #" + std::to_string(i) + " ctrl\n";
    script += "click 105\nclick 1\n";

    for (auto _ : state) {
        pellam::moduleState().sortType = sortType;
        g_every = every;
        g_selected = false;
        if (!byScript) g_hook = SetWindowsHookEx(WH_MSGFILTER, selectEntries, 0, 0);
        std::size_t length = 0;
        const auto run = pellam::platform::runScript(script, [&] {
            int16_t cancelled = 0;
            length = std::strlen(GETMULTSELECTIONLIST(0, "Bench", available.c_str(), "", &cancelled));
        });
        if (g_hook != 0) UnhookWindowsHookEx(g_hook);
        g_hook = 0;
        // Every moved item is 5 characters, joined by "\n".
        if (run.failed || length != static_cast<std::size_t>(selected) * 6 - 1)
            state.SkipWithError("the items were not all moved");
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * selected);
    reportPeakMemory(state);
}

void BM_MoveAllSortedHook(benchmark::State& state) { runMove(state, 1, 1, false); }
BENCHMARK(BM_MoveAllSortedHook)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_MoveAllUnsortedHook(benchmark::State& state) { runMove(state, 0, 1, false); }
BENCHMARK(BM_MoveAllUnsortedHook)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Half the entries selected, so that those that stay lie between the removed ones (2500 of 5000
// at most: 10000 items would not fit one text).
void BM_MoveEverySecondSortedHook(benchmark::State& state) { runMove(state, 1, 2, false); }
BENCHMARK(BM_MoveEverySecondSortedHook)->Arg(625)->Arg(1250)->Arg(2500)->Unit(benchmark::kMillisecond);

void BM_MoveAllSortedScript(benchmark::State& state) { runMove(state, 1, 1, true); }
BENCHMARK(BM_MoveAllSortedScript)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
