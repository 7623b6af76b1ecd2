// The tracker's pass over 1,000 name plates, in one run against plain loops: with everything
// still, against the same 1,000 cached-pose comparisons; with the camera moving, against
// projecting the 1,000 points through the camera's matrices.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/follow/UIFollow.h"
#include "ui/follow/UIFollowTracker.h"

namespace {

using namespace engine;
using CV::UISystem::UIFollow;
using CV::UISystem::UIFollowTracker;

// Times UIFollowTracker::RenderCanvases on a scene of 1,000 ships, each followed by its own plate
// under one canvas, and sets it against a plain loop over the same ships. Compare runs both in
// every iteration and sums their clocks separately. The library's own time column therefore covers
// both halves together, and the ratio counter is the figure to read. The still case leaves the
// scene alone between passes, while the moving case shifts the camera inside the tracker's timed
// half.
constexpr int kPlates = 1000;

struct Scene {
    // Declared first, so the player exists before the constructor body creates any object and is
    // destroyed after the other members.
    Player player;
    render::Camera* camera = nullptr;
    std::vector<Transform*> ships;
    int frame = 0;

    Scene() {
        Screen::SetResolution(1080, 1920);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->set_tag(render::Camera::kMainCameraTag);
        camera = camGo->AddComponent<render::Camera>();
        GameObject* canvas = GameObject::Create<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        GameObject* parent = GameObject::Create<ui::RectTransform>("Plates");
        parent->transform()->SetParent(canvas->transform(), false);
        dynamic_cast<ui::RectTransform*>(parent->transform())->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {0.5f, 0.5f});
        for (int i = 0; i < kPlates; ++i) {
            GameObject* ship = GameObject::Create("Ship");
            // Lays the ships out in rows of 40, with x from -20 to 19 and z from 10 to 34. Ship 85
            // lands at x = 85 % 40 - 20 = -15 and z = 10 + 85 / 40 = 12; the division is done on
            // integers, before the cast.
            ship->transform()->set_position({static_cast<float>(i % 40) - 20.0f, 0, 10.0f + static_cast<float>(i / 40)});
            ships.push_back(ship->transform());
            GameObject* plate = GameObject::Create<ui::RectTransform>("Plate");
            plate->transform()->SetParent(parent->transform(), false);
            plate->AddComponent<UIFollow>()->set_Target(ship->transform());
        }
        // Both passes run before any timing, so the measured ones start from a tracker that has
        // already been over the scene.
        UIFollowTracker::RenderCanvases();
        UIFollowTracker::RenderCanvases();
    }
    ~Scene() { player.Shutdown(); }

    void MoveCamera() {
        // The count goes up before the test, so the first call gives 0.25 and the second -0.25.
        // Each call thus leaves the camera somewhere other than where the last one put it.
        const float x = (++frame % 2) ? 0.25f : -0.25f;
        camera->transform()->set_position({x, 0, 0});
    }
};

// What a still pass compares per plate: the target's pose and the camera's against copies.
struct CachedPoses {
    // Both vectors are filled in the order of scene.ships, and Run relies on that shared index.
    std::vector<Vector3> positions, scales;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    float fov = 0;
    explicit CachedPoses(const Scene& scene) {
        for (Transform* t : scene.ships) {
            positions.push_back(t->position());
            scales.push_back(t->localScale());
        }
        cameraPosition = scene.camera->transform()->position();
        cameraRotation = scene.camera->transform()->rotation();
        fov = scene.camera->fieldOfView();
    }
    // Counts the ships for which some value differs from its copy. The test stops at the first
    // difference, so in a still scene, where there is none, all five comparisons run for each
    // ship, 5,000 in a pass. The camera is read again for every ship rather than once.
    int Run(const Scene& scene) const {
        int changed = 0;
        for (std::size_t i = 0; i < scene.ships.size(); ++i) {
            Transform* t = scene.ships[i];
            Transform* c = scene.camera->transform();
            if (t->position() != positions[i] || t->localScale() != scales[i] || c->position() != cameraPosition ||
                c->rotation() != cameraRotation || scene.camera->fieldOfView() != fov)
                ++changed;
        }
        return changed;
    }
};

float Project(const Scene& scene, std::vector<Vector3>& out) {
    // The product applies the camera's world-to-camera matrix first and the projection second, and
    // it is built once per pass, not per point.
    const Matrix4x4 m = scene.camera->projectionMatrix() * scene.camera->worldToCameraMatrix();
    float sum = 0;
    for (std::size_t i = 0; i < scene.ships.size(); ++i) {
        // Writes by index without growing the vector, so the caller must size out to at least the
        // number of ships.
        out[i] = m.MultiplyPoint(scene.ships[i]->position());
        sum += out[i].x;
    }
    // Returning the sum gives the caller a value to pass to DoNotOptimize, which keeps the loop
    // from being removed.
    return sum;
}

template <typename Tracker, typename Plain>
void Compare(benchmark::State& state, Tracker&& tracker, Plain&& plain) {
    using Clock = std::chrono::steady_clock;
    // The braces start both totals at zero; a plain declaration would leave them uninitialised.
    Clock::duration a{}, b{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        tracker();
        auto t1 = Clock::now();
        plain();
        auto t2 = Clock::now();
        a += t1 - t0;
        b += t2 - t1;
    }
    // Totals of 6 ms and 2 ms give 3.0, which still counts as within the limit below. A plain
    // total of zero gives 0 instead of a division by zero.
    const double ratio = b.count() > 0 ? static_cast<double>(a.count()) / static_cast<double>(b.count()) : 0;
    state.counters["ratio"] = ratio;
    state.SetLabel(ratio <= 3.0 ? "within 3x of the plain loop" : "over 3x of the plain loop");
}

void BM_StillPlatesOverCachedPoseComparisons(benchmark::State& state) {
    Scene scene;
    // Must follow the scene's construction, because the copies are taken from its final poses and
    // any later move would show up as a change.
    CachedPoses cached(scene);
    Compare(state, [] { UIFollowTracker::RenderCanvases(); }, [&] { benchmark::DoNotOptimize(cached.Run(scene)); });
}
BENCHMARK(BM_StillPlatesOverCachedPoseComparisons)->Unit(benchmark::kMicrosecond);

void BM_MovingCameraOverPlainProjection(benchmark::State& state) {
    Scene scene;
    std::vector<Vector3> points(kPlates);
    Compare(
        state,
        [&] {
            // The tracker half runs first, so the plain half projects through the camera position
            // set here.
            scene.MoveCamera();
            UIFollowTracker::RenderCanvases();
        },
        [&] { benchmark::DoNotOptimize(Project(scene, points)); });
}
BENCHMARK(BM_MovingCameraOverPlainProjection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
