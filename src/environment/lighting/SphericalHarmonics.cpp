/*
 * Projects a cube texture onto nine spherical-harmonics coefficients, and packs light probes into
 * shader vectors. The processor roads find a direction for each texel, or a texel for each random
 * direction, weigh its colour by the basis table and gather it in an Accumulator that adds to the
 * caller's nine vectors. The compute road runs one kernel per coefficient, shrinks the result pass
 * by pass and replaces the vectors. The direction and texel functions share one face order (+x,
 * -x, +y, -y, +z, -z) and one orientation of u and v, so a change to one needs the matching change
 * in the others.
 */
#include "environment/lighting/SphericalHarmonics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/RenderPipeline.h"

namespace VorelRP {

using engine::Debug;
using engine::LogType;
using engine::render::ComputeBuffer;
using engine::render::ComputeShader;
using engine::render::Cubemap;
using engine::render::CubemapFace;
using engine::render::Graphics;
using engine::render::RenderTexture;
using engine::render::RenderTextureFormat;
using engine::render::TextureFormat;

// The number of a function is also the number of its coefficient: 0 is constant, 1 to 3 follow y,
// z and x, and 4 to 8 are the quadratic terms xy, yz, 3zz - 1, xz and xx - yy. The vector must
// have unit length; nothing here normalises it. For (0, 0, 1), Y2 gives 0.4886 and Y6 gives
// 0.31539157 * 2 = 0.6308.
float SphericalHarmonicsBasis::Y0(const Vector3&) { return 0.2820948f; }
float SphericalHarmonicsBasis::Y1(const Vector3& v) { return 0.48860252f * v.y; }
float SphericalHarmonicsBasis::Y2(const Vector3& v) { return 0.48860252f * v.z; }
float SphericalHarmonicsBasis::Y3(const Vector3& v) { return 0.48860252f * v.x; }
float SphericalHarmonicsBasis::Y4(const Vector3& v) { return 1.0925485f * v.x * v.y; }
float SphericalHarmonicsBasis::Y5(const Vector3& v) { return 1.0925485f * v.y * v.z; }
float SphericalHarmonicsBasis::Y6(const Vector3& v) { return 0.31539157f * (3.0f * v.z * v.z - 1.0f); }
float SphericalHarmonicsBasis::Y7(const Vector3& v) { return 1.0925485f * v.x * v.z; }
float SphericalHarmonicsBasis::Y8(const Vector3& v) { return 0.54627424f * (v.x * v.x - v.y * v.y); }

// Entry k feeds output k in both processor projections, so reordering the table reorders their
// results.
const std::array<SH_Base, 9> SphericalHarmonicsBasis::Eval = {&Y0, &Y1, &Y2, &Y3, &Y4, &Y5, &Y6, &Y7, &Y8};

namespace {

constexpr float kPi = 3.1415927f;

// Runs before any work because AddTo indexes output 0 to 8 without a check. A vector of another
// size is refused, not resized.
bool CheckOutput(const std::vector<Vector4>& output) {
    if (output.size() == 9) return true;
    Debug::LogWarning("output size must be 9 for 9 coefficients");
    return false;
}

bool CheckInput(const Cubemap* input) {
    if (input && input->width() > 0 && input->height() > 0) return true;
    Debug::LogWarning("SphericalHarmonics: the input cubemap is missing or empty");
    return false;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sums in double because a coefficient gathers very many small terms: a cube of 512 x 512 faces
// gives 6 * 512 * 512 = 1572864 of them, and a float total would lose the low digits of the late
// ones. The first index is the coefficient, the second the channel r, g, b, a.
struct Accumulator {
    double sum[9][4] = {};
    void Add(int k, const engine::Color& c, double weight) {
        sum[k][0] += c.r * weight;
        sum[k][1] += c.g * weight;
        sum[k][2] += c.b * weight;
        sum[k][3] += c.a * weight;
    }
    // Adds to what the output already holds, so a fresh projection needs nine zero vectors from
    // the caller; projecting the same cube twice into one vector gives doubled coefficients. The
    // rounding to float happens here, once per component.
    void AddTo(std::vector<Vector4>& output, double scale) const {
        for (int k = 0; k < 9; ++k) {
            Vector4& o = output[static_cast<std::size_t>(k)];
            o.x += static_cast<float>(sum[k][0] * scale);
            o.y += static_cast<float>(sum[k][1] * scale);
            o.z += static_cast<float>(sum[k][2] * scale);
            o.w += static_cast<float>(sum[k][3] * scale);
        }
    }
};

}  // namespace

// The signed solid angle, seen from the cube's centre, of the rectangle between the face centre
// (0, 0) and (x, y) on a face one unit away. The sign follows x * y, which lets
// DifferentialSolidAngle combine four corners even when a texel spans the centre.
float SphericalHarmonics::AreaElement(float x, float y) { return std::atan2(x * y, std::sqrt(x * x + y * y + 1.0f)); }

// Maps the texel's centre to the -1..1 face, where a texel is 2a wide, so a is half its width,
// then takes the corner areas by inclusion and exclusion. With textureSize 1 and U = V = 0 the
// corners are -1 and 1, each term contributes pi / 6 and the sum is 2 pi / 3, one face's sixth of
// the full 4 pi.
float SphericalHarmonics::DifferentialSolidAngle(int textureSize, float U, float V) {
    const float a = 1.0f / static_cast<float>(textureSize);
    const float x = (U + a / 2.0f) * 2.0f - 1.0f;
    const float y = (V + a / 2.0f) * 2.0f - 1.0f;
    const float x0 = x - a, x1 = x + a, y0 = y - a, y1 = y + a;
    return AreaElement(x0, y0) - AreaElement(x0, y1) - AreaElement(x1, y0) + AreaElement(x1, y1);
}

// Puts (u, v) on the face plane one unit from the centre and normalises. On the four side faces v
// = 0 is the top (+y); u = v = 0.5 gives the face's own axis, (1, 0, 0) for face 0. A face outside
// 0 to 5 gives the zero vector.
Vector3 SphericalHarmonics::DirectionFromCubemapTexel(int face, float u, float v) {
    Vector3 d;
    switch (face) {
        case 0: d = {1.0f, 1.0f - 2.0f * v, 1.0f - 2.0f * u}; break;
        case 1: d = {-1.0f, 1.0f - 2.0f * v, 2.0f * u - 1.0f}; break;
        case 2: d = {2.0f * u - 1.0f, 1.0f, 2.0f * v - 1.0f}; break;
        case 3: d = {2.0f * u - 1.0f, -1.0f, 1.0f - 2.0f * v}; break;
        case 4: d = {2.0f * u - 1.0f, 1.0f - 2.0f * v, 1.0f}; break;
        case 5: d = {1.0f - 2.0f * u, 1.0f - 2.0f * v, -1.0f}; break;
        default: return {0, 0, 0};
    }
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // One component is 1 or -1, so the length is at least 1 for ordinary u and v; written as a
    // negated test, this also turns a NaN length into the zero vector.
    if (!(length > 0.00001f)) return {0, 0, 0};
    return {d.x / length, d.y / length, d.z / length};
}

// Picks the axis with the largest magnitude. The strict comparisons settle ties: x wins over y and
// z, and y wins over z, so (1, 1, 1) is face 0 and (0, 1, 1) is face 2.
int SphericalHarmonics::FindFace(const Vector3& dir) {
    const float ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
    if (az > ax && az > ay) return dir.z < 0 ? 5 : 4;
    if (ay > ax) return dir.y < 0 ? 3 : 2;
    return dir.x < 0 ? 1 : 0;
}

// The inverse of DirectionFromCubemapTexel: dividing by the largest component puts the direction
// back on the face plane, and u and v follow from there. The index is row by row within one face
// and does not say which, so the caller asks FindFace as well. For (1, 0, 0) and size 4, u = v =
// 0.5 gives row 2, column 2, index 10.
int SphericalHarmonics::GetTexelIndexFromDirection(const Vector3& dir, int cubemap_size) {
    // Past this test the component FindFace picks is not zero, so the divisions below are defined.
    // The 0 returned here is also the index of the first texel, so it cannot serve as an error
    // mark.
    if (cubemap_size <= 0 || !Finite(dir) || (dir.x == 0 && dir.y == 0 && dir.z == 0)) return 0;
    const int face = FindFace(dir);
    float u = 0, v = 0;
    switch (face) {
        case 0: u = (1 - dir.z / std::fabs(dir.x)) / 2; v = (1 - dir.y / std::fabs(dir.x)) / 2; break;
        case 1: u = (1 + dir.z / std::fabs(dir.x)) / 2; v = (1 - dir.y / std::fabs(dir.x)) / 2; break;
        case 2: u = (1 + dir.x / std::fabs(dir.y)) / 2; v = (1 + dir.z / std::fabs(dir.y)) / 2; break;
        case 3: u = (1 + dir.x / std::fabs(dir.y)) / 2; v = (1 - dir.z / std::fabs(dir.y)) / 2; break;
        case 4: u = (1 + dir.x / std::fabs(dir.z)) / 2; v = (1 - dir.y / std::fabs(dir.z)) / 2; break;
        default: u = (1 - dir.x / std::fabs(dir.z)) / 2; v = (1 - dir.y / std::fabs(dir.z)) / 2; break;
    }
    // Rounding can step just past an edge of the face.
    u = std::clamp(u, 0.0f, 0.999999f);
    v = std::clamp(v, 0.0f, 0.999999f);
    // In double, 0.999999 times the size stays below the size, so row and column end at size - 1
    // at most; a float product could round up to the size for a large face.
    const double size = cubemap_size;
    return static_cast<int>(std::trunc(v * size)) * cubemap_size + static_cast<int>(std::trunc(u * size));
}

// Integrates over the whole sphere: the solid angles of all texels add up to 4 pi. A cube that is
// 1 everywhere therefore adds 4 pi * 0.2820948 = 3.545 to output 0 and about 0 to the others.
bool SphericalHarmonics::CPU_Project_Uniform_9Coeff(const Cubemap* input, std::vector<Vector4>& output) {
    if (!CheckOutput(output) || !CheckInput(input)) return false;
    if (input->width() != input->height()) {
        Debug::LogWarning("input cubemap must be square");
        return false;
    }
    const int size = input->width();
    const float texel = 1.0f / static_cast<float>(size);
    Accumulator acc;
    for (int face = 0; face < 6; ++face) {
        const std::vector<engine::Color>& pixels = input->FacePixels(static_cast<CubemapFace>(face));
        if (pixels.empty()) continue;  // a face never written is black
        for (int i = 0; i < size * size; ++i) {
            const float u = static_cast<float>(i % size) / static_cast<float>(size);
            const float v = static_cast<float>(i / size) / static_cast<float>(size);
            // The solid angle is measured around the texel's centre: take the direction there.
            const Vector3 d = DirectionFromCubemapTexel(face, u + texel / 2, v + texel / 2);
            // Takes the texel's corner, not its centre: DifferentialSolidAngle adds the half texel
            // itself.
            const double w = DifferentialSolidAngle(size, u, v);
            for (int k = 0; k < 9; ++k) acc.Add(k, pixels[static_cast<std::size_t>(i)], w * SphericalHarmonicsBasis::Eval[static_cast<std::size_t>(k)](d));
        }
    }
    acc.AddTo(output, 1.0);
    return true;
}

// Draws a new set of directions for each coefficient, so a call takes up to 9 * sample_count
// random directions and moves the shared random sequence on by as many. The result varies with
// that sequence.
bool SphericalHarmonics::CPU_Project_MonteCarlo_9Coeff(const Cubemap* input, std::vector<Vector4>& output, int sample_count) {
    if (!CheckOutput(output) || !CheckInput(input)) return false;
    if (sample_count <= 0) {
        Debug::LogWarning("sample_count must be above 0");
        return false;
    }
    const int size = input->height();
    const std::size_t texels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    Accumulator acc;
    for (int k = 0; k < 9; ++k) {
        for (int s = 0; s < sample_count; ++s) {
            const Vector3 d = engine::Random::onUnitSphere();
            const std::vector<engine::Color>& pixels = input->FacePixels(static_cast<CubemapFace>(FindFace(d)));
            // A face without the expected pixels counts as black: the sample adds nothing but
            // stays in the divisor below. The test also keeps the index inside the vector.
            if (pixels.size() != texels) continue;
            const auto index = static_cast<std::size_t>(GetTexelIndexFromDirection(d, size));
            acc.Add(k, pixels[index], SphericalHarmonicsBasis::Eval[static_cast<std::size_t>(k)](d));
        }
    }
    // Added to the output like the uniform road, scaled by the sphere's area per sample.
    acc.AddTo(output, 4.0 * kPi / sample_count);
    return true;
}

// Looks up the shader and its ten kernels before creating a buffer or texture, so the early
// returns have nothing to release.
bool SphericalHarmonics::GPU_Project_Uniform_9Coeff(const Cubemap* input, std::vector<Vector4>& output) {
    if (!CheckOutput(output) || !CheckInput(input)) return false;
    auto* shader = engine::Resources::Load<ComputeShader>(kReduceShaderPath);
    if (!shader) {
        Debug::LogFormat(LogType::Warning, "SphericalHarmonics: compute shader {0} is missing", kReduceShaderPath);
        return false;
    }
    int shKernels[9];
    for (int i = 0; i < 9; ++i) {
        shKernels[i] = shader->FindKernel("sh_" + std::to_string(i));
        if (shKernels[i] < 0) {
            Debug::LogFormat(LogType::Warning, "SphericalHarmonics: compute shader {0} has no kernel sh_{1}", kReduceShaderPath, i);
            return false;
        }
    }
    const int reduce = shader->FindKernel("Reduce");
    if (reduce < 0) {
        Debug::LogFormat(LogType::Warning, "SphericalHarmonics: compute shader {0} has no kernel Reduce", kReduceShaderPath);
        return false;
    }

    const int n = input->width();
    // Groups of 8 texels per side, rounded up so that a partial group is covered: 128 gives 16,
    // 100 gives 13.
    const int c = (n + 7) / 8;
    auto coefficients = ComputeBuffer::Create(9, 16);
    // Two buffers because a Reduce pass reads one and writes the other. The first pass has the
    // largest result, c * c entries for each of six faces, so the later ones fit too.
    std::shared_ptr<ComputeBuffer> work[2] = {ComputeBuffer::Create(c * c * 6, 16), ComputeBuffer::Create(c * c * 6, 16)};

    engine::render::RenderTextureDescriptor desc;
    desc.width = n;
    desc.height = n;
    desc.dimension = engine::render::TextureDimension::Tex2DArray;
    desc.volumeDepth = 6;
    desc.colorFormat = ConvertRenderFormat(input->format());
    desc.depthBufferBits = 0;
    desc.useMipMap = false;
    desc.msaaSamples = 1;
    desc.sRGB = true;
    desc.enableRandomWrite = false;
    auto* faces = engine::Object::Create<RenderTexture>(desc);
    faces->Create();
    // The kernels get the cube as an array texture, with face number equal to slice number.
    for (int face = 0; face < 6; ++face) Graphics::CopyTexture(input, face, 0, faces, face, 0);

    // The sizes are set again for each coefficient because the Reduce loop overwrites input_size
    // and ceiled_size. row_size and face_size keep the values of the first pass throughout.
    for (int i = 0; i < 9; ++i) {
        const int kernel = shKernels[i];
        shader->SetInt("coeff", i);
        shader->SetInt("ceiled_size", c);
        shader->SetInt("input_size", n);
        shader->SetInt("row_size", c);
        shader->SetInt("face_size", c * c);
        shader->SetTexture(kernel, "input_data", faces);
        shader->SetBuffer(kernel, "output_buffer", work[0]);
        shader->SetBuffer(kernel, "coefficients", coefficients);
        shader->Dispatch(kernel, c, c, 1);

        int s = c;
        int current = 0;
        // Each pass divides the side by 8, rounding up, until one group is left: for n = 128, c is
        // 16 and the sides go 16, 2, 1 in two passes. For n up to 8, c is already 1 and no Reduce
        // pass runs. input_size must be set before s shrinks, since it describes the buffer being
        // read.
        while (s > 1) {
            shader->SetInt("input_size", s);
            s = (s + 7) / 8;
            shader->SetInt("ceiled_size", s);
            shader->SetBuffer(reduce, "coefficients", coefficients);
            shader->SetBuffer(reduce, "input_buffer", work[current]);
            shader->SetBuffer(reduce, "output_buffer", work[1 - current]);
            shader->Dispatch(reduce, s, s, 1);
            current = 1 - current;
        }
    }

    // Replaces the vectors, unlike the processor projections, which add. The data has to be read
    // before the buffer is released.
    output = coefficients->GetData<Vector4>();
    coefficients->Release();
    work[0]->Release();
    work[1]->Release();
    engine::Object::DestroyImmediate(faces);
    return true;
}

bool SphericalHarmonics::GPU_Project_MonteCarlo_9Coeff(const Cubemap*, std::vector<Vector4>&) { return false; }

// The three cases have different names in the two enumerations, so the lookup by equal name below
// them would not pair them. ConvertRenderFormat holds the same three pairs the other way round;
// keep both in step.
TextureFormat SphericalHarmonics::ConvertFormat(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32: return TextureFormat::RGBA32;
        case RenderTextureFormat::ARGBHalf: return TextureFormat::RGBAHalf;
        case RenderTextureFormat::ARGBFloat: return TextureFormat::RGBAFloat;
        default: break;
    }
    if (auto same = engine::render::TextureFormatFromName(engine::render::RenderTextureFormatName(format))) return *same;
    Debug::LogFormat(LogType::Warning, "SphericalHarmonics: render texture format {0} has no texture format; RGBA32 is used",
                     engine::render::RenderTextureFormatName(format));
    return TextureFormat::RGBA32;
}

RenderTextureFormat SphericalHarmonics::ConvertRenderFormat(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32: return RenderTextureFormat::ARGB32;
        case TextureFormat::RGBAHalf: return RenderTextureFormat::ARGBHalf;
        case TextureFormat::RGBAFloat: return RenderTextureFormat::ARGBFloat;
        default: break;
    }
    if (auto same = engine::render::RenderTextureFormatFromName(engine::render::TextureFormatName(format))) return *same;
    Debug::LogFormat(LogType::Warning, "SphericalHarmonics: texture format {0} has no render texture format; ARGB32 is used",
                     engine::render::TextureFormatName(format));
    return RenderTextureFormat::ARGB32;
}

