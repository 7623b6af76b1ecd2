/*
 * Turns "texture" and "sprite" bundle entries into runtime objects owned by their asset.
 * RegisterImageAssetReaders hooks up one reader for each kind. The sprite reader first checks the
 * entry through ReadSpriteSettings and creates nothing until that succeeds, so a rejected entry
 * leaves no objects behind. The textures made here take their size and name from the asset.
 */
#include "engine/render/AssetReaders.h"

#include <cmath>

#include "engine/content/Bundle.h"
#include "engine/core/Format.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

using content::Asset;
using content::AssetReadContext;

// The bound of 1e9 also keeps the later conversions from double to float finite.
bool Finite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
    return true;
}

// A setting of exactly n finite numbers, or absent (false only when present and wrong).
bool Numbers(const content::BundleAsset& entry, const char* key, std::size_t n, const std::vector<double>*& out, std::string& error) {
    out = entry.Numbers(key);
    // An absent setting is a success with a null pointer, so callers test the pointer before using
    // the values.
    if (!out) return true;
    if (out->size() != n || !Finite(*out)) {
        error = Format("\"{0}\" must hold {1} numbers", key, n);
        return false;
    }
    return true;
}

Texture2D* MakeTexture(const std::string& name, int width, int height) {
    auto* texture = Object::Create<Texture2D>(width, height);
    texture->set_name(name);
    return texture;
}

bool ReadTexture(Asset& asset, const AssetReadContext&, std::string&) {
    // The cast is unchecked and relies on this reader being registered for "texture" entries
    // alone.
    auto& record = static_cast<content::TextureAsset&>(asset);
    asset.Own(MakeTexture(asset.name(), record.width, record.height));
    return true;
}

bool ReadSprite(Asset& asset, const AssetReadContext& context, std::string& error) {
    auto& record = static_cast<content::SpriteAsset&>(asset);
    SpriteSettings settings;
    if (!ReadSpriteSettings(context.entry, record.width, record.height, settings, error)) return false;
    // The sprite first: it is the asset's runtime object; its texture goes after it.
    Texture2D* texture = MakeTexture(asset.name(), record.width, record.height);
    Sprite* sprite = Sprite::Create(texture, settings.rect, settings.pivot, settings.pixelsPerUnit, settings.border);
    sprite->set_name(asset.name());
    asset.Own(sprite);
    asset.Own(texture);
    return true;
}

}  // namespace

bool ReadSpriteSettings(const content::BundleAsset& entry, int width, int height, SpriteSettings& out, std::string& error) {
    const std::vector<double>* rect = nullptr;
    const std::vector<double>* pivot = nullptr;
    const std::vector<double>* border = nullptr;
    const std::vector<double>* ppu = nullptr;
    // Counts and finiteness are checked for all four settings before out is touched. Later range
    // checks can fail with out partly filled, so its contents count only when the result is true.
    if (!Numbers(entry, "rect", 4, rect, error) || !Numbers(entry, "pivot", 2, pivot, error) ||
        !Numbers(entry, "border", 4, border, error) || !Numbers(entry, "pixelsPerUnit", 1, ppu, error))
        return false;
    out.rect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    if (rect) {
        const auto& r = *rect;
        // A rect may touch the texture's edge but not pass it: on a 64x64 texture [32, 0, 32, 64]
        // is accepted, while [32, 0, 40, 64] reaches 72 and is refused.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > width || r[1] + r[3] > height) {
            error = Format("\"rect\" [{0}, {1}, {2}, {3}] lies outside the {4}x{5} texture", r[0], r[1], r[2], r[3], width, height);
            return false;
        }
        out.rect = Rect(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]), static_cast<float>(r[3]));
    }
    // Not limited to 0..1, so a pivot may lie outside the sprite. When absent, out keeps the value
    // it came with.
    if (pivot) out.pivot = {static_cast<float>((*pivot)[0]), static_cast<float>((*pivot)[1])};
    if (border) {
        const auto& b = *border;
        // Measured against the rect chosen above, not the whole texture. On a sprite 32 wide, left
        // 20 and right 12 just fit; right 13 is refused.
        if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > out.rect.width() || b[1] + b[3] > out.rect.height()) {
            error = "\"border\" does not fit the sprite";
            return false;
        }
        out.border = {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]), static_cast<float>(b[3])};
    }
    if (ppu) {
        if ((*ppu)[0] <= 0) {
            error = "\"pixelsPerUnit\" must be above 0";
            return false;
        }
        out.pixelsPerUnit = static_cast<float>((*ppu)[0]);
    }
    return true;
}

void RegisterImageAssetReaders() {
    content::RegisterAssetObjectReader("texture", &ReadTexture);
    content::RegisterAssetObjectReader("sprite", &ReadSprite);
}

}  // namespace engine::render
