/*
 * Lets worker threads work on copies of transform poses instead of the live objects.
 * ScheduleTransformJob snapshots the array into a TransformJobData, the batches change that copy
 * through TransformAccess and record what they wrote, and Apply carries the records over to the
 * transforms when the job is finalized. The batches, the prepare and finalize steps and the job
 * share the data, so it does not depend on the array afterwards. A job chained behind others first
 * overlays their recorded writes, since its own snapshot was read before those landed.
 */
#include "engine/jobs/TransformAccessArray.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/jobs/Job.h"

namespace engine::jobs {

TransformAccessArray::TransformAccessArray(int capacity, int desiredJobCount)
    : m_Capacity(std::max(0, capacity)), m_DesiredJobCount(desiredJobCount), m_Created(true) {
    m_Transforms.reserve(static_cast<std::size_t>(m_Capacity));
}

// Only the recorded capacity can go down, as reserve never gives storage back. With 5 elements,
// asking for 2 sets 5.
void TransformAccessArray::set_capacity(int value) {
    m_Capacity = std::max(value, length());
    m_Transforms.reserve(static_cast<std::size_t>(m_Capacity));
}

void TransformAccessArray::Add(Transform* transform) {
    m_Created = true;
    // A full array goes from capacity 0 to 1, then 2, 4, 8.
    if (length() >= m_Capacity) set_capacity(std::max(1, m_Capacity * 2));
    m_Transforms.emplace_back(transform);
}

void TransformAccessArray::RemoveAtSwapBack(int index) {
    if (index < 0 || index >= length()) {
        Debug::LogError("TransformAccessArray: cannot remove index " + std::to_string(index) + " of " + std::to_string(length()));
        return;
    }
    // Order is not kept: removing index 1 of A, B, C, D leaves A, D, C. Data held in parallel by
    // index needs the same swap.
    m_Transforms[static_cast<std::size_t>(index)] = m_Transforms.back();
    m_Transforms.pop_back();
}

Transform* TransformAccessArray::operator[](int index) const {
    if (index < 0 || index >= length()) return nullptr;
    return m_Transforms[static_cast<std::size_t>(index)].Get();
}

void TransformAccessArray::Dispose() {
    m_Transforms.clear();
    m_Transforms.shrink_to_fit();
    m_Capacity = 0;
    m_Created = false;
}

void TransformAccess::set_position(const Vector3& value) {
    m_Pose.position = value;
    // The matrix is rebuilt so that the job reads back a pose that agrees with its own write; the
    // live transform changes only in Apply.
    m_Pose.localToWorld = Matrix4x4::TRS(m_Pose.position, m_Pose.rotation, m_Pose.scale);
    m_Write.position = value;
    m_Write.hasPosition = true;
}

void TransformAccess::set_rotation(const Quaternion& value) {
    m_Pose.rotation = value;
    m_Pose.localToWorld = Matrix4x4::TRS(m_Pose.position, m_Pose.rotation, m_Pose.scale);
    m_Write.rotation = value;
    m_Write.hasRotation = true;
}

namespace detail {

namespace {

using Data = std::shared_ptr<TransformJobData>;

bool Alive(Transform* t) { return t && !t->IsDestroying() && t->gameObject() && !t->gameObject()->IsDestroying(); }

std::uint64_t Key(const ObjRef<Transform>& ref) {
    auto h = ref.handle();
    return (static_cast<std::uint64_t>(h.slot) << 32) | h.generation;
}

// A job after other transform jobs sees the poses they wrote, as it would if their writes had
// landed before it ran.
void OverlayUpstreamWrites(TransformJobData& data, const std::vector<Data>& upstream) {
    // Jobs of one chain usually run over the same array: the same slot holds the same
    // transform and no lookup (nor its allocations) is needed. Other slots go through a map.
    std::unordered_map<std::uint64_t, std::size_t> index;
    bool indexed = false;
    auto slotOf = [&](const ObjRef<Transform>& target, std::size_t k) -> std::ptrdiff_t {
        // A matching slot that was dead at scheduling gives -1 at once, without building the map.
        if (k < data.targets.size() && data.targets[k] == target) return data.poses[k].valid ? static_cast<std::ptrdiff_t>(k) : -1;
        if (!indexed) {
            index.reserve(data.targets.size());
            for (std::size_t i = 0; i < data.targets.size(); ++i)
                if (data.poses[i].valid) index.emplace(Key(data.targets[i]), i);
            indexed = true;
        }
        auto it = index.find(Key(target));
        return it == index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    };
    // Upstream runs from the earliest job to the latest, so the last writer of a transform wins,
    // as it does when the jobs are finalized in order.
    for (const Data& u : upstream) {
        for (std::size_t k = 0; k < u->targets.size(); ++k) {
            const TransformWrite& w = u->writes[k];
            if (!w.hasPosition && !w.hasRotation) continue;
            const std::ptrdiff_t slot = slotOf(u->targets[k], k);
            if (slot < 0) continue;
            TransformPose& pose = data.poses[static_cast<std::size_t>(slot)];
            if (w.hasPosition) pose.position = w.position;
            if (w.hasRotation) pose.rotation = w.rotation;
            pose.localToWorld = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
        }
    }
}

void Apply(const TransformJobData& data) {
    for (std::size_t i = 0; i < data.targets.size(); ++i) {
        const TransformWrite& w = data.writes[i];
        if (!w.hasPosition && !w.hasRotation) continue;
        Transform* t = data.targets[i].Get();
        if (!Alive(t)) continue;
        if (w.hasPosition) t->set_position(w.position);
        if (w.hasRotation) t->set_rotation(w.rotation);
    }
}

}  // namespace

JobHandle ScheduleTransformJob(const TransformAccessArray& array, std::function<void(int, TransformAccess&)> body,
                               JobHandle dependsOn) {
    auto data = std::make_shared<TransformJobData>();
    const auto& transforms = array.transforms();
    data->targets = transforms;
    data->poses.resize(transforms.size());
    data->writes.resize(transforms.size());
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        Transform* t = transforms[i].Get();
        // A dead entry keeps its slot with valid left false, so indices still match the array and
        // the batches can skip it.
        if (!Alive(t)) continue;
        TransformPose& pose = data->poses[i];
        pose.localToWorld = t->localToWorldMatrix();
        pose.position = t->position();
        pose.rotation = t->rotation();
        pose.scale = t->lossyScale();
        pose.valid = true;
    }

