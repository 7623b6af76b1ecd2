// The tracker's pass over 1,000 world sprites recoloured every frame, against a plain loop
// writing the same vertices (six per sprite after a colour update) into preallocated arrays.
// A pass where nothing is dirty allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "render/SpriteAdvancedRenderer.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;
using namespace engine::render;

// Times a rebuild pass over recoloured sprites against a hand-written vertex loop, and checks that
// a pass over unchanged sprites allocates nothing. Scene builds the sprites and two cameras and
// renders twice, so one-time growth is over before measuring starts. In the first benchmark
// Recolour makes the sprites dirty, Pass rebuilds them and PlainLoop::Run does the comparison
// work. The second calls Pass alone, relying on the render at the end of Scene's constructor to
// have consumed the last colour change.
constexpr int kSprites = 1000;

// Holds the world both benchmarks run in. The player is the first member, so it is constructed
// before the constructor body creates any engine object and destroyed after the other members.
struct Scene {
    Player player;
    Texture2D* texture = nullptr;
    Sprite* sprite = nullptr;
    Camera* cameras[2] = {};
    std::vector<CV::SpriteAdvancedRenderer*> sprites;
    ScriptableRenderContext context;
    int frame = 0;

    Scene() {
        Screen::SetResolution(1080, 1920);
        texture = Object::Create<Texture2D>(64, 64);
        sprite = Sprite::Create(texture, Rect(0, 0, 64, 64));
        for (int i = 0; i < 2; ++i) cameras[i] = GameObject::Create(i == 0 ? "Main" : "Second")->AddComponent<Camera>();
        for (int i = 0; i < kSprites; ++i) {
            GameObject* go = GameObject::Create("S");
            // Lays the sprites out in rows of 40: i = 0 lands at x -20, z 10, and i = 999 at x 19,
            // z 34.
            go->transform()->set_position({static_cast<float>(i % 40) - 20.0f, 0, 10.0f + static_cast<float>(i / 40)});
            go->AddComponent<MeshFilter>();
            go->AddComponent<MeshRenderer>();
            auto* s = go->AddComponent<CV::SpriteAdvancedRenderer>();
            s->set_sprite(sprite);
            sprites.push_back(s);
        }
        RenderPipeline::Render();
        // Leaves frame at 1 with red 0.25, so the first Recolour of a benchmark writes 0.75, a
        // real change.
        Recolour();
        RenderPipeline::Render();  // warm: pooled lists and meshes reach their size
    }
    ~Scene() {
        // The player shuts down first, while the sprite and texture still exist; then the sprite
        // goes before the texture it was created from.
        player.Shutdown();
        Object::DestroyImmediate(sprite);
        Object::DestroyImmediate(texture);
    }
    void Recolour() {
        // Alternates between two reds, 0.25 on odd frames and 0.75 on even ones, so two calls in a
        // row never set the same colour.
        const float v = (++frame % 2) ? 0.25f : 0.75f;
        for (auto* s : sprites) s->set_color({v, 1, 1, 1});
    }
    // The rebuild pass of a frame's two cameras (the second finds nothing dirty).
    void Pass() {
        CV::CameraRenderTracker::OnPreRender(context, cameras[0]);
        CV::CameraRenderTracker::OnPreRender(context, cameras[1]);
    }
};

// The same vertices written straight into preallocated arrays.
struct PlainLoop {
    std::vector<Vector3> positions;
    std::vector<Color32> colours;
    std::vector<Vector4> uvs;
    std::vector<int> indices;
    int frame = 0;
    // Sized once to 6,000 elements each, so Run only overwrites and its time holds no allocation.
    PlainLoop() : positions(kSprites * 6), colours(kSprites * 6), uvs(kSprites * 6), indices(kSprites * 6) {}
    void Run() {
        const Color32 c(Color((++frame % 2) ? 0.25f : 0.75f, 1, 1, 1));
        // Two triangles over the four corners of a quad, with corners 0 and 2 repeated. Corner 0
        // is (-0.32, -0.32) in x and z with uv (0, 0); corner 2 is (0.32, 0.32) with uv (1, 1).
        static const int kCorner[6] = {0, 1, 2, 2, 3, 0};
        for (int s = 0; s < kSprites; ++s)
            for (int k = 0; k < 6; ++k) {
                // For s = 1, k = 3 this gives i = 9 and q = 2. Vertices are not shared between
                // triangles, so each index is simply its own position.
                const int i = s * 6 + k, q = kCorner[k];
                positions[static_cast<std::size_t>(i)] = Vector3(q < 2 ? -0.32f : 0.32f, 0, q == 0 || q == 3 ? -0.32f : 0.32f);
                colours[static_cast<std::size_t>(i)] = c;
                uvs[static_cast<std::size_t>(i)] = Vector4(q < 2 ? 0.0f : 1.0f, q == 0 || q == 3 ? 0.0f : 1.0f, 0, 0);
                indices[static_cast<std::size_t>(i)] = i;
            }
    }
};

void BM_TrackerOverPlainLoop(benchmark::State& state) {
    Scene scene;
    PlainLoop plain;
    using Clock = std::chrono::steady_clock;
    Clock::duration tracker{}, loop{};
    for (auto _ : state) {
        // Recolouring stays outside the timed span; t0 is taken after it, so only the rebuild
        // counts towards the tracker.
        scene.Recolour();
        auto t0 = Clock::now();
        scene.Pass();
        auto t1 = Clock::now();
        plain.Run();
        auto t2 = Clock::now();
        tracker += t1 - t0;
        loop += t2 - t1;
        benchmark::DoNotOptimize(plain.colours.data());
    }
    // Compares totals over all iterations, not single frames. A loop total of zero ticks gives
    // ratio 0 instead of a division by zero.
    const double ratio = loop.count() > 0 ? static_cast<double>(tracker.count()) / static_cast<double>(loop.count()) : 0;
    state.counters["ratio"] = ratio;
    state.SetLabel(ratio <= 3.0 ? "within 3x of the plain loop" : "over 3x of the plain loop");
}
BENCHMARK(BM_TrackerOverPlainLoop)->Unit(benchmark::kMicrosecond);

void BM_CleanPassAllocatesNothing(benchmark::State& state) {
    Scene scene;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        scene.Pass();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs"] = static_cast<double>(allocations);
    // The sum runs over every iteration, so a single allocation in one pass is enough to fail the
    // benchmark.
    if (allocations != 0) state.SkipWithError("a pass with nothing dirty allocated");
}
BENCHMARK(BM_CleanPassAllocatesNothing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
