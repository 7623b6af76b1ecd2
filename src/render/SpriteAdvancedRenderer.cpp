/*
 * Builds the mesh of a sprite in the local xz plane, either from the sprite's own triangles or as
 * a grid of nine slices that can be cut off at a fill amount. OnPopulateMesh rejects empty sizes
 * and sprites first, and the generators rely on that for their divisions and sprite access. The
 * sliced paths first fill the static scratch stops, optionally trim them, and then turn them into
 * quads. Setters store a value and request a rebuild if it changed. The last class adds a one-time
 * setup that switches off shadows and probes.
 */
#include "render/SpriteAdvancedRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Shader.h"
#include "framework/utility/SetPropertyUtility.h"

ENGINE_ENUM_NAMES(CV::SpriteAdvancedRenderer::RenderMode, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3},
                  {"FillWithSlice", 4});

namespace CV {

using namespace engine;
using namespace engine::render;

// The column and row stops of the slice grid, shared by all instances. They are valid just between
// PrepareSlices and AddSlices of one build, so builds must not overlap.
Vector2 SpriteAdvancedRenderer::s_VertScratch[4];
Vector2 SpriteAdvancedRenderer::s_UVScratch[4];

void SetExternalAlpha(MaterialPropertyBlock& block, Texture2D* alpha) {
    static const int kAlphaTexId = Shader::PropertyToID("_AlphaTex");
    static const int kExternalAlphaId = Shader::PropertyToID("_EnableExternalAlpha");
    // Without an alpha texture the block is left untouched; an enable flag already set in it is
    // not reset here.
    if (!alpha) return;
    block.SetTexture(kAlphaTexId, alpha);
    block.SetFloat(kExternalAlphaId, 1);
}

void SpriteAdvancedRenderer::set_sprite(Sprite* value) {
    if (m_Sprite.Get() == value) return;
    m_Sprite = ObjRef<Sprite>(value);
    // The sprite determines the texture as well as the vertices, so more than the vertices is
    // marked dirty.
    SetAllDirty();
}

void SpriteAdvancedRenderer::set_renderMode(RenderMode value) {
    if (SetPropertyUtility::SetStruct(m_RenderMode, value)) SetVerticesDirty();
}

void SpriteAdvancedRenderer::set_size(const Vector2& value) {
    if (SetPropertyUtility::SetVector2(m_Size, value)) SetVerticesDirty();
}

void SpriteAdvancedRenderer::set_preserveAspect(bool value) {
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value)) SetVerticesDirty();
}

void SpriteAdvancedRenderer::set_fillAmount(float value) {
    // NaN needs its own test: clamp would let it through, and as it never equals itself, every
    // later set would count as a change.
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (!SetPropertyUtility::SetStruct(m_FillAmount, value)) return;
    MeshRenderer* r = meshRenderer();
    if (!r) return;
    // An amount of 0 hides the renderer in any render mode and skips the rebuild. Raising it again
    // enables the renderer first, so the check below then requests the mesh.
    r->set_enabled(m_FillAmount != 0);
    if (r->enabled()) SetVerticesDirty();
}

Texture* SpriteAdvancedRenderer::mainTexture() {
    Sprite* s = m_Sprite.Get();
    return s ? s->texture() : nullptr;
}

Texture2D* SpriteAdvancedRenderer::associatedAlphaSplitTexture() const {
    Sprite* s = m_Sprite.Get();
    return s ? s->alphaTexture() : nullptr;
}

bool SpriteAdvancedRenderer::hasBorder() const {
    Sprite* s = m_Sprite.Get();
    if (!s) return false;
    const Vector4 b = s->border();
    return b.x != 0 || b.y != 0 || b.z != 0 || b.w != 0;
}

void SpriteAdvancedRenderer::SetNativeSize() {
    Sprite* s = m_Sprite.Get();
    if (!s) return;
    const Rect r = s->rect();
    if (SetPropertyUtility::SetVector2(m_Size, Vector2(r.width(), r.height()))) SetVerticesDirty();
}

