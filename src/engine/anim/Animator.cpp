/*
 * Runs each enabled animator's state machine once per frame from a single step registered with the
 * player. A step takes at most one transition, moves the state's time on, fires clip events,
 * samples the clip onto the game object and calls the update hooks. Parameters are copied from the
 * controller into per-animator values, which the setters change and transition conditions read.
 * Names are matched by hash or by direct comparison. Rebind must have run before a state can
 * advance, so enabling, changing the controller and Advance itself each see to it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace engine::anim {

namespace {
// Holds raw pointers in the order of enabling; an animator has to leave through OnDisable before
// it is destroyed.
std::vector<Animator*>& ActiveAnimators() {
    static std::vector<Animator*> s_List;
    return s_List;
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a; stable across runs so ids can be kept in scripts.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended
        // and flip the upper bits too.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    // Ids use the full 32 bits, so they can be negative and the sign means nothing.
    return static_cast<int>(hash);
}

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }
int AnimatorState::nameHash() const { return Animator::StringToHash(name); }
bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

// ---- controller

std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<AnimationClip*> out;
    for (const AnimatorState& s : states)
        if (AnimationClip* c = s.motion.Get()) out.push_back(c);
    return out;
}

int RuntimeAnimatorController::FindState(std::string_view name) const {
    // Among states of the same name the first one wins.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int RuntimeAnimatorController::FindParameter(int id) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash() == id) return static_cast<int>(i);
    return -1;
}

// ---- parameters

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Gives callers a list to refer to when no controller is set.
    static const std::vector<AnimatorControllerParameter> s_None;
    RuntimeAnimatorController* c = m_Controller.Get();
    return c ? c->parameters : s_None;
}

void Animator::set_runtimeAnimatorController(RuntimeAnimatorController* controller) {
    m_Controller = ObjRef(controller);
    m_Initialized = false;
    // Done even while disabled, so parameters of the new controller can be set before enabling.
    // The controller must already be assigned, since parameters() reads it. A disabled animator
    // gets its Rebind in OnEnable.
    ResetValues();
    if (isActiveAndEnabled()) Rebind();
}

void Animator::ResetValues() {
    m_Values.clear();
    for (const AnimatorControllerParameter& p : parameters())
        m_Values.push_back({p.nameHash(), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

Animator::Value* Animator::FindValue(int id, AnimatorControllerParameterType type, const char* what) {
    // A differing count means the values were never built or the controller's list has changed.
    // Rebuilding returns every parameter to its default, including those already set.
    if (m_Values.size() != parameters().size()) ResetValues();
    for (Value& v : m_Values)
        if (v.id == id) {
            if (v.type == type) return &v;
            Debug::LogWarning(Format("Animator.{0}: parameter {1} of {2} has another type", what, id, name()));
            return nullptr;
        }
    Debug::LogWarning(Format("Animator.{0}: {1} has no parameter {2}", what, name(), id));
    return nullptr;
}

// Unlike the overload above, this one neither rebuilds the values nor logs; the getters turn a
// null result into 0 or false.
const Animator::Value* Animator::FindValue(int id) const {
    for (const Value& v : m_Values)
        if (v.id == id) return &v;
    return nullptr;
}

void Animator::SetFloat(int id, float value) {
    if (Value* v = FindValue(id, AnimatorControllerParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(int id) const {
    const Value* v = FindValue(id);
    // The type is not checked here: asking for the float of an Int parameter returns its default
    // float, not its integer.
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = FindValue(id, AnimatorControllerParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(int id) const {
    const Value* v = FindValue(id);
    return v ? v->i : 0;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = FindValue(id, AnimatorControllerParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(int id) const {
    const Value* v = FindValue(id);
    return v && v->b;
}
void Animator::SetTrigger(int id) {
    // A trigger shares the bool field and stays set until a transition uses it, ResetTrigger
    // clears it or the values are reset.
    if (Value* v = FindValue(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = FindValue(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::IsTriggerSet(int id) const {
    const Value* v = FindValue(id);
    return v && v->type == AnimatorControllerParameterType::Trigger && v->b;
}

// ---- states

AnimatorStateInfo Animator::InfoOf(int state) const {
    AnimatorStateInfo info;
    RuntimeAnimatorController* c = m_Controller.Get();
    if (!c || state < 0 || state >= static_cast<int>(c->states.size())) return info;
    const AnimatorState& s = c->states[static_cast<std::size_t>(state)];
    info.shortNameHash = info.fullPathHash = s.nameHash();
    AnimationClip* clip = s.motion.Get();
    info.length = clip ? clip->length() : 0.0f;
    // Time comes from the current state, so this is meaningful only for that state. It is not
    // wrapped: time 5 in a clip of length 2 gives 2.5. Without a clip it stays 0.
    info.normalizedTime = info.length > 0 ? m_Time / info.length : 0.0f;
    info.speed = s.speed;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return InfoOf(m_State); }

void Animator::Enter(int state, float normalizedTime) {
    RuntimeAnimatorController* c = m_Controller.Get();
    if (!c) return;
    if (m_State >= 0 && m_State < static_cast<int>(c->states.size())) {
        // Taken before m_Time changes, so the exit hooks see how far the old state got.
        const AnimatorStateInfo info = InfoOf(m_State);
        // The copied list keeps the loop and the running hook alive even if a hook edits the
        // controller's states.
        const auto behaviours = c->states[static_cast<std::size_t>(m_State)].behaviours;
        for (const auto& b : behaviours)
            if (b) b->OnStateExit(*this, info, 0);
    }
    m_State = state;
    if (state < 0 || state >= static_cast<int>(c->states.size())) return;
    const AnimatorState& s = c->states[static_cast<std::size_t>(state)];
    AnimationClip* clip = s.motion.Get();
    // Converts to seconds: 0.5 in a clip of length 2 starts at 1. It must precede InfoOf below,
    // which reads m_Time for the enter hooks.
    m_Time = normalizedTime * (clip ? clip->length() : 0.0f);
    const AnimatorStateInfo info = InfoOf(state);
    const auto behaviours = s.behaviours;
    for (const auto& b : behaviours)
        if (b) b->OnStateEnter(*this, info, 0);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    RuntimeAnimatorController* c = m_Controller.Get();
    const int state = c ? c->FindState(stateName) : -1;
    // An unknown name leaves the current state running. Naming the current state restarts it, with
    // its exit and enter hooks.
    if (state < 0) {
        Debug::LogWarning(Format("Animator.Play: {0} has no state {1}", name(), std::string(stateName)));
        return;
    }
    Enter(state, normalizedTime);
}

void Animator::Rebind() {
    // Only the animator's share is released; streams that still hold the old binding keep it
    // alive.
    m_Binding.reset();
    ResetValues();
    // Cleared before Enter, so a rebind calls no exit hooks for the state it abandons.
    m_State = -1;
    m_Time = 0;
    // Set before the early return, so that a controller without states is not rebound on every
    // step.
    m_Initialized = true;
    RuntimeAnimatorController* c = m_Controller.Get();
    if (!c || c->states.empty()) return;
    // A default name that matches no state gives -1, which is raised to 0, the first state.
    const int first = c->defaultState.empty() ? 0 : std::max(c->FindState(c->defaultState), 0);
    Enter(first, 0);
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& cond : t.conditions) {
        const Value* v = FindValue(StringToHash(cond.parameter));
        // A missing parameter fails the whole transition, even for IfNot.
        if (!v) return false;
        const float number = v->type == AnimatorControllerParameterType::Float ? v->f : static_cast<float>(v->i);
        switch (cond.mode) {
            case AnimatorConditionMode::If:
                if (!v->b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v->b) return false;
                break;
            case AnimatorConditionMode::Greater:
                // Both comparisons are strict, so a value equal to the threshold fails. Written as
                // a negation, the test also rejects NaN.
                if (!(number > cond.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(number < cond.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                // An exact comparison, reliable for integers but rarely for floats that were
                // computed.
                if (number != cond.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (number == cond.threshold) return false;
                break;
        }
    }
    return true;
}

bool Animator::TakeTransition(const std::vector<AnimatorStateTransition>& transitions, bool fromAnyState) {
    RuntimeAnimatorController* c = m_Controller.Get();
    // List order is priority: the first transition that passes every check is taken and the rest
    // are not looked at.
    for (const AnimatorStateTransition& t : transitions) {
        // The unwrapped time keeps this satisfied once reached: with exit time 0.9 and a clip of
        // length 2 it passes from 1.8 seconds on, in later loops too.
        if (t.hasExitTime && !fromAnyState && InfoOf(m_State).normalizedTime < t.exitTime) continue;
        // With neither a condition nor an exit time it would fire on every step, so it is treated
        // as disabled.
        if (t.conditions.empty() && !t.hasExitTime) continue;
        if (!ConditionsHold(t)) continue;
        const int target = c->FindState(t.destination);
        // Checked before triggers are cleared, so an unknown destination does not use them up.
        if (target < 0) continue;
        // A trigger is used up by the transition it fires.
        for (const AnimatorCondition& cond : t.conditions)
            for (Value& v : m_Values)
                if (v.type == AnimatorControllerParameterType::Trigger && v.id == StringToHash(cond.parameter)) v.b = false;
        // Entering comes after the triggers are cleared, so a trigger set by an enter hook
        // survives for the next step.
        Enter(target, 0);
        return true;
    }
    return false;
}

void Animator::Advance(float deltaTime) {
    RuntimeAnimatorController* c = m_Controller.Get();
    // While a playable drives the animator, state and time stand still and continue from there
    // afterwards.
    if (!c || hasPlayableOverride()) return;
    if (!m_Initialized) Rebind();
    if (m_State < 0) return;
    // Any-state transitions go first, and the state's own are tried only if none fired. A state
    // entered here already receives this step's time.
    if (!TakeTransition(c->anyStateTransitions, true)) TakeTransition(c->states[static_cast<std::size_t>(m_State)].transitions, false);
    if (m_State < 0) return;
    const AnimatorState& s = c->states[static_cast<std::size_t>(m_State)];
    AnimationClip* clip = s.motion.Get();
    const float before = m_Time;
    // The speeds multiply: a step of 0.02 at animator speed 2 and state speed 0.5 advances by
    // 0.02.
    m_Time += deltaTime * m_Speed * s.speed;
    if (clip) {
        const float length = clip->length();
        const bool loop = clip->wrapMode() == WrapMode::Loop;
        // Events get the unwrapped times before and after the step, together with the loop flag.
        clip->FireEvents(gameObject(), before, m_Time, loop);
        float sampleTime = m_Time;
        // Only the sampling time is wrapped; m_Time keeps growing so that normalised time counts
        // the loops. Modes other than Loop hold the clip's ends.
        if (length > 0) sampleTime = loop ? Mathf::Repeat(m_Time, length) : Mathf::Clamp(m_Time, 0.0f, length);
        clip->SampleAnimation(gameObject(), sampleTime);
    }
    // Checked again because an event may have changed the state; the update hooks belong to
    // whichever state is current now.
    if (m_State >= 0 && m_State < static_cast<int>(c->states.size())) {
        const AnimatorStateInfo info = InfoOf(m_State);
        const auto behaviours = c->states[static_cast<std::size_t>(m_State)].behaviours;
        for (const auto& b : behaviours)
            if (b) b->OnStateUpdate(*this, info, 0);
    }
}

void Animator::SetPlayableOverride(const void* owner) { m_Override = owner; }
void Animator::ClearPlayableOverride(const void* owner) {
    // Only the current owner can clear the override, so a late call from an earlier owner does not
    // cut off its successor.
    if (m_Override == owner) m_Override = nullptr;
}

void Animator::EnsureUpdateStep() {
    static std::weak_ptr<int> s_Token;
    static Player* s_Player = nullptr;
    Player* p = Player::Current();
    // The step holds the only lasting reference to the token. If the player drops the step, the
    // token expires, so a new player at the same address is not mistaken for one that already has
    // it.
    if (!p || (p == s_Player && !s_Token.expired())) return;
    auto token = std::make_shared<int>(0);
    s_Token = token;
    s_Player = p;
    p->AddStep(PlayerPhase::PostUpdate, "Animator.Update", [token] {
        // Works on a copy of references, because hooks and events may enable, disable or destroy
        // animators during the loop; those already gone yield null and are skipped.
        std::vector<ObjRef<Animator>> list(ActiveAnimators().begin(), ActiveAnimators().end());
        const float dt = Time::deltaTime();
        for (auto& ref : list)
            if (Animator* a = ref.Get()) {
                // Caught per animator, so one failing hook does not stop the others from
                // advancing.
                try {
                    a->Advance(dt);
                } catch (const std::exception& e) {
                    Debug::LogException(e);
                }
            }
    });
}

void Animator::OnEnable() {
    ActiveAnimators().push_back(this);
    EnsureUpdateStep();
    // With the keep-state option an animator that was already bound resumes its state, time and
    // parameters.
    if (!m_Initialized || !m_KeepState) Rebind();
}

void Animator::OnDisable() {
    std::erase(ActiveAnimators(), this);
    // Without the keep-state option, enabling again starts over.
    if (!m_KeepState) m_Initialized = false;
}

}  // namespace engine::anim
