// Per-frame cost of the canvas update cycle: a layout rebuild of a 1,000-child vertical
// group and a mesh rebuild of 1,000 images, each against a plain loop doing the bare
// arithmetic of the same work (the ratio holds on a noisy machine).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Registers two engine benchmarks, each building its scene once outside the timed loop, and two
// flat-array floors for them. Each loop flips one input between two values, so that every pass of
// the engine cases gives Canvas::ForceUpdateCanvases a changed scene to rebuild. While results
// print, RatioReporter stores CPU times by benchmark function name, and after the last one it
// divides each subject by its floor. main passes the reporter to the benchmark library, which
// makes those calls.
constexpr int kCount = 1000;

GameObject* MakeCanvas() {
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<Canvas>();
    return go;
}

// The cast finds a RectTransform because the object was created with one as its transform.
GameObject* MakeRect(const char* name, GameObject* parent, Vector2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    go->transform()->SetParent(parent->transform(), false);
    dynamic_cast<RectTransform*>(go->transform())->set_sizeDelta(size);
    return go;
}

void BM_VerticalGroupLayout1000(benchmark::State& state) {
    Player player;
    Screen::SetResolution(1080, 1920);
    GameObject* canvas = MakeCanvas();
    // The rows need 1000 * 30 + 2997 = 32,997 units, and 999 more for the gaps when spacing is 1,
    // so 33,996 at most fit into the 40,000 given here.
    GameObject* content = MakeRect("Content", canvas, {800, 40000});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->set_childForceExpandHeight(false);
    for (int i = 0; i < kCount; ++i) {
        GameObject* row = MakeRect("Row", content, {100, 30});
        auto* e = row->AddComponent<LayoutElement>();
        // Heights cycle through 30 to 36, so the rows are not uniform. The baseline uses the same
        // formula, and the two must change together or the ratio compares different work.
        e->set_preferredHeight(30.0f + static_cast<float>(i % 7));
    }
    // Runs the first update before timing, so that building the new scene does not count towards
    // the measured passes.
    Canvas::ForceUpdateCanvases();
    float spacing = 0;
    for (auto _ : state) {
        // The first pass sets 1, the second 0, and so on. The exact comparison is sound because
        // only these two literals are ever stored.
        spacing = spacing == 0 ? 1.0f : 0.0f;
        group->set_spacing(spacing);  // marks the layout dirty
        Canvas::ForceUpdateCanvases();
    }
    state.counters["children"] = kCount;
    state.SetLabel("one frame: layout pass of the group");
    player.Shutdown();
}
BENCHMARK(BM_VerticalGroupLayout1000)->Unit(benchmark::kMicrosecond);

// The same positions computed in a flat array: the floor a layout pass can approach.
void BM_VerticalGroupLayoutBaseline(benchmark::State& state) {
    std::vector<float> preferred(kCount), pos(kCount), size(kCount);
    for (int i = 0; i < kCount; ++i) preferred[static_cast<std::size_t>(i)] = 30.0f + static_cast<float>(i % 7);
    float spacing = 0;
    for (auto _ : state) {
        spacing = spacing == 0 ? 1.0f : 0.0f;
        // Each row starts where the previous one ended plus the gap: with spacing 1 the first
        // three rows start at 0, 31 and 63, from heights 30 and 31.
        float y = 0;
        for (int i = 0; i < kCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            size[k] = preferred[k];
            pos[k] = y;
            y += preferred[k] + spacing;
        }
        // Nothing reads the arrays afterwards, so without these calls the compiler could drop the
        // stores and time an empty loop.
        benchmark::DoNotOptimize(pos.data());
        benchmark::DoNotOptimize(size.data());
    }
}
BENCHMARK(BM_VerticalGroupLayoutBaseline)->Unit(benchmark::kMicrosecond);

