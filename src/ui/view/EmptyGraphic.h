#pragma once
// A graphic that draws nothing and only takes part in pointer raycasts (a click blocker).
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/ui/Graphic.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class EmptyGraphic final : public engine::ui::Graphic {
public:
    ENGINE_TYPE_NAME("CV.UISystem.EmptyGraphic")

    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace CV::UISystem
