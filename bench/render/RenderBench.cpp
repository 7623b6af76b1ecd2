// A frame's draw-list build for 10,000 renderers and two cameras against a plain loop over
// the same data: the same world boxes, the same frustum tests, the same records written into
// preallocated arrays. A frame where nothing changed allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;
using namespace engine::render;

constexpr int kRenderers = 10000;

// One world shared by the three benchmarks below. The mesh and material are owned here and used by
// all 10,000 renderers, so they must outlive the player's shutdown.
struct Scene {
    Player player;
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Camera* cameras[2] = {};

    Scene() {
        Screen::SetResolution(1080, 1920);
        mesh = Object::Create<Mesh>(std::string("Cube"));
        std::vector<Vector3> v;
        // The three low bits of i pick the sign on x, y and z: i = 5 (binary 101) gives (0.5,
        // -0.5, 0.5). The eight values yield the corners of a unit cube centred on the origin.
        for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        mesh->set_vertices(v);
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        material = Object::Create<Material>(std::string("Unlit/Color"));
        for (int i = 0; i < 2; ++i) {
            GameObject* go = GameObject::Create(i == 0 ? "Main" : "Second");
            cameras[i] = go->AddComponent<Camera>();
            cameras[i]->set_depth(static_cast<float>(i));
            // -1 has every bit set and so admits all layers. 0b0011 admits layers 0 and 1 only; as
            // layers are dealt out as i % 4, the second camera loses half the renderers to its
            // mask alone.
            cameras[i]->set_cullingMask(i == 0 ? -1 : 0b0011);
            cameras[i]->set_farClipPlane(200);
        }
        // A grid in front of the cameras, wide enough that about a third falls outside.
        for (int i = 0; i < kRenderers; ++i) {
            GameObject* go = GameObject::Create("R");
            go->set_layer(i % 4);
            // Integer division spreads i over 100 columns, 10 rows and 10 depths: i = 1234 lands
            // at x = -16, y = -3, z = 20. Depth ends at 100, well short of the far plane distance
            // of 200.
            go->transform()->set_position({static_cast<float>(i % 100) - 50.0f, static_cast<float>((i / 100) % 10) - 5.0f,
                                           10.0f + static_cast<float>(i / 1000) * 10.0f});
            go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
            go->AddComponent<MeshRenderer>()->set_sharedMaterial(material);
        }
        RenderPipeline::Render();  // warm: lists reach their size
    }
    ~Scene() {
        player.Shutdown();
        Object::DestroyImmediate(mesh);
        Object::DestroyImmediate(material);
    }
};

// What the plain loop keeps per renderer: its box in its own space, its matrix, and the
// record it writes for a camera that sees it (the same record the pipeline writes).
struct Source {
    Matrix4x4 matrix;
    Bounds local;
    int layer;
    DrawEntry record;
};

// Axis-aligned box around a transformed box, without visiting its eight corners. Each world
// half-size sums the local half-sizes weighted by the absolute values of one matrix row; without
// fabs, negative entries would cancel part of the size. A quarter turn about z takes extents (1,
// 2, 3) to (2, 1, 3). The centre goes through the matrix as a point, so translation counts there
// and not in the extents.
Bounds WorldBox(const Matrix4x4& m, const Bounds& local) {
    const Vector3 e = local.extents();
    auto axis = [&](int r) { return std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z; };
    const Vector3 ext(axis(0), axis(1), axis(2));
    Bounds b;
    b.set_center(m.MultiplyPoint3x4(local.center()));
    b.set_extents(ext);
    return b;
}

// Takes a snapshot of the scene once, then Run repeats the culling on it. Later changes to
// transforms, cameras, masks or enabled renderers are not picked up, so build it after the scene
// is complete.
struct PlainLoop {
    std::vector<Source> sources;
    std::vector<Bounds> boxes;
    std::vector<DrawEntry> records[2];
    std::size_t counts[2] = {};
    Plane planes[2][6];
    int masks[2];

