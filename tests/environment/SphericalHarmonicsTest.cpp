/*
 * Projects cubemaps onto nine spherical-harmonic coefficients by three roads, a uniform CPU sum,
 * random CPU samples and compute dispatches, and compares the results with known integrals or with
 * each other. Cubes are painted from a function of direction, which makes the expected integrals
 * simple. The GPU road runs C++ kernels registered here; they must be registered and their shader
 * loaded before a projection, and both are taken down after the test. Further tests cover the
 * mapping between directions and texels, conversion of render textures and formats, and packing of
 * light probes into shader vectors.
 */
#include <cmath>
#include <functional>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/LightProbes.h"
#include "environment/lighting/SphericalHarmonics.h"
#include "EnvironmentTestSupport.h"

namespace environment_test {
namespace {

using VorelRP::LightProbeUtility;
using VorelRP::SphericalHarmonics;
using VorelRP::SphericalHarmonicsBasis;

constexpr float kPi = 3.1415927f;

// The CPU roads add to their output, so it has to start at zero; nine is the size they accept.
std::vector<Vector4> Zeros() { return std::vector<Vector4>(9, Vector4(0, 0, 0, 0)); }

// The compute shader the GPU road loads, as its kernels would run: groups of 8 x 8 threads,
// each sh_ group sums its texels per face, each Reduce group sums 8 x 8 of the last results,
// and the group that leaves one value per face writes the coefficient.
void RegisterReduceKernels() {
    const std::string path = SphericalHarmonics::kReduceShaderPath;
    // Adds up the six face sums and stores them in the slot named by "coeff". The kernels copy
    // this lambda because they run after this function has returned, when a captured reference
    // would dangle.
    auto writeCoefficient = [](const ComputeKernelContext& k, const Vector4 (&faces)[6]) {
        Vector4 total(0, 0, 0, 0);
        for (const Vector4& f : faces) total = total + f;
        k.GetBuffer("coefficients")->SetElement(k.GetInt("coeff"), total);
    };
    // One kernel per coefficient; i picks both the kernel's name and the basis function it weights
    // the texels with.
    for (int i = 0; i < 9; ++i)
        ComputeShader::RegisterKernel(path, "sh_" + std::to_string(i), [i, writeCoefficient](const ComputeKernelContext& k) {
            auto* input = dynamic_cast<RenderTexture*>(k.GetTexture("input_data"));
            ComputeBuffer* out = k.GetBuffer("output_buffer");
            // Results are stored face by face, one value per group. Reduce reads them at f * s * s
            // + y * s + x, so row_size and face_size have to match that layout: for 128 texels a
            // side, 16 groups per row and 256 per face.
            const int n = k.GetInt("input_size"), row = k.GetInt("row_size"), faceSize = k.GetInt("face_size");
            Vector4 faces[6] = {};
            for (int f = 0; f < 6; ++f) {
                const std::vector<Color>& pixels = input->ElementPixels(f);
                for (int ty = 0; ty < 8; ++ty)
                    for (int tx = 0; tx < 8; ++tx) {
                        const int x = k.groupX * 8 + tx, y = k.groupY * 8 + ty;
                        // A group always runs 8 x 8 threads, even where the face is smaller. With
                        // 4 texels a side, 48 of the 64 threads fall outside and must not index
                        // the pixels.
                        if (x >= n || y >= n) continue;
                        // u and v are the texel's corner, which DifferentialSolidAngle expects,
                        // while the direction goes through its centre. With n = 8 the first texel
                        // has u = 0 and its centre at 0.0625.
                        const float u = float(x) / float(n), v = float(y) / float(n), half = 0.5f / float(n);
                        const Vector3 d = SphericalHarmonics::DirectionFromCubemapTexel(f, u + half, v + half);
                        const float w = SphericalHarmonics::DifferentialSolidAngle(n, u, v) * SphericalHarmonicsBasis::Eval[std::size_t(i)](d);
                        faces[f] = faces[f] + static_cast<Vector4>(pixels[std::size_t(y * n + x)]) * w;
                    }
                out->SetElement(f * faceSize + k.groupY * row + k.groupX, faces[f]);
            }
            // One group per face means these sums are already complete and no Reduce pass follows,
            // so this kernel has to write the coefficient itself.
            if (k.GetInt("ceiled_size") == 1) writeCoefficient(k, faces);
        });
    ComputeShader::RegisterKernel(path, "Reduce", [writeCoefficient](const ComputeKernelContext& k) {
        ComputeBuffer* in = k.GetBuffer("input_buffer");
        ComputeBuffer* out = k.GetBuffer("output_buffer");
        // s is the number of earlier results along a face's side, next the number left after this
        // pass. Starting from 128 texels, the sides go 16, 2, 1.
        const int s = k.GetInt("input_size"), next = k.GetInt("ceiled_size");
        Vector4 faces[6] = {};
        for (int f = 0; f < 6; ++f) {
            for (int ty = 0; ty < 8; ++ty)
                for (int tx = 0; tx < 8; ++tx) {
                    const int x = k.groupX * 8 + tx, y = k.groupY * 8 + ty;
                    Vector4 value;
                    // The bounds test keeps a thread out of the neighbouring row. With s = 2, x =
                    // 2 and y = 0 would read index 2, which is the first value of row 1, and that
                    // value would be counted twice.
                    if (x < s && y < s && in->GetElement(f * s * s + y * s + x, value)) faces[f] = faces[f] + value;
                }
            out->SetElement(f * next * next + k.groupY * next + k.groupX, faces[f]);
        }
        // The last pass leaves one value per face; earlier passes must not write the coefficient,
        // as their group holds just a part of the sum.
        if (next == 1) writeCoefficient(k, faces);
    });
}

class SphericalHarmonicsTest : public EnvFixture {
protected:
    ~SphericalHarmonicsTest() override {
        // Tests that never load the shader leave m_Shader unset, hence the check. Both the loaded
        // asset and the registered kernels have to go, because the refusal test expects the shader
        // to be missing when it starts.
        if (engine::Resources::IsLoaded(m_Shader.Get())) engine::Resources::UnloadAsset(m_Shader.Get());
        ComputeShader::UnregisterShader(SphericalHarmonics::kReduceShaderPath);
        ComputeShader::ClearDispatches();
        LightProbes::Clear();
    }
    // Registers the kernels before loading: with nothing registered under the path, the GPU road
    // reports the shader as missing. The reference is kept in the fixture so the destructor can
    // unload it.
    void UseKernels() {
        RegisterReduceKernels();
        m_Shader = engine::Resources::Load<ComputeShader>(SphericalHarmonics::kReduceShaderPath);
    }
    // Every texel of every face coloured by the direction through its centre.
    Cubemap* Cube(int size, const std::function<Color(const Vector3&)>& colour) {
        // Float texels keep the colours free of 8-bit rounding, which would be coarse beside
        // tolerances of 1e-4.
        auto* cube = Own(Object::Create<Cubemap>(size, TextureFormat::RGBAFloat, false));
        for (int f = 0; f < 6; ++f) {
            std::vector<Color> pixels;
            for (int i = 0; i < size * size; ++i) {
                // Texels run row by row: the remainder is the column, the integer quotient the
                // row, and 0.5 moves to the centre. At size 4, i = 6 is column 2 of row 1, so u =
                // 0.625 and v = 0.375.
                const float u = (float(i % size) + 0.5f) / float(size), v = (float(i / size) + 0.5f) / float(size);
                pixels.push_back(colour(SphericalHarmonics::DirectionFromCubemapTexel(f, u, v)));
            }
            // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does
            // not compile in a function that returns a pointer.
            EXPECT_TRUE(cube->SetPixels(pixels, static_cast<CubemapFace>(f)));
        }
        return cube;
    }
    // Shifts each component from -1..1 to 0..1, so no colour is negative: the direction (1, 0, 0)
    // becomes (1, 0.5, 0.5). Alpha stays 1.
    static Color Linear(const Vector3& d) { return {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y, 0.5f + 0.5f * d.z, 1}; }

