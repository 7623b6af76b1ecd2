#pragma once
// cvpack: packs loose asset files into bundles and writes the catalog and runtime settings
// that describe them; lists a bundle's manifest.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace cvpack {

inline constexpr const char* kBundleProvider = "engine.content.AssetBundleProvider";
inline constexpr const char* kAssetProvider = "engine.content.BundledAssetProvider";
inline constexpr const char* kCatalogProvider = "engine.content.ContentCatalogProvider";
inline constexpr const char* kTextProvider = "engine.content.TextDataProvider";
inline constexpr const char* kContentPathPrefix = "{ContentPath}/";
inline constexpr const char* kDefaultCatalogCachePath = "{PersistentPath}/catalogs/catalog.hash";

struct BuiltBundle {
    std::string key;  // file name
    std::string hash;
    unsigned long crc = 0;
    unsigned long long size = 0;
};

struct BuildReport {
    std::vector<BuiltBundle> bundles;
    std::vector<std::filesystem::path> written;
};

// False with error when the manifest or an asset file is unusable; nothing is written then.
bool Build(const std::filesystem::path& manifest, const std::filesystem::path& outDir, std::string& error,
           BuildReport* report = nullptr);

// Prints the manifest of a bundle as the reader sees it; false with error for a bad file.
bool List(const std::filesystem::path& bundle, std::ostream& out, std::string& error);

// The command line: 0 done, 1 failed, 2 usage.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// 32 lower-case hexadecimal digits of the MD5 of bytes.
std::string Md5Hex(const void* data, std::size_t size);

}  // namespace cvpack
