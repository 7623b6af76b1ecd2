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

AdvancedRenderer* FindRenderer(const Component& self, ObjRef<AdvancedRenderer>& cache) {
    if (!cache.Get()) cache = ObjRef<AdvancedRenderer>(self.GetComponent<AdvancedRenderer>());
    return cache.Get();
}

constexpr float kMinPixelsPerUnit = 0.0001f;

}  // namespace

// ---- base

AdvancedRenderer* BaseMeshEffect::renderer() const { return FindRenderer(*this, m_Renderer); }

void BaseMeshEffect::MarkRenderer() const {
    if (AdvancedRenderer* r = renderer()) r->SetVerticesDirty();
}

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

void Shadow::ApplyShadowZeroAlloc(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x, float y) const {
    const Vector2 d = DividedByPixelsPerUnit({x, y});
    if (verts.capacity() < verts.size() * 2) verts.reserve(verts.size() * 2);
    end = std::min(end, static_cast<int>(verts.size()));
    for (int i = std::max(start, 0); i < end; ++i) {
        UIVertex v = verts[static_cast<std::size_t>(i)];
        verts.push_back(v);
        v.position.x += d.x;
        v.position.y += d.y;
        Color32 c = color;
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
    if (Vector2 d = m_EffectDistance; serialized::Read(data, "m_EffectDistance", d))
        m_EffectDistance = {std::clamp(d.x, -600.0f, 600.0f), std::clamp(d.y, -600.0f, 600.0f)};
    serialized::Read(data, "m_UseGraphicAlpha", m_UseGraphicAlpha);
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