void SpriteAdvancedRenderer::UpdateMaterialPropertyBlock(MaterialPropertyBlock& block) {
    SetExternalAlpha(block, associatedAlphaSplitTexture());
}

// Scales the sprite's vertices by size over rect. A size of 200 x 50 on a 100 x 100 rect gives
// factors 2 and 0.5; with preserveAspect both become 0.5, so the sprite fits inside the size.
// After SetNativeSize the factors are 1. The rect must not be empty, which OnPopulateMesh ensures
// for mesh builds.
std::vector<Vector2> SpriteAdvancedRenderer::GetDrawingVertices(bool preserveAspect) const {
    Sprite* s = m_Sprite.Get();
    if (!s) return {};
    std::vector<Vector2> v = s->vertices();
    const Rect rect = s->rect();
    Vector2 scale(m_Size.x / rect.width(), m_Size.y / rect.height());
    if (preserveAspect) scale.x = scale.y = std::min(scale.x, scale.y);
    for (Vector2& p : v) p = Vector2(p.x * scale.x, p.y * scale.y);
    return v;
}

// Shrinks opposite borders in proportion when they do not fit. Borders of 30 and 10 in a width of
// 20 are halved to 15 and 5 and meet without overlapping. The sum is tested against zero before it
// is used as a divisor.
Vector4 SpriteAdvancedRenderer::GetAdjustedBorders(Vector4 b, const Vector2& size) {
    const float horizontal = b.x + b.z;
    if (horizontal != 0 && size.x < horizontal) {
        const float k = size.x / horizontal;
        b.x *= k;
        b.z *= k;
    }
    const float vertical = b.y + b.w;
    if (vertical != 0 && size.y < vertical) {
        const float k = size.y / vertical;
        b.y *= k;
        b.w *= k;
    }
    return b;
}

void SpriteAdvancedRenderer::AddQuad(VertexHelper& vh, const Vector2& posMin, const Vector2& posMax, const Color32& c,
                                     const Vector2& uvMin, const Vector2& uvMax) {
    // Taken before the vertices are added, because the triangles index relative to it. Quads share
    // no vertices, since neighbouring slices are emitted independently.
    const int s = vh.currentVertCount();
    vh.AddVert(Vector3(posMin.x, 0, posMin.y), c, Vector4(uvMin.x, uvMin.y, 0, 0));
    vh.AddVert(Vector3(posMin.x, 0, posMax.y), c, Vector4(uvMin.x, uvMax.y, 0, 0));
    vh.AddVert(Vector3(posMax.x, 0, posMax.y), c, Vector4(uvMax.x, uvMax.y, 0, 0));
    vh.AddVert(Vector3(posMax.x, 0, posMin.y), c, Vector4(uvMax.x, uvMin.y, 0, 0));
    vh.AddTriangle(s, s + 1, s + 2);
    vh.AddTriangle(s + 2, s + 3, s);
}

// Flips by picking another corner's uv instead of moving vertices. The tables assume that corners
// 0 and 1, like 2 and 3, differ in x, and that 0 and 2, like 1 and 3, differ in y. With both flips
// corner 0 takes the uv of corner 3. Vertices from index 4 on keep their own uv, and an index
// beyond the list yields a default Vector2.
Vector2 SpriteAdvancedRenderer::GetUv(const std::vector<Vector2>& uv, int k) const {
    static constexpr int kBoth[4] = {3, 2, 1, 0};
    static constexpr int kX[4] = {1, 0, 3, 2};
    static constexpr int kY[4] = {2, 3, 0, 1};
    int index = k;
    if (k >= 0 && k < 4 && uv.size() >= 4) {
        if (m_FlipX && m_FlipY)
            index = kBoth[k];
        else if (m_FlipX)
            index = kX[k];
        else if (m_FlipY)
            index = kY[k];
    }
    return index >= 0 && index < static_cast<int>(uv.size()) ? uv[static_cast<std::size_t>(index)] : Vector2();
}

