/*
 * Moves the object's rotation, its light and the ambient colour from a captured start state to a
 * selected preset. TweenTo captures the state and the start time, Update turns elapsed time into
 * progress, Apply blends and Write sets the result. The start state in m_CurrentData stays fixed
 * during a tween, so each frame blends from the same origin. When the object's scene becomes
 * active, the selected preset is applied at once.
 */
#include "environment/lighting/LightingTween.h"

#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "environment/Serialized.h"

namespace VorelRP {

namespace {
using Handler = engine::Delegate<void(engine::Scene*, engine::Scene*)>;

// Brings an angle into 0 up to but not including 360: -30 gives 330 and 370 gives 10. A tiny
// negative angle can round to exactly 360 after the addition, which the last line turns into 0.
float Positive(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

engine::Light* LightingTween::light() {
    // An empty reference is looked up again on each call, so a light added later is found. The
    // warning below still appears only once per component.
    if (!m_LightLookedUp || !m_Light) {
        m_Light = gameObject()->GetComponent<engine::Light>();
        m_LightLookedUp = true;
    }
    engine::Light* l = m_Light.Get();
    if (!l && !m_MissingLightLogged) {
        engine::Debug::LogFormat(engine::LogType::Warning,
                                 "LightingTween on {0}: the object has no light; only its rotation and the ambient colour follow.",
                                 gameObject()->name());
        m_MissingLightLogged = true;
    }
    return l;
}

void LightingTween::CacheCurrent() {
    const engine::Vector3 e = transform()->eulerAngles();
    m_CurrentData.direction = {Positive(e.x), Positive(e.y), Positive(e.z)};
    if (engine::Light* l = light()) {
        m_CurrentData.color = l->color();
        m_CurrentData.intensity = l->intensity();
    }
    m_CurrentData.ambientColor = engine::RenderSettings::ambientLight();
}

void LightingTween::TweenTo(int index) {
    if (index < 0 || index >= static_cast<int>(m_TweenData.size())) return;
    m_Selected = index;
    // Captured from what is on screen now, so a call in the middle of a tween continues from there
    // without a jump.
    CacheCurrent();
    m_StartTime = engine::Time::time();
    m_IsTweening = true;
    // Jumps straight to the end, which also keeps Update from dividing by a duration of zero.
    if (m_Duration < 0.00001f) {
        m_IsTweening = false;
        Apply(1);
    }
}

void LightingTween::EndTween() {
    m_IsTweening = false;
    Apply(1);
}

void LightingTween::Update() {
    if (!m_IsTweening || m_TweenData.empty()) return;
    if (m_Selected < 0 || m_Selected >= static_cast<int>(m_TweenData.size())) {
        m_IsTweening = false;
        return;
    }
    // With a start at 10 and a duration of 2, time 10.5 gives 0.25. Time 12.1 gives 1.05, which is
    // cut to 1 and ends the tween.
    float x = (engine::Time::time() - m_StartTime) / m_Duration;
    if (x > 1) {
        m_IsTweening = false;
        x = 1;
    }
    Apply(x);
}

void LightingTween::Apply(float x) {
    if (m_Selected < 0 || m_Selected >= static_cast<int>(m_TweenData.size())) return;
    const LightingTweenData& target = m_TweenData[static_cast<std::size_t>(m_Selected)];
    // Clamped, so a curve that overshoots cannot pass the preset. The curve has to reach 1 at x 1
    // for the tween to end on the preset.
    const float f = engine::Mathf::Clamp01(m_TweenCurve.Evaluate(x));
    LightingTweenData state;
    state.direction = engine::Vector3::Slerp(m_CurrentData.direction, target.direction, f);
    state.color = engine::Color::Lerp(m_CurrentData.color, target.color, f);
    state.ambientColor = engine::Color::Lerp(m_CurrentData.ambientColor, target.ambientColor, f);
    state.intensity = m_CurrentData.intensity + f * (target.intensity - m_CurrentData.intensity);
    Write(state);
}

void LightingTween::Write(const LightingTweenData& state) {
    transform()->set_rotation(engine::Quaternion::Euler(state.direction));
    if (engine::Light* l = light()) {
        l->set_color(state.color);
        l->set_intensity(state.intensity);
    }
    // The ambient colour belongs to the active scene, so an object in another scene must leave it
    // alone.
    if (gameObject()->scene() == engine::SceneManager::GetActiveScene()) engine::RenderSettings::set_ambientLight(state.ambientColor);
}

void LightingTween::OnEnable() { engine::SceneManager::activeSceneChanged().Add(Handler::Bind(this, &LightingTween::OnActiveSceneChanged)); }

void LightingTween::OnDisable() {
    engine::SceneManager::activeSceneChanged().Remove(Handler::Bind(this, &LightingTween::OnActiveSceneChanged));
}

void LightingTween::OnActiveSceneChanged(engine::Scene*, engine::Scene* next) {
    if (!next || gameObject()->scene() != next) return;
    if (m_TweenData.empty()) {
        CacheCurrent();
        return;
    }
    // Index 7 with three presets becomes 2.
    m_Selected = engine::Mathf::Clamp(m_Selected, 0, static_cast<int>(m_TweenData.size()) - 1);
    // The preset also becomes the start state, so a tween still running blends it with itself and
    // holds still.
    m_CurrentData = m_TweenData[static_cast<std::size_t>(m_Selected)];
    Write(m_CurrentData);
}

void LightingTween::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_Selected", m_Selected);
    // A duration of 0 makes TweenTo jump to the preset.
    if (Read(data, "m_Duration", m_Duration) && m_Duration < 0) m_Duration = 0;
    serialized::ReadCurveKeys(data, "m_TweenCurve", m_TweenCurve);
    auto it = data.find("m_TweenData");
    // Without an array the existing presets stay; an empty array clears them.
    if (it == data.end() || !it->is_array()) return;
    std::vector<LightingTweenData> presets;
    for (const auto& entry : *it) {
        LightingTweenData d;
        Read(entry, "direction", d.direction);
        Read(entry, "color", d.color);
        Read(entry, "intensity", d.intensity);
        Read(entry, "ambientColor", d.ambientColor);
        presets.push_back(d);
    }
    m_TweenData = std::move(presets);
}

}  // namespace VorelRP
