// The binding layer against the raw Lua C API doing the same work, in the same run.
// Each benchmark alternates a raw batch and a bound batch and reports ratio = bound / raw.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/lua/Env.h"

namespace {

using engine::lua::Env;
using engine::lua::Function;

// Calls per batch. It is passed to the Lua loops as n and used again as the divisor in Compare, so
// every body must make exactly this many calls.
constexpr int kBatch = 2000;

struct Point {
    int value = 3;
    int Get() const { return value; }
};
// Methods only: the raw form indexes a methods table directly.
struct Tag {
    int value = 4;
    int Get() const { return value; }
};

// ---- the raw C API versions ------------------------------------------------------------

int RawAdd(lua_State* L) {
    lua_Integer a = luaL_checkinteger(L, 1);
    lua_Integer b = luaL_checkinteger(L, 2);
    lua_pushinteger(L, a + b);
    return 1;
}

// Registry names of the raw metatables. luaL_checkudata identifies a userdata by them, so each
// type needs its own.
constexpr const char* kRawPoint = "RawPoint";
constexpr const char* kRawTag = "RawTag";

int RawGet(lua_State* L) {
    // Raises a Lua error unless argument 1 is a userdata with this metatable, which is what makes
    // the cast valid.
    auto* p = static_cast<Point*>(luaL_checkudata(L, 1, kRawPoint));
    lua_pushinteger(L, p->Get());
    return 1;
}

int RawTagGet(lua_State* L) {
    auto* t = static_cast<Tag*>(luaL_checkudata(L, 1, kRawTag));
    lua_pushinteger(L, t->Get());
    return 1;
}

// Serves rawPoint.value and rawPoint:Get(). The field name is compared first, then the key is
// looked up in the methods table held as upvalue 1. A method lookup therefore pays for the string
// comparison too, and an unknown key gives nil.
int RawIndex(lua_State* L) {
    auto* p = static_cast<Point*>(luaL_checkudata(L, 1, kRawPoint));
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "value") == 0) {
        lua_pushinteger(L, p->value);
        return 1;
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

// Receives the userdata, the key and the new value in slots 1 to 3. Any key but "value" raises a
// Lua error.
int RawNewIndex(lua_State* L) {
    auto* p = static_cast<Point*>(luaL_checkudata(L, 1, kRawPoint));
    const char* key = lua_tostring(L, 2);
    if (!key || std::strcmp(key, "value") != 0) return luaL_error(L, "no field '%s'", key ? key : "?");
    p->value = static_cast<int>(luaL_checkinteger(L, 3));
    return 0;
}

// Userdata the way a hand-written binding makes them: a methods table as __index, or
// an __index function that serves the fields and falls back to the methods.
void PushRawPoint(lua_State* L) {
    // Lua owns the memory, and the object is constructed in place. Point has nothing to destroy,
    // so the metatable needs no __gc.
    new (lua_newuserdatauv(L, sizeof(Point), 0)) Point();
    // Pushes the metatable whether it is new or already registered, but returns true only when
    // new. The table is filled once per state, and lua_setmetatable finds it on top either way.
    if (luaL_newmetatable(L, kRawPoint)) {
        lua_newtable(L);
        lua_pushcfunction(L, RawGet);
        lua_setfield(L, -2, "Get");
        // Takes the methods table off the stack as the closure's upvalue, leaving the closure
        // above the metatable for the next line.
        lua_pushcclosure(L, RawIndex, 1);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, RawNewIndex);
        lua_setfield(L, -2, "__newindex");
    }
    lua_setmetatable(L, -2);
}

