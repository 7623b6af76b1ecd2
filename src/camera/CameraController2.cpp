/*
 * Steers a rig free-look camera and its CamrigRTSTransposer body on request: look point, rolls,
 * zoom, follow target and movement lock. Requests go through vcam() or Transposer(), which find
 * the components on first use, cache them and record the starting pose. Animated moves are handed
 * over as recentering, and CameraUpdated, called on the brain's update event, raises the change
 * events and runs the callbacks of moves that have ended. Without the needed component a request
 * is skipped or returns an empty value, but the zoom range and speed operations throw. Enabled
 * controllers register in a static list, from which Instance picks one by priority.
 */
#include "camera/CameraController2.h"

#include <stdexcept>
#include <utility>

#include "camera/input/StandaloneFallbackInputModule.h"
#include "camera/rts/CamrigRTSFreeLook.h"
#include "camera/rts/CamrigRTSPickableProvider.h"
#include "camera/rts/CamrigRTSTransposer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/FreeLook.h"
#include "engine/ui/RectTransform.h"

namespace CV {

using Camrig::RTS::CamrigRTSFreeLook;
using Camrig::RTS::CamrigRTSTransposer;
using engine::Quaternion;
using engine::Vector3;
using engine::rig::CameraBrain;

// The handler is kept as a member so that OnEnable and OnDisable add and remove the same delegate.
// It captures this and ignores which brain was updated.
CameraController2::CameraController2()
    : m_UpdatedHandler([this](CameraBrain*) { CameraUpdated(); }) {}

CameraController2::~CameraController2() = default;

// The highest free-look priority wins and a tie keeps the one enabled earlier: with 10, 20, 20 the
// second is returned. A controller without a free-look is chosen only if no active one has any.
// Null when none is active. The scan calls vcam(), so it may also fill the caches of the
// controllers it visits.
CameraController2* CameraController2::Instance() {
    CameraController2* best = nullptr;
    for (CameraController2* c : s_Controllers) {
        if (!c->isActiveAndEnabled()) continue;
        if (!best) {
            best = c;
            continue;
        }
        CamrigRTSFreeLook* mine = c->vcam();
        CamrigRTSFreeLook* theirs = best->vcam();
        if (mine && (!theirs || mine->priority() > theirs->priority())) best = c;
    }
    return best;
}

// The starting pose is read at the first successful lookup, so whatever pose the camera has at
// that moment becomes the one SetInitPosition returns to. If the cached reference becomes empty,
// the next call looks again and records a new start. With no free-look it returns null and tries
// again next time.
CamrigRTSFreeLook* CameraController2::vcam() {
    if (!m_FreeLook) {
        CamrigRTSFreeLook* look = GetComponent<CamrigRTSFreeLook>();
        if (!look) return nullptr;
        m_FreeLook = look;
        // If the pipeline holds several transposers, the last one is kept.
        for (engine::rig::CameraComponentBase* c : look->GetComponentPipeline())
            if (auto* t = dynamic_cast<CamrigRTSTransposer*>(c)) m_Transposer = t;
        m_InitPos = look->LookPoint();
        m_InitRotation = look->transform()->rotation();
        if (CamrigRTSTransposer* t = m_Transposer.Get()) {
            m_InitZoom = t->m_ZoomAxis.Value;
            m_InitRollX = t->m_RollXAxis.Value;
            m_InitRollY = t->m_RollYAxis.Value;
        }
        m_MovableProvider = look->GetComponent<Camrig::RTS::CamrigRTSForceMovableProvider>();
    }
    return m_FreeLook.Get();
}

// vcam() is called for its side effect of filling m_Transposer, so it has to come first. The
// result can be null even when a free-look exists.
CamrigRTSTransposer* CameraController2::Transposer() {
    vcam();
    return m_Transposer.Get();
}

// Prefers the output camera of the brain that fits this free-look and falls back to the main
// camera. m_Brain is set only in this lookup, so it is refreshed only while no camera is cached.
engine::render::Camera* CameraController2::mainCamera() {
    if (!m_MainCamera) {
        m_Brain = CameraBrain::FindPotentialTargetBrain(vcam());
        engine::render::Camera* camera = m_Brain ? m_Brain->OutputCamera() : nullptr;
        m_MainCamera = camera ? camera : engine::render::Camera::main();
    }
    return m_MainCamera.Get();
}

void CameraController2::OnEnable() {
    s_Controllers.push_back(this);
    CameraBrain::CameraUpdatedEvent().Add(m_UpdatedHandler);
}

void CameraController2::OnDisable() {
    // Dropping the cached camera makes the next mainCamera() call search for brain and camera
    // again.
    m_MainCamera.Reset();
    std::erase(s_Controllers, this);
    CameraBrain::CameraUpdatedEvent().Remove(m_UpdatedHandler);
}

// The slot is emptied before the call, so a callback that starts another move can store a new
// callback there without losing it, and none runs twice.
void CameraController2::FirePending(Action& pending) {
    Action callback = std::exchange(pending, nullptr);
    if (callback) engine::Guarded(callback);
}

void CameraController2::CameraUpdated() {
    engine::render::Camera* camera = mainCamera();
    if (!camera) return;
    const Vector3 p = camera->transform()->position();
    const Quaternion r = camera->transform()->rotation();
    // The limit is a squared distance, so 1e-8 means 0.0001 units. m_LastPosition changes only
    // when a move is reported, so slow drift adds up: at 0.00004 per update the third update
    // reports it.
    if ((p - m_LastPosition).sqrMagnitude() >= 1e-8f) {
        engine::Guarded([&] { onTranslationChanged.Invoke(); });
        m_LastPosition = p;
    }
    // An exact comparison, so the smallest change counts, and so does a flip of all four signs,
    // although that is the same orientation.
    if (r.x != m_LastRotation.x || r.y != m_LastRotation.y || r.z != m_LastRotation.z || r.w != m_LastRotation.w) {
        engine::Guarded([&] { onRotationChanged.Invoke(); });
        m_LastRotation = r;
    }
    CamrigRTSFreeLook* look = vcam();
    if (look && !look->Recentering()) FirePending(m_RecenteringCallback);
    CamrigRTSTransposer* body = m_Transposer.Get();
    // A missing body counts as finished, so the callback does not wait for a recentering that
    // cannot happen. The guard also skips the body check when nothing is waiting.
    if (m_RecenteringTransposerCallback && !(body && body->Recentering)) FirePending(m_RecenteringTransposerCallback);
}

// Both paths bring the rolls back to their starting values and keep the zoom. Without a free-look
// the request is dropped and the callback is not run.
void CameraController2::MoveTo(const Vector3& position, bool isAnim, Action callback) {
    CamrigRTSFreeLook* look = vcam();
    if (!look) return;
    CamrigRTSTransposer* body = Transposer();
    if (!isAnim) {
        // A recentering still under way would pull the look point away from the position set next.
        look->CancelRecentering();
        look->SetLookPoint(position);
        if (body) {
            body->m_RollXAxis.Value = m_InitRollX;
            body->m_RollYAxis.Value = m_InitRollY;
        }
        // Updates the brain at once, so the callback runs after the camera has been updated and
        // not before.
        if (CameraBrain* b = brain()) b->ManualUpdate();
        if (callback) callback();
        // The animated move that this callback was waiting for has just been cancelled, so it is
        // run now.
        FirePending(m_RecenteringCallback);
        return;
    }
    look->DoRecentering(position);
    if (body) body->DoRecentering(m_InitRollX, m_InitRollY, body->m_ZoomAxis.Value);
    // Runs the callback of the move being replaced before the assignment below overwrites it.
    FirePending(m_RecenteringCallback);
    m_RecenteringCallback = std::move(callback);
}

// The callback waits for the transposer, not for the look point. An empty one leaves a waiting
// callback in place. Pass zoom as a float: an int or a double converts equally well to bool, which
// makes the call ambiguous with the overload above.
void CameraController2::MoveTo(const Vector3& position, float zoom, Action callback) {
    CamrigRTSFreeLook* look = vcam();
    if (!look) return;
    look->DoRecentering(position);
    if (CamrigRTSTransposer* body = Transposer()) body->DoRecentering(m_InitRollX, m_InitRollY, zoom);
    if (callback) m_RecenteringTransposerCallback = std::move(callback);
}

void CameraController2::MoveTo(const Vector3& position, float rollX, float rollY, float zoom) {
    CamrigRTSFreeLook* look = vcam();
    if (!look) return;
    ResetMovement();
    look->SetLookPoint(position);
    if (CamrigRTSTransposer* body = Transposer()) {
        body->m_RollXAxis.Value = rollX;
        body->m_RollYAxis.Value = rollY;
        body->m_ZoomAxis.Value = zoom;
    }
}

// Takes no callback and leaves waiting ones alone; CameraUpdated runs them once the recentering
// they watch is over.
void CameraController2::TweenTo(const Vector3& position, float rollX, float rollY, float zoom) {
    CamrigRTSFreeLook* look = vcam();
    if (!look) return;
    look->DoRecentering(position);
    if (CamrigRTSTransposer* body = Transposer()) body->DoRecentering(rollX, rollY, zoom);
}

// The animated path passes the current rolls as targets, so only the zoom changes. The direct path
// stores the value without clamping it here.
void CameraController2::ZoomTo(float zoom, bool isAnim) {
    CamrigRTSTransposer* body = Transposer();
    if (!body) return;
    if (isAnim) body->DoRecentering(body->m_RollXAxis.Value, body->m_RollYAxis.Value, zoom);
    else body->m_ZoomAxis.Value = zoom;
}

// 0 also stands for a missing body, so it does not prove that the zoom is zero.
float CameraController2::GetZoom() {
    CamrigRTSTransposer* body = Transposer();
    return body ? body->m_ZoomAxis.Value : 0.0f;
}

// Touches only the free-look's three axes; the rolls and zoom on the transposer keep their values.
void CameraController2::ResetMovement() {
    if (CamrigRTSFreeLook* look = vcam()) {
        look->m_XAxis.Reset();
        look->m_YAxis.Reset();
        look->m_ZAxis.Reset();
    }
}

void CameraController2::SetInitPosition(bool isAnim) {
    // This check must come before the m_Init values are read, because the first vcam() call is
    // what fills them.
    if (!vcam()) return;
    if (isAnim) TweenTo(m_InitPos, m_InitRollX, m_InitRollY, m_InitZoom);
    else MoveTo(m_InitPos, m_InitRollX, m_InitRollY, m_InitZoom);
}

void CameraController2::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
    if (CamrigRTSFreeLook* look = vcam()) look->ForceCameraPosition(position, rotation);
}

