/*
 * Implements the CPU side of textures, cubemaps and sprites: format tables, pixel storage,
 * sampling and sprite geometry. A Texture2D keeps its pixels either as Color or as Color32, and
 * each setter empties the other store, so the getters convert from whichever is filled. Raw bytes
 * go into a separate buffer, and decoded images arrive through TakeDecoded, which may also change
 * the size and the format. Sprites turn pixel positions within their rect into local positions and
 * texture coordinates.
 */
#include "engine/render/Texture.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/ImageConversion.h"

namespace engine::render {

// LoadRawTextureData sizes its input with this, so a wrong entry makes it refuse correct data.
std::size_t BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32: return 4;
        case TextureFormat::ARGB32: return 4;
        case TextureFormat::RGB565: return 2;
        case TextureFormat::RGBAHalf: return 8;
        case TextureFormat::RFloat: return 4;
        case TextureFormat::RGBAFloat: return 16;
        case TextureFormat::R8: return 1;
    }
    return 4;
}

namespace {
// The lookups by name walk these lists. A new format needs an entry here as well as in the name
// switch, or its name is never found.
constexpr TextureFormat kTextureFormats[] = {TextureFormat::RGBA32, TextureFormat::ARGB32,    TextureFormat::RGB565, TextureFormat::RGBAHalf,
                                             TextureFormat::RFloat, TextureFormat::RGBAFloat, TextureFormat::R8};
constexpr RenderTextureFormat kRenderTextureFormats[] = {RenderTextureFormat::ARGB32,    RenderTextureFormat::Depth,
                                                         RenderTextureFormat::ARGBHalf,  RenderTextureFormat::RGB565,
                                                         RenderTextureFormat::ARGBFloat, RenderTextureFormat::RFloat,
                                                         RenderTextureFormat::R8};
}  // namespace

const char* TextureFormatName(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA32: return "RGBA32";
        case TextureFormat::ARGB32: return "ARGB32";
        case TextureFormat::RGB565: return "RGB565";
        case TextureFormat::RGBAHalf: return "RGBAHalf";
        case TextureFormat::RFloat: return "RFloat";
        case TextureFormat::RGBAFloat: return "RGBAFloat";
        case TextureFormat::R8: return "R8";
    }
    return "RGBA32";
}

const char* RenderTextureFormatName(RenderTextureFormat f) {
    switch (f) {
        case RenderTextureFormat::ARGB32: return "ARGB32";
        case RenderTextureFormat::Depth: return "Depth";
        case RenderTextureFormat::ARGBHalf: return "ARGBHalf";
        case RenderTextureFormat::RGB565: return "RGB565";
        case RenderTextureFormat::ARGBFloat: return "ARGBFloat";
        case RenderTextureFormat::RFloat: return "RFloat";
        case RenderTextureFormat::R8: return "R8";
    }
    return "ARGB32";
}

// Matches exactly, including case, and gives nullopt for an unknown name, so the caller can tell
// it from RGBA32.
std::optional<TextureFormat> TextureFormatFromName(const std::string& name) {
    for (TextureFormat f : kTextureFormats)
        if (name == TextureFormatName(f)) return f;
    return std::nullopt;
}

std::optional<RenderTextureFormat> RenderTextureFormatFromName(const std::string& name) {
    for (RenderTextureFormat f : kRenderTextureFormats)
        if (name == RenderTextureFormatName(f)) return f;
    return std::nullopt;
}

namespace {
// Counts the full-size level and each halving of the longer side down to 1. For 256x64 that is 9
// levels; for 5x5 the sizes are 5, 2 and 1, so 3.
int MipLevels(int width, int height) {
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}
}  // namespace

Cubemap::Cubemap(int size, TextureFormat format, bool mipChain) : Texture(size, size), m_Format(format) {
    if (mipChain) m_MipmapCount = MipLevels(m_Width, m_Height);
}

Cubemap::Cubemap(int size, TextureFormat format, int mipCount) : Texture(size, size), m_Format(format) {
    // Keeps the count between 1 and the full chain: at size 8, a request for 10 gives 4 and a
    // request for 0 gives 1.
    m_MipmapCount = std::clamp(mipCount, 1, MipLevels(m_Width, m_Height));
}

// Takes one whole face at mip 0. Both checks come before the store, so a refused call leaves the
// face as it was.
bool Cubemap::SetPixels(std::vector<Color> pixels, CubemapFace face, int mip) {
    const int f = static_cast<int>(face);
    if (f < 0 || f > 5 || mip != 0) {
        Debug::LogFormat(LogType::Error, "Cubemap '{0}': no face {1} at mip level {2} takes pixels", name(), f, mip);
        return false;
    }
    if (pixels.size() != static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height)) {
        Debug::LogFormat(LogType::Error, "Cubemap '{0}' ({1}x{1}) takes {2} pixels per face, not {3}", name(), m_Width,
                         static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), pixels.size());
        return false;
    }
    m_Faces[f] = std::move(pixels);
    return true;
}

