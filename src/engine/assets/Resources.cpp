/*
 * Turns asset paths into live objects and keeps one cached object per normalised path. LoadObject
 * tries the cache, then the makers registered in code, then a JSON file under Root(), whose
 * "$type" picks the class through AssetTypes. LoadAllObjects only finds paths and sends each
 * through LoadObject, so both share the same instances. The unload calls drop cache entries before
 * destroying the objects.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Keyed by normalised path without the extension. A reference may come back null or to an object
// being destroyed, so readers check what Get returns.
std::map<std::string, ObjRef<ScriptableObject>>& Cache() {
    static std::map<std::string, ObjRef<ScriptableObject>> s_Cache;
    return s_Cache;
}

std::map<std::string, std::function<ScriptableObject*()>>& Builtins() {
    static std::map<std::string, std::function<ScriptableObject*()>> s_Builtins;
    return s_Builtins;
}

// Gives different spellings of a path one key: "\Settings\Audio/" becomes "Settings/Audio".
// Backslashes are replaced first so that the trimming sees them as slashes.
std::string Normalise(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    return path;
}

// Asset paths come from settings and scripts: keep them inside the built-in folder.
bool SafeRelative(const std::string& path) {
    // The check goes part by part, so "a/../b" is refused while a name such as "a..b" passes.
    fs::path p(path);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

fs::path Resources::Root() { return Application::builtinPath(); }

// The caller receives an object that is not in the cache. On each failure the reason is logged, a
// partly built object is destroyed, and null is returned.
ScriptableObject* Resources::ReadAssetFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogFormat(LogType::Error, "cannot read asset file {0}", file.string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    nlohmann::json data = ParseJson(text.str(), error);
    if (data.is_discarded() || !data.is_object()) {
        Debug::LogFormat(LogType::Error, "asset file {0} is not a JSON object{1}", file.string(), error.empty() ? "" : ": " + error);
        return nullptr;
    }
    auto type = data.find("$type");
    if (type == data.end() || !type->is_string()) {
        Debug::LogFormat(LogType::Error, "asset file {0} names no \"$type\"", file.string());
        return nullptr;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    Object* created = AssetTypes::Create(typeName);
    auto* asset = dynamic_cast<ScriptableObject*>(created);
    // Null covers three cases: an unregistered name, an abstract class, and a class that is not a
    // ScriptableObject. Only in the last was an object created, and it must be destroyed here.
    if (!asset) {
        if (created) Object::DestroyImmediate(created);
        Debug::LogFormat(LogType::Error, "asset file {0} names an unknown asset class {1}", file.string(), typeName);
        return nullptr;
    }
    asset->set_name(file.stem().string());
    // Deserialize may throw, for instance from the JSON library on a wrong type; the half-filled
    // asset is then destroyed rather than returned.
    try {
        asset->Deserialize(data);
    } catch (const std::exception& e) {
        Debug::LogFormat(LogType::Error, "asset file {0} could not be read: {1}", file.string(), e.what());
        Object::DestroyImmediate(asset);
        return nullptr;
    }
    return asset;
}

ScriptableObject* Resources::LoadObject(const std::string& rawPath) {
    std::string path = Normalise(rawPath);
    if (!SafeRelative(path)) {
        Debug::LogFormat(LogType::Error, "asset path {0} leaves the built-in folder", rawPath);
        return nullptr;
    }
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        if (ScriptableObject* o = it->second.Get(); o && !o->IsDestroying()) return o;
        // The entry refers to an object that is gone or going, so it is removed and the asset is
        // made again below.
        cache.erase(it);
    }
    if (auto maker = Builtins().find(path); maker != Builtins().end()) {
        // Calling an empty std::function would throw, so an empty maker counts as producing
        // nothing. A null result is not cached, and the next load asks the maker again.
        ScriptableObject* asset = maker->second ? maker->second() : nullptr;
        if (asset) {
            // Uses filename, not stem, because these paths carry no extension: "Shaders/a.b" is
            // named "a.b", not "a".
            asset->set_name(fs::path(path).filename().string());
            cache[path] = asset;
        }
        return asset;
    }
    fs::path file = Root() / (path + ".json");
    std::error_code ec;
    // A missing file returns null without a log entry, unlike one that exists but cannot be read
    // as an asset.
    if (!fs::is_regular_file(file, ec)) return nullptr;
    ScriptableObject* asset = ReadAssetFile(file);
    if (asset) cache[path] = asset;
    return asset;
}

void Resources::RegisterBuiltin(const std::string& path, std::function<ScriptableObject*()> make) {
    Builtins()[Normalise(path)] = std::move(make);
}

void Resources::UnregisterBuiltin(const std::string& path) { Builtins().erase(Normalise(path)); }

// Finds assets by their files, so a path that exists only as a registered maker is not listed.
std::vector<ScriptableObject*> Resources::LoadAllObjects(const std::string& rawFolder) {
    std::vector<ScriptableObject*> out;
    std::string folder = Normalise(rawFolder);
    if (!SafeRelative(folder)) {
        Debug::LogFormat(LogType::Error, "asset path {0} leaves the built-in folder", rawFolder);
        return out;
    }
    fs::path dir = folder.empty() ? Root() : Root() / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> paths;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), Root(), ec);
        // An error on one file skips just that file: increment resets ec before the loop condition
        // tests it again.
        if (ec) continue;
        std::string p = rel.generic_string();
        // Removes the five characters of ".json", so "Settings/A.json" becomes the load path
        // "Settings/A".
        paths.push_back(p.substr(0, p.size() - 5));
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths)
        if (ScriptableObject* o = LoadObject(p)) out.push_back(o);
    return out;
}

// An asset that is not in the cache, such as one from ReadAssetFile, is destroyed as well.
void Resources::UnloadAsset(Object* asset) {
    if (!asset) return;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second.Get() == asset) {
            // Erasing invalidates the iterator, so the loop has to stop here.
            cache.erase(it);
            break;
        }
    Object::DestroyImmediate(asset);
}

void Resources::UnloadAll() {
    auto& cache = Cache();
    // Pointers are collected and the cache emptied first, so destruction code that calls back into
    // Resources cannot disturb a running iteration.
    std::vector<ScriptableObject*> live;
    for (auto& [path, ref] : cache)
        if (ScriptableObject* o = ref.Get()) live.push_back(o);
    cache.clear();
    for (ScriptableObject* o : live) Object::DestroyImmediate(o);
}

bool Resources::IsLoaded(const Object* asset) {
    for (auto& [path, ref] : Cache())
        if (ref.Get() == asset) return true;
    return false;
}

}  // namespace engine
