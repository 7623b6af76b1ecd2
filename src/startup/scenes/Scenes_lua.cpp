// The scene switch's face to the scripts.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "startup/scenes/SceneManager.h"
#include "startup/scenes/Scenes_lua.h"

namespace CV {

namespace {

using Scenes::SceneManager;

// A nil or missing list is an empty one; a nil callback is none.
void Preload(std::optional<std::vector<std::string>> keys, std::function<void()> callback) {
    SceneManager::PreloadScenes(keys ? *keys : std::vector<std::string>{}, std::move(callback));
}

void BindScenes(engine::lua::Env& env) {
    env.Class<SceneManager>("CV.Scenes.SceneManager")
        .Function("PreloadScenes", [](std::optional<std::vector<std::string>> keys) { Preload(std::move(keys), nullptr); })
        .Function("PreloadScenes", &Preload)
        .Function("SwitchScene", &SceneManager::SwitchScene)
        .Function("StartLoadingScenes", &SceneManager::StartLoadingScenes)
        .Function("EndLoadingScenes", &SceneManager::EndLoadingScenes)
        .StaticProperty("progress", &SceneManager::progress)
        .StaticProperty("isPreloading", &SceneManager::isPreloading)
        .StaticEvent("activeSceneChanged", &SceneManager::activeSceneChanged());
}

}  // namespace

void RegisterScenesLua() { engine::lua::Binders::Add(&BindScenes); }

}  // namespace CV
