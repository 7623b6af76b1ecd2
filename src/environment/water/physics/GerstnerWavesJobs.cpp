/*
 * Moves floating objects with a chain of jobs over dense arrays. Register, Unregister and the
 * Update that takes an object only mark it in the dirty set; the per-frame Update waits for the
 * previous chain, applies the marks, copies waves, time and water level, and schedules the next
 * chain. The transform array and three vectors share one index per object, and two maps lead from
 * object id to transform id to that index. Init has to come before the per-frame Update, which
 * clears the marks even when the arrays do not exist.
 */
#include "environment/water/physics/GerstnerWavesJobs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "environment/water/Ocean.h"
#include "environment/water/physics/BuoyantObject.h"

namespace WaterSystem::Physics {

namespace {

std::int64_t TransformId(BuoyantObject* target) { return target->transform()->GetInstanceID(); }

template <typename T>
void Regrow(std::vector<T>& v, std::size_t capacity) {
    // Slots beyond the old contents hold T{}. The swap frees the old storage, so no job may still
    // hold a pointer into it.
    std::vector<T> grown(capacity, T{});
    std::copy_n(v.begin(), std::min(v.size(), capacity), grown.begin());
    v.swap(grown);
}

}  // namespace

// Expects no running chain and empty index maps, the state Cleanup leaves behind.
void GerstnerWavesJobs::Init() {
    s_TransformAccessArray = engine::jobs::TransformAccessArray(kInitialCapacity);
    s_InstanceIdIndices.assign(kInitialCapacity, 0);
    s_LocalPositions.assign(kInitialCapacity, engine::Vector3::zero);
    s_Positions.assign(kInitialCapacity, engine::Vector3::zero);
}

void GerstnerWavesJobs::Cleanup() {
    // The jobs work through raw pointers into these vectors, so they must end before the storage
    // goes.
    Complete();
    s_TransformAccessArray.Dispose();
    s_TransformAccessArray = engine::jobs::TransformAccessArray();
    s_InstanceIdIndices = {};
    s_LocalPositions = {};
    s_Positions = {};
    // Has to run before the maps are cleared, as they are the record of what was floating. An
    // object already marked keeps its mark.
    for (auto& [id, entry] : s_ObjectToTransformIds)
        if (entry.object) s_DirtyObjects.emplace(id, entry.object);
    s_ObjectToTransformIds.clear();
    s_ObjectIndices.clear();
}

void GerstnerWavesJobs::Reset() {
    Cleanup();
    // Cleanup refills the dirty set, so it can only be emptied afterwards.
    s_DirtyObjects.clear();
    s_WaveCount = 0;
}

void GerstnerWavesJobs::Complete() {
    s_Handle.Complete();
    s_Handle = {};
}

// An object whose transform is already indexed needs no new mark. If it was disabled and enabled
// again in one frame, the mark from Unregister is still there, and the next update finds it
// enabled and merely refreshes it.
void GerstnerWavesJobs::Register(BuoyantObject* target) {
    if (!target) return;
    if (s_ObjectIndices.count(TransformId(target)) == 0) s_DirtyObjects.emplace(target->GetInstanceID(), target);
}

void GerstnerWavesJobs::Update(BuoyantObject* target) {
    if (!target) return;
    if (s_ObjectIndices.count(TransformId(target)) != 0) s_DirtyObjects.emplace(target->GetInstanceID(), target);
}

// An indexed object stays in the arrays until the next update, since a chain may be using them
// now. One that never got an index just loses its mark.
void GerstnerWavesJobs::Unregister(BuoyantObject* target) {
    if (!target) return;
    if (s_ObjectIndices.count(TransformId(target)) != 0)
        s_DirtyObjects.emplace(target->GetInstanceID(), target);
    else
        s_DirtyObjects.erase(target->GetInstanceID());
}

int GerstnerWavesJobs::IndexOf(const BuoyantObject* target) {
    auto reg = s_ObjectToTransformIds.find(target->GetInstanceID());
    if (reg == s_ObjectToTransformIds.end()) return -1;
    auto it = s_ObjectIndices.find(reg->second.transformId);
    return it == s_ObjectIndices.end() ? -1 : it->second;
}

// The bound is the vector's size, not length(), so an index past the last object returns whatever
// that slot still holds.
engine::Vector3 GerstnerWavesJobs::LocalPosition(int index) {
    return index >= 0 && index < static_cast<int>(s_LocalPositions.size()) ? s_LocalPositions[static_cast<std::size_t>(index)]
                                                                          : engine::Vector3::zero;
}

std::int64_t GerstnerWavesJobs::TransformIdAt(int index) {
    return index >= 0 && index < static_cast<int>(s_InstanceIdIndices.size()) ? s_InstanceIdIndices[static_cast<std::size_t>(index)] : 0;
}

void GerstnerWavesJobs::Grow() {
    // The lower bound of 1 lets an empty array grow: capacity 0 becomes 2, and 4096 becomes 8192.
    const int capacity = std::max(1, s_TransformAccessArray.capacity()) * 2;
    s_TransformAccessArray.set_capacity(capacity);
    Regrow(s_InstanceIdIndices, static_cast<std::size_t>(capacity));
    Regrow(s_LocalPositions, static_cast<std::size_t>(capacity));
    Regrow(s_Positions, static_cast<std::size_t>(capacity));
}

void GerstnerWavesJobs::AddOrUpdate(BuoyantObject* target) {
    engine::Transform* transform = target->transform();
    const std::int64_t transformId = transform->GetInstanceID();
    int index;
    auto it = s_ObjectIndices.find(transformId);
    if (it == s_ObjectIndices.end()) {
        index = s_TransformAccessArray.length();
        // Room is made first, so that the new index is valid in the transform array and in all
        // three vectors.
        if (index >= s_TransformAccessArray.capacity() || index >= static_cast<int>(s_LocalPositions.size())) Grow();
        s_TransformAccessArray.Add(transform);
        s_InstanceIdIndices[static_cast<std::size_t>(index)] = transformId;
        s_ObjectIndices[transformId] = index;
        // The transform id is stored because Remove gets only the object's id and may run when the
        // object no longer resolves.
        s_ObjectToTransformIds[target->GetInstanceID()] = Registered{engine::ObjRef<BuoyantObject>(target), transformId};
    } else {
        index = it->second;
    }
    s_LocalPositions[static_cast<std::size_t>(index)] = target->centerOfMass();
}

void GerstnerWavesJobs::Remove(std::int64_t objectId) {
    auto reg = s_ObjectToTransformIds.find(objectId);
    if (reg == s_ObjectToTransformIds.end()) return;
    const std::int64_t transformId = reg->second.transformId;
    s_ObjectToTransformIds.erase(reg);
    auto it = s_ObjectIndices.find(transformId);
    if (it == s_ObjectIndices.end()) return;
    const int index = it->second;
    const int n = s_TransformAccessArray.length();
    // The last object fills the gap, and the vectors must repeat that move to stay aligned. With 5
    // objects, removing index 1 moves slot 4 to slot 1 and maps its transform id to 1.
    s_TransformAccessArray.RemoveAtSwapBack(index);
    const auto i = static_cast<std::size_t>(index);
    const auto last = static_cast<std::size_t>(n - 1);
    s_InstanceIdIndices[i] = s_InstanceIdIndices[last];
    s_LocalPositions[i] = s_LocalPositions[last];
    s_Positions[i] = s_Positions[last];
    s_ObjectIndices.erase(it);
    // When the removed object was the last one, slot i still holds its own id, and writing the map
    // would bring the erased entry back.
    if (index < n - 1) s_ObjectIndices[s_InstanceIdIndices[i]] = index;
}

// Averages one sine per wave, using amplitude, direction and length; the length must not be 0. A
// single wave of amplitude 0.5, direction 0 and length 5 gives 0.5 at z = 1.25 and t = 0, a
// quarter wavelength along.
float GerstnerWavesJobs::WaveHeight(const Wave* waves, int count, float x, float z, float t) {
    // No waves: the water is flat at its level.
    if (count <= 0) return 0;
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        const Wave& w = waves[i];
        const float theta = w.direction * 0.017453292f;
        const float dx = static_cast<float>(std::sin(static_cast<double>(theta)));
        const float dz = static_cast<float>(std::cos(static_cast<double>(theta)));
        const float k = 6.28318f / w.length;
        // Direction 0 points along +z and 90 along +x. Subtracting the time term makes crests
        // travel that way, at the deep-water frequency sqrt(9.8 * k), about 3.5 radians per second
        // for length 5.
        const float f = k * (dx * x + dz * z) - std::sqrt(9.8f * k) * t;
        sum += w.amplitude * static_cast<float>(std::sin(static_cast<double>(f)));
    }
    return sum / static_cast<float>(count);
}

