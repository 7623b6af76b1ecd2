/*
 * Replaces the mesh of a partly filled image with a three by three grid cut at the fill edge. Grid
 * lines are worked out per axis as four positions and four matching texture coordinates, then
 * those past the edge are pulled back onto it along the fill axis only. The result goes through
 * the static scratch arrays into nine quads. Images that don't qualify keep the mesh they came
 * with.
 */
#include "ui/mesh/ImageFilledWithSliced.h"

#include <algorithm>

namespace CV::UISystem {

using engine::Vector2;
using engine::Vector4;
using engine::ui::Image;

Vector2 ImageFilledWithSliced::s_VertScratch[4];
Vector2 ImageFilledWithSliced::s_UVScratch[4];

namespace {

// The texture coordinate at position e along one axis: linear inside each grid piece, so the
// fill edge samples the sprite exactly where the nine-sliced mesh would. Empty pieces are
// skipped, and a grid of no size maps everything onto its first coordinate.
float MapThroughGrid(float e, const float* pos, const float* tex) {
    if (e <= pos[0]) return tex[0];
    for (int i = 0; i < 3; ++i) {
        const float span = pos[i + 1] - pos[i];
        if (e <= pos[i + 1]) {
            if (span <= 0) return tex[i];
            // With pos 0, 10, 90, 100 and tex 0, 0.1, 0.9, 1, position 50 falls in the middle
            // piece: 0.1 + 0.8 * 40 / 80 = 0.5.
            return tex[i] + (tex[i + 1] - tex[i]) * (e - pos[i]) / span;
        }
    }
    return tex[3];
}

}  // namespace

Image* ImageFilledWithSliced::image() {
    // Looked up on first use and kept; while nothing is found, each call tries again.
    if (!m_Image) m_Image = engine::ObjRef<Image>(GetComponent<Image>());
    return m_Image.Get();
}

void ImageFilledWithSliced::ModifyMeshActive(engine::ui::VertexHelper& vh) {
    Image* img = image();
    // This and the next checks return before vh.Clear(), so the incoming mesh stays untouched.
    if (!img || img->type() != Image::Type::Filled) return;
    const bool horizontal = img->fillMethod() == Image::FillMethod::Horizontal;
    if (!horizontal && img->fillMethod() != Image::FillMethod::Vertical) return;
    if (!img->hasBorder()) return;

    engine::render::Sprite* s = img->activeSprite();
    const Vector4 outer = s ? s->outerUV() : Vector4();
    const Vector4 inner = s ? s->innerUV() : Vector4();
    const Vector4 pad = s ? s->padding() : Vector4();
    const Vector4 border = s ? s->border() : Vector4();
    const float ppu = img->pixelsPerUnit();
    const engine::Rect r = img->GetPixelAdjustedRect();

    // Sprite padding and borders are divided by pixels per unit to match the rect: a border of 20
    // at 2 pixels per unit is 10 units wide.
    float xs[4] = {r.x() + pad.x / ppu, r.x() + border.x / ppu, r.x() + r.width() - border.z / ppu,
                   r.x() + r.width() - pad.z / ppu};
    float ys[4] = {r.y() + pad.y / ppu, r.y() + border.y / ppu, r.y() + r.height() - border.w / ppu,
                   r.y() + r.height() - pad.w / ppu};
    float us[4] = {outer.x, inner.x, inner.z, outer.z};
    float vs[4] = {outer.y, inner.y, inner.w, outer.w};

    const float f = img->fillAmount();
    const int origin = img->fillOrigin();
    float* pos = horizontal ? xs : ys;
    float* tex = horizontal ? us : vs;
    const float size = horizontal ? r.width() : r.height();
    // Origin 0 is left or bottom, 1 right or top.
    const bool fromStart = origin == 0;
    // For a width of 100 from 0 without padding, an amount of 0.6 puts the edge at 60 from the
    // start, or at 40 from the other end.
    const float edge = fromStart ? pos[0] + size * f : pos[3] - size * f;
    // Must be read before the loops below, which overwrite both arrays it is looked up in.
    const float edgeUV = MapThroughGrid(edge, pos, tex);
    if (fromStart) {
        // With the edge at 60, positions 0, 10, 90, 100 become 0, 10, 60, 60. The last column gets
        // no width, so it draws nothing. Taking the minimum relies on texture coordinates rising
        // with position.
        for (int i = 1; i <= 3; ++i) {
            pos[i] = std::min(pos[i], edge);
            tex[i] = std::min(tex[i], edgeUV);
        }
    } else {
        // The mirror case: an edge at 40 gives 40, 40, 90, 100, and the far end stays fixed.
        for (int i = 0; i <= 2; ++i) {
            pos[i] = std::max(pos[i], edge);
            tex[i] = std::max(tex[i], edgeUV);
        }
    }
    for (int i = 0; i < 4; ++i) {
        s_VertScratch[i] = Vector2(xs[i], ys[i]);
        s_UVScratch[i] = Vector2(us[i], vs[i]);
    }

    vh.Clear();
    const engine::Color32 c(img->color());
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Taken before the four vertices are added, so both triangles index this quad and
            // share its diagonal.
            const int first = vh.currentVertCount();
            const float x0 = s_VertScratch[i].x, x1 = s_VertScratch[i + 1].x;
            const float y0 = s_VertScratch[j].y, y1 = s_VertScratch[j + 1].y;
            const float u0 = s_UVScratch[i].x, u1 = s_UVScratch[i + 1].x;
            const float v0 = s_UVScratch[j].y, v1 = s_UVScratch[j + 1].y;
            vh.AddVert(engine::Vector3(x0, y0, 0), c, Vector4(u0, v0, 0, 0));
            vh.AddVert(engine::Vector3(x0, y1, 0), c, Vector4(u0, v1, 0, 0));
            vh.AddVert(engine::Vector3(x1, y1, 0), c, Vector4(u1, v1, 0, 0));
            vh.AddVert(engine::Vector3(x1, y0, 0), c, Vector4(u1, v0, 0, 0));
            vh.AddTriangle(first, first + 1, first + 2);
            vh.AddTriangle(first + 2, first + 3, first);
        }
    }
}

}  // namespace CV::UISystem