// Zero is also the answer when there is no free-look.
Vector3 CameraController2::GetTargetPosition(const Vector3& position, const Quaternion& rotation) {
    CamrigRTSFreeLook* look = vcam();
    return look ? look->GetClosestDummyPosition(position, rotation) : Vector3::zero;
}

// Locking with isStopMove also sets the scroll multiplier to 0; locking without it changes the
// flag alone. Unlocking restores the initial multiplier whatever isStopMove says. Without a
// provider nothing changes.
void CameraController2::SetMovable(bool movable, bool isStopMove) {
    vcam();
    Camrig::RTS::CamrigRTSForceMovableProvider* provider = m_MovableProvider.Get();
    if (!provider) return;
    provider->movable = movable;
    CamrigRTSFreeLook* look = m_FreeLook.Get();
    if (!look) return;
    if (!movable && isStopMove) look->SetScrollMultiplier(0);
    if (movable) look->SetScrollMultiplierToInitValue();
}

// Two or more touches count as dragging even if the provider reports none, but without a provider
// the answer is false however many touches there are.
bool CameraController2::IsDragging() {
    vcam();
    Camrig::RTS::CamrigRTSForceMovableProvider* provider = m_MovableProvider.Get();
    return provider && (provider->dragging() || engine::Input::touchCount() > 1);
}

