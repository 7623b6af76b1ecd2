/*
 * Lays out a string in the generator's units, scales the result back to the object's units and
 * hands it to the mesh as quads. Changing the text marks the geometry dirty; the layout itself
 * runs in OnPopulateMesh on a cached generator. The tracker groups raw text pointers by font and
 * passes a font's texture rebuild on to the texts under it. Enabling, disabling, a font change and
 * destruction keep that table in step, since a pointer left behind would dangle.
 */
#include "render/TextMeshRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceCast.h"
#include "render/MeshEffects.h"

namespace CV {

using namespace engine;
using engine::text::Font;
using engine::text::TextGenerationSettings;

// ---- font data

namespace {

// The settings' enums are numbered from 0; other numbers keep the field's value.
template <typename E>
void ReadEnum(const nlohmann::json& data, const char* field, E& out, int last) {
    // The number is checked before the cast: an alignment of 9 with last = 8 leaves out as it was.
    int v = 0;
    if (serialized::Read(data, field, v) && v >= 0 && v <= last) out = static_cast<E>(v);
}

}  // namespace

void FontData::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    resolver.Read(data, "m_Font", m_Font);
    serialized::Read(data, "m_FontSize", m_FontSize);
    ReadEnum(data, "m_FontStyle", m_FontStyle, 3);
    serialized::Read(data, "m_BestFit", m_BestFit);
    serialized::Read(data, "m_MinSize", m_MinSize);
    serialized::Read(data, "m_MaxSize", m_MaxSize);
    ReadEnum(data, "m_Alignment", m_Alignment, 8);
    serialized::Read(data, "m_AlignByGeometry", m_AlignByGeometry);
    serialized::Read(data, "m_RichText", m_RichText);
    ReadEnum(data, "m_HorizontalOverflow", m_HorizontalOverflow, 1);
    ReadEnum(data, "m_VerticalOverflow", m_VerticalOverflow, 1);
    serialized::Read(data, "m_LineSpacing", m_LineSpacing);
    // Clamping follows the reads, so a stored 500 becomes 300 and -5 becomes 0.
    m_FontSize = std::clamp(m_FontSize, 0, 300);
    m_MinSize = std::clamp(m_MinSize, 0, 300);
    m_MaxSize = std::clamp(m_MaxSize, 0, 300);
}

// ---- renderer

TextMeshRenderer::~TextMeshRenderer() { FontUpdateTracker::UntrackText(this); }

void TextMeshRenderer::set_text(const std::string& value) {
    // Scripts' nil arrives as the empty string.
    if (value.empty()) {
        if (m_Text.empty()) return;
        m_Text.clear();
        SetVerticesDirty();
        return;
    }
    // An equal string costs no new layout. A different one dirties only the vertices, as the
    // material does not depend on the text.
    if (m_Text == value) return;
    m_Text = value;
    SetVerticesDirty();
}

void TextMeshRenderer::set_font(Font* value) {
    if (m_FontData.font() == value) return;
    // TrackText returns early for a null font, so this call is what releases the old font when
    // value is null.
    FontUpdateTracker::UntrackText(this);
    m_FontData.set_font(value);
    FontUpdateTracker::TrackText(this);
    SetAllDirty();
}

render::Material* TextMeshRenderer::defaultTextMaterial() { return ui::Graphic::defaultGraphicMaterial(); }

render::Texture* TextMeshRenderer::mainTexture() {
    // The glyph uvs refer to the font's own texture, so that comes first; the assigned material is
    // used when any link of this chain is null.
    if (Font* f = font())
        if (render::Material* m = f->material())
            if (render::Texture* t = m->mainTexture()) return t;
    if (render::Material* m = m_Material.Get()) return m->mainTexture();
    return nullptr;
}

float TextMeshRenderer::pixelsPerUnit() const {
    Font* f = font();
    // A dynamic font, or none, takes its scale from a modifier component on the object, or 1. A
    // fixed font is scaled from its built size: built at 32 and shown at 16 gives 2.
    if (!f || f->dynamic()) {
        auto* modifier = GetComponent<IPixelsPerUnitModifier>();
        return modifier ? modifier->pixelsPerUnit() : 1.0f;
    }
    if (fontSize() <= 0 || f->fontSize() <= 0) return 1;
    return static_cast<float>(f->fontSize()) / static_cast<float>(fontSize());
}

text::TextGenerator& TextMeshRenderer::cachedTextGenerator() {
    // The size passed is that of the text at the first call; later texts reuse the same generator.
    if (!m_TextCache)
        m_TextCache = m_Text.empty() ? std::make_unique<TextGenerator>() : std::make_unique<TextGenerator>(static_cast<int>(m_Text.size()));
    return *m_TextCache;
}

