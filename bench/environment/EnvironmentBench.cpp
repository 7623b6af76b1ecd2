// The environment's per-frame work against plain loops computing the same results in the same
// run: 10,000 floating objects on 10 waves (the job chain plus its completion against one
// thread), and 2,500 fog cells in view of two cameras (the draw step against filling the same
// matrices and rectangles). Heap allocations inside the timed frames are counted and reported.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "environment/EnvironmentTypes.h"
#include "environment/fogofwar/FogManager.h"
#include "environment/water/Ocean.h"
#include "environment/water/WaterSettings.h"
#include "environment/water/physics/BuoyantObject.h"
#include "environment/water/physics/GerstnerWavesJobs.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;
using WaterSystem::Physics::GerstnerWavesJobs;

constexpr int kObjects = 10000;
constexpr int kCellsPerSide = 50;  // 2,500 cells

// Both the ocean settings and the plain loop take their waves from here, which keeps the two cases
// computing the same sea. The arguments grow with i: wave 3 gets 0.35, 108, 7 and the constant
// 0.5.
std::vector<WaterSystem::Wave> TenWaves() {
    std::vector<WaterSystem::Wave> waves;
    for (int i = 0; i < 10; ++i) waves.emplace_back(0.2f + 0.05f * static_cast<float>(i), 36.0f * static_cast<float>(i), 4.0f + static_cast<float>(i), 0.5f);
    return waves;
}

