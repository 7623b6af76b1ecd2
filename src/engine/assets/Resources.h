#pragma once
// The built-in asset folder: settings assets loaded by path ("Settings/SystemSettings"
// is builtin/Settings/SystemSettings.json). A loaded asset stays cached until unloaded.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"

namespace engine {

class Resources {
public:
    // Null when the file is missing, unreadable, names an unknown class, or is not a T.
    template <typename T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadObject(path));
    }
    // Every asset of class T (or a subclass) under the folder and its subfolders, in path order.
    template <typename T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (ScriptableObject* o : LoadAllObjects(folder))
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }

    static ScriptableObject* LoadObject(const std::string& path);
    // An asset that is built in code rather than read from a file (compiled shaders, for one):
    // Load of the path makes it once and caches it like a file's asset. A file of the same
    // path is not read. Replacing or removing a maker leaves an asset already made alone.
    static void RegisterBuiltin(const std::string& path, std::function<ScriptableObject*()> make);
    static void UnregisterBuiltin(const std::string& path);
    static std::vector<ScriptableObject*> LoadAllObjects(const std::string& folder);
    // Destroys the asset; a later Load reads the file again.
    static void UnloadAsset(Object* asset);
    static void UnloadAll();
    static bool IsLoaded(const Object* asset);

    // Reads one asset from a file without caching it.
    static ScriptableObject* ReadAssetFile(const std::filesystem::path& file);
    static std::filesystem::path Root();
};

}  // namespace engine
