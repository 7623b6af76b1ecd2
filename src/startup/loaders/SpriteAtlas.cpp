/*
 * Keeps a list of sprites with a lookup by name, and builds such an atlas from a JSON bundle
 * entry. Read checks the JSON, loads the texture from the same bundle, cuts one sprite for each
 * entry and passes the list to SetSprites, which rebuilds the map through OnEnable. Name lookups
 * go through that map alone, so it has to be rebuilt whenever the list changes. The registered
 * reader then gives the finished atlas to its asset.
 */
#include "startup/loaders/SpriteAtlas.h"

#include "engine/content/Bundle.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/render/AssetReaders.h"

namespace Corvane::TexturePacker {

using engine::ObjRef;
using engine::render::Sprite;

// Only sprites made by Read are in m_Owned; those given through SetSprites from elsewhere are not
// destroyed here.
SpriteAtlas::~SpriteAtlas() {
    for (Sprite* s : m_Owned) engine::Object::DestroyImmediate(s);
}

Sprite* SpriteAtlas::operator[](int index) const {
    // Checked while still signed: a negative index cast to size_t would turn into a huge position.
    if (index < 0 || index >= spriteCount()) return nullptr;
    return m_Sprites[static_cast<std::size_t>(index)].Get();
}

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    // The map exists only after the first OnEnable; until then no name is found, even if the list
    // has sprites.
    if (!m_SpriteDic) return nullptr;
    auto it = m_SpriteDic->find(std::string(name));
    return it == m_SpriteDic->end() ? nullptr : it->second.Get();
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
    std::vector<Sprite*> out;
    out.reserve(m_Sprites.size());
    for (const auto& s : m_Sprites) out.push_back(s.Get());
    return out;
}

// Compares the object and not just the name: a sprite of the same name from another atlas gives
// false, and so does a second sprite of a duplicated name, since the map holds the first.
bool SpriteAtlas::CanBindTo(const Sprite* sprite) const { return sprite && GetSprite(sprite->name()) == sprite; }

// Replaces the list without touching m_Owned, so sprites the atlas made live on until it is
// destroyed.
void SpriteAtlas::SetSprites(std::vector<Sprite*> sprites) {
    m_Sprites.clear();
    for (Sprite* s : sprites) m_Sprites.emplace_back(s);
    OnEnable();
}

void SpriteAtlas::OnEnable() {
    if (!m_SpriteDic)
        m_SpriteDic = std::make_unique<std::unordered_map<std::string, ObjRef<Sprite>>>(m_Sprites.size());
    else
        m_SpriteDic->clear();
    for (const auto& ref : m_Sprites) {
        Sprite* sprite = ref.Get();
        if (!sprite) continue;
        // emplace never overwrites. For sprites named a, b, a the list counts 3, the map holds 2,
        // and GetSprite("a") gives the first.
        if (!m_SpriteDic->emplace(sprite->name(), ref).second)
            engine::Debug::LogWarning(engine::Format("SpriteAtlas {0}: duplicate sprite name {1}", name(), sprite->name()));
    }
}

namespace {

// A sprite's settings as the entry settings the sprite reader checks.
bool SpriteEntry(const nlohmann::json& sprite, engine::content::BundleAsset& out, std::string& error) {
    // Absent keys are skipped, not rejected, and so are missing from the entry passed on to the
    // sprite reader.
    for (const char* key : {"rect", "pivot", "border", "pixelsPerUnit"}) {
        auto it = sprite.find(key);
        if (it == sprite.end()) continue;
        std::vector<double> values;
        // A bare number becomes a list of one, so both forms reach the reader alike.
        if (it->is_number()) values.push_back(it->get<double>());
        if (it->is_array())
            for (const auto& v : *it) {
                if (!v.is_number()) break;
                values.push_back(v.get<double>());
            }
        // The loop above stops at the first value that is no number, which leaves the list short:
        // [0, 0, "x", 4] gives 2 values against a size of 4 and fails. An empty array or a value
        // of another type leaves no values and fails as well.
        if (values.empty() || (it->is_array() && values.size() != it->size())) {
            error = engine::Format("\"{0}\" must hold numbers", key);
            return false;
        }
        out.numbers.emplace_back(key, std::move(values));
    }
    return true;
}

}  // namespace

