/*
 * Supplies what layout groups share: choosing the children, storing totals per axis, placing rects
 * and requesting rebuilds. CalculateLayoutInputHorizontal has to run before m_RectChildren is
 * used, since it refills that list and clears the tracker. The placing methods then record in
 * m_Tracker each property they drive. Positions are measured from the group's top left corner,
 * growing right and down.
 */
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/InterfaceCast.h"

#include "engine/core/Routine.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren.clear();
    RectTransform* self = rectTransform();
    const auto& children = self->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* rect = RectTransform::Of(children[i]);
        if (!rect || !rect->gameObject()->activeInHierarchy()) continue;
        // A child is left out only if it has a live ignorer and all its live ignorers say to
        // ignore it. Answers of true and false together keep it.
        bool hasIgnorer = false;
        bool take = false;
        // Re-read each step: an ignorer's answer may change the components.
        for (std::size_t j = 0; j < rect->layoutParts().size(); ++j) {
            const LayoutPart part = rect->layoutParts()[j];
            if (!part.ignorer || !part.Live()) continue;
            hasIgnorer = true;
            if (!part.ignorer->ignoreLayout()) {
                take = true;
                break;
            }
        }
        if (!hasIgnorer || take) m_RectChildren.push_back(rect);
    }
    // Lets go of what the last pass drove; children still in the layout are added again when they
    // are placed.
    m_Tracker.Clear();
}

// Relies on the anchors being numbered in rows of three. Value 5 gives 5 % 3 = 2, so 1.0 across,
// and 5 / 3 = 1, so 0.5 down.
float LayoutAlignmentOnAxis(TextAnchor alignment, int axis) {
    const int a = static_cast<int>(alignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutStartOffset(const RectOffset& padding, TextAnchor alignment, float available, int axis,
                        float requiredSpaceWithoutPadding) {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // With 200 available, 100 of content and padding of 10 on both sides, the surplus is 80 and a
    // centered start is 10 + 40 = 50. The surplus goes negative when the content doesn't fit: at
    // alignment 0 the start stays at the padding, otherwise it moves back past it.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * LayoutAlignmentOnAxis(alignment, axis);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const { return LayoutAlignmentOnAxis(m_ChildAlignment, axis); }

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    return LayoutStartOffset(m_Padding, m_ChildAlignment, AxisOf(rectTransform()->rect().size(), axis), axis,
                             requiredSpaceWithoutPadding);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    AxisOf(m_TotalMinSize, axis) = totalMin;
    AxisOf(m_TotalPreferredSize, axis) = totalPreferred;
    AxisOf(m_TotalFlexibleSize, axis) = totalFlexible;
}

// Moves the child but keeps its size. Both anchors are put on one point, where sizeDelta is the
// size itself.
void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (!rect) return;
    m_Tracker.Add(this, rect,
                  DrivenTransformProperties::Anchors | (axis == 0 ? DrivenTransformProperties::AnchoredPositionX
                                                                  : DrivenTransformProperties::AnchoredPositionY));
    Vector2 ap = rect->anchoredPosition();
    const Vector2 sd = rect->sizeDelta();
    const Vector2 pv = rect->pivot();
    // Turns an edge position into a pivot position. At pos 10, width 100, pivot 0.5 and scale 1, x
    // becomes 60. The y axis points up from the top anchor, hence the negative signs and the 1 -
    // pivot.
    AxisOf(ap, axis) = axis == 0 ? pos + AxisOf(sd, axis) * AxisOf(pv, axis) * scaleFactor
                                 : -pos - AxisOf(sd, axis) * (1.0f - AxisOf(pv, axis)) * scaleFactor;
    rect->SetLayout(Vector2::up, Vector2::up, ap, sd, pv);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (!rect) return;
    m_Tracker.Add(this, rect,
                  DrivenTransformProperties::Anchors |
                      (axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX
                                 : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY));
    Vector2 sd = rect->sizeDelta();
    // Only this axis changes, so the result of the other axis' pass survives.
    AxisOf(sd, axis) = size;
    Vector2 ap = rect->anchoredPosition();
    const Vector2 pv = rect->pivot();
    // The scale affects the offset, not the stored size: pos 20, height 40, pivot 0.25 and scale 2
    // give y = -20 - 40 * 0.75 * 2 = -80.
    AxisOf(ap, axis) = axis == 0 ? pos + size * AxisOf(pv, axis) * scaleFactor
                                 : -pos - size * (1.0f - AxisOf(pv, axis)) * scaleFactor;
    rect->SetLayout(Vector2::up, Vector2::up, ap, sd, pv);
}

bool LayoutGroup::isRootLayoutGroup() const {
    Transform* p = transform()->parent();
    if (!p) return true;
    if (auto* rect = RectTransform::Of(p)) {
        for (const LayoutPart& part : rect->layoutParts())
            if (part.group) return false;
        return true;
    }
    // A parent without a RectTransform has no layoutParts list, so its components are cast one by
    // one.
    for (Component* c : p->gameObject()->components())
        if (InterfaceCast<ILayoutGroup>(c)) return false;
    return true;
}

void LayoutGroup::OnEnable() { SetDirty(); }

void LayoutGroup::OnDisable() {
    m_Tracker.Clear();
    // Marks directly, because SetDirty returns early once the group is inactive.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // A nested group is resized by its parent's layout, which covers it already; marking here too
    // would request needless rebuilds.
    if (isRootLayoutGroup()) SetDirty();
}

namespace {
// Takes an ObjRef by value because the rect may be gone when the next frame comes; Get then
// returns null and nothing is marked.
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
