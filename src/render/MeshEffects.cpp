/*
 * Post-processes the triangle stream of a freshly built mesh. An effect copies the stream out of
 * the VertexHelper into a pooled list, edits it, clears the helper, writes the list back and
 * releases it. Setters touch no vertices; they mark the sibling renderer's vertices dirty so that
 * a later rebuild picks up the new values. Shadow and outline lengthen the stream, while the text
 * encoding keeps its length and gives position, normal and tangent new meanings. Distances are
 * divided by a sibling pixels-per-unit component at the moment the mesh is modified.
 */
#include "render/MeshEffects.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ListPool.h"

namespace CV {

using namespace engine;
using engine::ui::UIVertex;

namespace {

// Looks the component up again whenever the cached handle reads null, so a renderer that was
// missing or has been destroyed is picked up later. Returns null if there is none, which callers
// must check.
AdvancedRenderer* FindRenderer(const Component& self, ObjRef<AdvancedRenderer>& cache) {
    if (!cache.Get()) cache = ObjRef<AdvancedRenderer>(self.GetComponent<AdvancedRenderer>());
    return cache.Get();
}

// Replaces a pixels-per-unit value that is zero, negative or NaN, because distances are divided by
// it. Smaller positive values pass unchanged.
constexpr float kMinPixelsPerUnit = 0.0001f;

}  // namespace

// ---- base

AdvancedRenderer* BaseMeshEffect::renderer() const { return FindRenderer(*this, m_Renderer); }

void BaseMeshEffect::MarkRenderer() const {
    if (AdvancedRenderer* r = renderer()) r->SetVerticesDirty();
}

// With an override of 100, a distance of (1, -1) becomes (0.01, -0.01). Without such a component
// the distance is returned as it came; a disabled PixelsPerUnitModifier reports 1 and so has no
// effect either.
Vector2 BaseMeshEffect::DividedByPixelsPerUnit(Vector2 d) const {
    if (auto* ppu = GetComponent<IPixelsPerUnitModifier>()) {
        d.x /= ppu->pixelsPerUnit();
        d.y /= ppu->pixelsPerUnit();
    }
    return d;
}

// ---- shadow

void Shadow::set_effectColor(const Color& value) {
    m_EffectColor = value;
    MarkRenderer();
}

void Shadow::set_effectDistance(Vector2 value) {
    value.x = std::clamp(value.x, -600.0f, 600.0f);
    value.y = std::clamp(value.y, -600.0f, 600.0f);
    // The comparison follows the clamp, so setting 700 when 600 is stored changes nothing. The
    // squared threshold treats moves shorter than 0.00001 as equal and saves a rebuild.
    if ((m_EffectDistance - value).sqrMagnitude() < 1e-10f) return;
    m_EffectDistance = value;
    MarkRenderer();
}

void Shadow::set_useGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    MarkRenderer();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x, float y) const {
    if (verts.capacity() < verts.size() * 2) verts.reserve(verts.size() * 2);
    ApplyShadowZeroAlloc(verts, color, start, end, x, y);
}

