#pragma once
// Region outlines on the isometric UI picture of the world map: the same outline
// construction as MapLineRenderer, each loop drawn as a UI polyline.
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/Texture.h"
#include "ui/line/UILineRenderer.h"
#include "worldmap/outline/OutlineBuilder.h"

namespace CV::LandMap {

class WorldMapLBLineRenderer : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.WorldMapLBLineRenderer")
    static constexpr float kLineAlpha = 0.7f;
    static constexpr float TileWidth = 1.6695652f;
    static constexpr float TileHeight = 1.0956522f;
    static constexpr float MapHeight = 1310;
    static constexpr float MapWidth = 1988;
    static constexpr float HalfMapHeight = 655;
    static constexpr float HalfMapWidth = 994;

    // Stores the size and the colour (its alpha replaced by 0.7), clears the previous
    // outline and draws the outline of the tiles.
    void UpdateGrid(const std::vector<int>& tileIds, float realSize, const engine::Color& color);
    void ClearDrawedLines();
    static engine::Vector2 WorldPosToUiPos(const engine::Vector2& worldPos);

    const OutlineBuilder::Loops& drawPoints() const { return m_DrawPoints; }
    UISystem::UILineRenderer* lineRenderer(int key) const;

    float m_RealSize = 0.2f;
    engine::Color m_Color = engine::Color::white;
    // Only the outer sprite is drawn, for holes too.
    engine::ObjRef<engine::render::Sprite> m_RealOuterSprite, m_RealInnerSprite;

protected:
    void OnDestroy() override { ClearDrawedLines(); }

private:
    void DrawLoop(int key, const std::vector<engine::Vector2Int>& points);

    OutlineBuilder m_Builder;
    std::vector<engine::Vector2Int> m_Tiles;
    OutlineBuilder::Loops m_DrawPoints;
    std::map<int, engine::ObjRef<UISystem::UILineRenderer>> m_LineRenderers;
};

}  // namespace CV::LandMap
