// A four-key gradient effect over one line of 200 glyph quads, against a plain loop writing
// the same colours into a preallocated vector; the effect's heap allocations per rebuild
// after the first are counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/math/Gradient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "support/AllocationCounter.h"
#include "widgets/effects/GradientColor.h"

namespace {

using namespace engine;
using namespace engine::ui;
using Corvane::UI::Extensions::GradientColor;

constexpr int kGlyphs = 200;

void FillGlyphs(VertexHelper& vh) {
    vh.Clear();
    const Color32 white(255, 255, 255, 255);
    for (int i = 0; i < kGlyphs; ++i) {
        const float x = static_cast<float>(i) * 12;
        const float top = 20.0f + static_cast<float>(i % 3);  // glyphs of a few heights
        vh.AddVert(Vector3(x, 0, 0), white, Vector4(0, 0, 0, 0));
        vh.AddVert(Vector3(x, top, 0), white, Vector4(0, 1, 0, 0));
        vh.AddVert(Vector3(x + 10, top, 0), white, Vector4(1, 1, 0, 0));
        vh.AddVert(Vector3(x + 10, 0, 0), white, Vector4(1, 0, 0, 0));
        const int k = 4 * i;
        vh.AddTriangle(k, k + 1, k + 2);
        vh.AddTriangle(k + 2, k + 3, k);
    }
}

std::shared_ptr<Gradient> FourKeys() {
    auto g = std::make_shared<Gradient>();
    g->SetKeys({{Color::red, 0}, {Color::yellow, 0.3f}, {Color::green, 0.6f}, {Color::blue, 1}}, {{1, 0}, {1, 1}});
    return g;
}

void BM_GradientColorRebuild(benchmark::State& state) {
    GameObject* go = GameObject::Create<RectTransform>("Label");
    auto* effect = go->AddComponent<GradientColor>();
    effect->set_color(FourKeys());
    VertexHelper vh;
    FillGlyphs(vh);
    effect->ModifyMesh(vh);  // the first rebuild sizes the work lists
    std::size_t allocations = 0, rebuilds = 0;
    for (auto _ : state) {
        FillGlyphs(vh);
        const std::size_t before = bench::AllocationCount();
        effect->ModifyMesh(vh);
        allocations += bench::AllocationCount() - before;
        ++rebuilds;
        benchmark::DoNotOptimize(vh.vertices().data());
    }
    state.counters["allocations per rebuild"] = static_cast<double>(allocations) / static_cast<double>(rebuilds);
    state.counters["vertices"] = static_cast<double>(vh.currentVertCount());
    Object::DestroyImmediate(go);
}
BENCHMARK(BM_GradientColorRebuild);

// The same colours for the same triangle stream, written into a vector sized once.
void BM_PlainGradientLoop(benchmark::State& state) {
    const auto gradient = FourKeys();
    VertexHelper vh;
    FillGlyphs(vh);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    std::vector<Color32> colours(stream.size());
    for (auto _ : state) {
        FillGlyphs(vh);
        float min = stream[0].position.y, max = min;
        for (const UIVertex& v : stream) {
            min = std::min(min, v.position.y);
            max = std::max(max, v.position.y);
        }
        for (std::size_t i = 0; i < stream.size(); ++i)
            colours[i] = Color32(gradient->Evaluate((stream[i].position.y - min) / (max - min)));
        benchmark::DoNotOptimize(colours.data());
    }
}
BENCHMARK(BM_PlainGradientLoop);

}  // namespace

BENCHMARK_MAIN();