// Turns the vertices in [start, end) into the shadow and appends their untouched originals at the
// end. The stream is drawn in order, so the shadow has to come first to lie under the original.
// The range is cut to the list's size before the loop; vertices appended here are therefore not
// processed again.
void Shadow::ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x, float y) const {
    const Vector2 d = DividedByPixelsPerUnit({x, y});
    if (verts.capacity() < verts.size() * 2) verts.reserve(verts.size() * 2);
    end = std::min(end, static_cast<int>(verts.size()));
    for (int i = std::max(start, 0); i < end; ++i) {
        // A copy, not a reference: push_back may move the storage, and slot i must keep its
        // original colour until the alpha below has been read.
        UIVertex v = verts[static_cast<std::size_t>(i)];
        verts.push_back(v);
        v.position.x += d.x;
        v.position.y += d.y;
        Color32 c = color;
        // Scales the shadow's alpha by the vertex's own, so faded graphics cast fainter shadows:
        // 128 * 128 / 255 gives 64. The product is computed as int and does not overflow the byte.
        if (m_UseGraphicAlpha) c.a = static_cast<std::uint8_t>(c.a * verts[static_cast<std::size_t>(i)].color.a / 255);
        v.color = c;
        verts[static_cast<std::size_t>(i)] = v;
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    auto& list = ListPool<UIVertex>::Get();
    vh.GetUIVertexStream(list);
    ApplyShadow(list, Color32(m_EffectColor), 0, static_cast<int>(list.size()), m_EffectDistance.x, m_EffectDistance.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
    ListPool<UIVertex>::Release(list);
}

void Shadow::Deserialize(const nlohmann::json& data, const content::TemplateResolver& /*resolver*/) {
    serialized::Read(data, "m_EffectColor", m_EffectColor);
    // Reads into a copy and applies the setter's limits, since loading bypasses the setter. The
    // current distance stays if the read fails.
    if (Vector2 d = m_EffectDistance; serialized::Read(data, "m_EffectDistance", d))
        m_EffectDistance = {std::clamp(d.x, -600.0f, 600.0f), std::clamp(d.y, -600.0f, 600.0f)};
    serialized::Read(data, "m_UseGraphicAlpha", m_UseGraphicAlpha);
}

// ---- text outline encoding

void TextMeshModifier::set_distance(const Vector2& value) {
    m_Distance = value;
    MarkRenderer();
}

void TextMeshModifier::set_color(const Color& value) {
    m_Color = value;
    MarkRenderer();
}

Vector2 TextMeshModifier::Min(const Vector2& a, const Vector2& b, const Vector2& c) { return {Min(a.x, b.x, c.x), Min(a.y, b.y, c.y)}; }
Vector2 TextMeshModifier::Max(const Vector2& a, const Vector2& b, const Vector2& c) { return {Max(a.x, b.x, c.x), Max(a.y, b.y, c.y)}; }
float TextMeshModifier::Min(float a, float b, float c) { return std::min(a, std::min(b, c)); }
float TextMeshModifier::Max(float a, float b, float c) { return std::max(a, std::max(b, c)); }

void TextMeshModifier::OnEnable() {
    BaseMeshEffect::OnEnable();
    if (AdvancedRenderer* r = renderer()) r->set_material(m_Material.Get());
}

void TextMeshModifier::OnDisable() {
    BaseMeshEffect::OnDisable();
    if (AdvancedRenderer* r = renderer()) r->set_material(nullptr);
}

float TextMeshModifier::OutlineAlpha() {
    AdvancedRenderer* r = renderer();
    return m_Color.a * (r ? r->color().a : 1.0f);
}

void TextMeshModifier::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    const Vector2 d = DividedByPixelsPerUnit(m_Distance);
    const float alpha = OutlineAlpha();
    auto& list = ListPool<UIVertex>::Get();
    vh.GetUIVertexStream(list);
    // Works on whole triangles. The two halves of an upright rectangular quad share its bounding
    // box, so both find the same centre and their common corners move alike.
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        UIVertex* t = &list[i];
        const Vector2 p0(t[0].position.x, t[0].position.y), p1(t[1].position.x, t[1].position.y), p2(t[2].position.x, t[2].position.y);
        const Vector2 lo = Min(p0, p1, p2), hi = Max(p0, p1, p2);
        const float cx = (lo.x + hi.x) * 0.5f, cy = (lo.y + hi.y) * 0.5f;
        const Vector2 u0(t[0].uv0.x, t[0].uv0.y), u1(t[1].uv0.x, t[1].uv0.y), u2(t[2].uv0.x, t[2].uv0.y);
        const Vector2 uvMin = Min(u0, u1, u2), uvMax = Max(u0, u1, u2);
        for (int k = 0; k < 3; ++k) {
            UIVertex& v = t[k];
            // Both coordinates are saved first, because position.y is overwritten with the alpha
            // before the layout y is needed for z.
            const float x = v.position.x, y = v.position.y;
            // Pushes the vertex away from the centre: with corners at x = 0 and 10 and d.x = 1 the
            // centre is 5, and they move to -1 and 11. A vertex exactly on the centre goes to the
            // lower side.
            v.position.x = x > cx ? x + d.x : x - d.x;
            v.position.y = alpha;
            v.position.z = y > cy ? y + d.y : y - d.y;
            v.normal = Vector3(m_Color.r, m_Color.g, m_Color.b);
            v.tangent = Vector4(uvMin.x, uvMin.y, uvMax.x, uvMax.y);
            v.uv1 = Vector4(0, 0, 0, 0);
        }
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
    ListPool<UIVertex>::Release(list);
}

// Refreshes the alpha of vertices that ModifyMesh has already encoded. Running ModifyMesh on them
// again would grow the glyphs a second time and take the stored alpha for the layout y. The
// outline colour in the normal stays as it was.
void TextMeshModifier::ModifyColor(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    const float alpha = OutlineAlpha();
    auto& list = ListPool<UIVertex>::Get();
    vh.GetUIVertexStream(list);
    for (UIVertex& v : list) v.position.y = alpha;
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
    ListPool<UIVertex>::Release(list);
}

void TextMeshModifier::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    serialized::Read(data, "m_Distance", m_Distance);
    serialized::Read(data, "m_Color", m_Color);
    resolver.Read(data, "m_Material", m_Material);
}