    ObjRef<ComputeShader> m_Shader;
};

TEST_F(SphericalHarmonicsTest, BasisAndFaceArithmeticHoldTheirValues) {
    // Y6 follows 0.31539157 · (3z² - 1) for unit directions: twice the constant along z, and its
    // negative along x.
    EXPECT_FLOAT_EQ(SphericalHarmonicsBasis::Y6(Vector3(0, 0, 1)), 0.63078314f);
    EXPECT_FLOAT_EQ(SphericalHarmonicsBasis::Y6(Vector3(1, 0, 0)), -0.31539157f);
    EXPECT_FLOAT_EQ(SphericalHarmonicsBasis::Eval[8](Vector3(1, 0, 0)), 0.54627424f);

    struct FaceCase {
        Vector3 dir;
        int face;
    };
    // The component with the largest absolute value picks the face and its sign picks the side,
    // whatever the length. On a tie x goes before y and y before z: (1, 1, 0) gives face 0 and (0,
    // 1, 1) gives face 2.
    for (const FaceCase& c : {FaceCase{{1, 1, 0}, 0}, FaceCase{{0, 1, 1}, 2}, FaceCase{{0, 0, -2}, 5}, FaceCase{{-3, 1, 1}, 1},
                              FaceCase{{0.1f, -2, 0.5f}, 3}})
        EXPECT_EQ(SphericalHarmonics::FindFace(c.dir), c.face) << c.dir.x << "," << c.dir.y << "," << c.dir.z;

    EXPECT_TRUE(Near(Vector4(SphericalHarmonics::DirectionFromCubemapTexel(0, 0.5f, 0.5f).x, SphericalHarmonics::DirectionFromCubemapTexel(0, 0.5f, 0.5f).y,
                             SphericalHarmonics::DirectionFromCubemapTexel(0, 0.5f, 0.5f).z, 0),
                     Vector4(1, 0, 0, 0)));
    // Faces are numbered 0 to 5; 6 is out of range and yields the zero vector.
    EXPECT_EQ(SphericalHarmonics::DirectionFromCubemapTexel(6, 0.5f, 0.5f), Vector3(0, 0, 0));
    // The middle of the face has u = v = 0.5, which at size 4 is column 2 of row 2: 2 * 4 + 2 =
    // 10.
    EXPECT_EQ(SphericalHarmonics::GetTexelIndexFromDirection(Vector3(1, 0, 0), 4), 10);

    // Zero, non-finite and edge directions stay inside the face.
    struct IndexCase {
        Vector3 dir;
        int size;
        int index;
    };
    // (1, -1, -1) reaches u = v = 1, which would be column 4 of row 4; held to 3, that gives 3 * 4
    // + 3 = 15. Zero, NaN and infinite directions have no usable u and v and give index 0, as does
    // a face of size 0.
    for (const IndexCase& c : {IndexCase{{0, 0, 0}, 4, 0}, IndexCase{{NAN, 1, 0}, 4, 0}, IndexCase{{INFINITY, 0, 0}, 4, 0},
                               IndexCase{{1, -1, -1}, 4, 15}, IndexCase{{1, 1, 1}, 4, 0}, IndexCase{{1, 0, 0}, 0, 0}})
        EXPECT_EQ(SphericalHarmonics::GetTexelIndexFromDirection(c.dir, c.size), c.index) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
}

TEST_F(SphericalHarmonicsTest, TexelCentresMapBackToTheirFaceAndIndex) {
    const int size = 8;
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < size * size; ++i) {
            // Centres lie half a texel from the nearest border, so small rounding in the direction
            // and back cannot tip them into another texel or face.
            const float u = (float(i % size) + 0.5f) / size, v = (float(i / size) + 0.5f) / size;
            const Vector3 d = SphericalHarmonics::DirectionFromCubemapTexel(f, u, v);
            ASSERT_EQ(SphericalHarmonics::FindFace(d), f) << "face " << f << " texel " << i;
            ASSERT_EQ(SphericalHarmonics::GetTexelIndexFromDirection(d, size), i) << "face " << f << " texel " << i;
        }
    // The texels' solid angles cover the sphere.
    double total = 0;
    // By symmetry one face is enough: it covers 4π / 6, about 2.094, and six of them make the
    // whole sphere. The corner of each texel is passed, as in the sh_ kernels.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) total += SphericalHarmonics::DifferentialSolidAngle(size, float(x) / size, float(y) / size);
    EXPECT_NEAR(total * 6, 4 * kPi, 1e-4);
}

TEST_F(SphericalHarmonicsTest, ConstantCubeProjectsOnlyOntoTheFirstCoefficient) {
    const Color colour{0.25f, 0.5f, 1.0f, 1.0f};
    Cubemap* cube = Cube(32, [&](const Vector3&) { return colour; });
    std::vector<Vector4> out = Zeros();
    ASSERT_TRUE(SphericalHarmonics::CPU_Project_Uniform_9Coeff(cube, out));
    // The first basis function is the constant 0.2820948, so its integral over the sphere is 4π
    // times that, about 3.545, times the colour. The other eight functions integrate to zero,
    // which leaves nothing of a constant colour in them.
    const float scale = 4 * kPi * 0.2820948f;
    for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(out[0][ch], scale * colour[ch], 1e-4f * scale * colour[ch]) << ch;
    for (int k = 1; k < 9; ++k)
        for (int ch = 0; ch < 4; ++ch) EXPECT_LT(std::fabs(out[std::size_t(k)][ch]), 1e-4f) << k << "/" << ch;

    // The output is added to.
    ASSERT_TRUE(SphericalHarmonics::CPU_Project_Uniform_9Coeff(cube, out));
    EXPECT_NEAR(out[0].x, 2 * scale * colour.r, 2e-4f * scale);
}

TEST_F(SphericalHarmonicsTest, LinearCubeGivesTheBandOneIntegrals) {
    std::vector<Vector4> out = Zeros();
    ASSERT_TRUE(SphericalHarmonics::CPU_Project_Uniform_9Coeff(Cube(32, Linear), out));
    // ∫ (0.5 + 0.5 x) · 0.48860252 x dω = 0.5 · 0.48860252 · 4π / 3, and so on per axis.
    const float band1 = 0.5f * 0.48860252f * 4 * kPi / 3;
    // band1 is about 1.023. The constant 0.5 in the colour drops out because x, y and z each
    // cancel over the sphere, and 4π / 3 is the integral of the squared component.
    EXPECT_NEAR(out[3].x, band1, 1e-3f);  // red follows x
    EXPECT_NEAR(out[1].y, band1, 1e-3f);  // green follows y
    EXPECT_NEAR(out[2].z, band1, 1e-3f);  // blue follows z
    // Red varies with x alone, while this coefficient's basis function follows y, so the product
    // cancels between opposite sides; the next two hold for the same reason.
    EXPECT_NEAR(out[1].x, 0, 1e-4f);
    EXPECT_NEAR(out[2].x, 0, 1e-4f);
    EXPECT_NEAR(out[3].y, 0, 1e-4f);
}

TEST_F(SphericalHarmonicsTest, SeededMonteCarloComesCloseToTheUniformRoad) {
    Cubemap* cube = Cube(32, Linear);
    std::vector<Vector4> uniform = Zeros(), random = Zeros();
    ASSERT_TRUE(SphericalHarmonics::CPU_Project_Uniform_9Coeff(cube, uniform));
    // A fixed seed gives the same directions on each run, so the comparison cannot fail by chance
    // now and then.
    engine::Random::InitState(12345);
    // The error shrinks with the square root of the sample count. For alpha, which is 1, evenly
    // spread directions give about 4π · 0.282 / 1000 ≈ 0.0035 for coefficients above the first,
    // well under the 0.03 allowed.
    ASSERT_TRUE(SphericalHarmonics::CPU_Project_MonteCarlo_9Coeff(cube, random, 1000000));
    for (int k = 0; k < 9; ++k)
        for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(random[std::size_t(k)][ch], uniform[std::size_t(k)][ch], 0.03f) << k << "/" << ch;
}

TEST_F(SphericalHarmonicsTest, GpuRoadEqualsTheCpuRoad) {
    UseKernels();
    // 128 texels need two reductions, 128 to 16 to 2 to 1, and the last works on a group that is
    // mostly empty, so the kernels' bounds tests are exercised too.
    Cubemap* cube = Cube(128, Linear);
    std::vector<Vector4> cpu = Zeros();
    ASSERT_TRUE(SphericalHarmonics::CPU_Project_Uniform_9Coeff(cube, cpu));
    std::vector<Vector4> gpu(9, Vector4(7, 7, 7, 7));  // overwritten, not added to
    ComputeShader::ClearDispatches();
    ASSERT_TRUE(SphericalHarmonics::GPU_Project_Uniform_9Coeff(cube, gpu));
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Near(gpu[std::size_t(k)], cpu[std::size_t(k)], 1e-4f)) << k;

