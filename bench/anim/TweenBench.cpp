// Per-frame cost of 10,000 running tweens (half floats, half vectors, the ten eases mixed,
// endless yoyo loops) against a plain loop moving the same values with the same eases.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/anim/Tweens.h"
#include "engine/core/Player.h"

namespace {

using namespace engine;
using namespace engine::anim;

constexpr int kCount = 10000;
constexpr float kDt = 1.0f / 60;
constexpr int kEases = 10;

// Thirteen lengths from 0.5 to 3.5 seconds: i = 14 gives 0.5 + 1 * 0.25 = 0.75. As 13 and the ten
// eases share no factor, a pair of length and ease repeats only after 130 indices.
float DurationOf(int i) { return 0.5f + static_cast<float>(i % 13) * 0.25f; }
Ease EaseOf(int i) { return static_cast<Ease>(i % kEases); }

void BM_Tweens10000(benchmark::State& state) {
    Player player;
    // Sized once up front, because the getters and setters below keep raw pointers to the
    // elements; growing either vector would leave them dangling.
    std::vector<float> floats(kCount / 2, 0.0f);
    std::vector<Vector3> vectors(kCount / 2);
    TweenManager& manager = TweenManager::Current();
    for (int i = 0; i < kCount / 2; ++i) {
        float* f = &floats[i];
        Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 10.0f, DurationOf(i))
            ->SetEase(EaseOf(i))
            ->SetLoops(-1, LoopType::Yoyo);
        Vector3* v = &vectors[i];
        Tweens::To([v] { return *v; }, [v](const Vector3& x) { *v = x; }, Vector3(1, 2, 3), DurationOf(i + 1))
            ->SetEase(EaseOf(i + 1))
            ->SetLoops(-1, LoopType::Yoyo);
    }
    // The tweens are created before the loop, so only Update is timed. Their state carries over,
    // which makes each iteration the next frame of the same motion.
    for (auto _ : state) {
        manager.Update(kDt, kDt);
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(vectors.data());
    }
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
    state.SetLabel("one frame of the tween manager");
    player.Shutdown();
}
BENCHMARK(BM_Tweens10000)->Unit(benchmark::kMicrosecond);

// The same motion written out by hand: elapsed time, yoyo loop, ease, lerp, store.
struct Plain {
    // A double, so that adding a sixtieth of a second over very many frames loses little
    // precision.
    double elapsed = 0;
    float duration;
    Ease ease;
};

template <typename T>
void Advance(Plain& p, const T& start, const T& end, T& out) {
    p.elapsed += kDt;
    // whole counts finished passes. With a duration of 0.5 and 0.6 elapsed, whole is 1 and f is
    // 0.1 / 0.5 = 0.2; the pass is odd and runs backwards, so f becomes 0.8.
    const double whole = std::floor(p.elapsed / p.duration);
    float f = static_cast<float>((p.elapsed - whole * p.duration) / p.duration);
    if (static_cast<long long>(whole) & 1) f = 1.0f - f;
    out = start + (end - start) * Evaluate(p.ease, f);
}

void BM_PlainLoop10000(benchmark::State& state) {
    std::vector<float> floats(kCount / 2, 0.0f);
    std::vector<Vector3> vectors(kCount / 2);
    std::vector<Plain> floatState, vectorState;
    for (int i = 0; i < kCount / 2; ++i) {
        floatState.push_back({0, DurationOf(i), EaseOf(i)});
        vectorState.push_back({0, DurationOf(i + 1), EaseOf(i + 1)});
    }
    const Vector3 end(1, 2, 3);
    for (auto _ : state) {
        // Each turn moves one float and one vector, 10,000 values a frame, with the same index
        // shift for vectors as in the tween benchmark.
        for (int i = 0; i < kCount / 2; ++i) {
            Advance(floatState[i], 0.0f, 10.0f, floats[i]);
            Advance(vectorState[i], Vector3(), end, vectors[i]);
        }
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(vectors.data());
    }
    state.counters["values"] = kCount;
    state.SetLabel("baseline: the same eases in a plain loop");
}
BENCHMARK(BM_PlainLoop10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
