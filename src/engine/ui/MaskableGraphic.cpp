/*
 * Keeps the clip rect of graphics in step with the rect masks above them, and lets masks refuse
 * hits outside their area. A graphic looks upwards for its mask when it is enabled or its parent
 * or canvas hierarchy changes; a rect mask that is switched on or off makes the graphics below it
 * look again. Both paths end in the same search, which writes its result to the canvas renderer.
 */
#include "engine/ui/MaskableGraphic.h"

#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

// The search starts at the graphic's own object, and the first enabled mask ends it; masks further
// up are not combined with it.
void MaskableGraphic::RecalculateClipping() {
    for (Transform* t = transform(); t; t = t->parent()) {
        for (RectMask2D* m : t->gameObject()->GetComponents<RectMask2D>()) {
            if (!m->isActiveAndEnabled()) continue;
            if (m_Maskable) {
                canvasRenderer().EnableRectClipping(m->canvasRect());
            } else {
                canvasRenderer().DisableRectClipping();
            }
            return;
        }
    }
    canvasRenderer().DisableRectClipping();
}

void MaskableGraphic::OnEnable() {
    Graphic::OnEnable();
    RecalculateClipping();
}

void MaskableGraphic::OnTransformParentChanged() {
    Graphic::OnTransformParentChanged();
    RecalculateClipping();
}

void MaskableGraphic::OnCanvasHierarchyChanged() {
    Graphic::OnCanvasHierarchyChanged();
    RecalculateClipping();
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) {
    // A disabled mask accepts each point, so it blocks no hits.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

Rect RectMask2D::canvasRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Rect();
    Transform* space = nullptr;
    // No break here: the last canvas found, the topmost one, has to win.
    for (Transform* t = rt; t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) space = t;
    const Rect r = rt->rect();
    // With x from -50 to 50, a left inset of 10 and a right inset of 5 leave -40 to 45.
    Vector3 mn(r.xMin() + m_Padding.x, r.yMin() + m_Padding.y, 0);
    Vector3 mx(r.xMax() - m_Padding.z, r.yMax() - m_Padding.w, 0);
    if (space && space != rt) {
        mn = space->InverseTransformPoint(rt->TransformPoint(mn));
        mx = space->InverseTransformPoint(rt->TransformPoint(mx));
    }
    // A mirrored transform can swap the two corners, so they are sorted again.
    return Rect::MinMaxRect(Mathf::Min(mn.x, mx.x), Mathf::Min(mn.y, mx.y), Mathf::Max(mn.x, mx.x), Mathf::Max(mn.y, mx.y));
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera, m_Padding);
}

void RectMask2D::NotifyChildren() {
    if (!gameObject()) return;
    for (MaskableGraphic* g : gameObject()->GetComponentsInChildren<MaskableGraphic>()) g->RecalculateClipping();
}

void RectMask2D::OnEnable() { NotifyChildren(); }
void RectMask2D::OnDisable() { NotifyChildren(); }

}  // namespace engine::ui