    const auto dispatches = ComputeShader::dispatchesThisFrame();
    // Nine coefficients with three dispatches each: one sh_ pass and two reductions.
    ASSERT_EQ(dispatches.size(), 27u);
    for (int i = 0; i < 9; ++i) {
        // The dispatches of one coefficient stand together, so d points at its group of three.
        // Their group counts are the sides of the results: 16, then 2, then 1.
        const ComputeDispatch* d = &dispatches[std::size_t(i * 3)];
        EXPECT_EQ(d[0].kernel, "sh_" + std::to_string(i));
        EXPECT_EQ((std::array<int, 3>{d[0].x, d[0].y, d[0].z}), (std::array<int, 3>{16, 16, 1}));
        EXPECT_EQ(d[1].kernel, "Reduce");
        EXPECT_EQ((std::array<int, 3>{d[1].x, d[1].y, d[1].z}), (std::array<int, 3>{2, 2, 1}));
        EXPECT_EQ((std::array<int, 3>{d[2].x, d[2].y, d[2].z}), (std::array<int, 3>{1, 1, 1}));
    }

    // A cube of one group per face needs no reduction.
    Cubemap* small = Cube(8, Linear);
    // The GPU output needs nine elements but not the zeros, since that road overwrites it.
    std::vector<Vector4> smallCpu = Zeros(), smallGpu = Zeros();
    ASSERT_TRUE(SphericalHarmonics::CPU_Project_Uniform_9Coeff(small, smallCpu));
    ASSERT_TRUE(SphericalHarmonics::GPU_Project_Uniform_9Coeff(small, smallGpu));
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Near(smallGpu[std::size_t(k)], smallCpu[std::size_t(k)], 1e-4f)) << k;
}