// Makes the same transposer calls as SetTransposerSpeedToZero and SetTransposerSpeedToInitValue,
// but skips a missing body where those throw.
void CameraController2::EnableRotation(bool enable) {
    if (CamrigRTSTransposer* body = Transposer()) {
        if (enable) body->setRollXAndYAxisSpeedInitValue();
        else body->setRollXAndYAxisSpeedToZero();
    }
}

// The zoom operations expect the free-look to have its body.
namespace {
// Turns a null body into an exception, so the one-line operations below can use the result
// directly.
CamrigRTSTransposer& Require(CamrigRTSTransposer* body) {
    if (!body) throw std::runtime_error("the free-look has no CamrigRTSTransposer");
    return *body;
}
}  // namespace

// Nothing here clamps or orders the numbers, so the caller has to keep min <= cur <= max.
void CameraController2::SetZoomParams(int cur, int min, int max) {
    CamrigRTSTransposer& body = Require(Transposer());
    body.m_ZoomAxis.m_MinValue = static_cast<float>(min);
    body.m_ZoomAxis.m_MaxValue = static_cast<float>(max);
    body.m_ZoomAxis.Value = static_cast<float>(cur);
}

// The current zoom is not adjusted: at zoom 30, a new range of 5 to 20 leaves Value at 30 here.
void CameraController2::SetZoomRange(int min, int max) {
    CamrigRTSTransposer& body = Require(Transposer());
    body.m_ZoomAxis.m_MinValue = static_cast<float>(min);
    body.m_ZoomAxis.m_MaxValue = static_cast<float>(max);
}

