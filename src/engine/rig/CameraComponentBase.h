#pragma once
// The pipeline of a virtual camera: components on the camera's hidden child "cm", each working
// one stage (body places, aim turns, noise shakes, finalize corrects), run in stage order.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/rig/VirtualCameraBase.h"

namespace engine::rig {

class CameraComponentBase : public Behaviour {
public:
    // The camera this component belongs to: the one on the parent of its "cm" object.
    VirtualCameraBase* VirtualCamera() const;
    Transform* FollowTarget() const;
    Transform* LookAtTarget() const;
    Vector3 FollowTargetPosition() const;
    Vector3 LookAtTargetPosition() const;

    virtual bool IsValid() const { return isActiveAndEnabled(); }
    virtual PipelineStage Stage() const = 0;
    virtual void PrePipelineMutateCameraState(CameraState& /*state*/, float /*deltaTime*/) {}
    virtual void MutateCameraState(CameraState& state, float deltaTime) = 0;
    virtual void ForceCameraPosition(const Vector3& /*pos*/, const Quaternion& /*rot*/) {}
    virtual void OnTargetObjectWarped(Transform* /*target*/, const Vector3& /*positionDelta*/) {}
    virtual bool RequiresUserInput() const { return false; }
    virtual float GetMaxDampTime() const { return 0; }

private:
    mutable ObjRef<VirtualCameraBase> m_Vcam;
};

// Aim: turns the camera straight at the look-at point.
class HardLookAt : public CameraComponentBase {
public:
    ENGINE_TYPE_NAME("engine.rig.HardLookAt")
    bool IsValid() const override { return isActiveAndEnabled() && LookAtTarget(); }
    PipelineStage Stage() const override { return PipelineStage::Aim; }
    void MutateCameraState(CameraState& state, float deltaTime) override;
};

// Body: keeps the camera m_CameraDistance behind the follow target along its own forward axis.
class FramingTransposer : public CameraComponentBase {
public:
    ENGINE_TYPE_NAME("engine.rig.FramingTransposer")
    float m_CameraDistance = 10;
    Vector3 m_TrackedObjectOffset;
    bool IsValid() const override { return isActiveAndEnabled() && FollowTarget(); }
    PipelineStage Stage() const override { return PipelineStage::Body; }
    void MutateCameraState(CameraState& state, float deltaTime) override;
};

// The pipeline's owner object and the run through its stages, shared by the cameras that
// keep their components on a hidden child.
struct ComponentPipeline {
    static constexpr const char* kPipelineName = "cm";
    // The child "cm" of the camera's object, made (hidden) when absent.
    static GameObject* EnsureOwner(VirtualCameraBase& vcam);
    static GameObject* FindOwner(const VirtualCameraBase& vcam);
    // Its components, ordered by stage.
    static std::vector<CameraComponentBase*> Collect(const VirtualCameraBase& vcam);
    // Extensions' pre hook, each component's preparation, then the stages with the post hooks.
    // With no aim component the state ignores the look-at target in blends.
    static void Run(VirtualCameraBase& vcam, const std::vector<CameraComponentBase*>& components, CameraState& state,
                    float deltaTime);
    // The look-at point of a target: a virtual camera's final position, else its position.
    static Vector3 TargetPosition(const Transform* target);
    // A camera's cached, stage-ordered components; gathered again when dropped or when one died.
    class Cache {
    public:
        const std::vector<CameraComponentBase*>& Get(const VirtualCameraBase& vcam);
        void Invalidate() { m_Valid = false; }

    private:
        std::vector<ObjRef<CameraComponentBase>> m_Refs;
        std::vector<CameraComponentBase*> m_List;
        bool m_Valid = false;
    };
    // Makes the hidden children visible again (a destroyed camera leaves its parts in view).
    static void RevealHidden(VirtualCameraBase& vcam);
};

}  // namespace engine::rig