void PushRawTag(lua_State* L) {
    new (lua_newuserdatauv(L, sizeof(Tag), 0)) Tag();
    if (luaL_newmetatable(L, kRawTag)) {
        lua_newtable(L);
        lua_pushcfunction(L, RawTagGet);
        lua_setfield(L, -2, "Get");
        // The methods table itself becomes __index, so Lua finds "Get" without calling into C.
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

struct Emitter {
    engine::Event<int> OnValue;
};

// A fresh Lua state for one benchmark, with matching raw and bound globals that the loop bodies
// name. The benchmarks declare it first, so it outlives the functions they take from it.
class Fixture {
public:
    Fixture() {
        env.Class<Point>("Bench.Point")
            .Constructor<>()
            .Method("Get", &Point::Get)
            .Field("value", &Point::value)
            .Function("Add", [](int a, int b) { return a + b; });
        env.Class<Tag>("Bench.Tag").Constructor<>().Method("Get", &Tag::Get);
        env.Class<Emitter>("Bench.Emitter").Event("OnValue", &Emitter::OnValue);
        lua_State* L = env.State();
        lua_pushcfunction(L, RawAdd);
        lua_setglobal(L, "RawAdd");
        PushRawPoint(L);
        lua_setglobal(L, "rawPoint");
        PushRawTag(L);
        lua_setglobal(L, "rawTag");
        // BoundAdd is stored as a global so that a loop reaches it with one global lookup, the
        // same as RawAdd.
        env.DoString("boundPoint = Bench.Point() boundTag = Bench.Tag() BoundAdd = Bench.Point.Add");
    }
    // Builds a chunk that returns a function, and the final call runs the chunk to get that
    // function. The body can use i and should update acc: "acc = acc + RawAdd(i, 2)" with n = 3
    // returns 3 + 4 + 5 = 12. The whole loop runs inside Lua, so one batch crosses from C++ just
    // once.
    Function<int(int)> Loop(const std::string& body) {
        return env.Load<Function<int(int)>>(
                      "return function(n) local acc = 0 for i = 1, n do " + body + " end return acc end")();
    }
    Env env;
};

// The thread's own CPU time: on a loaded machine wall time mostly measures waiting.
double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Runs both sides back to back in each iteration, so a slow spell of the machine tends to hit both
// and the ratio stays steadier than either time. Only the bound side is reported as iteration
// time.
template <typename RawFn, typename BoundFn>
void Compare(benchmark::State& state, RawFn&& raw, BoundFn&& bound) {
    double rawNs = 0;
    double boundNs = 0;
    for (auto _ : state) {
        const double t0 = CpuNs();
        raw();
        const double t1 = CpuNs();
        bound();
        const double t2 = CpuNs();
        rawNs += t1 - t0;
        double b = t2 - t1;
        boundNs += b;
        state.SetIterationTime(b * 1e-9);
    }
    double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["raw_ns"] = rawNs / calls;
    state.counters["bound_ns"] = boundNs / calls;
    state.counters["ratio"] = boundNs / rawNs;
}

void BM_LuaCallsStaticFunction(benchmark::State& state) {
    Fixture f;
    auto raw = f.Loop("acc = acc + RawAdd(i, 2)");
    auto bound = f.Loop("acc = acc + BoundAdd(i, 2)");
    Compare(state, [&] { benchmark::DoNotOptimize(raw(kBatch)); }, [&] { benchmark::DoNotOptimize(bound(kBatch)); });
}

// Tag has no fields, so the raw side resolves the method through a plain table.
void BM_LuaCallsMethodOnUserdata(benchmark::State& state) {
    Fixture f;
    auto raw = f.Loop("acc = acc + rawTag:Get()");
    auto bound = f.Loop("acc = acc + boundTag:Get()");
    Compare(state, [&] { benchmark::DoNotOptimize(raw(kBatch)); }, [&] { benchmark::DoNotOptimize(bound(kBatch)); });
}

// Point has a field, so on the raw side every method lookup goes through the RawIndex function.
void BM_LuaCallsMethodOnUserdataWithFields(benchmark::State& state) {
    Fixture f;
    auto raw = f.Loop("acc = acc + rawPoint:Get()");
    auto bound = f.Loop("acc = acc + boundPoint:Get()");
    Compare(state, [&] { benchmark::DoNotOptimize(raw(kBatch)); }, [&] { benchmark::DoNotOptimize(bound(kBatch)); });
}

void BM_LuaReadsProperty(benchmark::State& state) {
    Fixture f;
    auto raw = f.Loop("acc = acc + rawPoint.value");
    auto bound = f.Loop("acc = acc + boundPoint.value");
    Compare(state, [&] { benchmark::DoNotOptimize(raw(kBatch)); }, [&] { benchmark::DoNotOptimize(bound(kBatch)); });
}

void BM_LuaSetsProperty(benchmark::State& state) {
    Fixture f;
    // The second assignment only gives the loop a result. It costs the same on both sides.
    auto raw = f.Loop("rawPoint.value = i acc = i");
    auto bound = f.Loop("boundPoint.value = i acc = i");
    Compare(state, [&] { benchmark::DoNotOptimize(raw(kBatch)); }, [&] { benchmark::DoNotOptimize(bound(kBatch)); });
}

// Message handler for lua_pcall: replaces the error message with one that carries a traceback.
// Level 1 leaves the handler itself out of the trace.
int RawTraceback(lua_State* L) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

void BM_CppCallsLuaFunction(benchmark::State& state) {
    Fixture f;
    f.env.DoString("function add(a, b) return a + b end");
    lua_State* L = f.env.State();
    lua_getglobal(L, "add");
    // Pops the function and keeps it in the registry under an integer key until luaL_unref.
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    auto add = f.env.GetFunction<int(int, int)>("add");
    auto raw = [&] {
        lua_Integer acc = 0;
        for (int i = 0; i < kBatch; ++i) {
            // The handler goes to base + 1, with the function and its arguments above it.
            // lua_pcall leaves one result or one error message, and lua_settop drops that and the
            // handler. Without the reset each call would leave two slots behind, 4000 in a batch.
            int base = lua_gettop(L);
            lua_pushcfunction(L, RawTraceback);
            lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
            lua_pushinteger(L, i);
            lua_pushinteger(L, 2);
            if (lua_pcall(L, 2, 1, base + 1) == LUA_OK) acc += lua_tointeger(L, -1);
            lua_settop(L, base);
        }
        benchmark::DoNotOptimize(acc);
    };
    auto bound = [&] {
        int acc = 0;
        for (int i = 0; i < kBatch; ++i) acc += add(i, 2);
        benchmark::DoNotOptimize(acc);
    };
    Compare(state, raw, bound);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

// An allocating script over 100,000 frames: the frame loop's paced collection (Env::Tick
// each frame) against Lua's own automatic collector alone, on the same script in the same run.
// Peak and mean heap are sampled after every frame.
void BM_FrameCollectionHeap(benchmark::State& state) {
    // Each frame makes 40 small tables with a string in each. keep holds the latest 64 frames:
    // frame 64 takes the slot of frame 0, whose tables become garbage. The live data thus levels
    // off while allocation goes on.
    const char* script = R"(
        keep = {}
        function frame(n)
            local t = {}
            for i = 1, 40 do t[i] = { n, i, tostring(i) } end
            keep[n % 64] = t
        end
    )";
    constexpr int kFrames = 100000;
    struct Run {
        double seconds = 0, peakKb = 0, meanKb = 0;
    };
    // Each run gets its own Env, so neither starts with the other's heap.
    auto run = [&](bool tick) {
        Env env;
        env.DoString(script);
        auto frame = env.GetFunction<void(int)>("frame");
        lua_State* L = env.State();
        Run r;
        auto t0 = std::chrono::steady_clock::now();
        double sum = 0;
        for (int n = 0; n < kFrames; ++n) {
            frame(n);
            if (tick) env.Tick();
            // Heap size in whole KiB, taken after the tick, so a paced sample already includes
            // that frame's collection work.
            double kb = lua_gc(L, LUA_GCCOUNT);
            sum += kb;
            if (kb > r.peakKb) r.peakKb = kb;
        }
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.meanKb = sum / kFrames;
        return r;
    };
    Run paced, automatic;
    for (auto _ : state) {
        automatic = run(false);
        paced = run(true);
        // The paced run's wall time is the iteration time; the automatic run appears only in the
        // ratios.
        state.SetIterationTime(paced.seconds);
    }
    state.counters["paced_peak_kb"] = paced.peakKb;
    state.counters["auto_peak_kb"] = automatic.peakKb;
    state.counters["peak_ratio"] = paced.peakKb / automatic.peakKb;
    state.counters["mean_ratio"] = paced.meanKb / automatic.meanKb;
    state.counters["time_ratio"] = paced.seconds / automatic.seconds;
}

// A C++ engine::Event with Lua functions as listeners, invoked from C++, against the raw C API
// calling the same functions out of the registry the same way (traceback handler, pcall).
void BM_EventFiredToLuaListeners(benchmark::State& state) {
    Fixture f;
    const int listeners = static_cast<int>(state.range(0));
    auto emitter = std::make_shared<Emitter>();
    // Lua adds its listeners to this emitter by name, and the bound side fires it from C++.
    f.env.Global().Set("emitter", emitter);
    f.env.DoString("total = 0 listeners = {}");
    lua_State* L = f.env.State();
    std::vector<int> refs;
    for (int i = 0; i < listeners; ++i) {
        // Each turn creates a new closure and puts it both in the event and in the listeners
        // table, so the raw side can call the very same functions.
        f.env.DoString("local f = function(v) total = total + v end emitter.OnValue:Add(f) listeners[#listeners + 1] = f");
        lua_getglobal(L, "listeners");
        // Lua counts from 1, hence i + 1. luaL_ref pops the function and the lua_pop after it
        // removes the listeners table, so the stack ends where it began.
        lua_rawgeti(L, -1, i + 1);
        refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        lua_pop(L, 1);
    }
    auto raw = [&] {
        for (int n = 0; n < kBatch; ++n) {
            for (int ref : refs) {
                const int base = lua_gettop(L);
                lua_pushcfunction(L, RawTraceback);
                lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
                lua_pushinteger(L, 1);
                // A failing call would make the raw time meaningless, so the program stops.
                if (lua_pcall(L, 1, 0, base + 1) != LUA_OK) std::abort();
                lua_settop(L, base);
            }
        }
    };
    auto bound = [&] {
        // One Invoke reaches all listeners, so the per-call figures cover 8 Lua calls when the
        // argument is 8.
        for (int n = 0; n < kBatch; ++n) emitter->OnValue.Invoke(1);
    };
    Compare(state, raw, bound);
    for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

BENCHMARK(BM_LuaCallsStaticFunction)->UseManualTime();
BENCHMARK(BM_LuaCallsMethodOnUserdata)->UseManualTime();
BENCHMARK(BM_LuaCallsMethodOnUserdataWithFields)->UseManualTime();
BENCHMARK(BM_LuaReadsProperty)->UseManualTime();
BENCHMARK(BM_LuaSetsProperty)->UseManualTime();
BENCHMARK(BM_CppCallsLuaFunction)->UseManualTime();
BENCHMARK(BM_EventFiredToLuaListeners)->Arg(1)->Arg(8)->UseManualTime();
// One iteration is enough, as it already runs 100,000 frames twice.
BENCHMARK(BM_FrameCollectionHeap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
