/*
 * Builds the mesh of a line from textured quads. Each point list is copied, turned into a Bezier
 * or cable curve if asked, subdivided, scaled into the rect, and then made into segments, caps and
 * joins. The vertex limit is checked before costly growth and again at the end; going over it logs
 * an error and leaves the mesh cleared. The work buffers are members reused between builds, so a
 * build must not be entered twice at once. The base part supplies sprite, material, sizes and the
 * alpha hit test.
 */
#include "ui/line/UILineRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/utility/SetPropertyUtility.h"

namespace CV::UISystem {

using engine::Debug;
using engine::Rect;
using engine::Vector3;
using engine::Vector4;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

namespace {

float Len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Lengths up to 1e-5 give the zero vector instead of a division by almost nothing, so a segment
// without length becomes a quad without width.
Vector2 Norm(Vector2 v) {
    const float l = Len(v);
    return l > 1e-5f ? Vector2(v.x / l, v.y / l) : Vector2(0, 0);
}
Vector2 Sub(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
Vector2 Add(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 Mul(Vector2 a, float s) { return {a.x * s, a.y * s}; }
Vector2 Lerp01(Vector2 a, Vector2 b, float t) { return Add(a, Mul(Sub(b, a), std::clamp(t, 0.0f, 1.0f))); }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Where line p1-p2 meets line p3-p4; false when parallel or an edge has no direction.
bool CalculateLineCross(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2& out) {
    const Vector2 r = Sub(p2, p1), s = Sub(p4, p3);
    const float denom = Cross(r, s);
    if (std::abs(denom) < 1e-12f || !std::isfinite(denom)) return false;
    // t is measured along p1-p2 and not clamped, because a miter corner may lie beyond the edge.
    // With (0,0)-(2,0) and (1,-1)-(1,1), denom is 4 and t is 2 / 4 = 0.5, which gives (1,0).
    const float t = Cross(Sub(p3, p1), s) / denom;
    out = Add(p1, Mul(r, t));
    return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

// ---- UIPrimitiveBase ----

void UIPrimitiveBase::set_sprite(engine::render::Sprite* value) {
    engine::ObjRef<engine::render::Sprite> ref(value);
    // The texture coordinates derive from the active sprite, so they are rebuilt only when the
    // reference really changed.
    if (SetPropertyUtility::SetClass(m_Sprite, ref)) GeneratedUVs();
    SetAllDirty();
}

void UIPrimitiveBase::set_overrideSprite(engine::render::Sprite* value) {
    engine::ObjRef<engine::render::Sprite> ref(value);
    if (SetPropertyUtility::SetClass(m_OverrideSprite, ref)) GeneratedUVs();
    SetAllDirty();
}

engine::render::Material* UIPrimitiveBase::s_ETC1DefaultUI = nullptr;

// An explicit material wins. Otherwise a sprite that keeps its alpha in a separate texture needs
// the shared ETC1 material, and the rest take the default.
engine::render::Material* UIPrimitiveBase::material() const {
    if (m_Material) return m_Material.Get();
    engine::render::Sprite* s = activeSprite();
    if (s && s->alphaTexture()) {
        // Made once and kept for the whole process, like the default material.
        if (!s_ETC1DefaultUI) {
            s_ETC1DefaultUI = engine::Object::Create<engine::render::Material>(std::string("UI/DefaultETC1"));
            s_ETC1DefaultUI->set_name("Default UI Material ETC1");
        }
        return s_ETC1DefaultUI;
    }
    return defaultMaterial();
}

bool UIPrimitiveBase::IsRaycastLocationValid(const Vector2& screenPoint, engine::ui::ICanvasCamera* eventCamera) {
    engine::render::Sprite* s = activeSprite();
    // With a threshold of 1 or more, or with no sprite, the whole rect accepts the pointer and no
    // pixel is read.
    if (m_EventAlphaThreshold >= 1 || !s) return true;
    Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera,
                                                                              local))
        return false;
    const Rect rect = GetPixelAdjustedRect();
    const Vector2 pivot = rectTransform()->pivot();
    engine::render::Texture2D* tex = s->texture();
    if (!tex || tex->width() == 0 || tex->height() == 0 || rect.width() == 0 || rect.height() == 0) return true;
    // The point's place in the rect, carried into the sprite's area of the texture.
    const float fx = std::clamp((local.x + pivot.x * rect.width()) / rect.width(), 0.0f, 1.0f);
    const float fy = std::clamp((local.y + pivot.y * rect.height()) / rect.height(), 0.0f, 1.0f);
    // Example on x: width 200, pivot 0.5 and local 50 give fx = (50 + 100) / 200 = 0.75. A sprite
    // area starting at 64 and 32 wide in a 256 wide texture then gives u = (64 + 24) / 256, about
    // 0.34.
    const Rect tr = s->textureRect();
    const float u = (tr.x() + fx * tr.width()) / static_cast<float>(tex->width());
    const float v = (tr.y() + fy * tr.height()) / static_cast<float>(tex->height());
    try {
        return tex->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. ") +
                        e.what() + " Also make sure to disable sprite packing for this sprite.");
        // An unreadable texture counts as a hit, so the element stays clickable.
        return true;
    }
}

// Sprite density relative to the canvas, with 100 standing in for either missing side. A sprite of
// 200 on a canvas of 100 gives 2, so 64 pixels of sprite have a preferred width of 32.
float UIPrimitiveBase::pixelsPerUnit() const {
    float spritePpu = 100.0f;
    if (engine::render::Sprite* s = activeSprite()) spritePpu = s->pixelsPerUnit();
    float reference = 100.0f;
    if (engine::ui::Canvas* c = canvas()) reference = c->referencePixelsPerUnit();
    return spritePpu / reference;
}

engine::render::Texture* UIPrimitiveBase::mainTexture() const {
    if (engine::render::Sprite* s = activeSprite()) {
        if (engine::render::Texture2D* t = s->texture()) return t;
    }
    if (engine::render::Material* m = material(); m && m->mainTexture()) return m->mainTexture();
    return whiteTexture();
}

bool UIPrimitiveBase::hasBorder() const {
    engine::render::Sprite* s = activeSprite();
    if (!s) return false;
    const Vector4 b = s->border();
    return b.x != 0 || b.y != 0 || b.z != 0 || b.w != 0;
}

float UIPrimitiveBase::preferredWidth() const {
    engine::render::Sprite* s = activeSprite();
    return s ? s->rect().width() / pixelsPerUnit() : 0;
}
float UIPrimitiveBase::preferredHeight() const {
    engine::render::Sprite* s = activeSprite();
    return s ? s->rect().height() / pixelsPerUnit() : 0;
}

Vector4 UIPrimitiveBase::GetAdjustedBorders(Vector4 border, const Rect& rect) {
    const float size[2] = {rect.width(), rect.height()};
    float* lo[2] = {&border.x, &border.y};
    float* hi[2] = {&border.z, &border.w};
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = *lo[axis] + *hi[axis];
        // Borders that do not fit are shrunk in proportion, separately per axis. Borders of 30 and
        // 10 in a width of 20 get f = 0.5 and become 15 and 5. The sum test avoids dividing by
        // zero.
        if (size[axis] < sum && sum != 0) {
            const float f = size[axis] / sum;
            *lo[axis] *= f;
            *hi[axis] *= f;
        }
    }
    return border;
}

// Returns the shared outputList, which the next call overwrites. Both ends of each segment are
// added, so inner points appear twice in a row. PredictVertexCount counts the same way and has to
// change along with this.
std::vector<Vector2>& UIPrimitiveBase::IncreaseResolution(const std::vector<Vector2>& points) {
    outputList.clear();
    if (m_improveResolution == ResolutionMode::PerSegment) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector2 a = points[i], b = points[i + 1];
            outputList.push_back(a);
            // In native size mode this sets m_Resolution anew for each segment, so it must come
            // before the loop that reads it.
            ResolutionToNativeSize(Len(Sub(b, a)));
            // Resolution 4 adds points at 0.25, 0.5 and 0.75 between the ends, five in all. A
            // fraction such as 2.5 adds two, at 0.4 and 0.8.
            if (std::isfinite(m_Resolution) && m_Resolution > 0)
                for (int j = 1; j < m_Resolution; ++j) outputList.push_back(Lerp01(a, b, j / m_Resolution));
            outputList.push_back(b);
        }
    } else if (m_improveResolution == ResolutionMode::PerLine) {
        float total = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) total += Len(Sub(points[i + 1], points[i]));
        ResolutionToNativeSize(total);
        // The spacing is shared by the whole line, so longer segments get more points. Lengths 30
        // and 10 with resolution 4 give a step of 10, hence n of 3 and 1. A zero resolution or
        // length makes the step unusable, and then just the segment ends are added.
        const float step = total / m_Resolution;
        const bool usable = std::isfinite(m_Resolution) && m_Resolution > 0 && step > 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector2 a = points[i], b = points[i + 1];
            outputList.push_back(a);
            const float n = usable ? Len(Sub(b, a)) / step : 0;
            if (n > 0)
                for (int j = 0; j < n; ++j) outputList.push_back(Lerp01(a, b, j / n));
            outputList.push_back(b);
        }
    }
    return outputList;
}