void BM_ImageMeshRebuild1000(benchmark::State& state) {
    Player player;
    Screen::SetResolution(1080, 1920);
    GameObject* canvas = MakeCanvas();
    std::vector<Image*> images;
    for (int i = 0; i < kCount; ++i) images.push_back(MakeRect("Image", canvas, {50, 50})->AddComponent<Image>());
    Canvas::ForceUpdateCanvases();
    float g = 0;
    for (auto _ : state) {
        // Green alternates between 0.5 and 0, so each pass gives every image a colour different
        // from the one it has.
        g = g == 0 ? 0.5f : 0.0f;
        for (Image* image : images) image->set_color(Color(1, g, 1, 1));  // marks the vertices dirty
        Canvas::ForceUpdateCanvases();
    }
    state.counters["images"] = kCount;
    state.SetLabel("one frame: 1,000 quads rebuilt");
    player.Shutdown();
}
BENCHMARK(BM_ImageMeshRebuild1000)->Unit(benchmark::kMicrosecond);

// Filling 1,000 quads into flat arrays.
void BM_ImageMeshRebuildBaseline(benchmark::State& state) {
    // A quad takes four vertices and six indices, which makes 4,000 and 6,000 elements, allocated
    // before the timed loop.
    std::vector<UIVertex> verts(static_cast<std::size_t>(kCount) * 4);
    std::vector<int> indices(static_cast<std::size_t>(kCount) * 6);
    float g = 0;
    for (auto _ : state) {
        g = g == 0 ? 0.5f : 0.0f;
        // Converted once per pass, so the quad loop only copies the finished colour.
        const Color32 c(Color(1, g, 1, 1));
        for (int i = 0; i < kCount; ++i) {
            const auto b = static_cast<std::size_t>(i) * 4;
            verts[b].position = {-25, -25, 0};
            verts[b + 1].position = {-25, 25, 0};
            verts[b + 2].position = {25, 25, 0};
            verts[b + 3].position = {25, -25, 0};
            for (std::size_t k = 0; k < 4; ++k) verts[b + k].color = c;
            const auto ib = static_cast<std::size_t>(i) * 6;
            const int s = static_cast<int>(b);
            // Two triangles share the diagonal from s to s + 2. For i = 2 the vertices are 8 to 11
            // and the indices 8, 9, 10, 10, 11, 8, stored from position 12.
            const int tri[6] = {s, s + 1, s + 2, s + 2, s + 3, s};
            for (std::size_t k = 0; k < 6; ++k) indices[ib + k] = tri[k];
        }
        benchmark::DoNotOptimize(verts.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_ImageMeshRebuildBaseline)->Unit(benchmark::kMicrosecond);

// Prints each case's CPU time over its floor's after the table (the median when repeated).
// CPU time, not wall time: on a loaded machine a preempted pass would count another's work.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Tabular output puts the counters into columns of their own. Colour is a separate flag and
    // stays off.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // Other aggregates such as the mean or the standard deviation are skipped, since they
            // would otherwise overwrite or fill the slot.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = run.run_name.function_name;
            // A name seen for the first time gets a zero entry, and zero is what the next line
            // takes as empty.
            double& slot = m_CpuTime[name];
            // The first plain run fills the slot, later repetitions leave it, and a median
            // replaces it: runs of 12, 10 and 11 leave 12 until the median sets 11. The time is in
            // the benchmark's own unit, so a subject and its floor must be registered with the
            // same unit for the ratio to hold.
            if (median || slot == 0) slot = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_VerticalGroupLayout1000", "BM_VerticalGroupLayoutBaseline"},
            {"BM_ImageMeshRebuild1000", "BM_ImageMeshRebuildBaseline"},
        };
        for (const auto& [subject, floor] : pairs) {
            const auto s = m_CpuTime.find(subject), f = m_CpuTime.find(floor);
            // A command-line filter or an error can leave either side without a time, and then the
            // pair prints nothing. The last test also keeps the division away from zero.
            if (s == m_CpuTime.end() || f == m_CpuTime.end() || f->second <= 0) continue;
            std::printf("ratio %s / %s: %.1f (CPU time)\n", subject, floor, s->second / f->second);
        }
    }

private:
    // Keyed by bare function name, which has to match the strings listed in Finalize.
    std::map<std::string, double> m_CpuTime;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
