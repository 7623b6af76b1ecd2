/*
 * Rejects pointer hits that land on transparent texels and clears the meshes of graphics that have
 * nothing to draw. A screen point becomes a position relative to the rectangle's size, the
 * subclass turns that into a texel position on its own texture, and OpaqueAt blends the alpha
 * there into a yes or no. A missing rectangle, component or texture means no hit. The mesh
 * modifiers are independent of this path and share only its pattern: a cached component reference,
 * filled from the template or looked up on the same object when empty.
 */
#include "widgets/raycast/PixelRaycastFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/utility/ProfilerScope.h"

using engine::Rect;
using engine::Vector2;
using engine::render::Texture2D;

// ---- PixelRaycastFilter

engine::ui::RectTransform* PixelRaycastFilter::rect() {
    // The cast gives null when the object's transform is not a RectTransform. The lookup is then
    // repeated on each call, and IsRaycastLocationValid reports no hit.
    if (!m_Rect) m_Rect = dynamic_cast<engine::ui::RectTransform*>(transform());
    return m_Rect.Get();
}

bool PixelRaycastFilter::IsRaycastLocationValid(const Vector2& screenPoint, engine::ui::ICanvasCamera* eventCamera) {
    CV::ProfilerScope scope("PixelRaycastFilter.IsRaycastLocationValid()", this);
    engine::ui::RectTransform* r = rect();
    if (!r) return false;
    Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screenPoint, eventCamera, local)) return false;
    const Vector2 size = r->rect().size();
    // A rectangle without extent has no inside to sample.
    if (!(size.x > 0) || !(size.y > 0)) return false;
    // The converted point is relative to the pivot, so adding pivot times size moves its origin to
    // the bottom-left corner. With size 200 by 100, pivot (0.5, 0.5) and local (-50, 25), it
    // becomes (50, 75) and the subclass receives (0.25, 0.75).
    const Vector2 pivot = r->pivot();
    local.x += pivot.x * size.x;
    local.y += pivot.y * size.y;
    return IsPixelRaycastValid(Vector2(local.x / size.x, local.y / size.y));
}

bool PixelRaycastFilter::OpaqueAt(Texture2D& texture, const Rect& texels, float x, float y) {
    // The negated comparisons also turn NaN away, which a plain "<= 0" would let through. Both
    // edges of the texel area count as inside.
    if (!(texels.width() > 0) || !(texels.height() > 0)) return false;
    if (!(x >= texels.xMin() && x <= texels.xMax() && y >= texels.yMin() && y <= texels.yMax())) return false;
    if (!texture.isReadable()) {
        // Keyed by instance ID and kept for the life of the process, so repeated raycasts do not
        // flood the log.
        static std::unordered_set<std::int64_t> s_Reported;
        if (s_Reported.insert(texture.GetInstanceID()).second)
            engine::Debug::LogError("PixelRaycastFilter: texture '" + texture.name() +
                                    "' keeps no readable pixels; every point on it counts as a hit.");
        return true;
    }
    // Inclusive bounds of the texels that may be read: an area from 10 to 20 gives 10 to 19. The
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    const int loX = static_cast<int>(std::floor(texels.xMin()));
    const int loY = static_cast<int>(std::floor(texels.yMin()));
    const int hiX = std::max(loX, static_cast<int>(std::ceil(texels.xMax())) - 1);
    const int hiY = std::max(loY, static_cast<int>(std::ceil(texels.yMax())) - 1);
    // Texel centres sit at half-pixel offsets.
    const float fx = x - 0.5f, fy = y - 0.5f;
    // Floor, not a plain cast, because the position can be negative: x = 0.2 gives fx = -0.3, x0 =
    // -1 and tx = 0.7. In an area starting at 0, both taps then clamp to column 0.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto alpha = [&](int px, int py) { return texture.GetPixel(std::clamp(px, loX, hiX), std::clamp(py, loY, hiY)).a; };
    // Blends along x in the lower and upper rows, then between the rows along y.
    const float bottom = alpha(x0, y0) + (alpha(x0 + 1, y0) - alpha(x0, y0)) * tx;
    const float top = alpha(x0, y0 + 1) + (alpha(x0 + 1, y0 + 1) - alpha(x0, y0 + 1)) * tx;
    const float a = bottom + (top - bottom) * ty;
    // A slight blend is enough. At x = 10.75, with texel 10 clear and texel 11 opaque in both
    // rows, the alpha is 0.25 and the point hits.
    return !engine::Mathf::Approximately(a, 0.0f);
}

// ---- ImagePixelRaycastFilter

engine::ui::Image* ImagePixelRaycastFilter::image() {
    if (!m_Image) m_Image = GetComponent<engine::ui::Image>();
    return m_Image.Get();
}