// ---- UILineRenderer ----

void UILineRenderer::set_Points(const std::vector<Vector2>& value) {
    if (m_points == value) return;
    m_points = value;
    SetAllDirty();
}

int UILineRenderer::GetSegmentPointCount() const {
    if (!m_segments.empty()) {
        std::size_t n = 0;
        for (const auto& s : m_segments) n += s.size();
        return static_cast<int>(n);
    }
    return static_cast<int>(m_points.size());
}

// Indices start at 1. A segmentIndex of 0 counts through all segments in a row: with sizes 3 and
// 2, index 4 becomes index 1 of the second segment, while index 3 is still the last point of the
// first. A positive segmentIndex selects one segment, also counted from 1. Anything out of range
// throws std::out_of_range.
Vector2 UILineRenderer::GetPosition(int index, int segmentIndex) const {
    if (segmentIndex > 0) return GetPositionBySegment(index, segmentIndex - 1);
    if (!m_segments.empty()) {
        for (const auto& s : m_segments) {
            if (index - static_cast<int>(s.size()) >= 1) {
                index -= static_cast<int>(s.size());
                continue;
            }
            if (index < 1) break;
            return s.at(static_cast<std::size_t>(index - 1));
        }
        throw std::out_of_range("UILineRenderer.GetPosition: index out of range");
    }
    if (index < 1) throw std::out_of_range("UILineRenderer.GetPosition: index out of range");
    return m_points.at(static_cast<std::size_t>(index - 1));
}

