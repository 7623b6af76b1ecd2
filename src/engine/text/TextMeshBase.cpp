/*
 * Holds a text's settings and turns them, on demand, into a parsed string, a layout and
 * per-material vertices. Setters store a value and mark what it affects as stale; the work waits
 * until something reads a result. A read then runs from parsedText through layoutInfo to vertices
 * and textInfo. Three caches are involved: the parse flag, the generator's own result, and the
 * generation number for which m_Info was built. Const readers fill them, which is why those fields
 * are mutable.
 */
#include "engine/text/TextMeshBase.h"

#include <algorithm>
#include <utility>

#include "engine/text/Font.h"

namespace engine::text {

namespace {
// A function-local static is built on first use, so a text constructed during static
// initialisation finds it ready.
ObjRef<SpriteAsset>& DefaultAsset() {
    static ObjRef<SpriteAsset> s_Asset;
    return s_Asset;
}
}  // namespace

// Searches in order, so the first of several sprites with the same name wins; -1 when none
// matches.
int SpriteAsset::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_Sprites.size(); ++i)
        if (m_Sprites[i].name == name) return static_cast<int>(i);
    return -1;
}

// Fields are carried over one by one, so a field added to SpriteAsset has to be added here too.
SpriteAsset* SpriteAsset::Clone() const {
    auto* copy = Object::Create<SpriteAsset>();
    copy->set_name(name());
    copy->m_SpriteSheet = m_SpriteSheet;
    copy->m_Material = m_Material;
    copy->m_Sprites = m_Sprites;
    return copy;
}

// The default is read once, at construction; setting another default later leaves existing texts
// as they are.
TextMeshBase::TextMeshBase() : m_SpriteAsset(DefaultAsset()) {}

SpriteAsset* TextMeshBase::defaultSpriteAsset() { return DefaultAsset().Get(); }
void TextMeshBase::set_defaultSpriteAsset(SpriteAsset* asset) { DefaultAsset() = ObjRef<SpriteAsset>(asset); }

void TextMeshBase::set_text(const std::string& value) { SetLayout(m_Text, value); }

// The fallback is looked up at each call and not stored in m_Font, so setting a null font brings
// the built-in one back.
Font* TextMeshBase::font() const {
    if (Font* f = m_Font.Get()) return f;
    return Font::GetBuiltin("Arial");
}

void TextMeshBase::set_font(Font* f) {
    if (m_Font.Get() == f) return;
    m_Font = ObjRef<Font>(f);
    MarkParseDirty();
}

// Direction affects the layout but not the parsed string, so only the generator is invalidated and
// the preprocessor does not run again.
void TextMeshBase::set_isRightToLeftText(bool v) {
    if (m_RightToLeft == v) return;
    m_RightToLeft = v;
    // From inside the preprocessor the running parse already uses the new value.
    if (m_InPreprocess) return;
    m_Generator.Invalidate();
    OnTextLayoutChanged();
}

// Anchors count three to a row, so the remainder is the column: value 5 is row 1, column 2.
HorizontalAlignmentOptions TextMeshBase::horizontalAlignment() const {
    if (m_Justified) return HorizontalAlignmentOptions::Justified;
    return static_cast<HorizontalAlignmentOptions>(static_cast<int>(m_Alignment) % 3);
}

void TextMeshBase::set_horizontalAlignment(HorizontalAlignmentOptions v) {
    const int value = static_cast<int>(v);
    // An enum cast from a stray integer is ignored, as it would otherwise spill into another row.
    if (value < 0 || value > 3) return;
    const bool justified = v == HorizontalAlignmentOptions::Justified;
    const int row = static_cast<int>(m_Alignment) / 3;
    // Justified is kept as a flag beside a left-column anchor. From anchor 5, Center gives 1 * 3 +
    // 1 = 4, and Justified gives 3 with the flag set.
    const auto anchor = static_cast<TextAnchor>(row * 3 + (justified ? 0 : value));
    if (justified == m_Justified && anchor == m_Alignment) return;
    m_Justified = justified;
    m_Alignment = anchor;
    MarkParseDirty();
}

