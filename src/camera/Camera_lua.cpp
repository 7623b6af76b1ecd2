// The scripts' face of the strategy camera: its controller and the force-movable provider.
#include "camera/CameraController.h"
#include "camera/CameraController2.h"
#include "camera/CameraUtilities.h"
#include "camera/Camera_lua.h"
#include "camera/BackCheckCtrl.h"
#include "camera/VirtualCameraController.h"
#include "camera/rts/CamrigRTSFreeLook.h"
#include "camera/rts/CamrigRTSPickableProvider.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/FreeLook.h"

namespace CV {

namespace {

using engine::Quaternion;
using engine::Vector3;
using Camrig::RTS::CamrigRTSForceMovableProvider;
using Camrig::RTS::CamrigRTSFreeLook;
using Callback = std::function<void()>;

// Binds the setting data first and then the controller, whose SettingData property hands such
// objects to the scripts. Member names are given to scripts as strings, so renaming a C++ member
// leaves scripts working only while its string stays the same.
void BindPerspectiveController(engine::lua::Env& env) {
    auto data = env.Class<CameraSettingData>("CV.CameraSettingData");
    // Fields are bound by member pointer, so scripts read and write the setting object itself and
    // not a copy of it.
    data.Field("planePosition", &CameraSettingData::planePosition)
        .Field("cameraMaxLength", &CameraSettingData::cameraMaxLength)
        .Field("cameraMinLength", &CameraSettingData::cameraMinLength)
        .Field("cameraBeginLength", &CameraSettingData::cameraBeginLength)
        .Field("zoomSpeedMouse", &CameraSettingData::zoomSpeedMouse)
        .Field("damp", &CameraSettingData::damp)
        .Field("ZoomSpeedTouch", &CameraSettingData::ZoomSpeedTouch)
        .Field("maxAnglar", &CameraSettingData::maxAnglar)
        .Field("minAnglar", &CameraSettingData::minAnglar)
        .Field("ZoomIsCameraCenter", &CameraSettingData::ZoomIsCameraCenter)
        .Field("CameraBeginRotationDistance", &CameraSettingData::CameraBeginRotationDistance)
        .Method("Save", &CameraSettingData::Save)
        .Method("Load", &CameraSettingData::Load);

    using C = CameraController;
    auto c = env.Class<C>("CV.CameraController");
    // The base is linked only if Behaviour is already known to this environment. Otherwise the
    // class is bound without a base, and scripts see just the members listed here. The other
    // component classes below follow the same pattern.
    if (env.Types().Of<engine::Behaviour>()) c.Base<engine::Behaviour>();
    // Lambdas stand where a plain member pointer will not do: to pick one overload, to convert a
    // type, or to fill in an argument. The Camera property hands out the camera as a Component
    // pointer. EnterFollowMode has three forms, taking a position, a game object or only the
    // string. TweenToLength and MoveToTargetPos each have a form without a callback, which passes
    // an empty one on.
    c.StaticProperty("Instance", [] { return C::Instance(); })
        .StaticProperty("Enabled", [] { return C::Enabled; }, [](bool v) { C::Enabled = v; })
        .Property("Camera", [](C& x) { return static_cast<engine::Component*>(x.Camera()); })
        .Property("MoveStartLandPosition", [](C& x) { return x.MoveStartLandPosition(); })
        .Property("CameraIsMove", &C::CameraIsMove)
        .Property("CameraIsSlideing", &C::CameraIsSlideing)
        .Property("MoveType", [](C& x) { return static_cast<int>(x.MoveType()); },
                  [](C& x, int t) {
                      // Scripts pass a plain number, so it is checked before the cast. Values 1 to
                      // 3 go through; 0 or 4 is logged as an error and the current move type
                      // stays.
                      if (t < 1 || t > 3) {
                          engine::Debug::LogError("CameraController.MoveType: no move type " + std::to_string(t));
                          return;
                      }
                      x.set_MoveType(static_cast<CameraMoveType>(t));
                  })
        .Property("IsMoved", &C::IsMoved)
        .Property("IsCanMove", &C::IsCanMove)
        .Property("SettingData", [](C& x) { return x.SettingData(); })
        .Property("curSettingIndex", &C::curSettingIndex)
        .Field("CurrLandPosition", &C::CurrLandPosition)
        .Field("ScreenMarginValue", &C::ScreenMarginValue)
        .Field("ScreenSpeedValue", &C::ScreenSpeedValue)
        .Method("ResetCameraSpeed", &C::ResetCameraSpeed)
        .Method("TryRefreshSetting", &C::TryRefreshSetting)
        .Method("SetInitPosition", &C::SetInitPosition)
        .Method("UpdateRay", &C::UpdateRay)
        .Method("UpdateAndSaveLimitData", &C::UpdateAndSaveLimitData)
        .Method("EnterFollowMode", [](C& x, const Vector3& p, const std::string& e) { x.EnterFollowMode(p, e); })
        .Method("EnterFollowMode", [](C& x, engine::GameObject* go, const std::string& e) { x.EnterFollowMode(go, e); })
        .Method("EnterFollowMode", [](C& x, const std::string& e) { x.EnterFollowMode(e); })
        .Method("ExitFollowMode", &C::ExitFollowMode)
        .Method("NormalMove", &C::NormalMove)
        .Method("HandleTouch", &C::HandleTouch)
        .Method("HandleMouse", &C::HandleMouse)
        .Method("OnMouseDrag", &C::OnMouseDrag)
        .Method("ScreenPositionToPlanePosition", &C::ScreenPositionToPlanePosition)
        .Method("RotateAroundWithCenter", &C::RotateAroundWithCenter)
        .Method("AddCameraRotationChangeFunc", [](C& x, Callback f) { x.AddCameraRotationChangeFunc(std::move(f)); })
        .Method("AddCameraPosChangeFunc", [](C& x, Callback f) { x.AddCameraPosChangeFunc(std::move(f)); })
        .Method("CheckAndMoveToTargetDistance", &C::CheckAndMoveToTargetDistance)
        .Method("GetCameraForwardToLandDistance", &C::GetCameraForwardToLandDistance)
        .Method("GetCameraForwardRay", &C::GetCameraForwardRay)
        .Method("GetCameraFourHornRay",
                [](C& x) {
                    // The rays are copied into a vector in the order the controller returns them,
                    // so scripts receive a list of their own.
                    const auto rays = x.GetCameraFourHornRay();
                    return std::vector<engine::Ray>(rays.begin(), rays.end());
                })
        .Method("GetLandIntersectionByRay", &C::GetLandIntersectionByRay)
        .Method("GetMouseInputPoistion", &C::GetMouseInputPoistion)
        .Method("MoveCameraToTargetLength", &C::MoveCameraToTargetLength)
        .Method("TweenToTargetAndLength", &C::TweenToTargetAndLength)
        .Method("TweenToTarget", &C::TweenToTarget)
        .Method("TweenToTargetPosAndRotationInitRotation", &C::TweenToTargetPosAndRotationInitRotation)
        .Method("TweenToTargetPosAndRotation", &C::TweenToTargetPosAndRotation)
        .Method("TweenToLength", [](C& x, float l, float d, Callback f) { x.TweenToLength(l, d, std::move(f)); })
        .Method("TweenToLength", [](C& x, float l, float d) { x.TweenToLength(l, d, nullptr); })
        .Method("TweenBack", &C::TweenBack)
        .Method("ResetCameraHeight", &C::ResetCameraHeight)
        .Method("MoveToTargetPos", [](C& x, const Vector3& p, bool a, Callback f) { x.MoveToTargetPos(p, a, std::move(f)); })
        .Method("MoveToTargetPos", [](C& x, const Vector3& p, bool a) { x.MoveToTargetPos(p, a, nullptr); })
        .Method("MoveToTargetVector3", &C::MoveToTargetVector3)
        .Method("CheckIsNeedMarginMove", &C::CheckIsNeedMarginMove)
        .Method("SetCameraNormalType", &C::SetCameraNormalType)
        .Method("SetCameraScreenMarginDragType", &C::SetCameraScreenMarginDragType)
        .Method("GetCameraIsMoved", &C::GetCameraIsMoved)
        .Method("SetRotateAroundIsEnable", &C::SetRotateAroundIsEnable)
        .Method("getRegistInitQuaternion", &C::getRegistInitQuaternion)
        .Method("CheckCameraZoomDistance", &C::CheckCameraZoomDistance)
        .Method("GetMarginLengthByIndex", &C::GetMarginLengthByIndex);
}

// Binds the orthographic camera's controller and its mover, in that order, since the mover's
// CameraController property returns the controller.
void BindOrthographicMover(engine::lua::Env& env) {
    // No members are listed for this class. Binding it gives scripts a typed handle, which they
    // get from the mover's CameraController property or from a camera's FindController.
    auto c = env.Class<VirtualCameraController>("CV.VirtualCameraController");
    if (env.Types().Of<engine::Behaviour>()) c.Base<engine::Behaviour>();
    auto m = env.Class<VirtualCameraMoveController>("CV.VirtualCameraMoveController");
    if (env.Types().Of<engine::Behaviour>()) m.Base<engine::Behaviour>();
    // Speed can be read and written. CameraController and Moving have only a getter here, so
    // scripts can look at them but not assign them.
    m.Method("MoveTo", &VirtualCameraMoveController::MoveTo)
        .Property("Speed", &VirtualCameraMoveController::Speed, &VirtualCameraMoveController::set_Speed)
        .Property("CameraController", [](VirtualCameraMoveController& x) { return x.CameraController(); })
        .Property("Moving", [](VirtualCameraMoveController& x) { return x.Moving; });
}

// Unlike the other classes bound here, this one can be constructed from a script.
void BindBackCheck(engine::lua::Env& env) {
    using BackCheck::BackCheckCtrl;
    auto c = env.Class<BackCheckCtrl>("BackCheck.BackCheckCtrl");
    if (env.Types().Of<engine::Behaviour>()) c.Base<engine::Behaviour>();
    // A component cannot exist without a game object, so the constructor makes one named
    // "BackCheckCtrl" and adds the component to it. Each construction creates another object; an
    // existing one is not looked up or reused. The script receives a reference to the component,
    // not ownership of the game object.
    c.Constructor([] { return engine::ObjRef<BackCheckCtrl>(engine::GameObject::Create("BackCheckCtrl")->AddComponent<BackCheckCtrl>()); })
        .Method("Init", &BackCheckCtrl::Init)
        .Method("IsPointInFrustum", &BackCheckCtrl::IsPointInFrustum)
        .Method("IsPosOutOfView", &BackCheckCtrl::IsPosOutOfView);
}

// Added to the camera type whoever bound it first.
void BindCameraExtensions(engine::lua::Env& env) {
    using engine::render::Camera;
    // The lookup has to come before the Class call below, which binds the type and would make it
    // look as if it had been known all along.
    const auto* known = env.Types().Of<Camera>();
    // If the camera type is already bound, its existing name is used again, so the methods below
    // join that class instead of starting a second one under another name.
    auto camera = env.Class<Camera>(known ? std::string_view(known->name) : std::string_view("engine.render.Camera"));
    // The base is set only when the type is first bound here; a camera bound elsewhere keeps
    // whatever base it was given.
    if (!known && env.Types().Of<engine::Behaviour>()) camera.Base<engine::Behaviour>();
    // The helpers are static functions taking a camera pointer, and the lambdas turn them into
    // methods called on the camera. FindController and FindMoveController may return null, for
    // example when the camera has no brain, so scripts have to check the result.
    camera.Method("FindController", [](Camera& c) { return CameraExtensions::FindController(&c); })
        .Method("FindMoveController", [](Camera& c) { return CameraExtensions::FindMoveController(&c); })
        .Method("RenderSkybox", [](Camera& c) { CameraExtensions::RenderSkybox(&c); })
        .Method("RenderColor", [](Camera& c) { CameraExtensions::RenderColor(&c); });
}

// Binds the free-look, the force-movable provider and the strategy controller itself, then calls
// the helpers above for the remaining classes. It works only on the environment it is given and
// keeps no state, so each environment needs its own call.
void Bind(engine::lua::Env& env) {
    // The controller's vcam property and the provider's vcam property both return a camera for
    // scripts to use, and this class is bound before either of them.
    auto freeLook = env.Class<CamrigRTSFreeLook>("Camrig.RTS.CamrigRTSFreeLook");
    if (env.Types().Of<engine::Behaviour>()) freeLook.Base<engine::Behaviour>();
    // Recentering is exposed for reading only. Scripts start and stop it through DoRecentering and
    // CancelRecentering, while IsWeakFollow and Priority can be assigned directly.
    freeLook.Property("Recentering", &CamrigRTSFreeLook::Recentering)
        .Property("IsWeakFollow", &CamrigRTSFreeLook::IsWeakFollow, &CamrigRTSFreeLook::set_IsWeakFollow)
        .Property("Priority", &CamrigRTSFreeLook::priority, &CamrigRTSFreeLook::set_priority)
        .Method("DoRecentering", &CamrigRTSFreeLook::DoRecentering)
        .Method("CancelRecentering", &CamrigRTSFreeLook::CancelRecentering);

    auto provider = env.Class<CamrigRTSForceMovableProvider>("Camrig.RTS.CamrigRTSForceMovableProvider");
    if (env.Types().Of<engine::Behaviour>()) provider.Base<engine::Behaviour>();
    // Scripts pass the press state as a number. The mask keeps its two lowest bits, so the cast
    // only ever sees 0 to 3: 5 becomes 1, and -1 becomes 3. An out-of-range number is therefore
    // folded into the range without an error, and IsRollable treats its argument the same way.
    provider.Method("IsMovable", [](CamrigRTSForceMovableProvider& p, int state, const engine::Vector2& position) {
                return p.IsMovable(static_cast<Camrig::RTS::FramePressState>(state & 3), position);
            })
        .Method("IsRollable",
                [](CamrigRTSForceMovableProvider& p, int state) { return p.IsRollable(static_cast<Camrig::RTS::FramePressState>(state & 3)); })
        .Method("SetClicked", &CamrigRTSForceMovableProvider::SetClicked)
        .Property("vcam", [](CamrigRTSForceMovableProvider& p) { return p.vcam(); })
        .Property("movable", [](CamrigRTSForceMovableProvider& p) { return p.movable; },
                  [](CamrigRTSForceMovableProvider& p, bool v) { p.movable = v; })
        .Property("dragging", &CamrigRTSForceMovableProvider::dragging)
        .Field("m_DragThreshold", &CamrigRTSForceMovableProvider::m_DragThreshold);

    // The scripts' main entry to the strategy camera. They reach the live controller through
    // Instance and then call methods on it.
    auto controller = env.Class<CameraController2>("CV.CameraController2");
    if (env.Types().Of<engine::Behaviour>()) controller.Base<engine::Behaviour>();
    // MoveTo is bound four times, through lambdas because the C++ method is overloaded. Two forms
    // take three arguments and differ in the second: true or false selects the animated flag, a
    // number selects the zoom. The form with only a position and a flag passes an empty callback.
    // The brain, the main camera and the home free-look are handed out as Component pointers.
    // initRotation has no setter here, so scripts can only read it. IsPointerOverUIDraggable is
    // bound with Function because it is static and takes no controller.
    controller.StaticProperty("Instance", [] { return CameraController2::Instance(); })
        .StaticProperty("ForceMovable", [] { return CameraController2::ForceMovable(); },
                        [](bool v) { CameraController2::set_ForceMovable(v); })
        .Property("vcam", [](CameraController2& c) { return c.vcam(); })
        .Property("brain", [](CameraController2& c) { return static_cast<engine::Component*>(c.brain()); })
        .Property("mainCamera", [](CameraController2& c) { return static_cast<engine::Component*>(c.mainCamera()); })
        .Property("initRotation", &CameraController2::initRotation)
        .Event("onTranslationChanged", &CameraController2::onTranslationChanged)
        .Event("onRotationChanged", &CameraController2::onRotationChanged)
        .Method("MoveTo", [](CameraController2& c, const Vector3& p, bool isAnim, Callback cb) { c.MoveTo(p, isAnim, std::move(cb)); })
        .Method("MoveTo", [](CameraController2& c, const Vector3& p, bool isAnim) { c.MoveTo(p, isAnim, nullptr); })
        .Method("MoveTo", [](CameraController2& c, const Vector3& p, float zoom, Callback cb) { c.MoveTo(p, zoom, std::move(cb)); })
        .Method("MoveTo", [](CameraController2& c, const Vector3& p, float x, float y, float zoom) { c.MoveTo(p, x, y, zoom); })
        .Method("TweenTo", &CameraController2::TweenTo)
        .Method("ZoomTo", &CameraController2::ZoomTo)
        .Method("GetZoom", &CameraController2::GetZoom)
        .Method("ResetMovement", &CameraController2::ResetMovement)
        .Method("SetInitPosition", &CameraController2::SetInitPosition)
        .Method("ForceCameraPosition", &CameraController2::ForceCameraPosition)
        .Method("GetTargetPosition", &CameraController2::GetTargetPosition)
        .Method("SetMovable", &CameraController2::SetMovable)
        .Method("IsDragging", &CameraController2::IsDragging)
        .Method("EnableRotation", &CameraController2::EnableRotation)
        .Method("SetZoomParams", &CameraController2::SetZoomParams)
        .Method("SetZoomRange", &CameraController2::SetZoomRange)
        .Method("SetZoomMinValue", &CameraController2::SetZoomMinValue)
        .Method("SetZoomMaxValue", &CameraController2::SetZoomMaxValue)
        .Method("GetZoomMinValue", &CameraController2::GetZoomMinValue)
        .Method("GetZoomMaxValue", &CameraController2::GetZoomMaxValue)
        .Method("SetTransposerSpeedToZero", &CameraController2::SetTransposerSpeedToZero)
        .Method("SetTransposerSpeedToInitValue", &CameraController2::SetTransposerSpeedToInitValue)
        .Method("SetTransposerZoomAxisSpeed", &CameraController2::SetTransposerZoomAxisSpeed)
        .Method("SetTransposerBackZoomAxisSpeed", &CameraController2::SetTransposerBackZoomAxisSpeed)
        .Method("SetTransposerZoomRecenteringTime", &CameraController2::SetTransposerZoomRecenteringTime)
        .Method("SetCamrigIsEnable", &CameraController2::SetCamrigIsEnable)
        .Method("GetHomeSceneCameraFreeLook",
                [](CameraController2& c) { return static_cast<engine::Component*>(c.GetHomeSceneCameraFreeLook()); })
        .Method("FollowToTargetTrans", &CameraController2::FollowToTargetTrans)
        .Method("CloseFollowToTargetTrans", &CameraController2::CloseFollowToTargetTrans)
        .Function("IsPointerOverUIDraggable", [](bool force) { return CameraController2::IsPointerOverUIDraggable(force); });

    // The orthographic classes are bound before the camera extensions, whose two Find methods
    // return them. A new binding helper has to be called from this list, or its classes never
    // reach the scripts.
    BindPerspectiveController(env);
    BindOrthographicMover(env);
    BindCameraExtensions(env);
    BindBackCheck(env);
}

}  // namespace

// Hands Bind over to the engine's list of binders instead of calling it, since no script
// environment is at hand here. Binders registered after an environment has been set up cannot be
// counted on to reach it, so call this during startup.
void RegisterCameraLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV
