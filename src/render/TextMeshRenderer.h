/*
 * Holds a world text's settings, turns them into generator input and keeps the mesh current as
 * they change. FontData is a plain record; TextMeshRenderer wraps it with setters that dirty the
 * vertices, and owns the generators that do the layout. FontUpdateTracker maps each font in use to
 * its enabled or otherwise tracked texts and calls back into them after a rebuild. Renderer and
 * tracker share m_TrackedFont, which names the table entry a text sits under.
 */
#pragma once
// A string laid out by the text generator and drawn as a world mesh in the x-y plane of the
// object's layout rectangle. A dynamic font's texture can be rebuilt at any time, which moves
// the glyphs' uvs, so the tracker lets the texts of that font rebuild.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/text/Font.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "render/AdvancedRenderer.h"

namespace CV {

// The text settings of a world text.
class FontData {
public:
    using Font = engine::text::Font;
    using FontStyle = engine::text::FontStyle;
    using TextAnchor = engine::text::TextAnchor;
    using HorizontalWrapMode = engine::text::HorizontalWrapMode;
    using VerticalWrapMode = engine::text::VerticalWrapMode;

    // Returns a fresh copy, so changing it affects no other text.
    static FontData defaultFontData() { return FontData(); }

    Font* font() const { return m_Font.Get(); }
    // Stores the reference only. Changing a live text's font goes through
    // TextMeshRenderer::set_font, which also moves the tracking and dirties the renderer.
    void set_font(Font* v) { m_Font = engine::ObjRef<Font>(v); }
    int fontSize() const { return m_FontSize; }
    // Stores the value as given; the 0 to 300 limit is applied when scene data is read.
    void set_fontSize(int v) { m_FontSize = v; }
    FontStyle fontStyle() const { return m_FontStyle; }
    void set_fontStyle(FontStyle v) { m_FontStyle = v; }
    bool bestFit() const { return m_BestFit; }
    void set_bestFit(bool v) { m_BestFit = v; }
    int minSize() const { return m_MinSize; }
    void set_minSize(int v) { m_MinSize = v; }
    int maxSize() const { return m_MaxSize; }
    void set_maxSize(int v) { m_MaxSize = v; }
    TextAnchor alignment() const { return m_Alignment; }
    void set_alignment(TextAnchor v) { m_Alignment = v; }
    bool alignByGeometry() const { return m_AlignByGeometry; }
    void set_alignByGeometry(bool v) { m_AlignByGeometry = v; }
    bool richText() const { return m_RichText; }
    void set_richText(bool v) { m_RichText = v; }
    HorizontalWrapMode horizontalOverflow() const { return m_HorizontalOverflow; }
    void set_horizontalOverflow(HorizontalWrapMode v) { m_HorizontalOverflow = v; }
    VerticalWrapMode verticalOverflow() const { return m_VerticalOverflow; }
    void set_verticalOverflow(VerticalWrapMode v) { m_VerticalOverflow = v; }
    float lineSpacing() const { return m_LineSpacing; }
    void set_lineSpacing(float v) { m_LineSpacing = v; }

    // Reads the record from scene data; the sizes are clamped to 0..300.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    // The fields are public so that TextMeshRenderer can hand them to SetData by reference.
    engine::ObjRef<Font> m_Font;
    int m_FontSize = 14;
    FontStyle m_FontStyle = FontStyle::Normal;
    bool m_BestFit = false;
    // The best-fit limits reach the generator only for a dynamic font; other fonts get 0 for both.
    int m_MinSize = 10;
    int m_MaxSize = 40;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_AlignByGeometry = false;
    bool m_RichText = true;
    HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;
    float m_LineSpacing = 1;
};

class TextMeshRenderer : public AdvancedRenderer, public engine::ui::IRectTransformDimensionsListener {
public:
    ENGINE_TYPE_NAME("CV.TextMeshRenderer")
    using Font = engine::text::Font;
    using TextGenerator = engine::text::TextGenerator;

    // Removes the text from the tracker, which holds it by raw pointer.
    ~TextMeshRenderer() override;

