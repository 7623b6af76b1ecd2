// The tint group's late update over 500 graphics that did not change, against collecting the
// same graphics into a reused list (the scan's floor): the identity check must stay cheap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/AllocationCounter.h"
#include "widgets/color/CanvasColorGroup.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int kGraphics = 500;

// Builds Canvas > Group > 50 Rows > 10 Icons each. The player is the first member, so it exists
// before any object is created and is destroyed last. The pointers are plain references; Scene
// deletes nothing through them.
struct Scene {
    Player player;
    GameObject* canvas = nullptr;
    CanvasColorGroup* group = nullptr;
    Scene() {
        Screen::SetResolution(1080, 1920);
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* root = GameObject::Create<RectTransform>("Group");
        root->transform()->SetParent(canvas->transform(), false);
        // Rows of ten, so the walk goes through a real hierarchy.
        GameObject* row = nullptr;
        for (int i = 0; i < kGraphics; ++i) {
            // True at 0, 10, 20 and so on up to 490. Because it holds at 0, row is set before the
            // first icon is parented to it.
            if (i % 10 == 0) {
                row = GameObject::Create<RectTransform>("Row");
                row->transform()->SetParent(root->transform(), false);
            }
            GameObject* go = GameObject::Create<RectTransform>("Icon");
            go->transform()->SetParent(row->transform(), false);
            go->AddComponent<Image>();
        }
        // The group is added after all the images, and the first scan happens here, so the timed
        // loop sees only graphics that have already been scanned once.
        group = root->AddComponent<CanvasColorGroup>();
        group->ScanRenderers();
    }
};

void BM_CanvasColorGroupLateUpdate500(benchmark::State& state) {
    Scene scene;
    // Read after the scene is built, so its allocations stay out. The counter is the total over
    // all iterations, not a figure per update.
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        scene.group->ScanRenderers();
        benchmark::DoNotOptimize(scene.group->lastRenderLen());
    }
    state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - before);
    state.counters["graphics"] = static_cast<double>(scene.group->renderers().size());
}
BENCHMARK(BM_CanvasColorGroupLateUpdate500);

void BM_CollectGraphicsBaseline500(benchmark::State& state) {
    Scene scene;
    // Declared outside the loop so that its storage is reused; inside, each pass would also pay
    // for growing the list.
    std::vector<MaskableGraphic*> list;
    GameObject* root = scene.group->gameObject();
    for (auto _ : state) {
        root->GetComponentsInChildren(false, list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["graphics"] = static_cast<double>(list.size());
}
BENCHMARK(BM_CollectGraphicsBaseline500);

// Prints the usual console table and remembers the CPU time of each benchmark on the way, so that
// Finalize can print the ratio once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as mean and median are left out. With repetitions, a later run
        // overwrites an earlier one, so the ratio uses the last. Both benchmarks keep the default
        // time unit, so the units cancel.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) m_CpuTime[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // These strings have to match the benchmark functions' names. When a filter leaves one of
        // them out, the ratio line is not printed.
        const auto s = m_CpuTime.find("BM_CanvasColorGroupLateUpdate500"), f = m_CpuTime.find("BM_CollectGraphicsBaseline500");
        if (s != m_CpuTime.end() && f != m_CpuTime.end() && f->second > 0)
            std::printf("ratio late update / collection: %.2f (goal: within 2)\n", s->second / f->second);
    }

private:
    std::map<std::string, double> m_CpuTime;
};

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the run can be given its own reporter.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
