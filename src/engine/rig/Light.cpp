/*
 * Looks up a scene's sun by walking the root objects in order until one holds render settings; a
 * null scene or missing settings end in null.
 */
#include "engine/rig/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

RenderSettings* RenderSettings::ForScene(const Scene* scene) {
    if (!scene) return nullptr;
    for (GameObject* root : scene->GetRootGameObjects())
        if (auto* settings = root->GetComponentInChildren<RenderSettings>(true)) return settings;
    return nullptr;
}

Light* RenderSettings::SunOf(const Scene* scene) {
    RenderSettings* settings = ForScene(scene);
    return settings ? settings->sun() : nullptr;
}

}  // namespace engine
