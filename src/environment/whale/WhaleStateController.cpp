/*
 * Swims a whale between random targets at a fixed depth and now and then lets it surface to
 * breathe. Update advances two timers and runs the current state, which init sets first. The
 * moving state steers and rolls for a breath; the breathing state starts the Rise routine and
 * keeps the whale drifting forward. Rise hands over to Sink, which ends by switching back to the
 * moving state. Height belongs to these routines, and the per-frame movement changes only x and z.
 */
#include "environment/whale/WhaleStateController.h"

#include <any>

#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

using engine::Vector3;

// Turns a toward b by at most maxRadians, keeping a's length.
Vector3 TurnTowards(const Vector3& a, const Vector3& b, float maxRadians) {
    const float la = a.magnitude(), lb = b.magnitude();
    if (la <= 1e-6f || lb <= 1e-6f) return a;
    const Vector3 na = a / la, nb = b / lb;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, Vector3::Dot(na, nb)));
    const float angle = std::acos(cosine);
    // A target direction within reach is taken exactly, so the turn never overshoots.
    if (angle <= maxRadians) return nb * la;
    Vector3 axis = Vector3::Cross(na, nb);
    // Opposite vectors have a zero cross product and give no axis, so the turn goes around up.
    if (axis.sqrMagnitude() <= 1e-12f) axis = Vector3::up;
    const float degrees = maxRadians * 57.29578f;
    return engine::Quaternion::AngleAxis(degrees, axis.normalized()) * na * la;
}

}  // namespace

void WhaleMove::ExecuteState(WhaleStateController& c) {
    if (c.m_BreathTime >= c.m_BreathInterval && c.Roll(c.m_Breath_Probability)) {
        // ChangeState destroys this state before it returns, so no member may be used after the
        // call.
        c.ChangeState(std::make_unique<WhaleBreathing>());
        return;
    }
    c.MoveToForwards();
}

void WhaleBreathing::OnStateEnter(WhaleStateController& c) { c.Breathing(); }
void WhaleBreathing::ExecuteState(WhaleStateController& c) { c.WhaleMoveForWards(); }
void WhaleBreathing::OnStateExit(WhaleStateController& c) { c.m_BreathTime = 0; }

// The probability is a percentage: 30 passes for draws up to 30. Every call also restarts the
// breath timer, whether it passes or not and whether it was for a breath or a new target, so the
// next breath is a full interval away.
bool WhaleStateController::Roll(float probability) {
    const int r = engine::Random::Range(1, 100);
    m_BreathTime = 0;
    return probability >= static_cast<float>(r);
}

void WhaleStateController::ChooseTarget() {
    const Vector3 at = transform()->localPosition();
    // Draws again until the target is far enough from the whale. The area must contain such
    // points, or the loop does not end. m_AreaY is the extent along z.
    do {
        newPosition = Vector3(engine::Random::Range(-m_AreaX, m_AreaX), -m_DeepY, engine::Random::Range(-m_AreaY, m_AreaY));
    } while ((newPosition - at).magnitude() < kMinTargetDistance);
}

void WhaleStateController::init(bool isRandomPos) {
    if (!animator) animator = gameObject()->GetComponent<engine::anim::Animator>();
    const Vector3 start = isRandomPos ? Vector3(static_cast<float>(engine::Random::Range(-60, 60)), -m_DeepY,
                                                static_cast<float>(engine::Random::Range(-60, 60)))
                                      : Vector3(0, -m_DeepY, 0);
    transform()->set_localPosition(start);
    // Follows the placement because the target's distance is measured from the current position. A
    // second init moves the whale but keeps its state.
    ChooseTarget();
    // The leading :: picks the state class; inside this class the plain name is the method.
    if (!m_CurWhaleState) ChangeState(std::make_unique<::WhaleMove>());
}

void WhaleStateController::ChangeState(std::unique_ptr<WhaleState> state) {
    // The old state lives until its exit has run.
    std::unique_ptr<WhaleState> old = std::move(m_CurWhaleState);
    if (old) old->OnStateExit(*this);
    m_CurWhaleState = std::move(state);
    // The new state is already current when its enter hook runs, and the old one has finished its
    // exit.
    if (m_CurWhaleState) m_CurWhaleState->OnStateEnter(*this);
}

bool WhaleStateController::IsNeedToBreathing() {
    if (m_BreathTime >= m_BreathInterval) return Roll(m_Breath_Probability);
    return false;
}

void WhaleStateController::Update() {
    const float dt = engine::Time::deltaTime();
    m_BreathTime += dt;
    m_NewPositionTime += dt;
    if (m_CurWhaleState) m_CurWhaleState->ExecuteState(*this);
}

void WhaleStateController::MoveToForwards() {
    const float d = (newPosition - transform()->localPosition()).magnitude();
    // At the target the whale waits in place. Once the interval is over it rolls for a new target;
    // a failed roll leaves m_NewPositionTime alone, so the next frame rolls again.
    if (d < 1) {
        if (m_NewPositionTime <= m_ChangePositionInterval) return;
        if (Roll(m_NewPos_Probability)) {
            ChooseTarget();
            m_NewPositionTime = 0;
        }
        return;
    }
    // A target not reached within six intervals is replaced, so the whale cannot circle one
    // forever. An interval of 10 seconds allows 60.
    if (m_NewPositionTime <= 6 * m_ChangePositionInterval) {
        WhaleMove();
        return;
    }
    ChooseTarget();
    m_NewPositionTime = 0;
}

