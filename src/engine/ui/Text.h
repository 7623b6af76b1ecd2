#pragma once
// A label laid out by the text generator with its named font. Glyphs are measured, not
// rasterised: every character advances half the font size and a line is 1.2 font sizes
// high (times the line spacing), so layouts have numbers.
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::ui {

using text::HorizontalWrapMode;
using text::VerticalWrapMode;

class Text : public MaskableGraphic, public ILayoutElement {
public:
    const std::string& text() const { return m_Text; }
    virtual void set_text(const std::string& value);
    int fontSize() const { return m_FontSize; }
    void set_fontSize(int v) { SetLayoutProp(m_FontSize, v < 0 ? 0 : v); }
    float lineSpacing() const { return m_LineSpacing; }
    void set_lineSpacing(float v) { SetLayoutProp(m_LineSpacing, v); }
    TextAnchor alignment() const { return m_Alignment; }
    void set_alignment(TextAnchor v) { SetLayoutProp(m_Alignment, v); }
    HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode v) { SetLayoutProp(m_HorizontalOverflow, v); }
    VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode v) { SetLayoutProp(m_VerticalOverflow, v); }
    bool supportRichText() const { return m_SupportRichText; }
    void set_supportRichText(bool v) { SetLayoutProp(m_SupportRichText, v); }
    const std::string& font() const { return m_Font; }
    void set_font(std::string v) {
        m_Font = std::move(v);
        SetAllDirty();
    }

    // The process's font of that name.
    text::Font* GetFont() const { return text::Font::GetBuiltin(m_Font); }
    // The generator's settings for a rectangle of that size, at the canvas's scale.
    text::TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
    // Pixels per layout unit: the canvas's scale factor, 1 without a canvas.
    float pixelsPerUnit() const;
    const text::TextGenerator& cachedTextGenerator() const { return m_Generator; }

    float characterAdvance() const { return static_cast<float>(m_FontSize) * text::Font::kDefaultAdvance; }
    float lineHeight() const { return static_cast<float>(m_FontSize) * text::Font::kLineHeight * m_LineSpacing; }
    // The text as laid out in lines; width 0 or less (or Overflow) wraps only at line breaks.
    std::vector<std::u32string> GetLines(float width) const;
    // The visible characters (rich-text tags removed).
    std::u32string visibleText() const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    const char* GetTypeName() const override { return "engine.ui.Text"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    template <typename T>
    void SetLayoutProp(T& field, T value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    std::string m_Text;
    int m_FontSize = 14;
    float m_LineSpacing = 1.0f;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
    bool m_SupportRichText = true;
    std::string m_Font = "Arial";
    text::TextGenerator m_Generator;
};

}  // namespace engine::ui