TEST_F(SphericalHarmonicsTest, RefusedProjectionsWarnAndLeaveTheOutput) {
    Cubemap* cube = Cube(4, Linear);
    auto* empty = Own(Object::Create<Cubemap>(0, TextureFormat::RGBAFloat, false));
    // Distinct nonzero values, so that a refused call which cleared or partly wrote the output
    // would show.
    const std::vector<Vector4> marked(9, Vector4(1, 2, 3, 4));
    using Road = std::function<bool(const Cubemap*, std::vector<Vector4>&)>;
    // These wrappers give the roads one signature for the table; the random one has its sample
    // count fixed at 10, so the zero count needs a wrapper of its own.
    const Road uniform = [](const Cubemap* c, std::vector<Vector4>& o) { return SphericalHarmonics::CPU_Project_Uniform_9Coeff(c, o); };
    const Road random = [](const Cubemap* c, std::vector<Vector4>& o) { return SphericalHarmonics::CPU_Project_MonteCarlo_9Coeff(c, o, 10); };
    const Road gpu = [](const Cubemap* c, std::vector<Vector4>& o) { return SphericalHarmonics::GPU_Project_Uniform_9Coeff(c, o); };
    struct Case {
        const char* what;
        Road road;
        const Cubemap* input;
        std::size_t outputSize;
        // Null where a row checks the refusal and the untouched output but no message.
        const char* warning;
    };
    // The row without a compute shader relies on this test not having called UseKernels.
    const Case cases[] = {
        {"uniform, 8 outputs", uniform, cube, 8, "output size must be 9 for 9 coefficients"},
        {"random, 8 outputs", random, cube, 8, "output size must be 9 for 9 coefficients"},
        {"uniform, no input", uniform, nullptr, 9, "missing or empty"},
        {"random, empty input", random, empty, 9, "missing or empty"},
        {"gpu, no input", gpu, nullptr, 9, "missing or empty"},
        {"random, no samples", [](const Cubemap* c, std::vector<Vector4>& o) { return SphericalHarmonics::CPU_Project_MonteCarlo_9Coeff(c, o, 0); },
         cube, 9, "sample_count must be above 0"},
        {"gpu, no compute shader", gpu, cube, 9, "compute shader Shaders/Reduce_Uniform is missing"},
        {"gpu monte carlo", [](const Cubemap* c, std::vector<Vector4>& o) { return SphericalHarmonics::GPU_Project_MonteCarlo_9Coeff(c, o); },
         cube, 9, nullptr},
    };
    for (const Case& c : cases) {
        // Several rows wait for the same text, so a message left by an earlier row would let a
        // later one pass.
        m_Player.log().Clear();
        std::vector<Vector4> out(marked.begin(), marked.begin() + std::ptrdiff_t(c.outputSize));
        const std::vector<Vector4> before = out;
        EXPECT_FALSE(c.road(c.input, out)) << c.what;
        EXPECT_EQ(out, before) << c.what;
        if (c.warning) {
            EXPECT_TRUE(m_Player.log().Contains(c.warning)) << c.what;
        }
    }

    // A shader without one of the kernels dispatches nothing.
    ComputeShader::RegisterKernel(SphericalHarmonics::kReduceShaderPath, "Reduce", [](const ComputeKernelContext&) {});
    // With just Reduce registered the shader loads, but sh_0 is not found. The kernel is looked up
    // before the first dispatch, so nothing has run by the time the call is refused.
    m_Shader = engine::Resources::Load<ComputeShader>(SphericalHarmonics::kReduceShaderPath);
    ComputeShader::ClearDispatches();
    std::vector<Vector4> out = marked;
    EXPECT_FALSE(SphericalHarmonics::GPU_Project_Uniform_9Coeff(cube, out));
    EXPECT_EQ(out, marked);
    EXPECT_TRUE(m_Player.log().Contains("has no kernel sh_0"));
    EXPECT_TRUE(ComputeShader::dispatchesThisFrame().empty());
}

