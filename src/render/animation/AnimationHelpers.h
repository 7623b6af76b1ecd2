#pragma once
// Components that let scripts drive the legacy clip player and the animator, and route the
// clips' animation events back to scripts.
#include <any>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Messages.h"
#include "engine/anim/Animation.h"

namespace CV {

class AnimationManager {
public:
    // Raised with the event name by every AnimationController's EventDispatch.
    static engine::ConcurrentEvent<std::string> EventLister;
    static void OnEventLister(const std::string& obj);
};

class AnimationController : public engine::Behaviour, public engine::IMessageReceiver {
public:
    ENGINE_TYPE_NAME("CV.AnimationController")
    engine::Animation* animation() const { return m_Animation.Get(); }
    void set_animation(engine::Animation* a) { m_Animation = engine::ObjRef(a); }
    engine::ConcurrentEvent<std::string> animationClipEvent;

    // The target of the clips' events: the hub's event, then this component's.
    void EventDispatch(const std::string& evenName);
    void PauseAnimation(const std::string& stateName);
    void ResumeAnimation(const std::string& stateName);
    void ResetToFirst(const std::string& stateName, bool pause);

    bool ReceiveMessage(std::string_view name) override;
    bool ReceiveMessageWith(std::string_view name, const std::any& argument) override;

private:
    engine::ObjRef<engine::Animation> m_Animation;
};

class AnimatorController : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.AnimatorController")
    static const int WalkSpeed;

    engine::anim::Animator* Animator();
    void set_Animator(engine::anim::Animator* animator) { m_Animator = engine::ObjRef(animator); }

    // Every pending trigger is reset first, so only one is ever pending.
    void SetTrigger(const std::string& trigger);
    void SetAnim(const std::string& animName) { SetTrigger(animName); }
    void SetAnim(const std::string& animName, float speed);
    void UpdateSpeed(float speed);
    void SetAnimSpeed(float speed);
    void SetAnimatorEnable(bool enable);
    void SetAnimatorIsEnable(bool isEnable) { SetAnimatorEnable(isEnable); }
    // A negative time means the clip's end. The animator is rebound afterwards.
    void AddAnimationEvent(const std::string& _clipName, const std::string& _eventFunctionName, float _time);

private:
    engine::ObjRef<engine::anim::Animator> m_Animator;
};

class AnimatorSpeed : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.AnimatorSpeed")
    float Speed() const { return m_Speed; }
    void set_Speed(float speed);
    // An animated m_Speed drives the animator's speed.
    void OnDidApplyAnimationProperties() override { Apply(); }
    float& speedField() { return m_Speed; }

private:
    void Apply();
    engine::anim::Animator* FindAnimator();
    engine::ObjRef<engine::anim::Animator> m_Animator;
    float m_Speed = 1;
};

void RegisterAnimationHelperTypes();
void RegisterAnimationHelperLua();

}  // namespace CV
