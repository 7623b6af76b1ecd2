// GPU skinning: 2,000 visible models of one part (ten packages of 200), the manager's
// ApplyBoneMatrixs plus Render of one camera per frame, against a plain loop filling the same
// matrix and float arrays. The update allocates nothing once warm. And reading a bone texture
// asset against copying its bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "render/skinning/BoneTextureReader.h"
#include "render/skinning/GPUSkinningManager.h"
#include "render/skinning/GPUSkinningMono.h"
#include "support/AllocationCounter.h"
#include "support/BoneTextureWriter.h"

namespace {

// Thread CPU time: the shared machine's other work does not count against either side.
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<CpuClock, duration>;
    // Joins seconds and nanoseconds into one count: 2 s and 5 ns become 2,000,000,005. Only the
    // calling thread's CPU time advances it, so waiting and work done on other threads do not show
    // up.
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
    }
};

using namespace engine;
using namespace engine::render;
using namespace CV::GPUSkinning;

constexpr int kModels = 2000;

std::string Asset(int textureSize, bool events) {
    testing_support::BoneTextureWriter w;
    for (int i = 0; i < 20; ++i) {
        testing_support::BoneTextureWriter::Clip c;
        c.name = "clip" + std::to_string(i);
        // animationIndex rises by the clip length, so clip 2 gets 60 and no two of the 20 clips
        // share a value.
        c.totalFrame = 30, c.fps = 30, c.animationIndex = i * 30;
        // With events on, each clip carries one, so the reading benchmark also parses event data
        // and its strings.
        if (events) c.events.push_back({0.5f, 1, 2, "s", "o", "OnStep"});
        w.clips.push_back(c);
    }
    w.textureSize = textureSize;
    return w.Bytes();
}

struct Scene {
    Player player;
    Camera* camera = nullptr;
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    std::vector<GPUSkinningMono*> models;

    Scene() {
        Screen::SetResolution(1080, 1920);
        // The manager is one instance shared across the process, so each scene starts and ends
        // with a reset and no models carry over from the benchmark before.
        GPUSkinningManager::ResetInstance();
        const std::string bytes = Asset(64, false);
        // The lambda holds its own copy of the bytes because the local string dies with this
        // constructor while the source stays installed until the destructor. Any address gets the
        // same asset.
        GPUSkinningManager::SetBoneTextureSource([bytes](const std::string&) { return std::optional<std::string>(bytes); });
        camera = GameObject::Create("Main")->AddComponent<Camera>();
        mesh = Object::Create<Mesh>(std::string("Body"));
        mesh->set_vertices(std::vector<Vector3>(300, Vector3(0, 0, 0)));
        // One entry per vertex; the count must match the 300 vertices above.
        mesh->set_boneWeights(std::vector<BoneWeight>(300, BoneWeight{1, 0, 0, 0, 0, 0, 0, 0}));
        material = Object::Create<Material>(std::string("Skinning"));
        for (int i = 0; i < kModels; ++i) {
            GameObject* root = GameObject::Create("Model");
            // Rows of 50: x runs from -25 to 24 and z from 10 to 49, so model 1999 stands at (24,
            // 0, 49).
            root->transform()->set_position({static_cast<float>(i % 50) - 25.0f, 0, 10.0f + static_cast<float>(i / 50)});
            GameObject* hip = GameObject::Create("Hip");
            hip->transform()->SetParent(root->transform(), false);
            GameObject* body = GameObject::Create("Body");
            body->transform()->SetParent(root->transform(), false);
            auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
            skinned->set_sharedMesh(mesh);
            skinned->set_bones({hip->transform()});
            skinned->set_sharedMaterial(material);
            auto* mono = root->AddComponent<GPUSkinningMono>();
            mono->set_BoneTextureAddress("hero");
            models.push_back(mono);
        }
        player.RunFrame(1.0 / 30);  // set-up
        Frame();
        Frame();  // warm: scratch lists reach their size
    }
    // The player shuts down first, while the manager, the mesh and the material that its
    // components refer to still exist. The null source then replaces the constructor's lambda
    // before the manager is reset.
    ~Scene() {
        player.Shutdown();
        GPUSkinningManager::SetBoneTextureSource(nullptr);
        GPUSkinningManager::ResetInstance();
        Object::DestroyImmediate(mesh);
        Object::DestroyImmediate(material);
        RenderPipeline::Reset();
    }
    void Update() { GPUSkinningManager::Instance().ApplyBoneMatrixs(1.0f / 30); }
    void Draw() { GPUSkinningManager::Instance().Render(camera); }
    // Ends with a pipeline reset, as the timed loops do, so that one frame's draws are not carried
    // into the next. The constructor runs it twice before anything is measured.
    void Frame() {
        Update();
        Draw();
        RenderPipeline::Reset();
    }
};

