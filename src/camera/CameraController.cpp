/*
 * Moves a camera over a flat ground plane. While Enabled, Update runs one step for the current
 * move type (pan, zoom and glide, screen-edge drag, or follow), and MarginCheck then pulls the
 * view back inside the limit polygon. Moves are worked out from where view rays meet the ground,
 * and pans, zooms, glides and follow steps go through setTransPosition, which obeys Enabled and
 * reports each change of whole-unit cell. TryRefreshSetting has to apply a CameraSettingData
 * before NormalMove reacts to input; that data is read and written here as JSON.
 */
#include "camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "camera/input/StandaloneFallbackInputModule.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/AtomicFile.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/Messenger.h"

namespace CV {

using engine::Input;
using engine::Quaternion;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;
using engine::anim::Tweens;
using Json = nlohmann::json;

// ---- CameraSettingData ----

namespace {
Json Vec(const Vector3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
Json Vec(const Vector2& v) { return Json{{"x", v.x}, {"y", v.y}}; }

// A missing field counts as success and leaves out as it was, so a partial file is accepted; only
// a value of the wrong type returns false.
template <typename T>
bool Take(const Json& data, const char* field, T& out) {
    auto it = data.find(field);
    if (it == data.end()) return true;
    if (engine::serialized::Convert(*it, out)) return true;
    engine::Debug::LogError(std::string("CameraSettingData: field \"") + field + "\" has the wrong type");
    return false;
}

// Chosen over the template for point lists. Points gather in a local list first, so one bad
// element leaves out untouched instead of half filled.
bool Take(const Json& data, const char* field, std::vector<Vector2>& out) {
    auto it = data.find(field);
    if (it == data.end()) return true;
    if (!it->is_array()) {
        engine::Debug::LogError(std::string("CameraSettingData: field \"") + field + "\" is not an array");
        return false;
    }
    std::vector<Vector2> read;
    for (const Json& e : *it) {
        Vector2 v;
        if (!engine::serialized::Convert(e, v)) {
            engine::Debug::LogError(std::string("CameraSettingData: field \"") + field + "\" holds a bad point");
            return false;
        }
        read.push_back(v);
    }
    out = std::move(read);
    return true;
}
}  // namespace

// All or nothing: fields are read into a copy that starts with the current values, so absent
// fields keep them, and the copy is written back only if every present field converts. The &&
// chain stops at the first bad field, so only that one is logged. A new field has to be added to
// the copy, the chain, the write-back and ToJson.
void CameraSettingData::Deserialize(const Json& data) {
    if (!data.is_object()) return;
    CameraSettingData copy;
    copy.planePosition = planePosition;
    copy.cameraMaxLength = cameraMaxLength;
    copy.cameraMinLength = cameraMinLength;
    copy.cameraBeginLength = cameraBeginLength;
    copy.zoomSpeedMouse = zoomSpeedMouse;
    copy.limitPosition = limitPosition;
    copy.damp = damp;
    copy.ZoomSpeedTouch = ZoomSpeedTouch;
    copy.maxAnglar = maxAnglar;
    copy.minAnglar = minAnglar;
    copy.ZoomIsCameraCenter = ZoomIsCameraCenter;
    copy.CameraBeginRotationDistance = CameraBeginRotationDistance;
    bool ok = Take(data, "planePosition", copy.planePosition) && Take(data, "cameraMaxLength", copy.cameraMaxLength) &&
              Take(data, "cameraMinLength", copy.cameraMinLength) && Take(data, "cameraBeginLength", copy.cameraBeginLength) &&
              Take(data, "zoomSpeedMouse", copy.zoomSpeedMouse) && Take(data, "limitPosition", copy.limitPosition) &&
              Take(data, "damp", copy.damp) && Take(data, "ZoomSpeedTouch", copy.ZoomSpeedTouch) &&
              Take(data, "maxAnglar", copy.maxAnglar) && Take(data, "minAnglar", copy.minAnglar) &&
              Take(data, "ZoomIsCameraCenter", copy.ZoomIsCameraCenter) &&
              Take(data, "CameraBeginRotationDistance", copy.CameraBeginRotationDistance);
    if (!ok) return;
    planePosition = copy.planePosition;
    cameraMaxLength = copy.cameraMaxLength;
    cameraMinLength = copy.cameraMinLength;
    cameraBeginLength = copy.cameraBeginLength;
    zoomSpeedMouse = copy.zoomSpeedMouse;
    limitPosition = std::move(copy.limitPosition);
    damp = copy.damp;
    ZoomSpeedTouch = copy.ZoomSpeedTouch;
    maxAnglar = copy.maxAnglar;
    minAnglar = copy.minAnglar;
    ZoomIsCameraCenter = copy.ZoomIsCameraCenter;
    CameraBeginRotationDistance = copy.CameraBeginRotationDistance;
}

// The keys must match those read in Deserialize, or a saved value would be taken for a missing
// field on the next Load.
Json CameraSettingData::ToJson() const {
    Json limits = Json::array();
    for (const Vector2& p : limitPosition) limits.push_back(Vec(p));
    return Json{{"planePosition", Vec(planePosition)},
                {"cameraMaxLength", cameraMaxLength},
                {"cameraMinLength", cameraMinLength},
                {"cameraBeginLength", cameraBeginLength},
                {"zoomSpeedMouse", zoomSpeedMouse},
                {"limitPosition", limits},
                {"damp", damp},
                {"ZoomSpeedTouch", ZoomSpeedTouch},
                {"maxAnglar", maxAnglar},
                {"minAnglar", minAnglar},
                {"ZoomIsCameraCenter", ZoomIsCameraCenter},
                {"CameraBeginRotationDistance", CameraBeginRotationDistance}};
}

std::filesystem::path CameraSettingData::SerializeFile() { return engine::Application::dataPath() / "SerializeFile.json"; }

void CameraSettingData::Save() const {
    std::string error;
    if (!engine::WriteFileAtomically(SerializeFile(), ToJson().dump(4), &error))
        engine::Debug::LogError("CameraSettingData: cannot write " + SerializeFile().string() + ": " + error);
}

void CameraSettingData::Load() {
    std::string text;
    if (!engine::ReadFile(SerializeFile(), text)) return;
    // With exceptions turned off, malformed text gives a discarded value, and the current settings
    // stay as they are.
    Json data = Json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return;
    Deserialize(data);
}

// ---- CameraController ----

CameraController::CameraController() : m_ExitHandler(engine::Delegate<void()>::Bind(this, &CameraController::OnExitEvent)) {}

// OnDestroy empties m_ExitEvents, so this loop finds work only when OnDestroy has not run before;
// otherwise the messenger would keep a handler bound to a dead object.
CameraController::~CameraController() {
    for (const std::string& name : m_ExitEvents) Messenger::RemoveListener<>(name, m_ExitHandler);
}

// The first controller to wake keeps the slot, and OnDestroy clears it only if this object holds
// it, so destroying a second controller does not unset the first.
void CameraController::Awake() {
    if (!s_Instance) s_Instance = this;
}

void CameraController::OnDestroy() {
    for (const std::string& name : m_ExitEvents) Messenger::RemoveListener<>(name, m_ExitHandler);
    m_ExitEvents.clear();
    StopInitTweens();
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

void CameraController::Start() {
    m_IsMoveView = false;
    m_Cam = GetComponent<engine::render::Camera>();
    // TryRefreshSetting ignores the index already in use, so 0 is set here to let option 1
    // through.
    m_CurSettingIndex = 0;
    TryRefreshSetting(1);
}

// Looked up on first use and then kept. If there is no event system yet, or its current module is
// of another type, the result is null and the next call tries again, so callers must check it.
StandaloneFallbackInputModule* CameraController::InputModule() {
    if (!m_InputModel)
        if (auto* es = engine::ui::EventSystem::current())
            m_InputModel = dynamic_cast<StandaloneFallbackInputModule*>(es->currentInputModule());
    return m_InputModel.Get();
}

// The limits are copied, so later edits to m_LimitPosition reach the setting only through
// UpdateAndSaveLimitData. UpdateRay comes last because it builds the edges from that copy.
void CameraController::ApplySetting(CameraSettingData* data) {
    m_SettingData = data;
    m_LimitPosition = data->limitPosition;
    m_Land = engine::Plane(Vector3::up, data->planePosition);
    UpdateRay();
}

// Switches to another option, puts the camera at its begin distance and pitch, and records that
// pose as the one SetInitPosition returns to. A bad index is logged and the current setting stays.
void CameraController::TryRefreshSetting(int index) {
    if (index == m_CurSettingIndex) return;
    if (index < 0 || index >= static_cast<int>(SettingOptions.size()) || !SettingOptions[index]) {
        engine::Debug::LogError("CameraController: no setting option " + std::to_string(index) + " (" +
                                std::to_string(SettingOptions.size()) + " options)");
        return;
    }
    m_CurSettingIndex = index;
    ApplySetting(SettingOptions[index].Get());
    CheckAndMoveToTargetDistance(m_SettingData->cameraBeginLength, false, false);
    // The -1 asks for the distance to be measured, so this has to follow the move above. The pose
    // is recorded only after both steps, or the initial pose would lack the right distance or
    // pitch.
    RotateCamera(-1);
    m_RegistInitPos = transform()->position();
    m_RegistInitRotation = transform()->rotation();
    SetInitPosition(true, 0.3f);
}

// Turns the limit points into the edges of a closed polygon on the ground, with a point's y
// becoming z. The modulo joins the last point to the first: with 4 points, edge 3 runs from point
// 3 to point 0. Call it after each change to m_LimitPosition, since MarginCheck reads only the
// edges.
void CameraController::UpdateRay() {
    m_LimitRay.clear();
    const std::size_t n = m_LimitPosition.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& a = m_LimitPosition[i];
        const Vector2& b = m_LimitPosition[(i + 1) % n];
        m_LimitRay.emplace_back(Vector3(a.x, 0, a.y), Vector3(b.x - a.x, 0, b.y - a.y));
    }
}

// Changes the setting object in memory only; CameraSettingData::Save is what writes the file.
void CameraController::UpdateAndSaveLimitData() {
    if (m_SettingData) m_SettingData->limitPosition = m_LimitPosition;
    UpdateRay();
    engine::Debug::Log("保存边界信息成功");
}

// Pitch grows linearly from minAnglar at cameraMinLength to maxAnglar at
// CameraBeginRotationDistance and stays constant beyond either end. With lengths 10 and 30 and
// angles 20 and 60, a distance of 20 gives t = 0.5 and a pitch of 40. m_SettingData must be set;
// RotateCamera checks that before calling.
float CameraController::PitchForDistance(float d) const {
    const CameraSettingData& s = *m_SettingData;
    const float span = s.CameraBeginRotationDistance - s.cameraMinLength;
    // Equal lengths would divide by zero, so that case takes maxAnglar.
    const float t = span != 0 ? std::clamp((d - s.cameraMinLength) / span, 0.0f, 1.0f) : 1.0f;
    return s.minAnglar + (s.maxAnglar - s.minAnglar) * t;
}

Vector3 CameraController::GetLandIntersectionByRay(const Ray& ray) const {
    float t = 0;
    m_Land.Raycast(ray, t);
    return transform()->position() + ray.direction() * t;
}

Ray CameraController::GetCameraForwardRay() const { return Ray(transform()->position(), transform()->forward()); }

float CameraController::GetCameraForwardToLandDistance() const {
    float t = 0;
    m_Land.Raycast(GetCameraForwardRay(), t);
    return t;
}

// Corners run bottom left, top left, top right, bottom right in viewport units. Without a camera
// the rays are default ones.
std::array<Ray, 4> CameraController::GetCameraFourHornRay() const {
    std::array<Ray, 4> rays;
    if (!m_Cam) return rays;
    const Vector3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) rays[i] = m_Cam->ViewportPointToRay(corners[i]);
    return rays;
}

Vector3 CameraController::ScreenPositionToPlanePosition(const Vector2& screenPoint) {
    if (!m_Cam) return Vector3::zero;
    return GetLandIntersectionByRay(m_Cam->ScreenPointToRay(screenPoint));
}

Vector3 CameraController::GetMouseInputPoistion() { return ScreenPositionToPlanePosition(Input::mousePosition()); }

// When Enabled is false nothing moves and the callback is dropped. The callback belongs to the
// animated path: a direct move does not run it.
void CameraController::setTransPosition(const Vector3& position, bool isAnim, Action callback) {
    if (!Enabled) return;
    if (isAnim) {
        auto tween = Tweens::MoveTo(transform(), position, 0.3f);
        tween->SetTarget(this);
        if (callback) tween->OnComplete(std::move(callback));
    } else {
        transform()->set_position(position);
    }
    // The casts cut toward zero, so going from x = 2.1 to 2.9 reports nothing and reaching 3.0
    // does. An animated move is compared by its destination, so listeners hear of it when the
    // tween starts, not when it arrives.
    const int x = static_cast<int>(position.x), y = static_cast<int>(position.y), z = static_cast<int>(position.z);
    if (x != m_currGridPointX || y != m_currGridPointY || z != m_currGridPointZ) {
        m_currGridPointX = x, m_currGridPointY = y, m_currGridPointZ = z;
        // Iterating over a copy lets a callback add or remove entries in the list without
        // upsetting the loop.
        auto funcs = CameraPosChangeFunc;
        for (auto& f : funcs)
            if (f) f();
    }
}

void CameraController::FireRotation() {
    auto funcs = CameraRotationChangeFunc;
    for (auto& f : funcs)
        if (f) f();
}

// Slides the camera along its view direction until it is length away from the ground point it
// looks at, so that point stays in the centre.
void CameraController::MoveCameraToTargetLength(float length, bool isAnim) {
    const Ray forward = GetCameraForwardRay();
    setTransPosition(GetLandIntersectionByRay(forward) - forward.direction() * length, isAnim);
}

// Clamps the distance to the setting's range unless isMustToDistance is set, and returns false if
// it had to clamp. With a range of 10 to 50, a request for 60 moves to 50 and returns false.
bool CameraController::CheckAndMoveToTargetDistance(float toDistance, bool isMustToDistance, bool isAnim) {
    bool inRange = true;
    if (!isMustToDistance && m_SettingData) {
        if (toDistance < m_SettingData->cameraMinLength) toDistance = m_SettingData->cameraMinLength, inRange = false;
        else if (toDistance > m_SettingData->cameraMaxLength) toDistance = m_SettingData->cameraMaxLength, inRange = false;
    }
    MoveCameraToTargetLength(toDistance, isAnim);
    return inRange;
}

int CameraController::CheckCameraZoomDistance(float distance) const {
    if (!m_SettingData) return 0;
    if (distance < m_SettingData->cameraMinLength) return -1;
    if (distance > m_SettingData->cameraMaxLength) return 1;
    return 0;
}

float CameraController::GetMarginLengthByIndex(int i) const {
    const int n = static_cast<int>(m_LimitPosition.size());
    if (i < 0 || i >= n) return 0;
    return Vector2::Distance(m_LimitPosition[i], m_LimitPosition[(i + 1) % n]);
}

// Swings the camera around the pivot and turns it by the same rotation, so a pivot in the centre
// of view stays there. With Enabled false it turns in place, and the rotation listeners are called
// either way.
void CameraController::RotateAbout(const Vector3& pivot, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    engine::Transform* t = transform();
    if (Enabled) t->set_position(pivot + q * (t->position() - pivot));
    t->set_rotation(q * t->rotation());
    FireRotation();
}

// Tilts the camera to the pitch that belongs to distance d, or to the measured distance when d is
// -1. The pivot is the ground point looked at, so neither that point nor the distance to it
// changes.
void CameraController::RotateCamera(float d) {
    if (!m_SettingData) return;
    if (d == -1) d = GetCameraForwardToLandDistance();
    const Vector3 p = GetLandIntersectionByRay(GetCameraForwardRay());
    const Vector3 forward = transform()->forward();
    const Vector3 flat(forward.x, 0, forward.z);
    float current = 0;
    if (forward.magnitude() >= 1e-15f && flat.magnitude() >= 1e-15f) current = Vector3::Angle(forward, flat);
    // Only the difference is applied: a wanted pitch of 40 with a current one of 30 turns the
    // camera by 10 degrees about its right axis.
    RotateAbout(p, transform()->right(), PitchForDistance(d) - current);
}

// Puts the camera above landPoint along the ray without changing its height: a is the ray's length
// up to the horizontal plane through the camera. The ray therefore has to start at landPoint, as
// both callers arrange. With the camera 10 above the ground and a vertical ray, a is 10.
void CameraController::MoveCameraToTargetRayAndLandPoint(const Ray& ray, const Vector3& landPoint, bool isAnim, Action callback) {
    const engine::Plane level(Vector3::down, transform()->position());
    float a = 0;
    level.Raycast(ray, a);
    setTransPosition(landPoint + ray.direction() * a, isAnim, std::move(callback));
}

// Ends the tweens begun by SetInitPosition and returns whether the move was still running, which
// MoveToTargetPos uses to tell an interrupted return.
bool CameraController::StopInitTweens() {
    bool moving = false;
    if (m_MoveTween) {
        moving = m_MoveTween->IsPlaying();
        if (moving) m_MoveTween->Kill();
        m_MoveTween.reset();
    }
    if (m_RotateTween) {
        if (m_RotateTween->IsPlaying()) m_RotateTween->Kill();
        m_RotateTween.reset();
    }
    return moving;
}

void CameraController::SetInitPosition(bool isAnim, float animTime) {
    // An earlier return would otherwise go on writing the same transform alongside the new one.
    StopInitTweens();
    if (!isAnim) {
        if (Enabled) transform()->set_position(m_RegistInitPos);
        transform()->set_rotation(m_RegistInitRotation);
        return;
    }
    engine::Transform* t = transform();
    // The position goes through setTransPosition each step, so Enabled stops it too.
    m_MoveTween = Tweens::To<Vector3>([t] { return t->position(); }, [this](const Vector3& p) { setTransPosition(p, false); },
                                      m_RegistInitPos, animTime);
    m_MoveTween->SetTarget(this);
    // Dropping the handle on completion lets StopInitTweens report no movement once the camera has
    // arrived.
    m_MoveTween->OnComplete([this] { m_MoveTween.reset(); });
    m_RotateTween = Tweens::RotateTo(t, m_RegistInitRotation.eulerAngles(), animTime);
    m_RotateTween->SetTarget(this);
    m_RotateTween->OnComplete([this] { m_RotateTween.reset(); });
}

void CameraController::Update() {
    if (!Enabled) return;
    m_IsCanMove = true;
    switch (m_CameraMoveType) {
        case CameraMoveType::Follow: FollowStep(); break;
        case CameraMoveType::ScreenMarginDrag: CheckIsNeedMarginMove(); break;
        case CameraMoveType::Normal: NormalMove(); break;
    }
    // Runs after the move step, so whichever mode moved the camera, the result is corrected within
    // the same frame.
    MarginCheck();
}

// WebGL is handled as a mouse platform even where touch is reported.
bool CameraController::IsTouchDevice() const {
    return Input::touchSupported() && engine::Application::platform() != engine::RuntimePlatform::WebGLPlayer;
}

// Tells whether the UI takes this pointer. For touch it is asked only in the frame the first
// finger goes down, so a pan begun on the ground goes on when it slides over a widget; for the
// mouse it is asked every frame. A hit without a RectTransform does not block.
bool CameraController::RefusedByUi(int pointerId, bool requireBegan) {
    if (requireBegan && (Input::touchCount() == 0 || Input::GetTouch(0).phase != engine::TouchPhase::Began)) return false;
    StandaloneFallbackInputModule* module = InputModule();
    if (!module || !module->IsPointerOverGameObjectDraggable(pointerId)) return false;
    engine::GameObject* hit = module->GetLastRaycastResult(pointerId);
    return hit && hit->GetComponent<engine::ui::RectTransform>();
}

void CameraController::NormalMove() {
    if (!engine::ui::EventSystem::current() || !m_SettingData || !m_Cam) return;
    const bool touch = IsTouchDevice();
    // Pointer id -1 stands for the mouse, as in BeginPan.
    const int pointer = touch ? (Input::touchCount() > 0 ? Input::GetTouch(0).fingerId : 0) : -1;
    // Returning here skips Inertia as well, so a glide pauses while the UI holds the pointer.
    if (RefusedByUi(pointer, touch)) {
        m_IsMoved = false;
        m_IsCanMove = false;
        return;
    }
    if (touch)
        HandleTouch();
    else
        HandleMouse();
    Inertia();
}

namespace {
// Signed angle of the line from a to b against the direction (-1, 0); the sign expression comes
// down to v.y. A line straight up gives 90, one straight down gives -90.
float TwistAngle(const Vector2& a, const Vector2& b) {
    const Vector2 v = b - a;
    const float angle = Vector2::Angle(v, Vector2(-1, 0));
    return (v.x * 0 - v.y * -1) >= 0 ? angle : -angle;
}
}  // namespace

void CameraController::HandleTouch() {
    const int count = Input::touchCount();
    if (count == 2) {
        m_IsMoveView = false;
        const Vector2 p0 = Input::GetTouch(0).position, p1 = Input::GetTouch(1).position;
        // The first frame of a pinch has no earlier positions to compare with, so it only stores
        // them.
        if (!m_ZoomActive) {
            m_LastZoomPositions1 = p0, m_LastZoomPositions2 = p1;
            m_ZoomActive = true;
            return;
        }
        // Positive when the fingers close in: 200 apart before and 180 now gives 20, which with a
        // positive ZoomSpeedTouch lengthens the distance and zooms out.
        const float offset = Vector2::Distance(m_LastZoomPositions1, m_LastZoomPositions2) - Vector2::Distance(p0, p1);
        ZoomCamera(offset, m_SettingData->ZoomSpeedTouch, p1);
        const float delta = TwistAngle(m_LastZoomPositions1, m_LastZoomPositions2) - TwistAngle(p0, p1);
        // Passing 0 records the ground point in the centre of the screen as pivot. The zoom has
        // just moved the camera, so this must come before the turn, which is held to 5 degrees a
        // frame.
        RotateAroundWithCenter(0);
        RotateAroundWithCenter(std::clamp(delta, -5.0f, 5.0f));
        m_LastZoomPositions1 = p0, m_LastZoomPositions2 = p1;
        return;
    }
    if (count == 1) {
        m_ZoomActive = false;
        const engine::Touch t = Input::GetTouch(0);
        // Touches in the lowest 15 percent of the view neither start nor continue a pan.
        if (m_Cam->ScreenToViewportPoint(Vector3(t.position.x, t.position.y, 0)).y < 0.15f) return;
        if (t.phase == engine::TouchPhase::Began) {
            BeginPan(t.fingerId, t.position);
        } else if (t.phase == engine::TouchPhase::Moved && t.fingerId == m_PanFingerId) {
            // After a pinch m_IsMoveView is false, so the finger left on the screen does not drag
            // until a new touch begins.
            OnMouseDrag(t.position);
            if (m_Speed.magnitude() > 1) m_IsMoved = true;
        }
        return;
    }
    // Reached with no finger or with more than two. Clearing m_IsMoveView is what lets Inertia
    // carry on from the last speed.
    m_IsMoveView = m_ZoomActive = m_CameraIsMove = m_IsMoved = false;
}

// Remembers the ground point under the pointer; OnMouseDrag then moves the camera so that this
// point stays under it.
void CameraController::BeginPan(int fingerId, const Vector2& screenPoint) {
    m_CameraIsMove = m_IsMoveView = true;
    m_PanFingerId = fingerId;
    const Ray ray = m_Cam->ScreenPointToRay(screenPoint);
    float t = 0;
    m_Land.Raycast(ray, t);
    m_StartLength = t;
    m_MoveStartLandPosition = ray.origin() + ray.direction() * t;
}

void CameraController::HandleMouse() {
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        BeginPan(-1, mouse);
    } else if (Input::GetMouseButtonUp(0)) {
        m_IsMoveView = false;
        // With speed left, m_CameraIsMove stays set through the glide, and Inertia clears it when
        // the camera stops.
        if (m_Speed.magnitude() <= 0) m_CameraIsMove = false;
        m_IsMoved = false;
    } else if (Input::GetMouseButton(0)) {
        OnMouseDrag(mouse);
        if (m_Speed.magnitude() > 1) m_IsMoved = true;
    }
    if (Input::GetMouseButton(2)) {
        RotateAroundWithCenter(0);
        RotateAroundWithCenter(mouse.x > m_lastMouseX ? 5.0f : -5.0f);
        m_lastMouseX = mouse.x;
    }
    // ZoomCamera does nothing unless this flag is set. It is cleared again afterwards so that a
    // pinch still sees its own first frame.
    m_ZoomActive = true;
    ZoomCamera(Input::mouseScrollDelta().y, m_SettingData->zoomSpeedMouse, mouse);
    m_ZoomActive = false;
}

