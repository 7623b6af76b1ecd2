// The scripts' face of the environment: the three time values and their switches (reached by
// the scripts through their reflection names) and the lighting tween.
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "environment/EnvironmentTypes.h"
#include "environment/lighting/DayNightSystem.h"
#include "environment/lighting/LightingTween.h"
#include "environment/lighting/SceneTime.h"
#include "environment/lighting/WeatherSystem.h"

namespace CV {
// Declared by hand instead of through a header, so a change to the parameters where these are
// defined shows up as a link error, not a compile error.
void BindCloudManagerLua(engine::lua::Env& env);
void BindFogManagerLua(engine::lua::Env& env);
}  // namespace CV
// This one lives in the global namespace; moving the declaration into CV would make the linker
// look for another function.
void BindWhaleLua(engine::lua::Env& env);

namespace VorelRP {

namespace {

// Binds the classes into the one script environment it is given, so it has to run once for each
// environment that needs them.
void Bind(engine::lua::Env& env) {
    // The tween hands out its light; scripts read and set its colour and intensity.
    if (!env.Types().Of<engine::Light>()) {
        auto light = env.Class<engine::Light>("engine.Light");
        // The base is linked only if Behaviour is already bound in this environment, so the result
        // depends on which binders ran before. The same test guards the three component classes
        // below.
        if (env.Types().Of<engine::Behaviour>()) light.Base<engine::Behaviour>();
        light.Property("color", &engine::Light::color, &engine::Light::set_color)
            .Property("intensity", &engine::Light::intensity, &engine::Light::set_intensity);
    }
    // Reads and writes both go through the C++ accessors, so an assignment in a script runs the
    // setter. SceneTime, DayNightSystem and WeatherSystem each have their own CurrentTime.
    env.Class<SceneTime>("VorelRP.SceneTime")
        .StaticProperty("CurrentTime", [] { return SceneTime::CurrentTime(); }, [](float v) { SceneTime::set_CurrentTime(v); });

    auto dayNight = env.Class<DayNightSystem>("VorelRP.DayNightSystem");
    if (env.Types().Of<engine::Behaviour>()) dayNight.Base<engine::Behaviour>();
    // The calls chained here use Function, not Method: the lambdas take no object, so scripts need
    // no DayNightSystem instance to call them.
    dayNight.StaticProperty("CurrentTime", [] { return DayNightSystem::CurrentTime(); }, [](float v) { DayNightSystem::set_CurrentTime(v); })
        .Function("InitShaderValue", [](float t) { DayNightSystem::InitShaderValue(t); })
        .Function("EnterForceAmbientMode", [] { DayNightSystem::EnterForceAmbientMode(); })
        .Function("QuitForceMode", [] { DayNightSystem::QuitForceMode(); });

    auto weather = env.Class<WeatherSystem>("VorelRP.WeatherSystem");
    if (env.Types().Of<engine::Behaviour>()) weather.Base<engine::Behaviour>();
    // The strings are the keys scripts look up, so IsSpecialWether must keep this exact spelling
    // for as long as scripts use it.
    weather.StaticProperty("CurrentTime", [] { return WeatherSystem::CurrentTime(); }, [](float v) { WeatherSystem::set_CurrentTime(v); })
        .StaticProperty("IsSpecialWether", [] { return WeatherSystem::IsSpecialWether(); },
                        [](bool v) { WeatherSystem::set_IsSpecialWether(v); })
        .Function("SetWeatherParams", [](const engine::Color& color, float intensity, const engine::Color& ambient) {
            WeatherSystem::SetWeatherParams(color, intensity, ambient);
        })
        .Function("SetWavePower", [](float power) { WeatherSystem::SetWavePower(power); })
        .Function("SetBuildingAndOceanLight", [](bool dark) { WeatherSystem::SetBuildingAndOceanLight(dark); });

    auto tween = env.Class<LightingTween>("VorelRP.LightingTween");
    if (env.Types().Of<engine::Behaviour>()) tween.Base<engine::Behaviour>();
    // A component needs an object to live on: the constructor makes one that carries it.
    tween.Constructor([] {
             auto* go = engine::GameObject::Create("LightingTween");
             // The script receives a reference, while the component itself stays attached to the
             // new game object.
             return engine::ObjRef<LightingTween>(go->AddComponent<LightingTween>());
         })
        .Method("TweenTo", &LightingTween::TweenTo)
        .Method("EndTween", &LightingTween::EndTween)
        .Property("isTweening", &LightingTween::isTweening)
        .Property("light", [](LightingTween& t) { return t.light(); });
}

}  // namespace

// Only hands over function pointers; the classes are bound when a binder is called with an
// environment.
void RegisterEnvironmentLua() {
    engine::lua::Binders::Add(&Bind);
    engine::lua::Binders::Add(&CV::BindCloudManagerLua);
    engine::lua::Binders::Add(&CV::BindFogManagerLua);
    engine::lua::Binders::Add(&BindWhaleLua);
}

}  // namespace VorelRP
