/*
 * Keeps a square grid of typed cells and answers questions about it: what a cell holds, whether a
 * rectangle is free, where a building fits and which roads are connected. Public positions are
 * mostly centred on the grid, while storage uses local indices from zero; adding Half() turns the
 * first into the second. Writes change the cells and tell the attached field which area changed,
 * but connection queries read the field, which BuildField rebuilds as a separate step. Grids are
 * made through Make or CreateInstance, because the field is attached after construction.
 */
#include "worldmap/grid/CityGridManager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/CollectionPool.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/math/Plane.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace CV::Grid {

using engine::Vector2Int;

namespace {
// Outside cells logged one by one per write before the rest is only counted.
constexpr long long kMaxLoggedOutsideCells = 100;

}  // namespace

// Manhattan distance from the rectangle's lower-left corner to local cell (40, 40). A corner at
// left 43, bottom 38 gives 3 + 2 = 5. The point is fixed and does not follow the grid's size.
int CityGridManager::RectInfo::Distance() const { return std::abs(left - 40) + std::abs(bottom - 40); }

// GridFiledIns is still empty here, so InitGrid resets the cells alone. Make attaches the field
// afterwards and resets it itself.
CityGridManager::CityGridManager(int squareSize, int oneGridSize, const engine::Vector3& gridOffset)
    : GridManagerBase(squareSize, static_cast<float>(oneGridSize), gridOffset) {
    InitGrid();
    SquareSizeConst = squareSize;
    OneGridSizeConst = oneGridSize;
}

// Accepts sizes from 0 to kMaxSquareSize, both included, and returns null after logging for any
// other. The field is created here, not in the constructor, because it needs the shared pointer to
// the grid, which does not exist until make_shared returns.
std::shared_ptr<CityGridManager> CityGridManager::Make(int squareSize, int oneGridSize, const engine::Vector3& gridOffset) {
    if (squareSize < 0 || squareSize > kMaxSquareSize) {
        engine::Debug::LogFormat(engine::LogType::Error, "CityGridManager: square size {0} is outside 0 to {1}", squareSize,
                                 kMaxSquareSize);
        return nullptr;
    }
    auto grid = std::make_shared<CityGridManager>(squareSize, oneGridSize, gridOffset);
    grid->GridFiledIns = std::make_shared<GridField>(squareSize, grid);
    // Nothing is connected before the first build.
    grid->GridFiledIns->ResetField();
    return grid;
}

std::map<std::string, std::shared_ptr<CityGridManager>>& CityGridManager::Instances() {
    static std::map<std::string, std::shared_ptr<CityGridManager>> s_Instances;
    return s_Instances;
}

std::shared_ptr<CityGridManager> CityGridManager::CreateInstance(const std::string& key, int squareSizeConst, int oneGridSize,
                                                                 const engine::Vector3& gridOffset) {
    auto& instances = Instances();
    // An existing key wins: the stored grid comes back and the size and offset arguments are
    // ignored, even if they differ from those it was made with.
    if (auto it = instances.find(key); it != instances.end()) return it->second;
    auto grid = Make(squareSizeConst, oneGridSize, gridOffset);
    // A failed Make is not stored, so a later call with the same key and a legal size can still
    // succeed.
    if (grid) instances.emplace(key, grid);
    return grid;
}

std::shared_ptr<CityGridManager> CityGridManager::GetInstance(const std::string& key) {
    auto& instances = Instances();
    auto it = instances.find(key);
    return it == instances.end() ? nullptr : it->second;
}

// Drops the registry's share. A caller still holding the shared pointer keeps the grid alive, but
// a later CreateInstance with this key makes a new one. An unknown key is ignored.
void CityGridManager::DestroyInstance(const std::string& key) { Instances().erase(key); }

void CityGridManager::InitGrid() {
    GridManagerBase::InitGrid();
    if (GridFiledIns) GridFiledIns->ResetField();
}