void CameraController::OnMouseDrag(const Vector2& screenPoint) {
    if (!m_IsMoveView || !m_Cam) return;
    Ray ray = m_Cam->ScreenPointToRay(screenPoint);
    // GetLandIntersectionByRay measures from the camera position, so the ray is made to start
    // there too.
    ray.set_origin(transform()->position());
    float t = 0;
    m_Land.Raycast(ray, t);
    const Vector3 old = transform()->position();
    // Stepping back from the grabbed point along the pointer's ray gives the new position. The
    // length t reaches from the present height to the ground, so the height does not change.
    const Vector3 next = m_MoveStartLandPosition - ray.direction() * t;
    const float dt = engine::Time::deltaTime();
    // A frame without time keeps the last velocity rather than dividing by zero.
    if (dt > 0) m_Speed = Vector3((next - old).x / dt, 0, (next - old).z / dt);
    setTransPosition(next, false);
    CurrLandPosition = GetLandIntersectionByRay(ray);
}

// Lets the camera glide after a pan, losing damp units of speed per second. At speed 10 with damp
// 20 and a frame of 0.02 s, step is 0.4, the speed falls to 9.6 and the camera moves 0.192.
void CameraController::Inertia() {
    if (m_IsMoveView || m_Speed.magnitude() <= 0 || !m_SettingData) return;
    const float dt = engine::Time::deltaTime();
    const float step = m_SettingData->damp * dt;
    // Stopping at this point keeps the last subtraction from turning the speed around.
    if (m_Speed.magnitude() <= step) {
        m_Speed = Vector3::zero;
        m_CameraIsMove = false;
    } else {
        m_Speed = m_Speed - m_Speed.normalized() * step;
    }
    setTransPosition(transform()->position() + m_Speed * dt, false);
}

