// The script host against Lua 5.4, side by side in one run, on the same three workloads: a loop
// of 10,000,000 iterations with an addition and a comparison, a String built by 100,000
// concatenations, and a DynArray (a Lua table) of 100,000 keys filled and read. Then a scan
// over a 100,000-row SQLite table summing a field (the goal: under 200 ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "script/interpreter.h"
#include "script/table_cursor_tables.h"

namespace {

const char* const kScript = R"(
method counting() Number
  var i LongInt  sum Number endVar
  sum = 0
  i = 0
  while i < 10000000
    i = i + 1
    sum = sum + i
  endWhile
  return sum
endMethod
method concat() LongInt
  var i LongInt  s String endVar
  s = ""
  for i from 1 to 100000
    s = s + "x"
  endFor
  return s.size()
endMethod
method dynArray() Number
  var i LongInt  total Number  d DynArray[] LongInt endVar
  total = 0
  for i from 1 to 100000
    d["k" + string(i)] = i
  endFor
  for i from 1 to 100000
    total = total + d["k" + string(i)]
  endFor
  return total
endMethod
method scanning(path String) Number
  var tc TCursor  total Number endVar
  if not tc.open(path) then
    return -1
  endIf
  total = 0
  scan tc:
    total = total + tc."Qty"
  endScan
  tc.close()
  return total
endMethod
)";

const char* const kLua = R"(
function loop()
  local i, sum = 0, 0
  while i < 10000000 do
    i = i + 1
    sum = sum + i
  end
  return sum
end
function concat()
  local s = ""
  for i = 1, 100000 do s = s .. "x" end
  return #s
end
function dynArray()
  local d, total = {}, 0
  for i = 1, 100000 do d["k" .. tostring(i)] = i end
  for i = 1, 100000 do total = total + d["k" .. tostring(i)] end
  return total
end
)";

void runScript(benchmark::State& state, const char* method, double expected)
{
    std::ostringstream out;
    pellam::script::Interpreter interp(out);
    auto module = interp.loadText("bench.ssl", kScript);
    for (auto _ : state) {
        pellam::script::Value v = interp.call(*module, method, {});
        if (v.num() != expected) state.SkipWithError("wrong result");
    }
}

void runLua(benchmark::State& state, const char* function, double expected)
{
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    if (luaL_dostring(lua, kLua) != LUA_OK) {
        state.SkipWithError("Lua code does not load");
        lua_close(lua);
        return;
    }
    for (auto _ : state) {
        lua_getglobal(lua, function);
        lua_call(lua, 0, 1);
        if (lua_tonumber(lua, -1) != expected) state.SkipWithError("wrong result");
        lua_pop(lua, 1);
    }
    lua_close(lua);
}

constexpr int kScanRows = 100000;

// A new database of kScanRows stock records (qty 1 to kScanRows) in a folder of its own.
std::string makeStockTable()
{
    std::string folder = (std::filesystem::temp_directory_path() / "pellam_scan_XXXXXX").string();
    if (!mkdtemp(folder.data())) return "";
    const std::string path = folder + "/stock.sqlite";
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db,
                          ("CREATE TABLE stock (id INTEGER PRIMARY KEY, name TEXT NOT NULL, qty INTEGER, price REAL);"
                           "CREATE INDEX byName ON stock (name COLLATE NOCASE);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           std::to_string(kScanRows) + ") INSERT INTO stock SELECT i, 'part ' || i, i, i * 0.25 FROM n;")
                              .c_str(),
                          nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? path : "";
}

void BM_ScriptScan(benchmark::State& state)
{
    const std::string path = makeStockTable();
    if (path.empty()) {
        state.SkipWithError("the stock table cannot be made");
        return;
    }
    pellam::script::installTablesCursorOpener();
    std::ostringstream out;
    pellam::script::Interpreter interp(out);
    auto module = interp.loadText("bench.ssl", kScript);
    const double expected = static_cast<double>(kScanRows) * (kScanRows + 1) / 2;
    for (auto _ : state) {
        pellam::script::Value v = interp.call(*module, "scanning", {pellam::script::Value::string(path)});
        if (v.num() != expected) state.SkipWithError("wrong result");
    }
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

constexpr double kLoopSum = 50000005000000.0;
constexpr double kDynSum = 5000050000.0;

void BM_ScriptLoop(benchmark::State& s) { runScript(s, "counting", kLoopSum); }
void BM_LuaLoop(benchmark::State& s) { runLua(s, "loop", kLoopSum); }
void BM_ScriptConcat(benchmark::State& s) { runScript(s, "concat", 100000); }
void BM_LuaConcat(benchmark::State& s) { runLua(s, "concat", 100000); }
void BM_ScriptDynArray(benchmark::State& s) { runScript(s, "dynArray", kDynSum); }
void BM_LuaDynArray(benchmark::State& s) { runLua(s, "dynArray", kDynSum); }

BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptConcat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaConcat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptDynArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaDynArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptScan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