// These five queries take centred positions. The sum is done in 64 bits because a position near
// the int limit would overflow when Half() is added. With Half() at 50, cell (-50, 3) becomes
// local (0, 53).
bool CityGridManager::IsRoad(int x, int y) const { return IsRoadByLocalGrid(static_cast<long long>(x) + Half(), static_cast<long long>(y) + Half()); }
bool CityGridManager::IsBuilding(int x, int y) const { return IsBuildingByLocalGrid(static_cast<long long>(x) + Half(), static_cast<long long>(y) + Half()); }
bool CityGridManager::IsFixedRoad(int x, int y) const { return IsFixedRoadByLocalGrid(static_cast<long long>(x) + Half(), static_cast<long long>(y) + Half()); }
bool CityGridManager::IsFreeRoad(int x, int y) const { return IsFreeRoadByLocalGrid(static_cast<long long>(x) + Half(), static_cast<long long>(y) + Half()); }
bool CityGridManager::IsEmptyGrid(int x, int y) const { return IsEmptyByLocalGrid(static_cast<long long>(x) + Half(), static_cast<long long>(y) + Half()); }

// True for a cell inside the grid whose value is not 0, 2 or 3. Outside cells also give false, so
// false alone does not mean the cell is a road. The area check has to come before the narrowing
// casts.
bool CityGridManager::IsNonRoadByLocalGrid(long long i, long long j) const {
    if (!IsInArea(i, j)) return false;
    const int v = GetGridValue(static_cast<int>(i), static_cast<int>(j));
    return v != 0 && v != 2 && v != 3;
}

// A rectangle with no width or no length counts as valid wherever it lies.
bool CityGridManager::IsGridAreaValid(int x, int y, int width, int length) const {
    if (width <= 0 || length <= 0) return true;
    const long long i0 = static_cast<long long>(x) + Half(), j0 = static_cast<long long>(y) + Half();
    // Testing two opposite corners is enough for a square grid, and it rejects oversized
    // rectangles before the loops start. The far corner is inclusive: width 3 from column 5 ends
    // at 5 + 3 - 1 = 7.
    if (!IsInArea(i0, j0) || !IsInArea(i0 + width - 1, j0 + length - 1)) return false;
    for (long long i = i0; i < i0 + width; ++i)
        for (long long j = j0; j < j0 + length; ++j)
            if (!IsEmptyByLocalGrid(i, j)) return false;
    return true;
}

// Takes local indices, unlike most public queries. A field value of 0 means connected; without a
// field, or outside the grid, the answer is false.
bool CityGridManager::HasARoadToHome(int i, int j) const {
    return IsInArea(i, j) && GridFiledIns && GridFiledIns->GetFieldValue(i, j) == 0;
}

// Expects local indices and adds no Half(), while GetTargetGridAroundNoneGrid below expects
// centred ones. Looks at the four side neighbours, not the diagonals.
bool CityGridManager::TargetIsHaveAroundNoneGrid(int x, int y) const {
    const long long lx = x, ly = y;
    return IsEmptyByLocalGrid(lx + 1, ly) || IsEmptyByLocalGrid(lx, ly + 1) || IsEmptyByLocalGrid(lx - 1, ly) ||
           IsEmptyByLocalGrid(lx, ly - 1);
}

Vector2Int CityGridManager::GetTargetGridAroundNoneGrid(int x, int y) const {
    const long long lx = x, ly = y;
    // The order decides the answer when several neighbours are empty: +x, +y, -x, then -y. If none
    // is empty the result is (0, 0), which is also the position of a real cell.
    const long long around[4][2] = {{lx + 1, ly}, {lx, ly + 1}, {lx - 1, ly}, {lx, ly - 1}};
    for (const auto& p : around)
        if (IsEmptyByLocalGrid(p[0] + Half(), p[1] + Half())) return {static_cast<int>(p[0]), static_cast<int>(p[1])};
    return {0, 0};
}

// Positions past the int range are clamped to it; they lie outside every grid either way.
void CityGridManager::GridPosToLocalGridPos(int lx, int ly, int& x, int& y) const {
    x = ClampToInt(static_cast<long long>(lx) + Half());
    y = ClampToInt(static_cast<long long>(ly) + Half());
}

