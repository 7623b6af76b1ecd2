#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
public:
    const std::string& name() const { return m_Name; }
    const std::string& path() const { return m_Path; }
    int handle() const { return m_Handle; }
    bool isLoaded() const { return m_Loaded; }
    int rootCount() const { return static_cast<int>(m_Roots.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_Roots; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    Scene(std::string name, std::string path, int handle) : m_Name(std::move(name)), m_Path(std::move(path)), m_Handle(handle) {}
    std::string m_Name;
    std::string m_Path;
    int m_Handle;
    bool m_Loaded = true;
    std::vector<GameObject*> m_Roots;
};

// Loaded scenes, the active one (where new objects go) and the scene that survives
// scene changes.
class SceneManager {
public:
    static Scene* CreateScene(const std::string& name, const std::string& path = {});
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* DontDestroyOnLoadScene();
    static const std::vector<Scene*>& GetLoadedScenes();
    static int sceneCount();
    // Destroys the scene's objects now and forgets it; the survivor scene cannot be unloaded.
    static bool UnloadScene(Scene* scene);
    // Teardown: every scene and object is destroyed.
    static void Shutdown();

    static Event<Scene*, Scene*>& activeSceneChanged();
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

}  // namespace engine
