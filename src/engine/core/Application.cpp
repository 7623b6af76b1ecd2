/*
 * Derives the persistent, cache and prefs paths from the data root; it creates nothing on disk.
 */
#include "engine/core/Application.h"

namespace engine {

void Application::SetFolders(const std::filesystem::path& contentRoot, const std::filesystem::path& dataRoot) {
    s_DataPath = contentRoot;
    s_PersistentDataPath = dataRoot / "persistent";
    s_CachePath = dataRoot / "cache";
    s_PrefsPath = dataRoot / "prefs.json";
}

}  // namespace engine
