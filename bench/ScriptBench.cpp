// Script engine speed: a counting loop and a loop that calls a built-in, beside the
// same loops in Lua 5.4 (when it is found) measured in the same run. "iter/s" counts
// loop passes, the figure to compare; "instr/s" counts p-code instructions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "script/CCallbackBase.h"
#include "script/CParser.h"
#include "script/MBaZiParser.h"

#ifdef BAZI_HAVE_LUA
#include <lua.hpp>
#endif

namespace {

using namespace bazi::script;

constexpr std::int64_t kPasses = 1000000;  // loop passes per run

class BenchCallback : public CCallbackBase {
  public:
    const BuiltinEntry* GetBuiltinTable() override { return kTable; }
    void PrintMessage(std::string_view) override {}

  private:
    static BuiltinResult Identity(CCallbackBase&, std::span<const BuiltinArg> a) {
        return {a[0].number, {}};
    }
    static constexpr BuiltinEntry kTable[] = {
        {176, Identity, "i@i"},  // stands in for a chart built-in
        {0, nullptr, nullptr},
    };
};

// Instructions per pass: the counting loop runs LOD LIT OPR JPC LOD LIT OPR SAV JMP;
// the calling loop adds LOD LIT LOD SYS OPR SAV.
constexpr std::int64_t kCountingInstructions = 9;
constexpr std::int64_t kCallingInstructions = 15;

const std::string kCounting =
    "int i; 解释程序() { i = 0; while (i < " + std::to_string(kPasses) + ") { i = i + 1; } }";
const std::string kCalling = "int i, r; 解释程序() { i = 0; r = 0; while (i < " +
                             std::to_string(kPasses) + ") { r = r + 日元力量(i); i = i + 1; } }";

void RunScript(benchmark::State& state, const std::string& source,
               std::int64_t instructionsPerPass) {
    BenchCallback callback;
    CParser parser(callback);
    parser.LoadScriptText(source);
    parser.Tokenize();
    if (!parser.Compile()) {
        state.SkipWithError("script does not compile");
        return;
    }
    for (auto _ : state) {
        parser.Tokenize();  // Execute clears the tokens; keep the work per run equal
        benchmark::DoNotOptimize(parser.Execute());
    }
    const double passes = static_cast<double>(state.iterations() * kPasses);
    state.counters["iter/s"] = benchmark::Counter(passes, benchmark::Counter::kIsRate);
    if (instructionsPerPass > 0)
        state.counters["instr/s"] = benchmark::Counter(
            passes * static_cast<double>(instructionsPerPass), benchmark::Counter::kIsRate);
}

// Nested loops with a condition: 1000 × 1000 inner passes, a third of them counting.
const std::string kNested =
    "int i, j, r; 解释程序() { i = 0; r = 0; while (i < 1000) { j = 0; while (j < 1000) "
    "{ if (j % 3 == 0) r = r + 1; j = j + 1; } i = i + 1; } }";
// Text building: a script's output, kPasses / 10 pieces of two characters.
const std::string kText = "int i; 解释程序() { i = 0; while (i < " + std::to_string(kPasses / 10) +
                          ") { 连接输出(\"甲子\"); i = i + 1; } }";

void BM_ScriptNestedLoops(benchmark::State& state) {
    RunScript(state, kNested, 0);
}
BENCHMARK(BM_ScriptNestedLoops)->Unit(benchmark::kMillisecond);

void BM_ScriptTextBuilding(benchmark::State& state) {
    MBaZiParser callback;
    CParser parser(callback);
    parser.LoadScriptText(kText);
    parser.Tokenize();
    if (!parser.Compile()) {
        state.SkipWithError("script does not compile");
        return;
    }
    for (auto _ : state) {
        callback.BeginOutput("text");
        parser.Tokenize();
        benchmark::DoNotOptimize(parser.Execute());
        benchmark::DoNotOptimize(callback.outputText.size());
    }
    state.counters["iter/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * (kPasses / 10)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptTextBuilding)->Unit(benchmark::kMillisecond);

void BM_ScriptCountingLoop(benchmark::State& state) {
    RunScript(state, kCounting, kCountingInstructions);
}
BENCHMARK(BM_ScriptCountingLoop)->Unit(benchmark::kMillisecond);

void BM_ScriptBuiltinLoop(benchmark::State& state) {
    RunScript(state, kCalling, kCallingInstructions);
}
BENCHMARK(BM_ScriptBuiltinLoop)->Unit(benchmark::kMillisecond);

#ifdef BAZI_HAVE_LUA

int LuaIdentity(lua_State* L) {
    lua_pushinteger(L, luaL_checkinteger(L, 1));
    return 1;
}

// Globals, as the script language has only globals; and locals, Lua's fastest form.
const std::string kLuaCountingGlobal =
    "i = 0 while i < " + std::to_string(kPasses) + " do i = i + 1 end";
const std::string kLuaCountingLocal =
    "local i = 0 while i < " + std::to_string(kPasses) + " do i = i + 1 end";
const std::string kLuaCallingGlobal =
    "i = 0 r = 0 while i < " + std::to_string(kPasses) + " do r = r + f(i) i = i + 1 end";
const std::string kLuaCallingLocal = "local f = f local i, r = 0, 0 while i < " +
                                     std::to_string(kPasses) + " do r = r + f(i) i = i + 1 end";

const std::string kLuaNestedLocal =
    "local i, r = 0, 0 while i < 1000 do local j = 0 while j < 1000 do "
    "if j % 3 == 0 then r = r + 1 end j = j + 1 end i = i + 1 end";
const std::string kLuaTextLocal = "local t, i = {}, 0 while i < " + std::to_string(kPasses / 10) +
                                  " do t[#t + 1] = '甲子' i = i + 1 end local s = table.concat(t)";

void RunLua(benchmark::State& state, const std::string& source, std::int64_t passes = kPasses) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_register(L, "f", LuaIdentity);
    if (luaL_loadstring(L, source.c_str()) != LUA_OK) {
        state.SkipWithError("Lua chunk does not compile");
        lua_close(L);
        return;
    }
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            state.SkipWithError("Lua chunk failed");
            break;
        }
    }
    lua_close(L);
    state.counters["iter/s"] = benchmark::Counter(static_cast<double>(state.iterations() * passes),
                                                  benchmark::Counter::kIsRate);
}