// Copies face by face through a temporary 2D texture, as ReadPixels reads from the active render
// target. The new cube is left to the caller to destroy; the temporary is destroyed here.
Cubemap* SphericalHarmonics::RenderTextureToCubemap(RenderTexture* input) {
    if (!input) {
        Debug::LogWarning("SphericalHarmonics: no input render texture");
        return nullptr;
    }
    if (input->dimension() != engine::render::TextureDimension::Cube) {
        Debug::LogWarning("Input render texture dimension must be cube");
        return nullptr;
    }
    if (input->width() != input->height()) {
        Debug::LogWarning("Input render texture must be square");
        return nullptr;
    }
    const int size = input->width();
    const TextureFormat format = ConvertFormat(input->format());
    auto* cube = engine::Object::Create<Cubemap>(size, format, false);
    auto* temp = engine::Object::Create<engine::render::Texture2D>(size, size, format, false);
    // The loop changes the active target, so target, slice and mip level are noted first and put
    // back after it.
    RenderTexture* previous = RenderTexture::active();
    const int previousElement = RenderTexture::activeElement();
    const int previousMip = RenderTexture::activeMipLevel();
    for (int face = 0; face < 6; ++face) {
        Graphics::SetRenderTarget(input, 0, static_cast<CubemapFace>(face));
        temp->ReadPixels(engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), 0, 0);
        cube->SetPixels(temp->GetPixels(), static_cast<CubemapFace>(face));
    }
    cube->Apply();
    if (previous)
        Graphics::SetRenderTarget(previous, previousMip, static_cast<CubemapFace>(std::clamp(previousElement, 0, 5)), previousElement);
    else
        Graphics::SetRenderTarget(nullptr);
    engine::Object::DestroyImmediate(temp);
    return cube;
}