    const std::string& text() const { return m_Text; }
    void set_text(const std::string& value);
    Font* font() const { return m_FontData.font(); }
    // Unlike the other setters it dirties everything, because the font also supplies the texture.
    void set_font(Font* value);
    int fontSize() const { return m_FontData.m_FontSize; }
    void set_fontSize(int value) { SetData(m_FontData.m_FontSize, value); }
    FontData::FontStyle fontStyle() const { return m_FontData.m_FontStyle; }
    void set_fontStyle(FontData::FontStyle value) { SetData(m_FontData.m_FontStyle, value); }
    bool supportRichText() const { return m_FontData.m_RichText; }
    void set_supportRichText(bool value) { SetData(m_FontData.m_RichText, value); }
    bool resizeTextForBestFit() const { return m_FontData.m_BestFit; }
    void set_resizeTextForBestFit(bool value) { SetData(m_FontData.m_BestFit, value); }
    int resizeTextMinSize() const { return m_FontData.m_MinSize; }
    void set_resizeTextMinSize(int value) { SetData(m_FontData.m_MinSize, value); }
    int resizeTextMaxSize() const { return m_FontData.m_MaxSize; }
    void set_resizeTextMaxSize(int value) { SetData(m_FontData.m_MaxSize, value); }
    FontData::TextAnchor alignment() const { return m_FontData.m_Alignment; }
    void set_alignment(FontData::TextAnchor value) { SetData(m_FontData.m_Alignment, value); }
    bool alignByGeometry() const { return m_FontData.m_AlignByGeometry; }
    void set_alignByGeometry(bool value) { SetData(m_FontData.m_AlignByGeometry, value); }
    FontData::HorizontalWrapMode horizontalOverflow() const { return m_FontData.m_HorizontalOverflow; }
    void set_horizontalOverflow(FontData::HorizontalWrapMode value) { SetData(m_FontData.m_HorizontalOverflow, value); }
    FontData::VerticalWrapMode verticalOverflow() const { return m_FontData.m_VerticalOverflow; }
    void set_verticalOverflow(FontData::VerticalWrapMode value) { SetData(m_FontData.m_VerticalOverflow, value); }
    float lineSpacing() const { return m_FontData.m_LineSpacing; }
    void set_lineSpacing(float value) { SetData(m_FontData.m_LineSpacing, value); }

    // The same material that UI graphics use by default.
    static engine::render::Material* defaultTextMaterial();
    engine::render::Material* defaultMaterial() override { return defaultTextMaterial(); }
    engine::render::Texture* mainTexture() override;
    // Generator units per unit of the object's space. Layout multiplies by it and the mesh divides
    // by it.
    float pixelsPerUnit() const;

    // Created on first use and kept for the life of the text; the reference stays valid that long.
    TextGenerator& cachedTextGenerator();
    // A second generator, so that measuring with it leaves the layout behind the drawn mesh
    // untouched.
    TextGenerator& cachedTextGeneratorForLayout();
    engine::ui::RectTransform* rectTransform();
    // Takes extents in the object's units and scales them itself, so callers pass them unscaled.
    engine::text::TextGenerationSettings GetGenerationSettings(engine::Vector2 extents);
    static engine::Vector2 GetTextAnchorPivot(FontData::TextAnchor anchor);

    // The font's texture was rebuilt: the glyphs' uvs may have moved.
    void FontTextureChanged();
    // Does nothing without a font, so the base class's rebuild is not reached.
    void UpdateGeometry() override;
    void OnRectTransformDimensionsChange() override;

    const FontData& fontData() const { return m_FontData; }
    // Fills the fields without dirtying or tracking; a font read here is tracked when OnEnable
    // runs.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    // Starts tracking and discards the cached layout.
    void OnEnable() override;
    void OnDisable() override;
    // Needs a font; without one it returns before touching the vertex helper.
    void OnPopulateMesh(VertexHelper& vh) override;
    void UpdateMaterialPropertyBlock(engine::render::MaterialPropertyBlock& block) override;

private:
    // Compares first, so assigning the current value causes no rebuild. Settings passed through
    // here affect only the vertices; the font needs set_font instead.
    template <typename T>
    void SetData(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
    }

    FontData m_FontData;
    std::string m_Text;
    // Cached by rectTransform() and looked up again when empty.
    engine::ObjRef<engine::ui::RectTransform> m_RectTransform;
    std::unique_ptr<TextGenerator> m_TextCache;
    std::unique_ptr<TextGenerator> m_TextCacheForLayout;
    // True only while OnPopulateMesh runs; FontTextureChanged then returns at once.
    bool m_DisableFontTextureRebuiltCallback = false;
    // Scratch for one quad at a time, with no meaning between calls to OnPopulateMesh.
    engine::ui::UIVertex m_TempVerts[4];
    // The font it is tracked under: a destroyed font still finds its texts.
    Font* m_TrackedFont = nullptr;
    friend class FontUpdateTracker;
};

// The world texts of every font in use, so a font-texture rebuild reaches the texts it moved.
class FontUpdateTracker {
public:
    // Repeated calls are harmless, as the set holds a text once. A text tracked under another font
    // is moved; a null text or one without a font is ignored.
    static void TrackText(TextMeshRenderer* t);
    // Works from the font recorded at tracking time, not the current one, and does nothing for an
    // untracked text.
    static void UntrackText(TextMeshRenderer* t);
    // Calls FontTextureChanged on each text tracked under the font; an unknown font is ignored.
    static void RebuildForFont(engine::text::Font* font);
    // True while at least one text is tracked, which is exactly when the rebuild handler is
    // attached.
    static bool subscribed();
    static std::size_t trackedCount(engine::text::Font* font);

private:
    // A function-local static, built on first use, so tracking does not depend on the
    // initialisation order of globals.
    static std::unordered_map<engine::text::Font*, std::unordered_set<TextMeshRenderer*>>& m_Tracked();
};

}  // namespace CV
