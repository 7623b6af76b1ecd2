/*
 * Replaces the mesh of an Image with the polygon stored in its sprite. OnEnable finds the image,
 * and ModifyMeshActive then asks GetDrawingVertices for scaled positions and pairs them with the
 * sprite's texture coordinates and triangles. GetMeshScaleRate supplies the factor that turns
 * sprite units into pixels, on which both scaling modes build.
 */
#include "widgets/sprite/TPSpriteModify.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"

namespace CV {

using engine::Vector2;

void TPSpriteModify::OnEnable() {
    // Overwrites any image read by Deserialize with the one on this object, and does so before the
    // base class is enabled.
    m_Image = GetComponent<engine::ui::Image>();
    if (!m_Image) engine::Debug::LogWarning("TPSpriteModify required component <Image>, but got null");
    BaseMeshEffect::OnEnable();
}

float TPSpriteModify::GetMeshScaleRate(const std::vector<Vector2>& vertices, const Vector2& originSize) {
    if (vertices.empty()) return 0;
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // Uses lowest() because min() is the smallest positive float and would be wrong for outlines
    // with only negative coordinates.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vector2& v : vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    auto rate = [](float size, float extent) {
        const float e = std::fabs(extent);
        return e == 0 || std::isnan(e) ? 0.0f : size / e;
    };
    // One rate serves both axes so the outline keeps its shape. Extents of 1 by 0.5 with a 100 by
    // 40 rectangle give 100 and 80, so 100 is used.
    return std::max(rate(originSize.x, maxX - minX), rate(originSize.y, maxY - minY));
}

std::vector<Vector2> TPSpriteModify::GetDrawingVertices(bool preserveAspect) const {
    engine::ui::Image* img = m_Image.Get();
    engine::render::Sprite* sprite = img ? img->sprite() : nullptr;
    if (!sprite) return {};
    // Works on a copy, which keeps the sprite's own vertices unscaled.
    std::vector<Vector2> v = sprite->vertices();
    const Vector2 pixels = sprite->rect().size();
    const float r = GetMeshScaleRate(v, pixels);
    // In this mode the image's rectangle and preserveAspect play no part.
    if (modify) {
        for (Vector2& p : v) p = p * (r * m_Size);
        return v;
    }
    engine::ui::RectTransform* rt = img->rectTransform();
    const Vector2 layout = rt ? rt->rect().size() : Vector2(0, 0);
    // Needs a sprite rectangle with area; ModifyMeshActive checks that before calling.
    const float sx = layout.x / pixels.x, sy = layout.y / pixels.y;
    // A 100 by 50 sprite in a 200 by 200 layout has sx 2 and sy 4: preserving the aspect uses 2
    // for both axes, otherwise each axis stretches on its own.
    const float fx = preserveAspect ? r * std::min(sx, sy) : r * sx;
    const float fy = preserveAspect ? r * std::min(sx, sy) : r * sy;
    for (Vector2& p : v) p = Vector2(p.x * fx, p.y * fy);
    return v;
}

void TPSpriteModify::ModifyMeshActive(engine::ui::VertexHelper& vh) {
    engine::ui::Image* img = m_Image.Get();
    if (!img) return;
    engine::render::Sprite* sprite = img->sprite();
    // A sprite without area has nothing to draw (and nothing to fit the rectangle to).
    if (!sprite || !(sprite->rect().width() > 0) || !(sprite->rect().height() > 0)) {
        vh.Clear();
        return;
    }
    const std::vector<Vector2> v = GetDrawingVertices(img->preserveAspect());
    const std::vector<Vector2>& uv = sprite->uv();
    const std::vector<std::uint16_t>& triangles = sprite->triangles();
    const engine::Color32 c(img->color());
    // Clearing restarts vertex numbering at zero, so the sprite's triangle indices fit the
    // vertices added below.
    vh.Clear();
    for (std::size_t k = 0; k < v.size(); ++k) {
        const Vector2 t = k < uv.size() ? uv[k] : Vector2(0, 0);
        vh.AddVert(engine::Vector3(v[k].x * m_Size, v[k].y * m_Size, 0), c, engine::Vector4(t.x, t.y, 0, 0));
    }
    // Comparing i + 2 drops an incomplete last triple and avoids unsigned underflow on an empty
    // list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) vh.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
}

void TPSpriteModify::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "m_Image", m_Image);
    engine::serialized::Read(data, "modify", modify);
    engine::serialized::Read(data, "m_Size", m_Size);
}

}  // namespace CV
