/*
 * Builds a ribbon mesh from a list of points. Setters store a value and mark the vertices dirty,
 * and a later rebuild enters through OnPopulateMesh. GenerateMesh first has Subdivide fill a
 * static point list and the total length, then walks that list once, adding a pair of vertices per
 * kept point and two triangles per new pair. The point list is shared by the instances and
 * overwritten by the next build, so builds must not overlap.
 */
#include "render/LineAdvancedRenderer.h"

#include <cmath>
#include <limits>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "framework/utility/SetPropertyUtility.h"
#include "render/SpriteAdvancedRenderer.h"

namespace CV {

using namespace engine;
using namespace engine::render;

namespace {

// Vectors of almost no length become zero instead of being divided by a tiny number. Callers rely
// on zero meaning that there is no direction.
Vector3 NormalisedOrZero(const Vector3& v) {
    const float len = v.magnitude();
    return len > 0.00001f ? v / len : Vector3(0, 0, 0);
}

}  // namespace

std::vector<Vector3>& LineAdvancedRenderer::kVectorPos() {
    static std::vector<Vector3> s_Points;
    return s_Points;
}

void LineAdvancedRenderer::set_sprite(Sprite* value) {
    if (m_Sprite.Get() == value) return;
    m_Sprite = ObjRef<Sprite>(value);
    // The sprite also supplies the textures, so more than the vertices must be refreshed.
    SetAllDirty();
}

void LineAdvancedRenderer::set_size(const Vector2& value) {
    if (SetPropertyUtility::SetVector2(m_Size, value)) SetVerticesDirty();
}

void LineAdvancedRenderer::set_uvOffset(const Vector2& value) {
    if (SetPropertyUtility::SetVector2(m_UvOffset, value)) SetVerticesDirty();
}

void LineAdvancedRenderer::set_colorGradient(const Gradient& value) {
    if (m_ColorGradient == value) return;
    m_ColorGradient = value;
    SetVerticesDirty();
}

void LineAdvancedRenderer::set_useWorldSpace(bool value) {
    if (SetPropertyUtility::SetStruct(m_UseWorldSpace, value)) SetVerticesDirty();
}

void LineAdvancedRenderer::set_maxLengthPerVert(float value) {
    if (SetPropertyUtility::SetStruct(m_MaxLengthPerVert, value)) SetVerticesDirty();
}

// Colour and alpha live in separate key lists, so both first keys are compared and replaced. The
// lists are copies, and the gradient changes only through SetKeys.
void LineAdvancedRenderer::set_startColor(const Color& value) {
    auto colors = m_ColorGradient.colorKeys();
    auto alphas = m_ColorGradient.alphaKeys();
    const Color& first = colors.front().color;
    if (first.r == value.r && first.g == value.g && first.b == value.b && alphas.front().alpha == value.a) return;
    colors.front().color = value;
    alphas.front().alpha = value.a;
    m_ColorGradient.SetKeys(std::move(colors), std::move(alphas));
    SetVerticesDirty();
}

void LineAdvancedRenderer::set_endColor(const Color& value) {
    auto colors = m_ColorGradient.colorKeys();
    auto alphas = m_ColorGradient.alphaKeys();
    const Color& last = colors.back().color;
    if (last.r == value.r && last.g == value.g && last.b == value.b && alphas.back().alpha == value.a) return;
    colors.back().color = value;
    alphas.back().alpha = value.a;
    m_ColorGradient.SetKeys(std::move(colors), std::move(alphas));
    SetVerticesDirty();
}

Texture* LineAdvancedRenderer::mainTexture() {
    Sprite* s = m_Sprite.Get();
    return s ? s->texture() : nullptr;
}

Texture2D* LineAdvancedRenderer::associatedAlphaSplitTexture() const {
    Sprite* s = m_Sprite.Get();
    return s ? s->alphaTexture() : nullptr;
}

void LineAdvancedRenderer::UpdateMaterialPropertyBlock(MaterialPropertyBlock& block) {
    SetExternalAlpha(block, associatedAlphaSplitTexture());
}

void LineAdvancedRenderer::set_positionCount(int value) {
    if (value < 0) value = 0;
    if (value == positionCount()) return;
    // Growing adds points at the origin; shrinking drops points from the end.
    m_Positions.resize(static_cast<std::size_t>(value), Vector3(0, 0, 0));
    SetVerticesDirty();
}

void LineAdvancedRenderer::SetPositions(const std::vector<Vector3>& points) {
    m_Positions = points;
    SetVerticesDirty();
}

void LineAdvancedRenderer::SetPosition(int index, const Vector3& point) {
    // Indices come from scripts; growing to an absurd size would exhaust memory.
    if (index < 0 || index >= VertexHelper::kMaxVertices) {
        Debug::LogFormat(LogType::Error, "LineAdvancedRenderer.SetPosition on '{0}': index {1} out of range",
                         gameObject() ? gameObject()->name() : name(), index);
        return;
    }
    // Writing past the end grows the list: with two points, index 4 gives five points, and 2 and 3
    // lie at the origin.
    if (index >= positionCount()) m_Positions.resize(static_cast<std::size_t>(index) + 1, Vector3(0, 0, 0));
    m_Positions[static_cast<std::size_t>(index)] = point;
    SetVerticesDirty();
}

Vector3 LineAdvancedRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0, 0, 0);
    return m_Positions[static_cast<std::size_t>(index)];
}

