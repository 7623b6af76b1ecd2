#pragma once
// Texture helpers for the scripts: load from a file, crop and resample, Base64 text.
#include <string>
#include <string_view>

#include "engine/core/math/Math.h"
#include "engine/render/Texture.h"

namespace engine::ui {
class RawImage;
}

namespace NativeTexturePicker {

class NativeTextureUtility {
public:
    // False and no texture when the file is missing or does not decode.
    static bool LoadTextureFromFile(const std::string& path, engine::render::Texture2D*& texture);
    // A new texture of `size` sampled bilinearly from the rect of the source; none (logged)
    // for a size of 0, a negative one or one above the codec's cap, or a source without pixels.
    static engine::render::Texture2D* Crop(engine::render::Texture2D* texture, const engine::Rect& rect, const engine::Vector2& size);
    // Base64 of the texture's PNG; empty when it holds no pixels.
    static std::string ToBase64String(engine::render::Texture2D* texture);
    // False for empty text, text that is not Base64 or bytes that are no picture; the raw image
    // is touched only on success.
    static bool LoadImageFromBase64(engine::ui::RawImage* rawImage, std::string_view base64Data);
};

}  // namespace NativeTexturePicker