TEST_F(SphericalHarmonicsTest, CubeRenderTextureRoundTripsIntoACubemap) {
    RenderTextureDescriptor desc;
    desc.width = desc.height = 4;
    desc.dimension = TextureDimension::Cube;
    desc.colorFormat = RenderTextureFormat::ARGBHalf;
    auto* rt = Own(Object::Create<RenderTexture>(desc));
    for (int f = 0; f < 6; ++f) {
        std::vector<Color> pixels;
        // Red tells the face and green the texel, so swapped faces or a flipped row would show in
        // the comparison.
        for (int i = 0; i < 16; ++i) pixels.push_back({float(f) / 6, float(i) / 16, 0.5f, 1});
        ASSERT_TRUE(rt->SetElementPixels(f, pixels));
    }
    auto* other = Own(Object::Create<RenderTexture>(RenderTextureDescriptor{2, 2}));
    // Another target is active on entry, so the check further down can tell whether the conversion
    // puts the active target back.
    Graphics::SetRenderTarget(other);

    Cubemap* cube = Own(SphericalHarmonics::RenderTextureToCubemap(rt));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->format(), TextureFormat::RGBAHalf);
    EXPECT_EQ(cube->width(), 4);
    // One apply for the whole cube, not one per face.
    EXPECT_EQ(cube->applyCount(), 1);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(cube->GetPixels(static_cast<CubemapFace>(f)), rt->ElementPixels(f)) << f;
    EXPECT_EQ(RenderTexture::active(), other);

    // And back: the faces copied into an array's slices, as the GPU road does.
    RenderTextureDescriptor arrayDesc{4, 4};
    arrayDesc.dimension = TextureDimension::Tex2DArray;
    arrayDesc.volumeDepth = 6;
    auto* slices = Own(Object::Create<RenderTexture>(arrayDesc));
    // Face f goes to slice f, at mip 0 on both sides; the array's depth of 6 gives each face its
    // slice.
    for (int f = 0; f < 6; ++f) ASSERT_TRUE(Graphics::CopyTexture(cube, f, 0, slices, f, 0));
    for (int f = 0; f < 6; ++f) EXPECT_EQ(slices->ElementPixels(f), rt->ElementPixels(f)) << f;

    struct Refused {
        RenderTextureDescriptor desc;
        const char* warning;
    };
    RenderTextureDescriptor flat{4, 4};
    RenderTextureDescriptor tall{4, 8};
    tall.dimension = TextureDimension::Cube;
    // Each input breaks one rule: flat is square but not a cube, tall is a cube texture of 4 by 8.
    // Both give null and a warning.
    for (const Refused& r : {Refused{flat, "Input render texture dimension must be cube"}, Refused{tall, "Input render texture must be square"}}) {
        auto* input = Own(Object::Create<RenderTexture>(r.desc));
        EXPECT_EQ(SphericalHarmonics::RenderTextureToCubemap(input), nullptr);
        EXPECT_TRUE(m_Player.log().Contains(r.warning));
    }
}

