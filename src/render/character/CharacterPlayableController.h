#pragma once
// Brings a standing character to life without an animator state machine: idle clips played
// through a playable graph, the next one picked by weighted chance or after a clip's exit
// time, cross-faded, and for marked clips a chain of joints turned horizontally toward a
// target (the main camera by default) by a job inside the graph's evaluation.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayables.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"

namespace Corvane::StateMachine {

struct WeightedTransformStreamHandle {
    int index = 0;
    engine::anim::TransformStreamHandle handle;
    float weight = 0;
};

// Turns the joints toward the target; reads only its own data and the stream.
struct LookAtJob : engine::anim::IAnimationJob {
    std::vector<WeightedTransformStreamHandle> joints;
    engine::anim::TransformSceneHandle model;
    engine::anim::TransformSceneHandle target;
    engine::Vector3 jointAxis{0, 0, 1};
    float minAngle = 60;
    float maxAngle = 40;

    void ProcessAnimation(engine::anim::AnimationStream& stream) override;
    // The yaw toward the target after the fade between the angles (degrees).
    static float FadedYaw(float angle, float minAngle, float maxAngle);
    // Signed horizontal angle from a to b in degrees (positive when (a x b).y >= 0).
    static float SignedHorizontalAngle(const engine::Vector3& a, const engine::Vector3& b);
};

class CharacterPlayableController : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("Corvane.StateMachine.CharacterPlayableController")
    enum class LookAxis : std::int32_t { Forward = 0, Back = 1, Up = 2, Down = 3, Left = 4, Right = 5 };

    struct ClipInfo {
        engine::ObjRef<engine::AnimationClip> animationClip;
        bool hasExitTime = false;
        float exitDuration = 0;
        bool lookAt = false;
        float randomWeight = 0;
        float minTime = 0, maxTime = 0;
        engine::anim::Playable playable;
    };
    struct WeightedTransform {
        engine::ObjRef<engine::Transform> joint;
        float weight = 0;
    };

    // Content settings.
    std::vector<WeightedTransform> m_Joints;
    engine::ObjRef<engine::Transform> m_Target;
    engine::ObjRef<engine::Transform> m_Root;
    LookAxis m_Axis = LookAxis::Forward;
    float m_MinAngle = 60;
    float m_MaxAngle = 40;
    std::vector<ClipInfo> m_ClipInfos;
    int m_firstClipIdx = 0;
    int m_standClipIdx = 0;

    const std::vector<WeightedTransformStreamHandle>& Handles() const { return m_Handles; }
    void set_Handles(std::vector<WeightedTransformStreamHandle> handles);
    engine::anim::Playable Mixer() const { return m_Mixer; }
    bool IsStand() const { return m_isStand; }
    void set_IsStand(bool v) { m_isStand = v; }
    static engine::Vector3 GetLookAxisVector(LookAxis axis);
    static int GetHierarchyDepth(const engine::Transform* t);

    int Current() const { return m_Current; }
    int Next() const { return m_Next; }
    float ExecuteTime() const { return m_ExecuteTime; }
    engine::anim::PlayableGraph Graph() const { return m_Graph; }
    // The generator the picks draw from (tests seed their own).
    void SetRandom(engine::RandomGenerator* generator) { m_Random = generator; }
    int RandomNext();
    // The per-frame step (Update calls it with the game time).
    void Tick(float now);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BuildGraph();
    void SortHandles(std::vector<WeightedTransformStreamHandle>& handles) const;
    float Range(float a, float b);
    // A clip index read from the list: out of range is logged and read as 0.
    int Checked(int index, const char* what) const;
    float ClipLength(int index) const;

    engine::ObjRef<engine::anim::Animator> m_Animator;
    std::vector<WeightedTransformStreamHandle> m_Handles;
    bool m_HandlesAllocated = false;
    engine::anim::PlayableGraph m_Graph;
    engine::anim::Playable m_Mixer;
    int m_Current = -1;
    int m_Next = 0;
    int m_Last = -1;
    float m_ExecuteTime = 0;
    float m_LastExecuteTime = 0;
    bool m_isStand = false;
    engine::RandomGenerator* m_Random = nullptr;
};

// Flips an integer parameter to 1 after a random time in the state, and again after each new
// random time; entering the state sets it to 0.
class RandomState : public engine::anim::StateMachineBehaviour {
public:
    std::string m_StateName;
    float m_MinTime = 0;
    float m_MaxTime = 1;
    float m_ExecuteTime = 0;

    void OnStateEnter(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& info, int layer) override;
};

void RegisterCharacterTypes();

}  // namespace Corvane::StateMachine
