#pragma once
// The ambient whale: swims at a depth of 6 units between random targets in its parent's
// coordinates and now and then rises to the surface to breathe. A small state machine plus two
// frame-stepped routines for rising and sinking.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Messages.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Math.h"

class WhaleStateController;

class WhaleState {
public:
    virtual ~WhaleState() = default;
    virtual void OnStateEnter(WhaleStateController& controller) { (void)controller; }
    virtual void ExecuteState(WhaleStateController& controller) { (void)controller; }
    virtual void OnStateExit(WhaleStateController& controller) { (void)controller; }
};

class WhaleMove : public WhaleState {
public:
    void OnStateEnter(WhaleStateController& controller) override { (void)controller; }
    void ExecuteState(WhaleStateController& controller) override;
};

class WhaleBreathing : public WhaleState {
public:
    void OnStateEnter(WhaleStateController& controller) override;
    void ExecuteState(WhaleStateController& controller) override;
    void OnStateExit(WhaleStateController& controller) override;
};

class WhaleStateController : public engine::Behaviour, public engine::IMessageReceiver {
public:
    ENGINE_TYPE_NAME("WhaleStateController")
    static constexpr float m_AreaX = 60;
    static constexpr float m_AreaY = 60;
    static constexpr float m_DeepY = 6;
    static constexpr float kMinTargetDistance = 20;

    float m_BreathInterval = 30;
    float m_ChangePositionInterval = 3;
    float oceanLine = -1.5f;
    float whaleSpeed = 5;
    float turnSpeed = 0.3f;
    float m_Breath_Probability = 15;
    float m_NewPos_Probability = 70;
    float m_BreathTime = 0;
    float m_NewPositionTime = 0;
    engine::ObjRef<engine::anim::Animator> animator;
    int isCrashCount = 0;
    float moveUpSpeed = 3.5f;
    static constexpr double kMoveUpInterval = 0.05;
    engine::Vector3 newPosition = engine::Vector3::zero;

    void init(bool isRandomPos);
    void ChangeState(std::unique_ptr<WhaleState> state);
    WhaleState* currentState() const { return m_CurWhaleState.get(); }

    void Breathing();
    void MoveDownToSwin();
    void MoveToForwards();
    void WhaleMove();
    void WhaleMoveForWards();
    bool IsNeedToBreathing();
    void ResetBreathTime() { m_BreathTime = 0; }
    void ResetNewPositionTime(float time) { m_NewPositionTime = time; }

    // Draws r from 1 to 99, restarts the breath timer; succeeds when probability >= r.
    bool Roll(float probability);
    void ChooseTarget();

    void OnTriggerEnter(engine::Component* other);
    void OnTriggerExit(engine::Component* other);
    // Trigger contacts of the colliders arrive as messages with the other collider.
    bool ReceiveMessage(std::string_view name) override { return ReceiveMessageWith(name, {}); }
    bool ReceiveMessageWith(std::string_view name, const std::any& argument) override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetMoveTrigger();
    engine::Routine Rise();
    engine::Routine Sink();

    std::unique_ptr<WhaleState> m_CurWhaleState;
    bool m_NoAnimatorLogged = false;
};
