/*
 * Builds a virtual camera's state by running its components stage by stage over one shared
 * CameraState, which they change in place. The components live on a child object found by name,
 * and Cache keeps the sorted list between runs. Body has to come before Aim, since aiming starts
 * from the position the body has set.
 */
#include "engine/rig/CameraComponentBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::rig {

VirtualCameraBase* CameraComponentBase::VirtualCamera() const {
    // The camera is kept once found, while an empty result is searched for again on the next call.
    if (!m_Vcam) {
        Transform* parent = transform() ? transform()->parent() : nullptr;
        VirtualCameraBase* vcam = parent ? parent->gameObject()->GetComponent<VirtualCameraBase>() : nullptr;
        if (!vcam) vcam = GetComponent<VirtualCameraBase>();
        m_Vcam = ObjRef<VirtualCameraBase>(vcam);
    }
    return m_Vcam.Get();
}

Transform* CameraComponentBase::FollowTarget() const {
    VirtualCameraBase* vcam = VirtualCamera();
    return vcam ? vcam->Follow() : nullptr;
}

Transform* CameraComponentBase::LookAtTarget() const {
    VirtualCameraBase* vcam = VirtualCamera();
    return vcam ? vcam->LookAt() : nullptr;
}

Vector3 CameraComponentBase::FollowTargetPosition() const { return ComponentPipeline::TargetPosition(FollowTarget()); }
Vector3 CameraComponentBase::LookAtTargetPosition() const { return ComponentPipeline::TargetPosition(LookAtTarget()); }

void HardLookAt::MutateCameraState(CameraState& state, float /*deltaTime*/) {
    if (!IsValid() || !state.HasLookAt) return;
    const Vector3 dir = state.ReferenceLookAt - state.FinalPosition();
    // Within 0.0001 units of the target there is no usable direction, so the orientation stays.
    if (dir.sqrMagnitude() < 1e-8f) return;
    Vector3 up = state.ReferenceUp;
    // Looking straight along the up vector leaves the roll undefined, so the camera's own backward
    // axis stands in for up.
    if (Vector3::Cross(dir, up).sqrMagnitude() < 1e-10f) up = state.RawOrientation * Vector3::back;
    state.RawOrientation = Quaternion::LookRotation(dir, up);
}

void FramingTransposer::MutateCameraState(CameraState& state, float /*deltaTime*/) {
    if (!IsValid()) return;
    // The offset is added in world axes and does not turn with the target. The orientation used
    // next is the one from before this run's Aim stage.
    const Vector3 target = FollowTargetPosition() + m_TrackedObjectOffset;
    state.RawPosition = target - (state.RawOrientation * Vector3::forward) * m_CameraDistance;
}

GameObject* ComponentPipeline::FindOwner(const VirtualCameraBase& vcam) {
    Transform* child = vcam.transform()->Find(kPipelineName);
    return child ? child->gameObject() : nullptr;
}

GameObject* ComponentPipeline::EnsureOwner(VirtualCameraBase& vcam) {
    if (GameObject* owner = FindOwner(vcam)) return owner;
    GameObject* owner = GameObject::Create(kPipelineName, vcam.gameObject()->scene());
    owner->set_hideFlags(HideFlags::HideInHierarchy);
    owner->transform()->SetParent(vcam.transform(), false);
    return owner;
}

std::vector<CameraComponentBase*> ComponentPipeline::Collect(const VirtualCameraBase& vcam) {
    std::vector<CameraComponentBase*> list;
    if (GameObject* owner = FindOwner(vcam)) list = owner->GetComponents<CameraComponentBase>();
    // A stable sort, so components of the same stage run in the order GetComponents gave them.
    std::stable_sort(list.begin(), list.end(), [](const CameraComponentBase* a, const CameraComponentBase* b) {
        return static_cast<int>(a->Stage()) < static_cast<int>(b->Stage());
    });
    return list;
}

void ComponentPipeline::Run(VirtualCameraBase& vcam, const std::vector<CameraComponentBase*>& components, CameraState& state,
                            float deltaTime) {
    vcam.InvokePrePipelineMutateCameraStateCallback(state, deltaTime);
    for (CameraComponentBase* c : components)
        if (c && c->IsValid()) c->PrePipelineMutateCameraState(state, deltaTime);
    bool haveAim = false;
    for (int stage = 0; stage <= static_cast<int>(PipelineStage::Finalize); ++stage) {
        const auto s = static_cast<PipelineStage>(stage);
        for (CameraComponentBase* c : components) {
            if (!c || !c->IsValid() || c->Stage() != s) continue;
            if (s == PipelineStage::Aim) haveAim = true;
            c->MutateCameraState(state, deltaTime);
        }
        // An invalid aim component, such as HardLookAt without a target, counts as none. The hint
        // is set before the Aim hook, so extensions see it.
        if (s == PipelineStage::Aim && !haveAim) state.BlendHint |= CameraState::IgnoreLookAtTarget;
        vcam.InvokePostPipelineStageCallback(s, state, deltaTime);
    }
}

// Only a dead component or Invalidate refreshes the list; a newly added one goes unnoticed until
// then. A rebuild also changes what an earlier returned reference shows.
const std::vector<CameraComponentBase*>& ComponentPipeline::Cache::Get(const VirtualCameraBase& vcam) {
    bool stale = !m_Valid;
    for (const auto& ref : m_Refs) stale = stale || !ref || ref->IsDestroying();
    if (stale) {
        m_List = Collect(vcam);
        m_Refs.assign(m_List.begin(), m_List.end());
        m_Valid = true;
    }
    return m_List;
}

// No target gives the origin, so a caller must test for the target itself to tell the two apart.
Vector3 ComponentPipeline::TargetPosition(const Transform* target) {
    if (!target) return Vector3::zero;
    if (auto* vcam = target->gameObject()->GetComponent<VirtualCameraBase>()) return vcam->State().FinalPosition();
    return target->position();
}

void ComponentPipeline::RevealHidden(VirtualCameraBase& vcam) {
    Transform* t = vcam.transform();
    // Reveals every direct child, not just the pipeline's, and clears all its hide flags.
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        child->set_hideFlags(HideFlags::None);
    }
}

}  // namespace engine::rig
