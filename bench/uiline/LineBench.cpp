// Mesh rebuild of a closed 2,000-point mitred outline against a plain loop that writes the
// same 2,000 quads into a vertex builder (the ratio holds on a noisy machine).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "ui/line/UILineRenderer.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Compares a UILineRenderer rebuilding its mesh with a hand-written loop filling a VertexHelper,
// both fed by the points from Outline. Each side prepares its points once, outside the timed loop.
// The two are separate benchmarks with no ratio computed, so they are compared through their
// reported times.
constexpr int kPoints = 2000;

std::vector<Vector2> Outline() {
    std::vector<Vector2> pts;
    for (int i = 0; i < kPoints; ++i) {
        // The product is a float before the division, so no step is truncated. Point 500 has an
        // angle of a quarter turn and lands close to (0, 300).
        const float a = 6.2831853f * static_cast<float>(i) / kPoints;
        pts.emplace_back(500 * std::cos(a), 300 * std::sin(a));
    }
    // Repeating the first point closes the outline and makes 2,001 points for 2,000 segments, so
    // BM_PlainQuads can read index i + 1 up to 2000.
    pts.push_back(pts.front());
    return pts;
}

void BM_OutlineRebuild(benchmark::State& state) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create<RectTransform>("Line");
    go->transform()->SetParent(canvas->transform(), false);
    auto* line = go->AddComponent<CV::UISystem::UILineRenderer>();
    line->LineJoins = CV::UISystem::JoinType::Miter;
    line->set_Points(Outline());
    for (auto _ : state) {
        // Marks the mesh as out of date before each rebuild is asked for.
        line->SetVerticesDirty();
        line->ForceRebuildMesh();
        benchmark::DoNotOptimize(line->mesh().vertices.data());
    }
    Object::DestroyImmediate(canvas);
}
BENCHMARK(BM_OutlineRebuild);

void BM_PlainQuads(benchmark::State& state) {
    const std::vector<Vector2> pts = Outline();
    VertexHelper vh;
    for (auto _ : state) {
        // Without this the builder would gain another 2,000 quads in each iteration.
        vh.Clear();
        for (int i = 0; i < kPoints; ++i) {
            UIVertex q[4];
            for (int k = 0; k < 4; ++k) {
                // Corners 0 and 1 sit at point i, corners 2 and 3 at the next point. The offset is
                // always along y, so the first segment starts with (500, -1) and (500, 1), with no
                // normals or joins computed.
                const Vector2 p = pts[static_cast<std::size_t>(i + (k >= 2 ? 1 : 0))];
                q[k].position = Vector3(p.x, p.y + (k == 1 || k == 2 ? 1.0f : -1.0f), 0);
            }
            vh.AddUIVertexQuad(q);
        }
        benchmark::DoNotOptimize(vh.currentVertCount());
    }
}
BENCHMARK(BM_PlainQuads);

}  // namespace

BENCHMARK_MAIN();