// Here the segment counts from 0 but the point index still from 1.
Vector2 UILineRenderer::GetPositionBySegment(int index, int segment) const {
    if (segment < 0 || index < 1) throw std::out_of_range("UILineRenderer.GetPositionBySegment: index out of range");
    return m_segments.at(static_cast<std::size_t>(segment)).at(static_cast<std::size_t>(index - 1));
}

Vector2 UILineRenderer::GetClosestPoint(Vector2 p1, Vector2 p2, Vector2 p3) {
    const Vector2 d = Sub(p2, p1);
    const float sq = d.x * d.x + d.y * d.y;
    if (sq == 0) return p1;
    // Projects p3 onto the line, and Lerp01 then clamps the result to the segment. From (0,0) to
    // (10,0), the point (4,3) gives t = 0.4 and (4,0); the point (15,2) gives t = 1.5 and so the
    // end (10,0).
    const float t = ((p3.x - p1.x) * d.x + (p3.y - p1.y) * d.y) / sq;
    return Lerp01(p1, p2, t);
}

void UILineRenderer::OnEnable() {
    UIPrimitiveBase::OnEnable();
    if (m_points.empty()) m_points.push_back(Vector2(0, 0));
    SetAllDirty();
}

void UILineRenderer::GeneratedUVs() {
    // Without a sprite both inner columns sit at 0.5, so the middle part stretches a single
    // texture column while the caps take the two halves.
    Vector2 tl{0, 0}, bl{0, 1}, tcl{0.5f, 0}, tcr{0.5f, 0}, bcl{0.5f, 1}, bcr{0.5f, 1}, tr{1, 0}, br{1, 1};
    if (engine::render::Sprite* s = activeSprite()) {
        const Vector4 o = s->outerUV(), i = s->innerUV();
        tl = {o.x, o.y};
        bl = {o.x, o.w};
        tcl = {i.x, i.y};
        tcr = {i.z, i.y};
        bcl = {i.x, i.w};
        bcr = {i.z, i.w};
        tr = {o.z, o.y};
        br = {o.z, o.w};
    }
    // The order matches the corners made by CreateLineSegment: start minus offset, start plus
    // offset, end plus offset, end minus offset. Changing one without the other twists the
    // texture.
    const Vector2 start[4] = {tl, bl, bcl, tcl}, middle[4] = {tcl, bcl, bcr, tcr}, end[4] = {tcr, bcr, br, tr},
                  full[4] = {tl, bl, br, tr};
    std::copy(start, start + 4, m_startUvs);
    std::copy(middle, middle + 4, m_middleUvs);
    std::copy(end, end + 4, m_endUvs);
    std::copy(full, full + 4, m_fullUvs);
}

// Picks the resolution at which one step is one sprite width: a distance of 200 and a sprite 50
// units wide give 4. It overwrites m_Resolution and lineThickness, so it has to run before the
// quads are built.
void UILineRenderer::ResolutionToNativeSize(float distance) {
    if (!m_useNativeSize) return;
    engine::render::Sprite* s = activeSprite();
    if (!s || s->rect().width() == 0) return;
    m_Resolution = distance / (s->rect().width() / pixelsPerUnit());
    lineThickness = s->rect().height() / pixelsPerUnit();
}

