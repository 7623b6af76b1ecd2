#pragma once
// The one camera of the engine: projection, conversions between world, screen and viewport,
// frustum planes, clear settings, and its place in the render pipeline (depth, culling mask,
// per-pipeline data with the camera stack). The pipeline records what it would draw.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/DrawEntry.h"
#include "engine/ui/ICanvasCamera.h"

namespace engine::content {
class TemplateResolver;
}

namespace engine::render {

class CameraData;
struct PipelineAccess;

enum class CameraType { Game = 1, SceneView = 2, Preview = 4, VR = 8, Reflection = 16 };
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour, public ui::ICanvasCamera {
public:
    ENGINE_TYPE_NAME("engine.render.Camera")
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr int kEverything = -1;

    // The first enabled camera tagged "MainCamera", in the order they were enabled, or null.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();
    // The same list without a copy (some may be on their way out).
    static const std::vector<Camera*>& enabledCameras();

    // Bit per object layer; -1 draws every layer, 0 nothing.
    std::int32_t cullingMask() const { return m_CullingMask; }
    void set_cullingMask(std::int32_t value) { m_CullingMask = value; }
    float depth() const { return m_Depth; }
    void set_depth(float value) { m_Depth = value; }
    CameraType cameraType() const { return m_CameraType; }
    void set_cameraType(CameraType type) { m_CameraType = type; }

    bool orthographic() const { return m_Orthographic; }
    void set_orthographic(bool v) { m_Orthographic = v; }
    float orthographicSize() const { return m_OrthographicSize; }
    void set_orthographicSize(float v) { m_OrthographicSize = v; }
    // Vertical, in degrees.
    float fieldOfView() const { return m_FieldOfView; }
    void set_fieldOfView(float v) { m_FieldOfView = v; }
    float nearClipPlane() const override { return m_Near; }
    void set_nearClipPlane(float v) { m_Near = v; }
    float farClipPlane() const override { return m_Far; }
    void set_farClipPlane(float v) { m_Far = v; }

    // The normalised area of the screen the camera draws into.
    Rect rect() const { return m_Rect; }
    void set_rect(const Rect& r) { m_Rect = r; }
    // rect on the current screen, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rect (1 for an empty one) unless set.
    float aspect() const;
    void set_aspect(float v) { m_Aspect = v; }
    void ResetAspect() { m_Aspect = 0; }

    CameraClearFlags clearFlags() const { return m_ClearFlags; }
    void set_clearFlags(CameraClearFlags f) { m_ClearFlags = f; }
    Color backgroundColor() const { return m_BackgroundColor; }
    void set_backgroundColor(const Color& c) { m_BackgroundColor = c; }

    // Clip space with depth in -1..1; view space looks down -z.
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    // z of the result is the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const override;
    // The z of the argument is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const override;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vector2& screenPoint) const override;
    Ray ScreenPointToRay(const Vector3& screenPoint) const { return ScreenPointToRay(Vector2(screenPoint.x, screenPoint.y)); }
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;

    // What turning points between world, viewport and screen takes, worked out again only when
    // the camera's pose, lens, viewport or the screen size changed since it was last asked for.
    struct Projection {
        Vector3 position;
        Quaternion rotation;
        Quaternion inverseRotation;
        Vector3 forward;
        Rect pixelRect;
        float aspect = 1;
        float tanHalfFov = 0;     // of the clamped field of view, as the conversions take it
        float rawTanHalfFov = 0;  // of the field of view as set, as focal lengths take it
        bool orthographic = false;
        float orthographicSize = 0;
        float fieldOfView = 0;
        Matrix4x4 projectionMatrix;
        Matrix4x4 worldToCamera;
        Matrix4x4 cameraToWorld;
        // Unique over all cameras and recomputations: equal versions mean equal values.
        std::uint64_t version = 0;

        Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
        Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;
        Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    };
    const Projection& projection() const;

    static float FieldOfViewToFocalLength(float fieldOfView, float sensorSize);
    // The same with the tangent of half the field of view already taken.
    static float FocalLengthFromTanHalfFov(float tanHalfFov, float sensorSize);
    static float FocalLengthToFieldOfView(float focalLength, float sensorSize);

    // Left, right, bottom, top, near, far; normals face inside.
    void CalculateFrustumPlanes(Plane (&planes)[6]) const;

    // ICanvasCamera.
    float cameraDepth() const override { return m_Depth; }
    Transform* cameraTransform() const override;

    // The camera's per-pipeline data, or null when it has none.
    CameraData* pipelineData() const;

    // What the pipeline recorded for the camera in the last frame it rendered, in drawing order.
    const std::vector<DrawEntry>& drawList() const { return m_DrawList; }
    // The frame the draw list belongs to (-1 before the first).
    long long drawListFrame() const { return m_DrawListFrame; }

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

    Camera();
    ~Camera() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PipelineAccess;
    // View-space point (x right, y up, z forward) of a viewport point at a distance.
    Vector3 ViewportToView(const Vector3& viewport) const;
    Vector3 ViewToWorld(const Vector3& view) const;
    float TanHalfFov() const;
    Matrix4x4 ComputeProjectionMatrix() const;
    static Matrix4x4 ComputeWorldToCameraMatrix(const Vector3& position, const Quaternion& rotation);

    // What the cached projection was derived from, compared bit for bit.
    struct ProjectionKey {
        const Transform* transform = nullptr;
        std::uint64_t poseVersion = 0;
        std::uint32_t orthographicSize = 0, fieldOfView = 0, nearPlane = 0, farPlane = 0, aspect = 0;
        std::uint32_t rect[4] = {};
        int screenWidth = 0, screenHeight = 0;
        bool orthographic = false;
        bool valid = false;
        bool operator==(const ProjectionKey&) const = default;
    };
    ProjectionKey CurrentProjectionKey() const;
    mutable ProjectionKey m_ProjectionKey;
    mutable Projection m_Projection;

    std::int32_t m_CullingMask = kEverything;
    float m_Depth = 0;
    CameraType m_CameraType = CameraType::Game;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5;
    float m_FieldOfView = 60;
    float m_Near = 0.3f;
    float m_Far = 1000;
    Rect m_Rect{0, 0, 1, 1};
    float m_Aspect = 0;
    CameraClearFlags m_ClearFlags = CameraClearFlags::Skybox;
    Color m_BackgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0};
    std::vector<DrawEntry> m_DrawList;
    long long m_DrawListFrame = -1;
};

