/*
 * Turns tile ids into closed line objects, one per border loop. UpdateGrid stores the look,
 * removes the old lines, decodes the ids and lets the builder fill the loops, then draws each loop
 * that has points. Lines are kept by loop key, while materials are cached under a separate key, so
 * several lines can use one material.
 */
#include "worldmap/outline/MapLineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "worldmap/landmap/MapHelper.h"

namespace CV::LandMap {

using engine::GameObject;
using engine::Vector2Int;
using engine::Vector3;
using engine::render::LineRenderer;
using engine::render::LineTextureMode;
using engine::render::Material;

// Replaces the contents of out, keeping the order and any duplicates of the ids.
void DecodeTileIds(const std::vector<int>& tileIds, std::vector<Vector2Int>& out) {
    out.clear();
    out.reserve(tileIds.size());
    for (int id : tileIds) out.push_back(MapHelper::ExplainTileId(id));
}

void MapLineRenderer::UpdateGrid(const std::vector<int>& tileIds, bool isDotted, float realSize, float dottedSzie,
                                 const engine::Color& color) {
    // Has to precede the drawing, since DrawLoop reads the look from the members.
    SetLineStatus(isDotted, realSize, dottedSzie, color);
    ClearDrawedLines();
    DecodeTileIds(tileIds, m_Tiles);
    m_Builder.Build(m_Tiles, m_DrawPoints, "MapLineRenderer");
    for (const auto& [key, points] : m_DrawPoints) {
        if (!points.empty()) DrawLoop(key, points);
    }
}

void MapLineRenderer::SetLineStatus(bool isDotted, float realSize, float dottedSize, const engine::Color& color) {
    m_isDotted = isDotted;
    m_RealSize = realSize;
    m_DottedSize = dottedSize;
    m_Color = color;
}

void MapLineRenderer::ClearDrawedLines() {
    m_DrawPoints.clear();
    // The materials were created at run time and are not part of the line objects, so they are
    // destroyed separately.
    for (auto& [key, material] : m_LineMaterials) {
        if (Material* m = material.Get()) engine::Object::Destroy(m);
    }
    m_LineMaterials.clear();
    DestroyLineObjects(m_LineRenderers);
}

LineRenderer* MapLineRenderer::lineRenderer(int key) const {
    auto it = m_LineRenderers.find(key);
    return it == m_LineRenderers.end() ? nullptr : it->second.Get();
}

Material* MapLineRenderer::GetMaterial(int key) {
    // A cached material that has been destroyed in the meantime counts as missing and is created
    // anew.
    if (auto it = m_LineMaterials.find(key); it != m_LineMaterials.end() && it->second) return it->second.Get();
    if (s_MainTexID == -1) s_MainTexID = engine::render::Shader::PropertyToID("_MainTex");
    auto* material = engine::Object::Create<Material>(std::string(engine::render::Shader::kDefaultSprite));
    material->set_globalIlluminationFlags(engine::render::MaterialGlobalIlluminationFlags::None);
    const auto& sprite = key == REAL_INNER_MATERIAL_KEY ? m_RealInnerSprite
                         : key == DOTTED_MATERIAL_KEY   ? m_DottedSprite
                                                        : m_RealOuterSprite;
    material->SetTexture(s_MainTexID, sprite ? sprite->texture() : nullptr);
    m_LineMaterials[key] = material;
    return material;
}

void MapLineRenderer::DrawLoop(int key, const std::vector<Vector2Int>& points) {
    GameObject* go = GameObject::Create(std::to_string(key), gameObject()->scene());
    go->transform()->SetParent(transform(), false);
    go->set_layer(gameObject()->layer());
    auto* line = go->AddComponent<LineRenderer>();
    // The renderer joins the last point to the first, so the loop need not repeat its starting
    // corner.
    line->set_loop(true);
    // The points are world positions, so moving the parent does not shift the outline.
    line->set_useWorldSpace(true);
    line->set_shadowCastingMode(engine::render::ShadowCastingMode::Off);
    line->set_allowOcclusionWhenDynamic(false);

    std::vector<Vector3> positions;
    positions.reserve(points.size());
    // Corner (601, 602) lands at world (0, 0, 1).
    for (const Vector2Int& p : points)
        positions.emplace_back(static_cast<float>(p.x) - kWorldOffset, 0.0f, static_cast<float>(p.y) - kWorldOffset);
    line->SetPositions(std::move(positions));

    const float width = m_isDotted ? m_DottedSize : m_RealSize;
    // Loop keys are not material keys: solid holes 1, 2 and 3 all use material 1, and every dotted
    // loop uses material 2, the outer border included.
    const int materialKey = m_isDotted ? DOTTED_MATERIAL_KEY : key == 0 ? REAL_OUTER_MATERIAL_KEY : REAL_INNER_MATERIAL_KEY;
    line->set_sharedMaterial(GetMaterial(materialKey));
    // Tiling repeats the dot sprite along the line; stretching lays the solid sprite once over its
    // full length.
    line->set_textureMode(m_isDotted ? LineTextureMode::Tile : LineTextureMode::Stretch);
    line->set_startWidth(width);
    line->set_endWidth(width);
    line->set_widthMultiplier(width);
    line->set_startColor(m_Color);
    line->set_endColor(m_Color);
    m_LineRenderers[key] = line;
}

}  // namespace CV::LandMap
