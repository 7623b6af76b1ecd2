#pragma once
// Transforms that parallel jobs may read and write. A transform job sees each transform's pose
// as the main thread read it when the job was scheduled; what it writes lands on the main
// thread when the job is completed, except on transforms destroyed meanwhile.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/jobs/InlineFunction.h"
#include "engine/jobs/JobSystem.h"

namespace engine::jobs {

class TransformAccessArray {
public:
    TransformAccessArray() = default;
    // desiredJobCount below 1 lets the job system choose.
    explicit TransformAccessArray(int capacity, int desiredJobCount = -1);

    bool isCreated() const { return m_Created; }
    int capacity() const { return m_Capacity; }
    // Never below the length.
    void set_capacity(int value);
    int length() const { return static_cast<int>(m_Transforms.size()); }
    int desiredJobCount() const { return m_DesiredJobCount; }

    // Grows the capacity by doubling when it is full.
    void Add(Transform* transform);
    // Moves the last element into the hole; an index out of range logs an error.
    void RemoveAtSwapBack(int index);
    // Null for an index out of range or a destroyed transform.
    Transform* operator[](int index) const;
    void Dispose();

    const std::vector<ObjRef<Transform>>& transforms() const { return m_Transforms; }

private:
    std::vector<ObjRef<Transform>> m_Transforms;
    int m_Capacity = 0;
    int m_DesiredJobCount = -1;
    bool m_Created = false;
};

class TransformAccess;

namespace detail {

struct TransformPose {
    Matrix4x4 localToWorld = Matrix4x4::identity;
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    bool valid = false;
};

struct TransformWrite {
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    bool hasPosition = false;
    bool hasRotation = false;
};

// One transform job's inputs and outputs, owned by the job so the array may change after
// scheduling. Pooled: the buffers are reused by later jobs.
struct TransformJobData {
    std::vector<ObjRef<Transform>> targets;
    std::vector<TransformPose> poses;
    std::vector<TransformWrite> writes;
    InlineFunction<void(int, TransformAccess&)> body;
    // The transform jobs before this one whose writes had not landed when it was scheduled.
    std::vector<std::shared_ptr<TransformJobData>> upstream;

    void Recycle() {
        body = nullptr;
        upstream.clear();
        targets.clear();
        poses.clear();
        writes.clear();
    }
};

}  // namespace detail

// One transform as a job sees it.
class TransformAccess {
public:
    TransformAccess(detail::TransformPose& pose, detail::TransformWrite& write) : m_Pose(pose), m_Write(write) {}

    bool isValid() const { return m_Pose.valid; }
    const Matrix4x4& localToWorldMatrix() const { return m_Pose.localToWorld; }
    Vector3 position() const { return m_Pose.position; }
    Quaternion rotation() const { return m_Pose.rotation; }
    void set_position(const Vector3& value);
    void set_rotation(const Quaternion& value);

private:
    detail::TransformPose& m_Pose;
    detail::TransformWrite& m_Write;
};

namespace detail {
JobHandle ScheduleTransformJob(const TransformAccessArray& array, InlineFunction<void(int, TransformAccess&)> body,
                               JobHandle dependsOn);
}

// fn(index, transform) for every live transform of the array, spread over the workers, after
// dependsOn. Transforms already destroyed when the job is scheduled are skipped.
template <typename F>
JobHandle ParallelForTransform(const TransformAccessArray& array, F fn, JobHandle dependsOn = {}) {
    return detail::ScheduleTransformJob(array, std::move(fn), std::move(dependsOn));
}

}  // namespace engine::jobs