void BM_LuaCountingLoopGlobal(benchmark::State& state) {
    RunLua(state, kLuaCountingGlobal);
}
BENCHMARK(BM_LuaCountingLoopGlobal)->Unit(benchmark::kMillisecond);
void BM_LuaCountingLoopLocal(benchmark::State& state) {
    RunLua(state, kLuaCountingLocal);
}
BENCHMARK(BM_LuaCountingLoopLocal)->Unit(benchmark::kMillisecond);
void BM_LuaBuiltinLoopGlobal(benchmark::State& state) {
    RunLua(state, kLuaCallingGlobal);
}
BENCHMARK(BM_LuaBuiltinLoopGlobal)->Unit(benchmark::kMillisecond);
void BM_LuaBuiltinLoopLocal(benchmark::State& state) {
    RunLua(state, kLuaCallingLocal);
}
BENCHMARK(BM_LuaBuiltinLoopLocal)->Unit(benchmark::kMillisecond);

void BM_LuaNestedLoopsLocal(benchmark::State& state) {
    RunLua(state, kLuaNestedLocal);
}
BENCHMARK(BM_LuaNestedLoopsLocal)->Unit(benchmark::kMillisecond);
void BM_LuaTextBuildingLocal(benchmark::State& state) {
    RunLua(state, kLuaTextLocal, kPasses / 10);
}
BENCHMARK(BM_LuaTextBuildingLocal)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
