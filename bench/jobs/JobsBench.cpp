// ParallelFor over 1,000,000 items against a hand-split std::thread loop doing the same work,
// alternated in one run; ratio = baseline time / job-system time (at least 0.8 is the goal).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/jobs/JobSystem.h"

namespace {

constexpr int kItems = 1000000;
// Items per batch: 1,000,000 items cut this way make 244 full batches and one of 576.
constexpr int kBatch = 4096;

using Clock = std::chrono::steady_clock;

// Depends on its argument alone, so both loops can be compared for exact equality afterwards.
inline float Work(float x) { return std::sqrt(x) * 0.5f + std::sin(x); }

// The chunk size is rounded up so that no item is left over, and the last end is clamped. With 3
// threads a chunk is 333,334 items and the last thread gets 333,332. Starting and joining the
// threads is part of the time measured.
void HandSplit(const std::vector<float>& in, std::vector<float>& out, int threads) {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    int chunk = (kItems + threads - 1) / threads;
    for (int t = 0; t < threads; ++t) {
        int begin = t * chunk, end = std::min(kItems, begin + chunk);
        // begin and end are copied because they go out of scope with this turn of the loop. The
        // vectors outlive the threads thanks to the joins below, and the ranges don't overlap, so
        // no lock is needed.
        pool.emplace_back([&in, &out, begin, end] {
            for (int i = begin; i < end; ++i) out[static_cast<std::size_t>(i)] = Work(in[static_cast<std::size_t>(i)]);
        });
    }
    for (auto& t : pool) t.join();
}

void BM_ParallelForMillion(benchmark::State& state) {
    std::vector<float> in(kItems), out(kItems), expected(kItems);
    for (int i = 0; i < kItems; ++i) in[static_cast<std::size_t>(i)] = static_cast<float>(i % 1000) * 0.01f;
    // hardware_concurrency may return 0 when the count is unknown; one thread is used then.
    unsigned cores = std::thread::hardware_concurrency();
    int threads = cores == 0 ? 1 : static_cast<int>(cores);
    // Stops a job system that may already be running, so that the worker count chosen here
    // applies. With 8 cores that is 7 workers.
    engine::jobs::JobSystem::Shutdown();
    engine::jobs::JobSystem::Start(threads > 1 ? threads - 1 : 1);  // the waiting main thread makes up the last one

    double jobSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        // Wall time, not CPU time, because the work is spread over several threads and elapsed
        // time is what the split improves.
        auto t0 = Clock::now();
        engine::jobs::ParallelFor(kItems, kBatch, [&](int i) { out[static_cast<std::size_t>(i)] = Work(in[static_cast<std::size_t>(i)]); })
            .Complete();
        auto t1 = Clock::now();
        HandSplit(in, expected, threads);
        auto t2 = Clock::now();
        double ours = std::chrono::duration<double>(t1 - t0).count();
        jobSeconds += ours;
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(ours);
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(expected.data());
    }
    // Checks the results of the last round, outside the timed part.
    if (out != expected) state.SkipWithError("the two loops disagree");
    state.counters["ratio"] = baselineSeconds / jobSeconds;
    state.counters["threads"] = threads;
    state.SetLabel("ratio = hand-split std::thread time / ParallelFor time");
    engine::jobs::JobSystem::Shutdown();
}
BENCHMARK(BM_ParallelForMillion)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
