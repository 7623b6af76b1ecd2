#pragma once
// A found path as movement over time: straight segments from cell to cell at a constant
// speed, and the placing of an object on them for a given time.
#include <vector>

#include "engine/core/math/Vector3.h"
#include "worldmap/pathfinding/Point.h"

namespace engine {
class Transform;
}

namespace CV::PathFinding {

struct MovePoint {
    Point point;
    double totalTime = 0;
    Point lastPoint;
    float distance = 0;
    double endPointTime = 0;
    double startTime = 0;

    MovePoint(const Point& point, const Point& lastPoint, double speed, double intoStartPointTime);
    bool IsInSection(double time) const { return startTime < time && time <= endPointTime; }
    engine::Vector3 GetNowPosition(double nowTime) const;
};

class MovePath {
public:
    // Reads the finder's node store under its lock: build it before the next search starts.
    MovePath(const Point& linkStartPoint, double speed, double startTime);

    engine::Vector3 GetCurrTimePos(engine::Transform& trans, float currTime) const;
    engine::Vector3 GetEndPoint() const;

    std::vector<MovePoint> PointList;
    double Speed = 0;
    double StartTime = 0;
    double EndTime = 0;
};

}  // namespace CV::PathFinding
