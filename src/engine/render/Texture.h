#pragma once
// Texture and sprite data. Nothing is uploaded anywhere: sizes, format and sampling settings,
// optional pixels for reads, and the sprite's rectangles and borders.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Math.h"

namespace engine::render {

enum class TextureFormat { RGBA32 = 4, ARGB32 = 5, RGB565 = 7, RGBAHalf = 17, RFloat = 18, RGBAFloat = 20, R8 = 63 };
// Formats a render texture's colour can take.
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RGB565 = 4, ARGBFloat = 11, RFloat = 14, R8 = 16 };
const char* TextureFormatName(TextureFormat f);
const char* RenderTextureFormatName(RenderTextureFormat f);
// By the enumerator's name; none for an unknown name.
std::optional<TextureFormat> TextureFormatFromName(const std::string& name);
std::optional<RenderTextureFormat> RenderTextureFormatFromName(const std::string& name);

// The six faces of a cube texture, in order.
enum class CubemapFace { PositiveX = 0, NegativeX = 1, PositiveY = 2, NegativeY = 3, PositiveZ = 4, NegativeZ = 5 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// Bytes one pixel of the format takes in raw texture data.
std::size_t BytesPerPixel(TextureFormat format);

class Texture : public Object {
public:
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    Vector2 texelSize() const {
        return {m_Width > 0 ? 1.0f / static_cast<float>(m_Width) : 0.0f, m_Height > 0 ? 1.0f / static_cast<float>(m_Height) : 0.0f};
    }
    FilterMode filterMode() const { return m_FilterMode; }
    void set_filterMode(FilterMode mode) { m_FilterMode = mode; }
    TextureWrapMode wrapMode() const { return m_WrapMode; }
    void set_wrapMode(TextureWrapMode mode) { m_WrapMode = mode; }
    int mipmapCount() const { return m_MipmapCount; }
    const char* GetTypeName() const override { return "engine.render.Texture"; }

protected:
    Texture(int width, int height) : m_Width(width < 0 ? 0 : width), m_Height(height < 0 ? 0 : height) {}
    int m_Width;
    int m_Height;
    FilterMode m_FilterMode = FilterMode::Bilinear;
    TextureWrapMode m_WrapMode = TextureWrapMode::Repeat;
    int m_MipmapCount = 1;
};

class Texture2D : public Texture {
public:
    static constexpr const char* kTypeName = "engine.render.Texture2D";
    Texture2D(int width, int height) : Texture(width, height) {}
    // A texture of the format; mipChain asks for the full chain of smaller levels; linear
    // records that the data is not sRGB.
    Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear = false);

    TextureFormat format() const { return m_Format; }
    bool isLinear() const { return m_Linear; }

    bool isReadable() const { return !m_Pixels.empty() || !m_Pixels32.empty(); }
    // Row by row from the bottom; a size that does not match width x height is refused.
    // Pixels are kept in one form: floats or, for 8-bit data, four bytes each.
    bool SetPixels(std::vector<Color> pixels);
    bool SetPixels32(std::vector<Color32> pixels);
    // Empty when the texture holds no pixels.
    std::vector<Color32> GetPixels32() const;
    std::vector<Color> GetPixels() const;

    // Copies a rectangle of the active render texture (its current face or slice) into the
    // texture with its lower left corner at (destX, destY). The part that lies outside either
    // texture is left out; without an active render texture nothing is read (logged).
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    // Decodes PNG or JPEG bytes into the texture, which takes the picture's size. Bytes that
    // do not decode answer false and leave the texture as it was. markNonReadable drops the
    // pixel copy once loaded.
    bool LoadImage(std::span<const std::byte> bytes, bool markNonReadable = false);
    // The pixels as PNG; empty when the texture holds none.
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Used by the codec: a decoded picture replaces size and pixels.
    void TakeDecoded(int width, int height, std::vector<Color32> pixels, bool markNonReadable);
    Color GetPixel(int x, int y) const;
    // Bilinear read at normalised coordinates, repeating outside 0..1. Throws
    // std::runtime_error when the texture holds no pixels.
    Color GetPixelBilinear(float u, float v) const;

    // The texture's whole data in its format, in one call; a byte count other than
    // width x height x the format's pixel size is refused (false, logged).
    bool LoadRawTextureData(const void* data, std::size_t byteCount);
    const std::vector<std::uint8_t>& rawTextureData() const { return m_Raw; }
    // Recorded: how many times the data was handed over.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return m_ApplyCount; }