// The parameter names swap roles between the two conversions: here x and y are the local input,
// and lx and ly receive the centred position.
void CityGridManager::LocalGridPosToGridPos(int x, int y, int& lx, int& ly) const {
    lx = ClampToInt(static_cast<long long>(x) - Half());
    ly = ClampToInt(static_cast<long long>(y) - Half());
}

// Writes gridType into the part of the rectangle that lies on the grid and logs the cells that
// fall outside. The outside cells are logged one by one up to a shared budget, then summed up in
// one line, so a huge rectangle cannot flood the log.
void CityGridManager::SetOneGridAreaType(int gridType, int pivotX, int pivotY, int width, int length) {
    const long long s = m_SquareSize;
    const long long i0 = static_cast<long long>(pivotX) + Half(), j0 = static_cast<long long>(pivotY) + Half();
    const long long i1 = i0 + width, j1 = j0 + length;  // exclusive
    long long logged = 0;
    auto logRange = [&](long long i, long long from, long long to) {
        for (long long j = from; j < to && logged < kMaxLoggedOutsideCells; ++j, ++logged)
            engine::Debug::LogFormat(engine::LogType::Error, "SetOneGridAreaType ({0}, {1})坐标超出合法范围", i, j);
    };
    if (width > 0 && length > 0) {
        // Rows clipped to the grid. If the rectangle lies wholly above or below it, ji1 is not
        // greater than ji0 and the write loop does nothing.
        const long long ji0 = std::max(j0, 0LL), ji1 = std::min(j1, s);
        for (long long i = i0; i < i1; ++i) {
            // Once the log budget is spent only the cells inside the grid are visited.
            if (logged >= kMaxLoggedOutsideCells) {
                // Jumps over the remaining columns left of the grid, which would otherwise be
                // walked one at a time with nothing left to log. The test after it ends the loop
                // if the rectangle stops before column 0.
                if (i < 0) i = 0;
                if (i >= s || i >= i1) break;
            }
            if (i < 0 || i >= s) {
                logRange(i, j0, j1);
                continue;
            }
            // Each column splits into three runs: rows below the grid are logged, rows inside are
            // written, and rows above are logged.
            logRange(i, j0, std::min(j1, 0LL));
            for (long long j = ji0; j < ji1; ++j) SetGridValue(static_cast<int>(i), static_cast<int>(j), gridType);
            logRange(i, std::max(j0, s), j1);
        }
        const long long insideW = std::max(0LL, std::min(i1, s) - std::max(i0, 0LL));
        const long long insideL = std::max(0LL, ji1 - ji0);
        // On a 10 by 10 grid, a 4 by 3 rectangle from local (8, -1) has 12 cells. Its inside part
        // is 2 by 2, leaving 8 outside; the loop logged all 8, so no summary follows.
        const long long outside = static_cast<long long>(width) * length - insideW * insideL;
        if (outside > logged)
            engine::Debug::LogFormat(engine::LogType::Error, "SetOneGridAreaType: {0} more cells outside the grid", outside - logged);
    }
    // The field receives the unclipped rectangle in local indices, even when nothing was written.
    if (GridFiledIns) GridFiledIns->UpdateBounds(i0, j0, width, length);
}

void CityGridManager::SetGridAreasType(const std::vector<GridAreaTypeInfo>& areas) {
    // Areas are applied in list order, so where two overlap the later one decides. The field is
    // not rebuilt here; call BuildField once after the batch.
    for (const auto& a : areas) SetOneGridAreaType(a.gridType, a.x, a.y, a.width, a.length);
}

void CityGridManager::BuildField() {
    if (GridFiledIns) GridFiledIns->Build();
}

std::optional<std::vector<Vector2Int>> CityGridManager::GetRoadGrids(int gridX, int gridY, int width, int length) {
    // No field gives an empty list, while a null answer from the field becomes nullopt, so callers
    // can tell the two apart.
    if (!GridFiledIns) return std::vector<Vector2Int>{};
    const auto* roads = GridFiledIns->GetRoadGrids(static_cast<long long>(gridX) + Half(), static_cast<long long>(gridY) + Half(), width, length);
    if (!roads) return std::nullopt;
    std::vector<Vector2Int> out;
    out.reserve(roads->size());
    for (const auto& cell : *roads) out.push_back({cell.x - Half(), cell.y - Half()});
    return out;
}