void UILineRenderer::SetVbo(VertexHelper& vh, const Vector2 (&vertices)[4], const Vector2* uvs) const {
    const engine::Color32 c(color());
    UIVertex q[4];
    for (int i = 0; i < 4; ++i) {
        q[i].color = c;
        q[i].position = Vector3(vertices[i].x, vertices[i].y, 0);
        q[i].uv0 = Vector4(uvs[i].x, uvs[i].y, 0, 0);
    }
    vh.AddUIVertexQuad(q);
}

UILineRenderer::Quad UILineRenderer::CreateLineSegment(Vector2 start, Vector2 end, SegmentType type) const {
    // The offset is the direction turned by 90 degrees, half a thickness long. From (0,0) to
    // (10,0) with thickness 2 it is (0,1), and the corners are (0,-1), (0,1), (10,1), (10,-1).
    // Corners 0 and 3 thus lie on one side and 1 and 2 on the other, which the joins rely on.
    const Vector2 offset = Mul(Norm(Vector2(start.y - end.y, end.x - start.x)), lineThickness / 2);
    Quad q{{Sub(start, offset), Add(start, offset), Add(end, offset), Sub(end, offset)}, m_middleUvs};
    if (type == SegmentType::Start) q.uvs = m_startUvs;
    else if (type == SegmentType::End) q.uvs = m_endUvs;
    else if (type == SegmentType::Full) q.uvs = m_fullUvs;
    return q;
}

// A cap is a further quad, half a thickness long, placed outside the line's end. For other segment
// types it logs, returns false and leaves out untouched.
bool UILineRenderer::CreateLineCap(Vector2 start, Vector2 end, SegmentType type, Quad& out) const {
    const Vector2 d = Norm(Sub(end, start));
    if (type == SegmentType::Start) {
        out = CreateLineSegment(Sub(start, Mul(d, lineThickness / 2)), start, SegmentType::Start);
        return true;
    }
    if (type == SegmentType::End) {
        out = CreateLineSegment(end, Add(end, Mul(d, lineThickness / 2)), SegmentType::End);
        return true;
    }
    Debug::LogError("Bad SegmentType passed in to CreateLineCap. Must be SegmentType.Start or SegmentType.End");
    return false;
}

// Moves corners of both quads in place, so it must run before either is written to the mesh. A
// bevel also writes a quad of its own; a miter just makes the two quads share corners.
void UILineRenderer::GenerateLineJoin(std::vector<Quad>& segs, std::size_t i, std::size_t next, VertexHelper& vh) const {
    Vector2* A = segs[i].p;
    Vector2* B = segs[next].p;
    if (LineJoins == JoinType::None) return;
    if (LineJoins == JoinType::Miter) {
        Vector2 xa, xb;
        // Parallel or degenerate edges keep the corners the segments put there.
        if (CalculateLineCross(A[0], A[3], B[0], B[3], xa)) A[3] = B[0] = xa;
        if (CalculateLineCross(A[1], A[2], B[1], B[2], xb)) A[2] = B[1] = xb;
        return;
    }
    // Both vectors point away from the joint, so a straight run measures pi, a right-angle turn pi
    // / 2 and a full reversal 0.
    const Vector2 back = Sub(A[1], A[2]);
    const Vector2 ahead = Sub(B[2], B[1]);
    const float lb = Len(back), la = Len(ahead);
    float angle = 0;
    const float denom = std::sqrt((back.x * back.x + back.y * back.y) * (ahead.x * ahead.x + ahead.y * ahead.y));
    // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp. Edges
    // with no length keep angle 0.
    if (denom >= 1e-15f) angle = std::acos(std::clamp((back.x * ahead.x + back.y * ahead.y) / denom, -1.0f, 1.0f));
    const float sign = Cross(Norm(back), Norm(ahead)) >= 0 ? 1.0f : -1.0f;
    // Thickness 2 at a right angle gives 2 / (2 * 1) = 1. Angle 0 makes the distance infinite, so
    // the test below fails and the corners stay where they are.
    const float miterDistance = lineThickness / (2 * std::tan(angle / 2));
    {
        if (miterDistance < lb / 2 && angle > MIN_BEVEL_NICE_JOIN && miterDistance < la / 2) {
            const Vector2 n = Norm(back);
            if (sign < 0) {
                const Vector2 shift = Mul(n, miterDistance * sign);
                A[2] = Sub(A[2], shift);
                B[1] = Sub(B[1], shift);
            } else {
                const Vector2 shift = Mul(n, miterDistance * sign);
                A[3] = Add(A[3], shift);
                B[0] = Add(B[0], shift);
            }
        }
        // Fills the gap between the end edge of one quad and the start edge of the next, with each
        // side keeping its own texture coordinates.
        const Vector2 join[4] = {A[2], A[3], B[0], B[1]};
        const Vector2 joinUvs[4] = {segs[i].uvs[2], segs[i].uvs[3], segs[next].uvs[0], segs[next].uvs[1]};
        SetVbo(vh, join, joinUvs);
    }
}

