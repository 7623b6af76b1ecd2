#pragma once
// Draws an image's sprite as the sprite's own tight polygon instead of its rectangle, fitted
// to the image's rectangle or scaled by a fixed factor.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifiers.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

class TPSpriteModify : public engine::ui::BaseMeshEffect {
public:
    ENGINE_TYPE_NAME("CV.TPSpriteModify")

    float size() const { return m_Size; }
    void set_size(float v) { m_Size = v; }

    void ModifyMeshActive(engine::ui::VertexHelper& vh) override;
    // The sprite's outline vertices scaled for drawing; empty without an image or a sprite.
    std::vector<engine::Vector2> GetDrawingVertices(bool preserveAspect) const;
    // The larger of the pixel size over the vertices' extent per axis (an axis without extent gives 0).
    static float GetMeshScaleRate(const std::vector<engine::Vector2>& vertices, const engine::Vector2& originSize);

    engine::ui::Image* image() const { return m_Image.Get(); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    bool modify = false;

protected:
    void OnEnable() override;

private:
    engine::ObjRef<engine::ui::Image> m_Image;
    float m_Size = 1.0f;
};

}  // namespace CV
