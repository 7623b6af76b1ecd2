// HostraExtension against plain code doing the same work, alternating in one run:
// - ExecuteSecondRaycast over 100 overlapping graphics vs RaycastAll into a reused vector, the
//   skip of the current object and ExecuteHierarchy by hand; "allocations" counts the heap
//   allocations of the helper after its first call (the hit list comes from the pool).
// - GetMd5Hash vs OpenSSL's one-shot MD5 and a hex loop.
// ratio = helper / baseline.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "lua/helpers/HostraExtension.h"
#include "support/AllocationCounter.h"

namespace {

using engine::GameObject;
using engine::ui::PointerEventData;
using engine::ui::RaycastResult;

// Both sides make this many calls in every iteration, so the cost of reading the clock is spread
// over 200 calls and the per-call figures divide by iterations * 200.
constexpr int kBatch = 200;

// CPU time of the calling thread in nanoseconds. Time spent preempted or asleep doesn't count, and
// neither would work done on another thread.
double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

class Clicks : public engine::ui::UIBehaviour, public engine::ui::IPointerClickHandler {
public:
    int count = 0;
    void OnPointerClick(PointerEventData&) override { ++count; }
};

// Adds one more child to the canvas, with the same rectangle as the others, so a pointer inside it
// lies over all of them. The cast holds because the object is created with a RectTransform as its
// transform.
GameObject* FullScreen(GameObject* canvas, int i) {
    GameObject* go = GameObject::Create<engine::ui::RectTransform>("G" + std::to_string(i));
    go->transform()->SetParent(canvas->transform(), false);
    dynamic_cast<engine::ui::RectTransform*>(go->transform())->SetLayout({0, 0}, {0, 0}, {0, 0}, {1080, 1920}, {0, 0});
    go->AddComponent<engine::ui::Image>();
    return go;
}

// The same work without the helper: a reused vector and the hierarchy walk by hand.
GameObject* ByHand(PointerEventData& e, std::vector<RaycastResult>& hits, int index) {
    // The raycast is repeated on every call, so its cost is part of the figure for this side.
    engine::ui::EventSystem::current()->RaycastAll(e, hits);
    GameObject* current = e.pointerCurrentRaycast.gameObject.Get();
    // index counts raw hits, before the skips below. A negative index turns into a huge unsigned
    // value, so the loop doesn't run and the result is null.
    for (std::size_t i = static_cast<std::size_t>(index); i < hits.size(); ++i) {
        GameObject* go = hits[i].gameObject.Get();
        // Skips a hit whose reference yields no object, and the object the pointer event already
        // names as its current one.
        if (!go || go == current) continue;
        // The first object left ends the search whether or not the walk found a click handler, and
        // the hit object is returned, not the handler's.
        engine::ui::ExecuteEvents::ExecuteHierarchy<engine::ui::IPointerClickHandler>(go, e);
        return go;
    }
    return nullptr;
}

void BM_ExecuteSecondRaycast(benchmark::State& state) {
    engine::Screen::SetResolution(1080, 1920);
    engine::Player player;
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<engine::ui::EventSystem>();
    GameObject* canvas = GameObject::Create<engine::ui::RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::GraphicRaycaster>();
    GameObject* receiver = nullptr;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = FullScreen(canvas, i);
        // Third from the end of the children 0 to 99. If the last child is hit first, index 2
        // lands on this one: 99, 98, 97.
        if (i == 97) {
            go->AddComponent<Clicks>();
            receiver = go;
        }
    }
    // One frame passes before the first raycast, so what the scene sets up in that frame stays out
    // of the timing.
    player.RunFrame(1.0 / 60);
    auto e = std::make_shared<PointerEventData>(engine::ui::EventSystem::current());
    e->position = {500, 500};
    // Child 99, the last one created, is the current object, so both sides have an entry to
    // compare and skip.
    e->pointerCurrentRaycast.gameObject = engine::ObjRef<GameObject>(canvas->transform()->GetChild(99)->gameObject());
    std::vector<RaycastResult> reused;
    // Room for more hits than there are graphics, so the baseline's vector needn't grow while it
    // is timed.
    reused.reserve(128);
    CV::HostraExtension::ExecuteSecondRaycast(*e, 0);  // the pool's first list
    ByHand(*e, reused, 0);

    double helperNs = 0, handNs = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const double t0 = CpuNs();
        // The counter is read after t0 and again before t1, so it covers the helper's batch and
        // none of the hand-written one.
        const std::size_t before = bench::AllocationCount();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(CV::HostraExtension::ExecuteSecondRaycast(*e, 2));
        allocations += bench::AllocationCount() - before;
        const double t1 = CpuNs();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(ByHand(*e, reused, 2));
        const double t2 = CpuNs();
        helperNs += t1 - t0;
        handNs += t2 - t1;
        // The iteration time is the helper's half alone. The hand-written half shows up in the
        // counters.
        state.SetIterationTime((t1 - t0) * 1e-9);
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["helper_ns"] = helperNs / calls;
    state.counters["by_hand_ns"] = handNs / calls;
    state.counters["ratio"] = helperNs / handNs;
    // A total for the run, not a per-call figure, so a single allocation shows as 1.
    state.counters["allocations"] = static_cast<double>(allocations);
    // Clicks from both sides add up here: if every call reaches the receiver, an iteration adds
    // 400. Zero would mean that the timed calls delivered no click.
    state.counters["receiver_clicks"] = receiver->GetComponent<Clicks>()->count;
    // Comes last because the receiver's click count is read just above.
    player.Shutdown();
}

std::string OpenSslMd5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string. On success length is 16 for MD5, which makes 32 hex
    // digits.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned i = 0; i < length; ++i) {
        // High half of the byte first: 0xaf becomes 'a', then 'f'.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 15];
    }
    return hex;
}

void BM_GetMd5Hash(benchmark::State& state) {
    // The fixed part is 32 characters, so the arguments 16 and 1024 give 48 and 1056 bytes. With
    // MD5's padding that is one 64-byte block against 17.
    const std::string text = "https://cdn.example/pics/avatar_" + std::string(static_cast<std::size_t>(state.range(0)), 'x');
    double helperNs = 0, plainNs = 0;
    for (auto _ : state) {
        const double t0 = CpuNs();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(CV::HostraExtension::GetMd5Hash(text));
        const double t1 = CpuNs();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(OpenSslMd5(text));
        const double t2 = CpuNs();
        helperNs += t1 - t0;
        plainNs += t2 - t1;
        state.SetIterationTime((t1 - t0) * 1e-9);
    }
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["helper_ns"] = helperNs / calls;
    state.counters["openssl_ns"] = plainNs / calls;
    state.counters["ratio"] = helperNs / plainNs;
}

// Manual time makes the library use the value from SetIterationTime. Without it the baseline half
// of each iteration would count as well.
BENCHMARK(BM_ExecuteSecondRaycast)->UseManualTime();
BENCHMARK(BM_GetMd5Hash)->Arg(16)->Arg(1024)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
