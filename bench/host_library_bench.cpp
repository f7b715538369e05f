// The host method library's table conversion: tkConvert_TableToArray over a table of 100,000
// records (the sample stock table), with one plain field and with two fields, one of them in a
// display format. The goal is under 1 s a call.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/sample_stock.h"
#include "forms/forms.h"
#include "script/interpreter.h"
#include "script/table_cursor_tables.h"

namespace {

constexpr int kRows = 100000;

const char* const kScript = R"(
Type
  tkArrayString = Array[] String
endType
Uses ObjectPAL
  tkConvert_TableToArray(tableName String, fieldName String, var myList tkArrayString) Logical
endUses
Var
  plDlg Library
endVar
method convert(fields String) LongInt
  var items tkArrayString endVar
  if not plDlg.open(":pellam:pellam.ldl") then return -1 endIf
  if not plDlg.tkConvert_TableToArray(":work:stock.sqlite", fields, items) then return -2 endIf
  return items.size()
endMethod
)";

// A folder with the sample stock table, made once for the run.
const std::string& stockFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellam-host-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return std::string();
        if (!pellam::host::makeStockDatabase(pattern + "/stock.sqlite", kRows).empty()) return std::string();
        return pattern;
    }();
    return folder;
}

void convert(benchmark::State& state, const char* fields)
{
    if (stockFolder().empty()) {
        state.SkipWithError("no stock table");
        return;
    }
    setenv("PELLAM_LIBRARY", PELLAM_LIBRARY_PATH, 1);
    setenv("PELLAM_ALIASES", ("work=" + stockFolder()).c_str(), 1);
    pellam::script::installTablesCursorOpener();
    pellam::forms::installForms();  // the library's table lookup uses the forms' built-ins
    std::ostringstream out;
    pellam::script::Interpreter interp(out);
    auto module = interp.loadText("bench.ssl", kScript);
    for (auto _ : state) {
        pellam::script::Value rows = interp.call(*module, "convert", {pellam::script::Value::string(fields)});
        if (rows.num() != kRows) state.SkipWithError("wrong number of items");
    }
}

void BM_TableToArrayOneField(benchmark::State& s) { convert(s, "Description"); }
void BM_TableToArrayTwoFieldsFormatted(benchmark::State& s) { convert(s, "Description\tPrice|W10.2,EC"); }

BENCHMARK(BM_TableToArrayOneField)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableToArrayTwoFieldsFormatted)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
