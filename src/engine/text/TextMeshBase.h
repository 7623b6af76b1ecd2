#pragma once
// What the world-space TextMesh and the canvas TextMeshUI share: the text and its settings,
// the one rich-text parse and line layout (through the text generator), the measures, and
// the glyph quads with the vertex gradient multiplied in. A subclass supplies the layout
// rectangle, the colour, and what a change means for it (a world text reports it, a canvas
// text marks its mesh and layout dirty).
#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/text/SpriteAsset.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/UIVertex.h"

namespace engine::text {

class Font;

// Four corner colours multiplied into every glyph quad.
struct VertexGradient {
    Color topLeft = Color::white;
    Color topRight = Color::white;
    Color bottomLeft = Color::white;
    Color bottomRight = Color::white;

    VertexGradient() = default;
    explicit VertexGradient(const Color& all) : topLeft(all), topRight(all), bottomLeft(all), bottomRight(all) {}
    VertexGradient(const Color& tl, const Color& tr, const Color& bl, const Color& br)
        : topLeft(tl), topRight(tr), bottomLeft(bl), bottomRight(br) {}
    bool operator==(const VertexGradient&) const = default;
};

// Rewrites a text's raw string before it is parsed (shaping, substitutions).
class ITextPreprocessor {
public:
    virtual ~ITextPreprocessor() = default;
    virtual std::string PreprocessText(const std::string& text) = 0;
};

// What a parse and layout produced, for scripts and effects that move glyphs. Vertices are
// in layout space (relative to the rectangle's pivot), four per drawn character.
struct TextCharacterInfo {
    char32_t character = 0;
    bool isVisible = false;
    int vertexIndex = -1;  // first of its four in its material's vertices; -1 when not drawn
    int materialReferenceIndex = 0;
    float baseLine = 0;
    int lineNumber = 0;
    int linkIndex = -1;
};

struct TextLinkInfo {
    std::string linkId;
    int linkTextfirstCharacterIndex = 0;
    int linkTextLength = 0;
};

struct TextMeshInfo {
    render::Material* material = nullptr;
    std::vector<ui::UIVertex> vertices;
};

struct TextInfo {
    int characterCount = 0;
    int lineCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextLinkInfo> linkInfo;
    std::vector<TextMeshInfo> meshInfo;  // one per material, the text's own first
};

enum class HorizontalAlignmentOptions { Left = 0, Center = 1, Right = 2, Justified = 3 };

class TextMeshBase {
public:
    virtual ~TextMeshBase() = default;
    TextMeshBase(const TextMeshBase&) = delete;
    TextMeshBase& operator=(const TextMeshBase&) = delete;

    const std::string& text() const { return m_Text; }
    virtual void set_text(const std::string& value);
    // The font (the built-in "Arial" until one is set).
    Font* font() const;
    void set_font(Font* font);
    float fontSize() const { return m_FontSize; }
    void set_fontSize(float size);
    FontStyle fontStyle() const { return m_FontStyle; }
    void set_fontStyle(FontStyle style) { SetLayout(m_FontStyle, style); }
    bool richText() const { return m_RichText; }
    void set_richText(bool v) { SetLayout(m_RichText, v); }
    TextAnchor alignment() const { return m_Alignment; }
    void set_alignment(TextAnchor v) { SetLayout(m_Alignment, v); }
    bool enableWordWrapping() const { return m_WordWrapping; }
    void set_enableWordWrapping(bool v) { SetLayout(m_WordWrapping, v); }
    float lineSpacing() const { return m_LineSpacing; }
    void set_lineSpacing(float v) { SetLayout(m_LineSpacing, v); }

    // Lines laid out from right to left. Set from inside PreprocessText it applies to that
    // parse and schedules no other.
    bool isRightToLeftText() const { return m_RightToLeft; }
    void set_isRightToLeftText(bool v);
    // The column of `alignment` (its row is kept when set), or Justified: wrapped lines spread
    // their spaces to the width and the last line of each paragraph stands left.
    HorizontalAlignmentOptions horizontalAlignment() const;
    void set_horizontalAlignment(HorizontalAlignmentOptions v);
    // Space kept free inside the rectangle: left, top, right, bottom.
    const Vector4& margin() const { return m_Margin; }
    void set_margin(const Vector4& v) { SetLayout(m_Margin, v); }
    // Called with the raw text at every parse, before any tag is read (not owned).
    ITextPreprocessor* textPreprocessor() const { return m_Preprocessor; }
    void set_textPreprocessor(ITextPreprocessor* p);
    // The string the parser reads: the text after the preprocessor.
    const std::string& parsedText() const;
    // Parses now and clears the pending parse.
    void ForceMeshUpdate();
    bool havePropertiesChanged() const { return m_ParseDirty; }
    // Parses so far (the preprocessor run on the raw text).
    int parseCount() const { return m_ParseCount; }
    // Marks the text for a new parse and its mesh and layout dirty.
    void SetAllDirty() { MarkParseDirty(); }

