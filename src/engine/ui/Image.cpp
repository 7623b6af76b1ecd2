/*
 * Builds the meshes of sprite and plain texture graphics and answers alpha-based hit tests.
 * OnPopulateMesh picks a generator by image type; the generators take the drawing area from the
 * pixel-adjusted rect, convert sprite pixels to canvas units through the pixels-per-unit ratio,
 * and write quads or sprite triangles into the VertexHelper. Setters mark the graphic dirty when a
 * value changes, which leads to a later rebuild. Hit testing runs the other way, mapping a screen
 * point back to a texel. RawImage skips sprites and draws a texture through a UV rectangle.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
void AddQuad(VertexHelper& vh, const Vector2& posMin, const Vector2& posMax, const Color32& color, const Vector2& uvMin,
             const Vector2& uvMax) {
    vh.AddRectQuad(Vector4(posMin.x, posMin.y, posMax.x, posMax.y), color, Vector4(uvMin.x, uvMin.y, uvMax.x, uvMax.y));
}

void AddQuad(VertexHelper& vh, const Vector2 (&pos)[4], const Color32& color, const Vector2 (&uv)[4]) {
    // The helper may already hold earlier quads, so the indices are relative to its current vertex
    // count. The corners must come in order around the quad, because the two triangles share the
    // diagonal from corner 0 to corner 2.
    const int start = vh.currentVertCount();
    for (int i = 0; i < 4; ++i) vh.AddVert(Vector3(pos[i].x, pos[i].y, 0), color, uv[i]);
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}
}  // namespace

void Image::set_sprite(Sprite* value) {
    if (m_Sprite.Get() == value) return;
    m_Sprite = ObjRef<Sprite>(value);
    // A new sprite can change the preferred size, the mesh and the texture, so layout, vertices
    // and material are all marked.
    SetAllDirty();
}

void Image::set_overrideSprite(Sprite* value) {
    if (m_OverrideSprite.Get() == value) return;
    m_OverrideSprite = ObjRef<Sprite>(value);
    SetAllDirty();
}

// The override wins while it is set; drawing, sizing and hit testing go through here, so m_Sprite
// comes back once the override is null.
Sprite* Image::activeSprite() const {
    Sprite* o = m_OverrideSprite.Get();
    return o ? o : m_Sprite.Get();
}

bool Image::hasBorder() const {
    Sprite* s = activeSprite();
    if (!s) return false;
    const Vector4 b = s->border();
    // A single nonzero side is enough to count as a border.
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0.0f;
}

// Sprite pixels per canvas unit: a sprite at 200 on a canvas with reference 100 gives 2, so 64
// pixels cover 32 units. Without a sprite or a canvas, 100 stands in for the value that can't be
// read.
float Image::pixelsPerUnit() const {
    float spritePpu = 100.0f;
    if (Sprite* s = activeSprite()) spritePpu = s->pixelsPerUnit();
    float reference = 100.0f;
    if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit();
    return spritePpu / reference;
}

// Falls back from the sprite's texture to the material's and then to the white texture, so an
// image without a sprite shows its plain colour.
Texture* Image::mainTexture() const {
    if (Sprite* s = activeSprite()) {
        if (Texture2D* t = s->texture()) return t;
    }
    if (Material* m = material(); m && m->mainTexture()) return m->mainTexture();
    return whiteTexture();
}

void Image::SetNativeSize() {
    Sprite* s = activeSprite();
    if (!s) return;
    const float w = s->rect().width() / pixelsPerUnit();
    const float h = s->rect().height() / pixelsPerUnit();
    RectTransform* rt = rectTransform();
    // Collapsing the anchors onto anchorMin makes the size passed here the actual size; with
    // stretched anchors it would be added to the parent's span.
    rt->SetLayout(rt->anchorMin(), rt->anchorMin(), rt->anchoredPosition(), Vector2(w, h), rt->pivot());
    SetAllDirty();
}

float Image::preferredWidth() const {
    Sprite* s = activeSprite();
    if (!s) return 0;
    // Sliced and tiled images can stretch or repeat their middle, so they ask for the sprite's
    // minSize and not its full rect.
    if (m_Type == Type::Sliced || m_Type == Type::Tiled) return s->minSize().x / pixelsPerUnit();
    return s->rect().width() / pixelsPerUnit();
}

float Image::preferredHeight() const {
    Sprite* s = activeSprite();
    if (!s) return 0;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled) return s->minSize().y / pixelsPerUnit();
    return s->rect().height() / pixelsPerUnit();
}

// Shrinks one side of the rect to the sprite's ratio and keeps the pivot point where it was. A 200
// by 100 sprite in a 100 by 100 rect with pivot 0.5 gets height 50, and y moves up by 25. Neither
// height may be zero, as both are divisors.
void Image::PreserveSpriteAspectRatio(Rect& rect, const Vector2& spriteSize) const {
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = rect.width() / rect.height();
    const Vector2 pivot = rectTransform()->pivot();
    if (spriteRatio > rectRatio) {
        const float oldHeight = rect.height();
        rect.set_height(rect.width() * (1.0f / spriteRatio));
        rect.set_y(rect.y() + (oldHeight - rect.height()) * pivot.y);
    } else {
        const float oldWidth = rect.width();
        rect.set_width(rect.height() * spriteRatio);
        rect.set_x(rect.x() + (oldWidth - rect.width()) * pivot.x);
    }
}

// Returns left, bottom, right and top of the area to draw, leaving out the sprite's padding. A
// sprite 100 wide with padding 10 on both sides covers the fractions 0.1 to 0.9 of the rect.
// Without a sprite the fractions stay 0 to 1, the whole rect.
Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect) const {
    Sprite* s = activeSprite();
    const Vector4 padding = s ? s->padding() : Vector4();
    const Vector2 size = s ? s->rect().size() : Vector2::zero;
    Rect r = GetPixelAdjustedRect();
    const int spriteW = Mathf::RoundToInt(size.x);
    const int spriteH = Mathf::RoundToInt(size.y);
    Vector4 v(0, 0, 1, 1);
    if (spriteW > 0 && spriteH > 0) {
        const float w = static_cast<float>(spriteW), h = static_cast<float>(spriteH);
        v = Vector4(padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h);
    }
    // The aspect is corrected before the padding fractions are applied, so they refer to the
    // shrunken rect.
    if (shouldPreserveAspect && size.sqrMagnitude() > 0.0f) PreserveSpriteAspectRatio(r, size);
    return Vector4(r.x() + r.width() * v.x, r.y() + r.height() * v.y, r.x() + r.width() * v.z, r.y() + r.height() * v.w);
}

Vector4 Image::GetAdjustedBorders(Vector4 border, const Rect& adjustedRect) const {
    const Rect original = rectTransform()->rect();
    // Axis 0 handles x and z (left and right), axis 1 handles y and w (bottom and top).
    for (int axis = 0; axis <= 1; ++axis) {
        const float originalSize = original.size()[axis];
        const float adjustedSize = adjustedRect.size()[axis];
        if (originalSize != 0) {
            // Scales the borders along with the pixel adjustment, so they keep their proportion to
            // the rect.
            const float ratio = adjustedSize / originalSize;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
        // Borders wider than the rect would overlap: scale them down to fit.
        const float combined = border[axis] + border[axis + 2];
        // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, which leaves no
        // middle.
        if (adjustedSize < combined && combined != 0) {
            const float ratio = adjustedSize / combined;
            border[axis] *= ratio;
            border[axis + 2] *= ratio;
        }
    }
    return border;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    // Must come first: the sliced, tiled and sprite-mesh generators read the sprite without a null
    // check.
    if (!activeSprite()) {
        MaskableGraphic::OnPopulateMesh(vh);
        return;
    }
    switch (m_Type) {
        case Type::Simple:
            if (m_UseSpriteMesh && activeSprite())
                GenerateSprite(vh, m_PreserveAspect);
            else
                GenerateSimpleSprite(vh, m_PreserveAspect);
            break;
        case Type::Sliced: GenerateSlicedSprite(vh); break;
        case Type::Tiled: GenerateTiledSprite(vh); break;
        case Type::Filled: GenerateFilledSprite(vh, m_PreserveAspect); break;
    }
}

void Image::GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect) {
    const Vector4 v = GetDrawingDimensions(preserveAspect);
    Sprite* s = activeSprite();
    const Vector4 uv = s ? s->outerUV() : Vector4();
    vh.Clear();
    vh.AddRectQuad(v, Color32(m_Color), uv);
}

void Image::GenerateSprite(VertexHelper& vh, bool preserveAspect) {
    Sprite* s = activeSprite();
    const Vector4 v = GetDrawingDimensions(preserveAspect);
    const Rect r = s->rect();
    const float ppu = s->pixelsPerUnit();
    // Sprite-mesh positions are units around the pivot; map them over the drawing area.
    const Vector2 size(r.width(), r.height());
    const Color32 c(m_Color);
    vh.Clear();
    const auto& verts = s->vertices();
    const auto& uvs = s->uv();
    for (std::size_t i = 0; i < verts.size(); ++i) {
        // Turns a position around the pivot into a fraction of the sprite's width: at 100 pixels
        // per unit, width 100 and pivot 0.5, x = -0.5 gives 0 and x = 0.5 gives 1. A zero-sized
        // sprite collapses to 0 and avoids the division.
        const float px = size.x > 0 ? (verts[i].x * ppu / size.x + s->pivot().x) : 0.0f;
        const float py = size.y > 0 ? (verts[i].y * ppu / size.y + s->pivot().y) : 0.0f;
        const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2();
        vh.AddVert(Vector3(v.x + (v.z - v.x) * px, v.y + (v.w - v.y) * py, 0), c, uv);
    }
    const auto& tris = s->triangles();
    // Adding to i, not subtracting from size(), keeps the unsigned comparison correct for short
    // lists; an incomplete last triple is dropped.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) vh.AddTriangle(tris[i], tris[i + 1], tris[i + 2]);
}

void Image::GenerateSlicedSprite(VertexHelper& vh) {
    // Without borders there is nothing to slice, so the sprite is stretched as one quad.
    if (!hasBorder()) {
        GenerateSimpleSprite(vh, false);
        return;
    }
    Sprite* s = activeSprite();
    const Vector4 outer = s->outerUV();
    const Vector4 inner = s->innerUV();
    Vector4 padding = s->padding();
    const Vector4 border = s->border();
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = multipliedPixelsPerUnit();
    const Vector4 adjusted = GetAdjustedBorders(border / ppu, rect);
    padding = padding / ppu;

    // Entries hold the cut lines of both axes, from lower left to upper right. With width 200,
    // borders of 10 and no padding, the x cuts are 0, 10, 190 and 200.
    Vector2 vert[4];
    vert[0] = Vector2(padding.x, padding.y);
    vert[3] = Vector2(rect.width() - padding.z, rect.height() - padding.w);
    vert[1] = Vector2(adjusted.x, adjusted.y);
    vert[2] = Vector2(rect.width() - adjusted.z, rect.height() - adjusted.w);
    for (auto& p : vert) {
        // The cuts were measured from the rect's corner; this moves them into local coordinates.
        p.x += rect.x();
        p.y += rect.y();
    }
    const Vector2 uv[4] = {Vector2(outer.x, outer.y), Vector2(inner.x, inner.y), Vector2(inner.z, inner.w),
                           Vector2(outer.z, outer.w)};
    const Color32 c(m_Color);
    vh.Clear();
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!m_FillCenter && x == 1 && y == 1) continue;
            // Takes x from one entry and y from another, so four diagonal points describe the
            // whole 3 by 3 grid. The uv array is indexed in the same way, which keeps the corners
            // unstretched by the middle.
            AddQuad(vh, Vector2(vert[x].x, vert[y].y), Vector2(vert[x + 1].x, vert[y + 1].y), c, Vector2(uv[x].x, uv[y].y),
                    Vector2(uv[x + 1].x, uv[y + 1].y));
        }
    }
}

void Image::GenerateTiledSprite(VertexHelper& vh) {
    Sprite* s = activeSprite();
    const Vector4 outer = s->outerUV();
    const Vector4 inner = s->innerUV();
    Vector4 border = s->border();
    const Vector2 spriteSize = s->rect().size();
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = multipliedPixelsPerUnit();
    // The repeated tile is the sprite without its borders, in canvas units. It must be computed
    // before border is overwritten with the adjusted values on the way to the cut lines.
    float tileWidth = (spriteSize.x - border.x - border.z) / ppu;
    float tileHeight = (spriteSize.y - border.y - border.w) / ppu;
    border = GetAdjustedBorders(border / ppu, rect);
    const Vector2 uvMin(inner.x, inner.y);
    const Vector2 uvMax(inner.z, inner.w);
    const float xMin = border.x, xMax = rect.width() - border.z;
    const float yMin = border.y, yMax = rect.height() - border.w;
    const Color32 c(m_Color);
    const Vector2 origin = rect.position();
    vh.Clear();
    // Borders that use up the whole sprite leave no tile, so one tile spans the whole inner area.
    if (tileWidth <= 0) tileWidth = xMax - xMin;
    if (tileHeight <= 0) tileHeight = yMax - yMin;

    if (!hasBorder()) {
        // One quad; the texture repeats through the uv scale.
        if (m_FillCenter && tileWidth > 0 && tileHeight > 0) {
            // With inner UVs from 0 to 1, an area of 250 and tiles of 100, the UVs run from 0 to
            // 2.5, which relies on a repeating texture wrap mode.
            const Vector2 scale((xMax - xMin) / tileWidth, (yMax - yMin) / tileHeight);
            AddQuad(vh, Vector2(xMin, yMin) + origin, Vector2(xMax, yMax) + origin, c, Vector2::Scale(uvMin, scale),
                    Vector2::Scale(uvMax, scale));
        }
        return;
    }

    // The counts stay zero when there is no inner area; the loops below then add nothing and just
    // the corners are drawn.
    long tilesW = 0, tilesH = 0;
    if (tileWidth > 0 && tileHeight > 0 && xMax > xMin && yMax > yMin) {
        tilesW = static_cast<long>(std::ceil((xMax - xMin) / tileWidth));
        tilesH = static_cast<long>(std::ceil((yMax - yMin) / tileHeight));
        // The border adds two columns and two rows to the tiles, with four vertices per quad: 10
        // by 5 tiles need 12 * 7 * 4 = 336. Doubles keep a large product from overflowing an
        // integer.
        const double vertices = (tilesW + 2.0) * (tilesH + 2.0) * 4.0;
        if (vertices > 65000.0) {
            Debug::LogError("Too many sprite tiles on Image \"" + gameObject()->name() + "\". The tile size will be increased.");
            const double maxTiles = 65000.0 / 4.0;
            const double ratio = (tilesW + 2.0) / (tilesH + 2.0);
            double targetW = std::sqrt(maxTiles / ratio);
            double targetH = targetW * ratio;
            targetW -= 2;
            targetH -= 2;
            tilesW = static_cast<long>(std::floor(targetW));
            tilesH = static_cast<long>(std::floor(targetH));
            // At least one tile must remain, because the counts are divisors just below.
            if (tilesW < 1) tilesW = 1;
            if (tilesH < 1) tilesH = 1;
            // Fewer tiles still have to cover the same area, so they are enlarged: 1000 units in
            // 50 tiles make each 20 wide.
            tileWidth = (xMax - xMin) / static_cast<float>(tilesW);
            tileHeight = (yMax - yMin) / static_cast<float>(tilesH);
        }
    }
    Vector2 clipped = uvMax;
    if (m_FillCenter) {
        for (long j = 0; j < tilesH; ++j) {
            const float y1 = yMin + static_cast<float>(j) * tileHeight;
            float y2 = yMin + static_cast<float>(j + 1) * tileHeight;
            if (y2 > yMax) {
                // Cuts the texture in step with the last tile: with tiles of 100 and the area
                // ending at 250, the tile from 200 to 300 keeps half its UV range. This must run
                // before y2 is overwritten, as the full tile height is the divisor.
                clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
                y2 = yMax;
            }
            // The previous row's last tile may have cut clipped.x, so it starts whole again.
            // clipped.y needs no reset, since just the last row can be cut.
            clipped.x = uvMax.x;
            for (long i = 0; i < tilesW; ++i) {
                const float x1 = xMin + static_cast<float>(i) * tileWidth;
                float x2 = xMin + static_cast<float>(i + 1) * tileWidth;
                if (x2 > xMax) {
                    clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
                    x2 = xMax;
                }
                AddQuad(vh, Vector2(x1, y1) + origin, Vector2(x2, y2) + origin, c, uvMin, clipped);
            }
        }
    }
    // Left and right borders, tiled along y.
    clipped = uvMax;
    for (long j = 0; j < tilesH; ++j) {
        const float y1 = yMin + static_cast<float>(j) * tileHeight;
        float y2 = yMin + static_cast<float>(j + 1) * tileHeight;
        if (y2 > yMax) {
            clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
            y2 = yMax;
        }
        // The side strips take their width from the border UVs and their height from the inner
        // ones, so they repeat in line with the centre rows.
        AddQuad(vh, Vector2(0, y1) + origin, Vector2(xMin, y2) + origin, c, Vector2(outer.x, uvMin.y), Vector2(uvMin.x, clipped.y));
        AddQuad(vh, Vector2(xMax, y1) + origin, Vector2(rect.width(), y2) + origin, c, Vector2(uvMax.x, uvMin.y),
                Vector2(outer.z, clipped.y));
    }
    // Bottom and top borders, tiled along x.
    clipped = uvMax;
    for (long i = 0; i < tilesW; ++i) {
        const float x1 = xMin + static_cast<float>(i) * tileWidth;
        float x2 = xMin + static_cast<float>(i + 1) * tileWidth;
        if (x2 > xMax) {
            clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
            x2 = xMax;
        }
        AddQuad(vh, Vector2(x1, 0) + origin, Vector2(x2, yMin) + origin, c, Vector2(uvMin.x, outer.y), Vector2(clipped.x, uvMin.y));
        AddQuad(vh, Vector2(x1, yMax) + origin, Vector2(x2, rect.height()) + origin, c, Vector2(uvMin.x, uvMax.y),
                Vector2(clipped.x, outer.w));
    }
    // Corners are neither repeated nor clipped; they run from the outer to the inner UVs at the
    // adjusted border size.
    AddQuad(vh, Vector2(0, 0) + origin, Vector2(xMin, yMin) + origin, c, Vector2(outer.x, outer.y), Vector2(uvMin.x, uvMin.y));
    AddQuad(vh, Vector2(xMax, 0) + origin, Vector2(rect.width(), yMin) + origin, c, Vector2(uvMax.x, outer.y),
            Vector2(outer.z, uvMin.y));
    AddQuad(vh, Vector2(0, yMax) + origin, Vector2(xMin, rect.height()) + origin, c, Vector2(outer.x, uvMax.y),
            Vector2(uvMin.x, outer.w));
    AddQuad(vh, Vector2(xMax, yMax) + origin, Vector2(rect.width(), rect.height()) + origin, c, Vector2(uvMax.x, uvMax.y),
            Vector2(outer.z, outer.w));
}

void Image::GenerateFilledSprite(VertexHelper& vh, bool preserveAspect) {
    // Clearing comes before the early return, so a nearly empty fill leaves no earlier geometry
    // behind.
    vh.Clear();
    if (m_FillAmount < 0.001f) return;
    Vector4 v = GetDrawingDimensions(preserveAspect);
    Sprite* s = activeSprite();
    const Vector4 outer = s ? s->outerUV() : Vector4();
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    if (m_FillMethod == FillMethod::Horizontal) {
        // Position and UV are cut by the same fraction, which crops the picture without squashing
        // it. Over x from 0 to 200 and an amount of 0.25, origin 1 draws 150 to 200; other origins
        // draw 0 to 50.
        const float fill = (tx1 - tx0) * m_FillAmount;
        if (m_FillOrigin == 1) {
            v.x = v.z - (v.z - v.x) * m_FillAmount;
            tx0 = tx1 - fill;
        } else {
            v.z = v.x + (v.z - v.x) * m_FillAmount;
            tx1 = tx0 + fill;
        }
    } else if (m_FillMethod == FillMethod::Vertical) {
        const float fill = (ty1 - ty0) * m_FillAmount;
        if (m_FillOrigin == 1) {
            v.y = v.w - (v.w - v.y) * m_FillAmount;
            ty0 = ty1 - fill;
        } else {
            v.w = v.y + (v.w - v.y) * m_FillAmount;
            ty1 = ty0 + fill;
        }
    }
    // Radial fills are drawn whole: no caller of this engine cuts sprites radially.
    const Vector2 xy[4] = {Vector2(v.x, v.y), Vector2(v.x, v.w), Vector2(v.z, v.w), Vector2(v.z, v.y)};
    const Vector2 uv[4] = {Vector2(tx0, ty0), Vector2(tx0, ty1), Vector2(tx1, ty1), Vector2(tx1, ty0)};
    AddQuad(vh, xy, Color32(m_Color), uv);
}

// Converts a point measured from the lower-left corner of the drawn rect into sprite coordinates
// by undoing the stretch of the image type. The sprite is used without a null check, so the caller
// must have made sure of it.
Vector2 Image::MapCoordinate(Vector2 local, const Rect& rect) const {
    Sprite* s = activeSprite();
    const Rect spriteRect = s->rect();
    if (m_Type == Type::Simple || m_Type == Type::Filled)
        return Vector2(local.x * spriteRect.width() / rect.width(), local.y * spriteRect.height() / rect.height());
    const Vector4 border = s->border();
    const Vector4 adjusted = GetAdjustedBorders(border / pixelsPerUnit(), rect);
    for (int i = 0; i < 2; ++i) {
        if (local[i] <= adjusted[i]) continue;
        if (rect.size()[i] - local[i] <= adjusted[i + 2]) {
            // Inside the far border the distance to the far edge is kept: in a rect of 300 and a
            // sprite of 100, 290 becomes 90.
            local[i] -= rect.size()[i] - spriteRect.size()[i];
            continue;
        }
        if (m_Type == Type::Sliced) {
            // Undoes the stretch of the middle: with borders of 20, rect 300 and sprite 100, point
            // 150 lies halfway between 20 and 280 and maps to 50.
            const float t = Mathf::InverseLerp(adjusted[i], rect.size()[i] - adjusted[i + 2], local[i]);
            local[i] = Mathf::Lerp(border[i], spriteRect.size()[i] - border[i + 2], t);
        } else {
            local[i] -= adjusted[i];
            // Wraps into one tile: with the same sizes the tile is 60 long, so 150 - 20 = 130
            // leaves 10, and adding the border gives 30.
            local[i] = Mathf::Repeat(local[i], spriteRect.size()[i] - border[i] - border[i + 2]);
            local[i] += border[i];
        }
    }
    return local;
}

bool Image::IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) {
    // A threshold of zero or less accepts the hit without reading the texture; one above 1 can't
    // be reached by an alpha value, so it rejects.
    if (m_AlphaHitTestMinimumThreshold <= 0) return true;
    if (m_AlphaHitTestMinimumThreshold > 1) return false;
    Sprite* s = activeSprite();
    if (!s) return true;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera, local))
        return false;
    Rect rect = GetPixelAdjustedRect();
    if (m_PreserveAspect) PreserveSpriteAspectRatio(rect, s->rect().size());
    const Vector2 pivot = rectTransform()->pivot();
    // The point is relative to the pivot; this makes it relative to the lower-left corner. It
    // holds after the aspect correction too, because that keeps the pivot point in place.
    local.x += pivot.x * rect.width();
    local.y += pivot.y * rect.height();
    local = MapCoordinate(local, rect);
    Texture2D* tex = s->texture();
    if (!tex || tex->width() == 0 || tex->height() == 0) return true;
    const Rect tr = s->textureRect();
    // Adds the sprite's place in its texture and divides by the texture size, which gives the
    // normalized coordinates for the lookup.
    const float x = (tr.x() + local.x) / static_cast<float>(tex->width());
    const float y = (tr.y() + local.y) / static_cast<float>(tex->height());
    try {
        return tex->GetPixelBilinear(x, y).a >= m_AlphaHitTestMinimumThreshold;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite texture cannot be read. ") +
                        e.what());
        // If the texture can't be read, the hit counts, so the image stays clickable and the log
        // tells why the alpha test had no effect.
        return true;
    }
}

void RawImage::set_texture(Texture* value) {
    if (m_Texture.Get() == value) return;
    m_Texture = ObjRef<Texture>(value);
    // The vertices depend on the texture as well, since OnPopulateMesh scales the UVs by its size
    // and texel size.
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_uvRect(const Rect& value) {
    if (m_UVRect == value) return;
    m_UVRect = value;
    // The UV rectangle lives in the vertices alone, so the material needs no update.
    SetVerticesDirty();
}

Texture* RawImage::mainTexture() const {
    if (Texture* t = m_Texture.Get()) return t;
    if (Material* m = material(); m && m->mainTexture()) return m->mainTexture();
    return whiteTexture();
}

void RawImage::SetNativeSize() {
    Texture* tex = mainTexture();
    if (!tex) return;
    // Counts just the part of the texture that is shown: a width of 256 with a UV width of 0.5
    // gives 128.
    const int w = Mathf::RoundToInt(static_cast<float>(tex->width()) * m_UVRect.width());
    const int h = Mathf::RoundToInt(static_cast<float>(tex->height()) * m_UVRect.height());
    RectTransform* rt = rectTransform();
    rt->SetLayout(rt->anchorMin(), rt->anchorMin(), rt->anchoredPosition(), Vector2(static_cast<float>(w), static_cast<float>(h)),
                  rt->pivot());
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Texture* tex = mainTexture();
    if (!tex) return;
    const Rect r = GetPixelAdjustedRect();
    const Vector4 v(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    const Vector2 ts = tex->texelSize();
    // Where the texel size is 1 / width this factor is 1 and the UV rectangle passes through
    // unchanged; another texel size rescales it.
    const float sx = static_cast<float>(tex->width()) * ts.x;
    const float sy = static_cast<float>(tex->height()) * ts.y;
    vh.AddRectQuad(v, Color32(m_Color),
                   Vector4(m_UVRect.xMin() * sx, m_UVRect.yMin() * sy, m_UVRect.xMax() * sx, m_UVRect.yMax() * sy));
}

}  // namespace engine::ui