// ---- outline

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    auto& list = ListPool<UIVertex>::Get();
    vh.GetUIVertexStream(list);
    if (list.capacity() < list.size() * 5) list.reserve(list.size() * 5);
    const Color32 c(m_EffectColor);
    const float x = m_EffectDistance.x, y = m_EffectDistance.y;
    const int n0 = static_cast<int>(list.size());
    // Each pass leaves the originals at the tail, and the next pass takes just that tail as its
    // range. For 6 vertices the ranges are [0, 6), [6, 12), [12, 18) and [18, 24), which ends with
    // 30 vertices: four coloured copies, then the original on top. Using the whole list as the
    // range would shift earlier copies too.
    ApplyShadowZeroAlloc(list, c, 0, n0, x, y);
    const int n1 = static_cast<int>(list.size());
    ApplyShadowZeroAlloc(list, c, n0, n1, x, -y);
    const int n2 = static_cast<int>(list.size());
    ApplyShadowZeroAlloc(list, c, n1, n2, -x, y);
    const int n3 = static_cast<int>(list.size());
    ApplyShadowZeroAlloc(list, c, n2, n3, -x, -y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
    ListPool<UIVertex>::Release(list);
}

// ---- pixels per unit

AdvancedRenderer* PixelsPerUnitModifier::renderer() const { return FindRenderer(*this, m_Renderer); }

void PixelsPerUnitModifier::MarkRenderer() const {
    if (AdvancedRenderer* r = renderer()) r->SetVerticesDirty();
}

float PixelsPerUnitModifier::pixelsPerUnit() const { return isActiveAndEnabled() ? m_PixelsPerUnit : 1.0f; }

void PixelsPerUnitModifier::set_pixelsPerUnit(float value) {
    // Written as a negated test so that NaN, which fails every comparison, is replaced as well.
    if (!(value > 0)) value = kMinPixelsPerUnit;
    if (value == m_PixelsPerUnit) return;
    m_PixelsPerUnit = value;
    MarkRenderer();
}

void PixelsPerUnitModifier::Deserialize(const nlohmann::json& data, const content::TemplateResolver& /*resolver*/) {
    if (serialized::Read(data, "m_PixelsPerUnit", m_PixelsPerUnit) && !(m_PixelsPerUnit > 0))
        m_PixelsPerUnit = kMinPixelsPerUnit;
}

}  // namespace CV