    explicit PlainLoop(Scene& scene) {
        for (Renderer* r : Renderer::enabledRenderers()) {
            DrawEntry e;
            e.renderer = r;
            e.mesh = r->drawMesh();
            e.material = r->sharedMaterial();
            e.matrix = r->drawMatrix();
            e.layer = r->gameObject()->layer();
            e.sortingLayerID = r->sortingLayerID();
            e.sortingOrder = r->sortingOrder();
            // The values follow the field order of Source. The mesh is dereferenced for its
            // bounds, so each enabled renderer must have one.
            sources.push_back({r->drawMatrix(), r->drawMesh()->bounds(), e.layer, e});
        }
        boxes.resize(sources.size());
        for (int c = 0; c < 2; ++c) {
            // Sized for the case where every renderer passes, so Run writes by index and never
            // grows the array. Only the first counts[c] records belong to the latest run; those
            // after them are leftovers.
            records[c].resize(sources.size());
            scene.cameras[c]->CalculateFrustumPlanes(planes[c]);
            masks[c] = scene.cameras[c]->cullingMask();
        }
    }
    void Run() {
        // A world box does not depend on the camera, so it is computed once and tested against
        // both frustums.
        for (std::size_t i = 0; i < sources.size(); ++i) boxes[i] = WorldBox(sources[i].matrix, sources[i].local);
        for (int c = 0; c < 2; ++c) {
            std::size_t n = 0;
            for (std::size_t i = 0; i < sources.size(); ++i) {
                const Source& s = sources[i];
                // The cheap mask test comes first and spares the six-plane test: for layer 2,
                // 0b0011 & (1 << 2) is 0, so the second camera skips it at once.
                if (!(masks[c] & (1 << s.layer)) || !GeometryUtility::TestPlanesAABB(planes[c], boxes[i])) continue;
                records[c][n] = s.record;
                // Set after the record is copied, since the copy overwrites the whole sort key.
                // The number is the position among the visible records, not the index of the
                // source.
                records[c][n].sortKey.sequence = static_cast<std::uint32_t>(n);
                ++n;
            }
            counts[c] = n;
        }
    }
};

void BM_DrawListBuild10000(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        RenderPipeline::Render();
        benchmark::DoNotOptimize(scene.cameras[0]->drawList().data());
    }
    // Allocations are taken from one extra frame after the timed loop, so reading the counter adds
    // nothing to the measured time. By then the lists have been built at least once for this same
    // scene.
    const std::size_t before = bench::AllocationCount();
    RenderPipeline::Render();
    const std::size_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations);
    state.counters["drawn_main"] = static_cast<double>(scene.cameras[0]->drawList().size());
    state.counters["drawn_second"] = static_cast<double>(scene.cameras[1]->drawList().size());
    if (allocations != 0) state.SkipWithError("an unchanged frame allocated");
}
BENCHMARK(BM_DrawListBuild10000)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop10000(benchmark::State& state) {
    Scene scene;
    PlainLoop plain(scene);
    for (auto _ : state) {
        plain.Run();
        benchmark::DoNotOptimize(plain.records[0].data());
    }
    // Same counter names as the pipeline benchmark, so the two can be compared: differing counts
    // would mean the two sides did not cull alike. The values are those of the last Run.
    state.counters["drawn_main"] = static_cast<double>(plain.counts[0]);
    state.counters["drawn_second"] = static_cast<double>(plain.counts[1]);
}
BENCHMARK(BM_PlainLoop10000)->Unit(benchmark::kMicrosecond);

// Both in one run, in alternating blocks of frames, so the ratio holds on a noisy machine.
void BM_DrawListOverPlainLoop(benchmark::State& state) {
    Scene scene;
    PlainLoop plain(scene);
    using Clock = std::chrono::steady_clock;
    // Each iteration builds 8 frames per side, so the time the library reports per iteration
    // covers 16 builds. The ratio comes from the clock readings taken here instead.
    constexpr int kBlock = 8;
    Clock::duration pipeline{}, loop{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) RenderPipeline::Render();
        auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) plain.Run();
        auto t2 = Clock::now();
        pipeline += t1 - t0;
        loop += t2 - t1;
        benchmark::DoNotOptimize(plain.records[1].data());
    }
    // Total pipeline time over total loop time: 30 ms against 20 ms gives 1.5, within the limit of
    // 2. The limit only picks the label; going over it does not fail the run.
    const double ratio = loop.count() > 0 ? static_cast<double>(pipeline.count()) / static_cast<double>(loop.count()) : 0;
    state.counters["ratio"] = ratio;
    state.SetLabel(ratio <= 2.0 ? "within 2x of the plain loop" : "over 2x of the plain loop");
}
BENCHMARK(BM_DrawListOverPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
