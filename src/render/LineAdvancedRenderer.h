#pragma once
// A sprite-textured ribbon of constant width through a list of points, across the local up
// axis: long segments are cut into pieces, joints are mitred, the texture repeats every
// size.y of length, and a colour gradient runs from the first point to the last.
#include <vector>

#include "engine/core/math/Gradient.h"
#include "engine/render/Texture.h"
#include "render/AdvancedRenderer.h"

namespace CV {

class LineAdvancedRenderer : public AdvancedRenderer {
public:
    ENGINE_TYPE_NAME("CV.LineAdvancedRenderer")
    // Joints are pushed out at most this many half widths on sharp turns.
    static constexpr float kMaxJointOffset = 4;

    engine::render::Sprite* sprite() const { return m_Sprite.Get(); }
    void set_sprite(engine::render::Sprite* value);
    const engine::Vector2& size() const { return m_Size; }
    void set_size(const engine::Vector2& value);
    const engine::Vector2& uvOffset() const { return m_UvOffset; }
    void set_uvOffset(const engine::Vector2& value);
    void SetUVXOffset(float x) { set_uvOffset({x, m_UvOffset.y}); }
    const engine::Gradient& colorGradient() const { return m_ColorGradient; }
    void set_colorGradient(const engine::Gradient& value);
    bool useWorldSpace() const { return m_UseWorldSpace; }
    void set_useWorldSpace(bool value);
    float maxLengthPerVert() const { return m_MaxLengthPerVert; }
    void set_maxLengthPerVert(float value);
    engine::Color startColor() const { return m_ColorGradient.Evaluate(0); }
    void set_startColor(const engine::Color& value);
    engine::Color endColor() const { return m_ColorGradient.Evaluate(1); }
    void set_endColor(const engine::Color& value);
    engine::Color GetColor(float time) const { return m_ColorGradient.Evaluate(time); }

    engine::render::Texture* mainTexture() override;
    engine::render::Texture2D* associatedAlphaSplitTexture() const;

    int positionCount() const { return static_cast<int>(m_Positions.size()); }
    void set_positionCount(int value);
    void SetPositions(const std::vector<engine::Vector3>& points);
    void SetPosition(int index, const engine::Vector3& point);
    void SetPositionWithFloat(int index, float x, float y, float z) { SetPosition(index, {x, y, z}); }
    engine::Vector3 GetPosition(int index) const;
    int GetPositions(const std::vector<engine::Vector3>& points) const;
    void SetNativeSize();

    void GenerateMesh(VertexHelper& vh, bool worldSpace);
    static void GenerateTriangles(VertexHelper& vh);
    // The last built ribbon's subdivided points.
    static const std::vector<engine::Vector3>& vectorPos() { return kVectorPos(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void LateUpdate() override;
    void OnPopulateMesh(VertexHelper& vh) override;
    void UpdateMaterialPropertyBlock(engine::render::MaterialPropertyBlock& block) override;

private:
    static std::vector<engine::Vector3>& kVectorPos();
    void Subdivide(int pointLimit);

    engine::ObjRef<engine::render::Sprite> m_Sprite;
    engine::Vector2 m_Size{100, 100};
    engine::Gradient m_ColorGradient;
    bool m_UseWorldSpace = false;
    float m_MaxLengthPerVert = 100;
    std::vector<engine::Vector3> m_Positions;
    engine::Vector2 m_UvOffset{0, 0};
    float m_Total = 0;
};

}  // namespace CV
