#include "engine/content/BundleCache.h"

#include "engine/content/ContentPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine::content {

namespace fs = std::filesystem;

bool BundleCache::IsValidHash(std::string_view hash) {
    if (hash.size() != 32) return false;
    for (char c : hash)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return hash.find_first_not_of('0') != std::string_view::npos;
}

std::optional<fs::path> BundleCache::EntryPath(std::string_view bundleName, std::string_view hash) {
    if (!IsPlainFileName(bundleName) || !IsValidHash(hash) || Application::cachePath().empty()) return std::nullopt;
    return Application::cachePath() / std::string(bundleName) / std::string(hash) / "data.bundle";
}

bool BundleCache::IsCached(std::string_view bundleName, std::string_view hash) {
    auto path = EntryPath(bundleName, hash);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool BundleCache::ClearCachedVersion(std::string_view bundleName, std::string_view hash) {
    auto path = EntryPath(bundleName, hash);
    if (!path) return false;
    std::error_code ec;
    fs::remove_all(path->parent_path(), ec);
    if (ec) Debug::LogFormat(LogType::Warning, "Unable to clear cached bundle {0}: {1}", path->string(), ec.message());
    return !ec;
}

void BundleCache::ClearOtherCachedVersions(std::string_view bundleName, std::string_view hash) {
    if (!IsPlainFileName(bundleName) || Application::cachePath().empty()) return;
    fs::path folder = Application::cachePath() / std::string(bundleName);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename() == std::string(hash)) continue;
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
    }
}

void BundleCache::ClearAll() {
    if (Application::cachePath().empty()) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Application::cachePath(), ec)) {
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
    }
}

}  // namespace engine::content