void CameraController::ZoomCamera(float offset, float speed, const Vector2& pointer) {
    if (offset == 0 || !m_ZoomActive || !m_SettingData || !m_Cam) {
        m_CameraIsZoom = false;
        return;
    }
    m_CameraIsZoom = true;
    // Taken before the camera moves, because the zoom changes which ground point lies under the
    // pointer.
    const Vector3 g = ScreenPositionToPlanePosition(pointer);
    const float d = GetCameraForwardToLandDistance() + offset * speed;
    CheckAndMoveToTargetDistance(d, false, false);
    // d may lie outside the allowed lengths here; PitchForDistance clamps it for the angle.
    RotateCamera(d);
    if (!m_SettingData->ZoomIsCameraCenter) {
        // The pointer's ray is taken again from the new pose, and the camera is shifted so that g
        // lies under the pointer once more.
        const Ray through = m_Cam->ScreenPointToRay(pointer);
        MoveCameraToTargetRayAndLandPoint(Ray(g, -through.direction()), g, false, nullptr);
    }
}

// Works in two calls: 0 stores the pivot, any other angle turns about the stored one. If the
// centre ray misses the ground, the previous pivot stays.
void CameraController::RotateAroundWithCenter(float deltaAngle) {
    if (!m_RotateAroundIsEnable) return;
    if (deltaAngle != 0) {
        RotateAbout(m_ScreenCenterPos, Vector3::up, deltaAngle);
        return;
    }
    if (!m_Cam) return;
    float t = 0;
    const Ray ray = m_Cam->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
    if (m_Land.Raycast(ray, t)) m_ScreenCenterPos = ray.GetPoint(t);
}

