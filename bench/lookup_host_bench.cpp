// The lookup host over the sample stock table, as an SQLite table (sorted by its description
// index) and as a Paradox file (sorted by its key, the item: a Paradox table's only index), at
// 10,000 and 1,000,000 rows: opening the table with its sort order, each request the dialog
// makes, answered on the host side (the page read and formatted, the variables written, the
// replies sent to a window that takes them), and an update and an insert (a Paradox insert
// writes the table again). Requests read their parameters from a variable store of this program,
// as the library's store would give them. The tables are made once in the temporary folder. The
// counter host_kB is the resident memory the open host holds beyond what the process held before.
// Arguments: rows, then the backend (0 SQLite, 1 Paradox).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "apps/lookup_host.h"
#include "apps/sample_stock.h"
#include "platform/win_user.h"
#include "tables/table_factory.h"

namespace {

using pellam::host::LookupField;
using pellam::host::LookupHost;

std::map<std::string, std::string>& store()
{
    static std::map<std::string, std::string> vars;
    return vars;
}
void setString(const char* name, const char* value) { store()[name] = value; }
const char* getString(const char* name) { return store()[name].c_str(); }
void setLong(const char* name, int32_t value) { store()[name] = std::to_string(value); }
int32_t getLong(const char* name) { return static_cast<int32_t>(std::atol(store()[name].c_str())); }
int16_t getInt(const char* name) { return static_cast<int16_t>(std::atoi(store()[name].c_str())); }

// A window that takes the replies: the dialog's side is not measured here.
HWND replyWindow()
{
    static HWND window = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProc(w, m, wp, lp); };
        wc.lpszClassName = "LookupBenchDialog";
        RegisterClass(&wc);
        return CreateWindow("LookupBenchDialog", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }();
    return window;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// What differs between the backends: the file, how it is made, the fields (the first sorts) and
// a search text that finds records in the sort field.
struct Backend {
    pellam::tables::TableFormat format;
    const char* ending;
    std::string (*make)(const std::string& path, int64_t rows);
    std::vector<LookupField> fields;
    const char* sortLabel;
    const char* search;
};

const Backend& backend(int64_t which)
{
    static const Backend sqlite{pellam::tables::TableFormat::Sqlite, ".sqlite", pellam::host::makeStockDatabase,
                                {{"description", "45", "ByDescription", true, "Description", std::nullopt},
                                 {"item", "15", "PrimaryKey", false, "Item", std::nullopt},
                                 {"price", "15", "", false, "Price", std::nullopt},
                                 {"quantity", "10", "", false, "Quantity", std::nullopt},
                                 {"supplier", "15", "BySupplier", true, "Supplier", std::nullopt}},
                                "Description", "steel h"};
    // The item search ignores case, so it takes the case-variant path of the Paradox seek.
    static const Backend paradox{pellam::tables::TableFormat::Paradox, ".db", pellam::host::makeStockParadoxTable,
                                 {{"item", "15", "PrimaryKey", true, "Item", std::nullopt},
                                  {"description", "45", "", false, "Description", std::nullopt},
                                  {"price", "15", "", false, "Price", std::nullopt},
                                  {"quantity", "10", "", false, "Quantity", std::nullopt},
                                  {"supplier", "15", "", false, "Supplier", std::nullopt}},
                                 "Item", "1500"};
    return which == 0 ? sqlite : paradox;
}

std::string tableFor(int64_t rows, const Backend& b)
{
    const std::string path = "/tmp/pellam_bench_stock_" + std::to_string(rows) + b.ending;
    struct stat info{};
    if (stat(path.c_str(), &info) != 0) {
        const std::string error = b.make(path, rows);
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return path;
}

// An open table and its host, sorted by the backend's first field.
struct OpenLookup {
    std::unique_ptr<pellam::tables::OpenTable> opened;
    pellam::tables::Table* table = nullptr;
    std::unique_ptr<LookupHost> host;

    OpenLookup(int64_t rows, const Backend& b)
    {
        std::string error;
        opened = pellam::tables::openTable(b.format, tableFor(rows, b), "stock", error);
        if (!opened) {
            std::fprintf(stderr, "cannot open the bench table: %s\n", error.c_str());
            return;
        }
        table = &opened->table();
        host = std::make_unique<LookupHost>(*table, b.fields,
                                            pellam::host::VarStoreExports{setString, getString, setLong, getLong, getInt},
                                            nullptr);
        host->sortBy(0);
        setLong("SizeListBox", 25);
    }
};

void request(LookupHost& host, const char* operation)
{
    setString("Operation", operation);
    host.answer(replyWindow());
}

void BM_Open(benchmark::State& state)
{
    const Backend& b = backend(state.range(1));
    tableFor(state.range(0), b);
    const long before = residentKilobytes();
    long held = 0;
    for (auto _ : state) {
        OpenLookup open(state.range(0), b);
        held = residentKilobytes() - before;
        benchmark::DoNotOptimize(open.host.get());
    }
    state.counters["host_kB"] = static_cast<double>(held);
}

// One request, from a fixed starting page each time.
void runRequest(benchmark::State& state, const char* operation,
                const std::function<void(LookupHost& host, int64_t count, const Backend& b)>& prepare)
{
    const Backend& b = backend(state.range(1));
    static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<OpenLookup>> opened;
    std::unique_ptr<OpenLookup>& open = opened[{state.range(0), state.range(1)}];
    if (!open) open = std::make_unique<OpenLookup>(state.range(0), b);
    if (!open->host) {
        state.SkipWithError("no table");
        return;
    }
    const int64_t count = open->table->count();
    for (auto _ : state) {
        state.PauseTiming();
        setString("LookupKey", b.sortLabel);
        setString("LookupVal", "");
        request(*open->host, "FindFirst");
        prepare(*open->host, count, b);
        state.ResumeTiming();
        request(*open->host, operation);
    }
    if (std::string(getString("Line")).empty()) state.SkipWithError("the host answered no rows");
}

void BM_FirstPage(benchmark::State& state)
{
    runRequest(state, "FindFirst", [](LookupHost&, int64_t, const Backend&) { setString("LookupVal", ""); });
}
void BM_NextPage(benchmark::State& state)
{
    runRequest(state, "NextPage", [](LookupHost&, int64_t, const Backend&) {});
}
void BM_LastPage(benchmark::State& state)
{
    runRequest(state, "LastPage", [](LookupHost&, int64_t, const Backend&) {});
}
void BM_SetNewTopMiddle(benchmark::State& state)
{
    runRequest(state, "SetNewTop", [](LookupHost&, int64_t count, const Backend&) {
        setLong("TopRecord", static_cast<int32_t>(count / 2));
    });
}
void BM_SetNewTopNinetyPercent(benchmark::State& state)
{
    runRequest(state, "SetNewTop", [](LookupHost&, int64_t count, const Backend&) {
        setLong("TopRecord", static_cast<int32_t>(count * 9 / 10));
    });
}
void BM_FindFirstPrefix(benchmark::State& state)
{
    runRequest(state, "FindFirst", [](LookupHost&, int64_t, const Backend& b) { setString("LookupVal", b.search); });
}
void BM_NextRecord(benchmark::State& state)
{
    runRequest(state, "NextRecord", [](LookupHost& host, int64_t count, const Backend&) {
        setLong("TopRecord", static_cast<int32_t>(count / 2));
        request(host, "SetNewTop");
    });
}

// A change of one price in the middle of the table, which the other measurements do not read.
void BM_UpdateRecord(benchmark::State& state)
{
    OpenLookup open(state.range(0), backend(state.range(1)));
    if (!open.table) {
        state.SkipWithError("no table");
        return;
    }
    const pellam::tables::RecordId middle = *open.table->recordAt(open.table->count() / 2);
    int cents = 0;
    for (auto _ : state) {
        const std::string price = std::to_string(++cents % 100) + ".25";
        if (!open.table->update(middle, {{"price", price}}).ok()) state.SkipWithError("the update failed");
    }
}

// An insert; the record is deleted again outside the timing.
void BM_InsertRecord(benchmark::State& state)
{
    OpenLookup open(state.range(0), backend(state.range(1)));
    if (!open.table) {
        state.SkipWithError("no table");
        return;
    }
    for (auto _ : state) {
        pellam::tables::RecordId added = 0;
        if (!open.table->insert({{"item", "0000000"}, {"description", "bench"}}, added).ok()) {
            state.SkipWithError("the insert failed");
            break;
        }
        state.PauseTiming();
        open.table->remove(added);
        state.ResumeTiming();
    }
}

void sizesAndBackends(benchmark::internal::Benchmark* b)
{
    for (int64_t which : {0, 1})
        for (int64_t rows : {10000, 1000000}) b->Args({rows, which});
    b->ArgNames({"rows", "paradox"});
}

}  // namespace

BENCHMARK(BM_Open)->Apply(sizesAndBackends)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPage)->Apply(sizesAndBackends)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextPage)->Apply(sizesAndBackends)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LastPage)->Apply(sizesAndBackends)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetNewTopMiddle)->Apply(sizesAndBackends)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetNewTopNinetyPercent)->Apply(sizesAndBackends)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFirstPrefix)->Apply(sizesAndBackends)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextRecord)->Apply(sizesAndBackends)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateRecord)->Apply(sizesAndBackends)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertRecord)->Apply(sizesAndBackends)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