    // The transform jobs before this one whose writes have not landed yet.
    std::vector<Data> upstream;
    // A finalized dependency has already applied its writes, so the poses read above contain them.
    if (const auto& dep = dependsOn.job(); dep && !dep->finalized) {
        std::vector<std::shared_ptr<Job>> chain = dep->upstream;
        chain.push_back(dep);
        for (const auto& j : chain)
            if (!j->finalized)
                if (auto d = std::static_pointer_cast<TransformJobData>(j->transformData)) upstream.push_back(std::move(d));
    }

    int n = static_cast<int>(transforms.size());
    // One more than the workers, for the main thread that helps in Complete. With 7 workers and
    // 100 transforms that makes 32 jobs, (100 + 31) / 32 = 4 transforms per batch and 25 batches.
    int workers = JobSystem::workerCount() + 1;
    int jobs = array.desiredJobCount() > 0 ? array.desiredJobCount() : workers * 4;
    int batchSize = std::max(1, (n + jobs - 1) / std::max(1, jobs));

    auto run = [data, body = std::move(body)](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            auto& pose = data->poses[static_cast<std::size_t>(i)];
            if (!pose.valid) continue;
            // Each index belongs to one batch, so its pose and write slots are touched by one
            // thread and need no lock.
            TransformAccess access(pose, data->writes[static_cast<std::size_t>(i)]);
            body(i, access);
        }
    };
    std::function<void()> prepare;
    // Prepare runs once the dependency has finished and before any batch is queued, so the
    // upstream writes are complete and no batch meets a half-overlaid pose.
    if (!upstream.empty()) prepare = [data, upstream] { OverlayUpstreamWrites(*data, upstream); };
    JobHandle handle = ScheduleBatches(n, batchSize, std::move(run), std::move(dependsOn), std::move(prepare),
                                       [data] { Apply(*data); });
    // The batches reach the data through their own captures; this pointer lets a later
    // ScheduleTransformJob find the writes of this job.
    handle.job()->transformData = data;
    return handle;
}

}  // namespace detail

}  // namespace engine::jobs