void CameraController::CheckIsNeedMarginMove() {
    if (!m_Cam) return;
    Vector2 position;
    if (IsTouchDevice()) {
        if (Input::touchCount() != 1) return;
        position = Input::GetTouch(0).position;
    } else {
        if (!Input::GetMouseButton(0)) return;
        position = Input::mousePosition();
    }
    const int w = m_Cam->pixelWidth(), h = m_Cam->pixelHeight();
    // The margin is a fraction of each side: 0.1 on a width of 1000 starts the move below x = 100
    // or above x = 900.
    const float mx = ScreenMarginValue * static_cast<float>(w), my = ScreenMarginValue * static_cast<float>(h);
    if (position.x < mx || position.x > static_cast<float>(w) - mx || position.y < my || position.y > static_cast<float>(h) - my) {
        // Only the direction from the centre to the pointer matters, because MoveToTargetVector3
        // normalises it; the speed is the same anywhere in the margin.
        const Vector3 v = ScreenPositionToPlanePosition(position) -
                          ScreenPositionToPlanePosition(Vector2(static_cast<float>(w / 2), static_cast<float>(h / 2)));
        MoveToTargetVector3(v, ScreenSpeedValue);
    }
}

void CameraController::MoveToTargetVector3(const Vector3& v, float speed) {
    setTransPosition(transform()->position() + v.normalized() * engine::Time::deltaTime() * speed, false);
}

