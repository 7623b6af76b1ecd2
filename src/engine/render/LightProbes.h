#pragma once
// Baked light probes: positions with a spherical-harmonics probe each. Reads interpolate them
// by inverse squared distance (exact at a probe); with no probes they answer the ambient probe
// of the active scene's render settings.
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/render/SphericalHarmonicsL2.h"

namespace engine::render {

class Renderer;

// The shader names of the ambient probe packed for shaders: A red, A green, A blue, B red,
// B green, B blue, C.
inline constexpr const char* kAmbientSHNames[7] = {"engine_SHAr", "engine_SHAg", "engine_SHAb", "engine_SHBr",
                                                   "engine_SHBg", "engine_SHBb", "engine_SHC"};

class LightProbes {
public:
    // Replaces the probes; refused (false, logged) when the lists differ in length or a
    // position is not finite.
    static bool Set(std::vector<Vector3> positions, std::vector<SphericalHarmonicsL2> coefficients);
    static void Clear();
    static const std::vector<Vector3>& positions();
    static const std::vector<SphericalHarmonicsL2>& bakedProbes();

    // The probe at a position; the renderer (may be null) plays no part in the weighting here.
    static void GetInterpolatedProbe(const Vector3& position, const Renderer* renderer, SphericalHarmonicsL2& probe);
};

}  // namespace engine::render
