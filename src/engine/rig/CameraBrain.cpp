/*
 * Decides which virtual camera is shown and writes its pose and lens to the output camera. Enabled
 * brains sit in one shared list, which lookups search in the order of enabling. An update picks
 * the winner, starts a blend or a cut if it changed, updates the winner, places the output and
 * then raises the shared event, so listeners see the finished pose.
 */
#include "engine/rig/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCameraBase.h"

namespace engine::rig {

namespace {
std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> s_Brains;
    return s_Brains;
}
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

render::Camera* CameraBrain::OutputCamera() const { return GetComponent<render::Camera>(); }

// The null test matters: an empty m_Active would otherwise match a null camera.
bool CameraBrain::IsLive(const VirtualCameraBase* vcam) const {
    return vcam && (vcam == m_Active.Get() || (m_Blending && vcam == m_Outgoing.Get()));
}

VirtualCameraBase* CameraBrain::ChooseWinner() const {
    // The newest override wins; one whose camera is null or being destroyed falls through to the
    // next older one.
    for (auto it = m_Overrides.rbegin(); it != m_Overrides.rend(); ++it)
        if (VirtualCameraBase* c = it->camera.Get(); c && !c->IsDestroying()) return c;
    return VirtualCameraBase::HighestPriorityLive();
}

// A known id keeps its place in the order. An unknown id is not adopted: the override gets the
// next number, counted from 1.
int CameraBrain::SetCameraOverride(int overrideId, VirtualCameraBase* camera) {
    for (Override& o : m_Overrides)
        if (o.id == overrideId) {
            o.camera = camera;
            return overrideId;
        }
    const int id = m_NextOverrideId++;
    m_Overrides.push_back({id, ObjRef<VirtualCameraBase>(camera)});
    return id;
}

void CameraBrain::ReleaseCameraOverride(int overrideId) {
    std::erase_if(m_Overrides, [overrideId](const Override& o) { return o.id == overrideId; });
}

void CameraBrain::LateUpdate() {
    if (m_UpdateMethod == UpdateMethod::LateUpdate) ManualUpdate();
}

void CameraBrain::ManualUpdate() {
    const float dt = Time::deltaTime();
    const Vector3 up = DefaultWorldUp();
    VirtualCameraBase* live = ChooseWinner();
    VirtualCameraBase* previous = m_Active.Get();
    bool started = false;
    if (live != previous) {
        const float blendTime = m_DefaultBlend.BlendTime();
        if (previous && live && m_HasState && blendTime > 0) {
            // From what the camera shows now, which may itself be mid-blend.
            m_BlendFrom = m_CurrentState;
            m_Outgoing = previous;
            m_Blending = true;
            m_BlendElapsed = 0;
            m_BlendDuration = blendTime;
            started = true;
        } else {
            m_Blending = false;
            m_Outgoing.Reset();
        }
        // Set before the event so that handlers asking the brain already get the new winner.
        m_Active = live;
        Guarded([&] { CameraActivatedEvent.Invoke(live, previous); });
    }
    if (live) {
        Guarded([&] { live->UpdateCameraState(up, dt); });
        CameraState state = live->State();
        if (m_Blending) {
            if (!started) m_BlendElapsed += dt;
            if (m_BlendElapsed >= m_BlendDuration) {
                m_Blending = false;
                m_Outgoing.Reset();
            } else {
                // The blend starts exactly at the frozen state, since its first step adds no time.
                // Half a second into a 2 second blend, the ratio is 0.25 and the new camera weighs
                // about 0.16. The duration is above zero, or no blend would have begun.
                state = CameraState::Lerp(m_BlendFrom, state, EaseInOut(m_BlendElapsed / m_BlendDuration));
            }
        }
        m_CurrentState = state;
        m_HasState = true;
        transform()->set_position(state.FinalPosition());
        transform()->set_rotation(state.FinalOrientation());
        if (render::Camera* camera = OutputCamera()) state.Lens.ApplyTo(*camera);
    }
    // Raised even with no winner, in which case this update leaves the output camera's pose alone.
    CameraUpdatedEvent().InvokeGuarded(this);
}

void CameraBrain::OnEnable() {
    if (std::find(Brains().begin(), Brains().end(), this) == Brains().end()) Brains().push_back(this);
}

void CameraBrain::OnDisable() { std::erase(Brains(), this); }

const std::vector<CameraBrain*>& CameraBrain::ActiveBrains() { return Brains(); }

CameraBrain* CameraBrain::FindPotentialTargetBrain(const VirtualCameraBase* vcam) {
    if (!vcam) return nullptr;
    // A brain already showing the camera goes first, whatever its culling mask.
    for (CameraBrain* brain : Brains())
        if (brain->IsLive(vcam)) return brain;
    const int layer = vcam->gameObject()->layer();
    for (CameraBrain* brain : Brains()) {
        render::Camera* camera = brain->OutputCamera();
        if (camera && (camera->cullingMask() & (1 << layer)) != 0) return brain;
    }
    return nullptr;
}

Event<CameraBrain*>& CameraBrain::CameraUpdatedEvent() {
    static Event<CameraBrain*> s_Event;
    return s_Event;
}

}  // namespace engine::rig