void UILineRenderer::PopulateMesh(VertexHelper& vh, const std::vector<Vector2>& source) {
    std::vector<Vector2>& points = m_work;
    // Works on a copy, so curves, subdivision and scaling never alter the serialized points.
    points.assign(source.begin(), source.end());
    const int perCurve = std::max(1, bezierSegmentsPerCurve);
    if ((BezierMode == BezierType::Quick || BezierMode == BezierType::Basic || BezierMode == BezierType::Improved) &&
        points.size() >= 4) {
        // Neighbouring curves share an end, so 7 points make 2 curves, and leftover points are
        // dropped. Fewer than 4 points skip the curve and draw as plain lines.
        const double curves = static_cast<double>((points.size() - 1) / 3);
        // Two curves of 10 segments need 21 points. Quick mode is left out because its count
        // depends on the shape; the subdivision there has its own limit. The arithmetic is in
        // double, so large settings cannot overflow an int.
        if (BezierMode != BezierType::Quick && curves * perCurve + 1 > kMaxVertices) {
            LogTooManyVertices(VerticesForPoints(curves * perCurve + 1, false));
            vh.Clear();
            return;
        }
        BezierPath path;
        path.SegmentsPerCurve = perCurve;
        path.SetControlPoints(points);
        if (BezierMode == BezierType::Basic) points = path.GetDrawingPoints0();
        else if (BezierMode == BezierType::Improved) points = path.GetDrawingPoints1();
        else points = path.GetDrawingPoints2();
    } else if (BezierMode == BezierType::Catenary && points.size() == 2) {
        if (perCurve > kMaxVertices) {
            LogTooManyVertices(VerticesForPoints(perCurve, false));
            vh.Clear();
            return;
        }
        CableCurve cable(points[0], points[1]);
        // In this mode m_Resolution serves as the slack of the cable, and the segments per curve
        // serve as its number of points.
        cable.set_slack(m_Resolution);
        cable.set_steps(perCurve);
        points = cable.Points();
    }
    if (m_improveResolution != ResolutionMode::None) {
        // Counting comes first, because a small sprite in native size mode could ask for a huge
        // number of points.
        const double needed = PredictVertexCount(points);
        if (needed > kMaxVertices) {
            LogTooManyVertices(needed);
            vh.Clear();
            return;
        }
        // The result lives in a separate buffer, so the input is not overwritten while it is read.
        points = IncreaseResolution(points);
    }
    float sx = 1, sy = 1;
    const Rect r = rectTransform()->rect();
    if (relativeSize) {
        sx = r.width();
        sy = r.height();
    }
    const Vector2 pivot = rectTransform()->pivot();
    // With relativeSize, points run from 0 to 1 across the rect: width 200 and pivot 0.5 put x = 0
    // at -100 and x = 1 at 100. Otherwise the scale is 1 and the coordinates are plain units.
    for (Vector2& p : points) p = Vector2(p.x * sx - pivot.x * sx, p.y * sy - pivot.y * sy);

    std::vector<Quad>& segs = m_quads;
    segs.clear();
    Quad cap;
    if (lineList) {
        // Points are taken in pairs as separate lines, so a last odd point is ignored and nothing
        // is joined.
        for (std::size_t i = 1; i < points.size(); i += 2) {
            const Vector2 a = points[i - 1], b = points[i];
            if (lineCaps && CreateLineCap(a, b, SegmentType::Start, cap)) segs.push_back(cap);
            segs.push_back(CreateLineSegment(a, b, SegmentType::Middle));
            if (lineCaps && CreateLineCap(a, b, SegmentType::End, cap)) segs.push_back(cap);
        }
        for (const Quad& q : segs) SetVbo(vh, q.p, q.uvs);
    } else {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector2 a = points[i], b = points[i + 1];
            // On a connected line only the two outer ends get caps. The caps enter the same list,
            // so the loop below joins them like segments.
            if (i == 0 && lineCaps && CreateLineCap(a, b, SegmentType::Start, cap)) segs.push_back(cap);
            segs.push_back(CreateLineSegment(a, b, SegmentType::Middle));
            if (i + 2 == points.size() && lineCaps && CreateLineCap(a, b, SegmentType::End, cap)) segs.push_back(cap);
        }
        if (segs.size() >= 2) {
            // The closing join changes the first and the last quad, so it has to come before the
            // loop that writes them. Ends closer than about 1e-5 units count as closed.
            const Vector2 first = points.front(), last = points.back();
            const float dx = first.x - last.x, dy = first.y - last.y;
            // Only a closed line joins its end back to its start.
            if (!lineCaps && dx * dx + dy * dy < 9.99999944e-11f) GenerateLineJoin(segs, segs.size() - 1, 0, vh);
        }
        for (std::size_t i = 0; i < segs.size(); ++i) {
            // The join comes before the write because it moves the far corners of quad i; the
            // corners it moves on the next quad are written one turn later.
            if (i + 1 < segs.size()) GenerateLineJoin(segs, i, i + 1, vh);
            SetVbo(vh, segs[i].p, segs[i].uvs);
        }
    }
    // Covers what the earlier checks cannot foresee: adaptive curves, and the sum over several
    // segments in one mesh.
    if (vh.currentVertCount() > kMaxVertices) {
        LogTooManyVertices(vh.currentVertCount());
        vh.Clear();
    }
}

