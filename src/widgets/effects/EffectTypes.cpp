/*
 * Makes the two gradient effects and the gradient toggle known to the engine: each type is
 * registered under its own kTypeName, and the toggle's OnValueChanged is registered as a
 * persistent method under the name "OnValueChanged".
 */
#include "widgets/effects/EffectTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/PersistentMethods.h"
#include "widgets/effects/GradientColor.h"
#include "widgets/effects/UIGradient.h"
#include "widgets/toggles/GradientColorToggle.h"

namespace CV::Widgets {

void RegisterEffectTypes() {
    using engine::content::ComponentTypes;
    using Corvane::UI::Extensions::GradientColor;
    ComponentTypes::Register<GradientColor>(GradientColor::kTypeName);
    ComponentTypes::Register<UIGradient>(UIGradient::kTypeName);
    ComponentTypes::Register<GradientColorToggle>(GradientColorToggle::kTypeName);
    engine::PersistentMethods::Register("OnValueChanged", &GradientColorToggle::OnValueChanged);
}

}  // namespace CV::Widgets