void TextMeshBase::set_textPreprocessor(ITextPreprocessor* p) {
    if (m_Preprocessor == p) return;
    m_Preprocessor = p;
    MarkParseDirty();
}

const std::string& TextMeshBase::parsedText() const {
    if (!m_ParseDirty) return m_ParsedText;
    // Cleared before the preprocessor runs, so a call back into parsedText from there returns the
    // previous string instead of recursing, and a setter called there leaves the flag set for
    // another parse.
    m_ParseDirty = false;
    if (m_Preprocessor) {
        m_InPreprocess = true;
        m_ParsedText = m_Preprocessor->PreprocessText(m_Text);
        m_InPreprocess = false;
    } else {
        m_ParsedText = m_Text;
    }
    ++m_ParseCount;
    // The preprocessor may give a different string for the same raw text, so the old layout is
    // dropped. OnTextParsed comes last, when the new string can already be read.
    m_Generator.Invalidate();
    const_cast<TextMeshBase*>(this)->OnTextParsed();
    return m_ParsedText;
}

void TextMeshBase::ForceMeshUpdate() {
    // Sets the flag directly instead of calling MarkParseDirty, so a forced parse does not go
    // through OnTextLayoutChanged.
    m_ParseDirty = true;
    textInfo();
}

// A stored NaN would also never equal itself, so SetLayout would see a change on every call, even
// with the same value.
void TextMeshBase::set_fontSize(float size) {
    // A non-number from data or a script lays out as nothing rather than as garbage.
    SetLayout(m_FontSize, size == size ? size : 0.0f);
}

void TextMeshBase::set_spriteAsset(SpriteAsset* asset) {
    if (m_SpriteAsset.Get() == asset) return;
    m_SpriteAsset = ObjRef<SpriteAsset>(asset);
    MarkParseDirty();
}

// Relies on font() returning a font, since the result is used without a null test.
render::Material* TextMeshBase::fontSharedMaterial() const {
    if (auto* m = m_Material.Get()) return m;
    return font()->material();
}

void TextMeshBase::set_fontSharedMaterial(render::Material* m) {
    if (m_Material.Get() == m) return;
    m_Material = ObjRef<render::Material>(m);
    // The material is not part of Settings, so the generator would not notice the change;
    // resetting the number makes textInfo rebuild.
    m_InfoGeneration = -1;  // the same layout, other vertices or material
    OnTextColorChanged();
}

void TextMeshBase::set_useVertexGradient(bool v) {
    if (m_UseVertexGradient == v) return;
    m_UseVertexGradient = v;
    m_InfoGeneration = -1;  // the same layout, other vertices or material
    OnTextColorChanged();
}

void TextMeshBase::set_vertexGradient(const VertexGradient& g) {
    if (m_VertexGradient == g) return;
    m_VertexGradient = g;
    m_InfoGeneration = -1;  // the same layout, other vertices or material
    // A gradient that is not in use changes no colour, so the subclass is not told.
    if (m_UseVertexGradient) OnTextColorChanged();
}

// Writes the fields directly so that the subclass hears of one change at the end, not one for each
// setting. The preprocessor is not among them and stays as it was.
void TextMeshBase::CopyTextSettings(const TextMeshBase& other) {
    m_Text = other.m_Text;
    m_Font = other.m_Font;
    m_FontSize = other.m_FontSize;
    m_FontStyle = other.m_FontStyle;
    m_RichText = other.m_RichText;
    m_Alignment = other.m_Alignment;
    m_WordWrapping = other.m_WordWrapping;
    m_LineSpacing = other.m_LineSpacing;
    m_SpriteAsset = other.m_SpriteAsset;
    m_Material = other.m_Material;
    m_UseVertexGradient = other.m_UseVertexGradient;
    m_VertexGradient = other.m_VertexGradient;
    m_RightToLeft = other.m_RightToLeft;
    m_Justified = other.m_Justified;
    m_Margin = other.m_Margin;
    MarkParseDirty();
}

