#pragma once
// The scripts' handle on the strategy camera: moves, tweens and zooms the rig, follows
// objects, switches panning and rotation, changes zoom limits, and raises two events after
// every camera update in which the camera moved or turned.
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/ui/EventData.h"

namespace engine::render {
class Camera;
}
namespace engine::rig {
class CameraBrain;
class FreeLook;
}  // namespace engine::rig
namespace Camrig::RTS {
class CamrigRTSFreeLook;
class CamrigRTSTransposer;
class CamrigRTSForceMovableProvider;
}  // namespace Camrig::RTS

namespace CV {

class CameraController2 : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.CameraController2")
    using Action = std::function<void()>;

    // The first live controller, or a later one whose free-look has a strictly higher priority.
    static CameraController2* Instance();
    static bool ForceMovable() { return s_ForceMovable; }
    static void set_ForceMovable(bool v) { s_ForceMovable = v; }

    Camrig::RTS::CamrigRTSFreeLook* vcam();
    engine::rig::CameraBrain* brain() const { return m_Brain.Get(); }
    void set_brain(engine::rig::CameraBrain* b) { m_Brain = b; }
    engine::render::Camera* mainCamera();
    engine::Quaternion initRotation() const { return m_InitRotation; }
    void set_initRotation(const engine::Quaternion& q) { m_InitRotation = q; }

    engine::Event<> onTranslationChanged;
    engine::Event<> onRotationChanged;

    void MoveTo(const engine::Vector3& position, bool isAnim, Action callback);
    void MoveTo(const engine::Vector3& position, float zoom, Action callback);
    void MoveTo(const engine::Vector3& position, float rollX, float rollY, float zoom);
    void TweenTo(const engine::Vector3& position, float rollX, float rollY, float zoom);
    void ZoomTo(float zoom, bool isAnim);
    float GetZoom();
    void ResetMovement();
    void SetInitPosition(bool isAnim);
    void ForceCameraPosition(const engine::Vector3& position, const engine::Quaternion& rotation);
    engine::Vector3 GetTargetPosition(const engine::Vector3& position, const engine::Quaternion& rotation);
    void SetMovable(bool movable, bool isStopMove);
    bool IsDragging();
    void EnableRotation(bool enable);
    void SetZoomParams(int cur, int min, int max);
    void SetZoomRange(int min, int max);
    void SetZoomMinValue(int min);
    void SetZoomMaxValue(int max);
    float GetZoomMinValue();
    float GetZoomMaxValue();
    void SetTransposerSpeedToZero();
    void SetTransposerSpeedToInitValue();
    void SetTransposerZoomAxisSpeed(float value);
    void SetTransposerBackZoomAxisSpeed();
    void SetTransposerZoomRecenteringTime(float value);
    void SetCamrigIsEnable(bool isEnable);
    engine::rig::FreeLook* GetHomeSceneCameraFreeLook();
    void FollowToTargetTrans(engine::Transform* trans, bool isWeakFollow);
    void CloseFollowToTargetTrans();

    // Whether the pointer rests on a draggable UI element; cached per frame unless forced.
    static bool IsPointerOverUIDraggable(bool force);
    // The record that check raycasts with (made for the current event system), or null.
    static const engine::ui::PointerEventData* CachedEventData() { return s_CachedEventData.get(); }

    CameraController2();
    ~CameraController2() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CameraUpdated();
    Camrig::RTS::CamrigRTSTransposer* Transposer();
    // Runs a pending callback after taking it, so the callback may set a new one.
    static void FirePending(Action& pending);

    static inline std::vector<CameraController2*> s_Controllers;
    engine::ObjRef<Camrig::RTS::CamrigRTSFreeLook> m_FreeLook;
    engine::ObjRef<Camrig::RTS::CamrigRTSTransposer> m_Transposer;
    engine::ObjRef<Camrig::RTS::CamrigRTSForceMovableProvider> m_MovableProvider;
    engine::Vector3 m_InitPos;
    float m_InitZoom = 0, m_InitRollX = 0, m_InitRollY = 0;
    Action m_RecenteringCallback;
    Action m_RecenteringTransposerCallback;
    engine::Quaternion m_InitRotation = engine::Quaternion::identity;
    engine::ObjRef<engine::rig::CameraBrain> m_Brain;
    engine::ObjRef<engine::render::Camera> m_MainCamera;
    engine::Vector3 m_LastPosition;
    engine::Quaternion m_LastRotation = engine::Quaternion::identity;
    engine::ObjRef<engine::rig::FreeLook> m_HomeFreeLook;
    engine::Delegate<void(engine::rig::CameraBrain*)> m_UpdatedHandler;

    static inline long long s_LastFrameCount = -1;
    static inline bool s_LastResult = false;
    static inline std::shared_ptr<engine::ui::PointerEventData> s_CachedEventData;
    static inline std::vector<engine::ui::RaycastResult> s_CachedResults;
    static inline bool s_ForceMovable = false;
};

}  // namespace CV
