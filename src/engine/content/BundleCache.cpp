/*
 * Locates cached bundles by name and content hash, and deletes versions or abandoned downloads.
 * Nothing is remembered in memory: each call looks at the folders under the application's cache
 * path, and does no disk work when that path is empty. EntryPath is the gate for single entries,
 * while the clearing and sweeping functions walk the folders themselves.
 */
#include "engine/content/BundleCache.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>


#include "engine/content/ContentPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/web/DownloadHandlerFile.h"

namespace engine::content {

namespace fs = std::filesystem;

// Accepts 32 hex digits in either letter case, except all zeros: 31 zeros and a 1 pass.
bool BundleCache::IsValidHash(std::string_view hash) {
    if (hash.size() != 32) return false;
    for (char c : hash)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return hash.find_first_not_of('0') != std::string_view::npos;
}

std::optional<fs::path> BundleCache::EntryPath(std::string_view bundleName, std::string_view hash) {
    // Both parts become folder names in a path whose parent ClearCachedVersion deletes
    // recursively, so they are checked before being joined.
    if (!IsPlainFileName(bundleName) || !IsValidHash(hash) || Application::cachePath().empty()) return std::nullopt;
    return Application::cachePath() / std::string(bundleName) / std::string(hash) / "data.bundle";
}

bool BundleCache::IsCached(std::string_view bundleName, std::string_view hash) {
    auto path = EntryPath(bundleName, hash);
    std::error_code ec;
    // A file system error counts as not cached, since the error-code form then returns false.
    return path && fs::is_regular_file(*path, ec);
}

bool BundleCache::ClearCachedVersion(std::string_view bundleName, std::string_view hash) {
    auto path = EntryPath(bundleName, hash);
    if (!path) return false;
    std::error_code ec;
    // Removes the whole hash folder, not just the bundle file. A folder that does not exist is no
    // error, so clearing an uncached version returns true.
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
        // Compared as text, letter case included; a hash that matches no entry leaves no version
        // kept.
        if (entry.path().filename() == std::string(hash)) continue;
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
    }
}

namespace {
constexpr const char* kEntryFile = "data.bundle";

// Signal 0 delivers nothing and only tests whether the process exists. The own process is answered
// first, so its downloads in progress count as live.
bool IsRunning(long pid) {
    if (pid == static_cast<long>(::getpid())) return true;
    // EPERM: the process exists but is not ours to signal.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void SweepFolder(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        // Looks at the entry itself, so a symbolic link is skipped even when it points to a
        // regular file.
        if (!fs::is_regular_file(it->symlink_status(statusError))) continue;
        long owner = web::DownloadHandlerFile::TemporaryFileOwner(it->path().filename().string(), kEntryFile);
        // An owner of 0 leaves the file alone, as does an owner that still runs.
        if (owner == 0 || IsRunning(owner)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            Debug::LogFormat(LogType::Log, "removed the partial download {0} of an ended process", it->path().string());
    }
}
}  // namespace

void BundleCache::SweepStalePartialFiles() {
    if (Application::cachePath().empty()) return;
    std::error_code ec;
    // cache/<bundleName>/<hash>/: links are not followed.
    for (fs::directory_iterator bundles(Application::cachePath(), ec), end; !ec && bundles != end; bundles.increment(ec)) {
        std::error_code e1;
        if (!fs::is_directory(bundles->symlink_status(e1))) continue;
        // Each bundle folder gets its own error code, so one that cannot be read does not end the
        // outer loop.
        std::error_code e2;
        for (fs::directory_iterator hashes(bundles->path(), e2); !e2 && hashes != end; hashes.increment(e2)) {
            std::error_code e3;
            if (IsValidHash(hashes->path().filename().string()) && fs::is_directory(hashes->symlink_status(e3))) SweepFolder(hashes->path());
        }
    }
}

void BundleCache::ClearAll() {
    if (Application::cachePath().empty()) return;
    std::error_code ec;
    // Empties the cache folder but keeps the folder itself; an entry that cannot be removed is
    // passed over without a log line.
    for (const auto& entry : fs::directory_iterator(Application::cachePath(), ec)) {
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
    }
}

}  // namespace engine::content
