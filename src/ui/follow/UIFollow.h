#pragma once
// A UI element kept over a point of the world (a transform or a fixed position) or over
// another UI element: it projects the target through the right camera into its parent's
// rectangle, eases towards that point, scales with the distance and keeps an offset.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content
namespace engine::render {
class Camera;
}
namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace CV::UISystem {

class UIFollowSorter;

enum class UIFollowMode : std::int32_t { Transform = 0, Position = 1 };

class UIFollow : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UIFollow")
    class Pass;
    // Squared canvas units below which the element counts as arrived.
    static constexpr float MINEST_DISTANCE = 0.0001f;

    UIFollowMode Mode() const { return m_Mode; }
    void set_Mode(UIFollowMode value);
    engine::Transform* Target() const { return m_Target.Get(); }
    // Also switches to Transform mode.
    void set_Target(engine::Transform* value);
    engine::Vector3 Position() const { return m_Position; }
    // Also switches to Position mode.
    void set_Position(const engine::Vector3& value);
    void SetPositionWithFloat(float x, float y, float z) { set_Position({x, y, z}); }
    // The stored camera, replaced by the main camera when it is missing or not active and enabled.
    engine::render::Camera* Camera();
    void set_Camera(engine::render::Camera* value);
    float Interval() const { return m_Interval; }
    void set_Interval(float value);
    bool ScaleByDistance() const { return m_ScaleByDistance; }
    void set_ScaleByDistance(bool value);
    bool ScaleWithTarget() const { return m_ScaleWithTarget; }
    void set_ScaleWithTarget(bool value);
    float Scale() const { return m_Scale; }
    void set_Scale(float value);
    engine::Vector2 Offset() const { return m_Offset; }
    void set_Offset(const engine::Vector2& value);
    int SortingOrder() const { return m_SortingOrder; }
    void set_SortingOrder(int value);
    engine::ui::RectTransform* RectTransform();

    float Distance() const { return m_Distance; }
    // The distance scale of the last computation.
    float LocalScale() const { return m_LocalScale; }
    bool HasChanged() const { return m_HasChanged; }
    bool IsDirty() const { return m_IsDirty; }
    UIFollowSorter* Sorter() const;

    void SetDirty() { m_IsDirty = true; }

    struct Validation {
        bool valid = false;
        engine::render::Camera* camera = nullptr;
        engine::Vector3 point;
        bool isUI = false;
        engine::Transform* target = nullptr;  // in Transform mode
    };
    Validation Validate();
    Validation Validate(Pass& pass);
    bool HasTransformChanged(engine::render::Camera* renderCamera) const;
    void RecordTransforms(engine::render::Camera* renderCamera);
    void UpdateDistance(engine::render::Camera* renderCamera, const engine::Vector3& point);
    void CalculateDistanceScale(engine::render::Camera* renderCamera, bool isUI);
    engine::Vector3 CalculateOffset(bool isUI) const;
    // What the elements of one tracker pass share: the camera the last element resolved and its
    // projection, the last parent and canvas looked up, the last parent's plane (while it stays
    // put) and the last canvas's render camera. Elements move only themselves and what sits
    // under them; whatever else may change anything calls Forget.
    class Pass {
    public:
        engine::render::Camera* CameraOf(UIFollow& follow);
        const engine::render::Camera::Projection* ProjectionOf(engine::render::Camera* camera);
        engine::ui::RectTransform* ParentOf(const UIFollow& follow) { return m_Parent.Get(follow.m_Parent); }
        engine::ui::Canvas* CanvasOf(const UIFollow& follow) { return m_Canvas.Get(follow.m_Canvas); }
        bool ScreenPointToLocalPoint(engine::ui::RectTransform* parent, engine::ui::Canvas* canvas, const engine::Vector2& screenPoint,
                                     engine::Vector2& localPoint);
        // A camera may sit under an element that moved.
        void ForgetProjection() { m_ProjectedCamera = nullptr; }
        void Forget() { *this = Pass(); }

    private:
        template <typename T>
        struct Resolved {
            engine::ObjectRegistry::Handle handle;
            T* object = nullptr;
            T* Get(const engine::ObjRef<T>& ref) {
                const engine::ObjectRegistry::Handle h = ref.handle();
                if (object && h.slot == handle.slot && h.generation == handle.generation) return object;
                handle = h;
                object = ref.Get();
                return object;
            }
        };
        bool m_HasCamera = false;
        engine::ObjectRegistry::Handle m_StoredCamera;
        engine::ObjRef<engine::render::Camera> m_ChosenCameraRef;
        engine::render::Camera* m_ChosenCamera = nullptr;
        engine::render::Camera* m_ProjectedCamera = nullptr;
        const engine::render::Camera::Projection* m_Projection = nullptr;
        Resolved<engine::ui::RectTransform> m_Parent;
        Resolved<engine::ui::Canvas> m_Canvas;
        engine::ui::RectTransform* m_PlaneParent = nullptr;
        std::uint64_t m_PlanePose = 0;
        std::optional<engine::ui::RectTransformUtility::RectanglePlane> m_Plane;
        engine::ui::Canvas* m_CameraCanvas = nullptr;
        engine::render::Camera* m_CanvasCamera = nullptr;
    };
    // The tracker's step before the canvases render.
    void OnCanvasesRender();
    void OnCanvasesRender(Pass& pass);
    // The camera a canvas draws with: none for a screen overlay.
    static engine::render::Camera* GetCanvasRenderCamera(engine::ui::Canvas* canvas);
    void RegisterFollowSorter(UIFollowSorter* sorter);
    void UnregisterFollowSorter();
    void UpdateFollowStatus();

    void OnDidApplyAnimationProperties() override { SetDirty(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const UIFollow& source, const engine::content::CloneMap& map);

    // Authored limits of the distance scale.
    float m_MinScale = 0;
    float m_MaxScale = 1000;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

private:
    friend class UIFollowSorter;
    void Leave();
    using Projection = engine::render::Camera::Projection;
    bool HasTransformChanged(const Projection* camera, engine::Transform* target, const engine::Vector3& targetPosition) const;
    void RecordTransforms(const Projection* camera, engine::Transform* target);
    void UpdateDistance(const Projection* camera, const engine::Vector3& point);
    void CalculateDistanceScale(const Projection* camera, bool isUI);
    static const Projection* ProjectionOf(engine::render::Camera* camera) { return camera ? &camera->projection() : nullptr; }

    UIFollowMode m_Mode = UIFollowMode::Transform;
    engine::ObjRef<engine::Transform> m_Target;
    engine::Vector3 m_Position;
    engine::ObjRef<engine::render::Camera> m_Camera;
    float m_Interval = 1;
    bool m_ScaleByDistance = true;
    bool m_ScaleWithTarget = true;
    float m_Scale = 1;
    engine::Vector2 m_Offset;
    int m_SortingOrder = 0;

    engine::ObjRef<engine::ui::RectTransform> m_RectTransform;
    engine::ObjRef<engine::ui::RectTransform> m_Parent;
    engine::ObjRef<engine::ui::Canvas> m_Canvas;
    engine::ObjRef<UIFollowSorter> m_Sorter;

    bool m_IsDirty = false;
    bool m_IsLocalPointValid = false;
    engine::Vector2 m_LocalPoint;
    float m_LocalScale = 1;
    std::int64_t m_CurrentFrame = -1;

    engine::Vector3 m_CachedTargetPosition;
    engine::Vector3 m_CachedTargetScale{1, 1, 1};
    engine::Vector3 m_CachedCameraPosition;
    engine::Quaternion m_CachedCameraRotation;
    bool m_Orthographic = false;
    float m_FovOrSize = 0;
    engine::Vector3 m_CachedLocalScale{1, 1, 1};
    // The camera projection last found equal to the recorded camera pose and lens: the same
    // version compares equal again without reading them.
    mutable std::uint64_t m_UnchangedCameraVersion = 0;

    float m_Distance = 0;
    bool m_HasChanged = false;
};

}  // namespace CV::UISystem
