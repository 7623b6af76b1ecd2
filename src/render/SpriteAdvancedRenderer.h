#pragma once
// A sprite drawn as a world mesh flat in the object's x-z plane: the sprite's own outline, a
// nine-sliced panel, or a nine-sliced panel filled from the left.
#include <vector>

#include "engine/render/Texture.h"
#include "render/AdvancedRenderer.h"

namespace CV {

class SpriteAdvancedRenderer : public AdvancedRenderer {
public:
    ENGINE_TYPE_NAME("CV.SpriteAdvancedRenderer")
    enum class RenderMode : std::int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3, FillWithSlice = 4 };

    engine::render::Sprite* sprite() const { return m_Sprite.Get(); }
    void set_sprite(engine::render::Sprite* value);
    RenderMode renderMode() const { return m_RenderMode; }
    void set_renderMode(RenderMode value);
    const engine::Vector2& size() const { return m_Size; }
    void set_size(const engine::Vector2& value);
    bool preserveAspect() const { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    float fillAmount() const { return m_FillAmount; }
    void set_fillAmount(float value);

    engine::render::Texture* mainTexture() override;
    engine::render::Texture2D* associatedAlphaSplitTexture() const;
    bool hasBorder() const;
    void SetNativeSize();

    std::vector<engine::Vector2> GetDrawingVertices(bool preserveAspect) const;
    static engine::Vector4 GetAdjustedBorders(engine::Vector4 border, const engine::Vector2& size);
    static void AddQuad(VertexHelper& vh, const engine::Vector2& posMin, const engine::Vector2& posMax, const engine::Color32& color,
                        const engine::Vector2& uvMin, const engine::Vector2& uvMax);
    engine::Vector2 GetUv(const std::vector<engine::Vector2>& uv, int index) const;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void UpdateMaterialPropertyBlock(engine::render::MaterialPropertyBlock& block) override;

    engine::ObjRef<engine::render::Sprite> m_Sprite;
    RenderMode m_RenderMode = RenderMode::Simple;
    engine::Vector2 m_Size{100, 100};
    bool m_PreserveAspect = false;
    float m_FillAmount = 1;

private:
    void GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect);
    void GenerateSlicedSprite(VertexHelper& vh);
    void GenerateFilledSlicedSprite(VertexHelper& vh);
    // Steps shared by the sliced forms: the scratch points and uvs and the adjusted border.
    engine::Vector4 PrepareSlices(const engine::render::Sprite& s);
    void AddSlices(VertexHelper& vh, bool skipApproximatelyEqual);
    static engine::Vector2 s_VertScratch[4];
    static engine::Vector2 s_UVScratch[4];
};

// The same renderer with a mesh renderer that takes part in no shadows and no probes.
class LowSpriteAdvancedRenderer : public SpriteAdvancedRenderer {
public:
    ENGINE_TYPE_NAME("CV.LowSpriteAdvancedRenderer")
    engine::render::MeshRenderer* meshRenderer() override;

private:
    engine::ObjRef<engine::render::MeshRenderer> m_LowMeshRenderer;
};

// "_AlphaTex" and "_EnableExternalAlpha" from a sprite's associated alpha texture.
void SetExternalAlpha(engine::render::MaterialPropertyBlock& block, engine::render::Texture2D* alpha);

}  // namespace CV
