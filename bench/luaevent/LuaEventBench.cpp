// Invoking a LuaEvent<int> with 1 and 8 resolved listeners (runtime listeners, and stored
// calls resolved against a binding's instance table), next to calling the same Lua function
// directly through Function<>; the *OverRaw cases run each beside the raw C API calls. Counts C++ heap allocations with a replaced global operator
// new and the Lua heap's growth, per invoke.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>

#include "support/AllocationCounter.h"
#include "support/BenchLuaWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Call.h"
#include "engine/lua/Env.h"
#include "lua/LuaSystem.h"
#include "luabind/BindingTypes.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingPool.h"
#include "luabind/events/LuaEvent.h"

namespace {

using CV::Lua::LuaEvent;
using engine::lua::Ref;
using engine::lua::Table;

// Calls through the instance find onValue by way of __index. The method adds to self.n, so an
// instance needs a number there before the first call.
const char* kModule = R"(
local Counter = {}
Counter.__index = Counter
function Counter:onValue(v) self.n = self.n + v end
return Counter
)";

using World = bench_support::BenchLuaWorld;

// Built on first use and shared by all benchmarks here. It is never deleted, so the Lua state
// outlasts everything that refers to it. The global target is the instance that the direct calls
// and runtime listeners use.
World& TheWorld() {
    static World* s_World = [] {
        auto* w = new World("bench.Counter", kModule);
        w->lua.env.DoString("Counter = require 'bench.Counter'; target = setmetatable({ n = 0 }, Counter)");
        return w;
    }();
    return *s_World;
}

void Report(benchmark::State& state, std::size_t news, double luaKb) {
    const double invokes = static_cast<double>(state.iterations());
    state.counters["cpp_allocs_per_invoke"] = static_cast<double>(news) / invokes;
    state.counters["lua_bytes_per_invoke"] = luaKb * 1024.0 / invokes;
}

// LUA_GCCOUNT gives whole KB and LUA_GCCOUNTB the remaining bytes: 300 and 512 make 300.5. The
// fraction matters because the growth per invoke can be a few bytes.
double LuaKb(engine::lua::Env& env) {
    lua_State* L = env.State();
    return lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0;
}

// Reports what one invoke allocates on the C++ and the Lua heap. The collector is stopped
// meanwhile, so the growth includes garbage and no collection can hide it. It is restarted at the
// end because later benchmarks use the same state.
template <typename Body>
void Measure(benchmark::State& state, engine::lua::Env& env, Body&& body) {
    body();  // the first invoke resolves and builds the list
    lua_gc(env.State(), LUA_GCSTOP, 0);
    const double kb = LuaKb(env);
    const std::size_t news = bench::AllocationCount();
    for (auto _ : state) body();
    // Both differences are computed before Report runs, so what its counters allocate isn't
    // included.
    Report(state, bench::AllocationCount() - news, LuaKb(env) - kb);
    lua_gc(env.State(), LUA_GCRESTART, 0);
}

// The raw C API doing what one listener's call does: the method and its table out of the
// registry, the value, a protected call with a traceback handler.
struct RawListeners {
    RawListeners(engine::lua::Env& env, const Table& target, int count) : L(env.State()) {
        target.ref().Push(L);
        table = luaL_ref(L, LUA_REGISTRYINDEX);
        target.ref().Push(L);
        // An ordinary field read, so it follows the metatable and finds a method that the table
        // only inherits.
        lua_getfield(L, -1, "onValue");
        // Pops the method into the registry; the lua_pop below then removes the table it was read
        // from.
        method = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_pop(L, 1);
        n = count;
    }
    // Gives both registry slots back, so the Lua state has to be alive still.
    ~RawListeners() {
        luaL_unref(L, LUA_REGISTRYINDEX, table);
        luaL_unref(L, LUA_REGISTRYINDEX, method);
    }
    // Calls the same method on the same table n times, standing for n listeners. The handler sits
    // at base + 1, then come the method, the table as self and the value, which makes two
    // arguments and no results.
    void Invoke(lua_Integer value) const {
        for (int i = 0; i < n; ++i) {
            const int base = lua_gettop(L);
            lua_pushcfunction(L, engine::lua::Traceback);
            lua_rawgeti(L, LUA_REGISTRYINDEX, method);
            lua_rawgeti(L, LUA_REGISTRYINDEX, table);
            lua_pushinteger(L, value);
            if (lua_pcall(L, 2, 0, base + 1) != LUA_OK) std::abort();
            lua_settop(L, base);
        }
    }
    lua_State* L;
    int table = LUA_NOREF, method = LUA_NOREF, n = 0;
};

// Alternates a batch of raw invokes and a batch of bound ones; ratio = bound / raw.
template <typename Body>
void Compare(benchmark::State& state, engine::lua::Env& env, const RawListeners& raw, Body&& body) {
    constexpr int kBatch = 500;
    // The thread's own CPU time: on a loaded machine wall time mostly measures waiting.
    auto cpuNs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
    };
    // One untimed invoke, so work done only on the first call stays out of the ratio.
    body();
    double rawNs = 0, boundNs = 0;
    for (auto _ : state) {
        const double t0 = cpuNs();
        for (int i = 0; i < kBatch; ++i) raw.Invoke(1);
        const double t1 = cpuNs();
        for (int i = 0; i < kBatch; ++i) body();
        const double t2 = cpuNs();
        rawNs += t1 - t0;
        const double b = t2 - t1;
        boundNs += b;
        state.SetIterationTime(b * 1e-9);
    }
    // Counts invokes, not listeners: with the argument 8 each figure covers eight Lua calls.
    const double invokes = static_cast<double>(state.iterations()) * kBatch;
    state.counters["raw_ns"] = rawNs / invokes;
    state.counters["bound_ns"] = boundNs / invokes;
    state.counters["ratio"] = boundNs / rawNs;
    (void)env;
}