TEST_F(SphericalHarmonicsTest, FormatsMapByNameWithTheArgbExceptions) {
    struct ToTexture {
        RenderTextureFormat from;
        TextureFormat to;
    };
    // The ARGB render formats turn into RGBA texture formats, while R8 and RFloat keep their
    // names. Depth has no counterpart and falls back to RGBA32 with a warning.
    for (const ToTexture& c : {ToTexture{RenderTextureFormat::ARGB32, TextureFormat::RGBA32}, ToTexture{RenderTextureFormat::ARGBHalf, TextureFormat::RGBAHalf},
                               ToTexture{RenderTextureFormat::ARGBFloat, TextureFormat::RGBAFloat}, ToTexture{RenderTextureFormat::R8, TextureFormat::R8},
                               ToTexture{RenderTextureFormat::RFloat, TextureFormat::RFloat}, ToTexture{RenderTextureFormat::Depth, TextureFormat::RGBA32}})
        EXPECT_EQ(SphericalHarmonics::ConvertFormat(c.from), c.to) << RenderTextureFormatName(c.from);
    EXPECT_TRUE(m_Player.log().Contains("render texture format Depth has no texture format"));

    struct ToRender {
        TextureFormat from;
        RenderTextureFormat to;
    };
    // The way back is not one to one: RGBA32 and ARGB32 both become ARGB32, so an ARGB32 texture
    // format sent there and back ends as RGBA32.
    for (const ToRender& c : {ToRender{TextureFormat::RGBA32, RenderTextureFormat::ARGB32}, ToRender{TextureFormat::RGBAHalf, RenderTextureFormat::ARGBHalf},
                              ToRender{TextureFormat::RGBAFloat, RenderTextureFormat::ARGBFloat}, ToRender{TextureFormat::ARGB32, RenderTextureFormat::ARGB32},
                              ToRender{TextureFormat::RGB565, RenderTextureFormat::RGB565}})
        EXPECT_EQ(SphericalHarmonics::ConvertRenderFormat(c.from), c.to) << TextureFormatName(c.from);
}