// A target object, when there is one, is read anew each frame and wins over the fixed point.
void CameraController::FollowStep() {
    MoveToTargetPos(m_FollowTarget ? m_FollowTarget->transform()->position() : m_FollowTarPos, false, nullptr);
}

void CameraController::MoveToTargetPos(const Vector3& target, bool isAnim, Action callback) {
    // An interrupted return would leave the camera half turned, and the follow position depends on
    // its forward direction, so it first jumps to the full initial pose.
    if (StopInitTweens()) SetInitPosition(false, 0);
    m_Speed = Vector3::zero;
    MoveCameraToTargetRayAndLandPoint(Ray(target, -transform()->forward()), target, isAnim, std::move(callback));
}

// Keeps the ground point in the centre of view inside the limit polygon, by projecting it onto
// each edge it lies beyond. Fewer than three edges enclose nothing, so there is no limit then. The
// points must run clockwise in x (right) and z (up), as in (0,0), (0,10), (10,10), (10,0), and the
// edge directions must have unit length.
void CameraController::MarginCheck() {
    if (m_LimitRay.size() < 3) return;
    const Vector3 start = GetLandIntersectionByRay(GetCameraForwardRay());
    Vector3 p = start;
    for (const Ray& edge : m_LimitRay) {
        const Vector3 d = edge.direction();
        const Vector3 v = p - edge.origin();
        // For the edge from (0,0) to (0,10) this value is v.x, so the point (-3, 4) is outside.
        // Its v is 5 long and the cosine is 0.8, which gives 4 along the edge and the corrected
        // point (0, 4).
        if (d.z * v.x - d.x * v.z < 0) {
            const float angle = Vector3::Angle(d, v) * 3.14159265358979f / 180.0f;
            const Vector3 onLine = edge.origin() + d * (v.magnitude() * std::cos(angle));
            p.x = onLine.x;
            p.z = onLine.z;
        }
    }
    // Differences up to 0.00001 units are taken as rounding, so they do not stop a glide.
    if ((p - start).sqrMagnitude() >= 1e-10f) {
        m_Speed = Vector3::zero;
        const Vector3 pos = transform()->position();
        // The camera shifts by the same x and z as the ground point, which leaves height and angle
        // alone.
        setTransPosition(Vector3(pos.x + p.x - start.x, pos.y, pos.z + p.z - start.z), false);
    }
}

