// The lookup host over the sample stock table as a Paradox file at 10,000 and 1,000,000 rows,
// sorted by its key (the item): opening the table, and each request the dialog makes, answered on
// the host side as lookup_host_bench.cpp measures them over SQLite. The tables are made once in
// the temporary folder by the sample writer (pxlib's header, the blocks, pxlib's primary index).
// The counter host_kB is the resident memory the open host holds beyond what the process held
// before. BM_UpdateRecord changes one price of the table, which the other measurements do not read;
// BM_InsertRecord adds a record and deletes it again.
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
#include "tables/paradox_table.h"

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

std::string databaseFor(int64_t rows)
{
    const std::string path = "/tmp/pellam_bench_stock_" + std::to_string(rows) + ".db";
    struct stat info{};
    if (stat(path.c_str(), &info) != 0) {
        const std::string error = pellam::host::makeStockParadoxTable(path, rows);
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return path;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// A Paradox table has only its primary key as an index: the item sorts and searches (ignoring
// case, so the search takes the case-variant path).
const std::vector<LookupField> kFields = {
    {"item", "15", "PrimaryKey", true, "Item"},
    {"description", "45", "", false, "Description"},
    {"price", "15", "", false, "Price"},
    {"quantity", "10", "", false, "Quantity"},
    {"supplier", "15", "", false, "Supplier"},
};

// An open table and its host, sorted by item.
struct OpenLookup {
    std::unique_ptr<pellam::tables::ParadoxTable> table;
    std::unique_ptr<LookupHost> host;

    explicit OpenLookup(int64_t rows)
    {
        std::string error;
        table = pellam::tables::ParadoxTable::open(databaseFor(rows), error);
        if (!table) {
            std::fprintf(stderr, "cannot open the bench table: %s\n", error.c_str());
            return;
        }
        host = std::make_unique<LookupHost>(*table, kFields,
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
    databaseFor(state.range(0));
    const long before = residentKilobytes();
    long held = 0;
    for (auto _ : state) {
        OpenLookup open(state.range(0));
        held = residentKilobytes() - before;
        benchmark::DoNotOptimize(open.host.get());
    }
    state.counters["host_kB"] = static_cast<double>(held);
}

// One request, from a fixed starting page each time.
void runRequest(benchmark::State& state, const char* operation,
                const std::function<void(LookupHost& host, int64_t count)>& prepare)
{
    static std::map<int64_t, std::unique_ptr<OpenLookup>> opened;
    std::unique_ptr<OpenLookup>& open = opened[state.range(0)];
    if (!open) open = std::make_unique<OpenLookup>(state.range(0));
    if (!open->host) {
        state.SkipWithError("no table");
        return;
    }
    const int64_t count = open->table->count();
    for (auto _ : state) {
        state.PauseTiming();
        setString("LookupKey", "Item");
        setString("LookupVal", "");
        request(*open->host, "FindFirst");
        prepare(*open->host, count);
        state.ResumeTiming();
        request(*open->host, operation);
    }
    if (std::string(getString("Line")).empty()) state.SkipWithError("the host answered no rows");
}

void BM_FirstPage(benchmark::State& state)
{
    runRequest(state, "FindFirst", [](LookupHost&, int64_t) { setString("LookupVal", ""); });
}
void BM_NextPage(benchmark::State& state)
{
    runRequest(state, "NextPage", [](LookupHost&, int64_t) {});
}
void BM_LastPage(benchmark::State& state)
{
    runRequest(state, "LastPage", [](LookupHost&, int64_t) {});
}
void BM_SetNewTopMiddle(benchmark::State& state)
{
    runRequest(state, "SetNewTop", [](LookupHost&, int64_t count) { setLong("TopRecord", static_cast<int32_t>(count / 2)); });
}
void BM_SetNewTopNinetyPercent(benchmark::State& state)
{
    runRequest(state, "SetNewTop", [](LookupHost&, int64_t count) { setLong("TopRecord", static_cast<int32_t>(count * 9 / 10)); });
}
void BM_FindFirstPrefix(benchmark::State& state)
{
    runRequest(state, "FindFirst", [](LookupHost&, int64_t) { setString("LookupVal", "1500"); });
}
void BM_NextRecord(benchmark::State& state)
{
    runRequest(state, "NextRecord", [](LookupHost& host, int64_t count) {
        setLong("TopRecord", static_cast<int32_t>(count / 2));
        request(host, "SetNewTop");
    });
}

// An edit writes the whole table again (through a temporary file and a rename).
void BM_UpdateRecord(benchmark::State& state)
{
    OpenLookup open(state.range(0));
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

// An insert writes the whole table again; the record is deleted again outside the timing.
void BM_InsertRecord(benchmark::State& state)
{
    OpenLookup open(state.range(0));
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

}  // namespace

BENCHMARK(BM_InsertRecord)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UpdateRecord)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Open)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPage)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextPage)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LastPage)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetNewTopMiddle)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetNewTopNinetyPercent)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFirstPrefix)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextRecord)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
