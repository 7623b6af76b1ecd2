/*
 * Carries a list item's rectangle from world space into a target rectangle's local space, nudges
 * it inside with margins, and can lay a marker over the result. Each step builds on the one
 * before: FollowItemInsideInRectangle works in the parent's space, GetInsideItemRectInRectangle
 * adds the clamp of KeepInside, and GetItemRectInRectangle does the mapping. Nothing is stored
 * between calls, so a moving item needs a fresh call.
 */
#include "ui/wrap/UIWrapUtility.h"

#include "engine/ui/InterfaceCast.h"
#include "ui/wrap/UIWrapLayoutGroup.h"

namespace CV {

using engine::Rect;
using engine::Vector3;

Rect UIWrapUtility::GetItemRectInRectangle(engine::ui::RectTransform* rect, UIWrapLayoutGroup* layoutGroup, int index) {
    if (!rect || !layoutGroup) return Rect::zero;
    const Rect world = layoutGroup->GetWorldRect(index);
    const engine::Matrix4x4 toLocal = rect->worldToLocalMatrix();
    const Vector3 min = toLocal.MultiplyPoint3x4(Vector3(world.xMin(), world.yMin(), 0.0f));
    const Vector3 max = toLocal.MultiplyPoint3x4(Vector3(world.xMax(), world.yMax(), 0.0f));
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Rect UIWrapUtility::KeepInside(Rect item, const Rect& bounds, const Rect& offset) {
    if (item.width() < bounds.width()) {
        // offset is read edge by edge, not as a size. With bounds 0 to 100 and margins of 5, an
        // item 20 wide at 2 moves to 5, and one at 90 moves to 100 - 5 - 20 = 75.
        if (item.xMin() - offset.xMin() < bounds.xMin())
            item.set_x(bounds.xMin() + offset.xMin());
        else if (item.xMax() + offset.xMax() > bounds.xMax())
            item.set_x(bounds.xMax() - offset.xMax() - item.width());
    }
    if (item.height() < bounds.height()) {
        if (item.yMin() - offset.yMin() < bounds.yMin())
            item.set_y(bounds.yMin() + offset.yMin());
        else if (item.yMax() + offset.yMax() > bounds.yMax())
            item.set_y(bounds.yMax() - offset.yMax() - item.height());
    }
    return item;
}

Rect UIWrapUtility::GetInsideItemRectInRectangle(engine::ui::RectTransform* rect, UIWrapLayoutGroup* layoutGroup, int index,
                                                 const Rect& offset) {
    if (!rect) return Rect::zero;
    return KeepInside(GetItemRectInRectangle(rect, layoutGroup, index), rect->rect(), offset);
}

void UIWrapUtility::FollowItemInsideInRectangle(engine::ui::RectTransform* rect, UIWrapLayoutGroup* layoutGroup, int index,
                                                const Rect& offset) {
    if (!rect) return;
    auto* parent = engine::ui::InterfaceCast<engine::ui::RectTransform>(rect->parent());
    if (!parent) return;
    const Rect r = GetInsideItemRectInRectangle(parent, layoutGroup, index, offset);
    const Rect p = parent->rect();
    // Insets count from the parent's edge, while r is in the parent's local space: with p.xMin at
    // -50 and r.xMin at -30 the inset is 20.
    rect->SetInsetAndSizeFromParentEdge(engine::ui::RectTransform::Edge::Left, r.xMin() - p.xMin(), r.width());
    rect->SetInsetAndSizeFromParentEdge(engine::ui::RectTransform::Edge::Bottom, r.yMin() - p.yMin(), r.height());
}

}  // namespace CV
