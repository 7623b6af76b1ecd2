#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {
constexpr std::uint32_t kSeedMultiplier = 1812433253u;
constexpr std::uint32_t kMantissaMask = 0x7FFFFFu;  // 23 bits: exactly representable in a float
}  // namespace

// A process starts from an unpredictable seed; tests and content that need a sequence seed it.
RandomGenerator Random::s_Generator{std::random_device{}()};

void RandomGenerator::InitState(std::uint32_t seed) {
    m_State.s0 = seed;
    m_State.s1 = m_State.s0 * kSeedMultiplier + 1;
    m_State.s2 = m_State.s1 * kSeedMultiplier + 1;
    m_State.s3 = m_State.s2 * kSeedMultiplier + 1;
}

void RandomGenerator::set_state(const State& state) {
    m_State = state;
    // An all-zero state would only ever give zeros.
    if (m_State.s0 == 0 && m_State.s1 == 0 && m_State.s2 == 0 && m_State.s3 == 0) InitState(0);
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = m_State.s0 ^ (m_State.s0 << 11);
    m_State.s0 = m_State.s1;
    m_State.s1 = m_State.s2;
    m_State.s2 = m_State.s3;
    m_State.s3 = m_State.s3 ^ (m_State.s3 >> 19) ^ t ^ (t >> 8);
    return m_State.s3;
}

float RandomGenerator::value() {
    return static_cast<float>(NextUInt() & kMantissaMask) / static_cast<float>(kMantissaMask);
}

Vector3 RandomGenerator::onUnitSphere() {
    // Uniform in height and angle around the axis is uniform on the sphere (Archimedes).
    const float z = Range(-1.0f, 1.0f);
    const float phi = value() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

float RandomGenerator::Range(float min, float max) {
    float t = value();
    if (t >= 1.0f) return max;  // the lerp below may round short of max
    return min + (max - min) * t;
}

int RandomGenerator::Range(int min, int max) {
    if (min == max) return min;
    std::uint64_t span = min < max ? static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min)
                                   : static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    std::int64_t offset = static_cast<std::int64_t>(r % span);
    return static_cast<int>(min < max ? min + offset : min - offset);
}

}  // namespace engine
