#pragma once
// The one 32-bit string hash of GPU skinning: FNV-1a over the UTF-8 bytes, read as a signed
// int. Clip name hashes fix the order of a model's clips (and so the meaning of clip indices),
// part keys and material-set hashes use it too; it must not change between builds.
#include <cstdint>
#include <string_view>

namespace CV::GPUSkinning {

constexpr std::int32_t StringHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace CV::GPUSkinning
