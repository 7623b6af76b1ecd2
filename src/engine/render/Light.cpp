/*
 * Keeps the list of existing lights and resolves the render settings of a scene. Each per-scene
 * getter and setter first looks for a RenderSettings component in the scene and otherwise uses an
 * entry in a table keyed by scene handle. The accessors without a scene argument pass the active
 * scene to these. The table is emptied through a player hook and loses a scene's entry when that
 * scene unloads, so settings do not pass to a later scene with the same handle.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> s_Lights;
    return s_Lights;
}

// The settings of scenes that carry no RenderSettings component, by scene handle.
struct SceneDefaults {
    Color ambient = RenderSettings::kDefaultAmbient;
    bool fog = false;
    render::SphericalHarmonicsL2 ambientProbe;
};
std::unordered_map<int, SceneDefaults>& Defaults() {
    // The initializer runs once, on first use, so the two hooks are registered a single time. The
    // map is never deleted and stays usable during static destruction.
    static auto* s_Defaults = [] {
        // Handles start again with a new player; a scene that goes takes its settings along.
        Player::AddFrameState(nullptr, [] { Defaults().clear(); });
        SceneManager::sceneUnloaded().Add([](Scene* scene) {
            if (scene) Defaults().erase(scene->handle());
        });
        return new std::unordered_map<int, SceneDefaults>();
    }();
    return *s_Defaults;
}
// Reading also creates the entry, filled with the defaults. The pointer stays valid while other
// scenes are added, until this entry is erased or the table cleared.
SceneDefaults* DefaultsOf(const Scene* scene) { return scene ? &Defaults()[scene->handle()] : nullptr; }
}  // namespace

// Constructor and destructor keep the list exact: no pointer to a destroyed light stays in it.
Light::Light() { Lights().push_back(this); }
Light::~Light() { std::erase(Lights(), this); }
const std::vector<Light*>& Light::allLights() { return Lights(); }

RenderSettings* RenderSettings::ForScene(const Scene* scene) {
    if (!scene) return nullptr;
    // Searched anew on each call, with nothing cached, so an added or removed component counts at
    // once. The first match in root order wins.
    for (GameObject* root : scene->GetRootGameObjects())
        if (auto* settings = root->GetComponentInChildren<RenderSettings>(true)) return settings;
    return nullptr;
}

Light* RenderSettings::SunOf(const Scene* scene) {
    RenderSettings* settings = ForScene(scene);
    return settings ? settings->sun() : nullptr;
}

Color RenderSettings::AmbientOf(const Scene* scene) {
    if (RenderSettings* s = ForScene(scene)) return s->ambient();
    SceneDefaults* d = DefaultsOf(scene);
    return d ? d->ambient : kDefaultAmbient;
}

// Writes to one place only. If a component is added later, its own values hide the table's and
// nothing is copied: fog switched on in the table reads as off once a component with its default
// m_Fog exists. A null scene is ignored.
void RenderSettings::SetAmbientOf(const Scene* scene, const Color& color) {
    if (RenderSettings* s = ForScene(scene)) {
        s->set_ambient(color);
    } else if (SceneDefaults* d = DefaultsOf(scene)) {
        d->ambient = color;
    }
}

bool RenderSettings::FogOf(const Scene* scene) {
    if (RenderSettings* s = ForScene(scene)) return s->fogEnabled();
    SceneDefaults* d = DefaultsOf(scene);
    return d ? d->fog : false;
}

void RenderSettings::SetFogOf(const Scene* scene, bool on) {
    if (RenderSettings* s = ForScene(scene)) {
        s->set_fogEnabled(on);
    } else if (SceneDefaults* d = DefaultsOf(scene)) {
        d->fog = on;
    }
}

render::SphericalHarmonicsL2 RenderSettings::AmbientProbeOf(const Scene* scene) {
    if (RenderSettings* s = ForScene(scene)) return s->ambientProbeValue();
    SceneDefaults* d = DefaultsOf(scene);
    // A null scene has no entry, so it answers a default-constructed probe.
    return d ? d->ambientProbe : render::SphericalHarmonicsL2{};
}

void RenderSettings::SetAmbientProbeOf(const Scene* scene, const render::SphericalHarmonicsL2& probe) {
    if (RenderSettings* s = ForScene(scene)) {
        s->set_ambientProbeValue(probe);
    } else if (SceneDefaults* d = DefaultsOf(scene)) {
        d->ambientProbe = probe;
    }
}

// The active scene is looked up on each call, so the same accessor can answer differently after a
// scene switch.
render::SphericalHarmonicsL2 RenderSettings::ambientProbe() { return AmbientProbeOf(SceneManager::GetActiveScene()); }
void RenderSettings::set_ambientProbe(const render::SphericalHarmonicsL2& probe) {
    SetAmbientProbeOf(SceneManager::GetActiveScene(), probe);
}

Color RenderSettings::ambientLight() { return AmbientOf(SceneManager::GetActiveScene()); }
void RenderSettings::set_ambientLight(const Color& color) { SetAmbientOf(SceneManager::GetActiveScene(), color); }
bool RenderSettings::fog() { return FogOf(SceneManager::GetActiveScene()); }
void RenderSettings::set_fog(bool on) { SetFogOf(SceneManager::GetActiveScene(), on); }

}  // namespace engine