// With wrap false the text is measured unwrapped, as preferredWidth needs; with true, wrapping
// still depends on the setting and on a positive width.
TextGenerationSettings TextMeshBase::Settings(bool wrap) const {
    const Vector2 extents = layoutExtents();
    TextGenerationSettings s;
    s.font = font();
    // Rounds to the nearest whole size: 36.4 gives 36 and 36.5 gives 37.
    s.fontSize = static_cast<int>(m_FontSize + 0.5f);
    s.fontStyle = m_FontStyle;
    s.color = textColor();
    s.richText = m_RichText;
    s.textAnchor = m_Alignment;
    s.lineSpacing = m_LineSpacing;
    s.horizontalOverflow = wrap && m_WordWrapping && extents.x > 0 ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.generationExtents = extents;
    s.pivot = layoutPivot();
    s.rightToLeft = m_RightToLeft;
    s.textMeshTags = true;
    s.margin = m_Margin;
    s.justified = m_Justified;
    return s;
}

// Preferred sizes hold the margins around the text.
float TextMeshBase::preferredWidth() const {
    // A local generator does the measuring, so the cached layout in m_Generator is not replaced by
    // an unwrapped one.
    TextGenerator g;
    const std::string& t = parsedText();
    return g.GetPreferredWidth(t, Settings(false)) + m_Margin.x + m_Margin.z;
}

float TextMeshBase::preferredHeight() const {
    TextGenerator g;
    // Parsed before Settings is called, because the preprocessor may change the direction that
    // Settings reads.
    const std::string& t = parsedText();
    return g.GetPreferredHeight(t, Settings(true)) + m_Margin.y + m_Margin.w;
}

const TextGenerator& TextMeshBase::layoutInfo() const {
    // The generator keeps its result while text and settings (colour included) are the same.
    const std::string& t = parsedText();  // first: the preprocessor may set the direction
    m_Generator.Populate(t, Settings(true));
    return m_Generator;
}

// Finds the lines whose height holds the point, then tests their characters. Edges count as
// inside, so on an edge shared by two lines the upper one is tried first.
int TextMeshBase::FindIntersectingLinkLocal(const Vector2& point) const {
    const TextGenerator& g = layoutInfo();
    const auto& chars = g.characters();
    const auto& lines = g.lines();
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::size_t first = static_cast<std::size_t>(std::max(0, lines[li].startCharIdx));
        // A line ends where the next one starts; the last one runs to the end of the characters.
        const std::size_t last = li + 1 < lines.size() ? static_cast<std::size_t>(lines[li + 1].startCharIdx) : chars.size();
        const float top = lines[li].topY, bottom = top - static_cast<float>(lines[li].height);
        if (point.y > top || point.y < bottom) continue;
        for (std::size_t k = first; k < last && k < chars.size(); ++k) {
            const UICharInfo& c = chars[k];
            // Characters without width, or outside a link, cannot be hit.
            if (c.link >= 0 && c.charWidth > 0 && point.x >= c.cursorPos.x && point.x <= c.cursorPos.x + c.charWidth) return c.link;
        }
    }
    return -1;
}

float TextMeshBase::renderedWidth() const { return layoutInfo().rectExtents().width(); }
float TextMeshBase::renderedHeight() const { return layoutInfo().rectExtents().height(); }

// Going through as_const picks the const overload; without it this function would call itself.
// Casting const away is allowed because m_Info is mutable.
TextInfo& TextMeshBase::textInfo() { return const_cast<TextInfo&>(std::as_const(*this).textInfo()); }

