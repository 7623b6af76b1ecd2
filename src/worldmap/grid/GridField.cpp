/*
 * Computes for each cell the steps to the nearest connected road and plans new roads by walking
 * down those numbers. Build seeds the fixed roads with 0 and spreads outward through Mark, within
 * the bounds that UpdateBounds has widened, so the bounds must be set first. GetRoadGrids and
 * JumpRoadGrid read the result and are only as fresh as the last Build. After Build, 0 marks
 * connected road, MAX_FIELD_VALUE blocked ground and -1 a cell the spread did not reach.
 */
#include "worldmap/grid/GridField.h"

#include <algorithm>
#include <climits>

#include "engine/core/Debug.h"
#include "worldmap/grid/CityGridManager.h"

namespace CV::Grid {

using engine::Vector2Int;

// The reference back is weak because the grid holds its field by shared pointer; two strong ones
// would keep each other alive.
GridField::GridField(int squareSize, std::weak_ptr<CityGridManager> manager)
    : m_SquareSize(std::max(0, squareSize)), m_Rows(m_SquareSize), m_Cols(m_SquareSize), m_Manager(std::move(manager)) {
    m_Field.assign(static_cast<std::size_t>(m_Rows) * m_Cols, 0);
    for (int side = 0; side < 4; ++side) m_SideDic[side].reserve(4);
    m_Roads.reserve(64);
}

void GridField::UpdateBounds(long long gridX, long long gridY, long long width, long long length) {
    const long long s = m_SquareSize;
    const long long edge = BOARD_EDGE_SIZE;
    m_MinRows = static_cast<int>(std::max(0LL, std::min<long long>(m_MinRows, gridX - edge)));
    m_MinCols = static_cast<int>(std::max(0LL, std::min<long long>(m_MinCols, gridY - edge)));
    // The upper bounds are exclusive and only grow: with size 100, x 40 and width 3 the first call
    // gives 40 + 3 + 30 = 73, and a later area nearer the origin leaves it at 73.
    m_MaxRows = static_cast<int>(std::min(s, std::max<long long>(m_MaxRows, gridX + width + edge)));
    m_MaxCols = static_cast<int>(std::min(s, std::max<long long>(m_MaxCols, gridY + length + edge)));
}

void GridField::ResetField() { std::fill(m_Field.begin(), m_Field.end(), MAX_FIELD_VALUE); }

int GridField::GetFieldValue(int i, int j) const { return Inside(i, j) ? At(i, j) : MAX_FIELD_VALUE; }

void GridField::Mark(const CityGridManager& grid, int r, int c, int d, std::vector<Vector2Int>& queue) {
    int& value = At(r, c);
    if (grid.IsFixedRoadByLocalGrid(r, c)) {
        value = 0;
    } else if (grid.IsNonRoadByLocalGrid(r, c)) {
        value = MAX_FIELD_VALUE;
    } else if (d == 0 && grid.IsFreeRoadByLocalGrid(r, c)) {
        // A free road next to connected road becomes connected itself, so 0 travels along the
        // whole chain. Without the check against 0, two linked free roads would queue each other
        // forever.
        if (value != 0) {
            value = 0;
            queue.push_back({r, c});
        }
    } else if (value == -1 || value > d + 1) {
        // Reached for the first time or by a shorter way. Free roads join the queue late with 0,
        // so a cell set to 5 earlier may drop to 1 and has to spread again.
        value = d + 1;
        queue.push_back({r, c});
    }
}

void GridField::Build() {
    auto grid = m_Manager.lock();
    if (!grid) {
        engine::Debug::LogError("GridField.Build: the field's grid is gone");
        return;
    }
    std::vector<Vector2Int> queue;
    for (int r = 0; r < m_Rows; ++r) {
        for (int c = 0; c < m_Cols; ++c) {
            if (grid->IsFixedRoadByLocalGrid(r, c)) {
                At(r, c) = 0;
                queue.push_back({r, c});
            } else if (grid->IsBuildingByLocalGrid(r, c) || grid->IsLockByLocalGrid(r, c)) {
                At(r, c) = MAX_FIELD_VALUE;
            } else {
                At(r, c) = -1;
            }
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        // Copied out, since Mark may grow the queue and move its storage.
        const auto [r, c] = queue[head];
        const int d = At(r, c);
        if (r > m_MinRows) Mark(*grid, r - 1, c, d, queue);
        if (r < m_MaxRows - 1) Mark(*grid, r + 1, c, d, queue);
        if (c > m_MinCols) Mark(*grid, r, c - 1, d, queue);
        if (c < m_MaxCols - 1) Mark(*grid, r, c + 1, d, queue);
    }
}

const std::vector<Vector2Int>* GridField::GetRoadGrids(long long gridX, long long gridY, long long width, long long length) {
    for (auto& [side, cells] : m_SideDic) cells.clear();
    m_Roads.clear();
    auto grid = m_Manager.lock();
    if (!grid) {
        engine::Debug::LogError("GridField.GetRoadGrids: the field's grid is gone");
        return &m_Roads;
    }
    // Sides come from cells next to the area; an area far outside the grid has none inside.
    const long long x0 = gridX, y0 = gridY, x1 = x0 + width, y1 = y0 + length;
    auto addRow = [&](int side, long long y) {
        if (y < 0 || y >= m_Cols) return;
        for (long long x = std::max(x0, 0LL); x < std::min<long long>(x1, m_Rows); ++x)
            m_SideDic[side].push_back({static_cast<int>(x), static_cast<int>(y)});
    };
    auto addColumn = [&](int side, long long x) {
        if (x < 0 || x >= m_Rows) return;
        for (long long y = std::max(y0, 0LL); y < std::min<long long>(y1, m_Cols); ++y)
            m_SideDic[side].push_back({static_cast<int>(x), static_cast<int>(y)});
    };
    addRow(0, y0 - 1);
    addRow(1, y1);
    addColumn(2, x0 - 1);
    addColumn(3, x1);

    int best = MAX_FIELD_VALUE;
    int side = -1;
    Vector2Int start;
    for (auto& [s, cells] : m_SideDic) {
        for (const auto& cell : cells) {
            const int v = At(cell.x, cell.y);
            // Strictly lower, so blocked cells never win and a tie stays with the side and cell
            // seen first.
            if (v >= 0 && v < best) {
                best = v;
                start = cell;
                side = s;
            }
        }
    }
    if (best == 0) return nullptr;
    // No side cell reaches a road through the field: no road can be planned.
    if (side < 0) return &m_Roads;

    const auto& sideCells = m_SideDic[side];
    for (const auto& cell : sideCells) {
        const int v = At(cell.x, cell.y);
        if (!grid->IsRoadByLocalGrid(cell.x, cell.y) && v > 0 && v != MAX_FIELD_VALUE) m_Roads.push_back(cell);
    }

    const bool column = side >= 2;
    bool corner = false;
    bool appended = false;
    Vector2Int current = start;
    int c = best;
    // Each step goes to a strictly lower value and the walk ends beside a 0 cell: from 4 it visits
    // cells with 3, 2 and 1 at most. Roads on the way are walked over but not added.
    for (int step = 0; step < 801; ++step) {
        bool moved = false;
        for (const auto& dir : m_Dirs) {
            const int ni = current.x + dir.x, nj = current.y + dir.y;
            if (!Inside(ni, nj)) continue;
            const int v = At(ni, nj);
            if (v < 0 || v >= c) continue;
            if (v == 0) break;
            current = {ni, nj};
            c = v;
            moved = true;
            if (!grid->IsRoadByLocalGrid(ni, nj)) {
                if (!appended) corner = column ? ni != start.x : nj != start.y;
                appended = true;
                m_Roads.push_back(current);
            }
            break;
        }
        if (!moved) break;
    }

    // The walk left the line of the side, so only its start is kept from that side. With a side at
    // y 12, x 10 to 12, values 5, 4, 5 and a walk on to y 13, the list becomes (11,12), (11,13)
    // and onward.
    if (corner) {
        for (const auto& cell : sideCells) {
            auto it = std::find(m_Roads.begin(), m_Roads.end(), cell);
            if (it != m_Roads.end()) m_Roads.erase(it);
        }
        if (!grid->IsRoadByLocalGrid(start.x, start.y)) m_Roads.insert(m_Roads.begin(), start);
    }
    return &m_Roads;
}

void GridField::ShowDebugGrid() {
    // The labels are not drawn in this client.
}

Vector2Int GridField::GetJumpRoadGrid(Vector2Int target) const {
    const auto [x, y] = JumpRoadGrid(target.x, target.y);
    return {static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX)), static_cast<int>(std::clamp<long long>(y, INT_MIN, INT_MAX))};
}

// Follows the first lower neighbour until one is 0. Where no neighbour is lower it circles the
// same four until the check limit, then returns the neighbour in hand, which need not be a road or
// lie inside the grid.
std::array<long long, 2> GridField::JumpRoadGrid(long long x, long long y) const {
    int best = MAX_FIELD_VALUE;
    int checks = 0;
    long long cx = x, cy = y;
    for (;;) {
        for (const auto& dir : m_Dirs) {
            const long long nx = cx + dir.x, ny = cy + dir.y;
            if (checks > MAX_CHECK_COUNT) return {nx, ny};
            ++checks;
            if (!Inside(nx, ny)) continue;
            const int v = At(static_cast<int>(nx), static_cast<int>(ny));
            if (v >= 0 && v < best) {
                if (v == 0) return {nx, ny};
                cx = nx;
                cy = ny;
                best = v;
                break;
            }
        }
    }
}

}  // namespace CV::Grid
