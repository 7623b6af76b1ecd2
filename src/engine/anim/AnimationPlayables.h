#pragma once
// Animation playables on top of playable graphs: clip playables (sampled at their time), a
// mixer that blends its inputs by their weights, script playables that run a job on their
// input's stream, and an output that drives an animator (overriding its states while it
// lives). The output's playables are processed inputs first; the playable at the top writes
// the final pose to the animator's transforms. Main thread only: jobs run inside the graph's
// evaluation and see only the stream and their own data.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Playable.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Math.h"

namespace engine::anim {

// The transforms under an animator, in depth-first order, and each one's parent position in
// the list (-1 for the root, whose parent lies outside).
struct AnimationStreamBinding {
    std::vector<ObjRef<Transform>> transforms;
    std::vector<int> parents;
    int IndexOf(const Transform* t) const;
};

struct TransformPose {
    Vector3 localPosition;
    Quaternion localRotation = Quaternion::identity;
    Vector3 localScale{1, 1, 1};
};

// One pose of the bound transforms.
class AnimationStream {
public:
    bool isValid() const { return m_Binding != nullptr; }
    int count() const { return static_cast<int>(m_Poses.size()); }
    TransformPose& pose(int index) { return m_Poses[static_cast<std::size_t>(index)]; }
    const TransformPose& pose(int index) const { return m_Poses[static_cast<std::size_t>(index)]; }

    // World values from the stream's local poses (the root's parent from the scene).
    Quaternion WorldRotation(int index) const;
    Vector3 WorldPosition(int index) const;
    void SetWorldRotation(int index, const Quaternion& rotation);

    // The current transforms' values.
    static AnimationStream FromScene(std::shared_ptr<const AnimationStreamBinding> binding);
    void WriteToScene() const;

private:
    Quaternion ParentRotation(int index) const;
    std::shared_ptr<const AnimationStreamBinding> m_Binding;
    std::vector<TransformPose> m_Poses;
};

// A bound transform's place in the stream.
struct TransformStreamHandle {
    int index = -1;
    bool IsValid(const AnimationStream& stream) const { return index >= 0 && index < stream.count(); }
    Quaternion GetRotation(const AnimationStream& stream) const { return stream.WorldRotation(index); }
    void SetRotation(AnimationStream& stream, const Quaternion& rotation) const { stream.SetWorldRotation(index, rotation); }
    Quaternion GetLocalRotation(const AnimationStream& stream) const { return stream.pose(index).localRotation; }
    void SetLocalRotation(AnimationStream& stream, const Quaternion& rotation) const { stream.pose(index).localRotation = rotation; }
    Vector3 GetPosition(const AnimationStream& stream) const { return stream.WorldPosition(index); }
};

// A scene transform read during evaluation (not part of the pose).
struct TransformSceneHandle {
    ObjRef<Transform> transform;
    bool IsValid(const AnimationStream&) const { return transform.Get() != nullptr; }
    Vector3 GetPosition(const AnimationStream&) const { return transform.Get() ? transform.Get()->position() : Vector3(); }
    Quaternion GetRotation(const AnimationStream&) const {
        return transform.Get() ? transform.Get()->rotation() : Quaternion::identity;
    }
};

// The job of a script playable.
class IAnimationJob {
public:
    virtual ~IAnimationJob() = default;
    virtual void ProcessRootMotion(AnimationStream& /*stream*/) {}
    virtual void ProcessAnimation(AnimationStream& stream) = 0;
};

// What the animation playables share: the pose each one produced this evaluation.
class AnimationPlayableBehaviour : public PlayableBehaviour {
public:
    const AnimationStream& stream() const { return m_Stream; }
    void ProcessFrame(Playable playable, const FrameData& info, Object* playerData) final;

protected:
    virtual void Evaluate(Playable playable, Animator& animator, AnimationStream& stream) = 0;
    // The pose of input i of the playable (the scene's pose when it is no animation playable).
    static AnimationStream InputStream(Playable playable, int index, Animator& animator);

private:
    AnimationStream m_Stream;
};

class AnimationClipPlayable {
public:
    static Playable Create(PlayableGraph graph, AnimationClip* clip);
    static AnimationClip* GetAnimationClip(Playable playable);
};

class AnimationMixerPlayable {
public:
    static Playable Create(PlayableGraph graph, int inputCount = 0);
};

class AnimationScriptPlayable {
public:
    template <typename TJob>
    static Playable Create(PlayableGraph graph, const TJob& job, int inputCount = 0) {
        return CreateWith(graph, std::make_shared<TJob>(job), inputCount);
    }
    template <typename TJob>
    static TJob* GetJobData(Playable playable) {
        return dynamic_cast<TJob*>(Job(playable));
    }
    static IAnimationJob* Job(Playable playable);

private:
    static Playable CreateWith(PlayableGraph graph, std::shared_ptr<IAnimationJob> job, int inputCount);
};

class AnimationPlayableOutput {
public:
    // An output to the animator; the animator's states stop while the output's graph lives.
    static PlayableOutput Create(PlayableGraph graph, std::string name, Animator* target);
};

// The animator's stream binding (made on first use; Rebind makes it again).
std::shared_ptr<const AnimationStreamBinding> StreamBinding(Animator& animator);
TransformStreamHandle BindStreamTransform(Animator& animator, Transform* transform);
TransformSceneHandle BindSceneTransform(Animator& animator, Transform* transform);

}  // namespace engine::anim