bool ImagePixelRaycastFilter::IsPixelRaycastValid(const Vector2& point) {
    engine::ui::Image* img = image();
    engine::render::Sprite* sprite = img ? img->sprite() : nullptr;
    if (!sprite) return false;
    Texture2D* texture = sprite->texture();
    engine::ui::RectTransform* r = rect();
    if (!texture || !r || texture->width() <= 0 || texture->height() <= 0) return false;
    // One texel per unit from the sprite's corner, however large the image is drawn.
    const Rect texels = sprite->textureRect();
    const Rect area = r->rect();
    // The point is scaled by the drawn area, not by the sprite's size. With an area 100 wide and a
    // sprite covering texels 64 to 96, point 0.25 samples at 89, while 0.5 gives 114, which
    // OpaqueAt rejects as outside.
    return OpaqueAt(*texture, texels, texels.xMin() + point.x * area.width(), texels.yMin() + point.y * area.height());
}

// ---- RawImagePixelRaycastFilter

engine::ui::RawImage* RawImagePixelRaycastFilter::target() {
    if (!m_Target) m_Target = GetComponent<engine::ui::RawImage>();
    return m_Target.Get();
}

bool RawImagePixelRaycastFilter::IsPixelRaycastValid(const Vector2& point) {
    engine::ui::RawImage* raw = target();
    // A texture of another type than Texture2D fails the cast and so gives no hit.
    auto* texture = raw ? dynamic_cast<Texture2D*>(raw->texture()) : nullptr;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return false;
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Here the point spans the whole texture, whatever size the graphic is drawn at: 0.5 on a
    // texture 256 wide samples at 128.
    return OpaqueAt(*texture, Rect(0, 0, w, h), point.x * w, point.y * h);
}

// ---- Empty meshes

engine::ui::Image* ImageEmptyMesh::image() {
    if (!m_Image) m_Image = GetComponent<engine::ui::Image>();
    return m_Image.Get();
}

bool ImageEmptyMesh::Empty() {
    engine::ui::Image* img = image();
    // Either sprite is enough to keep the mesh. Without an Image component the answer is false, so
    // the mesh is left as it came.
    return img && !img->overrideSprite() && !img->sprite();
}

void ImageEmptyMesh::ModifyMesh(engine::ui::VertexHelper& vh) {
    if (Empty()) vh.Clear();
}

void ImageEmptyMesh::ModifyMesh(engine::ui::UIMesh& mesh) {
    if (Empty()) mesh.Clear();
}

engine::ui::RawImage* RawImageEmptyMesh::rawImage() {
    if (!m_RawImage) m_RawImage = GetComponent<engine::ui::RawImage>();
    return m_RawImage.Get();
}

bool RawImageEmptyMesh::Empty() {
    engine::ui::RawImage* raw = rawImage();
    // A missing component is not treated as empty; only a present one without a texture has its
    // mesh cleared.
    return raw && !raw->texture();
}

void RawImageEmptyMesh::ModifyMesh(engine::ui::VertexHelper& vh) {
    if (Empty()) vh.Clear();
}

void RawImageEmptyMesh::ModifyMesh(engine::ui::UIMesh& mesh) {
    if (Empty()) mesh.Clear();
}

engine::skeleton::SkeletonGraphic* SkeletonGraphicEmptyMesh::skeletonGraphic() {
    if (!m_SkeletonGraphic) m_SkeletonGraphic = GetComponent<engine::skeleton::SkeletonGraphic>();
    return m_SkeletonGraphic.Get();
}

bool SkeletonGraphicEmptyMesh::Empty() {
    engine::skeleton::SkeletonGraphic* g = skeletonGraphic();
    return g && !g->skeletonDataAsset();
}

void SkeletonGraphicEmptyMesh::ModifyMesh(engine::ui::VertexHelper& vh) {
    if (Empty()) vh.Clear();
}

void SkeletonGraphicEmptyMesh::ModifyMesh(engine::ui::UIMesh& mesh) {
    if (Empty()) mesh.Clear();
}

// ---- Template readers

void PixelRaycastFilter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_Rect", m_Rect);
}

void ImagePixelRaycastFilter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    // The base reader brings in the enabled state and m_Rect, which this class does not read
    // itself.
    PixelRaycastFilter::Deserialize(data, resolver);
    resolver.Read(data, "m_Image", m_Image);
}

void RawImagePixelRaycastFilter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    PixelRaycastFilter::Deserialize(data, resolver);
    resolver.Read(data, "m_Target", m_Target);
}

void ImageEmptyMesh::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_Image", m_Image);
}

void RawImageEmptyMesh::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_RawImage", m_RawImage);
}

void SkeletonGraphicEmptyMesh::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_SkeletonGraphic", m_SkeletonGraphic);
}