void BM_DirectFunctionCalls(benchmark::State& state) {
    World& world = TheWorld();
    auto& env = world.lua.env;
    Table target = env.GetTable("target");
    auto fn = target.GetFunction<void(const Table&, const int&)>("onValue");
    const int n = static_cast<int>(state.range(0));
    Measure(state, env, [&] {
        // The method is called as a plain function here, so the table is passed explicitly as
        // self.
        for (int i = 0; i < n; ++i) fn(target, 1);
    });
}

void BM_LuaEventRuntimeListeners(benchmark::State& state) {
    World& world = TheWorld();
    auto& env = world.lua.env;
    Table target = env.GetTable("target");
    LuaEvent<int> event;
    // The same method and table are added again each time, so an event with 8 listeners raises
    // target.n eight times per invoke.
    for (int i = 0; i < state.range(0); ++i) event.AddListener(target.Get<Ref>("onValue"), target);
    Measure(state, env, [&] { event.Invoke(1); });
}

void BM_LuaEventStoredCalls(benchmark::State& state) {
    World& world = TheWorld();
    auto& env = world.lua.env;
    engine::GameObject* go = engine::GameObject::Create("Counter");
    go->SetActive(false);  // wakes once its script path is set
    auto* binding = go->AddComponent<CV::Lua::LuaBinding>();
    binding->set_LuaScriptPath("bench.Counter");
    go->SetActive(true);
    binding->Init();
    Table instance = binding->Table().Clone();
    // The module never sets n, and onValue would raise an error adding to nil. RawSet puts the
    // field on the instance itself, not on a table behind it.
    instance.RawSet("n", 0);
    LuaEvent<int> event;
    // The listener is stored as a component and a method name, unlike the runtime listeners, which
    // hold the Lua function itself.
    for (int i = 0; i < state.range(0); ++i) event.AddPersistentListener(binding, "onValue");
    Measure(state, env, [&] { event.Invoke(1); });
    // The library may call this function several times while it looks for an iteration count, and
    // the world is shared, so each call removes the object it made.
    engine::Object::DestroyImmediate(go);
}

void BM_DirectFunctionCallsOverRaw(benchmark::State& state) {
    World& world = TheWorld();
    auto& env = world.lua.env;
    Table target = env.GetTable("target");
    auto fn = target.GetFunction<void(const Table&, const int&)>("onValue");
    const int n = static_cast<int>(state.range(0));
    // Gets the same n as the bound loop, so both sides make equally many Lua calls per invoke.
    RawListeners raw(env, target, n);
    Compare(state, env, raw, [&] {
        for (int i = 0; i < n; ++i) fn(target, 1);
    });
}

void BM_LuaEventRuntimeListenersOverRaw(benchmark::State& state) {
    World& world = TheWorld();
    auto& env = world.lua.env;
    Table target = env.GetTable("target");
    LuaEvent<int> event;
    for (int i = 0; i < state.range(0); ++i) event.AddListener(target.Get<Ref>("onValue"), target);
    RawListeners raw(env, target, static_cast<int>(state.range(0)));
    Compare(state, env, raw, [&] { event.Invoke(1); });
}

void BM_LuaEventStoredCallsOverRaw(benchmark::State& state) {
    World& world = TheWorld();
    auto& env = world.lua.env;
    engine::GameObject* go = engine::GameObject::Create("Counter");
    go->SetActive(false);
    auto* binding = go->AddComponent<CV::Lua::LuaBinding>();
    binding->set_LuaScriptPath("bench.Counter");
    go->SetActive(true);
    binding->Init();
    Table instance = binding->Table().Clone();
    instance.RawSet("n", 0);
    LuaEvent<int> event;
    for (int i = 0; i < state.range(0); ++i) event.AddPersistentListener(binding, "onValue");
    {
        // The inner block ends the raw listeners, and with them their registry references, before
        // the game object is destroyed. They use the binding's own instance table, the one the
        // stored calls resolve to.
        RawListeners raw(env, instance, static_cast<int>(state.range(0)));
        Compare(state, env, raw, [&] { event.Invoke(1); });
    }
    engine::Object::DestroyImmediate(go);
}

BENCHMARK(BM_DirectFunctionCalls)->Arg(1)->Arg(8);
BENCHMARK(BM_LuaEventRuntimeListeners)->Arg(1)->Arg(8);
BENCHMARK(BM_LuaEventStoredCalls)->Arg(1)->Arg(8);
// The OverRaw cases run two batches per iteration and need manual time to report the bound one
// alone. The cases above have a single body and leave timing to the library.
BENCHMARK(BM_DirectFunctionCallsOverRaw)->Arg(1)->Arg(8)->UseManualTime();
BENCHMARK(BM_LuaEventRuntimeListenersOverRaw)->Arg(1)->Arg(8)->UseManualTime();
BENCHMARK(BM_LuaEventStoredCallsOverRaw)->Arg(1)->Arg(8)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