text::TextGenerator& TextMeshRenderer::cachedTextGeneratorForLayout() {
    if (!m_TextCacheForLayout) m_TextCacheForLayout = std::make_unique<TextGenerator>();
    return *m_TextCacheForLayout;
}

ui::RectTransform* TextMeshRenderer::rectTransform() {
    // Looked up again whenever the reference is empty; the result can still be null, and callers
    // here check for it.
    if (!m_RectTransform.Get()) m_RectTransform = ObjRef<ui::RectTransform>(ui::InterfaceCast<ui::RectTransform>(transform()));
    return m_RectTransform.Get();
}

Vector2 TextMeshRenderer::GetTextAnchorPivot(FontData::TextAnchor anchor) {
    const int a = static_cast<int>(anchor);
    // A number cast to the enum may lie outside its nine values; those get the lower-left pivot.
    if (a < 0 || a > 8) return {0, 0};
    return text::TextAnchorPivot(anchor);
}

TextGenerationSettings TextMeshRenderer::GetGenerationSettings(Vector2 extents) {
    TextGenerationSettings s;
    const float ppu = pixelsPerUnit();
    // Layout runs in scaled units: with 2 pixels per unit, a 100 by 40 rectangle is laid out as
    // 200 by 80. OnPopulateMesh divides the vertices by the same factor.
    s.generationExtents = Vector2(extents.x * ppu, extents.y * ppu);
    Font* f = font();
    // Only a dynamic font gets the requested sizes; a fixed font's size is already expressed
    // through pixelsPerUnit.
    if (f && f->dynamic()) {
        s.fontSize = fontSize();
        s.resizeTextMinSize = m_FontData.m_MinSize;
        s.resizeTextMaxSize = m_FontData.m_MaxSize;
    } else {
        s.fontSize = 0;
        s.resizeTextMinSize = 0;
        s.resizeTextMaxSize = 0;
    }
    s.textAnchor = alignment();
    s.alignByGeometry = alignByGeometry();
    s.scaleFactor = 1;
    s.color = m_Color;
    s.font = f;
    ui::RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    s.richText = supportRichText();
    s.lineSpacing = lineSpacing();
    s.fontStyle = fontStyle();
    s.resizeTextForBestFit = resizeTextForBestFit();
    s.updateBounds = false;
    s.horizontalOverflow = horizontalOverflow();
    s.verticalOverflow = verticalOverflow();
    s.generateOutOfBounds = false;
    return s;
}

void TextMeshRenderer::FontTextureChanged() {
    // While OnPopulateMesh runs, a rebuild set off by its own layout must not invalidate the
    // generator being filled.
    if (IsDestroying() || m_DisableFontTextureRebuiltCallback) return;
    cachedTextGenerator().Invalidate();
    // A disabled text only drops its cached layout; OnEnable covers the rest.
    if (isActiveAndEnabled()) SetAllDirty();
}

void TextMeshRenderer::UpdateGeometry() {
    if (!font()) return;
    AdvancedRenderer::UpdateGeometry();
}

void TextMeshRenderer::OnRectTransformDimensionsChange() {
    // The rectangle's size is the layout's extents, so a resize needs new vertices.
    if (isActiveAndEnabled()) SetVerticesDirty();
}

void TextMeshRenderer::OnEnable() {
    AdvancedRenderer::OnEnable();
    // A disabled text is untracked and misses font-texture rebuilds, so its cached uvs may be
    // stale by now.
    cachedTextGenerator().Invalidate();
    FontUpdateTracker::TrackText(this);
}

void TextMeshRenderer::OnDisable() {
    FontUpdateTracker::UntrackText(this);
    AdvancedRenderer::OnDisable();
}

void TextMeshRenderer::OnPopulateMesh(VertexHelper& vh) {
    if (!font()) return;
    m_DisableFontTextureRebuiltCallback = true;
    // The destructor lowers the flag on every way out, exceptions included; left raised, it would
    // block all later font rebuilds for this text.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_DisableFontTextureRebuiltCallback};
    ui::RectTransform* rt = rectTransform();
    const Vector2 extents = rt ? rt->rect().size() : Vector2(0, 0);
    TextGenerator& generator = cachedTextGenerator();
    generator.PopulateWithErrors(m_Text, GetGenerationSettings(extents), gameObject() ? gameObject()->name() : std::string());
    // Undoes the scaling of the extents in GetGenerationSettings; both must use the same factor.
    const float s = 1.0f / pixelsPerUnit();
    const auto& verts = generator.verts();
    // With 12 vertices the loop copies 8 and emits two quads; with 4 or none it emits nothing.
    const int n = static_cast<int>(verts.size());
    vh.Clear();
    // The generator's last quad is the end cursor, not a glyph.
    for (int i = 0; i < n - 4; ++i) {
        // The four scratch slots are refilled for each quad, and the quad goes out when slot 3 is
        // written.
        ui::UIVertex& v = m_TempVerts[i & 3];
        v = verts[static_cast<std::size_t>(i)];
        v.position.x *= s;
        v.position.y *= s;
        v.position.z *= s;
        if ((i & 3) == 3) vh.AddUIVertexQuad(m_TempVerts);
    }
}

