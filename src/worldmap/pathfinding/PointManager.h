#pragma once
// The search nodes: one slot per local cell of the searched grid, valid while its stamp
// matches the current search, plus a few slots for cells off the grid (a search's two
// ends may lie outside it). Used only under the path finder's lock.
#include <cstdint>
#include <vector>

#include "framework/utility/Singleton.h"
#include "worldmap/pathfinding/Point.h"

namespace CV::PathFinding {

class PointManager : public Common::Singleton<PointManager> {
public:
    // Starts a new node set for a grid of the given size.
    void Begin(int squareSize);
    int SquareSize() const { return m_SquareSize; }

    // Slot of a cell, created empty when it does not hold a node of this search.
    int SlotOf(int x, int y);
    Point& At(int slot) { return slot < m_Cells ? m_Nodes[static_cast<std::size_t>(slot)] : m_Outside[static_cast<std::size_t>(slot - m_Cells)]; }
    const Point* Find(int x, int y) const;
    // The node in a slot when the slot holds one of this search, else null; a node kept from
    // an earlier search may point at a slot that no longer does.
    const Point* Live(int slot) const;
    // Slots of this search: no parent chain of it is longer.
    int SlotCount() const { return m_Cells + static_cast<int>(m_Outside.size()); }
    // The node of a local cell of the grid, created empty when this search has none.
    Point& Touch(int cell, int x, int y) {
        const auto c = static_cast<std::size_t>(cell);
        if (m_Stamps[c] != m_Stamp) {
            m_Stamps[c] = m_Stamp;
            m_Nodes[c] = Point(x, y);
        }
        return m_Nodes[c];
    }

    Point& CreatePoint(int x, int y) { return At(SlotOf(x, y)); }
    Point& CreatePoint(engine::Vector2Int p) { return CreatePoint(p.x, p.y); }
    // Ids decode only on grids up to 1000 cells per side.
    const Point* GetPoint(int id) const;
    void CachePoint(const Point& point);
    void ClearData() { Begin(m_SquareSize); }
    static int CalPointId(int x, int y) { return Point::CalId(x, y); }

    void Clear() override;

private:
    int LocalCell(int x, int y) const;

    int m_SquareSize = 0;
    int m_Cells = 0;
    std::uint32_t m_Stamp = 0;
    std::vector<Point> m_Nodes;
    std::vector<std::uint32_t> m_Stamps;
    std::vector<Point> m_Outside;
};

}  // namespace CV::PathFinding
