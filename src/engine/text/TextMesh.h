#pragma once
// World-space text: a string laid out in the x-y plane of its own rectangle by the text
// generator (the same rich-text parser and layout as every text), with the font's material
// or its own, and a sprite asset for inline sprites. Whenever its text or layout changes
// while it is enabled, the static textChanged event is raised once with the text; changes
// made while it is disabled are reported when it is enabled again.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/text/TextGenerator.h"

namespace engine::text {

class Font;

// The inline-sprite table of text meshes: named sprites in one texture, drawn with its material.
class SpriteAsset final : public Object {
public:
    struct Sprite {
        std::string name;
        Rect uv;
    };
    render::Texture2D* spriteSheet() const { return m_SpriteSheet.Get(); }
    void set_spriteSheet(render::Texture2D* t) { m_SpriteSheet = ObjRef<render::Texture2D>(t); }
    render::Material* material() const { return m_Material.Get(); }
    void set_material(render::Material* m) { m_Material = ObjRef<render::Material>(m); }
    std::vector<Sprite>& sprites() { return m_Sprites; }
    const std::vector<Sprite>& sprites() const { return m_Sprites; }
    // -1 when there is no sprite of that name.
    int IndexOf(const std::string& name) const;
    // A new asset with the same sheet, material and sprites.
    SpriteAsset* Clone() const;

    const char* GetTypeName() const override { return "engine.text.SpriteAsset"; }

private:
    ObjRef<render::Texture2D> m_SpriteSheet;
    ObjRef<render::Material> m_Material;
    std::vector<Sprite> m_Sprites;
};

class TextMesh : public Behaviour {
public:
    TextMesh();
    const std::string& text() const { return m_Text; }
    void set_text(const std::string& value);
    // The font (the built-in "Arial" until one is set).
    Font* font() const;
    void set_font(Font* font);
    float fontSize() const { return m_FontSize; }
    void set_fontSize(float size);
    FontStyle fontStyle() const { return m_FontStyle; }
    void set_fontStyle(FontStyle style);
    Color color() const { return m_Color; }
    void set_color(const Color& c);
    bool richText() const { return m_RichText; }
    void set_richText(bool v);
    TextAnchor alignment() const { return m_Alignment; }
    void set_alignment(TextAnchor v);
    bool enableWordWrapping() const { return m_WordWrapping; }
    void set_enableWordWrapping(bool v);
    float lineSpacing() const { return m_LineSpacing; }
    void set_lineSpacing(float v);
    // The layout rectangle (x-y plane, centred on the object); width 0 or less never wraps.
    Vector2 rectSize() const { return m_RectSize; }
    void set_rectSize(const Vector2& size);

    SpriteAsset* spriteAsset() const { return m_SpriteAsset.Get(); }
    void set_spriteAsset(SpriteAsset* asset) { m_SpriteAsset = ObjRef<SpriteAsset>(asset); }
    // The text's material: its own when set, else the font's.
    render::Material* fontSharedMaterial() const;
    void set_fontSharedMaterial(render::Material* m) { m_Material = ObjRef<render::Material>(m); }

    // Measures of the layout: the width unwrapped and the height wrapped at the rectangle's
    // width; the rendered size is the laid-out block's.
    float preferredWidth() const;
    float preferredHeight() const;
    float renderedWidth() const;
    float renderedHeight() const;
    // The generated glyph quads (four vertices per glyph; the generator's end quad dropped).
    std::vector<ui::UIVertex> vertices() const;
    const TextGenerator& textInfo() const;

    // Raised with the text whose text or layout changed.
    static Event<TextMesh*>& textChanged();
    // The sprite asset new text meshes start with (none until set).
    static SpriteAsset* defaultSpriteAsset();
    static void set_defaultSpriteAsset(SpriteAsset* asset);

    const char* GetTypeName() const override { return "engine.text.TextMesh"; }

protected:
    void OnEnable() override;

private:
    template <typename T>
    void SetLayout(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();
    TextGenerationSettings Settings(bool wrap) const;

    std::string m_Text;
    ObjRef<Font> m_Font;
    float m_FontSize = 36;
    FontStyle m_FontStyle = FontStyle::Normal;
    Color m_Color = Color::white;
    bool m_RichText = true;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_WordWrapping = true;
    float m_LineSpacing = 1;
    Vector2 m_RectSize{20, 5};
    ObjRef<SpriteAsset> m_SpriteAsset;
    ObjRef<render::Material> m_Material;
    bool m_PendingChange = false;
    mutable TextGenerator m_Generator;
};

}  // namespace engine::text
