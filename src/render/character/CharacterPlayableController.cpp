/*
 * Plays a character's clips through a playable graph and, for marked clips, turns its joints
 * toward a target. On enable, BuildGraph binds the joints and wires each clip to one mixer input;
 * when something it needs is missing it leaves the mixer invalid, and Tick then does nothing.
 * Before m_ExecuteTime, Tick shifts weight from m_Last to m_Current; once that time is reached it
 * promotes m_Next and chooses its successor. A clip's position in m_ClipInfos is also its mixer
 * input, so the list must keep its size and order while the graph lives. LookAtJob works on its
 * own copy of the handles, refreshed by set_Handles.
 */
#include "render/character/CharacterPlayableController.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace Corvane::StateMachine {

using engine::Quaternion;
using engine::Vector3;

// ---- look-at job

float LookAtJob::SignedHorizontalAngle(const Vector3& a, const Vector3& b) {
    // Dropping y projects both vectors onto the ground plane, so a height difference adds nothing
    // to the angle.
    const Vector3 ha(a.x, 0, a.z), hb(b.x, 0, b.z);
    const double lengths = static_cast<double>(ha.magnitude()) * hb.magnitude();
    // A vector that is zero or points straight up or down has no heading; returning here also
    // avoids dividing by zero.
    if (lengths < 1e-15) return 0;
    // Rounding can push the quotient slightly past 1, where acos gives NaN, hence the clamp.
    const double cosine = std::clamp(static_cast<double>(Vector3::Dot(ha, hb)) / lengths, -1.0, 1.0);
    const float angle = static_cast<float>(std::acos(cosine) * 57.29577951308232);
    // From (0,0,1) to (1,0,0) crossY is 1 and the result +90; with the two swapped it is -1 and
    // the result -90.
    const float crossY = ha.z * hb.x - ha.x * hb.z;
    return crossY >= 0 ? angle : -angle;
}

float LookAtJob::FadedYaw(float angle, float minAngle, float maxAngle) {
    const float magnitude = std::fabs(angle);
    float fade;
    if (maxAngle == minAngle) {
        // No band to fade over: a step at the angle.
        fade = magnitude <= minAngle ? 1.0f : 0.0f;
    } else {
        // With minAngle 40 and maxAngle 60, an angle of 50 gives t = 0.5 and a yaw of 25; 30 gives
        // a negative t and passes unchanged; 70 is cut to t = 1 and gives 0.
        const float t = (magnitude - minAngle) / (maxAngle - minAngle);
        fade = t < 0 ? 1.0f : 1.0f - std::min(t, 1.0f);
    }
    return angle * fade;
}

void LookAtJob::ProcessAnimation(engine::anim::AnimationStream& stream) {
    if (!target.IsValid(stream) || !model.IsValid(stream)) return;
    const Vector3 f = model.GetRotation(stream) * Vector3(0, 0, 1);
    const Vector3 d = target.GetPosition(stream) - model.GetPosition(stream);
    const float yaw = FadedYaw(SignedHorizontalAngle(f, d), minAngle, maxAngle);
    // The list runs parents first, because turning a joint carries its children along: each
    // child's rotation is read after its ancestors have moved, so their turn is not added on top
    // of its own.
    for (const WeightedTransformStreamHandle& joint : joints) {
        if (!joint.handle.IsValid(stream)) continue;
        const Quaternion r = joint.handle.GetRotation(stream);
        const Vector3 j = r * jointAxis;
        // b brings the joint's axis back to the model's forward heading, so the weighted yaw is
        // measured from the model and not from the animated pose. With a yaw of 40 and a weight of
        // 0.5 the joint ends 20 degrees off forward.
        const float b = SignedHorizontalAngle(j, f);
        joint.handle.SetRotation(stream, Quaternion::AngleAxis(b + yaw * joint.weight, Vector3::up) * r);
    }
}

// ---- controller

Vector3 CharacterPlayableController::GetLookAxisVector(LookAxis axis) {
    switch (axis) {
        case LookAxis::Back: return {0, 0, -1};
        case LookAxis::Up: return {0, 1, 0};
        case LookAxis::Down: return {0, -1, 0};
        case LookAxis::Left: return {-1, 0, 0};
        case LookAxis::Right: return {1, 0, 0};
        // Covers Forward as well as a value outside the enumeration.
        default: return {0, 0, 1};
    }
}

// Counts the ancestors: a root gives 0, and so does null.
int CharacterPlayableController::GetHierarchyDepth(const engine::Transform* t) {
    int depth = 0;
    for (const engine::Transform* p = t ? t->parent() : nullptr; p; p = p->parent()) ++depth;
    return depth;
}

