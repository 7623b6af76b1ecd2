/*
 * Moves a UI element each frame towards the projection of its target and scales it to match.
 * Setters and lifecycle calls only mark the element dirty or update its registrations; the work
 * happens in OnCanvasesRender, which validates the target, compares it and the camera with the
 * recorded state, recomputes the wanted local point and then takes one easing step. The order
 * inside matters, because recording feeds the offset and the distance feeds the scale. A Pass
 * carries lookups from one element to the next, and the tracker and sorter hold the element only
 * while it has a rectangle parent and a canvas.
 */
#include "ui/follow/UIFollow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/utility/SetPropertyUtility.h"
#include "ui/follow/UIFollowSorter.h"
#include "ui/follow/UIFollowTracker.h"

ENGINE_ENUM_NAMES(CV::UISystem::UIFollowMode, {"Transform", 0}, {"Position", 1});

namespace CV::UISystem {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using RenderCamera = engine::render::Camera;

void UIFollow::set_Mode(UIFollowMode value) {
    if (SetPropertyUtility::SetStruct(m_Mode, value)) SetDirty();
}

// The mode switches even when the target is the same one as before. A null target makes Validate
// fail, so no new point is computed, but an easing already under way still runs to its last point.
void UIFollow::set_Target(engine::Transform* value) {
    if (SetPropertyUtility::SetClass(m_Target, engine::ObjRef<engine::Transform>(value))) SetDirty();
    set_Mode(UIFollowMode::Transform);
}

void UIFollow::set_Position(const Vector3& value) {
    if (SetPropertyUtility::SetVector3(m_Position, value)) SetDirty();
    set_Mode(UIFollowMode::Position);
}

// The fallback is written back to m_Camera, so the element stays with the main camera even if the
// earlier one is enabled again. With no main camera the stored one is returned as it is, inactive
// or null.
RenderCamera* UIFollow::Camera() {
    RenderCamera* stored = m_Camera.Get();
    if (stored && stored->isActiveAndEnabled()) return stored;
    if (RenderCamera* main = RenderCamera::main()) {
        m_Camera = main;
        return main;
    }
    return stored;
}

void UIFollow::set_Camera(engine::render::Camera* value) {
    if (SetPropertyUtility::SetClass(m_Camera, engine::ObjRef<engine::render::Camera>(value))) SetDirty();
}

void UIFollow::set_Interval(float value) {
    if (SetPropertyUtility::SetStruct(m_Interval, value)) SetDirty();
}
void UIFollow::set_ScaleByDistance(bool value) {
    if (SetPropertyUtility::SetStruct(m_ScaleByDistance, value)) SetDirty();
}
void UIFollow::set_ScaleWithTarget(bool value) {
    if (SetPropertyUtility::SetStruct(m_ScaleWithTarget, value)) SetDirty();
}
void UIFollow::set_Scale(float value) {
    if (SetPropertyUtility::SetStruct(m_Scale, value)) SetDirty();
}
void UIFollow::set_Offset(const Vector2& value) {
    if (SetPropertyUtility::SetVector2(m_Offset, value)) SetDirty();
}
void UIFollow::set_SortingOrder(int value) {
    if (SetPropertyUtility::SetStruct(m_SortingOrder, value)) SetDirty();
}

UIFollowSorter* UIFollow::Sorter() const { return m_Sorter.Get(); }

// Looked up on first use and then cached. It is null when the object's transform is not a
// rectangle, and OnCanvasesRender then does nothing.
engine::ui::RectTransform* UIFollow::RectTransform() {
    if (engine::ui::RectTransform* rect = m_RectTransform.Get()) return rect;
    m_RectTransform = dynamic_cast<engine::ui::RectTransform*>(transform());
    return m_RectTransform.Get();
}

// The root canvas decides, since a nested canvas draws with its root. Null tells the callers that
// points are already in screen coordinates.
RenderCamera* UIFollow::GetCanvasRenderCamera(engine::ui::Canvas* canvas) {
    if (!canvas) return nullptr;
    engine::ui::Canvas* root = canvas->rootCanvas();
    if (root->renderMode() == engine::ui::RenderMode::ScreenSpaceOverlay) return nullptr;
    return dynamic_cast<RenderCamera*>(root->worldCameraComponent());
}

UIFollow::Validation UIFollow::Validate() {
    Pass pass;
    return Validate(pass);
}

// Position mode always succeeds and never counts as UI. In Transform mode a missing target leaves
// valid false. For a target inside a canvas the element's own camera is replaced by the canvas's,
// even when that is null.
UIFollow::Validation UIFollow::Validate(Pass& pass) {
    Validation v;
    v.camera = pass.CameraOf(*this);
    if (m_Mode == UIFollowMode::Position) {
        v.point = m_Position;
        v.valid = true;
        return v;
    }
    engine::Transform* target = m_Target.Get();
    v.target = target;
    if (!target) return v;
    // Only rectangles live inside canvases: a plain transform needs no canvas lookup.
    engine::ui::Canvas* canvas =
        typeid(*target) == typeid(engine::Transform) ? nullptr : target->gameObject()->GetComponentInParent<engine::ui::Canvas>();
    if (canvas) {
        v.isUI = true;
        v.camera = GetCanvasRenderCamera(canvas);
    }
    v.point = target->position();
    v.valid = true;
    return v;
}

bool UIFollow::HasTransformChanged(RenderCamera* renderCamera) const {
    engine::Transform* target = m_Mode == UIFollowMode::Transform ? m_Target.Get() : nullptr;
    return HasTransformChanged(ProjectionOf(renderCamera), target, target ? target->position() : Vector3::zero);
}

// The target is compared before the camera, because an unchanged camera version returns false at
// once and would otherwise hide a moved target. A new fixed position is not looked for here:
// set_Position marks the element dirty instead.
bool UIFollow::HasTransformChanged(const Projection* camera, engine::Transform* target, const Vector3& targetPosition) const {
    if (m_Mode == UIFollowMode::Transform) {
        if (target) {
            if (targetPosition != m_CachedTargetPosition || target->localScale() != m_CachedTargetScale) return true;
        }
    }
    if (camera) {
        if (camera->version == m_UnchangedCameraVersion) return false;
        if (camera->position != m_CachedCameraPosition || camera->rotation != m_CachedCameraRotation) return true;
        // The projection kind is compared before the size, as both kinds share m_FovOrSize: an
        // orthographic size of 60 must not pass for a 60 degree field of view.
        if (camera->orthographic != m_Orthographic) return true;
        const float size = camera->orthographic ? camera->orthographicSize : camera->fieldOfView;
        if (size != m_FovOrSize) return true;
        // Reached only after a full comparison found no difference, so later checks against this
        // version can skip it.
        m_UnchangedCameraVersion = camera->version;
    }
    return false;
}

void UIFollow::RecordTransforms(RenderCamera* renderCamera) {
    RecordTransforms(ProjectionOf(renderCamera), m_Mode == UIFollowMode::Transform ? m_Target.Get() : nullptr);
}

void UIFollow::RecordTransforms(const Projection* camera, engine::Transform* target) {
    if (target) {
        m_CachedTargetPosition = target->position();
        m_CachedTargetScale = target->localScale();
    } else if (m_Mode == UIFollowMode::Position) {
        // A fixed position has no scale of its own. One keeps CalculateOffset and the final scale
        // from using that of an earlier target.
        m_CachedTargetScale = Vector3::one;
    }
    if (camera) {
        m_CachedCameraPosition = camera->position;
        m_CachedCameraRotation = camera->rotation;
        m_Orthographic = camera->orthographic;
        m_FovOrSize = m_Orthographic ? camera->orthographicSize : camera->fieldOfView;
        // Drops the shortcut, so the next check compares pose and lens in full against the values
        // just recorded.
        m_UnchangedCameraVersion = 0;
    }
}

void UIFollow::UpdateDistance(RenderCamera* renderCamera, const Vector3& point) { UpdateDistance(ProjectionOf(renderCamera), point); }

// Gives the signed depth along the camera's forward axis, not the straight distance. From the
// origin looking along z, the point (3, 4, 10) gives 10 and (3, 4, -2) gives -2. Dividing by the
// squared length keeps this right for a forward vector that is not of unit length; a near-zero one
// gives 0. Without a camera the depth is the point's z.
void UIFollow::UpdateDistance(const Projection* camera, const Vector3& point) {
    if (!camera) {
        m_Distance = point.z;
        return;
    }
    const Vector3 forward = camera->forward;
    const Vector3 toPoint = point - camera->position;
    const float sqr = Vector3::Dot(forward, forward);
    const Vector3 projection = sqr < engine::Mathf::Epsilon ? Vector3::zero : forward * (Vector3::Dot(toPoint, forward) / sqr);
    const float length = projection.magnitude();
    m_Distance = Vector3::Dot(projection, forward) < 0 ? -length : length;
}

void UIFollow::CalculateDistanceScale(RenderCamera* renderCamera, bool isUI) { CalculateDistanceScale(ProjectionOf(renderCamera), isUI); }

// Reads m_Distance, so UpdateDistance must have run for the same point. With an orthographic size
// of 5 and m_Scale 1 the result is 0.2 before the limits. UI targets, a missing camera or
// ScaleByDistance off leave the divisor at 1.
void UIFollow::CalculateDistanceScale(const Projection* camera, bool isUI) {
    float d = 1;
    if (camera && !isUI && m_ScaleByDistance)
        d = camera->orthographic ? camera->orthographicSize : RenderCamera::FocalLengthFromTanHalfFov(camera->rawTanHalfFov, m_Distance);
    float scale = m_Scale / d;
    // 0 / 0 has no size: the smallest allowed one, never a NaN on the transform.
    if (std::isnan(scale)) scale = m_MinScale;
    // A NaN would pass through std::max and std::min unchanged, hence the test before. An infinite
    // scale ends at m_MaxScale, which also wins if the limits are crossed.
    m_LocalScale = std::min(std::max(scale, m_MinScale), m_MaxScale);
}

// Needs RecordTransforms first, as it reads the recorded rotation and scale. For a world target
// the offset is turned to the camera's axes and then scaled along the world axes. With no
// rotation, an offset of (10, 20) and a target scale of 2 give (20, 40, 0).
Vector3 UIFollow::CalculateOffset(bool isUI) const {
    Vector3 offset(m_Offset.x, m_Offset.y, 0);
    if (!isUI) offset = m_CachedCameraRotation * offset;
    return Vector3::Scale(offset, m_CachedTargetScale);
}

RenderCamera* UIFollow::Pass::CameraOf(UIFollow& follow) {
    // Elements that store the same camera resolve it the same way.
    const engine::ObjectRegistry::Handle stored = follow.m_Camera.handle();
    if (m_HasCamera && stored.slot == m_StoredCamera.slot && stored.generation == m_StoredCamera.generation) {
        // Repeats the side effect of the skipped Camera() call, so the element ends up storing the
        // same camera as if it had resolved it itself.
        follow.m_Camera = m_ChosenCameraRef;
        return m_ChosenCamera;
    }
    m_ChosenCamera = follow.Camera();
    m_ChosenCameraRef = follow.m_Camera;
    m_StoredCamera = stored;
    m_HasCamera = true;
    return m_ChosenCamera;
}

const RenderCamera::Projection* UIFollow::Pass::ProjectionOf(RenderCamera* camera) {
    if (camera != m_ProjectedCamera || !m_Projection) {
        m_ProjectedCamera = camera;
        m_Projection = UIFollow::ProjectionOf(camera);
    }
    return m_Projection;
}

bool UIFollow::Pass::ScreenPointToLocalPoint(engine::ui::RectTransform* parent, engine::ui::Canvas* canvas, const Vector2& screenPoint,
                                             Vector2& localPoint) {
    if (canvas != m_CameraCanvas || !canvas) {
        m_CameraCanvas = canvas;
        m_CanvasCamera = GetCanvasRenderCamera(canvas);
    }
    // The pose version catches a parent that moved since the plane was built; comparing the
    // pointer alone would keep using the old plane.
    if (parent != m_PlaneParent || parent->poseVersion() != m_PlanePose) {
        m_Plane.emplace(parent);
        m_PlaneParent = parent;
        m_PlanePose = parent->poseVersion();
    }
    return m_Plane->RayToLocalPoint(engine::ui::RectTransformUtility::ScreenPointToRay(m_CanvasCamera, screenPoint), localPoint);
}

void UIFollow::OnCanvasesRender() {
    Pass pass;
    OnCanvasesRender(pass);
}

namespace {
// Compares bits, not values: the slightest change counts, 0 and -0 differ, and a NaN equals
// itself.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
}  // namespace

// The early returns leave m_IsDirty set, so an element without a rectangle or parent is computed
// in full on a later pass. m_HasChanged is cleared first because it describes this pass alone;
// UIFollowSorter reads it to decide which pairs to compare.
void UIFollow::OnCanvasesRender(Pass& pass) {
    m_HasChanged = false;
    const Validation v = Validate(pass);
    engine::ui::RectTransform* rect = RectTransform();
    if (!rect) return;

    const Projection* camera = v.valid ? pass.ProjectionOf(v.camera) : nullptr;
    if (v.valid && (m_IsDirty || HasTransformChanged(camera, v.target, v.point))) {
        engine::ui::RectTransform* parent = pass.ParentOf(*this);
        if (!parent) return;
        RecordTransforms(camera, v.target);
        UpdateDistance(camera, v.point);
        CalculateDistanceScale(camera, v.isUI);
        const Vector3 offset = CalculateOffset(v.isUI);
        Vector3 point = v.point;
        // A world offset is added before projection, so it is in world units. A UI offset is added
        // after it, in the parent's local units.
        if (!v.isUI) point += offset;
        const Vector3 screen = camera ? camera->WorldToScreenPoint(point) : point;
        Vector2 local;
        // A screen point that is infinite or NaN, or a ray that gives no point on the parent's
        // plane, leaves the element where it is.
        m_IsLocalPointValid = std::isfinite(screen.x) && std::isfinite(screen.y) &&
                              pass.ScreenPointToLocalPoint(parent, pass.CanvasOf(*this), Vector2(screen.x, screen.y), local);
        // For a 200 by 100 parent with its pivot in the lower left corner the centre is (100, 50),
        // so a local point of (150, 50) becomes (50, 0).
        if (m_IsLocalPointValid) {
            // Anchored at the parent's centre, whatever the parent's pivot.
            m_LocalPoint = local - parent->rect().center();
            if (v.isUI) m_LocalPoint += Vector2(offset.x, offset.y);
        }
        m_HasChanged = true;
    } else if (v.valid && !m_IsDirty) {
        // Something else (an animation) changed the scale: move and scale once more.
        if (rect->localScale() != m_CachedLocalScale) {
            m_CachedLocalScale = rect->localScale();
            m_IsLocalPointValid = true;
        }
    }

    // The frame check limits easing to one step per frame when the canvases render more than once;
    // a dirty element moves regardless.
    if (m_IsLocalPointValid && (m_IsDirty || m_CurrentFrame != engine::Time::frameCount())) {
        const Vector2 centre(0.5f, 0.5f);
        // Both anchors must be at the centre, or anchoredPosition would be measured from another
        // point than m_LocalPoint. They are written only when they differ, as a write can resize
        // the rectangle.
        const bool anchorMin = rect->anchorMin().x != 0.5f || rect->anchorMin().y != 0.5f;
        if (anchorMin) rect->set_anchorMin(centre);
        const bool anchorMax = rect->anchorMax().x != 0.5f || rect->anchorMax().y != 0.5f;
        if (anchorMax) rect->set_anchorMax(centre);
        // An interval of 1 jumps straight there and 0 never moves. With 0.25 and 100 units to go,
        // the first step covers 25 and the next 18.75. The fraction is per frame, not per second.
        const float t = std::clamp(m_Interval, 0.0f, 1.0f);
        const Vector2 from = rect->anchoredPosition();
        rect->set_anchoredPosition(from + (m_LocalPoint - from) * t);
        const Vector3 scale = m_ScaleWithTarget ? m_CachedTargetScale * m_LocalScale : Vector3::one * m_LocalScale;
        // The same scale again would only mark the element and its children moved.
        if (!SameBits(rect->localScale(), scale)) rect->set_localScale(scale);
        m_CachedLocalScale = scale;
        // The threshold is on the squared distance, so 0.0001 means 0.01 units. While the element
        // is further away the flag stays set and the next frame eases again without recomputing
        // the point.
        m_IsLocalPointValid = (rect->anchoredPosition() - m_LocalPoint).sqrMagnitude() > MINEST_DISTANCE;
        m_CurrentFrame = engine::Time::frameCount();
        // A resized rectangle tells its listeners, who may change anything; a moved one moves
        // what sits under it, a camera too.
        if (anchorMin || anchorMax)
            pass.Forget();
        else if (rect->childCount() > 0)
            pass.ForgetProjection();
    }
    m_IsDirty = false;
}

// m_Sorter is set before Register is called, so Register finds no other owner to remove the
// element from. Null just leaves the current sorter.
void UIFollow::RegisterFollowSorter(UIFollowSorter* sorter) {
    if (sorter == m_Sorter.Get()) return;
    UnregisterFollowSorter();
    m_Sorter = sorter;
    if (sorter) sorter->Register(this);
}

void UIFollow::UnregisterFollowSorter() {
    if (UIFollowSorter* old = m_Sorter.Get()) old->Unregister(this);
    m_Sorter.Reset();
}

// Refreshes the parent and canvas that Pass reads, so it has to run after each change of parent.
// It can reach TrackFollow for an element that is already tracked.
void UIFollow::UpdateFollowStatus() {
    engine::Transform* parent = transform()->parent();
    m_Parent = parent ? dynamic_cast<engine::ui::RectTransform*>(parent) : nullptr;
    m_Canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>();
    if (!m_Parent.Get() || !m_Canvas.Get()) {
        Leave();
        return;
    }
    UIFollowTracker::TrackFollow(this);
    RegisterFollowSorter(gameObject()->GetComponentInParent<UIFollowSorter>());
    SetDirty();
}

// Can run twice, on disable and again on destroy; the second time m_Sorter is already empty.
void UIFollow::Leave() {
    UIFollowTracker::UntrackFollow(this);
    UnregisterFollowSorter();
}

void UIFollow::OnEnable() { UpdateFollowStatus(); }
void UIFollow::OnDisable() { Leave(); }
void UIFollow::OnDestroy() { Leave(); }

void UIFollow::OnTransformParentChanged() {
    // A disabled element ignores the change, because OnEnable looks up the parent and canvas
    // afresh.
    if (isActiveAndEnabled()) UpdateFollowStatus();
}

// Fields are written directly, past the setters, so one SetDirty at the end stands for all of
// them. References go through the resolver, and the interval is clamped only when used.
void UIFollow::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "m_Mode", m_Mode);
    resolver.Read(data, "m_Target", m_Target);
    Read(data, "m_Position", m_Position);
    resolver.Read(data, "m_Camera", m_Camera);
    Read(data, "m_Interval", m_Interval);
    Read(data, "m_ScaleByDistance", m_ScaleByDistance);
    Read(data, "m_ScaleWithTarget", m_ScaleWithTarget);
    Read(data, "m_Scale", m_Scale);
    Read(data, "m_MinScale", m_MinScale);
    Read(data, "m_MaxScale", m_MaxScale);
    Read(data, "m_Offset", m_Offset);
    Read(data, "m_SortingOrder", m_SortingOrder);
    SetDirty();
}

// Copies settings only. Cached poses, the parent, the canvas and the sorter belong to one
// instance, and the copy finds its own when enabled.
void UIFollow::CopyFrom(const UIFollow& s, const engine::content::CloneMap& map) {
    m_Mode = s.m_Mode;
    m_Target = map.Map(s.m_Target);
    m_Position = s.m_Position;
    m_Camera = map.Map(s.m_Camera);
    m_Interval = s.m_Interval;
    m_ScaleByDistance = s.m_ScaleByDistance;
    m_ScaleWithTarget = s.m_ScaleWithTarget;
    m_Scale = s.m_Scale;
    m_MinScale = s.m_MinScale;
    m_MaxScale = s.m_MaxScale;
    m_Offset = s.m_Offset;
    m_SortingOrder = s.m_SortingOrder;
    SetDirty();
}

}  // namespace CV::UISystem
