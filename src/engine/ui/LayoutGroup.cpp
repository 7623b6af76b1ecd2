#include "engine/ui/LayoutGroup.h"
#include "engine/ui/InterfaceCast.h"

#include "engine/core/Routine.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren.clear();
    RectTransform* self = rectTransform();
    for (Transform* c : self->children()) {
        auto* rect = InterfaceCast<RectTransform>(c);
        if (!rect || !rect->gameObject()->activeInHierarchy()) continue;
        bool hasIgnorer = false;
        bool take = false;
        for (Component* comp : rect->gameObject()->components()) {
            auto* ignorer = InterfaceCast<ILayoutIgnorer>(comp);
            if (!ignorer || comp->IsDestroying()) continue;
            hasIgnorer = true;
            if (!ignorer->ignoreLayout()) {
                take = true;
                break;
            }
        }
        if (!hasIgnorer || take) m_RectChildren.push_back(rect);
    }
    m_Tracker.Clear();
}

float LayoutAlignmentOnAxis(TextAnchor alignment, int axis) {
    const int a = static_cast<int>(alignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutStartOffset(const RectOffset& padding, TextAnchor alignment, float available, int axis,
                        float requiredSpaceWithoutPadding) {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * LayoutAlignmentOnAxis(alignment, axis);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const { return LayoutAlignmentOnAxis(m_ChildAlignment, axis); }

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    return LayoutStartOffset(m_Padding, m_ChildAlignment, rectTransform()->rect().size()[axis], axis, requiredSpaceWithoutPadding);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_TotalMinSize[axis] = totalMin;
    m_TotalPreferredSize[axis] = totalPreferred;
    m_TotalFlexibleSize[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (!rect) return;
    m_Tracker.Add(this, rect,
                  DrivenTransformProperties::Anchors | (axis == 0 ? DrivenTransformProperties::AnchoredPositionX
                                                                  : DrivenTransformProperties::AnchoredPositionY));
    Vector2 ap = rect->anchoredPosition();
    const Vector2 sd = rect->sizeDelta();
    const Vector2 pv = rect->pivot();
    ap[axis] = axis == 0 ? pos + sd[axis] * pv[axis] * scaleFactor : -pos - sd[axis] * (1.0f - pv[axis]) * scaleFactor;
    rect->SetLayout(Vector2::up, Vector2::up, ap, sd, pv);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (!rect) return;
    m_Tracker.Add(this, rect,
                  DrivenTransformProperties::Anchors |
                      (axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX
                                 : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY));
    Vector2 sd = rect->sizeDelta();
    sd[axis] = size;
    Vector2 ap = rect->anchoredPosition();
    const Vector2 pv = rect->pivot();
    ap[axis] = axis == 0 ? pos + size * pv[axis] * scaleFactor : -pos - size * (1.0f - pv[axis]) * scaleFactor;
    rect->SetLayout(Vector2::up, Vector2::up, ap, sd, pv);
}

bool LayoutGroup::isRootLayoutGroup() const {
    Transform* p = transform()->parent();
    if (!p) return true;
    for (Component* c : p->gameObject()->components())
        if (InterfaceCast<ILayoutGroup>(c)) return false;
    return true;
}

void LayoutGroup::OnEnable() { SetDirty(); }

void LayoutGroup::OnDisable() {
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    if (isRootLayoutGroup()) SetDirty();
}

namespace {
Routine DelayedSetDirty(ObjRef<RectTransform> rect) {
    co_await NextFrame{};
    if (RectTransform* r = rect.Get()) LayoutRebuilder::MarkLayoutForRebuild(r);
}
}  // namespace

void LayoutGroup::SetDirty() {
    if (!IsActive()) return;
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) {
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    } else {
        // A request from inside the layout pass waits for the next frame.
        StartCoroutine(DelayedSetDirty(ObjRef<RectTransform>(rectTransform())));
    }
}

}  // namespace engine::ui
