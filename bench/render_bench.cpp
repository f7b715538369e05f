// The renderer: the first picture of a dialog holding a 10000-item list, and the redraw after a
// key press that moves the list's selection by one row (counters: rows of pixels that changed,
// pixels drawn again).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/window_picture.h"
#include "platform/render/window_renderer.h"
#include "platform/user/presenter.h"
#include "platform/win_user.h"

namespace {

namespace render = pellam::platform::render;

class ListDialog {
public:
    ListDialog()
    {
        window = CreateWindow("STATIC", "Please Select", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 480,
                              360, 0, 0, 0, nullptr);
        list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 16, 16, 320,
                            288, window, static_cast<HMENU>(105), 0, nullptr);
        for (int i = 0; i < 10000; ++i) {
            const std::string item = "Item number " + std::to_string(i) + "\tcolumn";
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 352, 16, 96, 28, window,
                     static_cast<HMENU>(1), 0, nullptr);
        CreateWindow("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE, 352, 56, 96, 28, window, static_cast<HMENU>(2), 0,
                     nullptr);
        SendMessage(list, LB_SETCURSEL, 5000, 0);
        SetFocus(list);
    }
    ~ListDialog() { DestroyWindow(window); }
    HWND window, list;
};

class Forwarder final : public pellam::platform::Presenter {
public:
    explicit Forwarder(render::WindowPicture& picture) : picture_(picture)
    {
    }
    bool supplyInput(HWND) override { return false; }
    void windowChanged(HWND window) override { picture_.invalidate(window); }

private:
    render::WindowPicture& picture_;
    // Declared last: leaves the stack before the rest of the presenter goes.
    pellam::platform::PresenterToken installed_ = pellam::platform::installPresenter(*this);
};

void BM_FirstPictureOf10000ItemListDialog(benchmark::State& state)
{
    ListDialog dialog;
    for (auto _ : state) {
        render::PixelBuffer picture = render::renderWindow(dialog.window);
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(BM_FirstPictureOf10000ItemListDialog)->Unit(benchmark::kMillisecond);

void BM_KeyMovesSelectionOneRow(benchmark::State& state)
{
    ListDialog dialog;
    render::WindowPicture picture(dialog.window);
    Forwarder forwarder(picture);
    picture.update(true);
    bool down = true;
    long rows = 0;
    const long drawnBefore = picture.pixelsDrawn();
    for (auto _ : state) {
        const WPARAM key = down ? VK_DOWN : VK_UP;
        down = !down;
        SendMessage(dialog.list, WM_KEYDOWN, key, 1);
        SendMessage(dialog.list, WM_KEYUP, key, 0xC0000001);
        for (const render::Rect& r : picture.update(true)) rows += r.height;
    }
    state.counters["changed_rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
    state.counters["pixels_drawn"] = benchmark::Counter(static_cast<double>(picture.pixelsDrawn() - drawnBefore),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeyMovesSelectionOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
