/*
 * Implements the scalar helpers too long for the header: damped motion, saturating float-to-int
 * conversion, list minimum and maximum, powers of two, gradient noise and the sRGB curve. The
 * functions keep no state between calls apart from the noise permutation table, which is built
 * once and then only read. SmoothDamp leaves its velocity with the caller, who must pass the same
 * variable on each step.
 */
#include "engine/core/math/Mathf.h"

#include <array>
#include <climits>
#include <cstdint>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), the decay over this step.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float difference = current - target;
    const float change = Clamp(difference, -maxChange, maxChange);
    // Only a binding speed limit moves the goal; current - change would round it otherwise.
    const float limitedGoal = change != difference ? current - change : goal;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    // From 0 toward 10 at rest, with smoothTime 1, deltaTime 0.1 and no binding limit, k is about
    // 0.819 and temp is -2, so the result is about 0.17 and the velocity about 3.28. A deltaTime
    // of 0 gives k = 1 and temp = 0, leaving current in place up to rounding.
    float result = limitedGoal + (change + temp) * k;
    const bool overshot = (current > goal && result < goal) || (current < goal && result > goal);
    if (overshot) {
        result = goal;
        currentVelocity = 0.0f;
    }
    return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // The target is re-expressed relative to current, so 350 toward 10 runs to 370. The result is
    // not wrapped back into 0..360.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

namespace {

// float -> int without the undefined behaviour of an out-of-range cast.
int SaturateToInt(float f) {
    if (std::isnan(f)) return 0;
    // The bound is 2^31 because INT_MAX has no exact float; every float below it fits in an int.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace

int Mathf::RoundToInt(float f) { return SaturateToInt(Round(f)); }
int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }

namespace {

template <typename T>
T MinOf(std::initializer_list<T> values) {
    if (values.size() == 0) return T{};
    T result = *values.begin();
    // NaN fails the comparison and is passed over, unless it comes first, in which case it stays
    // the result.
    for (T v : values) result = v < result ? v : result;
    return result;
}

template <typename T>
T MaxOf(std::initializer_list<T> values) {
    if (values.size() == 0) return T{};
    T result = *values.begin();
    for (T v : values) result = v > result ? v : result;
    return result;
}

}  // namespace

float Mathf::Min(std::initializer_list<float> values) { return MinOf(values); }
float Mathf::Max(std::initializer_list<float> values) { return MaxOf(values); }
int Mathf::Min(std::initializer_list<int> values) { return MinOf(values); }
int Mathf::Max(std::initializer_list<int> values) { return MaxOf(values); }

int Mathf::NextPowerOfTwo(int value) {
    if (value < 1 || value > (1 << 30)) return 0;
    // Subtracting one first lets an exact power map to itself. The shifts then copy the top bit
    // into all lower ones: 37 becomes 36, fills to 63 and returns 64.
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value < 1) return 1;
    // Must come before the call below, since NextPowerOfTwo returns 0 above 2^30.
    if (value >= (1 << 30)) return 1 << 30;
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    // 5 is nearer to 4 than to 8, while 6 is equally far from both and gives 8.
    return value - previous < next - value ? previous : next;
}

namespace {

// A fixed shuffle of 0..255 (seeded, so every run and platform gets the same noise).
std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> base{};
    for (int i = 0; i < 256; ++i) base[i] = static_cast<std::uint8_t>(i);
    // The seed must not be zero, or the shift-and-xor steps would stay at zero. Changing it or the
    // shifts changes all the noise.
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Picks from the entries not yet fixed, 0..i, so the swaps keep base a permutation.
        const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
        std::swap(base[i], base[j]);
    }
    std::array<std::uint8_t, 512> result{};
    // The table is stored twice so that a hash plus a cell index plus one, at most 255 + 255 + 1 =
    // 511, needs no wrapping.
    for (int i = 0; i < 512; ++i) result[i] = base[i & 255];
    return result;
}

const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = MakePermutation();
    return table;
}

// Rises from 0 to 1 with zero slope at both ends, which hides the seams between cells.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The low three hash bits choose one of eight directions; the result is its dot product with the
// offset (x, y).
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// Lattice cell index wrapped to 0..255, safe for any finite coordinate.
int LatticeIndex(float cell) { return static_cast<int>(std::fmod(cell, 256.0f) + (cell < 0 ? 256.0f : 0.0f)) & 255; }

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float cellX = std::floor(x);
    const float cellY = std::floor(y);
    const int xi = LatticeIndex(cellX);
    const int yi = LatticeIndex(cellY);
    const float fx = x - cellX;
    const float fy = y - cellY;
    const float u = Fade(fx);
    const float v = Fade(fy);
    const auto& p = Permutation();
    // Hashes the cell's four corners; the first letter steps in x, the second in y.
    const int aa = p[p[xi] + yi];
    const int ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi];
    const int bb = p[p[xi + 1] + yi + 1];
    const float bottom = LerpUnclamped(Gradient(aa, fx, fy), Gradient(ba, fx - 1.0f, fy), u);
    const float top = LerpUnclamped(Gradient(ab, fx, fy - 1.0f), Gradient(bb, fx - 1.0f, fy - 1.0f), u);
    // Shifts the signed blend into 0..1. At a lattice point both offsets and fades are 0, so the
    // blend is 0 and the result 0.5.
    return Clamp01((LerpUnclamped(bottom, top, v) + 1.0f) * 0.5f);
}

float Mathf::GammaToLinearSpace(float value) {
    // The linear piece also takes negative values, which keeps pow from getting a negative base.
    // Above it, 0.5 maps to about 0.214.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    // Inverse of the curve above, with the threshold given on the linear side; negative values
    // again stay on the straight piece.
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
