/*
 * Draws tile regions as closed UI polylines, one child object per border loop. UpdateGrid decodes
 * the tile ids, lets the builder turn them into corner loops, and passes each filled loop to
 * DrawLoop, which projects the corners to UI space. Loops and line objects share the same keys,
 * and both are cleared before each redraw.
 */
#include "worldmap/outline/WorldMapLBLineRenderer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "worldmap/outline/MapLineRenderer.h"

namespace CV::LandMap {

using engine::Vector2;
using engine::Vector2Int;
using UISystem::UILineRenderer;

// Turns the square grid into a diamond: x - y runs across and x + y runs up. (0, 0) gives (0,
// -655), and (10, 0) gives about (8.35, -649.52).
Vector2 WorldMapLBLineRenderer::WorldPosToUiPos(const Vector2& p) {
    return {(p.x - p.y) * 0.5f * TileWidth, (p.x + p.y) * 0.5f * TileHeight - HalfMapHeight};
}

void WorldMapLBLineRenderer::UpdateGrid(const std::vector<int>& tileIds, float realSize, const engine::Color& color) {
    m_RealSize = realSize;
    m_Color = engine::Color(color.r, color.g, color.b, kLineAlpha);
    ClearDrawedLines();
    DecodeTileIds(tileIds, m_Tiles);
    // The result needs no check, since a refused build leaves no loops to draw.
    m_Builder.Build(m_Tiles, m_DrawPoints, "WorldMapLBLineRenderer");
    for (const auto& [key, points] : m_DrawPoints) {
        // A loop that could not be ordered is empty, and DrawLoop reads the first point.
        if (!points.empty()) DrawLoop(key, points);
    }
}

void WorldMapLBLineRenderer::ClearDrawedLines() {
    m_DrawPoints.clear();
    DestroyLineObjects(m_LineRenderers);
}

UILineRenderer* WorldMapLBLineRenderer::lineRenderer(int key) const {
    auto it = m_LineRenderers.find(key);
    return it == m_LineRenderers.end() ? nullptr : it->second.Get();
}

void WorldMapLBLineRenderer::DrawLoop(int key, const std::vector<Vector2Int>& points) {
    auto* go = engine::GameObject::Create<engine::ui::RectTransform>(std::to_string(key), gameObject()->scene());
    go->transform()->SetParent(transform(), false);
    go->transform()->set_localScale(engine::Vector3(1, 1, 1));
    go->transform()->set_localPosition(engine::Vector3(0, 0, 0));
    go->set_layer(gameObject()->layer());
    auto* line = go->AddComponent<UILineRenderer>();
    line->set_raycastTarget(false);
    line->LineJoins = UISystem::JoinType::Miter;
    line->set_sprite(m_RealOuterSprite.Get());
    line->lineThickness = m_RealSize;
    line->set_color(m_Color);
    // The polyline is open: the first point is repeated to close it.
    std::vector<Vector2> uiPoints;
    uiPoints.reserve(points.size() + 1);
    for (const Vector2Int& p : points) uiPoints.push_back(WorldPosToUiPos(Vector2(static_cast<float>(p.x), static_cast<float>(p.y))));
    uiPoints.push_back(uiPoints.front());
    line->set_Points(uiPoints);
    m_LineRenderers[key] = line;
}

}  // namespace CV::LandMap
