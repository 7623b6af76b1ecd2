#include "engine/text/TextMesh.h"

#include "engine/text/Font.h"

namespace engine::text {

namespace {
ObjRef<SpriteAsset>& DefaultAsset() {
    static ObjRef<SpriteAsset> s_Asset;
    return s_Asset;
}
}  // namespace

int SpriteAsset::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_Sprites.size(); ++i)
        if (m_Sprites[i].name == name) return static_cast<int>(i);
    return -1;
}

SpriteAsset* SpriteAsset::Clone() const {
    auto* copy = Object::Create<SpriteAsset>();
    copy->set_name(name());
    copy->m_SpriteSheet = m_SpriteSheet;
    copy->m_Material = m_Material;
    copy->m_Sprites = m_Sprites;
    return copy;
}

TextMesh::TextMesh() : m_SpriteAsset(DefaultAsset()) {}

Event<TextMesh*>& TextMesh::textChanged() {
    static Event<TextMesh*> s_Event;
    return s_Event;
}

SpriteAsset* TextMesh::defaultSpriteAsset() { return DefaultAsset().Get(); }
void TextMesh::set_defaultSpriteAsset(SpriteAsset* asset) { DefaultAsset() = ObjRef<SpriteAsset>(asset); }

void TextMesh::set_text(const std::string& value) { SetLayout(m_Text, value); }

Font* TextMesh::font() const {
    if (Font* f = m_Font.Get()) return f;
    return Font::GetBuiltin("Arial");
}

void TextMesh::set_font(Font* f) {
    if (m_Font.Get() == f) return;
    m_Font = ObjRef<Font>(f);
    Changed();
}

void TextMesh::set_fontSize(float size) { SetLayout(m_FontSize, size); }
void TextMesh::set_fontStyle(FontStyle style) { SetLayout(m_FontStyle, style); }
void TextMesh::set_color(const Color& c) {
    // Colour moves no glyph: the vertices follow, the layout does not change.
    if (m_Color == c) return;
    m_Color = c;
    m_Generator.Invalidate();
}
void TextMesh::set_richText(bool v) { SetLayout(m_RichText, v); }
void TextMesh::set_alignment(TextAnchor v) { SetLayout(m_Alignment, v); }
void TextMesh::set_enableWordWrapping(bool v) { SetLayout(m_WordWrapping, v); }
void TextMesh::set_lineSpacing(float v) { SetLayout(m_LineSpacing, v); }
void TextMesh::set_rectSize(const Vector2& size) { SetLayout(m_RectSize, size); }

render::Material* TextMesh::fontSharedMaterial() const {
    if (auto* m = m_Material.Get()) return m;
    return font()->material();
}

void TextMesh::Changed() {
    m_Generator.Invalidate();
    if (!isActiveAndEnabled()) {
        m_PendingChange = true;
        return;
    }
    m_PendingChange = false;
    textChanged().Invoke(this);
}

void TextMesh::OnEnable() {
    if (!m_PendingChange) return;
    m_PendingChange = false;
    textChanged().Invoke(this);
}

TextGenerationSettings TextMesh::Settings(bool wrap) const {
    TextGenerationSettings s;
    s.font = font();
    s.fontSize = static_cast<int>(m_FontSize + 0.5f);
    s.fontStyle = m_FontStyle;
    s.color = m_Color;
    s.richText = m_RichText;
    s.textAnchor = m_Alignment;
    s.lineSpacing = m_LineSpacing;
    s.horizontalOverflow = wrap && m_WordWrapping && m_RectSize.x > 0 ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.generationExtents = m_RectSize;
    s.pivot = {0.5f, 0.5f};
    return s;
}

float TextMesh::preferredWidth() const {
    TextGenerator g;
    return g.GetPreferredWidth(m_Text, Settings(false));
}

float TextMesh::preferredHeight() const {
    TextGenerator g;
    return g.GetPreferredHeight(m_Text, Settings(true));
}

const TextGenerator& TextMesh::textInfo() const {
    m_Generator.Populate(m_Text, Settings(true));
    return m_Generator;
}

float TextMesh::renderedWidth() const { return textInfo().rectExtents().width(); }
float TextMesh::renderedHeight() const { return textInfo().rectExtents().height(); }

std::vector<ui::UIVertex> TextMesh::vertices() const {
    const auto& verts = textInfo().verts();
    if (verts.size() < 4) return {};
    return std::vector<ui::UIVertex>(verts.begin(), verts.end() - 4);
}

}  // namespace engine::text
