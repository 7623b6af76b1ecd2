/*
 * Feeds the label's properties to the text generator and turns the result into mesh quads, line
 * lists and preferred sizes. GetGenerationSettings is the common entry for all three, so a new
 * property that affects layout belongs there. Drawing uses the member generator, while measuring
 * uses a temporary one and leaves the drawn result alone.
 */
#include "engine/ui/Text.h"

#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine::ui {

void Text::set_text(const std::string& value) {
    // Setting the same text again costs no mesh or layout rebuild.
    if (m_Text == value) return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

text::TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
    text::TextGenerationSettings s;
    s.font = GetFont();
    s.color = m_Color;
    s.fontSize = m_FontSize;
    s.lineSpacing = m_LineSpacing;
    s.richText = m_SupportRichText;
    s.textAnchor = m_Alignment;
    s.horizontalOverflow = m_HorizontalOverflow;
    s.verticalOverflow = m_VerticalOverflow;
    s.generationExtents = extents;
    RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    s.scaleFactor = pixelsPerUnit();
    return s;
}

float Text::pixelsPerUnit() const {
    Canvas* c = canvas();
    // A zero or negative scale also gives 1, which keeps the divisions in the preferred sizes
    // valid.
    return c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
}

std::u32string Text::visibleText() const {
    const std::u32string t = engine::DecodeUtf8(m_Text);
    return m_SupportRichText ? text::StripRichText(t) : t;
}

std::vector<std::u32string> Text::GetLines(float width) const {
    text::TextGenerationSettings s = GetGenerationSettings({width, 0});
    if (!s.font) return {};
    // Uses the unscaled font size, so width is in layout units and nothing is divided by
    // pixelsPerUnit afterwards.
    const auto elements = text::ParseForSettings(engine::DecodeUtf8(m_Text), s, m_FontSize);
    const bool wrap = m_HorizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    const auto layout = text::TextLayout::Build(elements, *s.font, static_cast<float>(m_FontSize), wrap ? width : 0, m_LineSpacing);
    std::vector<std::u32string> lines;
    for (const auto& line : layout.lines) {
        std::u32string chars;
        for (int k = line.first; k < line.last; ++k) {
            const auto& e = elements[static_cast<std::size_t>(k)];
            const auto& p = layout.places[static_cast<std::size_t>(k)];
            // Drops non-character elements, line breaks and spaces that were laid out with no
            // advance; spaces that take up room stay in the line.
            if (e.kind != text::TextElement::Kind::Character || e.IsLineBreak() || (e.IsSpace() && p.advance <= 0)) continue;
            chars.push_back(e.ch);
        }
        lines.push_back(std::move(chars));
    }
    return lines;
}

float Text::preferredWidth() const {
    text::TextGenerator generator;
    // The generator works at the canvas scale: a measured 200 at scale 2 is reported as 100 layout
    // units.
    return generator.GetPreferredWidth(m_Text, GetGenerationSettings({0, 0})) / pixelsPerUnit();
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // Height depends on the current width through wrapping, so the width must be settled before
    // this is asked.
    const float width = rt ? rt->rect().width() : 0.0f;
    text::TextGenerator generator;
    return generator.GetPreferredHeight(m_Text, GetGenerationSettings({width, 0})) / pixelsPerUnit();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    const text::TextGenerationSettings s = GetGenerationSettings(r.size());
    // The mesh was cleared above, so a failed layout draws nothing rather than old glyphs.
    if (!m_Generator.Populate(m_Text, s)) return;
    // The generator places relative to the pivot; the pixel-adjusted rect may sit apart.
    const Vector3 offset(r.xMin() + s.pivot.x * r.width(), r.yMin() + s.pivot.y * r.height(), 0);
    const auto& verts = m_Generator.verts();
    // The last quad is the generator's end cursor.
    for (std::size_t i = 0; i + 4 < verts.size(); i += 4) {
        // With 12 vertices the loop takes the quads at 0 and 4 and leaves the one at 8; an empty
        // list gives no quads.
        UIVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            quad[k] = verts[i + static_cast<std::size_t>(k)];
            // For xMin -50.5, width 100 and pivot 0.5 the x offset is -50.5 + 50 = -0.5.
            quad[k].position = quad[k].position + offset;
        }
        vh.AddUIVertexQuad(quad);
    }
}

}  // namespace engine::ui
