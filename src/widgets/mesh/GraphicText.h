#pragma once
// A graphic that never draws: it carries a sprite asset and reports the asset's texture as
// its main texture. Whenever the canvas would take it in (enabling, a new parent, canvas or
// canvas group, dirty vertices or material) it leaves the canvas' graphics and rebuild
// queue again, so it builds no mesh and takes no raycast.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/ui/MaskableGraphic.h"
#include "widgets/mesh/SpriteAsset.h"

namespace engine::content {
class TemplateResolver;
}

class GraphicText : public engine::ui::MaskableGraphic {
public:
    ENGINE_TYPE_NAME("GraphicText")

    SpriteAsset* spriteAsset() const { return m_SpriteAsset.Get(); }
    void set_spriteAsset(SpriteAsset* asset) { m_SpriteAsset = asset; }

    engine::ui::Texture* mainTexture() const override;
    void SetVerticesDirty() override;
    void SetMaterialDirty() override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;
    void OnCanvasGroupChanged() override;

private:
    void LeaveCanvas();

    engine::ObjRef<SpriteAsset> m_SpriteAsset;
};