// Looks for a connected road touching one side of the rectangle and stops at the first. It tries
// the left and right cell of each row, then the lower and upper cell of each column. A 2 by 1
// rectangle at local (10, 20) tests (9, 20), (12, 20), (10, 19), (10, 21), (11, 19), (11, 21);
// diagonal corners are left out. If none fits, both outputs become 1000.
void CityGridManager::GetATargetSideRoad(int gridX, int gridY, int width, int length, int& posX, int& posY) const {
    const long long i0 = static_cast<long long>(gridX) + Half(), j0 = static_cast<long long>(gridY) + Half();
    const long long s = m_SquareSize;
    auto found = [&](long long i, long long j) {
        // The 64-bit area check comes first because HasARoadToHome takes ints, and a far index
        // would be cut short by the cast.
        if (!IsInArea(i, j) || !HasARoadToHome(static_cast<int>(i), static_cast<int>(j))) return false;
        posX = static_cast<int>(i - Half());
        posY = static_cast<int>(j - Half());
        return true;
    };
    // Only rows and columns that meet the grid can hold an answer.
    for (long long j = std::max(j0, 0LL); j < std::min(j0 + length, s); ++j)
        if (found(i0 - 1, j) || found(i0 + width, j)) return;
    for (long long i = std::max(i0, 0LL); i < std::min(i0 + width, s); ++i)
        if (found(i, j0 - 1) || found(i, j0 + length)) return;
    posX = posY = 1000;
}

Vector2Int CityGridManager::GetJumpRoadGrid(int gridx, int gridy) const {
    // Without a field the position comes back unchanged.
    if (!GridFiledIns) return {gridx, gridy};
    const auto [i, j] = GridFiledIns->JumpRoadGrid(static_cast<long long>(gridx) + Half(), static_cast<long long>(gridy) + Half());
    return {ClampToInt(i - Half()), ClampToInt(j - Half())};
}

// Picks a random connected road in a rectangle whose corners are both inclusive, optionally one
// with an empty side neighbour. Reversed corners or no match give (0, 0).
Vector2Int CityGridManager::GetRandomLinkRoad(int bottomLeftX, int bottomLeftY, int topRightX, int topRightY,
                                              bool isNearbyEmptyGrid) const {
    const long long s = m_SquareSize;
    const long long left = static_cast<long long>(bottomLeftX) + Half(), bottom = static_cast<long long>(bottomLeftY) + Half();
    const long long right = static_cast<long long>(topRightX) + Half(), top = static_cast<long long>(topRightY) + Half();
    if (left > right || bottom > top) return {0, 0};
    // The scan starts at a random column and wraps round: with columns 10 to 14 and a start of 12,
    // the order is 12, 13, 14, 10, 11. The width is capped so that it fits in an int.
    const long long a = left + RandomRange(0, static_cast<int>(std::min<long long>(right - left + 1, 1LL << 30)));
    std::vector<Vector2Int> candidates;
    auto scanColumn = [&](long long i) {
        for (long long j = std::max(bottom, 0LL); j <= std::min(top, s - 1); ++j) {
            if (IsRoadByLocalGrid(i, j) && HasARoadToHome(static_cast<int>(i), static_cast<int>(j)) &&
                (!isNearbyEmptyGrid || TargetIsHaveAroundNoneGrid(static_cast<int>(i), static_cast<int>(j))))
                candidates.push_back({static_cast<int>(i), static_cast<int>(j)});
        }
        // Scanning ends after the column that brings the count above five. That column is still
        // read to its end, so 4 candidates followed by a column of 3 leave 7 to choose from.
        return candidates.size() > 5;
    };
    bool done = false;
    for (long long i = std::max(a, 0LL); i <= std::min(right, s - 1) && !done; ++i) done = scanColumn(i);
    for (long long i = std::max(left, 0LL); i <= std::min(a - 1, s - 1) && !done; ++i) done = scanColumn(i);
    if (candidates.empty()) return {0, 0};
    const auto& pick = candidates[static_cast<std::size_t>(RandomRange(0, static_cast<int>(candidates.size())))];
    return {pick.x - Half(), pick.y - Half()};
}