void GerstnerWavesJobs::Update() {
    Complete();
    for (auto& [id, ref] : s_DirtyObjects) {
        BuoyantObject* target = ref.Get();
        // The object's state is read now, not when it was marked, so several calls in one frame
        // come down to the final state.
        if (target && target->isActiveAndEnabled() && s_TransformAccessArray.isCreated())
            AddOrUpdate(target);
        else
            Remove(id);
    }
    s_DirtyObjects.clear();
    if (!s_TransformAccessArray.isCreated() || s_TransformAccessArray.length() == 0) return;

    Ocean* ocean = Ocean::Instance();
    s_WaveCount = 0;
    if (ocean) {
        const auto& waves = ocean->waves();
        s_WaveCount = static_cast<int>(std::min<std::size_t>(waves.size(), kMaxWaves));
        // The jobs read this copy, so the ocean's own list may change while they run.
        std::copy_n(waves.begin(), s_WaveCount, s_WaveData.begin());
    }
    s_Time = engine::Time::time();
    s_WaterLevel = ocean ? ocean->transform()->position().y : 0.0f;

    // These pointers stay valid until the vectors are regrown or released, and both happen only
    // after Complete.
    engine::Vector3* local = s_LocalPositions.data();
    engine::Vector3* positions = s_Positions.data();
    const Wave* waves = s_WaveData.data();
    const int waveCount = s_WaveCount;
    const float time = s_Time;
    const float level = s_WaterLevel;

    engine::jobs::JobHandle toWorld = engine::jobs::ParallelForTransform(
        s_TransformAccessArray, [local, positions](int index, engine::jobs::TransformAccess& t) {
            positions[index] = t.localToWorldMatrix().MultiplyPoint3x4(local[index]);
        });
    engine::jobs::JobHandle heights = engine::jobs::ParallelFor(
        s_TransformAccessArray.length(), kWaveBatch,
        [positions, waves, waveCount, time](int index) {
            engine::Vector3& p = positions[index];
            // Overwrites the world height from the first job, hence the dependency on toWorld; x
            // and z stay for the lookup.
            p.y = WaveHeight(waves, waveCount, p.x, p.z, time);
        },
        toWorld);
    // Completing this last handle covers all three jobs, because each depends on the one before.
    s_Handle = engine::jobs::ParallelForTransform(
        s_TransformAccessArray,
        [local, positions, level](int index, engine::jobs::TransformAccess& t) {
            const engine::Vector3 current = t.position();
            // With wave height 0.3, local y -0.5 and level 10 the object goes to 10.8, which puts
            // an unrotated, unscaled object's centre of mass at 10.3.
            t.set_position(engine::Vector3(current.x, positions[index].y - local[index].y + level, current.z));
        },
        heights);
}

}  // namespace WaterSystem::Physics
