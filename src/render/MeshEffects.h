#pragma once
// Effects beside a world renderer that post-process its built vertices: a drop shadow, a
// four-way outline and a pixels-per-unit override the distances are divided by.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/ui/UIVertex.h"
#include "render/AdvancedRenderer.h"

namespace CV {

class IPixelsPerUnitModifier {
public:
    virtual ~IPixelsPerUnitModifier() = default;
    virtual float pixelsPerUnit() const = 0;
};

class BaseMeshEffect : public engine::Behaviour, public IMeshModifier {
public:
    ENGINE_TYPE_NAME("CV.BaseMeshEffect")
    AdvancedRenderer* renderer() const;
    void ModifyColor(VertexHelper& vh) override { ModifyMesh(vh); }

protected:
    BaseMeshEffect() = default;
    void OnEnable() override { MarkRenderer(); }
    void OnDisable() override { MarkRenderer(); }
    void OnDidApplyAnimationProperties() override { MarkRenderer(); }
    void MarkRenderer() const;
    // Divides each component by the object's pixels-per-unit override, if any.
    engine::Vector2 DividedByPixelsPerUnit(engine::Vector2 d) const;

private:
    mutable engine::ObjRef<AdvancedRenderer> m_Renderer;
};

class Shadow : public BaseMeshEffect {
public:
    ENGINE_TYPE_NAME("CV.Shadow")
    const engine::Color& effectColor() const { return m_EffectColor; }
    void set_effectColor(const engine::Color& value);
    const engine::Vector2& effectDistance() const { return m_EffectDistance; }
    void set_effectDistance(engine::Vector2 value);
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void set_useGraphicAlpha(bool value);

    void ModifyMesh(VertexHelper& vh) override;
    bool AddsVertices() const override { return isActiveAndEnabled(); }

    void ApplyShadow(std::vector<engine::ui::UIVertex>& verts, engine::Color32 color, int start, int end, float x, float y) const;
    void ApplyShadowZeroAlloc(std::vector<engine::ui::UIVertex>& verts, engine::Color32 color, int start, int end, float x,
                              float y) const;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    engine::Color m_EffectColor{0, 0, 0, 0.5f};
    engine::Vector2 m_EffectDistance{1, -1};
    bool m_UseGraphicAlpha = true;
};

class Outline : public Shadow {
public:
    ENGINE_TYPE_NAME("CV.Outline")
    void ModifyMesh(VertexHelper& vh) override;
};

// Turns glyph quads into the outline encoding of the text material: each quad grows outward
// from its own centre, its layout y moves into z, y carries the outline's alpha, the normal
// its colour and the tangent the glyph's rectangle in the font texture.
class TextMeshModifier : public BaseMeshEffect {
public:
    ENGINE_TYPE_NAME("CV.TextMeshModifier")
    const engine::Vector2& distance() const { return m_Distance; }
    void set_distance(const engine::Vector2& value);
    const engine::Color& color() const { return m_Color; }
    void set_color(const engine::Color& value);

    void ModifyMesh(VertexHelper& vh) override;
    void ModifyColor(VertexHelper& vh) override;

    static engine::Vector2 Min(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& c);
    static engine::Vector2 Max(const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& c);
    static float Min(float a, float b, float c);
    static float Max(float a, float b, float c);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float OutlineAlpha();

    engine::Vector2 m_Distance{1, 1};
    engine::Color m_Color{0, 0, 0, 0.5f};
    engine::ObjRef<engine::render::Material> m_Material;
};

class PixelsPerUnitModifier : public engine::Behaviour, public IPixelsPerUnitModifier {
public:
    ENGINE_TYPE_NAME("CV.PixelsPerUnitModifier")
    float pixelsPerUnit() const override;
    void set_pixelsPerUnit(float value);
    AdvancedRenderer* renderer() const;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { MarkRenderer(); }
    void OnDisable() override { MarkRenderer(); }
    void OnDidApplyAnimationProperties() override { MarkRenderer(); }

private:
    void MarkRenderer() const;
    // Scene data normally sets it; 1 keeps distances finite when it does not.
    float m_PixelsPerUnit = 1;
    mutable engine::ObjRef<AdvancedRenderer> m_Renderer;
};

}  // namespace CV
