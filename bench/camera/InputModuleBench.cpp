// The pointer-input module with pinches and the fallback receiver on 1,000 scripted frames of
// ten moving fingers and the mouse, against the engine's plain standalone module on the same
// frames. Allocations after the first frame are counted and reported.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "camera/input/InputModuleFallback.h"
#include "camera/input/StandaloneFallbackInputModule.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/input/Input.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int kFrames = 1000;
constexpr int kFingers = 10;

// Takes pointer, drag and pinch events, so that both modules have a receiver to dispatch to. The
// handlers only count, which keeps their own cost small.
class Handler : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler, public IBeginDragHandler,
                public CV::IPinchHandler {
public:
    int events = 0;
    void OnPointerDown(PointerEventData&) override { ++events; }
    void OnPointerUp(PointerEventData&) override { ++events; }
    void OnDrag(PointerEventData&) override { ++events; }
    void OnBeginDrag(PointerEventData&) override { ++events; }
    void OnPinch(CV::PinchEventData&) override { ++events; }
};

GameObject* Box(GameObject* canvas, int i) {
    GameObject* go = GameObject::Create<RectTransform>("Box" + std::to_string(i));
    go->transform()->SetParent(canvas->transform(), false);
    auto* rect = dynamic_cast<RectTransform*>(go->transform());
    // Lays the boxes out five to a row: i = 7 lands at (400, 400). A box of 180 by 380 in a cell
    // of 200 by 400 leaves a gap of 20 each way.
    rect->SetLayout({0, 0}, {0, 0}, {static_cast<float>(i % 5) * 200.0f, static_cast<float>(i / 5) * 400.0f}, {180, 380}, {0, 0});
    go->AddComponent<Image>();
    go->AddComponent<Handler>();
    return go;
}

// One scripted frame: every finger moves along its own circle; the mouse drifts.
void Script(int frame) {
    for (int f = 0; f < kFingers; ++f) {
        // Each finger is one radian ahead of the one before it. Finger f swings 30 sideways and
        // 300 up and down around (100 + 90 * f, 900), so finger 9 is centred at x = 910.
        const float a = static_cast<float>(frame) * 0.05f + static_cast<float>(f);
        const Vector2 p(100.0f + 90.0f * static_cast<float>(f) + 30.0f * std::cos(a), 900.0f + 300.0f * std::sin(a));
        // Frame 0 puts the fingers down and later frames only move them, so the script has to
        // start at frame 0 after every Input::Reset.
        if (frame == 0) Input::BeginTouch(f, p);
        else Input::MoveTouch(f, p);
    }
    Input::SetMousePosition({static_cast<float>(frame % 800), 400});
}

template <typename Module>
void RunFrames(benchmark::State& state) {
    Screen::SetResolution(1080, 1920);
    // Summed over all iterations and not divided: three iterations cover 3 * 999 frames.
    std::size_t steadyAllocations = 0;
    for (auto _ : state) {
        // Scene building and teardown stay outside the timing. Every iteration starts from reset
        // input and a new scene, so each one replays the same frames.
        state.PauseTiming();
        Input::Reset();
        Input::SetSimulateMouseWithTouches(false);
        {
            // The inner block ends the player's life before the input is reset and the timer
            // resumes.
            Player player;
            GameObject* es = GameObject::Create("EventSystem");
            es->AddComponent<EventSystem>();
            es->AddComponent<Module>();
            GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<GraphicRaycaster>();
            for (int i = 0; i < 20; ++i) Box(canvas, i);
            Script(0);
            // The first frame runs through the whole player, untimed and uncounted, so the cost of
            // starting the objects and handling the new touches does not blur the steady frames.
            player.RunFrame(1.0 / 60);
            state.ResumeTiming();
            // Frames 1 to 999 are timed, one fewer than the frames counter reports.
            for (int frame = 1; frame < kFrames; ++frame) {
                Script(frame);
                // Only the event system's pass, the same for both modules.
                const std::size_t before = bench::AllocationCount();
                EventSystem::current()->currentInputModule()->Process();
                // Only allocations made inside Process are added; those of Script and Commit are
                // left out, although their time is measured.
                steadyAllocations += bench::AllocationCount() - before;
                // The player does not run in this loop, so the input frame is closed by hand,
                // after the module has read it.
                Input::Commit();
            }
            state.PauseTiming();
            player.Shutdown();
        }
        Input::Reset();
        state.ResumeTiming();
    }
    state.counters["allocations after the first frame"] = static_cast<double>(steadyAllocations);
    state.counters["frames"] = kFrames;
}

// Both benchmarks share RunFrames, so the module type is the only difference between them.
void BM_FallbackModule(benchmark::State& state) { RunFrames<CV::StandaloneFallbackInputModule>(state); }
void BM_PlainStandaloneModule(benchmark::State& state) { RunFrames<StandaloneInputModule>(state); }

BENCHMARK(BM_FallbackModule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStandaloneModule)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
