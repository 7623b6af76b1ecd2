#include "engine/rig/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCamera.h"

namespace engine::rig {

namespace {
std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> s_Brains;
    return s_Brains;
}
}  // namespace

render::Camera* CameraBrain::OutputCamera() const { return GetComponent<render::Camera>(); }

void CameraBrain::ManualUpdate() {
    VirtualCamera* live = VirtualCamera::HighestPriorityLive();
    VirtualCamera* previous = m_Active.Get();
    if (live) {
        transform()->set_position(live->transform()->position());
        transform()->set_rotation(live->transform()->rotation());
    }
    if (live != previous) {
        m_Active = live;
        Guarded([&] { CameraActivatedEvent.Invoke(live, previous); });
    }
    CameraUpdatedEvent().InvokeGuarded(this);
}

void CameraBrain::OnEnable() {
    if (std::find(Brains().begin(), Brains().end(), this) == Brains().end()) Brains().push_back(this);
}

void CameraBrain::OnDisable() { std::erase(Brains(), this); }

const std::vector<CameraBrain*>& CameraBrain::ActiveBrains() { return Brains(); }

Event<CameraBrain*>& CameraBrain::CameraUpdatedEvent() {
    static Event<CameraBrain*> s_Event;
    return s_Event;
}

}  // namespace engine::rig
