#pragma once
// The standard virtual camera: a lens, follow and look-at targets, and a pipeline of
// components on its hidden child "cm". Without components it stays at its own pose.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/rig/CameraComponentBase.h"

namespace engine::rig {

class VirtualCamera : public VirtualCameraBase {
public:
    ENGINE_TYPE_NAME("engine.rig.VirtualCamera")

    LensSettings m_Lens;

    Transform* Follow() const override { return m_Follow.Get(); }
    void set_Follow(Transform* target) override { m_Follow = ObjRef<Transform>(target); }
    Transform* LookAt() const override { return m_LookAt.Get(); }
    void set_LookAt(Transform* target) override { m_LookAt = ObjRef<Transform>(target); }
    const CameraState& State() const override { return m_State; }

    void InternalUpdateCameraState(const Vector3& worldUp, float deltaTime) override;
    void ForceCameraPosition(const Vector3& pos, const Quaternion& rot) override;
    void OnTargetObjectWarped(Transform* target, const Vector3& positionDelta) override;
    bool RequiresUserInput() const override;
    float GetMaxDampTime() const override;

    // Adds a component of type T to the pipeline (replacing one of the same stage).
    template <typename T>
    T* AddCinemachineComponent() {
        GameObject* owner = ComponentPipeline::EnsureOwner(*this);
        T* component = owner->AddComponent<T>();
        for (CameraComponentBase* c : ComponentPipeline::Collect(*this))
            if (c != component && c->Stage() == component->Stage()) Object::DestroyImmediate(c);
        InvalidateComponentPipeline();
        return component;
    }
    template <typename T>
    T* GetCinemachineComponent() const {
        for (CameraComponentBase* c : GetComponentPipeline())
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    const std::vector<CameraComponentBase*>& GetComponentPipeline() const;
    void InvalidateComponentPipeline() { m_Pipeline.Invalidate(); }

protected:
    void OnDestroy() override;

private:
    ObjRef<Transform> m_Follow;
    ObjRef<Transform> m_LookAt;
    CameraState m_State;
    mutable ComponentPipeline::Cache m_Pipeline;
};

}  // namespace engine::rig
