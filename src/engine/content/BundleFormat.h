#pragma once
// The bundle file: "CVBUNDL1", a little-endian u32 manifest length M (at most 16 MiB),
// M bytes of UTF-8 JSON {"bundleName": ..., "assets": [{"name", "type", "offset", "size"}]}
// with offsets counted from the end of the manifest, then the payload.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::content {

inline constexpr std::string_view kBundleMagic = "CVBUNDL1";
inline constexpr std::size_t kBundleHeaderSize = 12;  // magic + manifest length
inline constexpr std::uint32_t kMaxBundleManifestBytes = 16u * 1024u * 1024u;
inline constexpr std::string_view kBundleExtension = ".bundle";

// The asset types a bundle may hold.
std::span<const std::string_view> KnownBundleAssetTypes();
bool IsKnownBundleAssetType(std::string_view type);

// Zlib's CRC-32 (ISO-HDLC) of bytes: the CRC the catalog records for a bundle file.
std::uint32_t BundleCrc32(std::span<const std::byte> bytes);

// "name[sub]" addresses the sub-asset sub of the asset name (a sprite of an atlas).
// A key that is not of that form, or has an empty part, names a whole asset.
struct BundleAssetKey {
    std::string_view name;
    std::string_view subName;
    bool HasSubName() const { return !subName.empty(); }
};
BundleAssetKey ParseBundleAssetKey(std::string_view key);

}  // namespace engine::content
