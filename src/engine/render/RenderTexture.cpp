/*
 * Keeps render texture pixels in ordinary memory and tracks which texture, element and mip level
 * reads come from. That choice is one process-wide record: Graphics::SetRenderTarget or set_active
 * writes it, and Texture2D::ReadPixels gets it back through the static getters. Pixel storage
 * appears with Create, which SetRenderTarget and SetElementPixels call themselves, and goes with
 * Release. A texture without storage reads as empty, and the copy paths turn that into transparent
 * black. Only mip level 0 has pixels.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/RenderPipeline.h"

namespace engine::render {

namespace {

// The reference can outlive its texture while element and mip keep their old numbers; that is why
// the getters below test the texture before they hand either number out.
struct ActiveTarget {
    ObjRef<RenderTexture> texture;
    int element = 0;
    int mip = 0;
};
ActiveTarget& Active() {
    static ActiveTarget s_Active;
    return s_Active;
}

// ElementPixels returns a reference, so its empty result has to be an object that outlives the
// call.
const std::vector<Color>& NoPixels() {
    static const std::vector<Color> s_None;
    return s_None;
}

// Both sides are widened before the multiplication, since a product such as 65536 x 65536 does not
// fit in an int.
std::size_t PixelCount(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

// One element of level 0 of any texture kind, as floats; false when the kind has no such element.
bool ReadElement(const Texture* texture, int element, std::vector<Color>& out) {
    if (const auto* t2 = dynamic_cast<const Texture2D*>(texture)) {
        if (element != 0 || !t2->isReadable()) return false;
        out = t2->GetPixels();
        return true;
    }
    if (const auto* cube = dynamic_cast<const Cubemap*>(texture)) {
        if (element < 0 || element > 5) return false;
        out = cube->GetPixels(static_cast<CubemapFace>(element));
        return true;
    }
    if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        if (element < 0 || element >= rt->elementCount()) return false;
        out = rt->ElementPixels(element);
        // A render texture without storage gives an empty list here. The source is const, so the
        // cleared pixels are made up in the copy instead of by calling Create.
        if (out.empty()) out.assign(PixelCount(rt->width(), rt->height()), Color{0, 0, 0, 0});
        return true;
    }
    return false;
}

bool WriteElement(Texture* texture, int element, std::vector<Color> pixels) {
    if (auto* t2 = dynamic_cast<Texture2D*>(texture)) return element == 0 && t2->SetPixels(std::move(pixels));
    if (auto* cube = dynamic_cast<Cubemap*>(texture))
        return element >= 0 && element <= 5 && cube->SetPixels(std::move(pixels), static_cast<CubemapFace>(element));
    if (auto* rt = dynamic_cast<RenderTexture*>(texture)) return rt->SetElementPixels(element, std::move(pixels));
    return false;
}

}  // namespace

// The base class gets the clamped size and the descriptor is then brought into line with it, so
// both agree: a request for 0 x -5 becomes 1 x 1.
RenderTexture::RenderTexture(const RenderTextureDescriptor& desc) : Texture(std::max(1, desc.width), std::max(1, desc.height)), m_Desc(desc) {
    m_Desc.width = m_Width;
    m_Desc.height = m_Height;
    m_Desc.msaaSamples = std::max(1, m_Desc.msaaSamples);
    m_Desc.volumeDepth = std::max(1, m_Desc.volumeDepth);
}

// The descriptor is filled by position, where the colour format comes before the depth bits, the
// reverse of this parameter order.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : RenderTexture(RenderTextureDescriptor{width, height, format, depth}) {}

RenderTexture::~RenderTexture() = default;

int RenderTexture::elementCount() const {
    switch (m_Desc.dimension) {
        case TextureDimension::Cube: return 6;
        case TextureDimension::Tex2DArray: return m_Desc.volumeDepth;
        case TextureDimension::Tex2D: return 1;
    }
    return 1;
}

// Does nothing on a created texture, so existing pixels survive repeated calls. A 4 x 2 array of 3
// slices gets 3 lists of 8 colours.
bool RenderTexture::Create() {
    if (m_Created) return true;
    m_Elements.assign(static_cast<std::size_t>(elementCount()), std::vector<Color>(PixelCount(m_Width, m_Height), Color{0, 0, 0, 0}));
    m_Created = true;
    return true;
}

void RenderTexture::Release() {
    m_Elements.clear();
    m_Elements.shrink_to_fit();
    m_Created = false;
}

const std::vector<Color>& RenderTexture::ElementPixels(int element) const {
    if (!m_Created || element < 0 || element >= elementCount()) return NoPixels();
    return m_Elements[static_cast<std::size_t>(element)];
}

bool RenderTexture::SetElementPixels(int element, std::vector<Color> pixels) {
    if (element < 0 || element >= elementCount()) {
        Debug::LogFormat(LogType::Error, "RenderTexture '{0}' has no element {1}", name(), element);
        return false;
    }
    if (pixels.size() != PixelCount(m_Width, m_Height)) {
        Debug::LogFormat(LogType::Error, "RenderTexture '{0}' ({1}x{2}) takes {3} pixels per element, not {4}", name(), m_Width,
                         m_Height, PixelCount(m_Width, m_Height), pixels.size());
        return false;
    }
    // Must come after both checks, so a refused write allocates nothing, and before the indexing,
    // because m_Elements is empty until the texture is created.
    Create();
    m_Elements[static_cast<std::size_t>(element)] = std::move(pixels);
    return true;
}

RenderTexture* RenderTexture::active() { return Active().texture.Get(); }
// Picks element 0 and level 0, and unlike Graphics::SetRenderTarget does not create the texture.
void RenderTexture::set_active(RenderTexture* texture) { Active() = ActiveTarget{ObjRef<RenderTexture>(texture), 0, 0}; }
int RenderTexture::activeElement() { return Active().texture.Get() ? Active().element : 0; }
int RenderTexture::activeMipLevel() { return Active().texture.Get() ? Active().mip : 0; }

// The checks run before a new target is stored, so a refused call leaves the previous one in
// place.
void Graphics::SetRenderTarget(RenderTexture* target, int mipLevel, CubemapFace face, int depthSlice) {
    if (!target) {
        Active() = ActiveTarget{};
        return;
    }
    if (mipLevel < 0 || mipLevel >= target->mipmapCount()) {
        Debug::LogFormat(LogType::Error, "Graphics.SetRenderTarget: render texture '{0}' has no mip level {1}", target->name(), mipLevel);
        return;
    }
    // face counts only for a cube and depthSlice only for an array; a 2D target uses element 0
    // whatever is passed.
    int element = 0;
    if (target->dimension() == TextureDimension::Cube) element = static_cast<int>(face);
    if (target->dimension() == TextureDimension::Tex2DArray) element = depthSlice;
    if (element < 0 || element >= target->elementCount()) {
        Debug::LogFormat(LogType::Error, "Graphics.SetRenderTarget: render texture '{0}' has no slice {1}", target->name(), element);
        return;
    }
    target->Create();
    Active() = ActiveTarget{ObjRef<RenderTexture>(target), element, mipLevel};
}

bool Graphics::CopyTexture(const Texture* source, int sourceElement, int sourceMip, Texture* destination, int destinationElement,
                           int destinationMip) {
    if (!source || !destination) {
        Debug::LogError("Graphics.CopyTexture: no source or destination texture");
        return false;
    }
    if (sourceMip != 0 || destinationMip != 0) {
        Debug::LogFormat(LogType::Error, "Graphics.CopyTexture: only mip level 0 holds pixels ({0} to {1} asked)", sourceMip, destinationMip);
        return false;
    }
    if (source->width() != destination->width() || source->height() != destination->height()) {
        Debug::LogFormat(LogType::Error, "Graphics.CopyTexture: '{0}' ({1}x{2}) and '{3}' ({4}x{5}) differ in size", source->name(),
                         source->width(), source->height(), destination->name(), destination->width(), destination->height());
        return false;
    }
    // The pixels go through a separate list, so source and destination may be the same texture,
    // for instance to copy face 0 onto face 3.
    std::vector<Color> pixels;
    if (!ReadElement(source, sourceElement, pixels) || pixels.size() != PixelCount(source->width(), source->height())) {
        Debug::LogFormat(LogType::Error, "Graphics.CopyTexture: '{0}' has no readable element {1}", source->name(), sourceElement);
        return false;
    }
    if (!WriteElement(destination, destinationElement, std::move(pixels))) {
        Debug::LogFormat(LogType::Error, "Graphics.CopyTexture: '{0}' has no element {1}", destination->name(), destinationElement);
        return false;
    }
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool) {
    RenderTexture* rt = RenderTexture::active();
    if (!rt) {
        Debug::LogError("Texture2D.ReadPixels: no render texture is active (the back buffer holds no pixels)");
        return;
    }
    if (RenderTexture::activeMipLevel() != 0) {
        Debug::LogError("Texture2D.ReadPixels: only mip level 0 of a render texture holds pixels");
        return;
    }
    // NaN and infinity have no defined conversion to int, so they are turned away before the casts
    // below.
    if (!std::isfinite(source.x()) || !std::isfinite(source.y()) || !std::isfinite(source.width()) || !std::isfinite(source.height())) {
        Debug::LogError("Texture2D.ReadPixels: the source rectangle is not finite");
        return;
    }
    const std::vector<Color>& from = rt->ElementPixels(RenderTexture::activeElement());
    std::vector<Color> to = GetPixels();
    // The loop indexes this list by the texture's own size, so a list of another length is first
    // replaced by a cleared one.
    if (to.size() != PixelCount(m_Width, m_Height)) to.assign(PixelCount(m_Width, m_Height), Color{0, 0, 0, 0});
    // Rounds down, also below zero: x = -0.5 gives column -1, where a plain cast would give 0. A
    // width of 2.9 copies 2 columns.
    const int sx = static_cast<int>(std::floor(source.x())), sy = static_cast<int>(std::floor(source.y()));
    const int w = static_cast<int>(std::floor(source.width())), h = static_cast<int>(std::floor(source.height()));
    bool clipped = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int rx = sx + x, ry = sy + y, dx = destX + x, dy = destY + y;
            if (rx < 0 || ry < 0 || rx >= rt->width() || ry >= rt->height() || dx < 0 || dy < 0 || dx >= m_Width || dy >= m_Height) {
                clipped = true;
                continue;
            }
            // Pixels lie row by row: in a texture 4 wide, column 1 of row 2 is index 9. The source
            // list is empty when the active texture has no storage.
            to[static_cast<std::size_t>(dy) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(dx)] =
                from.empty() ? Color{0, 0, 0, 0} : from[static_cast<std::size_t>(ry) * static_cast<std::size_t>(rt->width()) + static_cast<std::size_t>(rx)];
        }
    if (clipped) Debug::LogWarning("Texture2D.ReadPixels: part of the rectangle lies outside a texture and was left out");
    SetPixels(std::move(to));
}

}  // namespace engine::render
