#pragma once
// Objects that always face the viewer. Billboards share one registry of placements; after
// each rig update of the camera one parallel job copies the main camera's world rotation
// into all of them. CameraFacingBillboard copies the camera's angles once per frame itself.
#include <cstdint>
#include <unordered_map>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/TransformAccessArray.h"

namespace engine::rig {
class CameraBrain;
}

namespace CV::Common {

class Billboard : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.Common.Billboard")
    static constexpr int kInitialCapacity = 1024;

    // The rotation job's record: one placement's world rotation.
    struct FitForward {
        engine::Quaternion rotation;
        void Execute(int index, engine::jobs::TransformAccess& transform) const;
    };

    static void Init();
    static void Register(Billboard* b);
    static void Unregister(Billboard* b);
    static void ResizeIfNecessary(int index);
    static void OnCameraUpdated(engine::rig::CameraBrain* brain);
    static engine::jobs::JobHandle FitCameraForward();
    static void OnQuit();

    // Registry views for checks: the placements in index order and the index of one.
    static const engine::jobs::TransformAccessArray& transformAccessArray() { return s_TransformAccessArray(); }
    static int IndexOf(const Billboard* b);
    // Waits for the outstanding rotation job, if any.
    static void CompletePending();

protected:
    void OnEnable() override { Register(this); }
    void OnDisable() override { Unregister(this); }

private:
    static engine::jobs::TransformAccessArray& s_TransformAccessArray();
    static std::unordered_map<std::int64_t, int>& s_TransformIndices();
    static engine::jobs::JobHandle& s_Handle();
    static bool EnsureArray();
};

}  // namespace CV::Common

namespace CV {

class CameraFacingBillboard : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CameraFacingBillboard")

protected:
    void Start() override;
    void Update() override;

private:
    engine::ObjRef<engine::Transform> m_cameraTransform;
};

}  // namespace CV
