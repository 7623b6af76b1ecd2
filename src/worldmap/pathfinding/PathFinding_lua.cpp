// The scripts' face of the path finder. Out parameters come back as extra results.
#include "worldmap/pathfinding/PathFinding_lua.h"

#include <tuple>

#include "engine/lua/Env.h"
#include "worldmap/pathfinding/AStarPathFinding.h"

namespace CV::PathFinding {

namespace {

using engine::Vector2Int;
using engine::lua::Env;
using A = AStarPathFinding;
using RP = AStarPathFinding::ResultPoint;

}  // namespace

// Scripts see seven fields of Point, and the parent slot is not among them. A Point built by a
// script therefore has no parent to follow, even when it sets mParentId, because HasParent reads
// the slot. Setting G or H does not recompute F either.
void BindPathFindingLua(Env& env) {
    env.Value<Point>("CV.PathFinding.Point")
        .Constructor([](int x, int y) { return Point(x, y); })
        .Field("mParentId", &Point::mParentId)
        .Field("mId", &Point::mId)
        .Field("F", &Point::F)
        .Field("G", &Point::G)
        .Field("H", &Point::H)
        .Field("X", &Point::X)
        .Field("Y", &Point::Y);
    env.Value<RP>("CV.PathFinding.AStarPathFinding.ResultPoint")
        .Constructor([](int x, int y) { return RP(x, y); })
        .Field("x", &RP::x)
        .Field("y", &RP::y);

    // Constructing from a script gives a finder of its own, Instance the shared one;
    // shared_from_this needs that instance to be held by a shared_ptr. Where a name has two
    // overloads a lambda picks one, since a bare member pointer would be ambiguous. Mind the
    // argument order: FindPath takes the start first, the GoTo and CanTo calls take the target
    // first.
    env.Class<A>("CV.PathFinding.AStarPathFinding")
        .Constructor([] { return A::Create(); })
        .StaticProperty("Instance", [] { return A::Instance().shared_from_this(); })
        .StaticProperty("initialized", [] { return A::initialized(); })
        .Function("UnInitialize", [] { A::UnInitialize(); })
        .Method("Initialize", [](A& a) { a.Initialize(); })
        .Method("Clear", [](A& a) { a.Clear(); })
        .Property("MazeArray", [](const A& a) { return a.MazeArray(); },
                  [](A& a, std::shared_ptr<Grid::CityGridManager> grid) { a.set_MazeArray(std::move(grid)); })
        .Method("GetSurrroundPoints", &A::GetSurrroundPoints)
        .Method("CanArrive", &A::CanArrive)
        .Function("FindPath", [](const Vector2Int& s, const Vector2Int& e, bool ignore, int id) { return A::FindPath(s, e, ignore, id); })
        .Method("GoToTargetPosAsync", [](A& a, int tx, int ty, int sx, int sy) { return a.GoToTargetPosAsync(tx, ty, sx, sy); })
        .Method("GoToTargetPosAsync", [](A& a, const Vector2Int& t, const Vector2Int& s) { return a.GoToTargetPosAsync(t, s); })
        .Method("GoToTargetPosSync", &A::GoToTargetPosSync)
        .Method("CanToTargetPosSync",
                [](A& a, int tx, int ty, int sx, int sy) {
                    // The reference parameter becomes the second result, so scripts receive
                    // reached, then count.
                    int count = 0;
                    const bool reached = a.CanToTargetPosSync(tx, ty, sx, sy, count);
                    return std::make_tuple(reached, count);
                })
        .Function("GetResult", [](int id) {
            // The list may be absent, so the flag travels beside it as a second result.
            bool valid = false;
            auto result = A::GetResult(id, valid);
            return std::make_tuple(result, valid);
        });
}

}  // namespace CV::PathFinding
