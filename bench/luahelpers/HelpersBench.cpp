// VectorUtility's number-based transform calls against a raw Lua C API function doing the same
// work on the same transform, and against the value-type path (t.localPosition = Vector3(...)),
// in the same run. ratio = helper / raw; vs_value = helper / value-type path (below 1 is faster).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "lua/helpers/Helpers_lua.h"

namespace {

using engine::lua::Env;
using engine::lua::Function;

// Calls per timed section, so the clock reads and the one call from C++ into Lua around a loop are
// spread over 2000 calls.
constexpr int kBatch = 2000;
constexpr const char* kRawTransform = "RawTransform";

// Payload of the "rawT" userdata. Lua owns the memory; the metatable named by kRawTransform serves
// as the type tag that luaL_checkudata tests.
struct RawTransform {
    engine::ObjRef<engine::Transform> ref;
};

// Raises a Lua error when argument 1 is not a RawTransform userdata or 2 to 4 are not numbers.
// Lua's doubles are narrowed to float, and a null from Get skips the write.
int RawSetLocalPosition(lua_State* L) {
    auto* raw = static_cast<RawTransform*>(luaL_checkudata(L, 1, kRawTransform));
    const float x = static_cast<float>(luaL_checknumber(L, 2));
    const float y = static_cast<float>(luaL_checknumber(L, 3));
    const float z = static_cast<float>(luaL_checknumber(L, 4));
    if (auto* t = raw->ref.Get()) t->set_localPosition({x, y, z});
    return 0;
}

// Hands x, y and z back as three plain Lua results, so no vector object is built for a call. The
// return value 3 tells Lua how many of the pushed values are results.
int RawGetLocalPosition(lua_State* L) {
    auto* raw = static_cast<RawTransform*>(luaL_checkudata(L, 1, kRawTransform));
    engine::Vector3 p;
    if (auto* t = raw->ref.Get()) p = t->localPosition();
    lua_pushnumber(L, p.x);
    lua_pushnumber(L, p.y);
    lua_pushnumber(L, p.z);
    return 3;
}

class Fixture {
public:
    Fixture() {
        CV::Lua::RegisterHelpersLua();
        engine::lua::BindMath(env);
        engine::lua::Binders::ApplyAll(env);
        // The value-type path the helpers stand in for.
        env.Class<engine::Transform>("engine.Transform")
            .Property("localPosition", &engine::Transform::localPosition,
                      [](engine::Transform& t, const engine::Vector3& v) { t.set_localPosition(v); });
        m_Object = engine::GameObject::Create("bench");
        lua_State* L = env.State();
        // Constructs the reference inside memory Lua allocated. luaL_newmetatable then pushes its
        // table, which puts the userdata at -2; setting the metatable and the global pops both, so
        // the stack ends as it began.
        new (lua_newuserdatauv(L, sizeof(RawTransform), 0)) RawTransform{m_Object->transform()};
        luaL_newmetatable(L, kRawTransform);
        lua_setmetatable(L, -2);
        lua_setglobal(L, "rawT");
        lua_pushcfunction(L, RawSetLocalPosition);
        lua_setglobal(L, "RawSetTLocalPosition");
        lua_pushcfunction(L, RawGetLocalPosition);
        lua_setglobal(L, "RawGetTLocalPosition");
        env.Global().Set("t", m_Object->transform());
        // The bindings above must be applied by now, since these lines index CV and engine. With
        // the short globals a loop pass pays one global lookup for its function, as the raw ones
        // do, and not a chain of table lookups.
        env.DoString(R"(
            SetTLocalPosition = CV.Utility.VectorUtility.SetTLocalPosition
            GetTLocalPosition = CV.Utility.VectorUtility.GetTLocalPosition
            Vector3 = engine.Vector3)");
    }
    // Runs before the member env is destroyed, so the Lua state still exists while the object
    // goes.
    ~Fixture() { engine::Object::DestroyImmediate(m_Object); }

    // Compiles a chunk that returns the loop function; the trailing () runs that chunk once, so
    // compiling stays out of the timing. The body is pasted in as text and may use i, n and acc.
    // With "acc = i" and n = 2000 the result is 2000.
    Function<double(int)> Loop(const std::string& body) {
        return env.Load<Function<double(int)>>(
                      "return function(n) local acc = 0 for i = 1, n do " + body + " end return acc end")();
    }
    Env env;

private:
    engine::GameObject* m_Object;
};

// CPU time of the calling thread in nanoseconds; time spent descheduled is not counted.
double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Runs the three loops back to back in each iteration, so a drift in machine speed touches them
// alike. Only the helper's time goes to the library; the other two appear as counters.
void Compare(benchmark::State& state, Function<double(int)>& raw, Function<double(int)>& helper,
             Function<double(int)>& value) {
    double rawNs = 0, helperNs = 0, valueNs = 0;
    for (auto _ : state) {
        const double t0 = CpuNs();
        benchmark::DoNotOptimize(raw(kBatch));
        const double t1 = CpuNs();
        benchmark::DoNotOptimize(helper(kBatch));
        const double t2 = CpuNs();
        benchmark::DoNotOptimize(value(kBatch));
        const double t3 = CpuNs();
        rawNs += t1 - t0;
        helperNs += t2 - t1;
        valueNs += t3 - t2;
        state.SetIterationTime((t2 - t1) * 1e-9);
    }
    // Ten iterations make 20,000 calls, so a helper total of 1,000,000 ns is reported as 50 ns.
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["raw_ns"] = rawNs / calls;
    state.counters["helper_ns"] = helperNs / calls;
    state.counters["value_ns"] = valueNs / calls;
    state.counters["ratio"] = helperNs / rawNs;
    state.counters["vs_value"] = helperNs / valueNs;
}

void BM_SetTLocalPosition(benchmark::State& state) {
    // Declared before the loops, so the Lua functions are released before the Env they came from.
    Fixture f;
    auto raw = f.Loop("RawSetTLocalPosition(rawT, i, 2, 3) acc = i");
    auto helper = f.Loop("SetTLocalPosition(t, i, 2, 3) acc = i");
    auto value = f.Loop("t.localPosition = Vector3(i, 2, 3) acc = i");
    Compare(state, raw, helper, value);
}

void BM_GetTLocalPosition(benchmark::State& state) {
    Fixture f;
    // Summing into acc, which the loop returns, puts the three components to use in each variant.
    auto raw = f.Loop("local x, y, z = RawGetTLocalPosition(rawT) acc = acc + x + y + z");
    auto helper = f.Loop("local x, y, z = GetTLocalPosition(t) acc = acc + x + y + z");
    auto value = f.Loop("local p = t.localPosition acc = acc + p.x + p.y + p.z");
    Compare(state, raw, helper, value);
}

BENCHMARK(BM_SetTLocalPosition)->UseManualTime();
BENCHMARK(BM_GetTLocalPosition)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
