#pragma once
// A font whose glyphs are measured, not rasterised: a character advances a fixed share of the
// size (half by default, or its own share), and a line is 1.2 sizes high, so layouts have
// numbers a test can work out. A dynamic font renders any size; a fixed-size font only its
// own size. Glyphs enter the font's texture when a layout asks for them; each request that
// adds glyphs raises textureRebuilt (on the main thread, where layouts run), after which
// the uvs of earlier glyphs may have moved.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/text/TextTypes.h"

namespace engine::render {
class Material;
class Texture2D;
}  // namespace engine::render

namespace engine::text {

struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    float advance = 0;
    RectInt glyphRect;  // pixels in the font texture
    Rect uv;            // the same in 0..1 of the texture
};

class Font final : public Object {
public:
    static constexpr float kDefaultAdvance = 0.5f;
    static constexpr float kLineHeight = 1.2f;
    static constexpr int kInitialTextureSize = 256;
    static constexpr int kMaxTextureSize = 4096;

    explicit Font(std::string name = "Arial", bool dynamic = true, int fontSize = 16);
    ~Font() override;

    // The process's font of that name (a dynamic font made on first use).
    static Font* GetBuiltin(const std::string& name);
    // The live font of that name, the first made of it; nullptr when there is none.
    // Nothing is made here: rich-text <font> tags name fonts that content has loaded.
    static Font* Find(std::string_view name);
    const std::string& fontName() const { return m_FontName; }

    bool dynamic() const { return m_Dynamic; }
    // A fixed-size font's own size; a dynamic font's nominal size.
    int fontSize() const { return m_FontSize; }
    float lineHeight() const { return kLineHeight; }  // in sizes

    // The advance of c as a share of the size; kDefaultAdvance unless set.
    float AdvanceRatio(char32_t c) const;
    void SetAdvanceRatio(char32_t c, float ratio);
    float Advance(char32_t c, float size) const { return AdvanceRatio(c) * size; }

    // Puts the glyphs of chars (whitespace has none) at that size and style into the
    // texture; true when all of them are there. A fixed-size font uses its own size.
    bool RequestCharactersInTexture(const std::u32string& chars, int size, FontStyle style = FontStyle::Normal);
    bool GetCharacterInfo(char32_t c, int size, FontStyle style, CharacterInfo& info) const;
    std::size_t glyphCount() const { return m_Glyphs.size(); }
    Vector2Int textureSize() const { return m_TextureSize; }
    int rebuildCount() const { return m_RebuildCount; }

    render::Texture2D* texture() const;
    render::Material* material() const;
    void set_material(render::Material* material);

    // Raised with the font whenever new glyphs entered its texture.
    static Event<Font*>& textureRebuilt();

    const char* GetTypeName() const override { return "engine.text.Font"; }

private:
    using Key = std::tuple<char32_t, int, int>;  // character, size, style
    int GlyphSize(int size) const { return m_Dynamic ? size : m_FontSize; }
    bool Pack();  // places every glyph; false when they do not fit the largest texture
    void SyncTexture();

    std::string m_FontName;
    bool m_Dynamic;
    int m_FontSize;
    std::unordered_map<char32_t, float> m_Advances;
    std::map<Key, CharacterInfo> m_Glyphs;
    std::vector<Key> m_Order;  // insertion order: packing is deterministic
    Vector2Int m_TextureSize{kInitialTextureSize, kInitialTextureSize};
    int m_RebuildCount = 0;
    ObjRef<render::Texture2D> m_Texture;
    ObjRef<render::Material> m_Material;
    bool m_OwnsMaterial = false;
    Object* m_Keep[2] = {nullptr, nullptr};  // what a process-wide font owns stays reachable
};

}  // namespace engine::text