std::vector<Color> Cubemap::GetPixels(CubemapFace face, int mip) const {
    const int f = static_cast<int>(face);
    if (f < 0 || f > 5 || mip != 0) return {};
    // A face never set reads as transparent black of full size, so a caller can index the result
    // without checking for that case.
    if (m_Faces[f].empty()) return std::vector<Color>(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Color{0, 0, 0, 0});
    return m_Faces[f];
}

// Unlike GetPixels this copies nothing and returns an unset face as an empty vector. The static
// empty vector gives an invalid face something to refer to.
const std::vector<Color>& Cubemap::FacePixels(CubemapFace face) const {
    static const std::vector<Color> s_None;
    const int f = static_cast<int>(face);
    return f >= 0 && f <= 5 ? m_Faces[f] : s_None;
}

void Cubemap::Apply(bool, bool) { ++m_ApplyCount; }

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : Texture(width, height), m_Format(format), m_Linear(linear), m_MipChain(mipChain) {
    // The base constructor has already set m_Width and m_Height, which the level count reads.
    if (mipChain) m_MipmapCount = MipLevels(m_Width, m_Height);
}

bool Texture2D::LoadRawTextureData(const void* data, std::size_t byteCount) {
    // Covers the full-size level only, even for a texture with a mip chain: 4x2 in RGB565 needs 4
    // * 2 * 2 = 16 bytes.
    const std::size_t expected = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height) * BytesPerPixel(m_Format);
    if (byteCount != expected || (byteCount > 0 && !data)) {
        Debug::LogFormat(LogType::Error, "Texture2D.LoadRawTextureData: texture '{0}' ({1}x{2}) takes {3} bytes, not {4}", name(),
                         m_Width, m_Height, expected, byteCount);
        return false;
    }
    m_Raw.resize(byteCount);
    // The guard keeps a null pointer away from memcpy, which does not allow one even for zero
    // bytes.
    if (byteCount > 0) std::memcpy(m_Raw.data(), data, byteCount);
    return true;
}

void Texture2D::Apply(bool, bool) { ++m_ApplyCount; }

bool Texture2D::SetPixels(std::vector<Color> pixels) {
    // The count is checked before anything changes, so a refused call keeps the old pixels. The
    // product is taken in size_t to avoid int overflow.
    if (pixels.size() != static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height)) return false;
    m_Pixels = std::move(pixels);
    // Dropping the other store matters: GetPixels32 and GetPixel look at m_Pixels32 first and
    // would return the old image.
    m_Pixels32.clear();
    return true;
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height)) return false;
    m_Pixels32 = std::move(pixels);
    m_Pixels.clear();
    return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!m_Pixels32.empty()) return m_Pixels32;
    std::vector<Color32> out;
    out.reserve(m_Pixels.size());
    // Goes through 8-bit channels, so float precision is lost in the returned copy; the stored
    // pixels stay as they are.
    for (const Color& c : m_Pixels) out.emplace_back(c);
    return out;
}

std::vector<Color> Texture2D::GetPixels() const {
    if (!m_Pixels.empty()) return m_Pixels;
    std::vector<Color> out;
    out.reserve(m_Pixels32.size());
    for (const Color32& c : m_Pixels32) out.emplace_back(c);
    return out;
}

bool Texture2D::LoadImage(std::span<const std::byte> bytes, bool markNonReadable) {
    return ImageConversion::LoadImage(*this, bytes, markNonReadable);
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return ImageConversion::EncodeToPNG(*this); }