void CharacterPlayableController::SortHandles(std::vector<WeightedTransformStreamHandle>& handles) const {
    auto depth = [this](const WeightedTransformStreamHandle& h) {
        // A negative index becomes a huge unsigned value, so the one bounds check below catches it
        // too and gives depth 0.
        const auto i = static_cast<std::size_t>(h.index);
        return i < m_Joints.size() ? GetHierarchyDepth(m_Joints[i].joint.Get()) : 0;
    };
    // Parents first: each position takes every later entry closer to the root.
    for (std::size_t i = 0; i < handles.size(); ++i)
        for (std::size_t j = i + 1; j < handles.size(); ++j)
            if (depth(handles[j]) < depth(handles[i])) std::swap(handles[i], handles[j]);
}

// Compares the new list, element by element, with the stored one, which is already sorted; the
// same handles in another order therefore count as a change.
void CharacterPlayableController::set_Handles(std::vector<WeightedTransformStreamHandle> handles) {
    const bool same = handles.size() == m_Handles.size() &&
                      std::equal(handles.begin(), handles.end(), m_Handles.begin(), [](const auto& a, const auto& b) {
                          return a.index == b.index && a.handle.index == b.handle.index && a.weight == b.weight;
                      });
    if (same) {
        SortHandles(m_Handles);
        return;
    }
    m_Handles = std::move(handles);
    m_HandlesAllocated = true;
    SortHandles(m_Handles);
    // During BuildGraph there is no mixer yet; the jobs created later take their joints from
    // m_Handles directly.
    if (!m_Mixer.IsValid()) return;
    for (int i = 0; i < m_Mixer.GetInputCount(); ++i)
        if (auto* job = engine::anim::AnimationScriptPlayable::GetJobData<LookAtJob>(m_Mixer.GetInput(i))) job->joints = m_Handles;
}

float CharacterPlayableController::Range(float a, float b) {
    return m_Random ? m_Random->Range(a, b) : engine::Random::Range(a, b);
}

// The fallback 0 is itself a valid index only when there is at least one clip, which BuildGraph
// ensures before it creates the mixer.
int CharacterPlayableController::Checked(int index, const char* what) const {
    if (index >= 0 && index < static_cast<int>(m_ClipInfos.size())) return index;
    engine::Debug::LogError(engine::Format("CharacterPlayableController {0}: {1} clip index {2} is outside the {3} clips",
                                           gameObject()->name(), what, index, m_ClipInfos.size()));
    return 0;
}

// The index must already be checked; an entry without a clip has length 0.
float CharacterPlayableController::ClipLength(int index) const {
    const engine::AnimationClip* clip = m_ClipInfos[static_cast<std::size_t>(index)].animationClip.Get();
    return clip ? clip->length() : 0.0f;
}

// Weighted draw: with weights 1 and 3 the sum is 4, and a draw of 2.5 drops to 1.5, then to -1.5,
// which picks index 1. If all weights are 0 the draw is 0 and the first clip wins. The running
// clip is not excluded, so it can be picked again.
int CharacterPlayableController::RandomNext() {
    if (m_isStand) return m_standClipIdx;
    float sum = 0;
    for (const ClipInfo& c : m_ClipInfos) sum += c.randomWeight;
    float r = Range(0, sum);
    for (std::size_t i = 0; i < m_ClipInfos.size(); ++i) {
        r -= m_ClipInfos[i].randomWeight;
        if (r <= 0) return static_cast<int>(i);
    }
    // Reached when rounding leaves a small positive rest after the last weight.
    return 0;
}

