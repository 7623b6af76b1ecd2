/*
 * Draws a square outline round a block of map tiles with one looped line. Awake makes the
 * material, the first DrawLine creates a child object that carries the line and gives it that
 * material, and later calls only move its four corners. The line starts in the dotted look. The
 * colour and texture setters then change the material that the line shares with this component,
 * and SetLook also changes the texture mode and width.
 */
#include "worldmap/outline/MapSimpleLineRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "worldmap/landmap/MapController.h"

namespace CV::LandMap {

using engine::Vector2Int;
using engine::Vector3;
using engine::render::LineRenderer;
using engine::render::LineTextureMode;
using engine::render::Material;
using engine::render::Shader;

namespace {
// Tile coordinates from scripts wrap in 32 bits instead of overflowing.
int AddWrapped(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
}  // namespace

void MapSimpleLineRenderer::Awake() {
    if (m_material) return;
    // The property id is static, so the first component to wake looks it up for all of them.
    if (s_mainTexID == -1) s_mainTexID = Shader::PropertyToID("_MainTex");
    auto* material = engine::Object::Create<Material>(std::string(Shader::kDefaultSprite));
    material->set_globalIlluminationFlags(engine::render::MaterialGlobalIlluminationFlags::None);
    material->SetTexture(s_mainTexID, m_dottedSprite ? m_dottedSprite->texture() : nullptr);
    m_material = material;
}

// Awake created the material for this component alone, so it is destroyed here along with it.
void MapSimpleLineRenderer::OnDestroy() {
    if (Material* m = m_material.Get()) engine::Object::Destroy(m);
}

void MapSimpleLineRenderer::DrawLine(int leftBottomX, int leftBottomY, int size) {
    MapController* map = MapController::Instance();
    // Checked before the line is made, so a call without a controller leaves no child object
    // behind.
    if (!map) return;
    if (!m_lineRenderer) {
        auto* go = engine::GameObject::Create("", gameObject()->scene());
        go->transform()->SetParent(transform(), false);
        go->set_layer(gameObject()->layer());
        auto* line = go->AddComponent<LineRenderer>();
        line->set_loop(true);
        line->set_useWorldSpace(true);
        line->set_shadowCastingMode(engine::render::ShadowCastingMode::Off);
        line->set_allowOcclusionWhenDynamic(false);
        // Assigned only when the line is created, so Awake must have made the material by then.
        line->set_sharedMaterial(m_material.Get());
        line->set_textureMode(LineTextureMode::Tile);
        line->set_startWidth(m_dottedSize);
        line->set_endWidth(m_dottedSize);
        line->set_startColor(engine::Color::white);
        line->set_endColor(engine::Color::white);
        m_lineRenderer = line;
    }
    const int right = AddWrapped(leftBottomX, size), top = AddWrapped(leftBottomY, size);
    // The corners run left-bottom, left-top, right-top, right-bottom, and the loop flag closes the
    // fourth side. For (3, 5) with size 2 they are tiles (3, 5), (3, 7), (5, 7) and (5, 5).
    const Vector2Int corners[4] = {map->GetMapTilePosition(leftBottomX, leftBottomY), map->GetMapTilePosition(leftBottomX, top),
                                   map->GetMapTilePosition(right, top), map->GetMapTilePosition(right, leftBottomY)};
    std::vector<Vector3> positions;
    positions.reserve(4);
    for (const Vector2Int& p : corners) positions.emplace_back(static_cast<float>(p.x), 0.0f, static_cast<float>(p.y));
    m_lineRenderer->SetPositions(std::move(positions));
}

void MapSimpleLineRenderer::SetColor(const engine::Color& color) {
    LineRenderer* line = m_lineRenderer.Get();
    if (!line) return;
    // The tint goes into the material; the line's own start and end colours stay white.
    if (Material* m = line->sharedMaterial()) m->set_color(color);
}

void MapSimpleLineRenderer::SetNormalTexture() { SetLook(m_normalSprite, LineTextureMode::Stretch, m_normalSize); }
void MapSimpleLineRenderer::SetDottedTexture() { SetLook(m_dottedSprite, LineTextureMode::Tile, m_dottedSize); }

void MapSimpleLineRenderer::SetLook(const engine::ObjRef<engine::render::Sprite>& sprite, LineTextureMode mode, float width) {
    LineRenderer* line = m_lineRenderer.Get();
    if (!line) return;
    // A missing sprite clears the texture, and the mode and width below are still applied.
    if (Material* m = line->sharedMaterial()) m->SetTexture(s_mainTexID, sprite ? sprite->texture() : nullptr);
    line->set_textureMode(mode);
    line->set_startWidth(width);
    line->set_endWidth(width);
}

}  // namespace CV::LandMap
