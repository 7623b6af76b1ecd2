/*
 * Turns image files, Base64 text and existing textures into new textures, and textures back into
 * Base64 text. Both loading paths end in Decode, which yields either a filled texture or null, so
 * a failed load leaves no half-made texture behind. Crop reads the source pixel by pixel and
 * builds a separate texture; the source is not changed.
 */
#include "startup/images/NativeTextureUtility.h"

#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/ImageConversion.h"
#include "engine/ui/Image.h"
#include "lua/loader/Base64.h"
#include "startup/images/ImageCacheFiles.h"

namespace NativeTexturePicker {

using engine::Debug;
using engine::LogType;
using engine::render::Texture2D;
using engine::render::TextureFormat;

namespace {

// LoadImage needs a texture to fill, so a 2x2 one is made first and destroyed again when the bytes
// do not decode.
Texture2D* Decode(std::span<const std::byte> bytes) {
    auto* texture = engine::Object::Create<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    if (texture->LoadImage(bytes)) return texture;
    engine::Object::DestroyImmediate(texture);
    return nullptr;
}

}  // namespace

bool NativeTextureUtility::LoadTextureFromFile(const std::string& path, Texture2D*& texture) {
    // Cleared first, so the caller's pointer is null whenever the result is false.
    texture = nullptr;
    std::vector<std::byte> bytes;
    if (!CV::images::ReadImageFile(path, bytes)) return false;
    texture = Decode(bytes);
    return texture != nullptr;
}

Texture2D* NativeTextureUtility::Crop(Texture2D* texture, const engine::Rect& rect, const engine::Vector2& size) {
    const int cap = engine::render::ImageConversion::kDefaultMaxSize;
    if (!texture || !texture->isReadable() || texture->width() <= 0 || texture->height() <= 0) {
        Debug::LogError("NativeTextureUtility.Crop: the source texture holds no pixels");
        return nullptr;
    }
    // Written as a negated test so that a NaN size, which fails these comparisons, is refused too.
    // The check also bounds the reserve below. A fraction passes and is cut off afterwards: 64.9
    // gives 64.
    if (!(size.x >= 1 && size.y >= 1 && size.x <= cap && size.y <= cap)) {
        Debug::LogFormat(LogType::Error, "NativeTextureUtility.Crop: target size {0}x{1} is outside 1..{2}", size.x, size.y, cap);
        return nullptr;
    }
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const float sw = static_cast<float>(texture->width()), sh = static_cast<float>(texture->height());
    std::vector<engine::Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps the target pixel into the rect, then divides by the source size to get a 0..1
            // coordinate. With rect x 100 and width 200, a target 50 wide and a source 400 wide, x
            // = 25 gives (100 + 100) / 400 = 0.5.
            const float u = (rect.x() + rect.width() * static_cast<float>(x) / static_cast<float>(w)) / sw;
            const float v = (rect.y() + rect.height() * static_cast<float>(y) / static_cast<float>(h)) / sh;
            pixels.emplace_back(texture->GetPixelBilinear(u, v));
        }
    auto* result = engine::Object::Create<Texture2D>(w, h, TextureFormat::RGBA32, false);
    result->SetPixels32(std::move(pixels));
    result->Apply(false);
    return result;
}

std::string NativeTextureUtility::ToBase64String(Texture2D* texture) {
    if (!texture) return {};
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    // The size is passed along because PNG data contains zero bytes, which would end a plain C
    // string early.
    return CV::Lua::Base64Encode(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

bool NativeTextureUtility::LoadImageFromBase64(engine::ui::RawImage* rawImage, std::string_view base64Data) {
    if (base64Data.empty()) return false;
    const std::optional<std::string> bytes = CV::Lua::Base64Decode(base64Data);
    if (!bytes) {
        Debug::LogError("NativeTextureUtility.LoadImageFromBase64: the text is not Base64");
        return false;
    }
    Texture2D* texture = Decode(std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes->data()), bytes->size()));
    if (!texture) return false;
    if (rawImage) rawImage->set_texture(texture);
    return true;
}

}  // namespace NativeTexturePicker
