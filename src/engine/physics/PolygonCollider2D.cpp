/*
 * Stores closed 2D paths in local space beside a world-space copy, which is what point tests read.
 * Setters refresh the copy through SyncShape, while a move of the object reaches it at the next
 * sync. Constructors enter each collider in a shared registry that Physics2D::SyncTransforms
 * walks, and two player steps call that function when simulationMode selects them. In Script mode
 * neither step syncs.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLocal.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace {

constexpr int kMaxPaths = 4096;

// Holds plain pointers without owning them: the constructor adds a collider and the destructor
// erases it. As a function-local static, the list is built on first use.
std::vector<PolygonCollider2D*>& Registry() {
    static std::vector<PolygonCollider2D*> s_Colliders;
    return s_Colliders;
}

// The stepper's steps join the running player when the first 2D collider appears.
struct FixedStepSync {};
struct FrameSync {};

void EnsureSteps() {
    PlayerLocal<FixedStepSync>(PlayerPhase::FixedStep, "Physics2D.FixedStep", [](FixedStepSync&) {
        // The mode is tested when the step runs, not when it is registered, so a script can switch
        // modes at any time.
        if (Physics2D::simulationMode == SimulationMode2D::FixedUpdate) Physics2D::SyncTransforms();
    });
    PlayerLocal<FrameSync>(PlayerPhase::PreUpdate, "Physics2D.Update", [](FrameSync&) {
        if (Physics2D::simulationMode == SimulationMode2D::Update) Physics2D::SyncTransforms();
    });
}

bool OnSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
    // The cross product is the point's distance from the line times the edge length, so comparing
    // squares against the squared length allows about 1e-5 units whatever the length. If a equals
    // b the cross product is 0 and the bounds test below decides alone.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    float lengthSqr = (b - a).sqrMagnitude();
    if (cross * cross > 1e-10f * std::max(lengthSqr, 1e-12f)) return false;
    return p.x >= std::min(a.x, b.x) - 1e-6f && p.x <= std::max(a.x, b.x) + 1e-6f && p.y >= std::min(a.y, b.y) - 1e-6f &&
           p.y <= std::max(a.y, b.y) + 1e-6f;
}

}  // namespace

void Physics2D::SyncTransforms() {
    for (PolygonCollider2D* c : Registry()) c->SyncShape();
}

PolygonCollider2D::PolygonCollider2D() {
    Registry().push_back(this);
    EnsureSteps();
}

PolygonCollider2D::~PolygonCollider2D() { std::erase(Registry(), this); }

const std::vector<PolygonCollider2D*>& PolygonCollider2D::All() { return Registry(); }

std::string PolygonCollider2D::OwnerName() const { return gameObject() ? gameObject()->name() : name(); }

void PolygonCollider2D::OnAttached() {
    Behaviour::OnAttached();
    SyncShape();
}

void PolygonCollider2D::set_pathCount(int count) {
    if (count < 0 || count > kMaxPaths) {
        Debug::LogError(Format("{0}: path count {1} outside 0..{2}", OwnerName(), count, kMaxPaths));
        return;
    }
    m_Paths.resize(static_cast<std::size_t>(count));
    SyncShape();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) {
        Debug::LogError(Format("{0}: no path {1} (it has {2})", OwnerName(), index, pathCount()));
        return {};
    }
    return m_Paths[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, const std::vector<Vector2>& points) {
    if (index < 0 || index >= pathCount()) {
        Debug::LogError(Format("{0}: cannot set path {1} (it has {2})", OwnerName(), index, pathCount()));
        return;
    }
    m_Paths[static_cast<std::size_t>(index)] = points;
    SyncShape();
}

void PolygonCollider2D::set_points(const std::vector<Vector2>& points) {
    // SetPath would refuse index 0 on a collider without paths, so the first one is made here.
    if (m_Paths.empty()) m_Paths.resize(1);
    SetPath(0, points);
}

void PolygonCollider2D::set_offset(const Vector2& value) {
    m_Offset = value;
    SyncShape();
}

void PolygonCollider2D::SyncShape() {
    m_WorldPaths.resize(m_Paths.size());
    // Without a transform the world shape is just the local points plus the offset.
    Matrix4x4 toWorld = transform() ? transform()->localToWorldMatrix() : Matrix4x4::identity;
    for (std::size_t i = 0; i < m_Paths.size(); ++i) {
        auto& out = m_WorldPaths[i];
        out.clear();
        for (const Vector2& p : m_Paths[i]) {
            // The offset is added before the matrix, so it turns and scales with the object. With
            // offset (1, 0), scale 2 and position (5, 0), the point (0, 1) becomes (1, 1) and then
            // (7, 2).
            Vector3 w = toWorld.MultiplyPoint3x4(Vector3(p.x + m_Offset.x, p.y + m_Offset.y, 0));
            out.emplace_back(w.x, w.y);
        }
    }
}

bool PolygonCollider2D::OverlapPoint(const Vector2& point) const {
    if (!enabled() || !gameObject() || !gameObject()->activeInHierarchy()) return false;
    bool inside = false;
    for (const auto& path : m_WorldPaths) {
        std::size_t n = path.size();
        if (n < 3) continue;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2& a = path[i];
            const Vector2& b = path[j];
            if (OnSegment(point, a, b)) return true;
            // The first test holds only when the edge's ends lie on different sides of the point's
            // height, so the division never meets a zero and a shared vertex is not counted twice.
            // The flag carries over between paths: inside a square nested in another it flips
            // twice, which makes a hole.
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

}  // namespace engine