Vector4 LightProbeUtility::SHCoefficients::Get(int id) const {
    switch (id) {
        case 0: return SHAr;
        case 1: return SHAg;
        case 2: return SHAb;
        case 3: return SHBr;
        case 4: return SHBg;
        case 5: return SHBb;
        case 6: return SHC;
        default: return {0, 0, 0, 0};
    }
}

// Regroups the basis polynomials by the term a shader multiplies: the A vectors hold x, y, z and
// the constant, the B vectors xy, yz, zz and xz, and SHC holds xx - yy for the three channels.
// Coefficient 6 stands for 3zz - 1, so it is split: three times it goes to zz and its -1 to the
// constant. With coefficient 0 = 1 and 6 = 0.2, the constant is 0.8 and zz gets 0.6; at z = 1 both
// forms give 1.4.
LightProbeUtility::SHCoefficients LightProbeUtility::GetCoefficients(const engine::render::SphericalHarmonicsL2& sh) {
    auto a = [&](int c) { return Vector4(sh(c, 3), sh(c, 1), sh(c, 2), sh(c, 0) - sh(c, 6)); };
    auto b = [&](int c) { return Vector4(sh(c, 4), sh(c, 5), 3.0f * sh(c, 6), sh(c, 7)); };
    return {a(0), a(1), a(2), b(0), b(1), b(2), Vector4(sh(0, 8), sh(1, 8), sh(2, 8), 1.0f)};
}