// On success the caller receives the new atlas and has to see to its ownership. Each failure sets
// error and returns null.
SpriteAtlas* SpriteAtlas::Read(const engine::content::AssetReadContext& context, const std::string& name, std::string& error) {
    std::string parseError;
    auto json = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(context.bytes.data()), context.bytes.size()), parseError);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object" + (parseError.empty() ? std::string() : ": " + parseError);
        return nullptr;
    }
    auto textureName = json.find("texture");
    auto sprites = json.find("sprites");
    // Both required entries are checked before the texture is loaded or any object is created, so
    // these early returns have nothing to undo.
    if (textureName == json.end() || !textureName->is_string() || textureName->get_ref<const std::string&>().empty()) {
        error = "no \"texture\" entry named";
        return nullptr;
    }
    if (sprites == json.end() || !sprites->is_array()) {
        error = "no \"sprites\" list";
        return nullptr;
    }
    std::string textureError;
    auto textureAsset = context.loadSibling(textureName->get<std::string>(), textureError);
    auto* texture = engine::content::AssetObject<engine::render::Texture2D>(textureAsset.get());
    if (!texture) {
        error = "texture " + textureName->get<std::string>() + " does not load" + (textureError.empty() ? "" : ": " + textureError);
        return nullptr;
    }
    auto* atlas = engine::Object::Create<SpriteAtlas>();
    atlas->set_name(name);
    // The sprites refer to this texture, so the atlas holds its asset for as long as it lives.
    atlas->m_TextureAsset = textureAsset;
    if (auto tag = json.find("tag"); tag != json.end() && tag->is_string()) atlas->m_Tag = tag->get<std::string>();
    std::vector<Sprite*> list;
    for (const auto& entry : *sprites) {
        auto spriteName = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || spriteName == entry.end() || !spriteName->is_string() || spriteName->get_ref<const std::string&>().empty()) {
            error = "a sprite has no \"name\"";
            // Destroying the atlas also destroys the sprites already cut for earlier entries,
            // through m_Owned.
            engine::Object::DestroyImmediate(atlas);
            return nullptr;
        }
        engine::content::BundleAsset settingsEntry;
        engine::render::SpriteSettings settings;
        // The number check runs first; only a well-formed entry is then read against the texture's
        // width and height.
        if (!SpriteEntry(entry, settingsEntry, error) ||
            !engine::render::ReadSpriteSettings(settingsEntry, texture->width(), texture->height(), settings, error)) {
            // Puts the sprite's name in front, as in: sprite hero: "pivot" must hold numbers.
            error = "sprite " + spriteName->get<std::string>() + ": " + error;
            engine::Object::DestroyImmediate(atlas);
            return nullptr;
        }
        Sprite* sprite = Sprite::Create(texture, settings.rect, settings.pivot, settings.pixelsPerUnit, settings.border);
        sprite->set_name(spriteName->get<std::string>());
        // Recorded as owned at once, so that a failure on a later entry still frees this sprite.
        atlas->m_Owned.push_back(sprite);
        list.push_back(sprite);
    }
    atlas->SetSprites(std::move(list));
    return atlas;
}

void RegisterSpriteAtlasReader() {
    engine::content::RegisterAssetObjectReader(
        "spriteatlas", [](engine::content::Asset& asset, const engine::content::AssetReadContext& context, std::string& error) {
            SpriteAtlas* atlas = SpriteAtlas::Read(context, asset.name(), error);
            if (!atlas) return false;
            // From here on the asset owns the atlas.
            asset.Own(atlas);
            return true;
        });
}

}  // namespace Corvane::TexturePacker
