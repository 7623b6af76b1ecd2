#pragma once
// The animator: a controller asset of parameters (float, int, bool, trigger; ids from names)
// and states (a clip, a speed, state behaviours, transitions on conditions), played once per
// frame after Update. A connected playable output overrides the states while it lives.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/anim/Playable.h"
#include "engine/core/Behaviour.h"
#include "engine/anim/Animation.h"

namespace engine::anim {

class Animator;
struct AnimationStreamBinding;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const;
};

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool IsName(std::string_view name) const;
};

// Enter, update and exit hooks of a state; shared by every animator of the controller.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string destination;  // a state's name
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    ObjRef<AnimationClip> motion;
    float speed = 1;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    std::vector<AnimatorStateTransition> transitions;
    int nameHash() const;
};

// The controller asset: parameters, states (the first is the default unless named) and
// transitions from any state. As a settings asset (clips are set by code):
//   {"$type": "engine.anim.RuntimeAnimatorController", "defaultState": "Idle",
//    "parameters": [{"name": "run", "type": "Trigger"}, {"name": "walkSpeed", "type": "Float", "default": 1}],
//    "states": [{"name": "Idle", "speed": 1, "transitions": [{"destination": "Run",
//               "conditions": [{"mode": "If", "parameter": "run"}]}]}]}
class RuntimeAnimatorController : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.anim.RuntimeAnimatorController")
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    std::string defaultState;

    // Every state's clip, in state order (a clip of several states once per state).
    std::vector<AnimationClip*> animationClips() const;
    int FindState(std::string_view name) const;
    int FindParameter(int id) const;
    void Deserialize(const nlohmann::json& data) override;
};

class Animator : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.anim.Animator")
    static int StringToHash(std::string_view name);

    RuntimeAnimatorController* runtimeAnimatorController() const { return m_Controller.Get(); }
    void set_runtimeAnimatorController(RuntimeAnimatorController* controller);

    float speed() const { return m_Speed; }
    void set_speed(float v) { m_Speed = v; }
    bool keepAnimatorStateOnDisable() const { return m_KeepState; }
    void set_keepAnimatorStateOnDisable(bool v) { m_KeepState = v; }

    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    // Unknown names and ids, and a parameter of another type, are ignored (logged).
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;

    // Jumps to the named state at a normalised time.
    void Play(std::string_view stateName, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Back to the default state at time 0, with the parameters at their defaults.
    void Rebind();

    // A playable output drives the animator instead of its states while connected.
    void SetPlayableOverride(const void* owner);
    void ClearPlayableOverride(const void* owner);
    // An animation output of a graph drives the animator while that graph lives.
    void SetPlayableOutput(PlayableOutput output) { m_Output = output; }
    bool hasPlayableOverride() const { return m_Override != nullptr || m_Output.IsValid(); }
    // The transforms a stream holds (made by the animation playables; dropped by Rebind).
    std::shared_ptr<const AnimationStreamBinding>& streamBinding() { return m_Binding; }

    // One step of the state machine (the frame loop calls it).
    void Advance(float deltaTime);
    static void EnsureUpdateStep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        int id;
        AnimatorControllerParameterType type;
        float f;
        int i;
        bool b;
    };
    Value* FindValue(int id, AnimatorControllerParameterType type, const char* what);
    const Value* FindValue(int id) const;
    void ResetValues();
    void Enter(int state, float normalizedTime);
    bool TakeTransition(const std::vector<AnimatorStateTransition>& transitions, bool fromAnyState);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    AnimatorStateInfo InfoOf(int state) const;

    ObjRef<RuntimeAnimatorController> m_Controller;
    float m_Speed = 1;
    bool m_KeepState = false;
    bool m_Initialized = false;
    std::vector<Value> m_Values;
    int m_State = -1;
    float m_Time = 0;
    const void* m_Override = nullptr;
    PlayableOutput m_Output;
    std::shared_ptr<const AnimationStreamBinding> m_Binding;
};

}  // namespace engine::anim
