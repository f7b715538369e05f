// The script host against Lua 5.4, side by side in one run, on the same three workloads: a loop
// of 10,000,000 iterations with an addition and a comparison, a String built by 100,000
// concatenations, and a DynArray (a Lua table) of 100,000 keys filled and read.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "script/interpreter.h"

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

}  // namespace

BENCHMARK_MAIN();
