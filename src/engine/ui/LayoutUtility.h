#pragma once
// Reads a rect's layout sizes from its layout elements: the highest priority wins, and
// among equals the largest value; negative values mean "not set".
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rect, int axis) { return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect); }
    static float GetPreferredSize(RectTransform* rect, int axis) {
        return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
    }
    static float GetFlexibleSize(RectTransform* rect, int axis) {
        return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
    }
    static float GetMinWidth(RectTransform* rect);
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);

    // The three sizes of one axis in a single walk over the components; preferred is at
    // least min, as GetPreferredSize.
    static void GetLayoutSizes(RectTransform* rect, int axis, float& min, float& preferred, float& flexible);

    static float GetLayoutProperty(RectTransform* rect, float (ILayoutElement::*property)() const, float defaultValue,
                                   ILayoutElement** source = nullptr);
};

}  // namespace engine::ui
