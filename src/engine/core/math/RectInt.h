/*
 * Describes a block of integer cells by a stored corner and a signed size, and derives the edges
 * from them on demand. The edge getters sort the two ends of each axis, and the containment and
 * overlap tests read only those getters, so they work for negative sizes too. The plain accessors,
 * the text form and equality use the stored values unsorted.
 */
#pragma once
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2Int.h"

namespace engine {

// Integer rectangle from (x, y). The min and max getters are ordered even when the width or
// height is negative.
class RectInt {
public:
    constexpr RectInt() = default;
    constexpr RectInt(int x, int y, int width, int height) : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}
    constexpr RectInt(const Vector2Int& position, const Vector2Int& size)
        : m_XMin(position.x), m_YMin(position.y), m_Width(size.x), m_Height(size.y) {}

    constexpr int x() const { return m_XMin; }
    // Moves the whole rectangle along x and leaves the width alone, unlike set_xMin, which resizes
    // it.
    constexpr void set_x(int value) { m_XMin = value; }
    constexpr int y() const { return m_YMin; }
    constexpr void set_y(int value) { m_YMin = value; }
    constexpr int width() const { return m_Width; }
    constexpr void set_width(int value) { m_Width = value; }
    constexpr int height() const { return m_Height; }
    constexpr void set_height(int value) { m_Height = value; }
    constexpr Vector2Int position() const { return {m_XMin, m_YMin}; }
    constexpr void set_position(const Vector2Int& value) { m_XMin = value.x, m_YMin = value.y; }
    constexpr Vector2Int size() const { return {m_Width, m_Height}; }
    constexpr void set_size(const Vector2Int& value) { m_Width = value.x, m_Height = value.y; }
    constexpr Vector2 center() const {
        // Halves in float so that odd sizes keep their half cell: x 2 with width 3 centres on 3.5.
        return {static_cast<float>(m_XMin) + static_cast<float>(m_Width) / 2.0f,
                static_cast<float>(m_YMin) + static_cast<float>(m_Height) / 2.0f};
    }

    // The edge setters move one edge and keep the opposite one where it was.
    constexpr int xMin() const { return Mathf::Min(m_XMin, m_XMin + m_Width); }
    constexpr void set_xMin(int value) {
        // Must be read before m_XMin changes, because xMax() is computed from it. With x 2 and
        // width 3 the old max is 5, so set_xMin(4) leaves width 1; reading it afterwards would
        // give 7 and width 3.
        const int oldMax = xMax();
        m_XMin = value;
        m_Width = oldMax - m_XMin;
    }
    constexpr int yMin() const { return Mathf::Min(m_YMin, m_YMin + m_Height); }
    constexpr void set_yMin(int value) {
        // Same order as in set_xMin: the old max has to be taken while m_YMin still holds the old
        // value.
        const int oldMax = yMax();
        m_YMin = value;
        m_Height = oldMax - m_YMin;
    }
    constexpr int xMax() const { return Mathf::Max(m_XMin, m_XMin + m_Width); }
    constexpr void set_xMax(int value) { m_Width = value - m_XMin; }
    constexpr int yMax() const { return Mathf::Max(m_YMin, m_YMin + m_Height); }
    constexpr void set_yMax(int value) { m_Height = value - m_YMin; }
    constexpr Vector2Int min() const { return {xMin(), yMin()}; }
    constexpr void set_min(const Vector2Int& value) { set_xMin(value.x), set_yMin(value.y); }
    constexpr Vector2Int max() const { return {xMax(), yMax()}; }
    constexpr void set_max(const Vector2Int& value) { set_xMax(value.x), set_yMax(value.y); }

    constexpr void SetMinMax(const Vector2Int& minPosition, const Vector2Int& maxPosition) {
        // Corners given in the wrong order are accepted: the size turns negative and the getters
        // still report sorted edges.
        m_XMin = minPosition.x, m_YMin = minPosition.y;
        m_Width = maxPosition.x - minPosition.x, m_Height = maxPosition.y - minPosition.y;
    }
    // Min edges inclusive, max edges exclusive.
    constexpr bool Contains(const Vector2Int& p) const {
        // x 2 with width 3 holds columns 2, 3 and 4 but not 5. A zero width or height holds
        // nothing, since no value is both at least the min and below the same max.
        return p.x >= xMin() && p.y >= yMin() && p.x < xMax() && p.y < yMax();
    }
    // Shared edges do not overlap.
    constexpr bool Overlaps(const RectInt& other) const {
        // The comparisons are strict, so columns 0 to 2 and 2 to 4 only touch: 2 < 2 fails.
        return other.xMin() < xMax() && other.xMax() > xMin() && other.yMin() < yMax() && other.yMax() > yMin();
    }

    std::string ToString() const {
        return "(x:" + std::to_string(m_XMin) + ", y:" + std::to_string(m_YMin) + ", width:" + std::to_string(m_Width) +
               ", height:" + std::to_string(m_Height) + ")";
    }

    // Compares the stored fields, so x 5 with width -3 differs from x 2 with width 3 although both
    // cover the same cells.
    friend constexpr bool operator==(const RectInt&, const RectInt&) = default;

private:
    int m_XMin = 0;
    int m_YMin = 0;
    int m_Width = 0;
    int m_Height = 0;
};

}  // namespace engine
