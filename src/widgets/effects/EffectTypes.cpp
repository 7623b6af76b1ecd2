#include "widgets/effects/EffectTypes.h"

#include "engine/content/ComponentTypes.h"
#include "widgets/effects/GradientColor.h"
#include "widgets/effects/UIGradient.h"

namespace CV::Widgets {

void RegisterEffectTypes() {
    using engine::content::ComponentTypes;
    using Corvane::UI::Extensions::GradientColor;
    ComponentTypes::Register<GradientColor>(GradientColor::kTypeName);
    ComponentTypes::Register<UIGradient>(UIGradient::kTypeName);
}

}  // namespace CV::Widgets