void UILineRenderer::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (!m_points.empty()) {
        // The quads point into the shared texture coordinate arrays, so these must be filled
        // before any quad is written.
        GeneratedUVs();
        PopulateMesh(vh, m_points);
    } else if (!m_segments.empty()) {
        GeneratedUVs();
        for (const auto& s : m_segments) PopulateMesh(vh, s);
    }
}

void UILineRenderer::LogTooManyVertices(double count) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", count);
    Debug::LogError(std::string("Max Verticies size is 64000, current mesh verticies count is [") + buf +
                    "] - Cannot Draw");
}

// Mirrors the quad building of PopulateMesh. Five points with caps and bevel joins make 4 + 2
// segments and 5 joins, so 11 quads and 44 vertices. As a line list, the same five points make two
// lines of three quads, so 24.
double UILineRenderer::VerticesForPoints(double pointCount, bool closed) const {
    if (pointCount < 2) return 0;
    if (lineList) return std::floor(pointCount / 2) * 4.0 * (lineCaps ? 3 : 1);
    const double segs = pointCount - 1 + (lineCaps ? 2 : 0);
    double quads = segs;
    if (LineJoins == JoinType::Bevel && segs >= 2) quads += segs - 1 + (closed && !lineCaps ? 1 : 0);
    return quads * 4.0;
}

double UILineRenderer::PredictVertexCount(const std::vector<Vector2>& points) const {
    // Mirrors IncreaseResolution's counting without adding a point.
    double count = 0;
    // Repeats the formula of ResolutionToNativeSize on a local value, since this const method must
    // not change the members. Keep the two in step.
    auto resolutionFor = [&](float distance) {
        float res = m_Resolution;
        engine::render::Sprite* s = activeSprite();
        if (m_useNativeSize && s && s->rect().width() != 0) res = distance / (s->rect().width() / pixelsPerUnit());
        return res;
    };
    if (m_improveResolution == ResolutionMode::PerSegment) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const float res = resolutionFor(Len(Sub(points[i + 1], points[i])));
            count += 2;
            // The ceiling matches the loop from j = 1 while j < res: 2.5 gives 2 extra points, and
            // 1 or less gives none.
            if (std::isfinite(res) && res > 1) count += std::ceil(static_cast<double>(res)) - 1;
        }
    } else if (m_improveResolution == ResolutionMode::PerLine) {
        double total = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) total += Len(Sub(points[i + 1], points[i]));
        const float res = resolutionFor(static_cast<float>(total));
        const float step = static_cast<float>(total) / res;
        const bool usable = std::isfinite(res) && res > 0 && step > 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            count += 2;
            const double n = usable ? Len(Sub(points[i + 1], points[i])) / step : 0;
            // Here the matching loop starts at j = 0, so n = 2.5 adds three points.
            if (n > 0) count += std::ceil(n);
        }
    }
    bool closed = false;
    if (points.size() >= 2) {
        const float dx = points.front().x - points.back().x, dy = points.front().y - points.back().y;
        // Tested before scaling, so the result is an estimate for one join; the count taken after
        // building still decides.
        closed = dx * dx + dy * dy < 9.99999944e-11f;
    }
    return VerticesForPoints(count, closed);
}

