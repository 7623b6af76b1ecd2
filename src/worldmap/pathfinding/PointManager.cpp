#include "worldmap/pathfinding/PointManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "worldmap/pathfinding/AstarUtility.h"

namespace CV::PathFinding {

std::optional<Point> Point::ParentPoint() const {
    if (!HasParent()) return std::nullopt;
    const Point* parent = PointManager::Instance().Live(mParentSlot);
    if (!parent) return std::nullopt;
    return *parent;
}

float Point::Distance(const Point& point) const {
    const double dx = static_cast<double>(X) - point.X, dy = static_cast<double>(Y) - point.Y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

engine::Vector3 Point::GetPoisition() const { return AstarUtility::GetPositionByGrid(X, Y); }

void PointManager::Begin(int squareSize) {
    m_SquareSize = std::max(0, squareSize);
    m_Cells = m_SquareSize * m_SquareSize;
    if (m_Nodes.size() != static_cast<std::size_t>(m_Cells)) {
        m_Nodes.assign(static_cast<std::size_t>(m_Cells), Point{});
        m_Stamps.assign(static_cast<std::size_t>(m_Cells), 0);
        m_Stamp = 0;
    }
    if (++m_Stamp == 0) {
        std::fill(m_Stamps.begin(), m_Stamps.end(), 0);
        m_Stamp = 1;
    }
    m_Outside.clear();
}

int PointManager::LocalCell(int x, int y) const {
    const long long h = m_SquareSize / 2;
    const long long i = x + h, j = y + h;
    if (i < 0 || j < 0 || i >= m_SquareSize || j >= m_SquareSize) return -1;
    return static_cast<int>(i * m_SquareSize + j);
}

int PointManager::SlotOf(int x, int y) {
    const int cell = LocalCell(x, y);
    if (cell >= 0) {
        if (m_Stamps[static_cast<std::size_t>(cell)] != m_Stamp) {
            m_Stamps[static_cast<std::size_t>(cell)] = m_Stamp;
            m_Nodes[static_cast<std::size_t>(cell)] = Point(x, y);
        }
        return cell;
    }
    for (std::size_t k = 0; k < m_Outside.size(); ++k)
        if (m_Outside[k].X == x && m_Outside[k].Y == y) return m_Cells + static_cast<int>(k);
    m_Outside.emplace_back(x, y);
    return m_Cells + static_cast<int>(m_Outside.size() - 1);
}

const Point* PointManager::Find(int x, int y) const {
    const int cell = LocalCell(x, y);
    if (cell >= 0) return m_Stamps[static_cast<std::size_t>(cell)] == m_Stamp ? &m_Nodes[static_cast<std::size_t>(cell)] : nullptr;
    for (const auto& p : m_Outside)
        if (p.X == x && p.Y == y) return &p;
    return nullptr;
}

const Point* PointManager::Live(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return nullptr;
    if (slot >= m_Cells) return &m_Outside[static_cast<std::size_t>(slot - m_Cells)];
    return m_Stamps[static_cast<std::size_t>(slot)] == m_Stamp ? &m_Nodes[static_cast<std::size_t>(slot)] : nullptr;
}

const Point* PointManager::GetPoint(int id) const {
    const long long x = static_cast<long long>(std::floor((static_cast<double>(id) + 500.0) / 1000.0));
    const long long y = static_cast<long long>(id) - x * 1000;
    return Find(static_cast<int>(x), static_cast<int>(y));
}

void PointManager::CachePoint(const Point& point) {
    Point& slot = CreatePoint(point.X, point.Y);
    slot = point;
}

void PointManager::Clear() { throw std::logic_error("PointManager.Clear is not implemented"); }

}  // namespace CV::PathFinding
