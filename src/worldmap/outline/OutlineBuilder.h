#pragma once
// Turns a set of map tiles into the closed corner loops of its outer border and of the holes
// inside it. Cells are kept in dense grids over the tiles' bounding box (no key arithmetic
// that could alias), and every buffer is kept between builds, so a rebuild allocates little.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/math/Vector2Int.h"

namespace CV::LandMap {

class OutlineBuilder {
public:
    // Loop 0 is the outer border; keys >= 1 are holes, numbered by the group they came from.
    using Loops = std::map<int, std::vector<engine::Vector2Int>>;

    // Larger boxes are refused: their grids alone would cost tens of megabytes.
    static constexpr long long kMaxBoxCells = 4'000'000;

    // Fills loops with the ordered corner points of each border (loops is cleared first).
    // False, with an error naming owner, when the tiles' box is too large; true otherwise,
    // an empty tile list included. A loop whose ordering fails is left empty and the loops
    // not yet ordered are dropped with a warning.
    bool Build(const std::vector<engine::Vector2Int>& tiles, Loops& loops, const char* owner);

    // Orders the border points of one loop into a closed rectilinear polygon: the first point
    // has the largest x (then y), the first move is vertical and moves alternate. False (out
    // empty) when no next point can be found.
    bool SortDrawPoint2Line(const std::vector<engine::Vector2Int>& points, std::vector<engine::Vector2Int>& out);

private:
    // Corners that occur an odd number of times over the cells' four corners each.
    void BorderPoints(const std::vector<engine::Vector2Int>& cells, std::vector<engine::Vector2Int>& out);
    std::size_t CellIndex(int x, int y) const {
        return static_cast<std::size_t>(y - m_Min.y) * m_Width + static_cast<std::size_t>(x - m_Min.x);
    }

    engine::Vector2Int m_Min, m_Max;
    std::size_t m_Width = 0, m_Height = 0;
    // Per box cell: kTile, 0 (no group yet) or the group number.
    std::vector<std::int32_t> m_Cells;
    // Per box corner: how often it occurred in the current loop, mod 2.
    std::vector<std::uint8_t> m_CornerParity;
    std::vector<engine::Vector2Int> m_Filled, m_Stack, m_Group, m_Touched, m_Border;

    // Ordering: the points sorted along vertical and horizontal lines, with counts of the
    // points not yet taken (Fenwick trees) and links to the nearest ones (path-compressed).
    struct LineIndex {
        std::vector<std::uint32_t> order;    // point indices along the lines
        std::vector<std::uint32_t> position; // position of each point in order
        std::vector<std::uint32_t> lineStart, lineEnd;  // per position: the line's range
        std::vector<std::int32_t> counts;    // Fenwick tree over positions
        // next[p] leads to the first alive position >= p (n: none); prev[k] to 1 + the last
        // alive position < k (0: none).
        std::vector<std::uint32_t> next, prev;
        void Build(const std::vector<engine::Vector2Int>& points, bool vertical);
        void Take(std::uint32_t point);
        int Alive(std::uint32_t from, std::uint32_t to) const;  // alive positions in [from, to)
        std::uint32_t NextAlive(std::uint32_t p);  // size() when none
        std::uint32_t PrevAlive(std::uint32_t p);  // 1 + the last alive before p; 0 when none
    };
    LineIndex m_Vertical, m_Horizontal;
};

}  // namespace CV::LandMap
