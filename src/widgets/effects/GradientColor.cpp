/*
 * Rebuilds a graphic's triangles with gradient colours. A mesh rebuild enters at ModifyMeshActive,
 * which copies the triangle stream into the shared s_Verts, has SplitAt cut quads there at the
 * inner keys, colours each vertex by its place between the lowest and highest axis value, and
 * hands the list back. The setters store their value and mark the graphic dirty; m_ColorDirty
 * tells the next rebuild to copy the key lists from the held gradient.
 */
#include "widgets/effects/GradientColor.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentTypes.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Corvane::UI::Extensions {

using engine::Color;
using engine::Color32;
using engine::ui::UIVertex;

// White and opaque at both ends, so under Multiply the defaults leave the vertex colours as they
// are.
const std::vector<engine::GradientColorKey> GradientColor::m_DefaultColorKeys{{Color::white, 0}, {Color::white, 1}};
const std::vector<engine::GradientAlphaKey> GradientColor::m_DefaultAlphaKeys{{1, 0}, {1, 1}};
// Room for 50 quads of six vertices before the list has to grow.
std::vector<UIVertex> GradientColor::s_Verts = [] {
    std::vector<UIVertex> v;
    v.reserve(300);
    return v;
}();

namespace {

// A vertex on the edge from a to b at t: position and uv0 follow the edge; the colour is the
// graphic's; normal, tangent and the other uv sets are zero.
UIVertex EdgeVertex(const UIVertex& a, const UIVertex& b, float t, const Color32& color) {
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv0 = a.uv0 + (b.uv0 - a.uv0) * t;
    v.color = color;
    v.normal = engine::Vector3::zero;
    v.tangent = engine::Vector4();
    return v;
}


}  // namespace

void GradientColor::set_direction(GradientDirection value) {
    if (m_Direction == value) return;
    m_Direction = value;
    SetGraphicDirty();
}

void GradientColor::set_colorMode(ColorMode value) {
    if (m_ColorMode == value) return;
    m_ColorMode = value;
    SetGraphicDirty();
}

void GradientColor::set_color(std::shared_ptr<engine::Gradient> value) {
    if (!value) {
        // The held object is reset in place, so anyone sharing it sees the defaults too. The key
        // lists are set here as well, which is why m_ColorDirty need not be raised.
        m_GradientColorKeys = m_DefaultColorKeys;
        m_GradientAlphaKeys = m_DefaultAlphaKeys;
        m_Color->SetKeys(m_DefaultColorKeys, m_DefaultAlphaKeys);
        SetGraphicDirty();
        return;
    }
    if (value == m_Color) return;
    m_Color = std::move(value);
    m_ColorDirty = true;
    SetGraphicDirty();
}

// With a vertex red of 0.5 and a gradient red of 0.4, Multiply gives 0.2, Additive 0.9 and
// Override, the default branch, 0.4.
Color GradientColor::CalculateColor(const Color& initial, const Color& gradient, ColorMode mode) {
    switch (mode) {
        case ColorMode::Multiply:
            return initial * gradient;
        case ColorMode::Additive:
            return initial + gradient;
        default:
            return gradient;
    }
}