// Returns how many indices hold exactly equal points in both lists, up to the shorter length. The
// argument is compared, not filled.
int LineAdvancedRenderer::GetPositions(const std::vector<Vector3>& points) const {
    int same = 0;
    const std::size_t n = std::min(points.size(), m_Positions.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& a = points[i];
        const Vector3& b = m_Positions[i];
        if (a.x == b.x && a.y == b.y && a.z == b.z) ++same;
    }
    return same;
}

void LineAdvancedRenderer::SetNativeSize() {
    Sprite* s = m_Sprite.Get();
    if (!s) return;
    if (SetPropertyUtility::SetVector2(m_Size, Vector2(s->rect().width(), s->rect().height()))) SetVerticesDirty();
}

// World-space points are baked into local vertices, so a moved transform makes the mesh stale.
// Clearing the flag limits this to one rebuild per change.
void LineAdvancedRenderer::LateUpdate() {
    if (!m_UseWorldSpace) return;
    Transform* t = transform();
    if (t && t->hasChanged) {
        SetVerticesDirty();
        t->hasChanged = false;
    }
}

void LineAdvancedRenderer::OnPopulateMesh(VertexHelper& vh) {
    // The height must not be zero because GenerateMesh divides by it to get the texture repeat.
    if (m_Size.x != 0 && m_Size.y != 0 && m_Positions.size() >= 2)
        GenerateMesh(vh, m_UseWorldSpace);
    else
        vh.Clear();
}

// Expects at least one point. With a maximum of 100, a segment of 250 gives q = 2.5 and k = 2, so
// points lie at 0, 100, 200 and 250. A length of exactly 200 yields the end point twice, which
// GenerateMesh handles as a segment without length.
void LineAdvancedRenderer::Subdivide(int pointLimit) {
    auto& points = kVectorPos();
    points.clear();
    points.push_back(m_Positions[0]);
    m_Total = 0;
    bool cut = false;
    for (std::size_t i = 1; i < m_Positions.size() && !cut; ++i) {
        const Vector3 prev = m_Positions[i - 1];
        const Vector3 d = m_Positions[i] - prev;
        const float len = d.magnitude();
        const Vector3 dir = len > 0.00001f ? d / len : Vector3(0, 0, 0);
        const double q = static_cast<double>(len) / static_cast<double>(m_MaxLengthPerVert);
        long long k = 0;
        // A maximum of zero makes q infinite or NaN and a negative one makes it negative or zero;
        // k then stays 0 and the segment is not divided. The upper bound keeps the conversion to
        // an integer in range.
        if (std::isfinite(q) && q > 0) k = static_cast<long long>(std::min(std::floor(q), 1e15));
        for (long long j = 1; j <= k; ++j) {
            if (static_cast<int>(points.size()) >= pointLimit) {
                cut = true;
                break;
            }
            points.push_back(prev + dir * (m_MaxLengthPerVert * static_cast<float>(j)));
        }
        // The inner loop may have filled the list exactly to the limit, so there must be a check
        // before the segment's end point too.
        if (cut || static_cast<int>(points.size()) >= pointLimit) {
            cut = true;
            break;
        }
        points.push_back(m_Positions[i]);
        m_Total += len;
    }
    if (cut)
        Debug::LogFormat(LogType::Warning, "LineAdvancedRenderer on '{0}': the ribbon needs more than {1} vertices and is cut short",
                         gameObject() ? gameObject()->name() : name(), VertexHelper::kMaxVertices);
}

