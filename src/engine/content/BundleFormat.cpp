/*
 * Checks asset types against a fixed list, computes a checksum over a file's bytes, and splits
 * asset keys into name and sub-asset. The functions share no mutable state. Parsed keys are views
 * into the caller's text, which must outlive them.
 */
#include "engine/content/BundleFormat.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace engine::content {

namespace {
constexpr std::array<std::string_view, 10> kTypes = {
    "text", "json", "template", "texture", "sprite", "spriteatlas", "audioclip", "audiomixer", "videoclip", "scene",
};
}  // namespace

std::span<const std::string_view> KnownBundleAssetTypes() { return kTypes; }

bool IsKnownBundleAssetType(std::string_view type) {
    // Every bundle entry asks: compared in line, byte by byte, rather than through memcmp calls.
    return std::any_of(kTypes.begin(), kTypes.end(), [type](std::string_view known) {
        if (known.size() != type.size()) return false;
        for (std::size_t i = 0; i < known.size(); ++i)
            if (known[i] != type[i]) return false;
        return true;
    });
}

std::uint32_t BundleCrc32(std::span<const std::byte> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    std::size_t left = bytes.size();
    // zlib takes a uInt length; feed large files in slices.
    constexpr std::size_t kSlice = 1u << 30;
    // The running crc feeds each call, so slicing does not change the result: 2.5 GiB goes in as
    // 1, 1 and 0.5 GiB. Empty input yields 0.
    while (left > 0) {
        auto n = static_cast<uInt>(std::min(left, kSlice));
        crc = crc32(crc, data, n);
        data += n;
        left -= n;
    }
    return static_cast<std::uint32_t>(crc);
}

BundleAssetKey ParseBundleAssetKey(std::string_view key) {
    if (key.size() < 4 || key.back() != ']') return {key, {}};
    auto open = key.find('[');
    // For "atlas[hero]" open is 5 and sub takes 11 - 5 - 2 = 4 characters. For "ab[]" open + 2
    // equals the size, 4, so the key stays whole.
    if (open == std::string_view::npos || open == 0 || open + 2 >= key.size()) return {key, {}};
    auto sub = key.substr(open + 1, key.size() - open - 2);
    if (sub.find_first_of("[]") != std::string_view::npos) return {key, {}};
    return {key.substr(0, open), sub};
}

}  // namespace engine::content
