// One frame of the client on the sample content through the real frame loop, once the
// scripts run and the loading panel idles. Beside it, in the same run, the same frames each
// followed by a forced Lua collection step (what a frame cost when every one collected).
// `lua_cycles_per_frame` counts finished Lua collection cycles: an idle frame runs none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Host.h"
#include "engine/lua/Env.h"
#include "lua/LuaSystem.h"

namespace {

namespace fs = std::filesystem;
constexpr double kDt = 1.0 / 60;
constexpr int kBatch = 200;

char s_DataFolder[4096];  // trivial, so still there when the exit handlers run

struct Running {
    Running() {
        std::string pattern = (fs::temp_directory_path() / "client_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        data = pattern;
        // The client stays up to the end of the process; its data folder goes then.
        std::snprintf(s_DataFolder, sizeof s_DataFolder, "%s", pattern.c_str());
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(s_DataFolder, ec);
        });
        app::Options options;
        options.content = CV_SAMPLE_CONTENT;
        options.data = data;
        options.dt = kDt;
        if (!client.Start(options)) std::abort();
        for (int i = 0; i < 120 && !CV::Lua::LuaManager::luaSystem(); ++i) client.RunFrame(kDt);
        if (!CV::Lua::LuaManager::luaSystem()) std::abort();
        client.RunFrame(kDt);
        env = CV::Lua::LuaManager::luaSystem()->luaEnv();
        // A finalizer that counts finished cycles and re-arms itself.
        env->DoString(R"(
            __bench_cycles = 0
            local function arm() setmetatable({}, { __gc = function() __bench_cycles = __bench_cycles + 1 arm() end }) end
            arm()
        )", "bench");
        Settle();
    }
    ~Running() {
        client.Stop();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void Settle() {
        for (int i = 0; i < 600; ++i) client.RunFrame(kDt);
    }
    int Cycles() { return env->Global().Get<int>("__bench_cycles"); }

    fs::path data;
    app::Client client;
    engine::lua::Env* env = nullptr;
};

void BM_ClientIdleFrame(benchmark::State& state) {
    static Running* running = new Running();  // the client's statics outlive one start
    Running& r = *running;
    lua_State* L = r.env->State();
    using Clock = std::chrono::steady_clock;
    double frameNs = 0, anchorNs = 0;
    long long cycles = 0;
    for (auto _ : state) {
        const int before = r.Cycles();
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) r.client.RunFrame(kDt);
        auto t1 = Clock::now();
        cycles += r.Cycles() - before;
        for (int i = 0; i < kBatch; ++i) {
            r.client.RunFrame(kDt);
            lua_gc(L, LUA_GCSTEP, 0);
        }
        auto t2 = Clock::now();
        const double frame = std::chrono::duration<double, std::nano>(t1 - t0).count();
        frameNs += frame;
        anchorNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(frame * 1e-9);
    }
    const double frames = static_cast<double>(state.iterations()) * kBatch;
    state.counters["frame_us"] = frameNs / frames / 1000;
    state.counters["stepped_frame_us"] = anchorNs / frames / 1000;
    state.counters["ratio"] = frameNs / anchorNs;
    state.counters["lua_cycles_per_frame"] = static_cast<double>(cycles) / frames;
    state.counters["lua_heap_kb"] = lua_gc(L, LUA_GCCOUNT);
}
BENCHMARK(BM_ClientIdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
