// Edit controls and window texts: characters typed one at a time into a plain and a password
// edit, the text set and replaced, and a window's own text set over and over (the window
// system's copy).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win_messages.h"
#include "platform/win_styles.h"
#include "platform/win_user.h"

namespace {

constexpr int Characters = 2000;

void runTyping(benchmark::State& state, DWORD style)
{
    for (auto _ : state) {
        HWND edit = CreateWindow("EDIT", "", WS_POPUP | ES_AUTOHSCROLL | style, 0, 0, 200, 20, 0, 0, 0, nullptr);
        for (int i = 0; i < Characters; ++i) SendMessage(edit, WM_CHAR, 'a' + i % 26, 0);
        benchmark::DoNotOptimize(GetWindowTextLength(edit));
        DestroyWindow(edit);
    }
    state.SetItemsProcessed(state.iterations() * Characters);
}

void BM_EditTyping(benchmark::State& state) { runTyping(state, 0); }
BENCHMARK(BM_EditTyping)->Unit(benchmark::kMicrosecond);

void BM_PasswordEditTyping(benchmark::State& state) { runTyping(state, ES_PASSWORD); }
BENCHMARK(BM_PasswordEditTyping)->Unit(benchmark::kMicrosecond);

// Short and long texts in turn, so the storage grows and shrinks.
void runSetText(benchmark::State& state, const char* className)
{
    const std::string shortText = "Name";
    const std::string longText(200, 'x');
    HWND window = CreateWindow(className, "", WS_POPUP, 0, 0, 200, 20, 0, 0, 0, nullptr);
    for (auto _ : state) {
        SetWindowText(window, shortText.c_str());
        SetWindowText(window, longText.c_str());
    }
    DestroyWindow(window);
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_EditSetText(benchmark::State& state) { runSetText(state, "EDIT"); }
BENCHMARK(BM_EditSetText);

void BM_StaticSetText(benchmark::State& state) { runSetText(state, "STATIC"); }
BENCHMARK(BM_StaticSetText);

}  // namespace

BENCHMARK_MAIN();
