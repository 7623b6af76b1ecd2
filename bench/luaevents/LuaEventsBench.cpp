// A button click through LuaButtonEventHandler and a scroll view change through
// LuaScrollRectEventHandler, each to a stored call of a binding's Lua method, run in
// alternating batches beside calling the same Lua function from C++ with Function<>.
// The counter "ratio" is adapter time over direct time (thread CPU time).
#include <benchmark/benchmark.h>

#include <ctime>

#include "support/BenchLuaWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaSystem.h"
#include "luabind/BindingTypes.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingPool.h"
#include "luaui/events/LuaEventHandlers.h"

namespace {

using engine::lua::Table;
using namespace CV::UILuaEvents;

const char* kModule = R"(
local Panel = {}
Panel.__index = Panel
function Panel:onClick() self.n = self.n + 1 end
function Panel:onScroll(v) self.n = self.n + v.y end
return Panel
)";

using World = bench_support::BenchLuaWorld;

World& TheWorld() {
    static World* s_World = new World("bench.Panel", kModule, [](engine::lua::Env& env) {
        RegisterUILuaEventTypes();
        RegisterUILuaEventLua();
        engine::lua::BindMath(env);
    });
    return *s_World;
}

// A panel object with its Lua binding awake; the instance table counts the calls.
struct Panel {
    Panel() {
        go = engine::GameObject::Create<engine::ui::RectTransform>("Panel");
        go->SetActive(false);  // wakes once its script path is set
        binding = go->AddComponent<CV::Lua::LuaBinding>();
        binding->set_LuaScriptPath("bench.Panel");
        go->SetActive(true);
        binding->Init();
        Table instance = binding->Table().Clone();
        instance.RawSet("n", 0);
    }
    ~Panel() { engine::Object::DestroyImmediate(go); }
    engine::GameObject* go;
    CV::Lua::LuaBinding* binding;
};

double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

template <typename Direct, typename Adapted>
void Compare(benchmark::State& state, Direct&& direct, Adapted&& adapted) {
    constexpr int kBatch = 500;
    direct();
    adapted();  // the first invoke resolves the stored call
    double directNs = 0, adaptedNs = 0;
    for (auto _ : state) {
        const double t0 = CpuNs();
        for (int i = 0; i < kBatch; ++i) direct();
        const double t1 = CpuNs();
        for (int i = 0; i < kBatch; ++i) adapted();
        const double t2 = CpuNs();
        directNs += t1 - t0;
        adaptedNs += t2 - t1;
        state.SetIterationTime((t2 - t1) * 1e-9);
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["direct_ns"] = directNs / calls;
    state.counters["adapter_ns"] = adaptedNs / calls;
    state.counters["ratio"] = adaptedNs / directNs;
}

void BM_ButtonClickOverDirectCall(benchmark::State& state) {
    TheWorld();
    Panel panel;
    auto* adapter = panel.go->AddComponent<LuaButtonEventHandler>();
    adapter->OnClick()->AddPersistentListener(panel.binding, "onClick");
    auto* button = adapter->Button();
    Table instance = panel.binding->Table().Clone();
    auto fn = instance.GetFunction<void(const Table&)>("onClick");
    Compare(state, [&] { fn(instance); }, [&] { button->onClick().Invoke(); });
}

void BM_ScrollChangeOverDirectCall(benchmark::State& state) {
    TheWorld();
    Panel panel;
    auto* adapter = panel.go->AddComponent<LuaScrollRectEventHandler>();
    adapter->OnValueChanged()->AddPersistentListener(panel.binding, "onScroll");
    auto* view = adapter->ScrollRect();
    Table instance = panel.binding->Table().Clone();
    auto fn = instance.GetFunction<void(const Table&, const engine::Vector2&)>("onScroll");
    const engine::Vector2 position(0, 0.5f);
    Compare(state, [&] { fn(instance, position); }, [&] { view->onValueChanged().Invoke(position); });
}

BENCHMARK(BM_ButtonClickOverDirectCall)->UseManualTime();
BENCHMARK(BM_ScrollChangeOverDirectCall)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
