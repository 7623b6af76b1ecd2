#pragma once
// Second-order spherical-harmonics helpers: the nine real basis functions, projection of a cube
// texture onto nine coefficients (on the processor, or through the "Shaders/Reduce_Uniform"
// compute shader), cube-face arithmetic, packing of a light probe into the seven ambient
// shader vectors, and a material keyword switch. Stateless.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/render/LightProbes.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace VorelRP {

using engine::Vector3;
using engine::Vector4;

using SH_Base = float (*)(const Vector3& v);

struct SphericalHarmonicsBasis {
    static float Y0(const Vector3& v);
    static float Y1(const Vector3& v);
    static float Y2(const Vector3& v);
    static float Y3(const Vector3& v);
    static float Y4(const Vector3& v);
    static float Y5(const Vector3& v);
    static float Y6(const Vector3& v);
    static float Y7(const Vector3& v);
    static float Y8(const Vector3& v);
    static const std::array<SH_Base, 9> Eval;
};

class SphericalHarmonics {
public:
    static constexpr const char* kReduceShaderPath = "Shaders/Reduce_Uniform";

    // Adds each texel's colour times its solid angle and basis value to the nine outputs.
    static bool CPU_Project_Uniform_9Coeff(const engine::render::Cubemap* input, std::vector<Vector4>& output);
    // Estimates from sample_count random directions per coefficient (engine::Random).
    static bool CPU_Project_MonteCarlo_9Coeff(const engine::render::Cubemap* input, std::vector<Vector4>& output, int sample_count);
    // The uniform projection through the compute shader's kernels; overwrites the outputs.
    static bool GPU_Project_Uniform_9Coeff(const engine::render::Cubemap* input, std::vector<Vector4>& output);
    // Not provided: always false.
    static bool GPU_Project_MonteCarlo_9Coeff(const engine::render::Cubemap* input, std::vector<Vector4>& output);

    // A cube texture with the faces of a square cube render texture; null otherwise (warned).
    static engine::render::Cubemap* RenderTextureToCubemap(engine::render::RenderTexture* input);
    static engine::render::TextureFormat ConvertFormat(engine::render::RenderTextureFormat format);
    static engine::render::RenderTextureFormat ConvertRenderFormat(engine::render::TextureFormat format);

    static float AreaElement(float x, float y);
    // The solid angle of the texel whose corner is (U, V) in 0..1 face units.
    static float DifferentialSolidAngle(int textureSize, float U, float V);
    static Vector3 DirectionFromCubemapTexel(int face, float u, float v);
    static int FindFace(const Vector3& dir);
    static int GetTexelIndexFromDirection(const Vector3& dir, int cubemap_size);
};

class LightProbeUtility {
public:
    struct SHCoefficients {
        Vector4 SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC;
        // Ids 0 to 6 in the order above; (0, 0, 0, 0) for any other.
        Vector4 Get(int id) const;
    };

    static SHCoefficients GetCoefficients(const engine::render::SphericalHarmonicsL2& sh);
    // The probe interpolated at the position, packed under the ambient SH names.
    static void SetCoefficients(const Vector3& position, engine::render::MaterialPropertyBlock& properties);
    static void SetSHCoefficients(const Vector3& position, engine::render::Material* material);
};

class MaterialUtility {
public:
    static void SetKeyword(engine::render::Material* material, const std::string& keyWord, bool toggle);
};

}  // namespace VorelRP
