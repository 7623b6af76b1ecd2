#include "widgets/mesh/LineMeshModifier.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentTypes.h"
#include "engine/core/math/Mathf.h"

using engine::Mathf;
using engine::Vector3;

namespace {

// A mitre this close to a fold (the path doubling back) would be endless.
constexpr float kMinHalfSine = 1e-4f;

// The direction turned a quarter anticlockwise: d x (0, 0, -1).
Vector3 SideNormal(const Vector3& d) { return {-d.y, d.x, 0}; }

// Offset at a joint with incoming a and outgoing b (unit or zero): the mitre
// normalize(b - a) / sin(theta / 2), theta the angle between -a and b, kept on the side
// `side` (+1 left, -1 right) of the direction of travel so the strip never twists.
// Straight runs and folds take the side normal at full width.
// The unsided mitre normalize(b - a) / sin(theta / 2); zero where it has no finite value.
Vector3 Mitre(const Vector3& a, const Vector3& b) {
    if (a.magnitude() * b.magnitude() < 1e-15f) return Vector3::zero;
    const float cosTheta = std::clamp(Vector3::Dot(a * -1.0f, b), -1.0f, 1.0f);
    const float halfSine = std::sin(std::acos(cosTheta) * 0.5f);
    if (halfSine < kMinHalfSine) return Vector3::zero;
    return Vector3::Normalize(b - a) / halfSine;
}

// +1 when the mitre of a turn from a to b points left of travel, -1 when right; left when
// the joint has no mitre.
float TurnSide(const Vector3& a, const Vector3& b) {
    return Vector3::Dot(Mitre(a, b), SideNormal(a) + SideNormal(b)) < 0 ? -1.0f : 1.0f;
}

Vector3 JointNormal(const Vector3& a, const Vector3& b, float side) {
    const Vector3 mitre = Mitre(a, b);
    if (mitre.sqrMagnitude() == 0) return SideNormal(a.sqrMagnitude() > 0 ? a : b) * side;
    return TurnSide(a, b) == side ? mitre : mitre * -1.0f;
}

}  // namespace

void LineMeshModifier::set_Positions(std::vector<Vector3> positions) {
    m_Positions = std::move(positions);
    SetDirty(true);
}

void LineMeshModifier::set_Width(float width) {
    if (Mathf::Approximately(m_Width, width)) return;
    m_Width = width;
    SetDirty(false);
}

void LineMeshModifier::set_ClosePath(bool closed) {
    if (m_ClosePath == closed) return;
    m_ClosePath = closed;
    SetDirty(true);
}

engine::ui::Graphic* LineMeshModifier::Graphic() const {
    if (!m_Graphic && gameObject()) m_Graphic = gameObject()->GetComponent<engine::ui::Graphic>();
    return m_Graphic.Get();
}

void LineMeshModifier::SetDirty(bool recalculate) {
    if (recalculate) m_Dirty = true;
    if (engine::ui::Graphic* g = Graphic()) g->SetVerticesDirty();
}

void LineMeshModifier::CalculateNormals() {
    m_Dirty = false;
    const std::size_t n = m_Positions.size();
    m_CachedNormals.assign(n, Vector3::zero);
    if (n < 2) return;
    const bool closed = DrawsClosed();
    const std::size_t segments = closed ? n : n - 1;
    m_Directions.resize(segments);
    for (std::size_t j = 0; j < segments; ++j)
        m_Directions[j] = Vector3::Normalize(m_Positions[(j + 1) % n] - m_Positions[j]);
    // A segment of no length runs on in its neighbour's direction.
    for (std::size_t j = 1; j < segments; ++j)
        if (m_Directions[j].sqrMagnitude() == 0) m_Directions[j] = m_Directions[j - 1];
    for (std::size_t j = segments - 1; j-- > 0;)
        if (m_Directions[j].sqrMagnitude() == 0) m_Directions[j] = m_Directions[j + 1];

    // Every offset stays on the side of the first point's: left on an open path, the first
    // joint's side on a closed one (left when that joint has none).
    const float side = closed ? TurnSide(m_Directions[n - 1], m_Directions[0]) : 1.0f;
    for (std::size_t i = 1; i + 1 < n; ++i) m_CachedNormals[i] = JointNormal(m_Directions[i - 1], m_Directions[i], side);
    if (closed) {
        m_CachedNormals[n - 1] = JointNormal(m_Directions[n - 2], m_Directions[n - 1], side);
        m_CachedNormals[0] = JointNormal(m_Directions[n - 1], m_Directions[0], side);
    } else {
        m_CachedNormals[0] = SideNormal(m_Directions[0]) * side;
        m_CachedNormals[n - 1] = SideNormal(m_Directions[n - 2]) * side;
    }
}

void LineMeshModifier::ModifyMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    const std::size_t n = m_Positions.size();
    if (n < 2) return;
    if (m_Dirty || m_CachedNormals.size() != n) CalculateNormals();
    const float h = m_Width / 2;
    const bool closed = DrawsClosed();
    const float divisor = static_cast<float>(n - 1 + (closed ? 1 : 0));
    engine::ui::Graphic* g = Graphic();
    const engine::Color32 colour(g ? g->color() : engine::Color::white);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / divisor;
        const Vector3 offset = m_CachedNormals[i] * h;
        vh.AddVert(m_Positions[i] - offset, colour, engine::Vector4(u, 0, 0, 0));
        vh.AddVert(m_Positions[i] + offset, colour, engine::Vector4(u, 1, 0, 0));
        if (i == 0) continue;
        const int k = static_cast<int>(2 * i);
        vh.AddTriangle(k - 2, k - 1, k);
        vh.AddTriangle(k, k - 1, k + 1);
    }
    if (closed) {
        const Vector3 offset = m_CachedNormals[0] * h;
        vh.AddVert(m_Positions[0] - offset, colour, engine::Vector4(1, 0, 0, 0));
        vh.AddVert(m_Positions[0] + offset, colour, engine::Vector4(1, 1, 0, 0));
        const int k = static_cast<int>(2 * n);
        vh.AddTriangle(k - 2, k - 1, k);
        vh.AddTriangle(k, k - 1, k + 1);
    }
}

void LineMeshModifier::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    if (Read(data, "m_Positions", m_Positions)) m_Dirty = true;
    Read(data, "m_Width", m_Width);
    Read(data, "m_ClosePath", m_ClosePath);
    resolver.Read(data, "m_Graphic", m_Graphic);
}
