/*
 * Couples a serialisable tuning asset with the behaviour that uses it on a render camera. The
 * behaviour holds a list of such assets plus the one in use, so range, pitch and limits can be
 * swapped as a set. Pan, slide, zoom, follow and tween state all live in one object, so a method
 * that moves the camera has to respect what the others have left there. Outside code reaches it
 * through a static reference, reads state through inline accessors and registers callbacks for
 * position and rotation changes.
 */
#pragma once
// A perspective camera looking down at a flat ground plane: pans (the grabbed ground point
// stays under the finger), slides on, zooms along the view with a pitch that follows the
// distance, twists, scrolls at the screen edges and follows a point or an object. After
// every frame the ground point at the view centre is kept inside a limit polygon.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine::anim {
// A forward declaration is enough, because the class only holds tweens through shared_ptr, which
// can be destroyed without the full type.
class Tween;
}

namespace CV {

class StandaloneFallbackInputModule;

// Numbering starts at 1, so a zeroed integer cast to this type matches no named mode.
enum class CameraMoveType { Normal = 1, ScreenMarginDrag = 2, Follow = 3 };

class CameraSettingData : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.CameraSettingData")
    engine::Vector3 planePosition;
    // The three lengths default to 0, so an asset that leaves them out has an empty zoom range
    // from 0 to 0.
    float cameraMaxLength = 0;
    float cameraMinLength = 0;
    float cameraBeginLength = 0;
    float zoomSpeedMouse = 5;
    // Corners of the limit polygon, empty by default. The controller has its own vector of
    // corners, so an edit here does not reach it by itself.
    std::vector<engine::Vector2> limitPosition;
    float damp = 0;
    float ZoomSpeedTouch = 0.1f;
    float maxAnglar = 70;
    float minAnglar = 30;
    bool ZoomIsCameraCenter = true;
    float CameraBeginRotationDistance = 70;

    // Every field present must convert, or none is taken.
    void Deserialize(const nlohmann::json& data) override;
    // The keys used here and in Deserialize must agree, or a field will not survive the round
    // trip.
    nlohmann::json ToJson() const;
    // "SerializeFile.json" in the application data folder; an editing aid.
    static std::filesystem::path SerializeFile();
    // SerializeFile is static and takes no argument, so the path is the same whichever asset is
    // being saved.
    void Save() const;
    // A missing, unreadable or mistyped file leaves every field as it was.
    void Load();
};

