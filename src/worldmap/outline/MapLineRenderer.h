#pragma once
// Region outlines on the world map: the scripts hand a set of tile ids, the component draws
// the region's outer border and the border of every hole inside it, one closed line each.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "worldmap/outline/OutlineBuilder.h"

namespace CV::LandMap {

// Tile positions of the given ids (x = id / 10000, y = id % 10000).
void DecodeTileIds(const std::vector<int>& tileIds, std::vector<engine::Vector2Int>& out);

// Destroys the objects carrying the lines and empties the map.
template <typename TLine>
void DestroyLineObjects(std::map<int, engine::ObjRef<TLine>>& lines) {
    for (auto& [key, line] : lines) {
        if (TLine* l = line.Get()) engine::Object::Destroy(l->gameObject());
    }
    lines.clear();
}

class MapLineRenderer : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapLineRenderer")
    static constexpr int REAL_OUTER_MATERIAL_KEY = 0;
    static constexpr int REAL_INNER_MATERIAL_KEY = 1;
    static constexpr int DOTTED_MATERIAL_KEY = 2;
    // Map tile (x, y) has its corner (x, y) at world (x - 601, 0, y - 601).
    static constexpr float kWorldOffset = 601;

    // Stores the look, clears the previous outline and draws the outline of the tiles.
    void UpdateGrid(const std::vector<int>& tileIds, bool isDotted, float realSize, float dottedSzie, const engine::Color& color);
    void ClearDrawedLines();

    // The loops of the last build: key 0 the outer border, keys >= 1 the holes.
    const OutlineBuilder::Loops& drawPoints() const { return m_DrawPoints; }
    engine::render::LineRenderer* lineRenderer(int key) const;
    engine::render::Material* GetMaterial(int key);

    bool m_isDotted = false;
    float m_RealSize = 0.2f;
    float m_DottedSize = 0.1f;
    engine::Color m_Color = engine::Color::white;
    engine::ObjRef<engine::render::Sprite> m_RealOuterSprite, m_RealInnerSprite, m_DottedSprite;
    static inline int s_MainTexID = -1;

protected:
    void OnDestroy() override { ClearDrawedLines(); }

private:
    void SetLineStatus(bool isDotted, float realSize, float dottedSize, const engine::Color& color);
    void DrawLoop(int key, const std::vector<engine::Vector2Int>& points);

    OutlineBuilder m_Builder;
    std::vector<engine::Vector2Int> m_Tiles;
    OutlineBuilder::Loops m_DrawPoints;
    std::map<int, engine::ObjRef<engine::render::LineRenderer>> m_LineRenderers;
    std::map<int, engine::ObjRef<engine::render::Material>> m_LineMaterials;
};

}  // namespace CV::LandMap
