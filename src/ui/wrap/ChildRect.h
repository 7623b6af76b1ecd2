#pragma once
// The rectangle a data index occupies in the layout group's local space, and which of the
// item's rect properties the group drives there.
#include "engine/core/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace CV {

struct ChildRect {
    engine::Rect rect;
    engine::ui::DrivenTransformProperties properties = engine::ui::DrivenTransformProperties::None;
};

}  // namespace CV
