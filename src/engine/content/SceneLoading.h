#pragma once
// Loading scenes through the content system by key (or location), replacing every loaded
// scene (Single) or beside them (Additive), and unloading them.
//
// A Single load builds the new scene, makes it the active scene (the active-scene event
// fires with the old and the new scene), unloads every other loaded scene (scene-unloaded
// events) and then reports the new scene loaded. An Additive load builds the scene and
// reports it loaded; the active scene stays. A scene keeps its asset loaded until it is
// unloaded, however it is unloaded; releasing a load handle does not unload its scene.
#include <string>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ResourceLocation.h"
#include "engine/core/Scene.h"

namespace engine::content {

// A loaded scene, named by its engine handle: it resolves to null once the scene is gone.
struct SceneInstance {
    int handle = 0;
    std::string path;
    Scene* scene() const;
    bool IsValid() const { return scene() != nullptr; }
};

// The platform's background-loading knobs; scene loads read nothing else of them here.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class SceneLoading {
public:
    static AsyncOperationHandle<SceneInstance> LoadSceneAsync(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationHandle<SceneInstance> LoadSceneAsync(const ResourceLocationPtr& location,
                                                             LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads now; the handle completes (later in the frame loop, like every completion).
    // Fails for a scene that is not loaded or that cannot be unloaded.
    static AsyncOperationHandle<> UnloadSceneAsync(Scene* scene);

    // The loaded scene of that engine handle, or null.
    static Scene* FindScene(int handle);

    static ThreadPriority backgroundLoadingPriority;
    static int asyncUploadTimeSlice;  // milliseconds per frame
};

}  // namespace engine::content
