#pragma once
// Texture and sprite data. Nothing is uploaded anywhere: sizes, optional pixels for alpha
// reads, and the sprite's rectangles and borders.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"

namespace engine::ui {

class Texture : public Object {
public:
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    Vector2 texelSize() const {
        return {m_Width > 0 ? 1.0f / static_cast<float>(m_Width) : 0.0f, m_Height > 0 ? 1.0f / static_cast<float>(m_Height) : 0.0f};
    }
    const char* GetTypeName() const override { return "engine.ui.Texture"; }

protected:
    Texture(int width, int height) : m_Width(width < 0 ? 0 : width), m_Height(height < 0 ? 0 : height) {}
    int m_Width;
    int m_Height;
};

class Texture2D : public Texture {
public:
    Texture2D(int width, int height) : Texture(width, height) {}

    bool isReadable() const { return !m_Pixels.empty(); }
    // Row by row from the bottom; a size that does not match width x height is refused.
    bool SetPixels(std::vector<Color> pixels);
    Color GetPixel(int x, int y) const;
    // Bilinear read at normalised coordinates, repeating outside 0..1. Throws
    // std::runtime_error when the texture holds no pixels.
    Color GetPixelBilinear(float u, float v) const;

    const char* GetTypeName() const override { return "engine.ui.Texture2D"; }

private:
    std::vector<Color> m_Pixels;
};

class Sprite : public Object {
public:
    // rect: the sprite's area in texture pixels; border: left, bottom, right, top in pixels.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f, const Vector4& border = {});

    Texture2D* texture() const { return m_Texture.Get(); }
    Rect rect() const { return m_Rect; }
    Rect textureRect() const { return m_Rect; }
    Vector2 pivot() const { return m_Pivot; }
    float pixelsPerUnit() const { return m_PixelsPerUnit; }
    Vector4 border() const { return m_Border; }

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

    const char* GetTypeName() const override { return "engine.ui.Sprite"; }

    Sprite() = default;

private:
    ObjRef<Texture2D> m_Texture;
    Rect m_Rect;
    Vector2 m_Pivot{0.5f, 0.5f};
    float m_PixelsPerUnit = 100.0f;
    Vector4 m_Border;
    std::vector<Vector2> m_Vertices;
    std::vector<Vector2> m_UV;
    std::vector<std::uint16_t> m_Triangles;
};

// A material record: a shader name, a main texture and a few named values.
class Material : public Object {
public:
    explicit Material(std::string shaderName = "UI/Default") : m_ShaderName(std::move(shaderName)) {}
    const std::string& shaderName() const { return m_ShaderName; }
    void set_shaderName(std::string v) { m_ShaderName = std::move(v); }
    Texture* mainTexture() const { return m_MainTexture.Get(); }
    void set_mainTexture(Texture* t) { m_MainTexture = ObjRef<Texture>(t); }
    const char* GetTypeName() const override { return "engine.ui.Material"; }

private:
    std::string m_ShaderName;
    ObjRef<Texture> m_MainTexture;
};

}  // namespace engine::ui
