// The host method library's table lookup over the sample stock table of 1,000,000 rows: a form
// (table_lookup_bench.fsl) shows it through tkDlg_TableLookup and passes each request to
// tkMenuAction in its menuAction. When the dialog's first request reaches the form's window, a
// message-filter hook of this program sends the form every kind of request, many times each,
// as the dialog would (its variables set first), and times each one from the request to its
// last reply: the script's work, the library's exports and the dialog's handling of the replies.
// Then the user script closes the dialog. Prints the mean and the slowest time of each request.
// The database is made once in the temporary folder.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/sample_stock.h"
#include "forms/form_registry.h"
#include "forms/forms.h"
#include "include/pellam.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/module_loader.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"
#include "script/interpreter.h"
#include "script/script_error.h"
#include "script/table_cursor_tables.h"

namespace {

constexpr int64_t kRows = 1000000;
constexpr int kRepeats = 200;

decltype(&::PLSETSTRINGVAR) setString = nullptr;
decltype(&::PLSETLONGVAR) setLong = nullptr;
decltype(&::PLGETLONGVAR) getLong = nullptr;
HHOOK hook = 0;
bool measured = false;

struct Request {
    const char* name;
    std::function<void()> prepare;  // not timed
    const char* operation;
};

void send(HWND host, LPARAM dialog, const char* operation)
{
    setString("Operation", operation);
    SendMessage(host, WM_COMMAND, 8888, dialog);
}

void measure(HWND host, LPARAM dialog)
{
    auto findFirst = [host, dialog](const char* key, const char* value) {
        setString("LookupKey", key);
        setString("LookupVal", value);
        send(host, dialog, "FindFirst");
    };
    auto middle = [host, dialog] {
        setLong("TopRecord", kRows / 2);
        send(host, dialog, "SetNewTop");
    };
    const std::vector<Request> requests = {
        {"FindFirst (first page)", [] { setString("LookupKey", "Description"); setString("LookupVal", ""); }, "FindFirst"},
        {"FindFirst \"steel h\"", [] { setString("LookupKey", "Description"); setString("LookupVal", "steel h"); }, "FindFirst"},
        {"FindFirst, sort field changed", [findFirst] { findFirst("Description", ""); setString("LookupKey", "Supplier"); },
         "FindFirst"},
        {"FindNextMatch", [findFirst] { findFirst("Description", "steel h"); }, "FindNextMatch"},
        {"FindPrevMatch", [findFirst, host, dialog] { findFirst("Description", "steel h"); send(host, dialog, "FindNextMatch"); },
         "FindPrevMatch"},
        {"NextPage", [findFirst] { findFirst("Description", ""); }, "NextPage"},
        {"PriorPage", [middle] { middle(); }, "PriorPage"},
        {"FirstPage", [middle] { middle(); }, "FirstPage"},
        {"LastPage", [findFirst] { findFirst("Description", ""); }, "LastPage"},
        {"SetNewTop (middle)", [] { setLong("TopRecord", kRows / 2); }, "SetNewTop"},
        {"SetNewTop (90%)", [] { setLong("TopRecord", kRows * 9 / 10); }, "SetNewTop"},
        {"NextRecord", [middle] { middle(); }, "NextRecord"},
        {"PriorRecord", [middle] { middle(); }, "PriorRecord"},
        {"CurrentPage", [middle] { middle(); }, "CurrentPage"},
        {"ViewCurrent", [middle] { middle(); setLong("RecordNo", kRows / 2 + 3); }, "ViewCurrent"},
        {"UserButton1", [middle] { middle(); setLong("RecordNo", kRows / 2 + 3); }, "UserButton1"},
    };
    std::printf("%-32s %10s %10s\n", "request (1,000,000 rows)", "mean ms", "max ms");
    for (const Request& r : requests) {
        double total = 0;
        double slowest = 0;
        for (int i = 0; i < kRepeats; ++i) {
            r.prepare();
            const auto start = std::chrono::steady_clock::now();
            send(host, dialog, r.operation);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            slowest = std::max(slowest, ms);
        }
        std::printf("%-32s %10.3f %10.3f\n", r.name, total / kRepeats, slowest);
    }
    std::fflush(stdout);
}

// The first request the dialog posts to the form's window starts the measurement.
LRESULT filter(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code >= 0 && !measured && msg->message == WM_COMMAND && msg->wParam == 8888) {
        measured = true;
        DispatchMessage(msg);
        measure(msg->hwnd, msg->lParam);
        return 1;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

int main()
{
    const std::string database = "/tmp/pellam_bench_stock_1000000.sqlite";
    struct stat info {};
    if (stat(database.c_str(), &info) != 0) {
        const std::string error = pellam::host::makeStockDatabase(database, kRows);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    setenv("PELLAM_ALIASES", "work=/tmp", 1);
    const HINSTANCE library = LoadLibrary(PELLAM_LIBRARY_PATH);
    if (library <= 32) {
        std::fprintf(stderr, "cannot load %s\n", PELLAM_LIBRARY_PATH);
        return 1;
    }
    setString = reinterpret_cast<decltype(setString)>(GetProcAddress(library, "PLSETSTRINGVAR"));
    setLong = reinterpret_cast<decltype(setLong)>(GetProcAddress(library, "PLSETLONGVAR"));
    getLong = reinterpret_cast<decltype(getLong)>(GetProcAddress(library, "PLGETLONGVAR"));
    pellam::script::installTablesCursorOpener();
    pellam::forms::installForms();
    auto session = pellam::platform::installScript("click 101\nkey Escape\n");
    hook = SetWindowsHookEx(WH_MSGFILTER, filter, 0, 0);
    std::ostringstream out;
    int status = 0;
    {
        pellam::script::Interpreter interp(out);
        try {
            const auto started = std::chrono::steady_clock::now();
            auto module = interp.load(std::string(PELLAM_BENCH_DIR) + "/table_lookup_bench.ssl");
            interp.call(*module, "run", {pellam::script::Value::event()});
            std::printf("the whole run (open, order, requests): %.0f ms\n",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
        pellam::forms::closeAllForms();
    }
    UnhookWindowsHookEx(hook);
    pellam::platform::ScriptResult result = session.finish();
    if (!measured) std::fprintf(stderr, "the lookup made no request\n");
    for (const std::string& m : result.messages) std::fprintf(stderr, "%s\n", m.c_str());
    FreeLibrary(library);
    return status != 0 || !measured || result.failed ? 1 : 0;
}
