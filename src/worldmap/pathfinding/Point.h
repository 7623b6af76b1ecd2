#pragma once
// One search node. Nodes link to their parent by the parent's slot in the node store, so
// grids wider than the id's 1000-cell stride stay correct; mId keeps the scripts' id.
#include <climits>
#include <optional>

#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3.h"

namespace CV::PathFinding {

struct Point {
    static constexpr int kNoParent = INT_MIN;

    int mParentId = kNoParent;
    int mId = 0;
    int F = 0;
    int G = 0;
    int H = 0;
    int X = 0;
    int Y = 0;
    int mParentSlot = -1;  // slot of the parent in the store, -1 when none

    Point() = default;
    Point(int x, int y) : mId(CalId(x, y)), X(x), Y(y) {}
    explicit Point(engine::Vector2Int p) : Point(p.x, p.y) {}

    static int CalId(int x, int y) { return static_cast<int>(static_cast<long long>(x) * 1000 + y); }
    int GetId() const { return mId; }
    void SetParentPoint(int parentId) { mParentId = parentId; }
    bool HasParent() const { return mParentSlot >= 0; }
    std::optional<Point> ParentPoint() const;
    void CalcF() { F = G + H; }
    int CompareTo(const Point& rhs) const { return F - rhs.F; }
    bool Equals(const Point& other) const { return X == other.X && Y == other.Y; }
    float Distance(const Point& point) const;
    engine::Vector3 GetPoisition() const;
};

}  // namespace CV::PathFinding