void TextMeshRenderer::UpdateMaterialPropertyBlock(render::MaterialPropertyBlock& block) {
    // The usual UI shaders add this colour to the texture sample. A font texture that carries only
    // alpha samples as (0, 0, 0, a) and becomes (1, 1, 1, a), which leaves the tint to the vertex
    // colour.
    static const int id = render::Shader::PropertyToID("_TextureSampleAdd");
    block.SetColor(id, Color(1, 1, 1, 0));
}

void TextMeshRenderer::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    AdvancedRenderer::Deserialize(data, resolver);
    // A missing or non-object record keeps the current font settings.
    if (auto it = data.find("m_FontData"); it != data.end() && it->is_object()) m_FontData.Deserialize(*it, resolver);
    serialized::Read(data, "m_Text", m_Text);
}

// ---- tracker

std::unordered_map<Font*, std::unordered_set<TextMeshRenderer*>>& FontUpdateTracker::m_Tracked() {
    static std::unordered_map<Font*, std::unordered_set<TextMeshRenderer*>> s_Tracked;
    return s_Tracked;
}

namespace {

const Delegate<void(Font*)>& RebuildHandler() {
    // One shared delegate, so that Remove is given the same handler that Add was.
    static const Delegate<void(Font*)> s_Handler([](Font* f) { FontUpdateTracker::RebuildForFont(f); });
    return s_Handler;
}

}  // namespace

void FontUpdateTracker::TrackText(TextMeshRenderer* t) {
    if (!t) return;
    Font* font = t->font();
    if (!font) return;
    // Must come before the lookup below: untracking may erase an entry, or empty the table and
    // drop the subscription.
    if (t->m_TrackedFont && t->m_TrackedFont != font) UntrackText(t);
    auto& tracked = m_Tracked();
    auto it = tracked.find(font);
    if (it == tracked.end()) {
        // The first tracked font subscribes; further fonts share that subscription.
        if (tracked.empty()) Font::textureRebuilt().Add(RebuildHandler());
        it = tracked.emplace(font, std::unordered_set<TextMeshRenderer*>()).first;
    }
    it->second.insert(t);
    t->m_TrackedFont = font;
}

void FontUpdateTracker::UntrackText(TextMeshRenderer* t) {
    // Under the font it was tracked with, which may be gone by now.
    if (!t || !t->m_TrackedFont) return;
    // The pointer serves only as a key and is not dereferenced, so a destroyed font does no harm
    // here.
    Font* font = std::exchange(t->m_TrackedFont, nullptr);
    auto& tracked = m_Tracked();
    auto it = tracked.find(font);
    if (it == tracked.end()) return;
    it->second.erase(t);
    // Empty sets are erased, so an empty table means that no text is tracked and the handler can
    // go.
    if (!it->second.empty()) return;
    tracked.erase(it);
    if (tracked.empty()) Font::textureRebuilt().Remove(RebuildHandler());
}

void FontUpdateTracker::RebuildForFont(Font* font) {
    auto& tracked = m_Tracked();
    auto it = tracked.find(font);
    if (it == tracked.end()) return;
    // A text may untrack itself while it is told.
    std::vector<ObjRef<TextMeshRenderer>> texts;
    texts.reserve(it->second.size());
    // Copied first, because an erase during the calls would invalidate the set's iterators; the
    // references also let a text destroyed meanwhile be skipped.
    for (TextMeshRenderer* t : it->second) texts.emplace_back(t);
    for (auto& ref : texts)
        if (TextMeshRenderer* t = ref.Get()) t->FontTextureChanged();
}

bool FontUpdateTracker::subscribed() { return !m_Tracked().empty(); }

std::size_t FontUpdateTracker::trackedCount(Font* font) {
    // Uses find, not the index operator, which would insert an empty set and make subscribed()
    // true.
    auto it = m_Tracked().find(font);
    return it == m_Tracked().end() ? 0 : it->second.size();
}

}  // namespace CV