    const char* GetTypeName() const override { return "engine.render.Texture2D"; }

private:
    TextureFormat m_Format = TextureFormat::RGBA32;
    bool m_Linear = false;
    bool m_MipChain = false;
    std::vector<Color> m_Pixels;
    std::vector<Color32> m_Pixels32;
    std::vector<std::uint8_t> m_Raw;
    int m_ApplyCount = 0;
};

// A cube texture: six square faces of one size.
class Cubemap : public Texture {
public:
    // mipChain asks for the full chain of smaller levels.
    Cubemap(int size, TextureFormat format, bool mipChain);
    // mipCount levels, at least 1 and at most the full chain.
    Cubemap(int size, TextureFormat format, int mipCount);
    TextureFormat format() const { return m_Format; }

    // A face's pixels at mip level 0, row by row from the bottom (size x size of them). A face
    // never set reads as clear; another size or level is refused (false, logged).
    bool SetPixels(std::vector<Color> pixels, CubemapFace face, int mip = 0);
    std::vector<Color> GetPixels(CubemapFace face, int mip = 0) const;
    // Direct reads for loops over every texel; empty when the face holds no pixels.
    const std::vector<Color>& FacePixels(CubemapFace face) const;
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return m_ApplyCount; }
    const char* GetTypeName() const override { return "engine.render.Cubemap"; }

private:
    TextureFormat m_Format;
    std::vector<Color> m_Faces[6];
    int m_ApplyCount = 0;
};

class Sprite : public Object {
public:
    static constexpr const char* kTypeName = "engine.render.Sprite";
    // rect: the sprite's area in texture pixels; border: left, bottom, right, top in pixels.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f, const Vector4& border = {});

    Texture2D* texture() const { return m_Texture.Get(); }
    // The separate alpha texture content gives a sprite; none unless set.
    Texture2D* alphaTexture() const { return m_AlphaTexture.Get(); }
    void set_alphaTexture(Texture2D* texture) { m_AlphaTexture = ObjRef<Texture2D>(texture); }
    Rect rect() const { return m_Rect; }
    Rect textureRect() const { return m_Rect; }
    Vector2 pivot() const { return m_Pivot; }
    float pixelsPerUnit() const { return m_PixelsPerUnit; }
    Vector4 border() const { return m_Border; }
    // The sprite's size in world units.
    Vector2 size() const { return {m_Rect.width() / m_PixelsPerUnit, m_Rect.height() / m_PixelsPerUnit}; }

    // UVs of the sprite's rect in its texture: (xMin, yMin, xMax, yMax).
    Vector4 outerUV() const;
    // UVs of the area inside the borders.
    Vector4 innerUV() const;
    // Transparent margins trimmed by packing; always zero here (sprites are not packed tight).
    Vector4 padding() const { return {}; }
    // The borders' combined size.
    Vector2 minSize() const { return {m_Border.x + m_Border.z, m_Border.y + m_Border.w}; }

    // The sprite's polygon mesh: positions in units relative to the pivot, texture uvs and
    // triangle indices. A new sprite carries the quad of its rect.
    const std::vector<Vector2>& vertices() const { return m_Vertices; }
    const std::vector<Vector2>& uv() const { return m_UV; }
    const std::vector<std::uint16_t>& triangles() const { return m_Triangles; }
    // A tight outline given in pixels of the sprite's rect (0..width, 0..height). Refused
    // (false, logged) when a vertex lies outside the rect, an index is out of range or the
    // index count is not a multiple of three.
    bool OverrideGeometry(const std::vector<Vector2>& pixelVertices, const std::vector<std::uint16_t>& triangles);

    const char* GetTypeName() const override { return "engine.render.Sprite"; }

    Sprite() = default;

private:
    ObjRef<Texture2D> m_Texture;
    ObjRef<Texture2D> m_AlphaTexture;
    Rect m_Rect;
    Vector2 m_Pivot{0.5f, 0.5f};
    float m_PixelsPerUnit = 100.0f;
    Vector4 m_Border;
    std::vector<Vector2> m_Vertices;
    std::vector<Vector2> m_UV;
    std::vector<std::uint16_t> m_Triangles;
};

}  // namespace engine::render
