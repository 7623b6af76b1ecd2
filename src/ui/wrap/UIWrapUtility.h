#pragma once
// Maps a recycling list item's rectangle into another rectangle, and keeps a marker over it.
#include "engine/core/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace CV {

class UIWrapLayoutGroup;

class UIWrapUtility {
public:
    // The item's world rectangle in rect's local space.
    static engine::Rect GetItemRectInRectangle(engine::ui::RectTransform* rect, UIWrapLayoutGroup* layoutGroup, int index);
    // The same, moved inside rect's own rectangle with margins: offset's xMin left, xMax
    // right, yMin bottom, yMax top. An axis where the item is not smaller stays put.
    static engine::Rect GetInsideItemRectInRectangle(engine::ui::RectTransform* rect, UIWrapLayoutGroup* layoutGroup, int index,
                                                     const engine::Rect& offset);
    // Places rect over the item, inside its parent rectangle.
    static void FollowItemInsideInRectangle(engine::ui::RectTransform* rect, UIWrapLayoutGroup* layoutGroup, int index,
                                            const engine::Rect& offset);
    // The moves of GetInsideItemRectInRectangle on a rectangle already in R's space.
    static engine::Rect KeepInside(engine::Rect item, const engine::Rect& bounds, const engine::Rect& offset);
};

}  // namespace CV