void CameraController::EnterFollowMode(const Vector3& target, const std::string& exitEvent) {
    m_FollowTarPos = target;
    EnterFollowMode(exitEvent);
}

void CameraController::EnterFollowMode(engine::GameObject* target, const std::string& exitEvent) {
    m_FollowTarget = target;
    EnterFollowMode(exitEvent);
}

void CameraController::EnterFollowMode(const std::string& exitEvent) {
    // One subscription per name: a second entry with the same name would end follow twice.
    if (!exitEvent.empty() && std::find(m_ExitEvents.begin(), m_ExitEvents.end(), exitEvent) == m_ExitEvents.end()) {
        Messenger::AddListener<>(exitEvent, m_ExitHandler);
        m_ExitEvents.push_back(exitEvent);
    }
    // The subscription outlives ExitFollowMode and is removed in OnDestroy or the destructor. With
    // an empty name there is no event to end the follow, so the caller has to do it.
    m_CameraMoveType = CameraMoveType::Follow;
}

void CameraController::ExitFollowMode() {
    m_FollowTarget = nullptr;
    m_CameraMoveType = CameraMoveType::Normal;
}

void CameraController::TweenToTargetAndLength(const Vector3& target, float length, float duration) {
    TweenToTargetPosAndRotationInitRotation(target, initRotation, length, duration);
}