enum class CameraRenderType { Base = 0, Overlay = 1 };

// The pipeline's data on a camera: base or overlay, the base camera's ordered overlay stack,
// the post-processing switch and whether the camera asks for depth and colour textures.
class CameraData : public Component {
public:
    ENGINE_TYPE_NAME("engine.render.CameraData")
    CameraRenderType renderType() const { return m_RenderType; }
    void set_renderType(CameraRenderType t) { m_RenderType = t; }

    const std::vector<ObjRef<Camera>>& cameraStack() const { return m_Stack; }
    int stackCount() const;
    // Refused (false, logged) for an index past the end, a null camera or one already held.
    bool InsertToStack(int index, Camera* camera);
    void AddToStack(Camera* camera) { InsertToStack(stackCount(), camera); }
    bool RemoveFromStack(Camera* camera);
    bool StackContains(const Camera* camera) const;
    // The live cameras of the stack, in order.
    std::vector<Camera*> stackCameras() const;

    bool renderPostProcessing() const { return m_RenderPostProcessing; }
    void set_renderPostProcessing(bool v) { m_RenderPostProcessing = v; }
    bool requiresDepthTexture() const { return m_RequiresDepth; }
    void set_requiresDepthTexture(bool v) { m_RequiresDepth = v; }
    bool requiresColorTexture() const { return m_RequiresColor; }
    void set_requiresColorTexture(bool v) { m_RequiresColor = v; }

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

private:
    void Prune();
    CameraRenderType m_RenderType = CameraRenderType::Base;
    std::vector<ObjRef<Camera>> m_Stack;
    bool m_RenderPostProcessing = false;
    bool m_RequiresDepth = false;
    bool m_RequiresColor = false;
};

// Frustum tests.
class GeometryUtility {
public:
    static void CalculateFrustumPlanes(const Camera& camera, Plane (&planes)[6]) { camera.CalculateFrustumPlanes(planes); }
    static void CalculateFrustumPlanes(const Matrix4x4& worldToProjection, Plane (&planes)[6]);
    // True when the box lies at least partly inside every plane.
    static bool TestPlanesAABB(const Plane (&planes)[6], const Bounds& bounds) {
        const Vector3& c = bounds.center();
        const Vector3& e = bounds.extents();
        for (const Plane& plane : planes) {
            const Vector3& n = plane.normal();
            const float r = (n.x < 0 ? -n.x : n.x) * e.x + (n.y < 0 ? -n.y : n.y) * e.y + (n.z < 0 ? -n.z : n.z) * e.z;
            if (n.x * c.x + n.y * c.y + n.z * c.z + plane.distance() + r < 0) return false;
        }
        return true;
    }
};

}  // namespace engine::render
