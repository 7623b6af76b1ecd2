/*
 * Keeps the registry of scenes: which exist, which are loaded, which is active, and the survivor
 * scene kept apart from the loaded list. Scenes are owned here, and the pointers handed out stay
 * valid until UnloadScene or Shutdown releases them. Changes of the active scene and unloads are
 * announced through events, after the registry has been updated.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct SceneState {
    // Owns every scene, the survivor included; the raw pointers below refer into it.
    std::vector<std::unique_ptr<Scene>> owned;
    std::vector<Scene*> loaded;  // without the survivor scene
    Scene* active = nullptr;
    Scene* survivor = nullptr;
    int nextHandle = 1;
    Event<Scene*, Scene*> activeChanged;
    Event<Scene*, LoadSceneMode> loadedEvent;
    Event<Scene*> unloadedEvent;
};
SceneState& St() {
    static SceneState s;
    return s;
}
}  // namespace

Scene* SceneManager::CreateScene(const std::string& name, const std::string& path) {
    auto& s = St();
    // Scene's constructor is private to its friends, so std::make_unique could not call it.
    s.owned.push_back(std::unique_ptr<Scene>(new Scene(name, path, s.nextHandle++)));
    Scene* scene = s.owned.back().get();
    s.loaded.push_back(scene);
    // The first scene becomes active without an activeChanged event.
    if (!s.active) s.active = scene;
    return scene;
}

Scene* SceneManager::GetActiveScene() {
    auto& s = St();
    if (!s.active) CreateScene("Untitled");
    return s.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& s = St();
    if (!scene || scene == s.survivor || !scene->isLoaded()) return false;
    if (scene == s.active) return true;
    Scene* previous = s.active;
    s.active = scene;
    s.activeChanged.Invoke(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (Scene* scene : St().loaded)
        if (scene->name() == name) return scene;
    return nullptr;
}

Scene* SceneManager::DontDestroyOnLoadScene() {
    auto& s = St();
    if (!s.survivor) {
        s.owned.push_back(std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", {}, -1)));
        s.survivor = s.owned.back().get();
    }
    return s.survivor;
}

const std::vector<Scene*>& SceneManager::GetLoadedScenes() { return St().loaded; }
int SceneManager::sceneCount() { return static_cast<int>(St().loaded.size()); }

namespace {
// Reads the root list afresh each round, as destroying one object may change it. The loop ends
// only because DestroyImmediate takes the object out of the list.
void DestroyRoots(Scene* scene) {
    while (!scene->GetRootGameObjects().empty()) {
        GameObject* go = scene->GetRootGameObjects().back();
        Object::DestroyImmediate(go);
    }
}
}  // namespace

bool SceneManager::UnloadScene(Scene* scene) {
    auto& s = St();
    if (!scene || scene == s.survivor) return false;
    auto it = std::find(s.loaded.begin(), s.loaded.end(), scene);
    if (it == s.loaded.end()) return false;
    DestroyRoots(scene);
    scene->m_Loaded = false;
    s.loaded.erase(it);
    if (s.active == scene) {
        // Unloading the active scene promotes the oldest loaded one; with none left, active
        // becomes null and no change is announced.
        Scene* next = s.loaded.empty() ? nullptr : s.loaded.front();
        s.active = next;
        if (next) s.activeChanged.Invoke(scene, next);
    }
    s.unloadedEvent.Invoke(scene);
    // The scene is freed after both events, so listeners still receive a valid pointer.
    std::erase_if(s.owned, [scene](const std::unique_ptr<Scene>& p) { return p.get() == scene; });
    return true;
}

void SceneManager::Shutdown() {
    auto& s = St();
    // Walks a copy, so changes to the loaded list during destruction cannot invalidate the loop.
    for (Scene* scene : std::vector<Scene*>(s.loaded)) DestroyRoots(scene);
    if (s.survivor) DestroyRoots(s.survivor);
    s.loaded.clear();
    s.owned.clear();
    s.active = nullptr;
    s.survivor = nullptr;
}

Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return St().activeChanged; }
Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return St().loadedEvent; }
Event<Scene*>& SceneManager::sceneUnloaded() { return St().unloadedEvent; }

}  // namespace engine