// The same per-instance data written straight into preallocated arrays.
struct PlainLoop {
    std::vector<Matrix4x4> matrices;
    std::vector<float> frames, preFrames, progress;
    std::vector<Transform*> transforms;
    float frame = 0;
    // The arrays get their full size here, so Run never allocates. The transforms are borrowed
    // from the scene, which must outlive this object; the benchmark declares the scene first for
    // that reason.
    explicit PlainLoop(const Scene& scene) : matrices(kModels), frames(kModels), preFrames(kModels), progress(kModels) {
        for (auto* m : scene.models) transforms.push_back(m->transform());
    }
    void Run() {
        frame += 1;
        // Keeps frame between 1 and 29: after 29 comes 30, which wraps to 1.
        if (frame > 29) frame -= 29;
        for (int i = 0; i < kModels; ++i) {
            // The matrix is fetched anew from the transform in each run, so that cost counts on
            // the plain side too.
            matrices[static_cast<std::size_t>(i)] = transforms[static_cast<std::size_t>(i)]->localToWorldMatrix();
            frames[static_cast<std::size_t>(i)] = frame + 30;
            preFrames[static_cast<std::size_t>(i)] = frame;
            progress[static_cast<std::size_t>(i)] = 1;
        }
    }
};

// Each iteration times one frame of both sides in turn. The first two spans, update and draw,
// together make the skinning time; the third is the plain loop.
void BM_ApplyAndRenderOverPlainLoop(benchmark::State& state) {
    Scene scene;
    PlainLoop plain(scene);
    using Clock = CpuClock;
    Clock::duration skinning{}, loop{}, update{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.Update();
        auto tu = Clock::now();
        scene.Draw();
        auto t1 = Clock::now();
        plain.Run();
        auto t2 = Clock::now();
        // Called after the last clock reading, so clearing the pipeline is charged to neither
        // side, though it is part of the iteration time the library reports.
        RenderPipeline::Reset();
        skinning += t1 - t0;
        update += tu - t0;
        loop += t2 - t1;
        benchmark::DoNotOptimize(plain.frames.data());
    }
    const double ratio = loop.count() > 0 ? static_cast<double>(skinning.count()) / static_cast<double>(loop.count()) : 0;
    state.counters["ratio"] = ratio;
    // Part of the skinning time spent in Update: 3 ms of 4 ms gives 0.75, leaving 0.25 for Draw.
    state.counters["update_share"] = skinning.count() > 0 ? static_cast<double>(update.count()) / static_cast<double>(skinning.count()) : 0;
    state.SetLabel(ratio <= 2.0 ? "within 2x of the plain loop" : "over 2x of the plain loop");
}
BENCHMARK(BM_ApplyAndRenderOverPlainLoop)->Unit(benchmark::kMicrosecond);

// The reading b splits the frame: growth from a to b belongs to Update, growth after b to Draw.
// The pipeline reset falls outside both.
void BM_UpdateAllocatesNothing(benchmark::State& state) {
    Scene scene;
    std::size_t updates = 0, draws = 0;
    for (auto _ : state) {
        const std::size_t a = bench::AllocationCount();
        scene.Update();
        const std::size_t b = bench::AllocationCount();
        scene.Draw();
        draws += bench::AllocationCount() - b;
        updates += b - a;
        RenderPipeline::Reset();
    }
    // A total over all iterations, unlike the draw figure, which is an average per frame. A single
    // allocation in any update is enough to fail the benchmark, while draws are only reported.
    state.counters["update_allocs"] = static_cast<double>(updates);
    // Ten instanced draws a frame: full packages hand their matrices over, the property blocks
    // are copied into pooled buffers.
    state.counters["draw_allocs_per_frame"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
    if (updates != 0) state.SkipWithError("the per-frame update allocated");
}
BENCHMARK(BM_UpdateAllocatesNothing)->Unit(benchmark::kMicrosecond);

void BM_ReadAssetOverCopy(benchmark::State& state) {
    const std::string bytes = Asset(256, true);
    std::vector<char> copy(bytes.size());
    using Clock = std::chrono::steady_clock;
    Clock::duration read{}, plain{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The span only views bytes, which stays alive and unchanged for the whole loop.
        auto asset = BoneTextureReader::Read(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()), "bench");
        auto t1 = Clock::now();
        // The baseline is one allocation and two passes over the bytes, first into a new vector
        // and then into the buffer made before the loop. Both fresh and asset are destroyed after
        // t2, so freeing them is not timed on either side.
        std::vector<char> fresh(bytes.begin(), bytes.end());
        std::memcpy(copy.data(), fresh.data(), fresh.size());
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(asset);
        benchmark::DoNotOptimize(copy.data());
        read += t1 - t0;
        plain += t2 - t1;
    }
    // Speed ratio: reading must reach a quarter of the copy's speed.
    const double speed = read.count() > 0 ? static_cast<double>(plain.count()) / static_cast<double>(read.count()) : 0;
    state.counters["speed_vs_copy"] = speed;
    // The ratio is copy time over read time, so higher means a faster reader: 1 ms of copying
    // against 2 ms of reading gives 0.5 and passes the 0.25 mark.
    state.SetLabel(speed >= 0.25 ? "at least a quarter of copying" : "below a quarter of copying");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadAssetOverCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