void UILineRenderer::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "m_Color", m_Color);
    Read(data, "m_RaycastTarget", m_RaycastTarget);
    bool maskable = true;
    if (Read(data, "m_Maskable", maskable)) set_maskable(maskable);
    resolver.Read(data, "m_Sprite", m_Sprite);
    resolver.Read(data, "m_OverrideSprite", m_OverrideSprite);
    Read(data, "m_EventAlphaThreshold", m_EventAlphaThreshold);
    int mode = 0;
    // Enum values are cast only when in range; any other number keeps the current mode.
    if (Read(data, "m_improveResolution", mode) && mode >= 0 && mode <= 2)
        m_improveResolution = static_cast<ResolutionMode>(mode);
    Read(data, "m_Resolution", m_Resolution);
    Read(data, "m_useNativeSize", m_useNativeSize);
    Read(data, "m_points", m_points);
    std::vector<std::vector<Vector2>> segments;
    // Read into a local first, so the current segments stay as they are unless the read succeeds.
    if (Read(data, "m_segments", segments)) m_segments = std::move(segments);
    Read(data, "lineThickness", lineThickness);
    Read(data, "relativeSize", relativeSize);
    Read(data, "lineList", lineList);
    Read(data, "lineCaps", lineCaps);
    Read(data, "bezierSegmentsPerCurve", bezierSegmentsPerCurve);
    if (Read(data, "LineJoins", mode) && mode >= 0 && mode <= 2) LineJoins = static_cast<JoinType>(mode);
    if (Read(data, "BezierMode", mode) && mode >= 0 && mode <= 4) BezierMode = static_cast<BezierType>(mode);
    Read(data, "drivenExternally", drivenExternally);
    SetAllDirty();
}

// ---- BezierPath ----

void BezierPath::SetControlPoints(const std::vector<Vector2>& points) {
    controlPoints = points;
    m_curveCount = points.empty() ? 0 : static_cast<int>((points.size() - 1) / 3);
}

// Curve 1 uses points 3 to 6. The index is not checked, so the caller must stay below
// m_curveCount. At t = 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8.
Vector2 BezierPath::CalculateBezierPoint(int curve, float t) const {
    const std::size_t k = static_cast<std::size_t>(curve) * 3;
    const Vector2 p0 = controlPoints[k], p1 = controlPoints[k + 1], p2 = controlPoints[k + 2], p3 = controlPoints[k + 3];
    const float u = 1 - t;
    return Add(Add(Mul(p0, u * u * u), Mul(p1, 3 * u * u * t)), Add(Mul(p2, 3 * u * t * t), Mul(p3, t * t * t)));
}

std::vector<Vector2> BezierPath::GetDrawingPoints0() const {
    std::vector<Vector2> out;
    if (m_curveCount < 1) return out;
    out.push_back(CalculateBezierPoint(0, 0));
    // j starts at 1 because a curve's first point is the previous curve's last; two curves of 10
    // segments give 21 points.
    for (int k = 0; k < m_curveCount; ++k)
        for (int j = 1; j <= SegmentsPerCurve; ++j) out.push_back(CalculateBezierPoint(k, j / static_cast<float>(SegmentsPerCurve)));
    return out;
}

std::vector<Vector2> BezierPath::GetDrawingPoints1() const { return GetDrawingPoints0(); }

std::vector<Vector2> BezierPath::GetDrawingPoints2() const {
    std::vector<Vector2> out;
    for (int k = 0; k < m_curveCount; ++k) {
        std::vector<Vector2> pts = FindDrawingPoints(k);
        // Every curve after the first drops its leading point, which the previous curve has
        // already added.
        out.insert(out.end(), pts.begin() + (k == 0 ? 0 : 1), pts.end());
    }
    return out;
}

std::vector<Vector2> BezierPath::FindDrawingPoints(int curve) const {
    // Starts with the two ends and refines between them, hence the insertion index 1.
    std::vector<Vector2> pts{CalculateBezierPoint(curve, 0), CalculateBezierPoint(curve, 1)};
    FindDrawingPoints(curve, 0, 1, pts, 1);
    return pts;
}

