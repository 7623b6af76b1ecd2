/*
 * Splits an anchor's row-by-row number into column and row to get a pivot: MiddleRight, 5, gives
 * (1, 0.5).
 */
#include "engine/text/TextTypes.h"

namespace engine::text {

Vector2 TextAnchorPivot(TextAnchor anchor) {
    const int a = static_cast<int>(anchor);
    if (a < 0 || a > 8) return {0, 0};
    return {static_cast<float>(a % 3) * 0.5f, 1.0f - static_cast<float>(a / 3) * 0.5f};
}

}  // namespace engine::text