void CameraController2::SetZoomMinValue(int min) { Require(Transposer()).m_ZoomAxis.m_MinValue = static_cast<float>(min); }
void CameraController2::SetZoomMaxValue(int max) { Require(Transposer()).m_ZoomAxis.m_MaxValue = static_cast<float>(max); }
float CameraController2::GetZoomMinValue() { return Require(Transposer()).m_ZoomAxis.m_MinValue; }
float CameraController2::GetZoomMaxValue() { return Require(Transposer()).m_ZoomAxis.m_MaxValue; }
void CameraController2::SetTransposerSpeedToZero() { Require(Transposer()).setRollXAndYAxisSpeedToZero(); }
void CameraController2::SetTransposerSpeedToInitValue() { Require(Transposer()).setRollXAndYAxisSpeedInitValue(); }
void CameraController2::SetTransposerZoomAxisSpeed(float value) { Require(Transposer()).SetZoomAxisSpeed(value); }
void CameraController2::SetTransposerBackZoomAxisSpeed() { Require(Transposer()).BackZoomAxisSpeed(); }
void CameraController2::SetTransposerZoomRecenteringTime(float value) { Require(Transposer()).SetRecenteringTime(value); }

void CameraController2::SetCamrigIsEnable(bool isEnable) {
    if (CamrigRTSFreeLook* look = vcam()) look->set_enabled(isEnable);
    // Called for its lookup, which sets m_Brain if no camera was cached.
    mainCamera();
    if (CameraBrain* b = brain()) b->set_enabled(isEnable);
}

// Found by object name, so renaming the object in the scene breaks the lookup. Until it succeeds,
// each call searches again.
engine::rig::FreeLook* CameraController2::GetHomeSceneCameraFreeLook() {
    if (!m_HomeFreeLook)
        if (engine::GameObject* go = engine::GameObject::Find("CamrigFreeLook")) m_HomeFreeLook = go->GetComponent<engine::rig::FreeLook>();
    return m_HomeFreeLook.Get();
}

void CameraController2::FollowToTargetTrans(engine::Transform* trans, bool isWeakFollow) {
    engine::Debug::Log("Cameara Follow Target");
    CamrigRTSFreeLook* look = vcam();
    if (!look) return;
    look->set_Follow(trans);
    look->set_IsWeakFollow(isWeakFollow);
}

void CameraController2::CloseFollowToTargetTrans() {
    engine::Debug::Log("Cameara Stop Follow Target");
    CamrigRTSFreeLook* look = vcam();
    if (!look) return;
    // The target has to be read before set_Follow(nullptr) clears it. Moving the look point there
    // first lets the view stay where the target was. MoveTo also resets the rolls and cancels a
    // recentering.
    engine::Transform* followed = look->Target();
    MoveTo(followed ? followed->position() : look->LookPoint(), false, nullptr);
    look->set_Follow(nullptr);
    look->set_IsWeakFollow(false);
}

// The raycast runs at most once per frame unless force is set, and a forced result replaces the
// cached one for the rest of that frame.
bool CameraController2::IsPointerOverUIDraggable(bool force) {
    if (s_ForceMovable) return false;
    const long long frame = engine::Time::frameCount();
    if (!force && frame == s_LastFrameCount) return s_LastResult;
    // Cleared first, so a missing event system or a different input module gives false, not the
    // previous frame's answer.
    s_LastResult = false;
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    if (es && dynamic_cast<StandaloneFallbackInputModule*>(es->currentInputModule())) {
        // A record of another event system would raycast for the wrong one.
        if (!s_CachedEventData || s_CachedEventData->eventSystem() != es)
            s_CachedEventData = std::make_shared<engine::ui::PointerEventData>(es);
        s_CachedEventData->position = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
        es->RaycastAll(*s_CachedEventData, s_CachedResults);
        // Only the first hit counts, so an element without a drag handler on top hides a draggable
        // one beneath it. The RectTransform test leaves out scene objects that handle drags but
        // are not UI.
        if (!s_CachedResults.empty()) {
            engine::GameObject* go = s_CachedResults.front().gameObject.Get();
            s_LastResult = go && engine::ui::ExecuteEvents::GetEventHandler<engine::ui::IDragHandler>(go) &&
                           dynamic_cast<engine::ui::RectTransform*>(go->transform());
        }
        // The list is static, so clearing it keeps hits from lingering until the next raycast.
        s_CachedResults.clear();
    }
    s_LastFrameCount = frame;
    return s_LastResult;
}

}  // namespace CV
