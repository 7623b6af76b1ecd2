#pragma once
// The client's sprite atlas: a tag, a list of sprites and a lookup by sprite name. From a
// "spriteatlas" bundle entry, JSON {"tag", "texture": <entry>, "sprites": [{"name", "rect",
// "pivot", "border", "pixelsPerUnit"}]}: the sprites cut the texture entry of the same
// bundle, which the atlas keeps loaded.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/SubObjects.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace Corvane::TexturePacker {

class SpriteAtlas final : public engine::Object, public engine::content::ISubObjects {
public:
    static constexpr const char* kTypeName = "Corvane.TexturePacker.SpriteAtlas";
    static constexpr const char* kAssetKind = "spriteatlas";
    const char* GetTypeName() const override { return kTypeName; }
    ~SpriteAtlas() override;

    const std::string& tag() const { return m_Tag; }
    void set_tag(std::string tag) { m_Tag = std::move(tag); }
    int spriteCount() const { return static_cast<int>(m_Sprites.size()); }
    // Null for a position outside the list.
    engine::render::Sprite* operator[](int index) const;
    engine::render::Sprite* GetSprite(std::string_view name) const;
    std::vector<engine::render::Sprite*> GetSprites() const;
    // True when the atlas holds that very sprite under its name.
    bool CanBindTo(const engine::render::Sprite* sprite) const;

    // Replaces the list; the map is built again (OnEnable).
    void SetSprites(std::vector<engine::render::Sprite*> sprites);
    // Builds the map from the list: a duplicate name keeps the first sprite (warned).
    void OnEnable();

    engine::Object* FindSubObject(std::string_view name) const override { return GetSprite(name); }

    // Reads the entry; null with error (naming it) for malformed JSON, a texture entry that
    // does not load, or a sprite rectangle outside the texture.
    static SpriteAtlas* Read(const engine::content::AssetReadContext& context, const std::string& name, std::string& error);

private:
    std::string m_Tag;
    std::vector<engine::ObjRef<engine::render::Sprite>> m_Sprites;
    std::unique_ptr<std::unordered_map<std::string, engine::ObjRef<engine::render::Sprite>>> m_SpriteDic;
    // What the atlas made and owns; the texture's asset stays loaded with it.
    std::vector<engine::render::Sprite*> m_Owned;
    engine::content::ContentObjectPtr m_TextureAsset;
};

void RegisterSpriteAtlasReader();

}  // namespace Corvane::TexturePacker