class CameraController : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.CameraController")
    using Action = std::function<void()>;

    // Null while no controller is registered, so callers have to check it.
    static CameraController* Instance() { return s_Instance.Get(); }
    // One static switch for all controllers. It outlives any single one, so code that clears it
    // must also set it again.
    static inline bool Enabled = true;

    CameraController();
    ~CameraController() override;

    // Scene data.
    std::vector<engine::ObjRef<CameraSettingData>> SettingOptions;
    float ScreenMarginValue = 0.1f;
    float ScreenSpeedValue = 10;
    // The two defaults fit together: from (-5, 7, -5) the line back to the origin has a yaw of 45
    // degrees and a pitch of atan(7 / 7.07), about 44.7. Changing only one of them loses that
    // match.
    engine::Vector3 initVector{-5, 7, -5};
    engine::Vector3 initRotation{45, 45, 0};

    engine::Vector3 CurrLandPosition;
    CameraSettingData* SettingData() const { return m_SettingData.Get(); }
    // Starts at -1, which is no valid index into SettingOptions.
    int curSettingIndex() const { return m_CurSettingIndex; }

    engine::render::Camera* Camera() const { return m_Cam.Get(); }
    const engine::Vector3& MoveStartLandPosition() const { return m_MoveStartLandPosition; }
    // Zooming counts as well, so a zoom without a pan also reports true.
    bool CameraIsMove() const { return m_CameraIsMove || m_CameraIsZoom; }
    bool CameraIsSlideing() const { return m_Speed.magnitude() <= 0; }
    CameraMoveType MoveType() const { return m_CameraMoveType; }
    // Stores the mode and nothing else. Setting Follow this way supplies no target and no exit
    // event; the EnterFollowMode overloads take those.
    void set_MoveType(CameraMoveType t) { m_CameraMoveType = t; }
    // Reads the same flag as GetCameraIsMoved.
    bool IsMoved() const { return m_IsMoved; }
    bool IsCanMove() const { return m_IsCanMove; }
    bool GetCameraIsMoved() const { return m_IsMoved; }
    const engine::Vector3& Speed() const { return m_Speed; }
    StandaloneFallbackInputModule* InputModule();

    // std::function has no equality to find an entry by, so there is no matching remove. Whatever
    // a callback captures must live as long as its entry, and adding the same callback twice
    // stores it twice.
    std::vector<Action> CameraPosChangeFunc, CameraRotationChangeFunc;
    void AddCameraPosChangeFunc(Action f) { CameraPosChangeFunc.push_back(std::move(f)); }
    void AddCameraRotationChangeFunc(Action f) { CameraRotationChangeFunc.push_back(std::move(f)); }

    // Clears the slide velocity only; a tween or a follow target is left as it is.
    void ResetCameraSpeed() { m_Speed = engine::Vector3::zero; }
    void TryRefreshSetting(int index);
    void SetInitPosition(bool isAnim, float animTime);
    void UpdateRay();
    void UpdateAndSaveLimitData();
    void EnterFollowMode(const engine::Vector3& target, const std::string& exitEvent);
    void EnterFollowMode(engine::GameObject* target, const std::string& exitEvent);
    void EnterFollowMode(const std::string& exitEvent);
    void ExitFollowMode();
    void NormalMove();
    void HandleTouch();
    void HandleMouse();
    void OnMouseDrag(const engine::Vector2& screenPoint);
    engine::Vector3 ScreenPositionToPlanePosition(const engine::Vector2& screenPoint);
    void RotateAroundWithCenter(float deltaAngle);
    bool CheckAndMoveToTargetDistance(float toDistance, bool isMustToDistance, bool isAnim);
    engine::Ray GetCameraForwardRay() const;
    std::array<engine::Ray, 4> GetCameraFourHornRay() const;
    float GetCameraForwardToLandDistance() const;
    engine::Vector3 GetMouseInputPoistion();
    engine::Vector3 GetLandIntersectionByRay(const engine::Ray& ray) const;
    void MoveCameraToTargetLength(float length, bool isAnim);
    void TweenToTargetAndLength(const engine::Vector3& target, float length, float duration);
    void TweenToTarget(const engine::Vector3& target, float length, float duration);
    void TweenToTargetPosAndRotationInitRotation(const engine::Vector3& target, const engine::Vector3& rotation, float length,
                                                 float duration);
    void TweenToTargetPosAndRotation(const engine::Vector3& position, const engine::Vector3& rotation, float duration);
    void TweenToLength(float length, float duration, Action callback);
    void TweenBack();
    void ResetCameraHeight();
    void MoveToTargetPos(const engine::Vector3& target, bool isAnim, Action callback);
    void MoveToTargetVector3(const engine::Vector3& v, float speed);
    void CheckIsNeedMarginMove();
    void SetCameraNormalType() { m_CameraMoveType = CameraMoveType::Normal; }
    void SetCameraScreenMarginDragType() { m_CameraMoveType = CameraMoveType::ScreenMarginDrag; }
    void SetRotateAroundIsEnable(bool v) { m_RotateAroundIsEnable = v; }
    // Identity until an initial rotation has been recorded.
    engine::Quaternion getRegistInitQuaternion() const { return m_RegistInitRotation; }
    int CheckCameraZoomDistance(float distance) const;
    // 0 outside the polygon's edges.
    float GetMarginLengthByIndex(int i) const;
    void ZoomCamera(float offset, float speed, const engine::Vector2& pointer);
    void MarginCheck();
    // Skipped while Enabled is false; raises the position callbacks when the grid point changes.
    void setTransPosition(const engine::Vector3& position, bool isAnim, Action callback = nullptr);
    float PitchForDistance(float d) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplySetting(CameraSettingData* data);
    void RotateCamera(float d);
    void RotateAbout(const engine::Vector3& pivot, const engine::Vector3& axis, float angle);
    void MoveCameraToTargetRayAndLandPoint(const engine::Ray& ray, const engine::Vector3& landPoint, bool isAnim, Action callback);
    bool StopInitTweens();
    void BeginPan(int fingerId, const engine::Vector2& screenPoint);
    void Inertia();
    void FollowStep();
    bool IsTouchDevice() const;
    bool RefusedByUi(int pointerId, bool requireBegan);
    void FireRotation();
    // Takes no event name, so it treats all exit events alike.
    void OnExitEvent() { ExitFollowMode(); }

    static inline engine::ObjRef<CameraController> s_Instance;

    engine::ObjRef<engine::render::Camera> m_Cam;
    std::vector<engine::Vector2> m_LimitPosition;
    std::vector<engine::Ray> m_LimitRay;
    bool m_IsMoveView = false;
    engine::Vector3 m_MoveStartLandPosition;
    engine::Vector3 m_ScreenCenterPos;
    // Begins as the plane y = 0, facing up.
    engine::Plane m_Land{engine::Vector3::up, engine::Vector3::zero};
    float m_StartLength = 0;
    bool m_ZoomActive = false;
    engine::Vector3 m_Speed;
    int m_PanFingerId = -1;
    engine::Vector2 m_LastZoomPositions1, m_LastZoomPositions2;
    bool m_CameraIsMove = false, m_CameraIsZoom = false, m_RotateAroundIsEnable = true;
    engine::ObjRef<CameraSettingData> m_SettingData;
    int m_CurSettingIndex = -1;
    CameraMoveType m_CameraMoveType = CameraMoveType::Normal;
    bool m_IsMoved = false, m_IsCanMove = false;
    engine::Vector3 m_RegistInitPos;
    engine::Quaternion m_RegistInitRotation = engine::Quaternion::identity;
    engine::ObjRef<StandaloneFallbackInputModule> m_InputModel;
    // Whole-number coordinates, so a small move can leave all three unchanged and raise no
    // position callback.
    int m_currGridPointX = 0, m_currGridPointY = 0, m_currGridPointZ = 0;
    // Shared ownership keeps a tween object valid for as long as the controller holds it, even if
    // other owners have let go.
    std::shared_ptr<engine::anim::Tween> m_MoveTween, m_RotateTween;
    engine::Vector3 m_FollowTarPos;
    engine::ObjRef<engine::GameObject> m_FollowTarget;
    float m_lastMouseX = 0;
    engine::Vector3 m_PrePos;
    // A list, because each EnterFollowMode call brings an exit event name of its own.
    std::vector<std::string> m_ExitEvents;
    engine::Delegate<void()> m_ExitHandler;
};

}  // namespace CV