// Replaces size, pixels and raw bytes together, so nothing of the old image stays behind. With
// markNonReadable the decoded pixels are dropped too, and all three stores end up empty.
void Texture2D::TakeDecoded(int width, int height, std::vector<Color32> pixels, bool markNonReadable) {
    m_Width = width;
    m_Height = height;
    // Decoded data is 8-bit: a float format becomes RGBA32.
    if (m_Format != TextureFormat::ARGB32) m_Format = TextureFormat::RGBA32;
    // Only a texture created with a mip chain gets a new level count, because the size may have
    // changed.
    if (m_MipChain) m_MipmapCount = MipLevels(width, height);
    m_Raw.clear();
    m_Pixels.clear();
    m_Pixels32 = markNonReadable ? std::vector<Color32>{} : std::move(pixels);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!isReadable()) throw std::runtime_error("Texture '" + name() + "' is not readable.");
    // The % operator keeps the sign of v, so n is added before the second %: for v = -1 and n = 4,
    // (-1 + 4) % 4 = 3, the last texel. Coordinates outside the texture therefore repeat it.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    x = wrap(x, m_Width);
    y = wrap(y, m_Height);
    if (!m_Pixels32.empty()) return m_Pixels32[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
    return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!isReadable()) throw std::runtime_error("Texture '" + name() + "' is not readable.");
    // Converting NaN or infinity to int is undefined, so such coordinates return before the casts
    // below.
    if (!std::isfinite(u) || !std::isfinite(v)) return Color::clear;
    // Texel centres sit at half-pixel offsets.
    const float x = u * static_cast<float>(m_Width) - 0.5f;
    const float y = v * static_cast<float>(m_Height) - 0.5f;
    // floor, not a plain cast, which would round -0.5 up to 0. With width 4 and u = 0, x is -0.5,
    // x0 is -1 and fx is 0.5, so the result mixes texel 3, reached by wrapping, and texel 0
    // equally.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    return Color::LerpUnclamped(Color::LerpUnclamped(c00, c10, fx), Color::LerpUnclamped(c01, c11, fx), fy);
}

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                       const Vector4& border) {
    auto* s = Object::Create<Sprite>();
    s->m_Texture = ObjRef<Texture2D>(texture);
    s->m_Rect = rect;
    s->m_Pivot = pivot;
    // Zero, negative and NaN values all fail the comparison and become 100, so the division in
    // OverrideGeometry has a positive divisor.
    s->m_PixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->m_Border = border;
    // Has to come last, since OverrideGeometry reads the texture, rect, pivot and scale set above.
    // The default shape is the full rect as two triangles that share the diagonal from corner 0 to
    // corner 2.
    s->OverrideGeometry({Vector2(0, 0), Vector2(0, rect.height()), Vector2(rect.width(), rect.height()), Vector2(rect.width(), 0)},
                        {0, 1, 2, 2, 3, 0});
    return s;
}

// Vertices are in pixels from the rect's corner, not from the texture's. All checks run before the
// first write, so a refused call keeps the previous geometry.
bool Sprite::OverrideGeometry(const std::vector<Vector2>& pixelVertices, const std::vector<std::uint16_t>& triangles) {
    const float w = m_Rect.width(), h = m_Rect.height();
    for (const Vector2& v : pixelVertices)
        if (!(v.x >= 0 && v.x <= w && v.y >= 0 && v.y <= h)) {
            Debug::LogError("Sprite.OverrideGeometry: a vertex lies outside the sprite's rect.");
            return false;
        }
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Sprite.OverrideGeometry: the index count is not a multiple of three.");
        return false;
    }
    for (std::uint16_t i : triangles)
        if (i >= pixelVertices.size()) {
            Debug::LogError("Sprite.OverrideGeometry: an index is out of range.");
            return false;
        }
    Texture2D* t = texture();
    // Without a usable texture the rect's own size stands in, which keeps the divisor meaningful.
    const float tw = t && t->width() > 0 ? static_cast<float>(t->width()) : w;
    const float th = t && t->height() > 0 ? static_cast<float>(t->height()) : h;
    m_Vertices.clear();
    m_UV.clear();
    for (const Vector2& v : pixelVertices) {
        // The pivot is a fraction of the rect and becomes the local origin. For a 100x50 rect,
        // pivot (0.5, 0.5) and 100 pixels per unit, vertex (0, 0) lands at (-0.5, -0.25).
        m_Vertices.emplace_back((v.x - m_Pivot.x * w) / m_PixelsPerUnit, (v.y - m_Pivot.y * h) / m_PixelsPerUnit);
        // The rect's offset is added because coordinates refer to the whole texture: rect x 32
        // plus vertex x 32 on a 128-wide texture gives 0.5.
        m_UV.emplace_back(tw > 0 ? (m_Rect.x() + v.x) / tw : 0.0f, th > 0 ? (m_Rect.y() + v.y) / th : 0.0f);
    }
    m_Triangles = triangles;
    return true;
}

Vector4 Sprite::outerUV() const {
    Texture2D* t = texture();
    // Without a texture size to divide by, the full 0 to 1 range is returned.
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {m_Rect.xMin() / w, m_Rect.yMin() / h, m_Rect.xMax() / w, m_Rect.yMax() / h};
}

// The outer rectangle moved inward by the border, with x and y taken from the minimum edges and z
// and w from the maximum edges. For a rect from 0 to 64 on a 128-wide texture with 16 on both
// sides, u runs from 0.125 to 0.375.
Vector4 Sprite::innerUV() const {
    Texture2D* t = texture();
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {(m_Rect.xMin() + m_Border.x) / w, (m_Rect.yMin() + m_Border.y) / h, (m_Rect.xMax() - m_Border.z) / w,
            (m_Rect.yMax() - m_Border.w) / h};
}

}  // namespace engine::render
