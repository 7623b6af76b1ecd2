#pragma once
// Tweens the light on its object and the ambient colour to one of several presets over scaled
// game time. Without a light on the object it still turns the object and sets the ambient.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/ui/AnimationCurve.h"

namespace VorelRP {

class LightingTween : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("VorelRP.LightingTween")

    struct LightingTweenData {
        engine::Vector3 direction;  // Euler angles, degrees
        engine::Color color;
        float intensity = 0;
        engine::Color ambientColor;
    };

    int m_Selected = 0;
    float m_Duration = 2;  // at least 0
    engine::AnimationCurve m_TweenCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<LightingTweenData> m_TweenData;

    // Selects the preset and starts a tween; an index out of range does nothing.
    void TweenTo(int index);
    // Stops and applies the target.
    void EndTween();
    // The light on the same object (looked up on first use), or null.
    engine::Light* light();
    bool isTweening() const { return m_IsTweening; }
    const LightingTweenData& currentData() const { return m_CurrentData; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CacheCurrent();
    void Apply(float x);
    void Write(const LightingTweenData& state);
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);

    engine::ObjRef<engine::Light> m_Light;
    bool m_LightLookedUp = false;
    bool m_MissingLightLogged = false;
    LightingTweenData m_CurrentData;
    float m_StartTime = 0;
    bool m_IsTweening = false;
};

}  // namespace VorelRP
