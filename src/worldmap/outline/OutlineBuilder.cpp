/*
 * Builds outlines by corner parity instead of walking edges. Build marks the tiles in a grid over
 * their bounding box, flood-fills the other cells to find holes, and adds the holes to the tile
 * list so that loop 0 sees a solid shape. BorderPoints then reduces each cell list to its corners,
 * and SortDrawPoint2Line chains those corners with two LineIndex objects, one per direction. The
 * grids, scratch lists and indexes are members overwritten by each build, so one builder can't run
 * two builds at once.
 */
#include "worldmap/outline/OutlineBuilder.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/Debug.h"

namespace CV::LandMap {

using engine::Vector2Int;

namespace {
constexpr std::int32_t kTile = -1;
constexpr std::uint8_t kOdd = 1, kTouched = 2;
}  // namespace

// Since loops is emptied first, a refused box leaves it empty rather than holding the previous
// outline.
bool OutlineBuilder::Build(const std::vector<Vector2Int>& tiles, Loops& loops, const char* owner) {
    loops.clear();
    if (tiles.empty()) return true;

    m_Min = m_Max = tiles.front();
    for (const Vector2Int& t : tiles) {
        m_Min = {std::min(m_Min.x, t.x), std::min(m_Min.y, t.y)};
        m_Max = {std::max(m_Max.x, t.x), std::max(m_Max.y, t.y)};
    }
    // Widened before subtracting, because the distance between two int coordinates may not fit in
    // an int.
    const long long width = static_cast<long long>(m_Max.x) - m_Min.x + 1;
    const long long height = static_cast<long long>(m_Max.y) - m_Min.y + 1;
    if (width * height > kMaxBoxCells) {
        engine::Debug::LogError(std::string(owner) + ": the tiles span " + std::to_string(width) + " x " +
                                std::to_string(height) + " cells, more than " + std::to_string(kMaxBoxCells) +
                                "; no outline is drawn");
        return false;
    }
    m_Width = static_cast<std::size_t>(width);
    m_Height = static_cast<std::size_t>(height);
    m_Cells.assign(m_Width * m_Height, 0);
    // There is one more corner than cells in each direction. The array must be all zero before the
    // first BorderPoints call, which hands it back zeroed for the next.
    m_CornerParity.assign((m_Width + 1) * (m_Height + 1), 0);

    // The tile list, later extended by the holes so the outer border runs around them.
    m_Filled.clear();
    for (const Vector2Int& t : tiles) {
        std::int32_t& cell = m_Cells[CellIndex(t.x, t.y)];
        // A repeated tile must enter m_Filled only once: counted twice, its corners would cancel
        // out and vanish from the border.
        if (cell == kTile) continue;
        cell = kTile;
        m_Filled.push_back(t);
    }

    // Groups of the other cells, opened in scan order (the box's top row opens none); a
    // group touching the box's border is open to the outside, any other is a hole.
    int group = 0;
    for (int x = m_Min.x; x <= m_Max.x; ++x) {
        // An empty cell in the top row touches the box's border, so a group found only there would
        // be open anyway and skipping it loses no hole.
        for (int y = m_Min.y; y < m_Max.y; ++y) {
            if (m_Cells[CellIndex(x, y)] != 0) continue;
            // Open groups use up numbers too, so hole keys may have gaps. In a 3 x 3 ring without
            // its lowest corner (0, 0), that corner is group 1 and open, and the hole at (1, 1)
            // gets key 2.
            ++group;
            m_Cells[CellIndex(x, y)] = group;
            m_Stack.assign(1, Vector2Int(x, y));
            m_Group.clear();
            bool open = false;
            while (!m_Stack.empty()) {
                const Vector2Int c = m_Stack.back();
                m_Stack.pop_back();
                m_Group.push_back(c);
                open = open || c.x == m_Min.x || c.x == m_Max.x || c.y == m_Min.y || c.y == m_Max.y;
                const Vector2Int sides[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
                for (const Vector2Int& n : sides) {
                    if (n.x < m_Min.x || n.x > m_Max.x || n.y < m_Min.y || n.y > m_Max.y) continue;
                    std::int32_t& cell = m_Cells[CellIndex(n.x, n.y)];
                    if (cell != 0) continue;
                    // Marked when pushed, not when popped, so no cell gets onto the stack twice.
                    cell = group;
                    m_Stack.push_back(n);
                }
            }
            if (open) continue;
            loops[group] = m_Group;
            m_Filled.insert(m_Filled.end(), m_Group.begin(), m_Group.end());
        }
    }
    loops[0] = m_Filled;

    // Holes in ascending number, then the outer border.
    std::vector<Vector2Int> ordered;
    // Replaces a loop's cells with its ordered corners. On failure the list is emptied, so cells
    // are never left to be taken for corners.
    auto order = [&](std::vector<Vector2Int>& cells) {
        BorderPoints(cells, m_Border);
        if (SortDrawPoint2Line(m_Border, ordered)) {
            cells.swap(ordered);
            return true;
        }
        cells.clear();
        return false;
    };
    bool failed = false;
    int failedKey = 0;
    // Key 0 sorts first in the map, so starting at the second entry visits the holes alone.
    for (auto it = std::next(loops.begin()); it != loops.end() && !failed; ++it) {
        if (!order(it->second)) failed = true, failedKey = it->first;
    }
    if (!failed && !order(loops.begin()->second)) failed = true, failedKey = 0;
    if (failed) {
        // The loops after the failed one still hold cells, not corners: drop them.
        std::size_t dropped = 0;
        bool after = false;
        for (auto it = std::next(loops.begin()); it != loops.end();) {
            if (after) {
                it = loops.erase(it), ++dropped;
                continue;
            }
            // Set after the erase test, so the failed loop itself stays as an empty entry and only
            // later keys go. If loop 0 failed, no key matches and every hole is kept.
            after = it->first == failedKey;
            ++it;
        }
        // The outer border is ordered last, so after a failed hole it still holds cells.
        if (failedKey != 0) {
            loops.erase(0);
            ++dropped;
        }
        engine::Debug::LogWarning(std::string(owner) + ": the border of loop " + std::to_string(failedKey) +
                                  " could not be ordered (are the tiles in one piece?); " + std::to_string(dropped) +
                                  " loop(s) after it dropped");
    }
    return true;
}

// Keeps the corners where the border turns. A single tile keeps all four; two tiles side by side
// share two corners, each counted twice and dropped, which leaves the four of the rectangle. An
// inner bend is shared by three cells and stays.
void OutlineBuilder::BorderPoints(const std::vector<Vector2Int>& cells, std::vector<Vector2Int>& out) {
    out.clear();
    m_Touched.clear();
    const std::size_t stride = m_Width + 1;
    auto count = [&](int x, int y) {
        std::uint8_t& c = m_CornerParity[static_cast<std::size_t>(y - m_Min.y) * stride + static_cast<std::size_t>(x - m_Min.x)];
        // The touched bit lists each corner once, however often it is counted, so the second pass
        // can reset just the corners used instead of the whole grid.
        if (!(c & kTouched)) m_Touched.emplace_back(x, y);
        c = static_cast<std::uint8_t>((c ^ kOdd) | kTouched);
    };
    for (const Vector2Int& c : cells) {
        count(c.x, c.y);
        count(c.x, c.y + 1);
        count(c.x + 1, c.y);
        count(c.x + 1, c.y + 1);
    }
    for (const Vector2Int& p : m_Touched) {
        std::uint8_t& c = m_CornerParity[static_cast<std::size_t>(p.y - m_Min.y) * stride + static_cast<std::size_t>(p.x - m_Min.x)];
        if (c & kOdd) out.push_back(p);
        c = 0;
    }
}

// Works from the given points and the two line indexes only, not from the box that Build sets up.
// Each point is taken once, and both indexes must hear of it or the other direction would offer it
// again.
bool OutlineBuilder::SortDrawPoint2Line(const std::vector<Vector2Int>& points, std::vector<Vector2Int>& out) {
    out.clear();
    const std::size_t n = points.size();
    if (n == 0) return true;
    m_Vertical.Build(points, true);
    m_Horizontal.Build(points, false);
    auto take = [&](std::uint32_t i) {
        out.push_back(points[i]);
        m_Vertical.Take(i);
        m_Horizontal.Take(i);
    };
    // The vertical index sorts by x and then y, so its last entry is the starting point.
    std::uint32_t last = m_Vertical.order[n - 1];
    take(last);
    while (out.size() < n) {
        // An odd length moves along the vertical line through the last point, an even one
        // along the horizontal line.
        LineIndex& line = out.size() % 2 == 1 ? m_Vertical : m_Horizontal;
        const std::uint32_t p = line.position[last];
        const std::uint32_t start = line.lineStart[p], end = line.lineEnd[p];
        // The point at p is already taken, so these count the free points on either side of it on
        // the same line.
        const int beyond = line.Alive(p + 1, end);
        const int before = line.Alive(start, p);
        if (beyond == 0 && before == 0) {
            out.clear();
            return false;
        }
        // An odd number of points beyond means going that way and an even one going back, but
        // equal counts reverse the choice. With 1 beyond and 2 before it goes beyond, with 2 and 1
        // back, and with 1 and 1 also back.
        const bool takeBeyond = before == 0 || ((beyond % 2 == 1) != (beyond == before));
        // The chosen side has a free point, so the nearest one lies on this line and not on a
        // neighbouring one.
        const std::uint32_t q = takeBeyond ? line.NextAlive(p + 1) : line.PrevAlive(p) - 1;
        last = line.order[q];
        take(last);
    }
    return true;
}

void OutlineBuilder::LineIndex::Build(const std::vector<Vector2Int>& points, bool vertical) {
    const auto n = static_cast<std::uint32_t>(points.size());
    order.resize(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Vector2Int& pa = points[a];
        const Vector2Int& pb = points[b];
        return vertical ? (pa.x != pb.x ? pa.x < pb.x : pa.y < pb.y) : (pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x);
    });
    position.resize(n);
    lineStart.resize(n);
    lineEnd.resize(n);
    for (std::uint32_t q = 0; q < n; ++q) position[order[q]] = q;
    auto lineOf = [&](std::uint32_t q) { return vertical ? points[order[q]].x : points[order[q]].y; };
    // Points of one line are adjacent after the sort, so each run of equal coordinates becomes a
    // half-open range shared by all its positions.
    for (std::uint32_t s = 0; s < n;) {
        std::uint32_t e = s + 1;
        while (e < n && lineOf(e) == lineOf(s)) ++e;
        for (std::uint32_t q = s; q < e; ++q) lineStart[q] = s, lineEnd[q] = e;
        s = e;
    }
    counts.assign(n + 1, 0);
    // Builds the tree in one pass by adding each node to its parent, which lies its lowest set bit
    // further on. Four points give counts 1, 2, 1, 4 at indexes 1 to 4.
    for (std::uint32_t i = 1; i <= n; ++i) {
        counts[i] += 1;
        const std::uint32_t j = i + (i & (~i + 1));
        if (j <= n) counts[j] += counts[i];
    }
    // One entry more than there are points, so that next can end at n and prev can start from n.
    next.resize(n + 1);
    prev.resize(n + 1);
    std::iota(next.begin(), next.end(), 0u);
    std::iota(prev.begin(), prev.end(), 0u);
}

// Removes a point from the counts and links its position onward. With four points, taking position
// 1 lowers counts 2 and 4, so the tree reads 1, 1, 1, 3. Taking a point twice would spoil the
// counts.
void OutlineBuilder::LineIndex::Take(std::uint32_t point) {
    const std::uint32_t p = position[point];
    for (std::uint32_t i = p + 1; i < counts.size(); i += i & (~i + 1)) counts[i] -= 1;
    next[p] = p + 1;
    prev[p + 1] = p;
}

int OutlineBuilder::LineIndex::Alive(std::uint32_t from, std::uint32_t to) const {
    auto prefix = [&](std::uint32_t k) {
        int sum = 0;
        for (; k > 0; k -= k & (~k + 1)) sum += counts[k];
        return sum;
    };
    return to > from ? prefix(to) - prefix(from) : 0;
}

namespace {
// Follows links to an entry that points to itself, then points the entries passed straight at it
// so later lookups are short. It ends because next links only lead up and prev links only lead
// down.
std::uint32_t FindRoot(std::vector<std::uint32_t>& links, std::uint32_t p) {
    std::uint32_t root = p;
    while (links[root] != root) root = links[root];
    while (links[p] != root && p != root) {
        const std::uint32_t up = links[p];
        links[p] = root;
        p = up;
    }
    return root;
}
}  // namespace

std::uint32_t OutlineBuilder::LineIndex::NextAlive(std::uint32_t p) { return FindRoot(next, p); }
std::uint32_t OutlineBuilder::LineIndex::PrevAlive(std::uint32_t p) { return FindRoot(prev, p); }

}  // namespace CV::LandMap