// Writes x and y even when it returns false, so a search should pass temporaries, as
// FindNearValidAreaGrid does.
bool CityGridManager::CheckAndGetValidAreaGrid(int localX, int localY, int width, int length, int& x, int& y) const {
    LocalGridPosToGridPos(localX, localY, x, y);
    return IsGridAreaValid(x, y, width, length);
}

// Searches outward in square rings for the closest spot where the rectangle fits with its
// lower-left cell there. On failure x and y keep the start position.
bool CityGridManager::FindNearValidAreaGrid(int startX, int starY, int width, int length, int& x, int& y) const {
    x = startX;
    y = starY;
    if (IsGridAreaValid(startX, starY, width, length)) return true;
    const auto began = std::chrono::steady_clock::now();
    // The rings reach S + 1 cells out; from a start farther off than that none meets the grid.
    const long long reach = 2LL * m_SquareSize + 2;
    // Compared in 64 bits so that the absolute value of the smallest int is defined. For a size of
    // 100, reach is 202 and at most 101 rings are walked.
    const int rings = std::abs(static_cast<long long>(startX)) > reach || std::abs(static_cast<long long>(starY)) > reach ? 0 : m_SquareSize + 1;
    int cx = 0, cy = 0;
    GridPosToLocalGridPos(startX, starY, cx, cy);
    auto& tried = engine::HashSetPool<long long>::Get();
    bool found = false;
    for (int r = 1; r <= rings && !found; ++r) {
        tried.clear();
        for (int k = 0; k <= 2 * r && !found; ++k) {
            // Offsets run 0, -1, 1, -2, 2 and so on up to r, so each side is tried from its middle
            // towards its corners.
            const int d = k == 0 ? 0 : (k % 2 == 1 ? -(k + 1) / 2 : k / 2);
            const int tests[4][2] = {{cx - r, cy + d}, {cx + r, cy + d}, {cx + d, cy + r}, {cx + d, cy - r}};
            for (const auto& t : tests) {
                // Column in the high half, row in the low half. The row is made unsigned first,
                // since a negative one would otherwise spread its sign bits over the column.
                const long long key = (static_cast<long long>(t[0]) << 32) ^ static_cast<unsigned>(t[1]);
                // Corners belong to two sides and come up twice: ring 1 makes 12 tests for 8
                // cells. Rings share no cells, so the set can be cleared for each.
                if (tried.contains(key)) continue;
                int gx = 0, gy = 0;
                if (CheckAndGetValidAreaGrid(t[0], t[1], width, length, gx, gy)) {
                    x = gx;
                    y = gy;
                    found = true;
                    break;
                }
                tried.insert(key);
            }
        }
    }
    // The loops end through found instead of returning, so the borrowed set is handed back on
    // every path that took it.
    engine::HashSetPool<long long>::Release(tried);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    engine::Debug::LogFormat(engine::LogType::Log, "FindNearValidAreaGrid cost: {0}ms", static_cast<long long>(ms));
    return found;
}

// Lists empty rectangles at least as large as asked, in local indices with inclusive edges. The
// returned reference is to a member that the next call overwrites and the buildable queries sort
// in place.
const std::vector<CityGridManager::RectInfo>& CityGridManager::FindRects(int width, int height) {
    results.clear();
    // Columns and rows past the grid are never empty, so they add no rectangle.
    const int n = std::clamp(SquareSizeConst, 0, m_SquareSize);
    heights.assign(static_cast<std::size_t>(n), 0);
    std::vector<int> stack, prev(n), next(n);
    for (int bottom = n - 1; bottom >= 0; --bottom) {
        // Going down from the top row, heights[i] counts the unbroken empty cells from this row
        // upwards; an occupied cell resets it to 0.
        for (int i = 0; i < n; ++i) heights[i] = IsEmptyByLocalGrid(i, bottom) ? heights[i] + 1 : 0;
        stack.clear();
        std::fill(next.begin(), next.end(), n);
        for (int i = 0; i < n; ++i) {
            // The stack holds columns of rising height. A column is closed by the first one to its
            // right that is no taller, and prev is the nearest strictly lower one to its left. For
            // heights 1, 2, 2 the last column spans columns 1 to 2, the middle one just itself,
            // and the first all three.
            while (!stack.empty() && heights[stack.back()] >= heights[i]) {
                next[stack.back()] = i;
                stack.pop_back();
            }
            prev[i] = stack.empty() ? -1 : stack.back();
            stack.push_back(i);
        }
        for (int i = 0; i < n; ++i) {
            if (next[i] - prev[i] - 1 >= width && heights[i] >= height)
                results.push_back({prev[i] + 1, next[i] - 1, bottom, bottom + heights[i] - 1});
        }
    }
    return results;
}

