/*
 * Forwards animation events to listeners and turns calls from scripts into calls on the engine's
 * two animation players. An event arrives as a named message, is reduced to one string, then goes
 * to the static hub and after it to the component's own event. AnimatorController and
 * AnimatorSpeed find their animator on first use and keep the reference, so a missing animator
 * makes their calls do nothing.
 */
#include "render/animation/AnimationHelpers.h"

#include "engine/core/GameObject.h"

namespace CV {

// ---- AnimationManager

engine::ConcurrentEvent<std::string> AnimationManager::EventLister;

void AnimationManager::OnEventLister(const std::string& obj) {
    if (!EventLister.empty()) EventLister.Invoke(obj);
}

// ---- AnimationController

void AnimationController::EventDispatch(const std::string& evenName) {
    AnimationManager::OnEventLister(evenName);
    animationClipEvent.Invoke(evenName);
}

// Pausing sets the state's speed to 0, so its time stays where it was; ResumeAnimation sets the
// speed to 1, not to whatever it was before the pause.
void AnimationController::PauseAnimation(const std::string& stateName) {
    if (engine::Animation* a = m_Animation.Get())
        if (engine::AnimationState* s = a->GetState(stateName)) s->set_speed(0);
}

void AnimationController::ResumeAnimation(const std::string& stateName) {
    if (engine::Animation* a = m_Animation.Get())
        if (engine::AnimationState* s = a->GetState(stateName)) s->set_speed(1);
}

void AnimationController::ResetToFirst(const std::string& stateName, bool pause) {
    engine::Animation* a = m_Animation.Get();
    if (!a) return;
    // Play comes first even when pausing: the state is made current, then rewound, and a speed of
    // 0 holds it on its first frame.
    a->Play(stateName);
    if (engine::AnimationState* s = a->GetState(stateName)) {
        s->set_time(0);
        s->set_speed(pause ? 0.0f : 1.0f);
    }
}

bool AnimationController::ReceiveMessage(std::string_view name) { return ReceiveMessageWith(name, {}); }

// The argument's exact type picks the text: an AnimationEvent gives its stringParameter, a
// std::string is passed as it is, and anything else, or no argument, dispatches an empty string.
// The result tells whether the name was recognised, not whether the argument was usable.
bool AnimationController::ReceiveMessageWith(std::string_view name, const std::any& argument) {
    if (name != "EventDispatch") return false;
    if (const auto* e = std::any_cast<engine::AnimationEvent>(&argument))
        EventDispatch(e->stringParameter);
    else if (const auto* s = std::any_cast<std::string>(&argument))
        EventDispatch(*s);
    else
        EventDispatch(std::string());
    return true;
}

// ---- AnimatorController

const int AnimatorController::WalkSpeed = engine::anim::Animator::StringToHash("walkSpeed");

engine::anim::Animator* AnimatorController::Animator() {
    // The lookup is repeated on each call while the reference is empty, so an animator added later
    // is still found.
    if (!m_Animator.Get()) m_Animator = engine::ObjRef(GetComponent<engine::anim::Animator>());
    return m_Animator.Get();
}

void AnimatorController::SetTrigger(const std::string& trigger) {
    engine::anim::Animator* animator = Animator();
    if (!animator) return;
    for (const auto& p : animator->parameters())
        if (p.type == engine::anim::AnimatorControllerParameterType::Trigger) animator->ResetTrigger(p.nameHash());
    animator->SetTrigger(trigger);
}

void AnimatorController::SetAnim(const std::string& animName, float speed) {
    // The walk speed parameter is written before the trigger, so it is already in place when the
    // trigger is acted on.
    UpdateSpeed(speed);
    SetTrigger(animName);
}

void AnimatorController::UpdateSpeed(float speed) {
    if (engine::anim::Animator* animator = Animator()) animator->SetFloat(WalkSpeed, speed);
}

void AnimatorController::SetAnimSpeed(float speed) {
    if (engine::anim::Animator* animator = Animator()) animator->set_speed(speed);
}

void AnimatorController::SetAnimatorEnable(bool enable) {
    if (engine::anim::Animator* animator = Animator()) animator->set_enabled(enable);
}

void AnimatorController::AddAnimationEvent(const std::string& _clipName, const std::string& _eventFunctionName, float _time) {
    engine::anim::Animator* animator = Animator();
    if (!animator) return;
    if (engine::anim::RuntimeAnimatorController* controller = animator->runtimeAnimatorController()) {
        for (engine::AnimationClip* clip : controller->animationClips()) {
            if (clip->name() != _clipName) continue;
            engine::AnimationEvent e;
            e.functionName = _eventFunctionName;
            // A time of -1 on a clip of length 2 puts the event at 2; a time of 0 stays at the
            // start.
            e.time = _time < 0 ? clip->length() : _time;
            clip->AddEvent(std::move(e));
            // When several clips share the name, just the first gets the event.
            break;
        }
    }
    animator->Rebind();
}

// ---- AnimatorSpeed

engine::anim::Animator* AnimatorSpeed::FindAnimator() {
    if (!m_Animator.Get()) m_Animator = engine::ObjRef(GetComponent<engine::anim::Animator>());
    return m_Animator.Get();
}

void AnimatorSpeed::set_Speed(float speed) {
    // The value is stored before it is applied, so it is kept even when there is no animator yet.
    m_Speed = speed;
    Apply();
}

void AnimatorSpeed::Apply() {
    if (engine::anim::Animator* animator = FindAnimator()) animator->set_speed(m_Speed);
}

}  // namespace CV