void GradientColor::SplitAt(float p, const Color32& graphicColor) {
    const bool vertical = m_Direction == GradientDirection::Vertical;
    // Edge A->B and the opposite edge D->C, as offsets into the quad BL TL TR TR BR BL.
    const std::size_t a = vertical ? 0 : 1, b = vertical ? 1 : 2, d = vertical ? 4 : 5, c = vertical ? 3 : 4;
    for (std::size_t i = 0; i + 6 <= s_Verts.size(); i += 6) {
        // Copies, because the insert below may move the list and the new quads overwrite these
        // places.
        const UIVertex A = s_Verts[i + a], B = s_Verts[i + b], C = s_Verts[i + c], D = s_Verts[i + d];
        const float axisA = Axis(A), axisB = Axis(B);
        // Strict on both sides: a key on a corner needs no cut, and the divisor of t1 is above
        // zero.
        if (!(axisA < p && p < axisB)) continue;
        const float t1 = (p - axisA) / (axisB - axisA);
        // An opposite edge with no extent on the axis (a collapsed quad) follows edge A->B.
        const float t2 = engine::Mathf::Approximately(Axis(C), Axis(D)) ? t1 : (p - Axis(D)) / (Axis(C) - Axis(D));
        const UIVertex N1 = EdgeVertex(A, B, t1, graphicColor);
        const UIVertex N2 = EdgeVertex(D, C, t2, graphicColor);
        s_Verts.insert(s_Verts.begin() + static_cast<std::ptrdiff_t>(i + 6), 6, UIVertex{});
        UIVertex* q = &s_Verts[i];
        if (vertical) {
            // Lower quad, then upper. Both keep the order BL TL TR TR BR BL, so a later key can
            // cut them again with the same offsets.
            const UIVertex quads[12] = {A, N1, N2, N2, D, A, N1, B, C, C, N2, N1};
            std::copy(std::begin(quads), std::end(quads), q);
        } else {
            const UIVertex quads[12] = {D, A, N1, N1, N2, D, N2, N1, B, B, C, N2};
            std::copy(std::begin(quads), std::end(quads), q);
        }
        return;
    }
}

void GradientColor::ModifyMeshActive(engine::ui::VertexHelper& vh) {
    engine::ui::Graphic* g = graphic();
    // SplitAt counts on quads of six vertices, which the triangles of a sprite's own mesh need not
    // form.
    if (auto* image = dynamic_cast<engine::ui::Image*>(g); image && image->useSpriteMesh() && image->type() == engine::ui::Image::Type::Simple)
        return;
    vh.GetUIVertexStream(s_Verts);
    if (s_Verts.empty()) return;
    if (m_ColorDirty) {
        m_GradientColorKeys = m_Color->colorKeys();
        m_GradientAlphaKeys = m_Color->alphaKeys();
        m_ColorDirty = false;
    }
    float min = Axis(s_Verts[0]), max = min;
    for (const UIVertex& v : s_Verts) {
        min = std::fmin(min, Axis(v));
        max = std::fmax(max, Axis(v));
    }
    const float extent = max - min;
    if (m_GradientColorKeys.size() > 2 || m_GradientAlphaKeys.size() > 2) {
        const Color32 graphicColor(g ? g->color() : Color::white);
        // The first and last keys need no cut. On a quad from y -50 to 50, a key at 0.3 cuts at
        // -50 + 100 * 0.3 = -20. Writing k + 1 < size, not k < size - 1, keeps an empty list from
        // wrapping round.
        for (std::size_t k = 1; k + 1 < m_GradientColorKeys.size(); ++k) SplitAt(min + extent * m_GradientColorKeys[k].time, graphicColor);
        for (std::size_t k = 1; k + 1 < m_GradientAlphaKeys.size(); ++k) SplitAt(min + extent * m_GradientAlphaKeys[k].time, graphicColor);
    }
    // A mesh with no extent on the axis would divide by zero; with 1 its vertices take the colour
    // at time 0.
    const float divisor = engine::Mathf::Approximately(extent, 0) ? 1.0f : extent;
    for (UIVertex& v : s_Verts) {
        // The colour comes from the gradient itself; the copied key lists only place the cuts.
        const Color gradient = m_Color->Evaluate((Axis(v) - min) / divisor);
        v.color = Color32(CalculateColor(Color(v.color), gradient, m_ColorMode));
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(s_Verts);
}

void GradientColor::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_Direction", m_Direction);
    Read(data, "m_ColorMode", m_ColorMode);
    if (auto it = data.find("m_Color"); it != data.end() && !it->is_null()) {
        // Read into a fresh object, so a failed read leaves the held gradient untouched.
        auto gradient = std::make_shared<engine::Gradient>();
        if (Read(data, "m_Color", *gradient)) {
            m_Color = std::move(gradient);
            m_ColorDirty = true;
        }
    }
}

void SetGradientColor(GradientColor* effect, const Color& bottom, const Color& top) {
    if (!effect) return;
    // A new object on each call, since set_color ignores the one it already holds.
    auto gradient = std::make_shared<engine::Gradient>();
    gradient->set_colorKeys({{bottom, 0}, {top, 1}});
    effect->set_color(std::move(gradient));
}

}  // namespace Corvane::UI::Extensions