// Returns how many points it inserted, because the caller needs that to place later ones in order.
// If the left half adds 2, the middle goes to insertion + 2 and the right half starts at insertion
// + 3.
int BezierPath::FindDrawingPoints(int curve, float t0, float t1, std::vector<Vector2>& pts, int insertion) const {
    const Vector2 left = CalculateBezierPoint(curve, t0), right = CalculateBezierPoint(curve, t1);
    const Vector2 lr = Sub(left, right);
    if (lr.x * lr.x + lr.y * lr.y < MINIMUM_SQR_DISTANCE) return 0;
    // The refinement depth is bounded by the float resolution of t.
    if (t1 - t0 < 1e-6f || pts.size() > static_cast<std::size_t>(UILineRenderer::kMaxVertices)) return 0;
    const float m = (t0 + t1) / 2;
    const Vector2 mid = CalculateBezierPoint(curve, m);
    const Vector2 a = Norm(Sub(left, mid)), b = Norm(Sub(right, mid));
    // The dot product is -1 on a straight run and grows as the curve bends, so flat stretches stop
    // early. The first split at 0.5 is always taken, since an S-shaped curve can have its middle
    // right on the chord and look straight.
    if (a.x * b.x + a.y * b.y > DIVISION_THRESHOLD || std::abs(m - 0.5f) < 0.0001f) {
        int n = FindDrawingPoints(curve, t0, m, pts, insertion);
        pts.insert(pts.begin() + insertion + n, mid);
        n += 1;
        n += FindDrawingPoints(curve, m, t1, pts, insertion + n);
        return n;
    }
    return 0;
}

// ---- CableCurve ----

void CableCurve::set_slack(float v) {
    v = std::max(v, 0.0f);
    // A rebuild is requested only for a real change, so repeated sets keep the cached points.
    if (v != m_slack) m_regen = true;
    m_slack = v;
}

void CableCurve::set_steps(int v) {
    v = std::max(v, 2);
    if (v != m_steps) m_regen = true;
    m_steps = v;
}

const std::vector<Vector2>& CableCurve::Points() {
    static const std::vector<Vector2> emptyCurve{Vector2(0, 0), Vector2(0, 0)};
    if (!m_regen) return points;
    const float u = std::abs(m_end.x - m_start.x);
    // Ends directly above each other leave no width to divide by, so a fixed pair of zero points
    // is returned instead.
    if (m_steps <= 1 || u == 0) return emptyCurve;
    // The minimum slack keeps the cable longer than the chord, so the target exceeds 1 and the
    // equation sinh(z) / z = target has a positive solution.
    const float l = Len(Sub(m_end, m_start)) + std::max(m_slack, 0.0001f);
    const float s = m_start.y, v = m_end.y;
    // For ends (0,0) and (30,40) with slack 8, the length is 58 and the target is sqrt(3364 -
    // 1600) / 30 = 1.4.
    const float target = std::sqrt(l * l - (v - s) * (v - s)) / u;
    float z = 0, step = 100;
    bool done = false;
    // Walks z upwards until the value passes the target, then retries with a tenth of the step.
    // For 1.4 the steps of 100 and 10 overshoot, step 1 stops at 1, and step 0.1 stops at 1.4, as
    // 1.5 gives about 1.42.
    for (int pass = 0; pass < 30 && !done; ++pass) {
        for (int k = 0; k < 10; ++k) {
            const float zn = z + step;
            const float val = std::sinh(zn) / zn;
            // For large z, sinh overflows a float; z then stays put and a later, smaller step
            // takes over.
            if (!std::isfinite(val)) continue;
            if (val == target) {
                z = zn;
                done = true;
                break;
            }
            if (val > target) break;
            z = zn;
        }
        step *= 0.1f;
    }
    const float a = u / 2 / z;
    // Here a sets how flat the curve is, p the place of its lowest point and q its height. With
    // ends at equal height the logarithm is 0 and p is half the width.
    const float p = (u - a * std::log((l + v - s) / (l - v + s))) / 2;
    const float q = (v + s - l * std::cosh(z) / std::sinh(z)) / 2;
    points.assign(static_cast<std::size_t>(m_steps), Vector2(0, 0));
    for (int i = 0; i < m_steps; ++i) {
        // Five steps give 0, 0.25, 0.5, 0.75 and 1. The height uses the distance from the start,
        // so a cable running right to left works too.
        const float f = i / static_cast<float>(m_steps - 1);
        points[static_cast<std::size_t>(i)] =
            Vector2(m_start.x + (m_end.x - m_start.x) * std::clamp(f, 0.0f, 1.0f), a * std::cosh((f * u - p) / a) + q);
    }
    m_regen = false;
    return points;
}

Vector2 CableCurve::midPoint() {
    const std::vector<Vector2>& pts = Points();
    if (m_steps == 2) return Mul(Add(m_start, m_end), 0.5f);
    if (m_steps > 2 && pts.size() == static_cast<std::size_t>(m_steps)) {
        const std::size_t h = static_cast<std::size_t>(m_steps / 2);
        if (m_steps % 2 == 1) return pts[h];
        return Mul(Add(pts[h], pts[h + 1 < pts.size() ? h + 1 : h]), 0.5f);
    }
    // Reached, for example, when Points returned its two-point fallback, whose size does not match
    // a larger m_steps.
    return {0, 0};
}

}  // namespace CV::UISystem