// A sea of floating objects on a 100 x 100 grid.
struct Sea {
    // Declared first, so it is constructed before the constructor body creates any object and is
    // destroyed after the destructor body has run.
    Player player;
    std::vector<Transform*> floats;
    WaterSystem::WaterResources* resources = nullptr;
    WaterSystem::WaterSettings* settings = nullptr;
    Sea() {
        VorelRP::RegisterEnvironmentTypes();
        resources = Object::Create<WaterSystem::WaterResources>();
        settings = Object::Create<WaterSystem::WaterSettings>();
        settings->customWaves = true;
        settings->waves = TenWaves();
        GameObject* oceanObject = GameObject::Create("Ocean");
        // The object stays inactive until the ocean has its resources and settings, so activation
        // finds both in place. Adding the component to an active object would lose that order.
        oceanObject->SetActive(false);
        auto* ocean = oceanObject->AddComponent<WaterSystem::Ocean>();
        ocean->set_waterResources(resources);
        ocean->set_settings(settings);
        oceanObject->SetActive(true);
        for (int i = 0; i < kObjects; ++i) {
            GameObject* go = GameObject::Create("Float");
            // The index is split into column and row: object 4321 stands at x 21, z 43. With
            // 10,000 objects both run from 0 to 99.
            go->transform()->set_position({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
            // The same 0.25 offset appears as `centre` in the plain loop. Change both together, or
            // the two cases no longer compute the same heights.
            go->AddComponent<WaterSystem::Physics::BuoyantObject>()->set_centerOfMass({0, 0.25f, 0});
            floats.push_back(go->transform());
        }
        // A few whole frames run first so that start-up work falls outside the measurement, and
        // the Complete below finishes the jobs they scheduled before a benchmark touches the
        // transforms.
        for (int f = 0; f < 3; ++f) player.RunFrame(1.0 / 30);
        GerstnerWavesJobs::Complete();
    }
    // The order matters: the job state is reset while the floating objects still exist, the player
    // then shuts down, and the settings and resources go last because the ocean was given pointers
    // to them.
    ~Sea() {
        GerstnerWavesJobs::Reset();
        player.Shutdown();
        Object::DestroyImmediate(settings);
        Object::DestroyImmediate(resources);
    }
};

void BM_BuoyancyJobs(benchmark::State& state) {
    Sea sea;
    std::size_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        // The jobs are driven directly instead of through RunFrame, so the rest of a frame is not
        // timed. Complete belongs to the measured work: without it only the scheduling would be
        // counted, and the next Update would meet unfinished jobs.
        GerstnerWavesJobs::Update();
        GerstnerWavesJobs::Complete();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    // The guard avoids a division by zero if the loop never ran.
    state.counters["allocations per frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    // Reports how many objects the jobs really hold, which should be compared with kObjects when
    // reading the time.
    state.counters["objects"] = GerstnerWavesJobs::length();
}

void BM_BuoyancyPlainLoop(benchmark::State& state) {
    // The full scene is built here too, so the loop reads and writes the same kind of transforms
    // as the jobs do. Only the calculation moves to this thread.
    Sea sea;
    const std::vector<WaterSystem::Wave> waves = TenWaves();
    const Vector3 centre(0, 0.25f, 0);
    std::size_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        for (Transform* t : sea.floats) {
            // The wave is sampled below the centre of mass, not the pivot, and the pivot is then
            // placed 0.25 lower than the wave. For an upright object and a height of 0.4 the pivot
            // goes to y 0.15, which puts the centre at 0.4. x and z are written back unchanged, so
            // an upright object samples the same point in each pass.
            const Vector3 world = t->localToWorldMatrix().MultiplyPoint3x4(centre);
            const float h = GerstnerWavesJobs::WaveHeight(waves.data(), static_cast<int>(waves.size()), world.x, world.z, 0);
            const Vector3 p = t->position();
            t->set_position({p.x, h - centre.y, p.z});
        }
        benchmark::ClobberMemory();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocations per frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

// A fog of 50 x 50 locked cells below two game cameras that see all of it.
struct Fog {
    Player player;
    CV::FogManager* fog = nullptr;
    std::vector<render::Camera*> cameras;
    Fog() {
        VorelRP::RegisterEnvironmentTypes();
        // Set before the cameras exist, because the narrow side decides whether the whole field is
        // seen. Taking 60 degrees as the vertical angle, a camera 80 above the ground reaches
        // about 46 units along the tall side and 46 * 1080 / 1920, about 26, along the narrow one.
        // The field reaches 25 from its centre, so it just fits.
        Screen::SetResolution(1080, 1920);
        GameObject* go = GameObject::Create("Fog");
        // Inactive until the rectangle and material are set, for the same reason as the ocean in
        // Sea.
        go->SetActive(false);
        fog = go->AddComponent<CV::FogManager>();
        fog->m_Rect = RectInt(0, 0, kCellsPerSide, kCellsPerSide);
        fog->m_Material = ObjRef<render::Material>(Object::Create<render::Material>(std::string("Vorel/Fog")));
        go->SetActive(true);
        for (int i = 0; i < 2; ++i) {
            GameObject* c = GameObject::Create("Camera");
            c->transform()->set_position({25, 80, 25});
            c->transform()->set_eulerAngles({90, 0, 0});
            auto* camera = c->AddComponent<render::Camera>();
            camera->set_fieldOfView(60);
            cameras.push_back(camera);
        }
        // One whole frame fills the draw lists. The instances are then summed for the first camera
        // only, as both cameras share one position, rotation and field of view.
        player.RunFrame(1.0 / 30);
        for (const render::DrawEntry& e : cameras[0]->drawList())
            if (e.kind == render::DrawEntry::Kind::DrawMeshInstanced) instances += e.instanceCount;
    }
    int instances = 0;  // drawn for one camera in a whole frame
    ~Fog() {
        // The pointer is fetched before Shutdown, since the fog component must not be read after
        // it. The material is destroyed last, when nothing is left to draw with it.
        render::Material* material = fog->m_Material.Get();
        player.Shutdown();
        Object::DestroyImmediate(material);
    }
};

void BM_FogDraw(benchmark::State& state) {
    Fog fog;
    render::ScriptableRenderContext context;
    std::size_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        // Raising the event directly runs its subscribers, once per camera, without the rest of
        // the render frame. The allocation count is taken before the reset below, so the reset
        // affects neither figure.
        for (render::Camera* c : fog.cameras) render::RenderPipeline::beginCameraRendering().Invoke(context, c);
        allocations += bench::AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        render::RenderPipeline::Reset();  // the recorded draws would pile up otherwise
        state.ResumeTiming();
    }
    state.counters["allocations per frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["cells per camera"] = fog.instances;
}

void BM_FogPlainLoop(benchmark::State& state) {
    // All three buffers are sized before the loop, so the timed part only fills them and does no
    // allocation.
    std::vector<Matrix4x4> matrices(kCellsPerSide * kCellsPerSide);
    std::vector<Vector4> rects(matrices.size()), lastRects(matrices.size());
    for (auto _ : state) {
        for (int camera = 0; camera < 2; ++camera) {
            std::size_t n = 0;
            for (int y = 0; y < kCellsPerSide; ++y)
                for (int x = 0; x < kCellsPerSide; ++x, ++n) {
                    // The half unit moves the matrix to the middle of the cell: cell x 3, y 7 has
                    // index 353 and is placed at (3.5, 0, 7.5).
                    matrices[n] = Matrix4x4::Translate(Vector3(static_cast<float>(x) + 0.5f, 0, static_cast<float>(y) + 0.5f));
                    rects[n] = Vector4(0, 0, 0, 0);
                    lastRects[n] = Vector4(0, 0, 0, 0);
                }
            benchmark::DoNotOptimize(matrices.data());
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK(BM_BuoyancyJobs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuoyancyPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FogDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FogPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
