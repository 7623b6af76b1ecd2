#pragma once
// Keeps a rectangle at a width-to-height ratio. Besides resizing (width or height controls
// the other, fit in or envelope the parent), two modes keep a reference-sized rectangle and
// scale it to fit in or cover the parent, so the layout inside keeps its reference size.
#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class AspectRatioFitter final : public engine::ui::UIBehaviour, public engine::ui::ILayoutSelfController {
public:
    ENGINE_TYPE_NAME("CV.UISystem.AspectRatioFitter")

    enum class AspectMode : std::int32_t {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4,
        FitInParentByScale = 5,
        EnvelopeParentByScale = 6,
    };

    AspectMode aspectMode() const { return m_AspectMode; }
    void set_aspectMode(AspectMode value);
    float aspectRatio() const { return m_AspectRatio; }
    void set_aspectRatio(float value);
    engine::Vector2 referenceSolution() const { return m_ReferenceSolution; }
    void set_referenceSolution(const engine::Vector2& value);

    // Lays the rectangle out now.
    void SetDirty() { UpdateRect(); }
    bool IsComponentValidOnObject() const;
    // True when the rectangle has a parent or the mode needs none.
    bool IsAspectModeValid() const;
    bool DoesParentExists() const;

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void Start() override;
    void OnTransformParentChanged() override;
    void OnRectTransformDimensionsChange() override;

private:
    void UpdateRect();
    static bool NeedsParent(AspectMode mode) { return static_cast<int>(mode) >= 3 && static_cast<int>(mode) <= 6; }

    AspectMode m_AspectMode = AspectMode::None;
    float m_AspectRatio = 1.0f;
    engine::Vector2 m_ReferenceSolution{800.0f, 600.0f};
    bool m_DoesParentExist = false;
    bool m_Updating = false;
};

}  // namespace CV::UISystem

ENGINE_ENUM_NAMES(CV::UISystem::AspectRatioFitter::AspectMode, {"None", 0}, {"WidthControlsHeight", 1},
                  {"HeightControlsWidth", 2}, {"FitInParent", 3}, {"EnvelopeParent", 4}, {"FitInParentByScale", 5},
                  {"EnvelopeParentByScale", 6});