void LineAdvancedRenderer::GenerateMesh(VertexHelper& vh, bool worldSpace) {
    vh.Clear();
    if (m_Positions.size() < 2) return;
    // Two vertices per point: the builder's limit bounds the subdivision.
    Subdivide(VertexHelper::kMaxVertices / 2);
    const auto& pts = kVectorPos();
    const int n = static_cast<int>(pts.size());
    if (n < 2) return;

    const float h = m_Size.x / 2;
    Sprite* sprite = m_Sprite.Get();
    const Vector4 outer = sprite ? sprite->outerUV() : Vector4(0, 0, 1, 1);
    const float minU = outer.x, minV = outer.y, maxU = outer.z, maxV = outer.w;
    const float du = maxU - minU;
    const float sign = m_FlipX ? -1.0f : 1.0f;
    const auto colourOf = [this](const Color& g) { return Color32(m_Color * g); };
    const auto add = [&](const Vector3& p, Color32 c, float u, float v) {
        vh.AddVert(p, c, Vector4(u + m_UvOffset.x, v + m_UvOffset.y, 0, 0));
    };

    Transform* t = transform();
    // Vertices are stored in local space. World points go through the inverse transform, and the
    // up vector with them, so the ribbon stays oriented to the world's up axis when the object is
    // rotated.
    const Matrix4x4 M = worldSpace && t ? t->worldToLocalMatrix() : Matrix4x4::identity;
    const Vector3 up = M.MultiplyVector(Vector3(0, 1, 0));
    float u = 0, dist = 0, segU = 0;
    Vector3 N(0, 0, 0);
    bool later = false;
    // A joint needs the directions on both sides, so its pair is added one step late, when the
    // next segment with length is known. The first and last points have one neighbour and are
    // handled at index 1 and n - 1.
    for (int index = 1; index < n; ++index) {
        const Vector3 a = M.MultiplyPoint3x4(pts[static_cast<std::size_t>(index - 1)]);
        const Vector3 b = M.MultiplyPoint3x4(pts[static_cast<std::size_t>(index)]);
        const Vector3 d = b - a;
        const float s = d.magnitude();
        // A segment without length keeps the previous normal and leaves the joint pending, so
        // doubled points do not produce a false direction.
        if (s > 0) {
            // The width runs at right angles to both the segment and the up vector. A segment
            // parallel to up gets a zero normal, and the ribbon has no width there.
            const Vector3 nrm = NormalisedOrZero(Vector3::Cross(d, up));
            if (later) {
                const Vector3 m = NormalisedOrZero(N + nrm);
                const float lengths = nrm.magnitude() * m.magnitude();
                // The joint is lengthened by 1 / cos of half the turn to keep the width constant.
                // For a right angle and h = 50 that is 50 / 0.707, about 70.7. The limit of four
                // half widths applies once half the turn passes about 75.5 degrees. On a full
                // reversal the normals cancel, m is zero and both vertices fall on the point
                // itself.
                const float cosTheta = lengths < 1e-15f ? 1.0f : std::clamp(Vector3::Dot(nrm, m) / lengths, -1.0f, 1.0f);
                // Mitre limit: near a full turn 1 / cos grows without bound.
                const float k = std::min(std::fabs(cosTheta) > 0 ? h / cosTheta : std::numeric_limits<float>::infinity(),
                                         kMaxJointOffset * std::fabs(h));
                // Here segU still belongs to the segment that ends at this joint, so u must
                // advance before segU is replaced below. With no sprite, a height of 100 and
                // pieces of 100, 100 and 50, u runs 0, 1, 2, 2.5; flipped it runs 1, 0, -1, -1.5.
                u += du * segU * sign;
                // At this point dist is the length up to the joint, because the current segment is
                // added further down.
                const Color32 c = colourOf(m_ColorGradient.Evaluate(m_Total > 0 ? dist / m_Total : 0));
                add(a - m * k, c, u, maxV);
                add(a + m * k, c, u, minV);
                GenerateTriangles(vh);
            }
            segU = s / m_Size.y;
            N = nrm;
            later = false;
        }
        const Vector3 o = N * h;
        if (index == 1) {
            u = m_FlipX ? maxU : minU;
            const Color32 c = colourOf(startColor());
            add(a - o, c, u, maxV);
            add(a + o, c, u, minV);
        }
        dist += s;
        if (index == n - 1) {
            u += du * segU * sign;
            const Color32 c = colourOf(endColor());
            add(b - o, c, u, maxV);
            add(b + o, c, u, minV);
            GenerateTriangles(vh);
        } else {
            later = true;
        }
    }
}

// Joins the newest pair of vertices to the one before. With four vertices k is 2, giving 0-1-2 and
// 2-1-3; with six, k is 4, giving 2-3-4 and 4-3-5. It must run after each pair from the second on,
// or a piece of the ribbon is left out. With a single pair k is 0 and nothing is added.
void LineAdvancedRenderer::GenerateTriangles(VertexHelper& vh) {
    const int c = vh.currentVertCount();
    const int k = (c - 2) / 2 * 2;
    if (k < 2) return;
    vh.AddTriangle(k - 2, k - 1, k);
    vh.AddTriangle(k, k - 1, k + 1);
}

void LineAdvancedRenderer::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    AdvancedRenderer::Deserialize(data, resolver);
    resolver.Read(data, "m_Sprite", m_Sprite);
    serialized::Read(data, "m_Size", m_Size);
    serialized::Read(data, "m_UseWorldSpace", m_UseWorldSpace);
    serialized::Read(data, "m_MaxLengthPerVert", m_MaxLengthPerVert);
    serialized::Read(data, "m_UvOffset", m_UvOffset);
    // The current points are replaced only if the data holds an array. Entries that cannot be
    // converted are skipped, so later points move down an index.
    if (auto it = data.find("m_Positions"); it != data.end() && it->is_array()) {
        m_Positions.clear();
        for (const auto& p : *it) {
            Vector3 v;
            if (serialized::Convert(p, v)) m_Positions.push_back(v);
        }
    }
    serialized::Read(data, "m_ColorGradient", m_ColorGradient);
}

}  // namespace CV