void CameraController::TweenToTarget(const Vector3& target, float length, float duration) {
    TweenToTargetAndLength(target, length, duration);
}

// initVector gives only the direction from the target to the camera: (0, 3, -4) with length 10
// offsets the camera by (0, 6, -8).
void CameraController::TweenToTargetPosAndRotationInitRotation(const Vector3& target, const Vector3& rotation, float length,
                                                               float duration) {
    TweenToTargetPosAndRotation(target + initVector.normalized() * length, rotation, duration);
}

// These tweens act on the transform directly, so Enabled does not hold them back and the cell
// listeners are not called.
void CameraController::TweenToTargetPosAndRotation(const Vector3& position, const Vector3& rotation, float duration) {
    Tweens::MoveTo(transform(), position, duration);
    Tweens::RotateTo(transform(), rotation, duration);
}

void CameraController::TweenToLength(float length, float duration, Action callback) {
    // TweenBack returns to this position, so it belongs after a TweenToLength. A second
    // TweenToLength replaces it.
    m_PrePos = transform()->position();
    const Ray forward = GetCameraForwardRay();
    const Vector3 end = GetLandIntersectionByRay(forward) - forward.direction() * length;
    engine::Transform* t = transform();
    auto tween = Tweens::To<Vector3>([t] { return t->position(); }, [this](const Vector3& p) { setTransPosition(p, false); }, end,
                                     duration);
    tween->SetTarget(this);
    if (callback) tween->OnComplete(std::move(callback));
}

void CameraController::TweenBack() {
    engine::Transform* t = transform();
    Tweens::To<Vector3>([t] { return t->position(); }, [this](const Vector3& p) { setTransPosition(p, false); }, m_PrePos, 1.0f)
        ->SetTarget(this);
}

void CameraController::ResetCameraHeight() {
    if (m_SettingData) MoveCameraToTargetLength(m_SettingData->cameraMaxLength, true);
}

}  // namespace CV
