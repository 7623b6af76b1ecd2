/*
 * Evaluates animation nodes of a playable graph as poses rather than writing transforms at each
 * step. An animator's hierarchy is flattened once into a cached binding, and every stream is an
 * array of local poses indexed the same way. When a node is processed, its stream is refilled from
 * the scene and then changed by a clip, a blend of inputs or a job. Nodes read the streams their
 * inputs stored, so inputs must be processed first. Only a node with no outputs writes back to the
 * transforms.
 */
#include "engine/anim/AnimationPlayables.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"

namespace engine::anim {

namespace {
// Appending before recursing puts each parent ahead of its children. For A with children B and C,
// and D under B, the list is A, B, D, C and the parents are -1, 0, 1, 0.
void Collect(Transform* t, int parent, AnimationStreamBinding& out) {
    const int index = static_cast<int>(out.transforms.size());
    out.transforms.emplace_back(t);
    out.parents.push_back(parent);
    for (Transform* child : t->children()) Collect(child, index, out);
}

float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Weighted poses summed; rotations on one hemisphere, normalised at the end.
struct Accumulator {
    std::vector<TransformPose> sum;
    std::vector<float> rotationWeight;
    void Add(const AnimationStream& s, float w) {
        if (sum.empty()) {
            // Everything starts at zero, even rotation and scale, because an identity or unit
            // start would add an extra share to the weighted sum.
            sum.assign(static_cast<std::size_t>(s.count()), TransformPose{Vector3(), Quaternion(0, 0, 0, 0), Vector3()});
            rotationWeight.assign(sum.size(), 0);
        }
        // The first pose added fixes the size; a later stream of another length contributes only
        // the entries both have.
        for (int i = 0; i < s.count() && i < static_cast<int>(sum.size()); ++i) {
            const TransformPose& p = s.pose(i);
            TransformPose& a = sum[static_cast<std::size_t>(i)];
            a.localPosition += p.localPosition * w;
            a.localScale += p.localScale * w;
            Quaternion q = p.localRotation;
            // q and -q are the same rotation, but their sum cancels: half of each would give a
            // zero quaternion. Flipping q to the side of the running sum prevents that. The first
            // contribution has nothing to compare with and is taken as it is.
            if (rotationWeight[static_cast<std::size_t>(i)] > 0 && Dot(a.localRotation, q) < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
            a.localRotation = Quaternion(a.localRotation.x + q.x * w, a.localRotation.y + q.y * w, a.localRotation.z + q.z * w,
                                         a.localRotation.w + q.w * w);
            rotationWeight[static_cast<std::size_t>(i)] += w;
        }
    }
};
}  // namespace

// ---- binding and stream

int AnimationStreamBinding::IndexOf(const Transform* t) const {
    for (std::size_t i = 0; i < transforms.size(); ++i)
        if (transforms[i].Get() == t) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimationStreamBinding> StreamBinding(Animator& animator) {
    // This is a reference to the animator's own field, so the assignment below fills the cache.
    // Transforms added to the hierarchy later stay unbound until Rebind drops it.
    auto& binding = animator.streamBinding();
    if (!binding) {
        auto made = std::make_shared<AnimationStreamBinding>();
        if (animator.gameObject()) Collect(animator.transform(), -1, *made);
        binding = std::move(made);
    }
    return binding;
}

TransformStreamHandle BindStreamTransform(Animator& animator, Transform* transform) {
    // Null becomes -1 before the search, since IndexOf(nullptr) would match an entry whose
    // transform is gone. The index belongs to the current binding, so bind again after a Rebind
    // that follows a hierarchy change.
    return {transform ? StreamBinding(animator)->IndexOf(transform) : -1};
}

// Keeps a reference instead of an index, so the transform may lie outside the animator's
// hierarchy.
TransformSceneHandle BindSceneTransform(Animator&, Transform* transform) { return {ObjRef<Transform>(transform)}; }

AnimationStream AnimationStream::FromScene(std::shared_ptr<const AnimationStreamBinding> binding) {
    AnimationStream s;
    s.m_Poses.reserve(binding->transforms.size());
    for (const auto& ref : binding->transforms) {
        const Transform* t = ref.Get();
        // A transform that is gone still takes a slot with the default pose; skipping it would
        // shift all later indices away from the binding.
        s.m_Poses.push_back(t ? TransformPose{t->localPosition(), t->localRotation(), t->localScale()} : TransformPose{});
    }
    // Moved only after the loop, which still reads through the pointer.
    s.m_Binding = std::move(binding);
    return s;
}

void AnimationStream::WriteToScene() const {
    // A default-constructed stream has no binding and writes nothing.
    if (!m_Binding) return;
    for (std::size_t i = 0; i < m_Poses.size() && i < m_Binding->transforms.size(); ++i)
        if (Transform* t = m_Binding->transforms[i].Get()) {
            t->SetLocalPositionAndRotation(m_Poses[i].localPosition, m_Poses[i].localRotation);
            t->set_localScale(m_Poses[i].localScale);
        }
}

Quaternion AnimationStream::ParentRotation(int index) const {
    const int parent = m_Binding->parents[static_cast<std::size_t>(index)];
    // Bound parents are resolved from the stream, so unsaved changes to them count. Only the root
    // falls through to the scene, for the parent above the animator, or identity if it has none.
    if (parent >= 0) return WorldRotation(parent);
    const Transform* t = m_Binding->transforms[static_cast<std::size_t>(index)].Get();
    const Transform* p = t ? t->parent() : nullptr;
    return p ? p->rotation() : Quaternion::identity;
}

Quaternion AnimationStream::WorldRotation(int index) const { return ParentRotation(index) * pose(index).localRotation; }

Vector3 AnimationStream::WorldPosition(int index) const {
    const int parent = m_Binding->parents[static_cast<std::size_t>(index)];
    const TransformPose& p = pose(index);
    if (parent >= 0) {
        const TransformPose& pp = pose(parent);
        // The local offset is scaled and turned by the parent, then added to its position. With an
        // unrotated parent at (1, 0, 0) of scale 2, a local (0, 1, 0) ends at (1, 2, 0).
        return WorldPosition(parent) + WorldRotation(parent) * Vector3::Scale(pp.localScale, p.localPosition);
    }
    const Transform* t = m_Binding->transforms[static_cast<std::size_t>(index)].Get();
    const Transform* up = t ? t->parent() : nullptr;
    return up ? up->TransformPoint(p.localPosition) : p.localPosition;
}

void AnimationStream::SetWorldRotation(int index, const Quaternion& rotation) {
    // Solves world = parent * local for the local rotation. Children keep their local values, so
    // their world rotations turn along.
    pose(index).localRotation = Quaternion::Inverse(ParentRotation(index)) * rotation;
}

// ---- playables

void AnimationPlayableBehaviour::ProcessFrame(Playable playable, const FrameData&, Object* playerData) {
    // The graph passes the output's target as player data; without an animator on a game object
    // there is no hierarchy to pose.
    auto* animator = dynamic_cast<Animator*>(playerData);
    if (!animator || !animator->gameObject()) return;
    // Starting from the scene means that whatever Evaluate leaves alone keeps its current value.
    m_Stream = AnimationStream::FromScene(StreamBinding(*animator));
    Evaluate(playable, *animator, m_Stream);
    // The top of the output writes the pose.
    if (playable.GetOutputCount() == 0) m_Stream.WriteToScene();
}

AnimationStream AnimationPlayableBehaviour::InputStream(Playable playable, int index, Animator& animator) {
    Playable input = playable.GetInput(index);
    // Returns a copy, so the caller can change it without touching the input's stored pose. An
    // input that has not been processed yet has an invalid stream and falls back to the scene.
    if (auto* b = input.GetBehaviour<AnimationPlayableBehaviour>(); b && b->stream().isValid()) return b->stream();
    return AnimationStream::FromScene(StreamBinding(animator));
}

namespace {
class ClipBehaviour final : public AnimationPlayableBehaviour {
public:
    ObjRef<AnimationClip> clip;

protected:
    void Evaluate(Playable playable, Animator& animator, AnimationStream& stream) override {
        AnimationClip* c = clip.Get();
        if (!c) return;
        const float length = c->length();
        float time = static_cast<float>(playable.GetTime());
        // Loop and Default repeat, other modes hold at the ends: at time 5 a clip of length 2 is
        // sampled at 1 when repeating and at 2 when clamped. A zero length leaves the time
        // unchanged.
        if (length > 0) time = c->wrapMode() == WrapMode::Loop || c->wrapMode() == WrapMode::Default ? Mathf::Repeat(time, length)
                                                                                                       : Mathf::Clamp(time, 0.0f, length);
        auto binding = StreamBinding(animator);
        // Euler curves arrive one axis at a time. The angles are gathered per transform and
        // converted once after the loop, as going through a quaternion after each axis could
        // change the other two.
        std::map<int, Vector3> euler;
        for (const AnimationClip::Binding& b : c->bindings()) {
            if (b.type != "Transform" && b.type != "RectTransform") continue;
            Transform* target = b.path.empty() ? animator.transform() : animator.transform()->Find(b.path);
            const int i = binding->IndexOf(target);
            // Targets that are not in the cached binding have no slot in the stream, so their
            // curves are skipped.
            if (i < 0) continue;
            const float v = b.curve.Evaluate(time);
            TransformPose& p = stream.pose(i);
            const std::string& prop = b.property;
            // The last letter picks the component: "m_LocalPosition.y" sets y only. Any other
            // ending changes nothing.
            const char axis = prop.empty() ? ' ' : prop.back();
            auto set = [axis, v](Vector3& vec) {
                if (axis == 'x') vec.x = v;
                if (axis == 'y') vec.y = v;
                if (axis == 'z') vec.z = v;
            };
            if (prop.rfind("m_LocalPosition.", 0) == 0) set(p.localPosition);
            else if (prop.rfind("m_LocalScale.", 0) == 0) set(p.localScale);
            else if (prop.rfind("localEulerAnglesRaw.", 0) == 0) {
                auto it = euler.find(i);
                // Seeded from the current rotation, so axes without a curve keep their angle.
                if (it == euler.end()) it = euler.emplace(i, p.localRotation.eulerAngles()).first;
                set(it->second);
            }
        }
        for (const auto& [i, e] : euler) stream.pose(i).localRotation = Quaternion::Euler(e);
    }
};

class MixerBehaviour final : public AnimationPlayableBehaviour {
protected:
    void Evaluate(Playable playable, Animator& animator, AnimationStream& stream) override {
        Accumulator acc;
        float total = 0;
        for (int i = 0; i < playable.GetInputCount(); ++i) {
            const float w = playable.GetInputWeight(i);
            // Skipped inputs add nothing to the total either, so the remaining weights are judged
            // without them.
            if (w <= 0 || !playable.GetInput(i).IsValid()) continue;
            acc.Add(InputStream(playable, i, animator), w);
            total += w;
        }
        // With nothing to blend, the stream keeps the scene pose it was filled with.
        if (total <= 0) return;
        // Less than a whole weight: the rest stays the scene's pose.
        if (total < 1) {
            // The stream still holds the untouched scene pose here. Two inputs at 0.25 each leave
            // it a share of 0.5.
            acc.Add(stream, 1 - total);
            total = 1;
        }
        for (int i = 0; i < stream.count() && i < static_cast<int>(acc.sum.size()); ++i) {
            const TransformPose& a = acc.sum[static_cast<std::size_t>(i)];
            TransformPose& p = stream.pose(i);
            // Totals above 1 become an average: x values 0 and 4 with weights 1 and 3 sum to 12,
            // and 12 / 4 gives 3. Rotations need no division, because normalising removes the
            // length.
            p.localPosition = a.localPosition / total;
            p.localScale = a.localScale / total;
            p.localRotation = Quaternion::Normalize(a.localRotation);
        }
    }
};

class ScriptBehaviour final : public AnimationPlayableBehaviour {
public:
    std::shared_ptr<IAnimationJob> job;

protected:
    void Evaluate(Playable playable, Animator& animator, AnimationStream& stream) override {
        // Only input 0 feeds the job; without a valid one it works on the scene's pose.
        if (playable.GetInputCount() > 0 && playable.GetInput(0).IsValid()) stream = InputStream(playable, 0, animator);
        // Without a job the node passes its input through unchanged.
        if (!job) return;
        job->ProcessRootMotion(stream);
        job->ProcessAnimation(stream);
    }
};
}  // namespace

Playable AnimationClipPlayable::Create(PlayableGraph graph, AnimationClip* clip) {
    auto behaviour = std::make_shared<ClipBehaviour>();
    // A null clip is accepted; Evaluate then leaves the scene pose as it is.
    behaviour->clip = ObjRef<AnimationClip>(clip);
    return Playable::Create(graph, behaviour, 0);
}

AnimationClip* AnimationClipPlayable::GetAnimationClip(Playable playable) {
    auto* b = playable.GetBehaviour<ClipBehaviour>();
    return b ? b->clip.Get() : nullptr;
}

Playable AnimationMixerPlayable::Create(PlayableGraph graph, int inputCount) {
    return Playable::Create(graph, std::make_shared<MixerBehaviour>(), inputCount);
}

Playable AnimationScriptPlayable::CreateWith(PlayableGraph graph, std::shared_ptr<IAnimationJob> job, int inputCount) {
    auto behaviour = std::make_shared<ScriptBehaviour>();
    // The job was copied when the playable was made, so later changes to the caller's object have
    // no effect; use GetJobData to reach this one.
    behaviour->job = std::move(job);
    return Playable::Create(graph, behaviour, inputCount);
}

IAnimationJob* AnimationScriptPlayable::Job(Playable playable) {
    auto* b = playable.GetBehaviour<ScriptBehaviour>();
    // The pointer is borrowed from the behaviour and must not outlive it. A playable of another
    // kind gives null.
    return b ? b->job.get() : nullptr;
}

PlayableOutput AnimationPlayableOutput::Create(PlayableGraph graph, std::string name, Animator* target) {
    PlayableOutput output = PlayableOutput::Create(graph, std::move(name), target);
    // From here on Animator::Advance skips the state machine while this output is valid. The
    // animator remembers one output, so a newer one replaces it.
    if (target) target->SetPlayableOutput(output);
    return output;
}

}  // namespace engine::anim
