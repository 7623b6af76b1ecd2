/*
 * Turns a parent chain of search nodes into timed segments, then places a transform on them.
 * Movement runs from the given node towards the chain's root. The constructor copies the nodes
 * under the search lock, so the path no longer needs the store afterwards, but cell positions are
 * still looked up in the home-scene grid on each call.
 */
#include "worldmap/pathfinding/MovePath.h"

#include <mutex>

#include "engine/core/Transform.h"
#include "worldmap/pathfinding/AStarPathFinding.h"
#include "worldmap/pathfinding/AstarUtility.h"
#include "worldmap/pathfinding/PointManager.h"

namespace CV::PathFinding {

using engine::Vector3;

MovePoint::MovePoint(const Point& point_, const Point& lastPoint_, double speed, double intoStartPointTime)
    : point(point_), lastPoint(lastPoint_), distance(point_.Distance(lastPoint_)), startTime(intoStartPointTime) {
    // Distance is measured in cells, so speed is cells per time unit: 10 cells at speed 5 take 2.
    totalTime = distance / speed;
    endPointTime = startTime + totalTime;
}

Vector3 MovePoint::GetNowPosition(double nowTime) const {
    const Vector3 a = point.GetPoisition();
    const Vector3 b = lastPoint.GetPoisition();
    // The weight of the segment's start, 1 on entry and 0 at the end: startTime 2, totalTime 4 and
    // time 3 give 0.75. Height is not blended but taken from the end cell.
    const float f = static_cast<float>(1.0 - (nowTime - startTime) / totalTime);
    return {b.x + (a.x - b.x) * f, b.y, b.z + (a.z - b.z) * f};
}

MovePath::MovePath(const Point& linkStartPoint, double speed, double startTime) : Speed(speed), StartTime(startTime) {
    {
        std::lock_guard lock(AStarPathFinding::Lock());
        auto& store = PointManager::Instance();
        Point current = linkStartPoint;
        double t = StartTime;
        // A node of an earlier search may lead into the nodes of a later one: the chain stops
        // at a slot this search does not hold, and at the store's size.
        for (int steps = store.SlotCount(); current.HasParent() && steps > 0; --steps) {
            // Live and not ParentPoint, which would take the search lock already held here;
            // std::mutex is not recursive.
            const auto live = store.Live(current.mParentSlot);
            if (!live) break;
            const Point parent = *live;
            PointList.emplace_back(current, parent, Speed, t);
            t = PointList.back().endPointTime;
            current = parent;
        }
    }
    if (PointList.empty()) {
        MovePoint still(linkStartPoint, linkStartPoint, Speed, StartTime);
        // Set by hand because a speed of 0 would have made 0 / 0. This one segment keeps PointList
        // non-empty, which the front() and back() calls rely on.
        still.distance = 0;
        still.totalTime = 0;
        still.endPointTime = StartTime;
        PointList.push_back(still);
    }
    EndTime = PointList.back().endPointTime;
}

Vector3 MovePath::GetCurrTimePos(engine::Transform& trans, float currTime) const {
    const double time = currTime;
    if (time <= StartTime) {
        const Vector3 at = PointList.front().point.GetPoisition();
        trans.set_position(at);
        trans.LookAt(PointList.front().lastPoint.GetPoisition());
        return at;
    }
    // Past the end there is no LookAt, so the object keeps the facing it already had.
    if (time > EndTime) {
        const Vector3 at = PointList.back().lastPoint.GetPoisition();
        trans.set_position(at);
        return at;
    }
    for (const auto& segment : PointList) {
        if (!segment.IsInSection(time)) continue;
        const Vector3 at = segment.GetNowPosition(time);
        trans.set_position(at);
        trans.LookAt(segment.lastPoint.GetPoisition());
        return at;
    }
    return {};
}

Vector3 MovePath::GetEndPoint() const { return PointList.back().lastPoint.GetPoisition(); }

}  // namespace CV::PathFinding
