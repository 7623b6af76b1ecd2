#pragma once
// The base of every virtual camera: a pose the brain hands its output camera to. Live cameras
// (active and enabled) form one queue: the highest priority wins, and among equal priorities
// the one most recently enabled or moved to the top of its priority group. Each update a
// camera computes its CameraState; extensions on its object may change it before the pipeline
// and after each stage.
#include <cstdint>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/rig/AxisState.h"
#include "engine/rig/CameraState.h"

namespace engine::rig {

class CameraExtension;
class VirtualCameraBase;

enum class PipelineStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

// A behaviour that adjusts the state of the virtual camera on its object.
class CameraExtension : public Behaviour {
public:
    VirtualCameraBase* VirtualCamera() const;
    virtual void PrePipelineMutateCameraState(VirtualCameraBase& /*vcam*/, CameraState& /*state*/, float /*dt*/) {}
    virtual void PostPipelineStageCallback(VirtualCameraBase& vcam, PipelineStage stage, CameraState& state, float dt) = 0;
    virtual float GetMaxDampTime() const { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ObjRef<VirtualCameraBase> m_Vcam;
};

class VirtualCameraBase : public Behaviour {
public:
    int priority() const { return m_Priority; }
    void set_priority(int priority) { m_Priority = priority; }
    // Wins over the other live cameras of the same priority.
    void MoveToTopOfPrioritySubqueue();
    bool IsLive() const { return m_QueueStamp != 0; }

    virtual Transform* Follow() const = 0;
    virtual void set_Follow(Transform* target) = 0;
    virtual Transform* LookAt() const = 0;
    virtual void set_LookAt(Transform* target) = 0;
    virtual const CameraState& State() const = 0;
    bool PreviousStateIsValid() const { return m_PreviousStateIsValid; }
    void set_PreviousStateIsValid(bool v) { m_PreviousStateIsValid = v; }

    // Computes State for this frame.
    void UpdateCameraState(const Vector3& worldUp, float deltaTime) { InternalUpdateCameraState(worldUp, deltaTime); }
    virtual void InternalUpdateCameraState(const Vector3& worldUp, float deltaTime) = 0;
    // Puts the camera at a pose at once, as if it had always been there.
    virtual void ForceCameraPosition(const Vector3& pos, const Quaternion& rot);
    // A target jumped by delta; a camera that follows it jumps with it.
    virtual void OnTargetObjectWarped(Transform* /*target*/, const Vector3& /*positionDelta*/) {}
    virtual bool RequiresUserInput() const { return false; }
    // The longest damping time of the camera and its extensions.
    virtual float GetMaxDampTime() const;

    void AddExtension(CameraExtension* extension);
    void RemoveExtension(CameraExtension* extension);
    // The extensions' pre-pipeline hook, and their hook after a stage.
    void InvokePrePipelineMutateCameraStateCallback(CameraState& state, float deltaTime);
    void InvokePostPipelineStageCallback(PipelineStage stage, CameraState& state, float deltaTime);

    // The axis provider on the camera's object, for axes that take outside input; null when none.
    IInputAxisProvider* GetInputAxisProvider() const;

    // The live camera that wins the queue, or null.
    static VirtualCameraBase* HighestPriorityLive();
    static const std::vector<VirtualCameraBase*>& LiveCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The state of a camera with no pipeline: the lens at the object's pose.
    CameraState PullStateFromVirtualCamera(const Vector3& worldUp, const LensSettings& lens) const;

private:
    int m_Priority = 10;
    std::uint64_t m_QueueStamp = 0;
    bool m_PreviousStateIsValid = false;
    std::vector<ObjRef<CameraExtension>> m_Extensions;
};

}  // namespace engine::rig