void LightProbeUtility::SetCoefficients(const Vector3& position, engine::render::MaterialPropertyBlock& properties) {
    engine::render::SphericalHarmonicsL2 sh;
    engine::render::LightProbes::GetInterpolatedProbe(position, nullptr, sh);
    const SHCoefficients packed = GetCoefficients(sh);
    // One index picks both name and vector, so kAmbientSHNames has to list the names in the order
    // of Get.
    for (int i = 0; i < 7; ++i) properties.SetVector(engine::render::kAmbientSHNames[i], packed.Get(i));
}

// Same packing as SetCoefficients, but written to the material itself; a null material is ignored.
void LightProbeUtility::SetSHCoefficients(const Vector3& position, engine::render::Material* material) {
    if (!material) return;
    engine::render::SphericalHarmonicsL2 sh;
    engine::render::LightProbes::GetInterpolatedProbe(position, nullptr, sh);
    const SHCoefficients packed = GetCoefficients(sh);
    for (int i = 0; i < 7; ++i) material->SetVector(engine::render::kAmbientSHNames[i], packed.Get(i));
}

void MaterialUtility::SetKeyword(engine::render::Material* material, const std::string& keyWord, bool toggle) {
    if (!material) return;
    if (toggle)
        material->EnableKeyword(keyWord);
    else
        material->DisableKeyword(keyWord);
}

}  // namespace VorelRP
