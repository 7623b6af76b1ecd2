/*
 * Checks cropping, base64 conversion, file loading and the cache functions against small textures
 * built in the tests, first in C++ and then through Lua. The fixture records the engine objects it
 * is given and destroys them when a test ends. Refusals are tried before success in the base64 and
 * file tests, so a target that should stay null is still null when checked. The script test
 * registers the bindings before applying them to its environment, then compares script results
 * with direct C++ calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/render/ImageFixtures.h"
#include "engine/ui/Image.h"
#include "lua/loader/Base64.h"
#include "startup/images/CachedTextureWebRequest.h"
#include "startup/images/Images_lua.h"
#include "startup/images/NativeTextureUtility.h"
#include "support/TestPlayer.h"

namespace {

using engine::Color32;
using engine::render::Texture2D;
using NativeTexturePicker::NativeTextureUtility;

class ImageUtilityTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the recorded objects go while m_Player
    // still exists. An object must be recorded once only, or it would be destroyed twice.
    ~ImageUtilityTest() override {
        for (engine::Object* o : m_Owned) engine::Object::DestroyImmediate(o);
    }
    template <typename T>
    T* Own(T* object) {
        // Null passes through unrecorded, so a call that may fail can be wrapped in Own and
        // asserted on afterwards.
        if (object) m_Owned.push_back(object);
        return object;
    }
    // One pixel high with only red varying, so a blend along x can be read from a single channel.
    Texture2D* Row(std::vector<std::uint8_t> reds) {
        auto* t = Own(engine::Object::Create<Texture2D>(static_cast<int>(reds.size()), 1));
        std::vector<Color32> px;
        for (std::uint8_t r : reds) px.emplace_back(r, 0, 0, 255);
        EXPECT_TRUE(t->SetPixels32(px));
        return t;
    }
    testing_support::TestPlayer m_Player;
    std::vector<engine::Object*> m_Owned;
};

TEST_F(ImageUtilityTest, CropSamplesTheRectBilinearly) {
    Texture2D* source = Row({0, 40, 80, 120});
    // Here x is the pixel index. For width 3 and x = 1, u = (1 + 2/3) / 4 = 0.4167, which is texel
    // position 0.4167 * 4 - 0.5 = 1.167, so red is 40 + 0.167 * 40 = 46.7, rounded to 47.
    struct Case {
        engine::Vector2 size;
        std::vector<std::uint8_t> reds;
    } cases[] = {
        // u = (1 + 2x/w) / 4; texel centres at half pixels: hand-computed blends of neighbours.
        {{2, 1}, {20, 60}},
        {{3, 1}, {20, 47, 73}},
    };
    for (const Case& c : cases) {
        // The rect starts at texel 1, yet pixel 0 is 20, halfway between 0 and 40: sampling
        // reaches the neighbour outside the rect.
        Texture2D* out = Own(NativeTextureUtility::Crop(source, engine::Rect(1, 0, 2, 1), c.size));
        ASSERT_NE(out, nullptr);
        // The width must match before the loop below indexes px by the expected count.
        ASSERT_EQ(out->width(), static_cast<int>(c.reds.size()));
        EXPECT_EQ(out->format(), engine::render::TextureFormat::RGBA32);
        EXPECT_EQ(out->mipmapCount(), 1);
        const std::vector<Color32> px = out->GetPixels32();
        for (std::size_t i = 0; i < c.reds.size(); ++i) EXPECT_EQ(px[i].r, c.reds[i]) << "pixel " << i;
    }
}

TEST_F(ImageUtilityTest, CropRefusesBadSizesAndSourcesWithoutPixels) {
    Texture2D* source = Row({1, 2});
    Texture2D* blank = Own(engine::Object::Create<Texture2D>(2, 2));
    // The blank texture never had SetPixels32 called and counts as having no pixels. Its case and
    // the null one use a valid size, so only the source can be the cause.
    struct Case {
        Texture2D* source;
        engine::Vector2 size;
        const char* log;
    } cases[] = {
        {source, {0, 4}, "outside"},
        {source, {-3, 4}, "outside"},
        {source, {4097, 1}, "outside"},
        {blank, {2, 2}, "no pixels"},
        {nullptr, {2, 2}, "no pixels"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeTextureUtility::Crop(c.source, engine::Rect(0, 0, 1, 1), c.size), nullptr);
        EXPECT_TRUE(m_Player.log().Contains(c.log)) << c.log;
    }
}

TEST_F(ImageUtilityTest, Base64RoundTripAndRefusals) {
    Texture2D* source = Own(engine::Object::Create<Texture2D>(3, 2));
    ASSERT_TRUE(source->SetPixels32(imagefixtures::Gradient(3, 2)));
    const std::string text = NativeTextureUtility::ToBase64String(source);
    ASSERT_FALSE(text.empty());

    auto* go = engine::GameObject::Create("Raw");
    auto* raw = go->AddComponent<engine::ui::RawImage>();
    EXPECT_FALSE(NativeTextureUtility::LoadImageFromBase64(raw, ""));
    EXPECT_FALSE(NativeTextureUtility::LoadImageFromBase64(raw, "not base64 at all!"));
    // This is valid base64, but the decoded bytes are no picture.
    EXPECT_FALSE(NativeTextureUtility::LoadImageFromBase64(raw, CV::Lua::Base64Encode("plain words")));
    EXPECT_EQ(raw->texture(), nullptr);

    ASSERT_TRUE(NativeTextureUtility::LoadImageFromBase64(raw, text));
    // The fixture destroys the loaded texture later, after the game object showing it is gone.
    auto* loaded = Own(dynamic_cast<Texture2D*>(raw->texture()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPixels32(), imagefixtures::Gradient(3, 2));
    engine::Object::DestroyImmediate(go);
}

TEST_F(ImageUtilityTest, LoadTextureFromFileNeedsAPicture) {
    const auto dir = engine::Application::persistentDataPath();
    const std::string png = [] {
        auto b = imagefixtures::Png(4, 4);
        // The length is passed explicitly because PNG data contains zero bytes, which would
        // otherwise end the string early.
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }();
    m_Player.WritePersistent("ok.png", png);
    m_Player.WritePersistent("bad.png", "text");
    Texture2D* texture = nullptr;
    EXPECT_FALSE(NativeTextureUtility::LoadTextureFromFile((dir / "none.png").string(), texture));
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(NativeTextureUtility::LoadTextureFromFile((dir / "bad.png").string(), texture));
    EXPECT_EQ(texture, nullptr);
    ASSERT_TRUE(NativeTextureUtility::LoadTextureFromFile((dir / "ok.png").string(), texture));
    // Ownership is taken only after the load succeeded; until then the out parameter is null.
    Own(texture);
    EXPECT_EQ(texture->width(), 4);
}

TEST_F(ImageUtilityTest, ScriptsReachTheCachesAndUtilities) {
    CV::RegisterImagesLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    const std::string url = "https://pictures.invalid/a.png";
    auto eval = [&](const std::string& chunk) { return env.DoString(chunk, "probe")[0].As<std::string>(); };
    EXPECT_EQ(eval("return NativeTexturePicker.CachedTextureWebRequest.GetHash('" + url + "')"),
              NativeTexturePicker::CachedTextureWebRequest::GetHash(url).ToString());
    EXPECT_EQ(eval("return NativeTexturePicker.CachedTextureWebRequest.GetCachePath('" + url + "')"),
              NativeTexturePicker::CachedTextureWebRequest::GetCachePath(url).string());
    // A refused address calls back with none; an error in the callback is logged, not raised.
    EXPECT_EQ(eval(R"(
        local got = "not called"
        NativeTexturePicker.CachedTextureWebRequest.GetTexture("file:///etc/passwd", function(t) got = tostring(t) end)
        NativeTexturePicker.CachedTextureWebRequest.GetTexture("ftp://x/y", function(t) error("boom") end)
        return got)"),
              "nil");
    EXPECT_TRUE(m_Player.log().Contains("boom"));
    EXPECT_EQ(eval(R"(return tostring(NativeTexturePicker.NativeTextureUtility.LoadImageFromBase64(nil, "")))"), "false");
    // The C++ out parameter becomes a second Lua return value, nil on failure, so the joined text
    // is "falsenil".
    EXPECT_EQ(eval(R"(
        local ok, t = NativeTexturePicker.NativeTextureUtility.LoadTextureFromFile("/nonexistent/x.png")
        return tostring(ok) .. tostring(t))"),
              "falsenil");
    NativeTexturePicker::CachedTextureWebRequest::Reset();
}

}  // namespace
