/*
 * Keeps the list of enabled cameras, converts points between world, view, viewport and screen
 * space, and holds each camera's stack of further cameras. The conversions read a snapshot from
 * projection(), which is rebuilt only when the pose, lens, rect or screen size differs from the
 * key it was built with. Enabling and disabling maintain the shared list, which the main-camera
 * lookup searches. The last part extracts frustum planes from a combined matrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderPipeline.h"

ENGINE_ENUM_NAMES(engine::render::CameraClearFlags, {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4});
ENGINE_ENUM_NAMES(engine::render::CameraType, {"Game", 1}, {"SceneView", 2}, {"Preview", 4}, {"VR", 8}, {"Reflection", 16});
ENGINE_ENUM_NAMES(engine::render::CameraRenderType, {"Base", 0}, {"Overlay", 1});

namespace engine::render {

namespace {
// Plain pointers in the order the cameras were enabled. OnDisable and the destructor both erase,
// and erasing an absent camera does nothing.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> s_Enabled;
    return s_Enabled;
}

// Degenerate settings (an empty rect, equal planes) must not put NaN or infinity in front
// of a caller.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
Vector3 Finite(const Vector3& v) { return {Finite(v.x), Finite(v.y), Finite(v.z)}; }
// Shared by all cameras, so two snapshots never carry the same number. The first one gets 1.
std::atomic<std::uint64_t> s_ProjectionVersions{0};

// Keeps a divisor away from zero, keeping its sign.
float NonZero(float v) {
    // Zero becomes 1e-7 and -1e-9 becomes -1e-7, so a point just behind the camera still divides
    // by a negative number. NaN fails both comparisons and also becomes 1e-7.
    constexpr float kTiny = 1e-7f;
    if (std::fabs(v) >= kTiny) return v;
    return v < 0 ? -kTiny : kTiny;
}
}  // namespace

Camera::Camera() = default;

Camera::~Camera() { std::erase(Enabled(), this); }

// With several tagged cameras the one enabled earliest wins; null when there is none.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (!c->IsDestroying() && c->gameObject() && c->gameObject()->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

// Returns a copy without cameras being destroyed, so a caller may enable or disable cameras while
// looping over it. enabledCameras gives the live list instead, where that would invalidate the
// loop.
std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (!c->IsDestroying()) out.push_back(c);
    return out;
}

const std::vector<Camera*>& Camera::enabledCameras() { return Enabled(); }

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

void Camera::OnEnable() {
    // The search keeps a camera from being listed twice and lets it hold its place in the order.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    RenderPipeline::EnsureInstalled();
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Rect Camera::pixelRect() const {
    // The edges are clamped rather than the width, so a rect hanging over the screen loses just
    // the part outside: x -0.25 with width 0.5 on a 1920 wide screen gives 0 to 480 pixels.
    const float x0 = std::clamp(m_Rect.xMin(), 0.0f, 1.0f), y0 = std::clamp(m_Rect.yMin(), 0.0f, 1.0f);
    const float x1 = std::clamp(m_Rect.xMax(), 0.0f, 1.0f), y1 = std::clamp(m_Rect.yMax(), 0.0f, 1.0f);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width())); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height())); }

float Camera::aspect() const {
    // A positive, finite aspect set on the camera wins. Otherwise it follows the pixel rect,
    // 1920x1080 giving about 1.78, and an empty rect gives 1.
    if (m_Aspect > 0 && std::isfinite(m_Aspect)) return m_Aspect;
    const Rect r = pixelRect();
    return r.width() > 0 && r.height() > 0 ? r.width() / r.height() : 1.0f;
}

float Camera::TanHalfFov() const {
    // The limits keep the tangent positive and finite, since it would blow up at 180 degrees. A
    // field of view that is not finite counts as 60.
    const float fov = std::clamp(std::isfinite(m_FieldOfView) ? m_FieldOfView : 60.0f, 1e-5f, 179.99f);
    return std::tan(fov * Mathf::Deg2Rad * 0.5f);
}

Transform* Camera::cameraTransform() const { return transform(); }

Matrix4x4 Camera::ComputeProjectionMatrix() const {
    const float n = m_Near;
    // Equal planes would make the projection divide by zero, so near 0.3 and far 0.3 become 0.3
    // and 0.301.
    const float f = std::fabs(m_Far - m_Near) < 1e-6f ? m_Near + 1e-3f : m_Far;
    if (m_Orthographic) {
        // The size is half the view's height: size 5 at aspect 2 spans -10..10 across and -5..5
        // up.
        const float s = m_OrthographicSize, a = aspect();
        return Matrix4x4::Ortho(-s * a, s * a, -s, s, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(m_FieldOfView, 1e-5f, 179.99f), aspect(), n, f);
}

// Flipping z makes the view look down its negative axis, so a point 10 units ahead gets view z
// -10. The pose is taken with scale one, which keeps the object's scale out of the view.
Matrix4x4 Camera::ComputeWorldToCameraMatrix(const Vector3& position, const Quaternion& rotation) {
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(position, rotation, Vector3::one).inverse();
}

// Has to cover everything projection() reads; a new lens setting left out of the key would leave
// stale snapshots. Floats are compared as bits because NaN never equals itself and would force a
// rebuild on every call.
Camera::ProjectionKey Camera::CurrentProjectionKey() const {
    ProjectionKey k;
    k.transform = transform();
    k.poseVersion = k.transform ? k.transform->poseVersion() : 0;
    k.orthographicSize = std::bit_cast<std::uint32_t>(m_OrthographicSize);
    k.fieldOfView = std::bit_cast<std::uint32_t>(m_FieldOfView);
    k.nearPlane = std::bit_cast<std::uint32_t>(m_Near);
    k.farPlane = std::bit_cast<std::uint32_t>(m_Far);
    k.aspect = std::bit_cast<std::uint32_t>(m_Aspect);
    k.rect[0] = std::bit_cast<std::uint32_t>(m_Rect.x());
    k.rect[1] = std::bit_cast<std::uint32_t>(m_Rect.y());
    k.rect[2] = std::bit_cast<std::uint32_t>(m_Rect.width());
    k.rect[3] = std::bit_cast<std::uint32_t>(m_Rect.height());
    k.screenWidth = Screen::width();
    k.screenHeight = Screen::height();
    k.orthographic = m_Orthographic;
    k.valid = true;
    return k;
}

// Returns a reference into the camera, which a later call may overwrite, so copy what must outlast
// a change. It writes the cache although it is const, so two threads must not call it on the same
// camera without a lock.
const Camera::Projection& Camera::projection() const {
    const ProjectionKey key = CurrentProjectionKey();
    if (key == m_ProjectionKey) return m_Projection;
    Projection& p = m_Projection;
    const Transform* t = key.transform;
    // The lens alone still projects for a camera on no object.
    p.position = t ? t->position() : Vector3::zero;
    p.rotation = t ? t->rotation() : Quaternion::identity;
    p.inverseRotation = Quaternion::Inverse(p.rotation);
    p.forward = p.rotation * Vector3::forward;
    p.pixelRect = pixelRect();
    p.aspect = aspect();
    p.tanHalfFov = TanHalfFov();
    // Taken from the field of view as set, without the limits applied to tanHalfFov.
    p.rawTanHalfFov = std::tan(m_FieldOfView * Mathf::Deg2Rad * 0.5f);
    p.orthographic = m_Orthographic;
    p.orthographicSize = m_OrthographicSize;
    p.fieldOfView = m_FieldOfView;
    p.projectionMatrix = ComputeProjectionMatrix();
    p.worldToCamera = ComputeWorldToCameraMatrix(p.position, p.rotation);
    p.cameraToWorld = p.worldToCamera.inverse();
    // Relaxed order is enough because the counter only has to hand out distinct numbers.
    p.version = s_ProjectionVersions.fetch_add(1, std::memory_order_relaxed) + 1;
    m_ProjectionKey = key;
    return p;
}

Matrix4x4 Camera::projectionMatrix() const { return projection().projectionMatrix; }

Matrix4x4 Camera::worldToCameraMatrix() const { return projection().worldToCamera; }

Matrix4x4 Camera::cameraToWorldMatrix() const { return projection().cameraToWorld; }

// View z is positive ahead of the camera here, unlike in worldToCamera, because the rotation is
// applied without the z flip.
Vector3 Camera::ViewToWorld(const Vector3& view) const {
    const Projection& p = projection();
    return p.position + p.rotation * view;
}

Vector3 Camera::ViewportToView(const Vector3& vp) const {
    const Projection& p = projection();
    // Maps 0..1 to -1..1. In perspective the spread grows with the depth vp.z: at 90 degrees and
    // aspect 1, viewport (1, 0.5, 10) becomes view (10, 0, 10). In orthographic mode depth changes
    // neither x nor y.
    const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    if (p.orthographic) return {nx * p.orthographicSize * p.aspect, ny * p.orthographicSize, vp.z};
    const float t = p.tanHalfFov;
    return {nx * vp.z * t * p.aspect, ny * vp.z * t, vp.z};
}

Vector3 Camera::Projection::WorldToViewportPoint(const Vector3& world) const {
    // The reverse of ViewportToView and ViewToWorld. A point behind the camera gets a negative z
    // and, in perspective, mirrored x and y, so check the sign of z before using the position.
    const Vector3 v = inverseRotation * (world - position);
    float nx, ny;
    if (orthographic) {
        nx = v.x / NonZero(orthographicSize * aspect);
        ny = v.y / NonZero(orthographicSize);
    } else {
        nx = v.x / NonZero(v.z * tanHalfFov * aspect);
        ny = v.y / NonZero(v.z * tanHalfFov);
    }
    return Finite(Vector3((nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, v.z));
}

Vector3 Camera::Projection::ViewportToScreenPoint(const Vector3& vp) const {
    const Rect& r = pixelRect;
    // The rect's corner is added, so with a rect starting at 960 and 960 wide, viewport x 0.5 is
    // screen x 1440.
    return Finite(Vector3(r.x() + vp.x * r.width(), r.y() + vp.y * r.height(), vp.z));
}

Vector3 Camera::Projection::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const { return projection().WorldToViewportPoint(world); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const { return Finite(ViewToWorld(ViewportToView(viewport))); }

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const { return projection().ViewportToScreenPoint(vp); }

Vector3 Camera::ScreenToViewportPoint(const Vector3& sp) const {
    const Rect& r = projection().pixelRect;
    // An empty rect gives 0 instead of a division by zero.
    const float x = r.width() > 0 ? (sp.x - r.x()) / r.width() : 0.0f;
    const float y = r.height() > 0 ? (sp.y - r.y()) / r.height() : 0.0f;
    return Finite(Vector3(x, y, sp.z));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return projection().WorldToScreenPoint(world); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The ray starts on the near plane, so the z passed in is not used.
    const Vector3 origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, m_Near));
    const Projection& p = projection();
    if (p.orthographic) return Ray(origin, p.forward);
    // Through the camera's position; at a zero near plane the far point gives the direction.
    const Vector3 through = m_Near > 1e-6f ? origin : ViewportToWorldPoint(Vector3(viewport.x, viewport.y, 1.0f));
    Vector3 dir = through - p.position;
    if (dir.sqrMagnitude() < 1e-20f) dir = p.forward;
    return Ray(origin, Finite(dir));
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(Vector3(screen.x, screen.y, 0)));
}

float Camera::FieldOfViewToFocalLength(float fieldOfView, float sensorSize) {
    return FocalLengthFromTanHalfFov(std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f), sensorSize);
}

// Half the sensor over the tangent: 60 degrees and sensor size 24 give 12 / 0.577, about 20.8. A
// zero tangent ends as 0 instead of infinity.
float Camera::FocalLengthFromTanHalfFov(float tanHalfFov, float sensorSize) { return Finite(sensorSize * 0.5f / tanHalfFov); }

float Camera::FocalLengthToFieldOfView(float focalLength, float sensorSize) {
    // Zero and negative lengths give 180 degrees, the limit the formula nears as the length
    // shrinks. With focal length 12 and sensor size 24 the formula gives 90.
    if (focalLength < std::numeric_limits<float>::epsilon()) return 180.0f;
    return Finite(Mathf::Rad2Deg * 2.0f * std::atan(sensorSize * 0.5f / focalLength));
}

void Camera::CalculateFrustumPlanes(Plane (&planes)[6]) const {
    // Multiplying the projection by the view matrix puts the planes in world space.
    GeometryUtility::CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix(), planes);
}

CameraData* Camera::pipelineData() const { return GetComponent<CameraData>(); }

void Camera::Deserialize(const nlohmann::json& data, const content::TemplateResolver&) {
    bool enabled = this->enabled();
    // Goes through the setter, while the fields below are written directly. They need no cache
    // reset, because projection() compares its key on the next use.
    if (serialized::Read(data, "m_Enabled", enabled)) set_enabled(enabled);
    serialized::Read(data, "m_CullingMask", m_CullingMask);
    serialized::Read(data, "m_Depth", m_Depth);
    serialized::Read(data, "m_Orthographic", m_Orthographic);
    serialized::Read(data, "m_OrthographicSize", m_OrthographicSize);
    serialized::Read(data, "m_FieldOfView", m_FieldOfView);
    serialized::Read(data, "m_NearClipPlane", m_Near);
    serialized::Read(data, "m_FarClipPlane", m_Far);
    serialized::Read(data, "m_Rect", m_Rect);
    serialized::Read(data, "m_ClearFlags", m_ClearFlags);
    serialized::Read(data, "m_BackgroundColor", m_BackgroundColor);
    serialized::Read(data, "m_CameraType", m_CameraType);
}

// ---- pipeline data

void CameraData::Prune() {
    // Drops references whose camera is gone, which moves later cameras to lower indices.
    std::erase_if(m_Stack, [](const ObjRef<Camera>& c) { return !c; });
}

int CameraData::stackCount() const {
    // Prunes despite being const, so the count covers live cameras alone and indices match those
    // InsertToStack accepts.
    const_cast<CameraData*>(this)->Prune();
    return static_cast<int>(m_Stack.size());
}

bool CameraData::InsertToStack(int index, Camera* camera) {
    Prune();
    const std::string owner = gameObject() ? gameObject()->name() : name();
    if (!camera) {
        Debug::LogFormat(LogType::Error, "Camera stack of '{0}': no camera to insert", owner);
        return false;
    }
    // A camera already in the stack is refused without a log, unlike a null camera or a bad index.
    if (StackContains(camera)) return false;
    // An index equal to the size appends: with two live cameras 0, 1 and 2 are valid and 3 is
    // refused.
    if (index < 0 || index > static_cast<int>(m_Stack.size())) {
        Debug::LogFormat(LogType::Error, "Camera stack of '{0}': index {1} is past its {2} cameras", owner, index, m_Stack.size());
        return false;
    }
    m_Stack.insert(m_Stack.begin() + index, ObjRef<Camera>(camera));
    return true;
}

bool CameraData::RemoveFromStack(Camera* camera) {
    Prune();
    // Measured after pruning, so dropping dead references does not count as a removal.
    const auto before = m_Stack.size();
    std::erase(m_Stack, ObjRef<Camera>(camera));
    return m_Stack.size() != before;
}

bool CameraData::StackContains(const Camera* camera) const {
    if (!camera) return false;
    for (const auto& c : m_Stack)
        if (c.Get() == camera) return true;
    return false;
}

std::vector<Camera*> CameraData::stackCameras() const {
    std::vector<Camera*> out;
    for (const auto& c : m_Stack)
        if (Camera* cam = c.Get()) out.push_back(cam);
    return out;
}

void CameraData::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    serialized::Read(data, "m_RenderType", m_RenderType);
    serialized::Read(data, "m_RenderPostProcessing", m_RenderPostProcessing);
    serialized::Read(data, "m_RequiresDepthTexture", m_RequiresDepth);
    serialized::Read(data, "m_RequiresColorTexture", m_RequiresColor);
    // The stack is replaced only when the data holds an array; otherwise the current one stays.
    // References that resolve to no camera are skipped.
    if (auto it = data.find("m_Cameras"); it != data.end() && it->is_array()) {
        m_Stack.clear();
        for (const auto& ref : *it)
            if (auto cam = resolver.Get<Camera>(ref)) m_Stack.push_back(cam);
    }
}

// ---- frustum

void GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m, Plane (&planes)[6]) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point is in view when its clip x, y and z lie between -w and w, and each sum or difference
    // of rows is one of those limits. The order is left, right, bottom, top, then the two depth
    // planes, with normals pointing inwards.
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(p[i].x, p[i].y, p[i].z);
        const float len = n.magnitude();
        // Written as a negated comparison so that a NaN length is caught along with zero.
        if (!(len > 0) || !std::isfinite(len)) {
            planes[i] = Plane(Vector3::up, 0.0f);
            continue;
        }
        // Dividing w by the same length keeps the plane in place and makes its distances true
        // lengths: (0, 0, 2, 4) becomes normal (0, 0, 1) with distance 2.
        planes[i] = Plane(n / len, p[i].w / len);
    }
}

}  // namespace engine::render
