/*
 * Stores the nodes of the current search by slot: grid cells in flat arrays, cells off the grid in
 * a list numbered after them. Begin starts a search and makes older nodes stale by moving the
 * stamp. SlotOf then creates nodes, At and Live rebuild a full Point from a slot, and CachePoint
 * writes one back. Parent links are slots too, so they have meaning only until the next Begin.
 */
#include "worldmap/pathfinding/PointManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "worldmap/pathfinding/AStarPathFinding.h"
#include "worldmap/pathfinding/AstarUtility.h"

namespace CV::PathFinding {

// Takes the search lock, so code that already holds it must call Live instead. The slot is read in
// the current search: after a later one the answer may be that search's node, or none.
std::optional<Point> Point::ParentPoint() const {
    if (!HasParent()) return std::nullopt;
    // A search on a worker may be rewriting the store.
    std::lock_guard lock(AStarPathFinding::Lock());
    return PointManager::Instance().Live(mParentSlot);
}

float Point::Distance(const Point& point) const {
    const double dx = static_cast<double>(X) - point.X, dy = static_cast<double>(Y) - point.Y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

engine::Vector3 Point::GetPoisition() const { return AstarUtility::GetPositionByGrid(X, Y); }

void PointManager::Begin(int squareSize) {
    m_SquareSize = std::max(0, squareSize);
    m_Cells = m_SquareSize * m_SquareSize;
    // With an unchanged size the arrays stay as they are and the new stamp alone empties them.
    if (m_Records.size() != static_cast<std::size_t>(m_Cells)) {
        m_Records.assign(static_cast<std::size_t>(m_Cells), Record{});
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
    // The origin sits mid-grid. For size 5, h is 2 and cell (-1, 2) gives 1 * 5 + 4 = 9; At
    // reverses it with 9 / 5 - 2 and 9 % 5 - 2. The wide type keeps extreme coordinates from
    // overflowing.
    const long long h = m_SquareSize / 2;
    const long long i = x + h, j = y + h;
    if (i < 0 || j < 0 || i >= m_SquareSize || j >= m_SquareSize) return -1;
    return static_cast<int>(i * m_SquareSize + j);
}

int PointManager::SlotOf(int x, int y) {
    const int cell = LocalCell(x, y);
    if (cell >= 0) {
        // A stale record is reset when taken, or an earlier search's costs and parent would show
        // through.
        if (!Holds(cell)) Take(cell) = Record{};
        return cell;
    }
    for (std::size_t k = 0; k < m_Outside.size(); ++k)
        if (m_Outside[k].X == x && m_Outside[k].Y == y) return m_Cells + static_cast<int>(k);
    m_Outside.emplace_back(x, y);
    return m_Cells + static_cast<int>(m_Outside.size() - 1);
}

bool PointManager::IsLive(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return false;
    return slot >= m_Cells || Holds(slot);
}

Point PointManager::At(int slot) const {
    if (slot >= m_Cells) return m_Outside[static_cast<std::size_t>(slot - m_Cells)];
    const int h = m_SquareSize / 2;
    Point p(slot / m_SquareSize - h, slot % m_SquareSize - h);
    if (!Holds(slot)) return p;
    const Record& r = m_Records[static_cast<std::size_t>(slot)];
    p.G = r.G;
    p.F = r.F;
    p.H = static_cast<int>(static_cast<long long>(r.F) - r.G);
    if (r.parent >= 0) {
        p.mParentSlot = r.parent;
        p.mParentId = r.parent >= m_Cells ? m_Outside[static_cast<std::size_t>(r.parent - m_Cells)].mId
                                          : Point::CalId(r.parent / m_SquareSize - h, r.parent % m_SquareSize - h);
    }
    return p;
}

std::optional<Point> PointManager::Live(int slot) const {
    if (!IsLive(slot)) return std::nullopt;
    return At(slot);
}

std::optional<Point> PointManager::Find(int x, int y) const {
    const int cell = LocalCell(x, y);
    if (cell >= 0) return Live(cell);
    for (const auto& p : m_Outside)
        if (p.X == x && p.Y == y) return p;
    return std::nullopt;
}

std::optional<Point> PointManager::GetPoint(int id) const {
    // Adding 500 before the floor lets y be negative: id 1997 gives x 2 and y -3. It decodes
    // correctly for y from -500 to 499.
    const long long x = static_cast<long long>(std::floor((static_cast<double>(id) + 500.0) / 1000.0));
    const long long y = static_cast<long long>(id) - x * 1000;
    return Find(static_cast<int>(x), static_cast<int>(y));
}

void PointManager::CachePoint(const Point& point) {
    const int slot = SlotOf(point.X, point.Y);
    if (slot >= m_Cells) {
        m_Outside[static_cast<std::size_t>(slot - m_Cells)] = point;
        return;
    }
    Record& r = m_Records[static_cast<std::size_t>(slot)];
    // A parent that this search does not hold is dropped; At would otherwise link to a stale cell
    // or index m_Outside past its end.
    r.parent = IsLive(point.mParentSlot) ? point.mParentSlot : -1;
    r.G = point.G;
    r.F = point.F;
}

void PointManager::Clear() { throw std::logic_error("PointManager.Clear is not implemented"); }

}  // namespace CV::PathFinding
