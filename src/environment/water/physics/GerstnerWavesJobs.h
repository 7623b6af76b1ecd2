#pragma once
// Keeps the floating objects' transforms in one array and, once per frame, runs three chained
// jobs: the world point of each centre of mass, the wave height there, and the object's new
// height. Only the height changes. The arrays are persistent and grow by doubling.
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Vector3.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/TransformAccessArray.h"
#include "environment/water/Wave.h"

namespace WaterSystem::Physics {

class BuoyantObject;

class GerstnerWavesJobs {
public:
    static constexpr int kInitialCapacity = 4096;
    static constexpr int kWaveBatch = 64;
    static constexpr int kMaxWaves = 10;

    static void Init();
    // Waits for the running chain and releases the arrays. The registered objects go back to
    // the dirty set so they float again after the next Init.
    static void Cleanup();
    // Once per frame, after all other per-frame work.
    static void Update();
    static void Complete();

    static void Register(BuoyantObject* target);
    static void Update(BuoyantObject* target);
    static void Unregister(BuoyantObject* target);

    // Height of the waves at (x, z) at time t: the average over the waves, 0 with none.
    static float WaveHeight(const Wave* waves, int count, float x, float z, float t);

    // Read by tests and tools.
    static int capacity() { return s_TransformAccessArray.capacity(); }
    static int length() { return s_TransformAccessArray.length(); }
    static bool isCreated() { return s_TransformAccessArray.isCreated(); }
    static int dirtyCount() { return static_cast<int>(s_DirtyObjects.size()); }
    // -1 when the object is not indexed.
    static int IndexOf(const BuoyantObject* target);
    static engine::Vector3 LocalPosition(int index);
    static std::int64_t TransformIdAt(int index);

    // Teardown: everything back to the state before the first Init.
    static void Reset();

private:
    static void AddOrUpdate(BuoyantObject* target);
    static void Remove(std::int64_t objectId);
    static void Grow();

    struct Registered {
        engine::ObjRef<BuoyantObject> object;
        std::int64_t transformId = 0;
    };

    // Ordered by instance id so the update order does not depend on hashing.
    static inline std::map<std::int64_t, engine::ObjRef<BuoyantObject>> s_DirtyObjects;
    static inline std::unordered_map<std::int64_t, int> s_ObjectIndices;
    static inline std::unordered_map<std::int64_t, Registered> s_ObjectToTransformIds;
    static inline engine::jobs::TransformAccessArray s_TransformAccessArray;
    static inline std::vector<std::int64_t> s_InstanceIdIndices;
    static inline std::vector<engine::Vector3> s_LocalPositions;
    static inline std::vector<engine::Vector3> s_Positions;
    static inline std::array<Wave, kMaxWaves> s_WaveData{};
    static inline int s_WaveCount = 0;
    static inline float s_Time = 0;
    static inline float s_WaterLevel = 0;
    static inline engine::jobs::JobHandle s_Handle;
};

}  // namespace WaterSystem::Physics
