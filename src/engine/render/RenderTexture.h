#pragma once
// Render textures as objects: a colour target of a size, format and dimension (2D, cube or an
// array of 2D slices) whose elements hold float pixels, so what is rendered or copied into
// them can be read back. RenderTexture::active is where reads (Texture2D::ReadPixels) come
// from; Graphics::SetRenderTarget picks it with a mip level and face.
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::render {

enum class TextureDimension { Tex2D = 2, Cube = 4, Tex2DArray = 5 };

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
    int depthBufferBits = 0;
    int msaaSamples = 1;
    bool sRGB = false;
    TextureDimension dimension = TextureDimension::Tex2D;
    int volumeDepth = 1;  // slices of a 2D array
    bool useMipMap = false;
    bool enableRandomWrite = false;
};

class RenderTexture : public Texture {
public:
    static constexpr const char* kTypeName = "engine.render.RenderTexture";
    // Sizes below 1 become 1, samples below 1 become 1, an array has at least one slice.
    explicit RenderTexture(const RenderTextureDescriptor& desc);
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    const RenderTextureDescriptor& descriptor() const { return m_Desc; }
    RenderTextureFormat format() const { return m_Desc.colorFormat; }
    TextureDimension dimension() const { return m_Desc.dimension; }
    int volumeDepth() const { return m_Desc.volumeDepth; }
    int depth() const { return m_Desc.depthBufferBits; }
    bool sRGB() const { return m_Desc.sRGB; }
    bool useMipMap() const { return m_Desc.useMipMap; }
    bool enableRandomWrite() const { return m_Desc.enableRandomWrite; }
    // The faces of a cube (6), the slices of an array, else 1.
    int elementCount() const;

    // Allocates the elements (cleared to transparent black); the first read or write also does.
    bool Create();
    bool IsCreated() const { return m_Created; }
    // Frees the pixels; the texture can be created again.
    void Release();

    // One face or slice, row by row from the bottom; an element out of range reads empty and
    // writes are refused (false, logged), as is a pixel count other than width x height.
    const std::vector<Color>& ElementPixels(int element) const;
    bool SetElementPixels(int element, std::vector<Color> pixels);

    // Where pixel reads come from; null for the back buffer. A destroyed texture reads as null.
    static RenderTexture* active();
    static void set_active(RenderTexture* texture);
    // The face or slice and mip level picked for the active texture.
    static int activeElement();
    static int activeMipLevel();

    const char* GetTypeName() const override { return kTypeName; }

private:
    RenderTextureDescriptor m_Desc;
    bool m_Created = false;
    std::vector<std::vector<Color>> m_Elements;
};

}  // namespace engine::render
