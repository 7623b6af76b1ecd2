#pragma once
// A 2D collider made of closed paths of local points. Its world shape is computed when a path
// or the offset is set and when the 2D stepper syncs transforms, so an object that moved keeps
// its old shape until then.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"

namespace engine {

class PolygonCollider2D : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.PolygonCollider2D")
    PolygonCollider2D();
    ~PolygonCollider2D() override;

    int pathCount() const { return static_cast<int>(m_Paths.size()); }
    // New paths start empty; extra ones are dropped.
    void set_pathCount(int count);
    // A copy of the path; an index out of range logs an error and gives no points.
    std::vector<Vector2> GetPath(int index) const;
    // An index out of range logs an error and changes nothing.
    void SetPath(int index, const std::vector<Vector2>& points);
    // Path 0.
    std::vector<Vector2> points() const { return m_Paths.empty() ? std::vector<Vector2>{} : m_Paths[0]; }
    void set_points(const std::vector<Vector2>& points);

    Vector2 offset() const { return m_Offset; }
    void set_offset(const Vector2& value);

    // Whether the world point lies inside the shape (even-odd over all paths, edges included).
    // Paths of fewer than three points contain nothing; a disabled collider contains nothing.
    bool OverlapPoint(const Vector2& worldPoint) const;

    // Recomputes the world shape from the object's pose now.
    void SyncShape();

    static const std::vector<PolygonCollider2D*>& All();

protected:
    void OnAttached() override;

private:
    std::string OwnerName() const;

    std::vector<std::vector<Vector2>> m_Paths;
    std::vector<std::vector<Vector2>> m_WorldPaths;
    Vector2 m_Offset = Vector2::zero;
};

}  // namespace engine
