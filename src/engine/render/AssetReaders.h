#pragma once
// The runtime objects of image entries: "texture" becomes a Texture2D of the PNG's size,
// "sprite" a Sprite over a texture of its own, placed by the entry's optional settings
// "rect" [x, y, width, height], "pivot" [x, y], "border" [left, bottom, right, top] and
// "pixelsPerUnit".
#include <string>

#include "engine/content/Assets.h"
#include "engine/core/math/Math.h"

namespace engine::render {

class Sprite;
class Texture2D;

void RegisterImageAssetReaders();

// The sprite settings of an entry over a texture of that size; false with error for
// settings that are malformed or place the sprite outside the texture.
struct SpriteSettings {
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
    float pixelsPerUnit = 100.0f;
};
bool ReadSpriteSettings(const content::BundleAsset& entry, int width, int height, SpriteSettings& out, std::string& error);

}  // namespace engine::render