void SpriteAdvancedRenderer::OnPopulateMesh(VertexHelper& vh) {
    Sprite* s = m_Sprite.Get();
    // A zero size, or a sprite without area to scale by, draws nothing.
    if (m_Size.x == 0 || m_Size.y == 0 || !s || s->rect().width() <= 0 || s->rect().height() <= 0) {
        vh.Clear();
        return;
    }
    switch (m_RenderMode) {
        case RenderMode::Simple: GenerateSimpleSprite(vh, m_PreserveAspect); break;
        case RenderMode::Sliced: GenerateSlicedSprite(vh); break;
        case RenderMode::FillWithSlice: GenerateFilledSlicedSprite(vh); break;
        // Not drawn; cleared so that no earlier build shows in their place.
        case RenderMode::Tiled:
        case RenderMode::Filled: vh.Clear(); break;
    }
}

void SpriteAdvancedRenderer::GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect) {
    const Sprite& s = *m_Sprite.Get();
    const std::vector<Vector2> v = GetDrawingVertices(preserveAspect);
    const auto& tris = s.triangles();
    const auto& uv = s.uv();
    const Color32 c(m_Color);
    // The sprite's triangles index its vertices from 0, so the helper must be empty and the
    // vertices added in their original order.
    vh.Clear();
    for (int k = 0; k < static_cast<int>(v.size()); ++k) {
        const Vector2 t = GetUv(uv, k);
        vh.AddVert(Vector3(v[static_cast<std::size_t>(k)].x, 0, v[static_cast<std::size_t>(k)].y), c, Vector4(t.x, t.y, 0, 0));
    }
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) vh.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
}

// Computes four stops per axis: padded edge, inner border, opposite inner border, opposite padded
// edge. Subtracting half the size centres them on the origin. With width 100, one pixel per unit,
// borders 10 and 20 and no padding, the x stops are -50, -40, 30 and 50. Returns the borders after
// shrinking, which the fill needs to find its segment.
Vector4 SpriteAdvancedRenderer::PrepareSlices(const Sprite& s) {
    const float p = s.pixelsPerUnit();
    const Vector4 outer = s.outerUV(), inner = s.innerUV(), pad = s.padding();
    // The border is divided by pixels per unit first, so that it is compared with m_Size in the
    // same unit.
    const Vector4 b = GetAdjustedBorders(s.border() / p, m_Size);
    const Vector2 half = m_Size * 0.5f;
    s_VertScratch[0] = Vector2(pad.x / p, pad.y / p) - half;
    s_VertScratch[1] = Vector2(b.x, b.y) - half;
    s_VertScratch[2] = Vector2(m_Size.x - b.z, m_Size.y - b.w) - half;
    s_VertScratch[3] = Vector2(m_Size.x - pad.z / p, m_Size.y - pad.w / p) - half;
    s_UVScratch[0] = Vector2(outer.x, outer.y);
    s_UVScratch[1] = Vector2(inner.x, inner.y);
    s_UVScratch[2] = Vector2(inner.z, inner.w);
    s_UVScratch[3] = Vector2(outer.z, outer.w);
    return b;
}

// Emits up to nine quads, one for each pair of neighbouring stops in x and y. Columns or rows
// without extent are dropped, for instance where a border is 0. The approximate comparison also
// drops the slivers that a fill edge lying almost on a stop would leave.
void SpriteAdvancedRenderer::AddSlices(VertexHelper& vh, bool skipApproximatelyEqual) {
    const auto same = [skipApproximatelyEqual](float a, float b) { return skipApproximatelyEqual ? Mathf::Approximately(a, b) : a == b; };
    const Color32 c(m_Color);
    const Vector2* P = s_VertScratch;
    const Vector2* U = s_UVScratch;
    vh.Clear();
    for (int i = 0; i < 3; ++i) {
        if (same(P[i].x, P[i + 1].x)) continue;
        for (int j = 0; j < 3; ++j) {
            if (same(P[j].y, P[j + 1].y)) continue;
            AddQuad(vh, {P[i].x, P[j].y}, {P[i + 1].x, P[j + 1].y}, c, {U[i].x, U[j].y}, {U[i + 1].x, U[j + 1].y});
        }
    }
}

