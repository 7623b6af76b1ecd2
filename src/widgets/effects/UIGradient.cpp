/*
 * Recolours a graphic's existing vertices without adding new ones. On a rebuild ModifyMeshActive
 * reads the triangle stream to find the range on the axis, then writes a colour to each of the
 * helper's own vertices. SetGradient switches the gradient in use and marks the graphic dirty.
 */
#include "widgets/effects/UIGradient.h"

#include <cmath>

#include "engine/content/ComponentTypes.h"

using engine::ui::UIVertex;

void UIGradient::SetGradient(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= gradients.size()) return;
    // Shared with the list, not copied.
    gradient = gradients[static_cast<std::size_t>(index)];
    SetGraphicDirty();
}

void UIGradient::ModifyMeshActive(engine::ui::VertexHelper& vh) {
    if (vh.currentVertCount() == 0) return;
    vertexList.clear();
    vh.GetUIVertexStream(vertexList);
    if (vertexList.empty()) return;
    const bool vertical = GradientType == Type::Vertical;
    if (!vertical && GradientType != Type::Horizontal) return;
    auto axis = [vertical](const UIVertex& v) { return vertical ? v.position.y : v.position.x; };
    float min = axis(vertexList[0]), max = min;
    for (const UIVertex& v : vertexList) {
        if (axis(v) > max) max = axis(v);
        else if (axis(v) < min) min = axis(v);
    }
    // A flat mesh gives 1 / 0, infinity; scale 0 then puts its vertices at time 0, less Offset.
    float scale = 1.0f / (max - min);
    if (std::isinf(scale)) scale = 0;
    // A stored list may hold an empty entry; it colours as the default gradient would.
    static const engine::Gradient s_Default;
    const engine::Gradient& g = gradient ? *gradient : s_Default;
    UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        // The old colour is dropped. With y from 0 to 200 and Offset 0.25, a vertex at 150 takes
        // time 0.75 - 0.25 = 0.5.
        v.color = engine::Color32(g.Evaluate((axis(v) - min) * scale - Offset));
        vh.SetUIVertex(v, i);
    }
}

void UIGradient::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "GradientType", GradientType);
    Read(data, "Offset", Offset);
    engine::Gradient g;
    if (Read(data, "gradient", g)) gradient = std::make_shared<engine::Gradient>(g);
    std::vector<engine::Gradient> list;
    if (Read(data, "gradients", list)) {
        gradients.clear();
        for (const engine::Gradient& item : list) gradients.push_back(std::make_shared<engine::Gradient>(item));
    }
}
