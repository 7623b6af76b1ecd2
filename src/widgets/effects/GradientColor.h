#pragma once
// Colours a graphic with a gradient along its vertical or horizontal axis. The graphic's
// quads are split at the inner keys so a gradient of more than two keys shows its middle
// colours even on one quad; the gradient meets the vertex colours in one of three modes.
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

namespace Corvane::UI::Extensions {

enum class GradientDirection { Vertical = 0, Horizontal = 1 };
enum class ColorMode { Override = 0, Additive = 1, Multiply = 2 };

class GradientColor : public engine::ui::BaseMeshEffect {
public:
    ENGINE_TYPE_NAME("Corvane.UI.Extensions.GradientColor")

    static const std::vector<engine::GradientColorKey> m_DefaultColorKeys;
    static const std::vector<engine::GradientAlphaKey> m_DefaultAlphaKeys;
    // One work list for every instance (rebuilds never overlap: main thread only).
    static std::vector<engine::ui::UIVertex> s_Verts;

    GradientDirection direction() const { return m_Direction; }
    void set_direction(GradientDirection value);
    ColorMode colorMode() const { return m_ColorMode; }
    void set_colorMode(ColorMode value);
    // The held gradient. Assigning the object already held does nothing (a gradient changed
    // in place needs a new object); null resets the held one to the default keys.
    const std::shared_ptr<engine::Gradient>& color() const { return m_Color; }
    void set_color(std::shared_ptr<engine::Gradient> value);

    void ModifyMeshActive(engine::ui::VertexHelper& vh) override;

    static engine::Color CalculateColor(const engine::Color& initial, const engine::Color& gradient, ColorMode mode);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    float Axis(const engine::ui::UIVertex& v) const { return m_Direction == GradientDirection::Vertical ? v.position.y : v.position.x; }
    void SplitAt(float position, const engine::Color32& graphicColor);

    GradientDirection m_Direction = GradientDirection::Vertical;
    ColorMode m_ColorMode = ColorMode::Override;
    std::shared_ptr<engine::Gradient> m_Color = std::make_shared<engine::Gradient>();
    std::vector<engine::GradientColorKey> m_GradientColorKeys;
    std::vector<engine::GradientAlphaKey> m_GradientAlphaKeys;
    bool m_ColorDirty = true;
};

// Gives the effect a new gradient from bottom (time 0) to top (time 1), alpha keys left at
// the defaults. A null effect is ignored.
void SetGradientColor(GradientColor* effect, const engine::Color& bottom, const engine::Color& top);

}  // namespace Corvane::UI::Extensions

ENGINE_ENUM_NAMES(Corvane::UI::Extensions::GradientDirection, {"Vertical", 0}, {"Horizontal", 1});
ENGINE_ENUM_NAMES(Corvane::UI::Extensions::ColorMode, {"Override", 0}, {"Additive", 1}, {"Multiply", 2});
