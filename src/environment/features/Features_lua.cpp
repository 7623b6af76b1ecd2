// The scripts' face of the render features: the heat-distortion switch and the shader level.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "environment/features/RenderFeatures.h"

namespace VorelRP {

namespace {

void Bind(engine::lua::Env& env) {
    env.Class<HotDistort>("VorelRP.HotDistort").Function("SetToggle", [](bool toggle) { HotDistort::SetToggle(toggle); });
    env.Class<ShaderLevel>("VorelRP.ShaderLevel")
        .StaticProperty("CurrentLevel", [] { return static_cast<int>(ShaderLevel::CurrentLevel()); },
                        [](int level) { ShaderLevel::set_CurrentLevel(static_cast<ShaderLevel::Level>(level)); })
        .Function("SetLevel", [](int level) { ShaderLevel::SetLevel(static_cast<ShaderLevel::Level>(level)); });
}

}  // namespace

void RegisterRenderFeaturesLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace VorelRP
