#pragma once
// The search nodes: one compact record per local cell of the searched grid, valid while its
// stamp matches the current search, plus a few full nodes for cells off the grid (a search's
// two ends may lie outside it). A node's position and id follow from its cell and H from
// F - G, so a record holds only what a search writes. Used only under the search lock.
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/utility/Singleton.h"
#include "worldmap/pathfinding/Point.h"

namespace CV::PathFinding {

class PointManager : public Common::Singleton<PointManager> {
public:
    struct Record {
        int parent = -1;  // slot of the parent, -1 when none
        int G = 0;
        int F = 0;
    };

    // Starts a new node set for a grid of the given size.
    void Begin(int squareSize);
    int SquareSize() const { return m_SquareSize; }
    std::uint32_t Stamp() const { return m_Stamp; }
    // Local cells of the grid; slots from here on are cells off the grid.
    int Cells() const { return m_Cells; }
    // Slots of this search: no parent chain of it is longer.
    int SlotCount() const { return m_Cells + static_cast<int>(m_Outside.size()); }

    // Slot of a cell, created empty when it does not hold a node of this search.
    int SlotOf(int x, int y);
    // Whether a local cell holds a node of this search; the stamps lie apart from the records
    // so the test reads a small array.
    bool Holds(int cell) const { return m_Stamps[static_cast<std::size_t>(cell)] == m_Stamp; }
    // The record of a local cell, taken for this search.
    Record& Take(int cell) {
        m_Stamps[static_cast<std::size_t>(cell)] = m_Stamp;
        return m_Records[static_cast<std::size_t>(cell)];
    }
    // The node in a slot of this search.
    Point At(int slot) const;
    // The node in a slot when the slot holds one of this search; a node kept from an
    // earlier search may point at a slot that no longer does.
    std::optional<Point> Live(int slot) const;
    std::optional<Point> Find(int x, int y) const;

    Point CreatePoint(int x, int y) { return At(SlotOf(x, y)); }
    Point CreatePoint(engine::Vector2Int p) { return CreatePoint(p.x, p.y); }
    // Ids decode only on grids up to 1000 cells per side.
    std::optional<Point> GetPoint(int id) const;
    // Keeps the node's costs and parent slot (H as F - G).
    void CachePoint(const Point& point);
    void ClearData() { Begin(m_SquareSize); }
    static int CalPointId(int x, int y) { return Point::CalId(x, y); }

    void Clear() override;

private:
    int LocalCell(int x, int y) const;
    bool IsLive(int slot) const;

    int m_SquareSize = 0;
    int m_Cells = 0;
    std::uint32_t m_Stamp = 0;
    std::vector<std::uint32_t> m_Stamps;
    std::vector<Record> m_Records;
    std::vector<Point> m_Outside;
};

}  // namespace CV::PathFinding