Vector2Int CityGridManager::GetBuildableGrid(int width, int length) {
    FindRects(width, length);
    if (results.empty()) return {10000, 10000};
    // The front after sorting is the choice. The sort is stable, so rectangles that compare equal
    // keep the order FindRects gave them, which lists higher bottom rows first. With nothing found
    // the result is (10000, 10000).
    std::stable_sort(results.begin(), results.end(), [](const RectInfo& a, const RectInfo& b) { return a.CompareTo(b) < 0; });
    return {results.front().left - Half(), results.front().bottom - Half()};
}

Vector2Int CityGridManager::GetRandomBuildableGrid(int width, int length) {
    FindRects(width, length);
    if (results.empty()) return {10000, 10000};
    std::stable_sort(results.begin(), results.end(), [](const RectInfo& a, const RectInfo& b) { return a.CompareTo(b) < 0; });
    // The draw is over rectangles, not corners, and several rectangles may share one lower-left
    // corner.
    const auto& pick = results[static_cast<std::size_t>(RandomRange(0, static_cast<int>(results.size())))];
    return {pick.left - Half(), pick.bottom - Half()};
}

// Casts a ray from the main camera onto the horizontal plane through the world origin and turns
// the hit into a cell. On failure position is (0, 0), so the return value must be checked.
bool CityGridManager::TryGetGridByScreenPoint(const engine::Vector3& screenPoint, Vector2Int& position) const {
    position = {0, 0};
    const engine::render::Camera* camera = engine::render::Camera::main();
    if (!camera || OneGridSizeConst == 0) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    float enter = 0;
    if (!engine::Plane(engine::Vector3::up, engine::Vector3::zero).Raycast(ray, enter)) return false;
    const engine::Vector3 p = ray.GetPoint(enter);
    const double cell = OneGridSizeConst;
    // Floor, not truncation, keeps cells even across zero: with a cell of 2 and no offset, x = 3
    // gives 1 and x = -1 gives -1, where a cast would give 0.
    const double gx = std::floor((p.x - m_GridOffset.x) / cell), gy = std::floor((p.z - m_GridOffset.z) / cell);
    // A hit near the horizon lies too far off for a cell index.
    if (!(std::abs(gx) < 2e9) || !(std::abs(gy) < 2e9)) return false;
    position = {static_cast<int>(gx), static_cast<int>(gy)};
    return true;
}

bool CityGridManager::TryGetCursorGrid(Vector2Int& position) const {
    const engine::Vector2 pointer = engine::Input::mousePosition();
    return TryGetGridByScreenPoint({pointer.x, pointer.y, 0}, position);
}

bool CityGridManager::TryGetCenterViewGrid(Vector2Int& position) const {
    return TryGetGridByScreenPoint({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0}, position);
}

void CityGridManager::ShowDebugGrid() {
    // Labels sit on local cells but show centred positions. A grid of size 100 makes 10,000 texts.
    for (int i = 0; i < m_SquareSize; ++i)
        for (int j = 0; j < m_SquareSize; ++j) SetText(i, j, std::to_string(i - Half()) + "," + std::to_string(j - Half()), engine::Color::black);
}

int CityGridManager::ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

int CityGridManager::RandomRange(int min, int max) {
    // An empty range yields min, not an error. For an index that would still be 0, so callers
    // check for an empty list before drawing.
    if (max <= min) return min;
    return engine::Random::Range(min, max);
}

}  // namespace CV::Grid
