/*
 * Keeps the process-wide list of enabled cameras, picks the winner among them and runs the
 * extensions attached to each camera. Enabling a camera lists it with a fresh stamp; the winner is
 * found by scanning the list on request, so a change of priority or stamp needs no re-sorting.
 * Extensions register with their camera when enabled, and the camera calls them back while it
 * computes its state. The list and the stamp counter take no lock, so the callers have to stay on
 * one thread.
 */
#include "engine/rig/VirtualCameraBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"


namespace engine::rig {

namespace {
// Holds plain pointers that own nothing; OnDisable has to take a camera out before it goes away.
std::vector<VirtualCameraBase*>& Live() {
    static std::vector<VirtualCameraBase*> s_Live;
    return s_Live;
}
// The first stamp is 1, which leaves 0 free to mean "not live".
std::uint64_t NextStamp() {
    static std::uint64_t s_Next = 0;
    return ++s_Next;
}
}  // namespace

VirtualCameraBase* CameraExtension::VirtualCamera() const {
    // Looked up on first need and cached; the search repeats as long as the reference is empty.
    if (!m_Vcam) const_cast<CameraExtension*>(this)->m_Vcam = ObjRef<VirtualCameraBase>(GetComponent<VirtualCameraBase>());
    return m_Vcam.Get();
}

void CameraExtension::OnEnable() {
    if (VirtualCameraBase* vcam = VirtualCamera()) vcam->AddExtension(this);
}

void CameraExtension::OnDisable() {
    // Reads the cached reference, so disabling never starts a component lookup.
    if (VirtualCameraBase* vcam = m_Vcam.Get()) vcam->RemoveExtension(this);
}

void VirtualCameraBase::OnEnable() {
    m_QueueStamp = NextStamp();
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void VirtualCameraBase::OnDisable() {
    m_QueueStamp = 0;
    std::erase(Live(), this);
}

void VirtualCameraBase::MoveToTopOfPrioritySubqueue() {
    // A stamp given to a disabled camera would make IsLive() true while the list lacks it.
    if (IsLive()) m_QueueStamp = NextStamp();
}

void VirtualCameraBase::ForceCameraPosition(const Vector3& pos, const Quaternion& rot) {
    transform()->set_position(pos);
    transform()->set_rotation(rot);
}

float VirtualCameraBase::GetMaxDampTime() const {
    float time = 0;
    for (const auto& ref : m_Extensions)
        if (CameraExtension* e = ref.Get()) time = std::max(time, e->GetMaxDampTime());
    return time;
}

void VirtualCameraBase::AddExtension(CameraExtension* extension) {
    if (!extension) return;
    for (const auto& ref : m_Extensions)
        if (ref.Get() == extension) return;
    m_Extensions.emplace_back(extension);
}

void VirtualCameraBase::RemoveExtension(CameraExtension* extension) {
    // Empty references are swept out in the same pass.
    std::erase_if(m_Extensions, [extension](const ObjRef<CameraExtension>& ref) { return !ref || ref.Get() == extension; });
}

void VirtualCameraBase::InvokePrePipelineMutateCameraStateCallback(CameraState& state, float deltaTime) {
    // Iterates a copy, because a hook may enable or disable an extension and so change
    // m_Extensions mid-loop. The active check still runs at each turn, so an extension disabled by
    // an earlier hook is skipped.
    const auto extensions = m_Extensions;
    for (const auto& ref : extensions)
        if (CameraExtension* e = ref.Get(); e && e->isActiveAndEnabled())
            Guarded([&] { e->PrePipelineMutateCameraState(*this, state, deltaTime); });
}

void VirtualCameraBase::InvokePostPipelineStageCallback(PipelineStage stage, CameraState& state, float deltaTime) {
    const auto extensions = m_Extensions;
    for (const auto& ref : extensions)
        if (CameraExtension* e = ref.Get(); e && e->isActiveAndEnabled())
            Guarded([&] { e->PostPipelineStageCallback(*this, stage, state, deltaTime); });
}

IInputAxisProvider* VirtualCameraBase::GetInputAxisProvider() const {
    for (Component* c : gameObject()->components())
        if (auto* p = dynamic_cast<IInputAxisProvider*>(c); p && !c->IsDestroying()) return p;
    return nullptr;
}

CameraState VirtualCameraBase::PullStateFromVirtualCamera(const Vector3& worldUp, const LensSettings& lens) const {
    CameraState state;
    state.RawPosition = transform()->position();
    state.RawOrientation = transform()->rotation();
    state.ReferenceUp = worldUp;
    state.Lens = lens;
    return state;
}

VirtualCameraBase* VirtualCameraBase::HighestPriorityLive() {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : Live()) {
        if (c->IsDestroying()) continue;
        // With (priority 10, stamp 3), (10, 5) and (12, 1) the last wins on priority; without it,
        // stamp 5 beats stamp 3.
        if (!best || c->m_Priority > best->m_Priority || (c->m_Priority == best->m_Priority && c->m_QueueStamp > best->m_QueueStamp))
            best = c;
    }
    return best;
}

// This is the list itself: enabling or disabling a camera while iterating it invalidates the
// iterators.
const std::vector<VirtualCameraBase*>& VirtualCameraBase::LiveCameras() { return Live(); }

}  // namespace engine::rig
