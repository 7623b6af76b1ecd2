/*
 * Checks how render textures store, read back and copy pixels per element (a cube face or an array
 * slice), and how compute kernels are dispatched and recorded. Pixel data comes from Ramp, whose
 * colours reveal which element and which pixel they came from. Refused calls are checked through
 * the player's log, which is cleared where an older message could match. The active render target,
 * the registered kernels and the dispatch list are static, so the fixture resets them after each
 * test.
 */
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/record/RenderRecord.h"
#include "RenderTestSupport.h"

namespace render_test {
namespace {

// Red carries the base and green the pixel index, so Ramp(4, 3)[2] is {3, 2, 0, 1}. A pixel from
// the wrong element or position therefore compares unequal.
std::vector<Color> Ramp(int count, float base) {
    std::vector<Color> out;
    for (int i = 0; i < count; ++i) out.push_back({base, float(i), 0, 1});
    return out;
}

class RenderTextureTest : public RenderFixture {
protected:
    ~RenderTextureTest() override {
        // The target is unbound before the base destructor destroys the textures it might point
        // to.
        Graphics::SetRenderTarget(nullptr);
        for (const char* path : {"Shaders/Test", "Shaders/Other"}) {
            // Load gives null for a path the test never registered, so the null check lets tests
            // without shaders share this cleanup. The asset is unloaded while its kernels are
            // still registered.
            if (auto* shader = engine::Resources::Load<ComputeShader>(path)) engine::Resources::UnloadAsset(shader);
            ComputeShader::UnregisterShader(path);
        }
        ComputeShader::ClearDispatches();
    }
    RenderTexture* MakeRT(int w, int h, TextureDimension dim = TextureDimension::Tex2D, int slices = 1) {
        RenderTextureDescriptor d{w, h};
        d.dimension = dim;
        d.volumeDepth = slices;
        // The texture is owned by the fixture, so callers must not destroy it themselves.
        return Own(Object::Create<RenderTexture>(d));
    }
};

TEST_F(RenderTextureTest, ElementsFollowTheDimension) {
    EXPECT_EQ(MakeRT(4, 4)->elementCount(), 1);
    EXPECT_EQ(MakeRT(4, 4, TextureDimension::Cube)->elementCount(), 6);
    EXPECT_EQ(MakeRT(4, 4, TextureDimension::Tex2DArray, 3)->elementCount(), 3);
    // Width, height and slice count are each raised to at least 1, whether they come in as zero or
    // negative.
    RenderTexture* tiny = MakeRT(0, -2, TextureDimension::Tex2DArray, 0);
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    EXPECT_EQ(tiny->elementCount(), 1);

    RenderTexture* rt = MakeRT(2, 2, TextureDimension::Cube);
    // There is no pixel storage before Create and none after Release, and reading then gives an
    // empty vector instead of black pixels.
    EXPECT_TRUE(rt->ElementPixels(0).empty());
    ASSERT_TRUE(rt->Create());
    // Face 5 is the last one, and a fresh 2 x 2 face holds four transparent black pixels.
    EXPECT_EQ(rt->ElementPixels(5), std::vector<Color>(4, Color{0, 0, 0, 0}));
    // Both writes are refused: element 6 is one past the last face, and three colours do not fill
    // four pixels.
    EXPECT_FALSE(rt->SetElementPixels(6, Ramp(4, 0)));
    EXPECT_FALSE(rt->SetElementPixels(0, Ramp(3, 0)));
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_TRUE(rt->ElementPixels(0).empty());
}

TEST_F(RenderTextureTest, ReadPixelsReadsTheActiveFaceAndLeavesWhatFallsOutside) {
    RenderTexture* cube = MakeRT(2, 2, TextureDimension::Cube);
    // Each face gets its own index as red, so whatever is read back names the face it came from.
    for (int f = 0; f < 6; ++f) ASSERT_TRUE(cube->SetElementPixels(f, Ramp(4, float(f))));
    // NegativeY is the fourth face, element 3, which is why Ramp(4, 3) is expected below.
    Graphics::SetRenderTarget(cube, 0, CubemapFace::NegativeY);
    EXPECT_EQ(RenderTexture::active(), cube);
    EXPECT_EQ(RenderTexture::activeElement(), 3);

    auto* tex = Own(Object::Create<Texture2D>(2, 2, TextureFormat::RGBAFloat, false));
    tex->ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(tex->GetPixels(), Ramp(4, 3));

    // Shifted by one: the last column of the source falls outside the destination.
    auto* shifted = Own(Object::Create<Texture2D>(2, 2, TextureFormat::RGBAFloat, false));
    // Source column 0 lands in destination column 1. Source pixel 0 goes to index 1 and source
    // pixel 2 to index 3, so their greens are 0 and 2, while index 0 is never written.
    shifted->ReadPixels(Rect(0, 0, 2, 2), 1, 0);
    const std::vector<Color> got = shifted->GetPixels();
    EXPECT_EQ(got[1], (Color{3, 0, 0, 1}));
    EXPECT_EQ(got[3], (Color{3, 2, 0, 1}));
    EXPECT_EQ(got[0], (Color{0, 0, 0, 0}));
    EXPECT_TRUE(m_Player.log().Contains("outside a texture"));

    // A mip level the texture lacks is refused; the face picked before stays.
    Graphics::SetRenderTarget(cube, 1, CubemapFace::PositiveX);
    EXPECT_EQ(RenderTexture::activeElement(), 3);
    EXPECT_TRUE(m_Player.log().Contains("has no mip level 1"));

    // Slices of an array.
    RenderTexture* array = MakeRT(2, 2, TextureDimension::Tex2DArray, 2);
    ASSERT_TRUE(array->SetElementPixels(1, Ramp(4, 9)));
    // For an array the last argument picks the element. The face stays at PositiveX.
    Graphics::SetRenderTarget(array, 0, CubemapFace::PositiveX, 1);
    tex->ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(tex->GetPixels(), Ramp(4, 9));
    Graphics::SetRenderTarget(array, 0, CubemapFace::PositiveX, 2);
    EXPECT_TRUE(m_Player.log().Contains("has no slice 2"));

    // The back buffer holds no pixels; a destroyed target reads as the back buffer.
    Graphics::SetRenderTarget(nullptr);
    // Earlier reads have already logged, so the log is emptied to make sure the next message
    // belongs to this read.
    m_Player.log().Clear();
    tex->ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    // A read that cannot run leaves the texture as it was, here with the slice read before.
    EXPECT_EQ(tex->GetPixels(), Ramp(4, 9));
    EXPECT_TRUE(m_Player.log().Contains("no render texture is active"));
    // This texture is not passed to Own because the test destroys it while it is still bound.
    RenderTexture* gone = Object::Create<RenderTexture>(RenderTextureDescriptor{2, 2});
    Graphics::SetRenderTarget(gone);
    Object::DestroyImmediate(gone);
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(RenderTextureTest, CopyTextureMovesOneElementOfTheSameSize) {
    auto* cube = Own(Object::Create<Cubemap>(2, TextureFormat::RGBAFloat, false));
    // PositiveZ is face 4, the source element named in the copy below.
    ASSERT_TRUE(cube->SetPixels(Ramp(4, 5), CubemapFace::PositiveZ));
    RenderTexture* array = MakeRT(2, 2, TextureDimension::Tex2DArray, 6);
    ASSERT_TRUE(Graphics::CopyTexture(cube, 4, 0, array, 2, 0));
    EXPECT_EQ(array->ElementPixels(2), Ramp(4, 5));
    // A face never written copies as black.
    ASSERT_TRUE(Graphics::CopyTexture(cube, 0, 0, array, 0, 0));
    EXPECT_EQ(array->ElementPixels(0), std::vector<Color>(4, Color{0, 0, 0, 0}));

    auto* wide = Own(Object::Create<Texture2D>(4, 2, TextureFormat::RGBAFloat, false));
    // No pixels are ever set here, so the copy is refused. The cube differs: one of its faces was
    // written, and its unwritten faces then copy as black.
    auto* unread = Own(Object::Create<Texture2D>(2, 2, TextureFormat::RGBAFloat, false));
    struct Case {
        const char* what;
        const Texture* source;
        int sourceElement, sourceMip;
        Texture* destination;
        int destinationElement;
        const char* log;
    };
    // Each row breaks one condition and names a fragment of the message it should produce. Apart
    // from that the arguments are in range, so the fragment shows which check refused the copy.
    const Case cases[] = {
        {"sizes differ", wide, 0, 0, array, 0, "differ in size"},
        {"a second level", cube, 0, 1, array, 0, "only mip level 0"},
        {"no seventh face", cube, 6, 0, array, 0, "no readable element 6"},
        {"no slice 6", cube, 0, 0, array, 6, "has no element 6"},
        {"no pixels", unread, 0, 0, array, 0, "no readable element 0"},
        {"no source", nullptr, 0, 0, array, 0, "no source or destination"},
    };
    for (const Case& c : cases) {
        // Clearing per row keeps a message from an earlier row from satisfying this one.
        m_Player.log().Clear();
        EXPECT_FALSE(Graphics::CopyTexture(c.source, c.sourceElement, c.sourceMip, c.destination, c.destinationElement, 0)) << c.what;
        EXPECT_TRUE(m_Player.log().Contains(c.log)) << c.what;
    }
    EXPECT_EQ(array->ElementPixels(2), Ramp(4, 5));
}

TEST_F(RenderTextureTest, ComputeKernelsRunPerGroupAndAreRecorded) {
    // The path has no shader until a kernel is registered under it.
    EXPECT_EQ(engine::Resources::Load<ComputeShader>("Shaders/Test"), nullptr);
    std::vector<std::array<int, 3>> groups;
    ComputeShader::RegisterKernel("Shaders/Test", "Fill", [&](const ComputeKernelContext& k) {
        groups.push_back({k.groupX, k.groupY, k.groupZ});
        // Groups are numbered row by row. In a 3 x 2 dispatch, group (2, 1) writes index 1 * 3 + 2
        // = 5 with the value 100 + 20 + 1 = 121.
        k.GetBuffer("out")->SetElement(k.groupY * k.groupsX + k.groupX, k.GetInt("base") + k.groupX * 10 + k.groupY);
    });
    ComputeShader::RegisterKernel("Shaders/Test", "Throw", [](const ComputeKernelContext&) { throw std::runtime_error("bad group"); });
    auto* shader = engine::Resources::Load<ComputeShader>("Shaders/Test");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->name(), "Test");
    // Kernel indices follow the order of registration, and an unknown name gives -1.
    EXPECT_EQ(shader->FindKernel("Fill"), 0);
    EXPECT_EQ(shader->FindKernel("Throw"), 1);
    EXPECT_EQ(shader->FindKernel("Missing"), -1);

    // Six elements of four bytes each: one int for each group of the 3 x 2 x 1 dispatch.
    auto buffer = ComputeBuffer::Create(6, 4);
    shader->SetInt("base", 100);
    shader->SetBuffer(0, "out", buffer);
    shader->Dispatch(0, 3, 2, 1);
    EXPECT_EQ(groups.size(), 6u);
    EXPECT_EQ(buffer->GetData<int>(), (std::vector<int>{100, 110, 120, 101, 111, 121}));

    struct Refused {
        int kernel, x, y, z;
        const char* log;
    };
    // The rows cover an index below and one past the two kernels, a group count of zero, and a
    // count above the allowed maximum.
    for (const Refused& r : {Refused{-1, 1, 1, 1, "no kernel -1"}, Refused{2, 1, 1, 1, "no kernel 2"}, Refused{0, 0, 1, 1, "0 x 1 x 1"},
                             Refused{0, 1, 70000, 1, "1 x 70000 x 1"}}) {
        m_Player.log().Clear();
        shader->Dispatch(r.kernel, r.x, r.y, r.z);
        EXPECT_TRUE(m_Player.log().Contains(r.log)) << r.log;
    }
    // Still six, so no refused dispatch of kernel 0 ran a group.
    EXPECT_EQ(groups.size(), 6u);
    shader->Dispatch(1, 4, 4, 1);
    // The exception is caught inside the dispatch and logged with the kernel's name, so it does
    // not reach the caller.
    EXPECT_TRUE(m_Player.log().Contains("kernel Throw failed: bad group"));

    const nlohmann::json line = RenderRecord::FrameLine();
    ASSERT_TRUE(line.contains("dispatches"));
    // The failing kernel is recorded as well as Fill, but the four refused dispatches are not.
    EXPECT_EQ(line["dispatches"].size(), 2u);
    EXPECT_EQ(line["dispatches"][0], (nlohmann::json{{"shader", "Test"}, {"kernel", "Fill"}, {"groups", {3, 2, 1}}}));
    // Dispatches belong to one frame. After a step the key is left out altogether instead of
    // holding an empty list.
    Step();
    EXPECT_FALSE(RenderRecord::FrameLine().contains("dispatches"));
}

}  // namespace
}  // namespace render_test