const TextInfo& TextMeshBase::textInfo() const {
    const TextGenerator& g = layoutInfo();
    // While the generation stays the same, the same m_Info is handed out, so a caller's edits to
    // its vertices last until a rebuild.
    if (m_InfoGeneration == g.generation()) return m_Info;
    m_InfoGeneration = g.generation();
    const auto& chars = g.characters();
    const std::size_t count = chars.empty() ? 0 : chars.size() - 1;  // the end cursor is no character
    m_Info.characterCount = static_cast<int>(count);
    m_Info.lineCount = g.lineCount();
    m_Info.characterInfo.resize(count);
    const auto& lines = g.lines();
    std::size_t line = 0;
    // Line starts ascend with the characters, so one forward pass finds each character's line.
    for (std::size_t i = 0; i < count; ++i) {
        while (line + 1 < lines.size() && static_cast<std::size_t>(lines[line + 1].startCharIdx) <= i) ++line;
        const UICharInfo& c = chars[i];
        m_Info.characterInfo[i] = TextCharacterInfo{c.character, c.vertexIndex >= 0, -1, c.materialIndex, c.baseLine, static_cast<int>(line), c.link};
    }
    const auto& ids = g.links();
    m_Info.linkInfo.assign(ids.size(), TextLinkInfo{});
    for (std::size_t k = 0; k < ids.size(); ++k) m_Info.linkInfo[k].linkId = ids[k];
    for (std::size_t i = 0; i < count; ++i) {
        const int link = chars[i].link;
        if (link < 0 || static_cast<std::size_t>(link) >= ids.size()) continue;
        TextLinkInfo& l = m_Info.linkInfo[static_cast<std::size_t>(link)];
        // A length of 0 marks a link not met yet. Characters 3 to 6 end up as first index 3 and
        // length 6 + 1 - 3 = 4.
        if (l.linkTextLength == 0) l.linkTextfirstCharacterIndex = static_cast<int>(i);
        l.linkTextLength = static_cast<int>(i) + 1 - l.linkTextfirstCharacterIndex;
    }
    // Each drawn character's quad goes to its material's vertices, in character order.
    const std::vector<Font*> fonts = g.fonts();
    // Entry 0 is the text's own material and font k has entry k + 1, which is how
    // materialReferenceIndex is used below.
    m_Info.meshInfo.resize(1 + fonts.size());
    m_Info.meshInfo[0].material = fontSharedMaterial();
    for (std::size_t k = 0; k < fonts.size(); ++k) m_Info.meshInfo[k + 1].material = fonts[k] ? fonts[k]->material() : nullptr;
    for (TextMeshInfo& mesh : m_Info.meshInfo) mesh.vertices.clear();
    // Only the end quad is missing here, so the generator's vertex indices still fit this array.
    const std::vector<ui::UIVertex> all = vertices();
    for (std::size_t i = 0; i < count; ++i) {
        TextCharacterInfo& ci = m_Info.characterInfo[i];
        const int first = chars[i].vertexIndex;
        if (first < 0 || static_cast<std::size_t>(first) + 4 > all.size()) continue;
        // An index without an entry falls back to the text's own material, which keeps the access
        // below in range.
        if (ci.materialReferenceIndex < 0 || static_cast<std::size_t>(ci.materialReferenceIndex) >= m_Info.meshInfo.size())
            ci.materialReferenceIndex = 0;
        auto& out = m_Info.meshInfo[static_cast<std::size_t>(ci.materialReferenceIndex)].vertices;
        // The index now counts within the material's own vertices: the third quad added to a
        // material starts at 8.
        ci.vertexIndex = static_cast<int>(out.size());
        out.insert(out.end(), all.begin() + first, all.begin() + first + 4);
    }
    return m_Info;
}

// Multiplies instead of replacing, so colours already on the quad show through and a white corner
// changes nothing.
void TextMeshBase::ApplyGradient(ui::UIVertex* quad) const {
    if (!m_UseVertexGradient) return;
    const Color corners[4] = {m_VertexGradient.bottomLeft, m_VertexGradient.topLeft, m_VertexGradient.topRight,
                              m_VertexGradient.bottomRight};
    for (int k = 0; k < 4; ++k) quad[k].color = Color32(static_cast<Color>(quad[k].color) * corners[k]);
}

std::vector<ui::UIVertex> TextMeshBase::vertices() const {
    const auto& verts = layoutInfo().verts();
    // Guards the end() - 4 below. With 12 generated vertices, 8 are returned.
    if (verts.size() < 4) return {};
    std::vector<ui::UIVertex> out(verts.begin(), verts.end() - 4);
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) ApplyGradient(&out[i]);
    return out;
}

}  // namespace engine::text
