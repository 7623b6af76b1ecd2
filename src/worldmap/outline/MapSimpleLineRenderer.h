#pragma once
// A square outline around a block of map tiles, kept as one line that every DrawLine moves.
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace CV::LandMap {

class MapSimpleLineRenderer : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapSimpleLineRenderer")

    // Nothing happens while there is no current map controller.
    void DrawLine(int leftBottomX, int leftBottomY, int size);
    // These three do nothing before the first DrawLine.
    void SetColor(const engine::Color& color);
    void SetNormalTexture();
    void SetDottedTexture();

    engine::render::LineRenderer* lineRenderer() const { return m_lineRenderer.Get(); }
    engine::render::Material* material() const { return m_material.Get(); }

    engine::ObjRef<engine::render::Sprite> m_dottedSprite, m_normalSprite;
    float m_dottedSize = 0.05f;
    float m_normalSize = 0.05f;
    static inline int s_mainTexID = -1;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetLook(const engine::ObjRef<engine::render::Sprite>& sprite, engine::render::LineTextureMode mode, float width);

    engine::ObjRef<engine::render::LineRenderer> m_lineRenderer;
    engine::ObjRef<engine::render::Material> m_material;
};

}  // namespace CV::LandMap