    SpriteAsset* spriteAsset() const { return m_SpriteAsset.Get(); }
    void set_spriteAsset(SpriteAsset* asset);
    // The text's material: its own when set, else the font's.
    render::Material* fontSharedMaterial() const;
    void set_fontSharedMaterial(render::Material* m);

    bool useVertexGradient() const { return m_UseVertexGradient; }
    void set_useVertexGradient(bool v);
    const VertexGradient& vertexGradient() const { return m_VertexGradient; }
    void set_vertexGradient(const VertexGradient& g);

    // Measures of the layout: the width unwrapped and the height wrapped at the rectangle's
    // width; the rendered size is the laid-out block's.
    virtual float preferredWidth() const;
    virtual float preferredHeight() const;
    float renderedWidth() const;
    float renderedHeight() const;
    // The glyph quads relative to the rectangle's pivot (four vertices per glyph, the
    // generator's end quad dropped), the gradient applied when it is in use.
    std::vector<ui::UIVertex> vertices() const;
    // The generator's result for the current text and settings.
    const TextGenerator& layoutInfo() const;
    // Characters, links and per-material vertices of the current layout; the vertices may be
    // edited and handed on with UpdateVertexData until the next layout replaces them.
    TextInfo& textInfo();
    const TextInfo& textInfo() const;
    // Hands the (edited) vertices of textInfo to what draws the text.
    virtual void UpdateVertexData() {}

    // The link whose characters contain the point (layout space, relative to the pivot); -1 for none.
    int FindIntersectingLinkLocal(const Vector2& point) const;

    // Every setting of another text (cloning a tree).
    void CopyTextSettings(const TextMeshBase& other);

    // The sprite asset new texts start with (none until set).
    static SpriteAsset* defaultSpriteAsset();
    static void set_defaultSpriteAsset(SpriteAsset* asset);

protected:
    TextMeshBase();

    // The layout rectangle's size and pivot; a width of 0 or less never wraps.
    virtual Vector2 layoutExtents() const = 0;
    virtual Vector2 layoutPivot() const { return {0.5f, 0.5f}; }
    virtual Color textColor() const = 0;
    // The layout changed (text, font or a layout setting).
    virtual void OnTextLayoutChanged() = 0;
    // Only the vertices' colours changed.
    virtual void OnTextColorChanged() = 0;

    // Forgets the cached layout; subclasses call it when their rectangle or colour changes.
    void InvalidateTextLayout() const { m_Generator.Invalidate(); }
    TextGenerationSettings Settings(bool wrap) const;
    // Multiplies the gradient's corners into quads laid out bottom left, top left, top
    // right, bottom right.
    void ApplyGradient(ui::UIVertex* quad) const;

    template <typename T>
    void SetLayout(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkParseDirty();
    }
    void MarkParseDirty() {
        m_ParseDirty = true;
        m_Generator.Invalidate();
        OnTextLayoutChanged();
    }
    // The preprocessor and the parse it feeds ran (raises the world text's event).
    virtual void OnTextParsed() {}

private:
    std::string m_Text;
    ObjRef<Font> m_Font;
    float m_FontSize = 36;
    FontStyle m_FontStyle = FontStyle::Normal;
    bool m_RichText = true;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_WordWrapping = true;
    float m_LineSpacing = 1;
    ObjRef<SpriteAsset> m_SpriteAsset;
    ObjRef<render::Material> m_Material;
    bool m_UseVertexGradient = false;
    VertexGradient m_VertexGradient;
    bool m_RightToLeft = false;
    bool m_Justified = false;
    Vector4 m_Margin{0, 0, 0, 0};
    ITextPreprocessor* m_Preprocessor = nullptr;
    mutable std::string m_ParsedText;
    mutable bool m_ParseDirty = true;
    mutable bool m_InPreprocess = false;
    mutable int m_ParseCount = 0;
    mutable TextGenerator m_Generator;
    mutable TextInfo m_Info;
    mutable int m_InfoGeneration = -1;
};

}  // namespace engine::text

ENGINE_ENUM_NAMES(engine::text::HorizontalAlignmentOptions, {"Left", 0}, {"Center", 1}, {"Right", 2}, {"Justified", 3});
