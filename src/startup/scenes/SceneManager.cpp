/*
 * Keeps tables that lead from a scene's key to its path and from its path to its camera and sun,
 * and drives each switch through them. PreloadScenes loads the first scene alone and the rest on
 * top, then PrepareScenes records the cameras; SwitchScene needs those, since it finds a preloaded
 * target through its camera. Making a scene active leads, through the engine's notification, to
 * OnActiveSceneChanged, which makes the visible change and tells the listeners. The tables live in
 * one shared State and shrink as scenes unload, so a lookup may find nothing.
 */
#include "startup/scenes/SceneManager.h"

#include <set>

#include "engine/content/Content.h"
#include "engine/content/Operations.h"
#include "engine/content/SceneAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/rig/VirtualCameraBase.h"
#include "framework/GameManager.h"

namespace CV::Scenes {

using engine::Scene;
using engine::content::AsyncOperationHandle;
using engine::content::AsyncOperationStatus;
using engine::content::Content;
using engine::content::ResourceLocationPtr;
using engine::content::SceneInstance;
using engine::content::SceneLoading;
using engine::rig::VirtualCameraBase;
using EngineScenes = engine::SceneManager;

namespace {

// keyToPath and pathToKey mirror each other and must be changed together. The cameras and lights
// are references by scene path that may have gone empty, so test them before use.
struct State {
    bool setUp = false;
    std::map<std::string, std::string> keyToPath;
    std::map<std::string, std::string> pathToKey;
    // Entries stay after their scene has unloaded, until Reset(), so its key can still be
    // reported.
    std::map<std::string, std::string> extraPathToKey;
    std::map<std::string, engine::ObjRef<VirtualCameraBase>> cameras;
    std::map<std::string, engine::ObjRef<engine::Light>> lights;
    AsyncOperationHandle<> preload;
    engine::Event<std::string, std::string> changed;
    // The path entered last. It stands in for the left scene's path when that scene is already
    // unloaded at the time of the notification.
    std::string previous;
    bool preloading = false;
    // Set while the reset unloads the scene it left, so nothing is entered meanwhile.
    bool holdSceneChange = false;
};
State& S() {
    static State s;
    return s;
}

// These keys identify the subscriptions. They let Reset() remove a handler by passing an empty
// delegate with the same key.
const engine::DelegateKey kActiveKey = engine::DelegateKey::Unique();
const engine::DelegateKey kLoadedKey = engine::DelegateKey::Unique();
const engine::DelegateKey kUnloadedKey = engine::DelegateKey::Unique();
const engine::DelegateKey kResetKey = engine::DelegateKey::Unique();

GameManager::ResetCallback ResetCallback() { return GameManager::ResetCallback(&SceneManager::OnReset, kResetKey); }

// Looks the pointer up among the loaded scenes before reading from it, so a pointer to a scene
// that is gone is compared but not followed.
bool IsLoaded(const Scene* scene) {
    if (!scene) return false;
    for (Scene* s : EngineScenes::GetLoadedScenes())
        if (s == scene) return s->isLoaded();
    return false;
}

bool AnotherLoadedSceneHasPath(const Scene* except, const std::string& path) {
    for (Scene* s : EngineScenes::GetLoadedScenes())
        if (s != except && s->isLoaded() && s->path() == path) return true;
    return false;
}

std::string ScenePath(const ResourceLocationPtr& location) {
    return Content::GetResourceManager().TransformInternalId(*location);
}

// Rebuilds every output camera's view from the new priorities now, drawing only the first layer.
void UpdateRigNow() {
    // Walks a copy of the list, so a brain that comes or goes during an update does not disturb
    // the loop.
    for (engine::rig::CameraBrain* brain : std::vector<engine::rig::CameraBrain*>(engine::rig::CameraBrain::ActiveBrains())) {
        engine::render::Camera* camera = brain->OutputCamera();
        if (!camera) continue;
        int mask = camera->cullingMask();
        camera->set_cullingMask(1);
        engine::Guarded([brain] { brain->ManualUpdate(); });
        camera->set_cullingMask(mask);
    }
}

// The priority is set first, so the move to the top takes place among cameras of the new priority
// and this one wins a tie there.
void Raise(VirtualCameraBase* camera, int priority) {
    if (!camera) return;
    camera->set_priority(priority);
    camera->MoveToTopOfPrioritySubqueue();
}

}  // namespace

// The public entry points call this on use. Without the flag each call would subscribe again and
// one switch would be handled several times.
void SceneManager::SetUp() {
    auto& s = S();
    if (s.setUp) return;
    s.setUp = true;
    EngineScenes::activeSceneChanged().Add(engine::Delegate<void(Scene*, Scene*)>(&SceneManager::OnActiveSceneChanged, kActiveKey));
    EngineScenes::sceneLoaded().Add(engine::Delegate<void(Scene*, engine::LoadSceneMode)>(&SceneManager::OnSceneLoaded, kLoadedKey));
    EngineScenes::sceneUnloaded().Add(engine::Delegate<void(Scene*)>(&SceneManager::OnSceneUnloaded, kUnloadedKey));
    GameManager::AddResetCallback(ResetCallback());
}

void SceneManager::Reset() {
    auto& s = S();
    EngineScenes::activeSceneChanged().Remove(engine::Delegate<void(Scene*, Scene*)>([](Scene*, Scene*) {}, kActiveKey));
    EngineScenes::sceneLoaded().Remove(engine::Delegate<void(Scene*, engine::LoadSceneMode)>([](Scene*, engine::LoadSceneMode) {}, kLoadedKey));
    EngineScenes::sceneUnloaded().Remove(engine::Delegate<void(Scene*)>([](Scene*) {}, kUnloadedKey));
    // Repeats until nothing is removed, in case the callback was added more than once.
    while (GameManager::RemoveResetCallback(ResetCallback())) {
    }
    s.preload.Release();
    s.preload = {};
    s.keyToPath.clear();
    s.pathToKey.clear();
    s.extraPathToKey.clear();
    s.cameras.clear();
    s.lights.clear();
    s.changed.Clear();
    s.previous.clear();
    s.preloading = false;
    s.holdSceneChange = false;
    s.setUp = false;
}

void SceneManager::StartLoadingScenes() {
    SceneLoading::backgroundLoadingPriority = engine::content::ThreadPriority::High;
    SceneLoading::asyncUploadTimeSlice = 8;
}

void SceneManager::EndLoadingScenes() {
    SceneLoading::backgroundLoadingPriority = engine::content::ThreadPriority::Low;
    SceneLoading::asyncUploadTimeSlice = 2;
}

float SceneManager::progress() {
    SetUp();
    auto& s = S();
    // Reports 1 when no preload is running, so a progress bar polled before or after one shows
    // full.
    return s.preloading && s.preload.IsValid() ? s.preload.PercentComplete() : 1.0f;
}

bool SceneManager::isPreloading() {
    SetUp();
    return S().preloading;
}

engine::Event<std::string, std::string>& SceneManager::activeSceneChanged() {
    SetUp();
    return S().changed;
}

void SceneManager::PreloadScenes(const std::vector<std::string>& keys, std::function<void()> callback) {
    SetUp();
    auto& s = S();
    s.preload.Release();
    s.preload = {};
    if (keys.empty()) {
        if (callback) engine::Guarded(callback);
        return;
    }
    s.preloading = true;
    std::vector<ResourceLocationPtr> locations;
    // Several keys may lead to the same scene. Only the first location with a given cache key is
    // kept, so A, B, A loads A and B once each, with A first as the scene loaded alone.
    std::set<std::string> seen;
    for (const std::string& key : keys) {
        std::vector<ResourceLocationPtr> found;
        Content::Locate(key, engine::content::SceneAsset::kAssetKind, found);
        for (auto& l : found)
            if (seen.insert(l->CacheKey()).second) locations.push_back(std::move(l));
    }
    OnPreloadLocations(locations, std::move(callback));
}

void SceneManager::OnPreloadLocations(const std::vector<ResourceLocationPtr>& locations, std::function<void()> callback) {
    auto& s = S();
    auto& rm = Content::GetResourceManager();
    if (locations.empty()) {
        // Nothing to wait for: the scripts go on and the switches then report the missing scenes.
        engine::Debug::LogError("SceneManager: no scene found for the preload keys.");
        s.preloading = false;
        if (callback) engine::Guarded(callback);
        return;
    }
    StartLoadingScenes();
    const ResourceLocationPtr& first = locations.front();
    // Recorded before the load starts, so that notifications raised during it can already turn the
    // path into a key.
    s.keyToPath[first->PrimaryKey()] = ScenePath(first);
    s.pathToKey[ScenePath(first)] = first->PrimaryKey();
    AsyncOperationHandle<> load = SceneLoading::LoadSceneAsync(first, engine::LoadSceneMode::Single);
    if (locations.size() > 1) {
        std::vector<ResourceLocationPtr> rest(locations.begin() + 1, locations.end());
        // The others wait for the first scene because a Single load replaces the scenes already
        // open and would take additive ones started earlier with it.
        load = rm.CreateChainOperation(load, [rest](const AsyncOperationHandle<>& firstLoad) {
            auto& st = S();
            engine::content::HandleList group;
            // The group keeps its own reference to the first load, next to the one the chain
            // holds.
            firstLoad.Acquire();
            group.push_back(firstLoad);
            for (const auto& location : rest) {
                // A key that already has a path is skipped. If one key yields two locations, only
                // the first is loaded, which keeps the two tables mirrored.
                if (st.keyToPath.count(location->PrimaryKey())) continue;
                st.keyToPath[location->PrimaryKey()] = ScenePath(location);
                st.pathToKey[ScenePath(location)] = location->PrimaryKey();
                group.push_back(SceneLoading::LoadSceneAsync(location, engine::LoadSceneMode::Additive));
            }
            return Content::GetResourceManager().CreateGroupOperation(std::move(group), false);
        });
    }
    s.preload = load;
    load.Completed([callback = std::move(callback)](AsyncOperationHandle<>) { OnPreloadDone(callback); });
}

// The callback comes last: by then the cameras are recorded and isPreloading() is false, so it may
// call SwitchScene at once.
void SceneManager::OnPreloadDone(std::function<void()> callback) {
    EndLoadingScenes();
    PrepareScenes();
    S().preloading = false;
    if (callback) engine::Guarded(callback);
}

void SceneManager::PrepareScenes() {
    auto& s = S();
    for (Scene* scene : EngineScenes::GetLoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            for (VirtualCameraBase* camera : root->GetComponentsInChildren<VirtualCameraBase>(true)) {
                if (!camera->gameObject()->CompareTag(kMainVirtualCameraTag)) continue;
                auto& slot = s.cameras[scene->path()];
                if (!slot) slot = camera;
            }
}

// False means that a preloaded key has no live camera to switch to. For an unknown key true means
// only that loading was started; the scene is entered later, and a failed load is not reported
// through this result.
bool SceneManager::SwitchScene(const std::string& key) {
    SetUp();
    auto& s = S();
    auto it = s.keyToPath.find(key);
    if (it == s.keyToPath.end()) {
        EnterExtraScene(key);
        return true;
    }
    VirtualCameraBase* camera = SceneCamera(it->second);
    if (!camera) return false;
    Scene* target = camera->gameObject()->scene();
    Scene* active = EngineScenes::GetActiveScene();
    // The engine has no change to announce here, so the handler is called directly. Camera and sun
    // are set again and listeners hear the same key twice.
    if (active == target) {
        OnActiveSceneChanged(active, active);
        return true;
    }
    EngineScenes::SetActiveScene(target);
    // Comes after the new scene is active, so the scene being unloaded is no longer the active
    // one.
    UnloadUnlessPreloaded(active);
    return true;
}

void SceneManager::EnterExtraScene(const std::string& key) {
    auto load = SceneLoading::LoadSceneAsync(key, engine::LoadSceneMode::Additive);
    load.Completed([key](AsyncOperationHandle<SceneInstance> done) {
        // The result is copied out before Release(), after which the handle must not be used.
        SceneInstance instance = done.Result();
        bool loaded = done.Status() == AsyncOperationStatus::Succeeded;
        done.Release();
        Scene* scene = instance.scene();
        if (!loaded || !scene) return;
        // Key and camera must both be recorded before SetActiveScene below, because the change
        // handler looks them up by path.
        S().extraPathToKey.emplace(instance.path, key);
        // Its main camera takes over too, like a preloaded scene's.
        PrepareScenes();
        Scene* previous = EngineScenes::GetActiveScene();
        EngineScenes::SetActiveScene(scene);
        // Switching away from an extra scene unloads it, whatever comes next.
        if (previous != scene) UnloadUnlessPreloaded(previous);
    });
}

// The loaded test comes first, as scene may be null or already gone. The unload handle is released
// at once since nobody waits for it.
void SceneManager::UnloadUnlessPreloaded(Scene* scene) {
    if (!IsLoaded(scene) || S().pathToKey.count(scene->path())) return;
    SceneLoading::UnloadSceneAsync(scene).Release();
}

std::string SceneManager::KeyOf(const std::string& path) {
    auto& s = S();
    if (auto it = s.pathToKey.find(path); it != s.pathToKey.end()) return it->second;
    if (auto it = s.extraPathToKey.find(path); it != s.extraPathToKey.end()) return it->second;
    return {};
}

void SceneManager::OnActiveSceneChanged(Scene* left, Scene* entered) {
    auto& s = S();
    if (s.holdSceneChange) return;
    // A left scene that is already unloaded cannot be asked for its path, so the remembered one is
    // used. A null entered scene gives an empty path and thereby an empty key.
    std::string leftPath = IsLoaded(left) ? left->path() : s.previous;
    std::string enteredPath = IsLoaded(entered) ? entered->path() : std::string();
    // Left before entered matters when both are the same scene: its camera goes to -1 and then to
    // 100. The other way round it would end at -1. The lights below follow the same order.
    Raise(SceneCamera(leftPath), kLeftPriority);
    Raise(SceneCamera(enteredPath), kEnteredPriority);
    UpdateRigNow();
    if (engine::Light* light = SceneLight(leftPath)) light->set_enabled(false);
    if (engine::Light* light = SceneLight(enteredPath)) light->set_enabled(true);
    std::string leftKey = KeyOf(leftPath);
    std::string enteredKey = KeyOf(enteredPath);
    // Stored before the listeners run, so a listener that switches scenes again already finds the
    // new value.
    s.previous = enteredPath;
    engine::Guarded([&] { s.changed.Invoke(leftKey, enteredKey); });
}

void SceneManager::OnSceneLoaded(Scene* scene, engine::LoadSceneMode) {
    // Each scene's own sun: the render settings of the scene that loaded.
    engine::Light* sun = engine::RenderSettings::SunOf(scene);
    if (!sun) return;
    // Every sun starts switched off, so scenes lying side by side do not light each other;
    // OnActiveSceneChanged turns on the one of the scene entered.
    sun->set_enabled(false);
    auto& slot = S().lights[scene->path()];
    if (!slot) slot = sun;
}

void SceneManager::OnSceneUnloaded(Scene* scene) {
    auto& s = S();
    const std::string path = scene->path();
    // A path can belong to two scenes while one replaces the other. The entry goes only if it is
    // empty or its camera belongs to the unloaded scene, so the replacement keeps its own.
    if (auto it = s.cameras.find(path); it != s.cameras.end() && (!it->second || it->second->gameObject()->scene() == scene))
        s.cameras.erase(it);
    if (auto it = s.lights.find(path); it != s.lights.end() && (!it->second || it->second->gameObject()->scene() == scene))
        s.lights.erase(it);
    // A scene of the same path that replaced this one keeps the key.
    if (AnotherLoadedSceneHasPath(scene, path)) return;
    if (auto it = s.pathToKey.find(path); it != s.pathToKey.end()) {
        // This erase reads the key through the iterator, so it must come before the erase that
        // invalidates it.
        s.keyToPath.erase(it->second);
        s.pathToKey.erase(it);
    }
}

engine::Routine SceneManager::OnReset() {
    auto& s = S();
    Scene* active = EngineScenes::GetActiveScene();
    // Leaving for no scene lowers the camera, turns the sun off, tells listeners the entered key
    // is empty and clears the remembered path.
    OnActiveSceneChanged(active, nullptr);
    // Only an extra scene is unloaded; a preloaded one stays loaded for the next switch.
    if (IsLoaded(active) && s.extraPathToKey.count(active->path()) && !s.pathToKey.count(active->path())) {
        s.holdSceneChange = true;
        SceneLoading::UnloadSceneAsync(active).Release();
        s.holdSceneChange = false;
    }
    co_return;
}

const std::map<std::string, std::string>& SceneManager::primaryKeyToScenePath() { return S().keyToPath; }
const std::map<std::string, std::string>& SceneManager::extraScenePathToPrimaryKey() { return S().extraPathToKey; }

VirtualCameraBase* SceneManager::SceneCamera(const std::string& path) {
    auto& cameras = S().cameras;
    auto it = cameras.find(path);
    // Null both for an unknown path and for a camera that has since been destroyed.
    return it == cameras.end() ? nullptr : it->second.Get();
}

engine::Light* SceneManager::SceneLight(const std::string& path) {
    auto& lights = S().lights;
    auto it = lights.find(path);
    return it == lights.end() ? nullptr : it->second.Get();
}

const std::string& SceneManager::previousCache() { return S().previous; }

}  // namespace CV::Scenes