void CharacterPlayableController::BuildGraph() {
    if (m_Joints.empty() || m_ClipInfos.empty()) return;
    if (!m_Target.Get())
        if (engine::render::Camera* main = engine::render::Camera::main()) m_Target = engine::ObjRef(main->transform());
    if (!m_Target.Get()) return;
    if (!m_Animator.Get()) m_Animator = engine::ObjRef(GetComponent<engine::anim::Animator>());
    engine::anim::Animator* animator = m_Animator.Get();
    if (!animator) {
        engine::Debug::LogError("CharacterPlayableController has no animator on " + gameObject()->name());
        return;
    }
    m_Graph = engine::anim::PlayableGraph::Create("Character Graph");
    m_Graph.SetTimeUpdateMode(engine::anim::DirectorUpdateMode::GameTime);
    engine::anim::PlayableOutput output = engine::anim::AnimationPlayableOutput::Create(m_Graph, "output", animator);
    engine::anim::BindStreamTransform(*animator, m_Root.Get());

    std::vector<WeightedTransformStreamHandle> handles;
    for (std::size_t i = 0; i < m_Joints.size(); ++i)
        handles.push_back({static_cast<int>(i), engine::anim::BindStreamTransform(*animator, m_Joints[i].joint.Get()), m_Joints[i].weight});
    // Emptied first so that set_Handles cannot take the fresh bindings for the old ones and keep
    // those.
    m_Handles.clear();
    set_Handles(std::move(handles));

    LookAtJob job;
    job.joints = m_Handles;
    job.model = engine::anim::BindSceneTransform(*animator, transform());
    job.target = engine::anim::BindSceneTransform(*animator, m_Target.Get());
    job.jointAxis = GetLookAxisVector(m_Axis);
    job.minAngle = m_MinAngle;
    job.maxAngle = m_MaxAngle;

    m_Next = Checked(m_isStand ? m_standClipIdx : m_firstClipIdx, "first");
    const int count = static_cast<int>(m_ClipInfos.size());
    m_Mixer = engine::anim::AnimationMixerPlayable::Create(m_Graph, count);
    for (int i = 0; i < count; ++i) {
        ClipInfo& info = m_ClipInfos[static_cast<std::size_t>(i)];
        // The clip playable itself is kept, even when a look-at script sits between it and the
        // mixer, because Tick rewinds the clip through it.
        info.playable = engine::anim::AnimationClipPlayable::Create(m_Graph, info.animationClip.Get());
        const float weight = i == m_Next ? 1.0f : 0.0f;
        if (info.lookAt) {
            engine::anim::Playable script = engine::anim::AnimationScriptPlayable::Create(m_Graph, job, 1);
            script.ConnectInput(0, info.playable, 1);
            m_Mixer.ConnectInput(i, script, weight);
        } else {
            m_Mixer.ConnectInput(i, info.playable, weight);
        }
    }
    output.SetSourcePlayable(m_Mixer);
    m_Graph.Play();
    // Makes the start time already due, so the first Tick promotes m_Next.
    m_ExecuteTime = engine::Time::time();
}

void CharacterPlayableController::Tick(float now) {
    if (!m_Mixer.IsValid()) return;
    const int count = static_cast<int>(m_ClipInfos.size());
    if (now < m_ExecuteTime) {
        float w = 1;
        if (m_Last >= 0 && m_Last < count && m_Last != m_Current) {
            // Fade length comes from the outgoing clip: an exitDuration of 0.75 and a length of 2
            // give 0.5, so 0.25 after the switch both clips weigh 0.5.
            const float denominator = (1 - m_ClipInfos[static_cast<std::size_t>(m_Last)].exitDuration) * ClipLength(m_Last);
            // No fade length: the incoming clip takes over at once.
            w = denominator == 0 ? 1.0f : std::clamp((now - m_LastExecuteTime) / denominator, 0.0f, 1.0f);
            m_Mixer.SetInputWeight(m_Last, 1 - w);
        }
        if (m_Current >= 0 && m_Current < count) m_Mixer.SetInputWeight(m_Current, w);
        return;
    }
    // The fade counts from the planned switch time, not from now, so a late frame does not delay
    // it.
    m_LastExecuteTime = m_ExecuteTime;
    m_Last = m_Current;
    m_Current = Checked(m_Next, "next");
    const ClipInfo& clip = m_ClipInfos[static_cast<std::size_t>(m_Current)];
    if (clip.hasExitTime) {
        m_ExecuteTime = now + ClipLength(m_Current) - clip.exitDuration;
        m_Next = 0;
    } else {
        m_ExecuteTime = now + Range(clip.minTime, clip.maxTime);
        // The successor is drawn when a clip starts, not when it ends; a change of m_isStand
        // therefore takes effect only after the clip already stored in m_Next.
        m_Next = RandomNext();
    }
    // A clip that follows itself runs on without a rewind, and Tick skips the fade for it.
    if (m_Last != m_Current) {
        engine::anim::Playable p = clip.playable;
        if (p.IsValid()) p.SetTime(0);
    }
}

void CharacterPlayableController::Update() { Tick(engine::Time::time()); }

void CharacterPlayableController::OnEnable() { BuildGraph(); }

void CharacterPlayableController::OnDisable() {
    if (m_Graph.IsValid()) m_Graph.Destroy();
    // An invalid mixer stops Tick and keeps set_Handles from reaching into jobs of the destroyed
    // graph.
    m_Mixer = {};
    if (m_HandlesAllocated) {
        m_Handles.clear();
        m_HandlesAllocated = false;
    }
}

// ---- RandomState

void RandomState::OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&, int) {
    // Resets the parameter on entry, since OnStateUpdate only ever writes 1.
    animator.SetInteger(m_StateName, 0);
    m_ExecuteTime = engine::Time::time() + engine::Random::Range(m_MinTime, m_MaxTime);
}

void RandomState::OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo&, int) {
    const float now = engine::Time::time();
    if (now < m_ExecuteTime) return;
    animator.SetInteger(m_StateName, 1);
    m_ExecuteTime = now + engine::Random::Range(m_MinTime, m_MaxTime);
}

void RegisterCharacterTypes() {
    engine::content::ComponentTypes::Register<CharacterPlayableController>(CharacterPlayableController::kTypeName);
}

}  // namespace Corvane::StateMachine
