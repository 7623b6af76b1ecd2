#include "ui/follow/UIFollow.h"

#include <algorithm>
#include <cmath>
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

void UIFollow::set_Target(engine::Transform* value) {
    if (SetPropertyUtility::SetClass(m_Target, engine::ObjRef<engine::Transform>(value))) SetDirty();
    set_Mode(UIFollowMode::Transform);
}

void UIFollow::set_Position(const Vector3& value) {
    if (SetPropertyUtility::SetVector3(m_Position, value)) SetDirty();
    set_Mode(UIFollowMode::Position);
}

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

engine::ui::RectTransform* UIFollow::RectTransform() {
    if (!m_RectTransform.Get()) m_RectTransform = dynamic_cast<engine::ui::RectTransform*>(transform());
    return m_RectTransform.Get();
}

RenderCamera* UIFollow::GetCanvasRenderCamera(engine::ui::Canvas* canvas) {
    if (!canvas) return nullptr;
    engine::ui::Canvas* root = canvas->rootCanvas();
    if (root->renderMode() == engine::ui::RenderMode::ScreenSpaceOverlay) return nullptr;
    return dynamic_cast<RenderCamera*>(root->worldCameraComponent());
}

UIFollow::Validation UIFollow::Validate() {
    Validation v;
    v.camera = Camera();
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
    return HasTransformChanged(renderCamera, m_Mode == UIFollowMode::Transform ? m_Target.Get() : nullptr);
}

bool UIFollow::HasTransformChanged(RenderCamera* renderCamera, engine::Transform* target) const {
    if (m_Mode == UIFollowMode::Transform) {
        if (target) {
            if (target->position() != m_CachedTargetPosition || target->localScale() != m_CachedTargetScale) return true;
        }
    }
    if (renderCamera) {
        engine::Transform* t = renderCamera->transform();
        if (t->position() != m_CachedCameraPosition || t->rotation() != m_CachedCameraRotation) return true;
        if (renderCamera->orthographic() != m_Orthographic) return true;
        const float size = renderCamera->orthographic() ? renderCamera->orthographicSize() : renderCamera->fieldOfView();
        if (size != m_FovOrSize) return true;
    }
    return false;
}

void UIFollow::RecordTransforms(RenderCamera* renderCamera) {
    engine::Transform* target = m_Mode == UIFollowMode::Transform ? m_Target.Get() : nullptr;
    if (target) {
        m_CachedTargetPosition = target->position();
        m_CachedTargetScale = target->localScale();
    } else if (m_Mode == UIFollowMode::Position) {
        m_CachedTargetScale = Vector3::one;
    }
    if (renderCamera) {
        engine::Transform* t = renderCamera->transform();
        m_CachedCameraPosition = t->position();
        m_CachedCameraRotation = t->rotation();
        m_Orthographic = renderCamera->orthographic();
        m_FovOrSize = m_Orthographic ? renderCamera->orthographicSize() : renderCamera->fieldOfView();
    }
}

void UIFollow::UpdateDistance(RenderCamera* renderCamera, const Vector3& point) {
    if (!renderCamera) {
        m_Distance = point.z;
        return;
    }
    engine::Transform* t = renderCamera->transform();
    const Vector3 forward = t->forward();
    const Vector3 toPoint = point - t->position();
    const float sqr = Vector3::Dot(forward, forward);
    const Vector3 projection = sqr < engine::Mathf::Epsilon ? Vector3::zero : forward * (Vector3::Dot(toPoint, forward) / sqr);
    const float length = projection.magnitude();
    m_Distance = Vector3::Dot(projection, forward) < 0 ? -length : length;
}

void UIFollow::CalculateDistanceScale(RenderCamera* renderCamera, bool isUI) {
    float d = 1;
    if (renderCamera && !isUI && m_ScaleByDistance)
        d = renderCamera->orthographic() ? renderCamera->orthographicSize()
                                         : RenderCamera::FieldOfViewToFocalLength(renderCamera->fieldOfView(), m_Distance);
    float scale = m_Scale / d;
    // 0 / 0 has no size: the smallest allowed one, never a NaN on the transform.
    if (std::isnan(scale)) scale = m_MinScale;
    m_LocalScale = std::min(std::max(scale, m_MinScale), m_MaxScale);
}

Vector3 UIFollow::CalculateOffset(bool isUI) const {
    Vector3 offset(m_Offset.x, m_Offset.y, 0);
    if (!isUI) offset = m_CachedCameraRotation * offset;
    return Vector3::Scale(offset, m_CachedTargetScale);
}

void UIFollow::OnCanvasesRender() {
    m_HasChanged = false;
    const Validation v = Validate();
    engine::ui::RectTransform* rect = RectTransform();
    if (!rect) return;

    if (v.valid && (m_IsDirty || HasTransformChanged(v.camera, v.target))) {
        engine::ui::RectTransform* parent = m_Parent.Get();
        if (!parent) return;
        RecordTransforms(v.camera);
        UpdateDistance(v.camera, v.point);
        CalculateDistanceScale(v.camera, v.isUI);
        const Vector3 offset = CalculateOffset(v.isUI);
        Vector3 point = v.point;
        if (!v.isUI) point += offset;
        const Vector3 screen = v.camera ? v.camera->WorldToScreenPoint(point) : point;
        Vector2 local;
        m_IsLocalPointValid = std::isfinite(screen.x) && std::isfinite(screen.y) &&
                              engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                  parent, Vector2(screen.x, screen.y), GetCanvasRenderCamera(m_Canvas.Get()), local);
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

    if (m_IsLocalPointValid && (m_IsDirty || m_CurrentFrame != engine::Time::frameCount())) {
        const Vector2 centre(0.5f, 0.5f);
        if (rect->anchorMin().x != 0.5f || rect->anchorMin().y != 0.5f) rect->set_anchorMin(centre);
        if (rect->anchorMax().x != 0.5f || rect->anchorMax().y != 0.5f) rect->set_anchorMax(centre);
        const float t = std::clamp(m_Interval, 0.0f, 1.0f);
        const Vector2 from = rect->anchoredPosition();
        rect->set_anchoredPosition(from + (m_LocalPoint - from) * t);
        const Vector3 scale = m_ScaleWithTarget ? m_CachedTargetScale * m_LocalScale : Vector3::one * m_LocalScale;
        rect->set_localScale(scale);
        m_CachedLocalScale = scale;
        m_IsLocalPointValid = (rect->anchoredPosition() - m_LocalPoint).sqrMagnitude() > MINEST_DISTANCE;
        m_CurrentFrame = engine::Time::frameCount();
    }
    m_IsDirty = false;
}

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

void UIFollow::Leave() {
    UIFollowTracker::UntrackFollow(this);
    UnregisterFollowSorter();
}

void UIFollow::OnEnable() { UpdateFollowStatus(); }
void UIFollow::OnDisable() { Leave(); }
void UIFollow::OnDestroy() { Leave(); }

void UIFollow::OnTransformParentChanged() {
    if (isActiveAndEnabled()) UpdateFollowStatus();
}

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