void SpriteAdvancedRenderer::GenerateSlicedSprite(VertexHelper& vh) {
    if (!hasBorder()) {
        GenerateSimpleSprite(vh, m_PreserveAspect);
        return;
    }
    PrepareSlices(*m_Sprite.Get());
    AddSlices(vh, false);
}

void SpriteAdvancedRenderer::GenerateFilledSlicedSprite(VertexHelper& vh) {
    if (!hasBorder()) {
        GenerateSimpleSprite(vh, m_PreserveAspect);
        return;
    }
    const Vector4 b = PrepareSlices(*m_Sprite.Get());
    const float f = m_FillAmount;
    // The border widths as fractions of the full width, directly comparable with the fill amount.
    const float L = b.x / m_Size.x, R = b.z / m_Size.x;
    // The fill's right edge. For width 100, no padding and f = 0.45 it lies at -50 + 45 = -5.
    const float E = s_VertScratch[0].x + m_Size.x * f;
    const Vector2* U = s_UVScratch;
    float edgeU;
    // Finds the u at the fill edge within the segment it falls in. With L = 0.1 and R = 0.2, f =
    // 0.05 is halfway through the left border, 0.45 halfway through the centre and 0.9 halfway
    // through the right border. As f lies in 0 to 1, the first branch implies L > 0 and the second
    // R > 0, so neither divides by zero. The last branch handles borders that leave no centre.
    if (f < L)
        edgeU = U[0].x + (U[1].x - U[0].x) * f / L;
    else if (f > 1 - R)
        edgeU = U[2].x + (U[3].x - U[2].x) * (f - (1 - R)) / R;
    else if (1 - L - R > 0)
        edgeU = U[1].x + (U[2].x - U[1].x) * (f - L) / (1 - L - R);
    else
        edgeU = U[1].x;
    // Pulls every stop beyond the edge back onto it, so the columns there collapse and AddSlices
    // drops them; the column containing the edge is cut, not squeezed. Position and u are trimmed
    // together to keep the texture unstretched, which relies on u rising from left to right.
    for (int k = 1; k < 4; ++k) {
        s_VertScratch[k].x = std::min(s_VertScratch[k].x, E);
        s_UVScratch[k].x = std::min(s_UVScratch[k].x, edgeU);
    }
    AddSlices(vh, true);
}

void SpriteAdvancedRenderer::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    AdvancedRenderer::Deserialize(data, resolver);
    engine::render::Sprite* sprite = nullptr;
    if (resolver.ReadAsset(data, "m_Sprite", sprite)) m_Sprite = ObjRef<engine::render::Sprite>(sprite);
    serialized::Read(data, "m_RenderMode", m_RenderMode);
    serialized::Read(data, "m_Size", m_Size);
    serialized::Read(data, "m_PreserveAspect", m_PreserveAspect);
    // Loading bypasses set_fillAmount, so its range and NaN rule are repeated here. The fill code
    // depends on a value from 0 to 1.
    if (serialized::Read(data, "m_FillAmount", m_FillAmount))
        m_FillAmount = std::isnan(m_FillAmount) ? 0.0f : std::clamp(m_FillAmount, 0.0f, 1.0f);
}

// Configures the renderer the first time it is available and caches it last, so a cached handle
// means the setup is done. Later calls do not reapply the settings, but a replaced renderer is set
// up again once the old handle reads null. The qualified base call keeps this method from calling
// itself.
MeshRenderer* LowSpriteAdvancedRenderer::meshRenderer() {
    if (!m_LowMeshRenderer.Get()) {
        MeshRenderer* r = SpriteAdvancedRenderer::meshRenderer();
        if (!r) return nullptr;
        r->set_shadowCastingMode(ShadowCastingMode::Off);
        r->set_receiveShadows(false);
        r->set_lightProbeUsage(LightProbeUsage::Off);
        r->set_reflectionProbeUsage(ReflectionProbeUsage::Off);
        m_LowMeshRenderer = ObjRef<MeshRenderer>(r);
    }
    return m_LowMeshRenderer.Get();
}

}  // namespace CV
