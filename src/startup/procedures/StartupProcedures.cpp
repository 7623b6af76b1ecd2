#include "startup/procedures/StartupProcedures.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/gui/GUI.h"
#include "framework/events/MessengerEvents.h"
#include "framework/events/MessengerType.h"
#include "net/services/BuglyManager.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/procedures/PreloadProcedure.h"

namespace CV {

namespace fs = std::filesystem;
using Corvane::Addressable::AddressableManager;

engine::Routine LogoProcedure::Execute(GameManager&) {
    engine::gui::SplashScreen::Begin();
    engine::gui::SplashScreen::Draw();
    co_return;
}

namespace {
std::vector<int> VersionParts(const std::string& version) {
    std::vector<int> parts;
    if (version.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = version.find('.', start);
        std::string_view part(version.data() + start, (dot == std::string::npos ? version.size() : dot) - start);
        int value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || ptr != part.data() + part.size()) value = 0;
        parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}
}  // namespace

bool AddressableProcedure::IsOverlayInstall(const std::string& recorded, const std::string& running) {
    std::vector<int> a = VersionParts(recorded), b = VersionParts(running);
    if (a.size() != b.size()) return true;
    if (a.empty()) return false;
    if (a[0] < b[0]) return true;
    if (a.size() > 1 && a[1] < b[1]) return true;
    return false;
}

void AddressableProcedure::WipePersistentData() {
    fs::path root = engine::Application::persistentDataPath();
    std::error_code ec;
    // Never on a path that could be the whole disk or the working folder.
    if (root.empty() || root == root.root_path() || !fs::is_directory(fs::symlink_status(root, ec))) {
        engine::Debug::LogFormat(engine::LogType::Warning, "the persistent data folder {0} is not wiped", root.string());
        return;
    }
    fs::path keep = fs::weakly_canonical(root / AddressableManager::kRemoteAssetBundleFolder, ec);
    fs::path log = fs::weakly_canonical(root / "Log", ec);
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    for (const fs::path& entry : entries) {
        std::error_code rc;
        auto status = fs::symlink_status(entry, rc);
        bool isDir = fs::is_directory(status);  // a link is never followed: it is removed as a link
        if (isDir) {
            fs::path canonical = fs::weakly_canonical(entry, rc);
            if (canonical == keep || canonical == log) continue;
        }
        fs::remove_all(entry, rc);
        if (rc) engine::Debug::LogFormat(engine::LogType::Warning, "cannot delete {0}: {1}", entry.string(), rc.message());
    }
}

void AddressableProcedure::DetermineOverlayPackage() {
    std::string recorded = engine::PlayerPrefs::GetString(AddressableManager::kAppVersionCacheKey, "");
    std::error_code ec;
    if (recorded.empty() || !fs::exists(engine::Application::persistentDataPath(), ec)) return;
    // The recorded version is the normalised one (major.minor.0): compare like with like.
    std::string running = AddressableManager::Version();
    if (!IsOverlayInstall(recorded, running)) return;
    engine::Debug::Log("cache app version: " + recorded + ", current app version: " + running + ", delete persistentCachePath");
    engine::PlayerPrefs::SetString(AddressableManager::kResVersionCacheKey, "");
    WipePersistentData();
}

engine::Routine AddressableProcedure::Execute(GameManager&) {
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_ADDRESSABLE_INIT_START);
    DetermineOverlayPackage();
    auto handle = AddressableManager::InitializeAsync(false);
    // A named awaiter: GCC 12 may destroy a temporary of a co_await expression twice.
    engine::WaitUntil initialised([&handle] { return !handle.IsValid() || handle.IsDone(); });
    co_await initialised;
    Bugly::BuglyManager::SetUserData(Bugly::BuglyManager::RESOURCE_VERSION, AddressableManager::ResVersion());
    MessengerEvent<AddressableInitEndCallback>::Broadcast(MessengerType::ON_ADDRESSABLE_INIT_END, handle.Status(),
                                                          handle.OperationException());
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_LOAD_AUDIO_MANAGER);
    handle.Release();
}

void RegisterProcedureTypes() {
    engine::AssetTypes::Register<LogoProcedure, ProcedureBase>();
    engine::AssetTypes::Register<AddressableProcedure, ProcedureBase>();
    engine::AssetTypes::Register<PreloadProcedure, ProcedureBase>();
    engine::AssetTypes::Register<HTAssemblyInfo, engine::ScriptableObject>();
    engine::AssetTypes::Register<Corvane::Addressable::BuiltinConfig, engine::ScriptableObject>();
}

}  // namespace CV
