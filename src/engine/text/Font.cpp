/*
 * Keeps the glyph table of a font and lays the glyphs out in a texture that grows on demand. A
 * request adds missing glyphs to m_Glyphs and m_Order, which hold the same keys; Pack then places
 * them all again, SyncTexture matches the texture to the size Pack chose, and textureRebuilt tells
 * listeners to fetch their uvs anew. A registry by name serves Find, separately from the shared
 * fonts GetBuiltin makes.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::text {

namespace {

// Free pixels to the right of and below each glyph, which keep neighbours apart.
constexpr int kPadding = 1;

bool IsWhitespace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000 || c == 0xA0; }

}  // namespace

namespace {
// Live fonts by name, in the order they were made (main thread, like every layout).
std::multimap<std::string, Font*, std::less<>>& Registry() {
    // Never deleted, so a font destroyed during exit can still take itself out.
    static auto* s_Registry = new std::multimap<std::string, Font*, std::less<>>();
    return *s_Registry;
}
}  // namespace

Font::Font(std::string name, bool dynamic, int fontSize)
    : m_FontName(std::move(name)), m_Dynamic(dynamic), m_FontSize(std::max(0, fontSize)) {
    set_name(m_FontName);
    // Equal names go in behind the existing ones, which is why lower_bound in Find gives the
    // oldest live font.
    Registry().emplace(m_FontName, this);
    // A font always has its texture, even before its first glyph.
    SyncTexture();
}

Font::~Font() {
    auto& registry = Registry();
    // Several fonts may share the name, so the pointer decides which entry goes.
    for (auto [it, end] = registry.equal_range(m_FontName); it != end; ++it)
        if (it->second == this) {
            registry.erase(it);
            break;
        }
    if (auto* t = m_Texture.Get()) Object::Destroy(t);
    // A material passed to set_material belongs to the caller and is left alone.
    if (m_OwnsMaterial)
        if (auto* m = m_Material.Get()) Object::Destroy(m);
}

Font* Font::GetBuiltin(const std::string& name) {
    // Shared for the whole process; the raw pointers keep them reachable until exit.
    static auto* s_Fonts = new std::map<std::string, std::pair<ObjRef<Font>, Font*>>();
    // Both names refer into the map, so the assignments below are kept for the next call.
    auto& [ref, keep] = (*s_Fonts)[name];
    if (!ref) {
        keep = Object::Create<Font>(name, true, 16);
        ref = ObjRef<Font>(keep);
    }
    return ref.Get();
}

Font* Font::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.lower_bound(name);
    return it == registry.end() || it->first != name ? nullptr : it->second;
}

Event<Font*>& Font::textureRebuilt() {
    static Event<Font*> s_Event;
    return s_Event;
}

float Font::AdvanceRatio(char32_t c) const {
    auto it = m_Advances.find(c);
    return it == m_Advances.end() ? kDefaultAdvance : it->second;
}

void Font::SetAdvanceRatio(char32_t c, float ratio) {
    // A negative, infinite or NaN ratio is ignored and the earlier one stays; zero is allowed.
    if (std::isfinite(ratio) && ratio >= 0) m_Advances[c] = ratio;
}

bool Font::GetCharacterInfo(char32_t c, int size, FontStyle style, CharacterInfo& info) const {
    // GlyphSize must be applied here as in the request, or a fixed-size font would miss its own
    // glyphs.
    auto it = m_Glyphs.find(Key{c, GlyphSize(size), static_cast<int>(style)});
    if (it == m_Glyphs.end()) return false;
    info = it->second;
    return true;
}

bool Font::RequestCharactersInTexture(const std::u32string& chars, int size, FontStyle style) {
    const int glyphSize = GlyphSize(size);
    if (glyphSize <= 0) return false;
    std::vector<Key> added;
    for (char32_t c : chars) {
        if (IsWhitespace(c)) continue;
        Key key{c, glyphSize, static_cast<int>(style)};
        // Also skips a character repeated within chars, as its first occurrence is already in the
        // table.
        if (m_Glyphs.count(key)) continue;
        CharacterInfo info;
        info.index = c;
        info.size = glyphSize;
        info.style = style;
        info.advance = Advance(c, static_cast<float>(glyphSize));
        m_Glyphs.emplace(key, info);
        m_Order.push_back(key);
        added.push_back(key);
    }
    // Nothing new means no packing and no event, so repeated layouts of the same text cost only
    // lookups.
    if (added.empty()) return true;
    bool all = true;
    while (!Pack()) {
        // The largest texture is full: the newest glyph stays out.
        all = false;
        // The keys in added are the tail of m_Order, so one pop on each removes the same glyph.
        // The erase comes first because it reads the key from m_Order.
        m_Glyphs.erase(m_Order.back());
        m_Order.pop_back();
        added.pop_back();
        if (added.empty()) break;
    }
    if (!all) Debug::LogFormat(LogType::Warning, "Font {0}: the glyph texture is full; some characters are not drawn.", m_FontName);
    if (added.empty()) return false;
    ++m_RebuildCount;
    // The texture must have its new size before listeners run, since they read it together with
    // the new uvs.
    SyncTexture();
    textureRebuilt().Invoke(this);
    return all;
}

// Fills rows from left to right in insertion order. When something does not fit, the texture grows
// and all glyphs are placed again from the start.
bool Font::Pack() {
    Vector2Int size = m_TextureSize;
    for (;;) {
        int x = 0, y = 0, rowHeight = 0;
        bool fits = true;
        for (const Key& key : m_Order) {
            CharacterInfo& g = m_Glyphs[key];
            // At size 20 and the default ratio a glyph is 10 wide, so its cell is 11 by 21. A
            // glyph with no advance still gets one pixel of width.
            const int w = std::max(1, static_cast<int>(std::ceil(g.advance))) + kPadding;
            const int h = g.size + kPadding;
            if (w > size.x) {
                fits = false;
                break;
            }
            // In a texture 256 wide, 23 cells of 11 take 253 pixels; the 24th would end at 264 and
            // starts a new row.
            if (x + w > size.x) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            if (y + h > size.y) {
                fits = false;
                break;
            }
            g.glyphRect = RectInt(x, y, w - kPadding, h - kPadding);
            x += w;
            rowHeight = std::max(rowHeight, h);
        }
        if (fits) {
            m_TextureSize = size;
            // The uvs wait until the size is settled, because growing changes what they are
            // divided by.
            for (auto& [key, g] : m_Glyphs) {
                const auto fx = static_cast<float>(size.x), fy = static_cast<float>(size.y);
                g.uv = Rect(static_cast<float>(g.glyphRect.x()) / fx, static_cast<float>(g.glyphRect.y()) / fy,
                            static_cast<float>(g.glyphRect.width()) / fx, static_cast<float>(g.glyphRect.height()) / fy);
            }
            return true;
        }
        if (size.x >= kMaxTextureSize && size.y >= kMaxTextureSize) return false;
        // Doubles the width first, then the height: 256x256, 512x256, 512x512, up to the maximum
        // on both sides.
        if (size.x <= size.y)
            size.x = std::min(kMaxTextureSize, size.x * 2);
        else
            size.y = std::min(kMaxTextureSize, size.y * 2);
    }
}

void Font::SyncTexture() {
    render::Texture2D* current = m_Texture.Get();
    if (current && current->width() == m_TextureSize.x && current->height() == m_TextureSize.y) return;
    auto* next = Object::Create<render::Texture2D>(m_TextureSize.x, m_TextureSize.y);
    next->set_name(m_FontName + " Texture");
    if (current) Object::Destroy(current);
    m_Texture = ObjRef<render::Texture2D>(next);
    m_Keep[0] = next;
    // The material must follow to the new texture, as the one it showed has just been destroyed.
    if (auto* m = m_Material.Get()) m->set_mainTexture(next);
}

render::Texture2D* Font::texture() const { return m_Texture.Get(); }

// Made on first use and then owned by the font, hence the const_cast in a getter.
render::Material* Font::material() const {
    if (!m_Material) {
        auto* self = const_cast<Font*>(this);
        auto* m = Object::Create<render::Material>(std::string("GUI/Text Shader"));
        m->set_name(m_FontName + " Material");
        m->set_mainTexture(m_Texture.Get());
        self->m_Material = ObjRef<render::Material>(m);
        self->m_Keep[1] = m;
        self->m_OwnsMaterial = true;
    }
    return m_Material.Get();
}

void Font::set_material(render::Material* material) {
    // Passing the font's own material back does not destroy it, but ownership goes to the caller.
    if (m_OwnsMaterial)
        if (auto* m = m_Material.Get(); m && m != material) Object::Destroy(m);
    m_OwnsMaterial = false;
    m_Material = ObjRef<render::Material>(material);
}

}  // namespace engine::text
