// The gradient effect and its toggle as the scripts see them.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"
#include "engine/ui/UiLua.h"
#include "widgets/effects/EffectTypes.h"
#include "widgets/effects/GradientColor.h"
#include "widgets/toggles/GradientColorToggle.h"

namespace CV::Widgets {

namespace {

void BindEffects(engine::lua::Env& env) {
    engine::lua::BindScene(env);
    using Corvane::UI::Extensions::GradientColor;
    // Scripts hold the effect and hand it on; it has no members of its own for them.
    if (!env.Types().Of<GradientColor>()) env.Class<GradientColor>("Corvane.UI.Extensions.GradientColor").Base<engine::ui::UIBehaviour>();
    env.Class<GradientColorToggle>("GradientColorToggle")
        .Base<engine::Behaviour>()
        .Property("gradientColor", [](GradientColorToggle& t) { return t.gradientColor(); })
        .Method("OnValueChanged", &GradientColorToggle::OnValueChanged);
}

}  // namespace

void RegisterEffectLua() {
    engine::ui::RegisterUiLua();  // the UI bases first
    engine::lua::Binders::Add(&BindEffects);
}

}  // namespace CV::Widgets
