#pragma once
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"

namespace engine {

// Axis-aligned rectangle from (x, y) with a width and height that may be negative.
class Rect {
public:
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : m_XMin(position.x), m_YMin(position.y), m_Width(size.x), m_Height(size.y) {}

    static const Rect zero;
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float x() const { return m_XMin; }
    constexpr void set_x(float value) { m_XMin = value; }
    constexpr float y() const { return m_YMin; }
    constexpr void set_y(float value) { m_YMin = value; }
    constexpr float width() const { return m_Width; }
    constexpr void set_width(float value) { m_Width = value; }
    constexpr float height() const { return m_Height; }
    constexpr void set_height(float value) { m_Height = value; }
    constexpr Vector2 position() const { return {m_XMin, m_YMin}; }
    constexpr void set_position(const Vector2& value) { m_XMin = value.x, m_YMin = value.y; }
    constexpr Vector2 size() const { return {m_Width, m_Height}; }
    constexpr void set_size(const Vector2& value) { m_Width = value.x, m_Height = value.y; }
    constexpr Vector2 center() const { return {m_XMin + m_Width / 2.0f, m_YMin + m_Height / 2.0f}; }
    // Moves the rectangle; the size stays.
    constexpr void set_center(const Vector2& value) {
        m_XMin = value.x - m_Width / 2.0f;
        m_YMin = value.y - m_Height / 2.0f;
    }

    // The edge setters move one edge and keep the opposite one where it was.
    constexpr float xMin() const { return m_XMin; }
    constexpr void set_xMin(float value) {
        const float oldMax = xMax();
        m_XMin = value;
        m_Width = oldMax - m_XMin;
    }
    constexpr float yMin() const { return m_YMin; }
    constexpr void set_yMin(float value) {
        const float oldMax = yMax();
        m_YMin = value;
        m_Height = oldMax - m_YMin;
    }
    constexpr float xMax() const { return m_Width + m_XMin; }
    constexpr void set_xMax(float value) { m_Width = value - m_XMin; }
    constexpr float yMax() const { return m_Height + m_YMin; }
    constexpr void set_yMax(float value) { m_Height = value - m_YMin; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr void set_min(const Vector2& value) { set_xMin(value.x), set_yMin(value.y); }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr void set_max(const Vector2& value) { set_xMax(value.x), set_yMax(value.y); }

    constexpr void Set(float x, float y, float width, float height) {
        m_XMin = x, m_YMin = y, m_Width = width, m_Height = height;
    }

    // Min edges inclusive, max edges exclusive. With allowInverse a negative width or
    // height spans from the max edge to the min edge instead.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    constexpr bool Contains(const Vector2& point, bool allowInverse) const {
        if (!allowInverse) return Contains(point);
        const bool inX = (m_Width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
                         (m_Width >= 0.0f && point.x >= xMin() && point.x < xMax());
        const bool inY = (m_Height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
                         (m_Height >= 0.0f && point.y >= yMin() && point.y < yMax());
        return inX && inY;
    }
    // Shared edges do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return Ordered().Overlaps(other.Ordered());
    }

    // The point at normalised coordinates (0..1 across each axis, clamped).
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
        return {Mathf::Lerp(rect.xMin(), rect.xMax(), normalized.x), Mathf::Lerp(rect.yMin(), rect.yMax(), normalized.y)};
    }
    // Normalised coordinates of a point, clamped to 0..1.
    static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
        return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), point.x),
                Mathf::InverseLerp(rect.yMin(), rect.yMax(), point.y)};
    }

    std::string ToString() const;

    // Exact comparison: rectangles are layout results, not accumulated math.
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

private:
    // The same area with a non-negative width and height.
    constexpr Rect Ordered() const {
        return MinMaxRect(Mathf::Min(xMin(), xMax()), Mathf::Min(yMin(), yMax()), Mathf::Max(xMin(), xMax()),
                          Mathf::Max(yMin(), yMax()));
    }

    float m_XMin = 0.0f;
    float m_YMin = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
