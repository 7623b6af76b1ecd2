#pragma once
// Replaces a graphic's vertex colours with a gradient along its vertical or horizontal axis,
// shifted by an offset; the gradient in use can be switched among several stored ones.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Gradient.h"
#include "engine/ui/MeshModifiers.h"

namespace engine::content {
class TemplateResolver;
}

class UIGradient : public engine::ui::BaseMeshEffect {
public:
    ENGINE_TYPE_NAME("UIGradient")
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0;
    std::shared_ptr<engine::Gradient> gradient = std::make_shared<engine::Gradient>();
    std::vector<std::shared_ptr<engine::Gradient>> gradients;

    // Takes gradients[index] when the index is inside the list; otherwise nothing happens.
    void SetGradient(int index);
    void ModifyMeshActive(engine::ui::VertexHelper& vh) override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    std::vector<engine::ui::UIVertex> vertexList;
};

ENGINE_ENUM_NAMES(UIGradient::Type, {"Vertical", 0}, {"Horizontal", 1});
