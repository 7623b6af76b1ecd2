#pragma once
// The versioned bundle cache under Application::cachePath(): one entry per bundle name and
// hash (32 hex digits), DATA/cache/<bundleName>/<hash>/data.bundle. Entries are written by
// a download to a temporary file renamed into place; names from catalogs must be plain.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::content {

class BundleCache {
public:
    static bool IsValidHash(std::string_view hash);
    // Null for a name that is not a plain file name or a hash that is not valid.
    static std::optional<std::filesystem::path> EntryPath(std::string_view bundleName, std::string_view hash);
    static bool IsCached(std::string_view bundleName, std::string_view hash);
    static bool ClearCachedVersion(std::string_view bundleName, std::string_view hash);
    // Removes every version of the bundle except hash.
    static void ClearOtherCachedVersions(std::string_view bundleName, std::string_view hash);
    static void ClearAll();
    // Removes the temporary files that downloads of processes no longer running left in the
    // entries' folders (a killed download never renames or deletes its file). Run when the
    // content system starts.
    static void SweepStalePartialFiles();
};

}  // namespace engine::content