void WhaleStateController::WhaleMove() {
    engine::Transform* t = transform();
    if ((newPosition - t->localPosition()).magnitude() < 1) ChooseTarget();
    const Vector3 facing = t->localRotation() * Vector3::forward;
    // turnSpeed is in radians per second, since the product is passed as the largest turn in
    // radians.
    const Vector3 turned = TurnTowards(facing, newPosition - t->localPosition(), turnSpeed * engine::Time::deltaTime());
    if (turned.sqrMagnitude() > 1e-12f) t->set_localRotation(engine::Quaternion::LookRotation(turned));
    WhaleMoveForWards();
}

void WhaleStateController::WhaleMoveForWards() {
    engine::Transform* t = transform();
    const Vector3 facing = t->localRotation() * Vector3::forward;
    // The vertical part of the facing is dropped without rescaling, so a tilted whale covers less
    // ground.
    t->set_localPosition(t->localPosition() + Vector3(facing.x, 0, facing.z) * (whaleSpeed * engine::Time::deltaTime()));
}

void WhaleStateController::SetMoveTrigger() {
    engine::anim::Animator* a = animator.Get();
    if (!a) {
        // Breathing calls this again and again, so the warning is given once per whale.
        if (!m_NoAnimatorLogged)
            engine::Debug::LogFormat(engine::LogType::Warning, "WhaleStateController on {0}: no animator; the whale moves without its animation.",
                                     gameObject()->name());
        m_NoAnimatorLogged = true;
        return;
    }
    // Triggers still pending are cleared first, leaving "move" as the only one set.
    for (const auto& p : a->parameters())
        if (p.type == engine::anim::AnimatorControllerParameterType::Trigger) a->ResetTrigger(p.nameHash());
    a->SetTrigger("move");
}

void WhaleStateController::Breathing() {
    // An earlier Rise or Sink must stop first, or two routines would change the height together.
    StopAllCoroutines();
    SetMoveTrigger();
    StartCoroutine(Rise());
}

void WhaleStateController::MoveDownToSwin() {
    StopAllCoroutines();
    SetMoveTrigger();
    StartCoroutine(Sink());
}

engine::Routine WhaleStateController::Rise() {
    while (true) {
        engine::Transform* t = transform();
        // Rising ends at the ocean line or as soon as a trigger contact is counted, whichever
        // comes first.
        if (t->localPosition().y < oceanLine && isCrashCount <= 0) {
            const Vector3 p = t->localPosition();
            t->set_localPosition(Vector3(p.x, p.y + moveUpSpeed * engine::Time::deltaTime(), p.z));
            engine::WaitForSeconds wait(kMoveUpInterval);
            co_await wait;
            continue;
        }
        engine::NextFrame next;
        co_await next;
        // The sinking takes over inside this routine: stopping the routines from here would
        // destroy the one that is running.
        SetMoveTrigger();
        engine::Routine sink = Sink();
        co_await sink;
        co_return;
    }
}

engine::Routine WhaleStateController::Sink() {
    // The last step can end a little below the swimming depth.
    while (transform()->localPosition().y > -m_DeepY) {
        engine::Transform* t = transform();
        const Vector3 p = t->localPosition();
        t->set_localPosition(Vector3(p.x, p.y - moveUpSpeed * engine::Time::deltaTime(), p.z));
        engine::WaitForSeconds wait(kMoveUpInterval);
        co_await wait;
    }
    engine::WaitForSeconds pause(1);
    co_await pause;
    // Leaving the breathing state sets the breath timer to 0, so the time spent surfacing does not
    // count towards the next breath.
    ChangeState(std::make_unique<::WhaleMove>());
}

bool WhaleStateController::ReceiveMessageWith(std::string_view name, const std::any& argument) {
    const bool enter = name == "OnTriggerEnter";
    if (!enter && name != "OnTriggerExit") return false;
    engine::Component* other = nullptr;
    // The pointer form of any_cast yields null for another type instead of throwing; the contact
    // is still counted, as the handlers ignore the argument.
    if (const auto* collider = std::any_cast<engine::Collider*>(&argument)) other = *collider;
    if (enter)
        OnTriggerEnter(other);
    else
        OnTriggerExit(other);
    return true;
}

// Counts overlaps rather than setting a flag, so with two contacts both must end before a rise is
// possible again.
void WhaleStateController::OnTriggerEnter(engine::Component*) { ++isCrashCount; }
void WhaleStateController::OnTriggerExit(engine::Component*) { --isCrashCount; }

void WhaleStateController::OnEnable() {
    if (engine::anim::Animator* a = animator.Get()) a->set_enabled(true);
}

void WhaleStateController::OnDisable() {
    if (engine::anim::Animator* a = animator.Get()) a->set_enabled(false);
}

void WhaleStateController::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_BreathInterval", m_BreathInterval);
    Read(data, "m_ChangePositionInterval", m_ChangePositionInterval);
    Read(data, "oceanLine", oceanLine);
    Read(data, "whaleSpeed", whaleSpeed);
    Read(data, "turnSpeed", turnSpeed);
    Read(data, "m_Breath_Probability", m_Breath_Probability);
    Read(data, "m_NewPos_Probability", m_NewPos_Probability);
    Read(data, "moveUpSpeed", moveUpSpeed);
}
