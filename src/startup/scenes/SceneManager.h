#pragma once
// Switching between the game's places. The scripts preload a set of scenes by key once,
// keep them loaded side by side and switch between them; a key outside the set is loaded
// on top as an extra scene and unloaded again when the game switches away or resets.
// Entering a scene raises its camera tagged "MainVirtualCamera" to priority 100 (the left
// scene's drops to -1), updates the camera rig at once, turns the left scene's sun off and
// the entered one's on, then raises activeSceneChanged(left key, entered key). Scenes are
// known by path; a scene without a key reports "". Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {
class Light;
namespace rig {
class VirtualCameraBase;
}
}  // namespace engine

namespace CV::Scenes {

class SceneManager {
public:
    static constexpr const char* kMainVirtualCameraTag = "MainVirtualCamera";
    static constexpr int kEnteredPriority = 100;
    static constexpr int kLeftPriority = -1;

    static void PreloadScenes(const std::vector<std::string>& keys, std::function<void()> callback);
    static bool SwitchScene(const std::string& key);
    static float progress();
    static bool isPreloading();
    static engine::Event<std::string, std::string>& activeSceneChanged();

    static void StartLoadingScenes();
    static void EndLoadingScenes();

    // The reset callback: leaves the active scene; finishes at once.
    static engine::Routine OnReset();
    // Records each loaded scene's first camera tagged "MainVirtualCamera".
    static void PrepareScenes();
    // The platform's active-scene notification; either scene may be null or unloaded.
    static void OnActiveSceneChanged(engine::Scene* left, engine::Scene* entered);

    // What is known of the scenes, by path.
    static const std::map<std::string, std::string>& primaryKeyToScenePath();
    static const std::map<std::string, std::string>& extraScenePathToPrimaryKey();
    static engine::rig::VirtualCameraBase* SceneCamera(const std::string& path);
    static engine::Light* SceneLight(const std::string& path);
    static const std::string& previousCache();

    // Forgets everything and unsubscribes (teardown, tests); the next use sets up again.
    static void Reset();

private:
    static void SetUp();
    static void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    static void OnSceneUnloaded(engine::Scene* scene);
    static void OnPreloadLocations(const std::vector<engine::content::ResourceLocationPtr>& locations,
                                   std::function<void()> callback);
    static void OnPreloadDone(std::function<void()> callback);
    static void EnterExtraScene(const std::string& key);
    static std::string KeyOf(const std::string& path);
    static void UnloadUnlessPreloaded(engine::Scene* scene);
};

}  // namespace CV::Scenes
