#pragma once
// A 128-bit hash: two 64-bit words, written as 32 lower-case hex digits (the first word first,
// most significant digit first), so a digest's bytes come out in their own order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
    std::uint64_t u64_0 = 0;
    std::uint64_t u64_1 = 0;

    constexpr Hash128() = default;
    constexpr Hash128(std::uint64_t word0, std::uint64_t word1) : u64_0(word0), u64_1(word1) {}

    // The MD5 digest of the bytes as a hash: stable across runs, so it may name files.
    static Hash128 Compute(std::string_view text);
    static Hash128 Compute(std::span<const std::byte> bytes);
    // 16 digest bytes, the first one most significant in the first word.
    static Hash128 FromBytes(const unsigned char (&bytes)[16]);

    bool isValid() const { return u64_0 != 0 || u64_1 != 0; }
    std::string ToString() const;

    friend constexpr bool operator==(const Hash128&, const Hash128&) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::Hash128> {
    std::size_t operator()(const engine::Hash128& h) const noexcept {
        return static_cast<std::size_t>(h.u64_0 ^ (h.u64_1 * 0x9E3779B97F4A7C15ull));
    }
};
