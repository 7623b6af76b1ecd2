#pragma once
// The strategy camera: a virtual camera whose look point (a hidden dummy on a ground plane,
// three input axes) pans under one finger, scrolls at the screen edges, stays inside a
// polygon and glides to points the scripts ask for. Its body (CamrigRTSTransposer) orbits
// and zooms around the look point; a hard look-at aims at it.
#include <functional>

#include "camera/rts/CamrigRTSMoveInputProvider.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraComponentBase.h"

namespace Camrig::RTS {

class CamrigRTSFreeLook : public engine::rig::VirtualCameraBase {
public:
    ENGINE_TYPE_NAME("Camrig.RTS.CamrigRTSFreeLook")
    static constexpr const char* PipelineName = "cm";
    static constexpr const char* DummyName = "CamrigRTSDummy";
    // Hooks for an editing tool; unset at run time.
    static inline std::function<engine::rig::CameraComponentBase*(CamrigRTSFreeLook*)> CreatePipelineOverride;
    static inline std::function<void(engine::GameObject*)> DestroyPipelineOverride;

    engine::rig::LensSettings m_Lens;
    engine::rig::BlendDefinition m_Transitions;
    unsigned m_LegacyBlendHint = 0;
    engine::rig::AxisState m_XAxis = LookPointAxis();
    engine::rig::AxisState m_YAxis = LookPointAxis();
    engine::rig::AxisState m_ZAxis = LookPointAxis();
    engine::rig::AxisState::Recentering m_XAxisRecentering{true, 0, 0.2f};
    engine::rig::AxisState::Recentering m_YAxisRecentering{true, 0, 0.2f};
    engine::rig::AxisState::Recentering m_ZAxisRecentering{true, 0, 0.2f};
    bool m_RecenteringBlock = false;
    bool m_UserIsDragging = false;

    engine::Transform* Follow() const override;
    // The follow and look-at target itself (none while the dummy stands in).
    engine::Transform* Target() const { return m_Target.Get(); }
    void set_Follow(engine::Transform* target) override { m_Target = engine::ObjRef<engine::Transform>(target); }
    engine::Transform* LookAt() const override { return Follow(); }
    void set_LookAt(engine::Transform* target) override { set_Follow(target); }
    const engine::rig::CameraState& State() const override { return m_State; }
    CamrigRTSMoveInputProvider& InputProvider() { return m_InputProvider; }
    bool Recentering() const { return m_Recentering; }
    bool IsWeakFollow() const { return m_IsWeakFollow; }
    void set_IsWeakFollow(bool v) { m_IsWeakFollow = v; }
    engine::Vector3 LookPoint() const { return {m_XAxis.Value, m_YAxis.Value, m_ZAxis.Value}; }
    // Puts the three axes and the dummy there.
    void SetLookPoint(const engine::Vector3& p);

    void DoRecentering(const engine::Vector3& position);
    void CancelRecentering();
    void SetScrollMultiplier(float value) { m_InputProvider.SetScrollMultiplier(value); }
    void SetScrollMultiplierToInitValue() { m_InputProvider.SetScrollMultiplierToInitValue(); }
    // Where a camera at this pose looks at the plane.
    engine::Vector3 GetClosestDummyPosition(const engine::Vector3& position, const engine::Quaternion& rotation);
    const std::vector<engine::rig::CameraComponentBase*>& GetComponentPipeline() const { return m_ComponentPipeline.Get(*this); }
    engine::Transform* GetDummy();
    void UpdateInputAxisProvider();

    bool RequiresUserInput() const override { return true; }
    float GetMaxDampTime() const override;
    void InternalUpdateCameraState(const engine::Vector3& worldUp, float deltaTime) override;
    void ForceCameraPosition(const engine::Vector3& pos, const engine::Quaternion& rot) override;
    void OnTargetObjectWarped(engine::Transform* target, const engine::Vector3& positionDelta) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static engine::rig::AxisState LookPointAxis();
    void MoveDummy(const engine::Vector3& p);

    engine::ObjRef<engine::Transform> m_Target;
    CamrigRTSMoveInputProvider m_InputProvider;
    engine::ObjRef<engine::GameObject> m_ComponentOwner;
    engine::ObjRef<engine::Transform> m_Dummy;
    engine::rig::CameraState m_State;
    mutable engine::rig::ComponentPipeline::Cache m_ComponentPipeline;
    engine::Vector3 m_RecenteringPosition;
    bool m_Recentering = false;
    bool m_IsWeakFollow = false;
};

}  // namespace Camrig::RTS