TEST_F(SphericalHarmonicsTest, ProbesArePackedIntoTheSevenAmbientVectors) {
    SphericalHarmonicsL2 sh;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 9; ++k) sh(c, k) = float(100 * c + k);
    // Each value tells its channel and index, so 105 is green's coefficient 5. The first three
    // vectors hold coefficients 3, 1, 2 and 0 minus 6, for green 100 - 106 = -6. The next three
    // hold 4, 5, three times 6, and 7, for green 3 * 106 = 318. The last gathers coefficient 8 of
    // the three channels, with 1 in w.
    const LightProbeUtility::SHCoefficients packed = LightProbeUtility::GetCoefficients(sh);
    const Vector4 expected[7] = {{3, 1, 2, -6}, {103, 101, 102, -6}, {203, 201, 202, -6}, {4, 5, 18, 7},
                                 {104, 105, 318, 107}, {204, 205, 618, 207}, {8, 108, 208, 1}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(packed.Get(i), expected[i]) << i;
    // Indices outside 0 to 6 give a zero vector on either side.
    EXPECT_EQ(packed.Get(7), Vector4(0, 0, 0, 0));
    EXPECT_EQ(packed.Get(-1), Vector4(0, 0, 0, 0));

    // No probes: the ambient probe.
    RenderSettings::set_ambientProbe(sh);
    auto* material = Own(Object::Create<Material>());
    LightProbeUtility::SetSHCoefficients(Vector3(5, 0, 0), material);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(material->GetVector(kAmbientSHNames[i]), expected[i]) << kAmbientSHNames[i];

    // Two probes: exact at one, the inverse-squared-distance blend between them.
    SphericalHarmonicsL2 a, b;
    a(0, 0) = 1;
    b(0, 0) = 3;
    ASSERT_TRUE(LightProbes::Set({Vector3(0, 0, 0), Vector3(4, 0, 0)}, {a, b}));
    MaterialPropertyBlock block;
    LightProbeUtility::SetCoefficients(Vector3(4, 0, 0), block);
    // At a probe's own position the inverse squared distance would divide by zero; the result
    // there is that probe alone. Coefficient 0 lands in w.
    EXPECT_EQ(block.GetVector("engine_SHAr"), Vector4(0, 0, 0, 3));
    LightProbeUtility::SetCoefficients(Vector3(1, 0, 0), block);  // weights 1 and 1/9
    // The probes are 1 and 3 units away, so the blend is (1 + 3/9) / (1 + 1/9) = 1.2.
    EXPECT_NEAR(block.GetVector("engine_SHAr").w, (1.0f + 3.0f / 9) / (1.0f + 1.0f / 9), 1e-6f);
    // One position without coefficients is refused; the two lists must have the same length.
    EXPECT_FALSE(LightProbes::Set({Vector3(0, 0, 0)}, {}));
}

TEST_F(SphericalHarmonicsTest, SetKeywordSwitchesTheMaterialKeyword) {
    auto* material = Own(Object::Create<Material>());
    VorelRP::MaterialUtility::SetKeyword(material, "_SH_ON", true);
    EXPECT_TRUE(material->IsKeywordEnabled("_SH_ON"));
    VorelRP::MaterialUtility::SetKeyword(material, "_SH_ON", false);
    EXPECT_FALSE(material->IsKeywordEnabled("_SH_ON"));
    // A null material is accepted; reaching the end without a crash is the check.
    VorelRP::MaterialUtility::SetKeyword(nullptr, "_SH_ON", true);
}

}  // namespace
}  // namespace environment_test
