// The asset helpers on bindings (textures into raw images, skeleton data into skeleton
// graphics, animations with completion callbacks) and the per-object Lua behaviour.
#include "BindingTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/render/ImageConversion.h"
#include "engine/ui/Texture2D.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/core/Messages.h"
#include "luabind/binding/LuaBehaviour.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingExtensions.h"

namespace {

using namespace binding_testing;
using CV::Lua::LuaBinding;
using engine::GameObject;

// The tests depend on the order and the lengths: idle is listed first and so becomes the starting
// animation, and attack at 0.25 s can end four times within one second of stepping.
const char* kSkeleton = R"({"$type": "engine.skeleton.SkeletonDataAsset", "m_Skins": ["default", "gold"], "m_DefaultSkin": "default",
    "m_Animations": [{"name": "idle", "duration": 0.5}, {"name": "attack", "duration": 0.25}]})";

// A 3 x 2 picture, opaque only in its bottom-left pixel.
std::string RealPng() {
    // 3 x 2 gives six pixels in rows of three, so index 0 is (0, 0) and index 5 is (2, 1).
    std::vector<engine::Color32> px(6, engine::Color32(0, 0, 0, 0));
    px[0] = engine::Color32(255, 0, 0, 255);
    const std::vector<std::uint8_t> png = engine::render::ImageConversion::EncodePNG(3, 2, px);
    // The length is passed along because PNG data contains zero bytes, and a string built from the
    // pointer alone would stop at the first.
    return {reinterpret_cast<const char*>(png.data()), png.size()};
}

// Inside a template "$ref" points at the object or component with that "$id": Pic's injections
// image and skel are the RawImage 5 and the SkeletonGraphic 6. notskel is valid JSON without
// skeleton fields, so it gets past the loading and fails only as a skeleton. No asset is called
// 'missing', which the failure test relies on.
std::vector<Asset> Assets() {
    return {
        {"Pic", "template", R"({"name": "Pic", "components": [{"$type": "CV.Lua.LuaBinding", "m_LuaScriptPath": "ui.Quiet",
            "m_Injections": {"objectInjections": [{"m_Name": "image", "m_Value": {"$ref": 5}}, {"m_Name": "skel", "m_Value": {"$ref": 6}}]}}],
          "children": [{"name": "Image", "components": [{"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.RawImage", "$id": 5}]},
                       {"name": "Skel", "components": [{"$type": "engine.ui.RectTransform"},
                                                       {"$type": "engine.skeleton.SkeletonGraphic", "$id": 6}]}]})"},
        {"Behave", "template", R"({"name": "Behave", "components": [{"$type": "CV.Lua.LuaBehaviour",
            "m_LuaScript": "function awake() log('awake', self.name, target.name) end function start() log('start') end function update() updates = (updates or 0) + 1 end function ondestroy() log('ondestroy') end function OnPing() log('ping') end function OnBroken() error('broken handler') end",
            "m_Injections": [{"name": "target", "value": {"$ref": 7}}]}], "children": [{"name": "Aim", "$id": 7}]})"},
        {"tex1", "texture", startup_testing::FakePng(4, 2)},
        {"tex2", "texture", startup_testing::FakePng(8, 8)},
        {"tex3", "texture", RealPng()},
        {"hero", "json", kSkeleton},
        {"notskel", "json", R"({"a": 1})"},
    };
}

// Keeps one Pic instance with its binding, image and skeleton graphic. Tests act through Lua on
// the global pic and check the result on the C++ side.
class BindingExtensionsTest : public BindingFixture {
protected:
    BindingExtensionsTest() {
        // ui.Quiet has no hooks, so Calls() holds only what the tests and the Behave chunk log,
        // and can be compared as a whole.
        Boot("", {{"ui.Quiet", "local Q = {} Q.__index = Q return Q"}});
        StartContent(Assets());
        auto handle = engine::content::Content::InstantiateAsync("Pic");
        // EXPECT and not ASSERT, as gtest's fatal assertions return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(Step([&] { return handle.IsDone(); }));
        m_Pic = handle.Result().Get();
        m_Binding = m_Pic->GetComponent<LuaBinding>();
        // The child indices follow the template: 0 is Image, 1 is Skel. Reordering the children
        // there breaks these two lines.
        m_Image = m_Pic->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::RawImage>();
        m_Skel = m_Pic->transform()->GetChild(1)->gameObject()->GetComponent<engine::skeleton::SkeletonGraphic>();
        // pic is the binding's instance table: pic.image and pic.skel are its injections, and
        // pic.__binding leads back to the component.
        m_System->global().Set("pic", m_Binding->Table());
    }

    // References held on the asset besides the one this probe takes.
    template <typename T = engine::content::TextureAsset>
    int Refs(const std::string& key) {
        // The probe loads the asset itself, so its own reference is subtracted: a count of 1 means
        // nobody else holds it and gives 0. The count is read before Release, and the release
        // leaves the next probe an unchanged number. T has to fit the asset, hence DataAsset for
        // the JSON ones.
        auto handle = engine::content::Content::LoadAssetAsync<T>(key);
        EXPECT_TRUE(Step([&] { return handle.IsDone(); }));
        int refs = handle.ReferenceCount() - 1;
        handle.Release();
        return refs;
    }
    // Looks for a part of the log, so "loaded" matches success and failure alike and the caller
    // checks the outcome afterwards. Earlier calls match too: without ClearCalls a second wait
    // would end at once.
    bool WaitForCall(const std::string& part) {
        return Step([&] { return Calls().find(part) != std::string::npos; });
    }

    GameObject* m_Pic = nullptr;
    LuaBinding* m_Binding = nullptr;
    engine::ui::RawImage* m_Image = nullptr;
    engine::skeleton::SkeletonGraphic* m_Skel = nullptr;
};

TEST_F(BindingExtensionsTest, TexturesLoadIntoTheImageAndReplaceTheRecordedOne) {
    Run("pic.__binding:LoadAssetAsync(pic.image, 'tex1', true, false, function(ok) log('loaded', ok) end)");
    ASSERT_TRUE(WaitForCall("loaded"));
    EXPECT_EQ(Calls(), "loaded true");
    ASSERT_NE(m_Image->texture(), nullptr);
    EXPECT_EQ(m_Image->texture()->width(), 4);
    // The third argument is true in this load, and the rect takes the texture's 4 x 2 size.
    EXPECT_EQ(m_Image->rectTransform()->sizeDelta(), engine::Vector2(4, 2));
    EXPECT_EQ(Refs("tex1"), 1);

    ClearCalls();
    Run("pic.__binding:LoadAssetAsync(pic.image, 'tex2', false, false, function(ok) log('loaded', ok) end)");
    ASSERT_TRUE(WaitForCall("loaded"));
    EXPECT_EQ(m_Image->texture()->width(), 8);
    EXPECT_EQ(Refs("tex1"), 0);  // the previous texture went back
    EXPECT_EQ(Refs("tex2"), 1);
    // One dependency after two loads: the record for the image was replaced. Had it been added,
    // tex1 would stay referenced until the binding dies.
    EXPECT_EQ(m_Binding->dependencyCount(), 1u);
}

TEST_F(BindingExtensionsTest, ContentTexturesCarryTheirDecodedPixels) {
    Run("pic.__binding:LoadAssetAsync(pic.image, 'tex3', true, false, function(ok) log('loaded', ok) end)");
    ASSERT_TRUE(WaitForCall("loaded"));
    // The image hands out the base Texture, and pixels can be read only through Texture2D.
    auto* texture = dynamic_cast<engine::ui::Texture2D*>(m_Image->texture());
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->isReadable());
    EXPECT_EQ(texture->width(), 3);
    // (0, 0) is the bottom-left pixel, the only opaque one. (2, 1) is the opposite corner, so a
    // picture flipped either way fails here.
    EXPECT_EQ(engine::Color32(texture->GetPixel(0, 0)), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel(2, 1).a, 0.0f);
}

TEST_F(BindingExtensionsTest, AFailedTextureLoadKeepsTheTextureAndSaysSo) {
    // A texture has to be in place first, otherwise keeping the old one could not be told from
    // leaving the image empty.
    ASSERT_TRUE(Eval<bool>("pic.__binding:LoadAsset(pic.image, 'tex2', false)"));
    engine::ui::Texture* kept = m_Image->texture();
    ASSERT_NE(kept, nullptr);
    Run("pic.__binding:LoadAssetAsync(pic.image, 'missing', true, false, function(ok) log('loaded', ok) end)");
    ASSERT_TRUE(WaitForCall("loaded"));
    EXPECT_EQ(Calls(), "loaded false");
    EXPECT_EQ(m_Image->texture(), kept);
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Error,
                                        "LuaBinding: texture missing could not be loaded: No location found for key 'missing' of type "
                                        "engine.content.TextureAsset."));
    // The synchronous load reports the same failure by its return value and also leaves the image
    // as it was.
    EXPECT_FALSE(Eval<bool>("pic.__binding:LoadAsset(pic.image, 'missing', false)"));
    EXPECT_EQ(m_Image->texture(), kept);
    // Still exactly one: neither failed load gave tex2 back or took it a second time.
    EXPECT_EQ(Refs("tex2"), 1);
}

TEST_F(BindingExtensionsTest, DestroyingTheBindingReleasesItsAssets) {
    ASSERT_TRUE(Eval<bool>("pic.__binding:LoadAsset(pic.image, 'tex1', false)"));
    // The callback may be nil, so the test waits on the graphic itself instead of on a logged
    // call.
    Run("pic.__binding:LoadSkelAsync(pic.skel, 'hero', false, nil)");
    ASSERT_TRUE(Step([&] { return m_Skel->IsValid(); }));
    EXPECT_EQ(Refs("tex1"), 1);
    EXPECT_EQ(Refs<engine::content::DataAsset>("hero"), 1);
    // Destroy takes effect in the frame loop, so the references are counted only after a step.
    engine::Object::Destroy(m_Pic);
    m_Player.Step();
    EXPECT_EQ(Refs("tex1"), 0);
    EXPECT_EQ(Refs<engine::content::DataAsset>("hero"), 0);
}

TEST_F(BindingExtensionsTest, SkeletonDataBuildsTheGraphicWithItsDefaultSkinAndFirstAnimation) {
    Run("pic.__binding:LoadSkelAsync(pic.skel, 'hero', true, function(ok) log('skel', ok) end)");
    // Checked before a frame is stepped, so the graphic is hidden inside the call itself and not
    // when the data arrives.
    EXPECT_FALSE(m_Skel->gameObject()->activeSelf());  // reset hides it while loading
    ASSERT_TRUE(WaitForCall("skel"));
    EXPECT_EQ(Calls(), "skel true");
    EXPECT_TRUE(m_Skel->gameObject()->activeSelf());
    ASSERT_TRUE(m_Skel->IsValid());
    // The skin comes from m_DefaultSkin, and the animation idle is the first in the list, as the
    // call names neither.
    EXPECT_EQ(m_Skel->skeleton()->skin(), "default");
    EXPECT_EQ(m_Skel->skeleton()->worldUpdates(), 1);
    EXPECT_EQ(m_Skel->animationState()->GetCurrent(0)->animationName(), "idle");
    EXPECT_GE(m_Skel->meshRebuilds(), 1);

    ClearCalls();
    // The JSON itself exists and parses. The load fails because no skeleton can be made from it,
    // and the callback still runs, with false.
    Run("pic.__binding:LoadSkelAsync(pic.skel, 'notskel', false, function(ok) log('skel', ok) end)");
    ASSERT_TRUE(WaitForCall("skel"));
    EXPECT_EQ(Calls(), "skel false");
    EXPECT_TRUE(m_Player.log().Contains("skeleton data notskel could not be loaded"));
}

TEST_F(BindingExtensionsTest, AnAnimationCallbackRunsOnceForItsOwnAnimation) {
    Run("pic.__binding:LoadSkelAsync(pic.skel, 'hero', false, nil)");
    ASSERT_TRUE(Step([&] { return m_Skel->IsValid(); }));
    ClearCalls();
    // Looping: four ends in a second, one call.
    Run("pic.__binding:SetSkelAnimation(pic.skel, 'attack', 0, true, function() log('done attack') end)");
    m_Player.Step(60);
    EXPECT_EQ(Calls(), "done attack");
    // A later animation on the same state does not call it again.
    Run("pic.__binding:SetSkelAnimation(pic.skel, 'idle', 0, false, nil)");
    m_Player.Step(60);
    EXPECT_EQ(Calls(), "done attack");
    // Replaced before it completed: its callback never runs.
    ClearCalls();
    // No frame runs between the two calls, so attack is replaced before it has played. The 60
    // steps that follow would have been enough for its 0.25 s, which makes its silence meaningful.
    Run("pic.__binding:SetSkelAnimation(pic.skel, 'attack', 0, false, function() log('replaced') end)");
    Run("pic.__binding:SetSkelAnimation(pic.skel, 'idle', 0, false, function() log('done idle') end)");
    m_Player.Step(60);
    EXPECT_EQ(Calls(), "done idle");
    Run("pic.__binding:SetSkelAnimation(pic.skel, 'nope', 0, false, function() log('never') end)");
    EXPECT_TRUE(m_Player.log().Contains("Animation not found: nope"));
}

TEST_F(BindingExtensionsTest, LuaBehaviourRunsItsChunkInItsOwnTable) {
    auto handle = engine::content::Content::InstantiateAsync("Behave");
    ASSERT_TRUE(Step([&] { return handle.IsDone(); }));
    GameObject* go = handle.Result().Get();
    auto* behaviour = go->GetComponent<CV::Lua::LuaBehaviour>();
    m_Player.Step(3);
    // awake already sees self and the injected target, so both are put into the table before the
    // chunk's functions are called.
    EXPECT_EQ(Calls(), "awake Behave Aim,start");
    // The chunk assigns updates without local. The counter lands in the behaviour's own table, and
    // the next check finds no global of that name.
    EXPECT_GE(behaviour->table().Get<int>("updates"), 3);
    EXPECT_TRUE(Eval<bool>("updates == nil"));  // globals untouched
    engine::Object::Destroy(go);
    m_Player.Step();
    EXPECT_EQ(Calls(), "awake Behave Aim,start,ondestroy");
}

// Named messages run the chunk's own function of that name; a global of the name does not
// answer, and a failing handler is logged.
TEST_F(BindingExtensionsTest, LuaBehaviourAnswersMessagesWithItsOwnFunctions) {
    auto handle = engine::content::Content::InstantiateAsync("Behave");
    ASSERT_TRUE(Step([&] { return handle.IsDone(); }));
    GameObject* go = handle.Result().Get();
    m_Player.Step();
    // Defined by a chunk of the global environment. The behaviour's chunk can use globals such as
    // log, but message lookup must not fall through to them, and the built-in print is tried for
    // the same reason.
    Run("function OnGlobalOnly() log('global') end");
    EXPECT_TRUE(engine::SendMessage(*go, "OnPing"));
    EXPECT_FALSE(engine::SendMessage(*go, "OnGlobalOnly", engine::SendMessageOptions::DontRequireReceiver));
    EXPECT_FALSE(engine::SendMessage(*go, "print", engine::SendMessageOptions::DontRequireReceiver));
    // Sent with the default options, so the missing receiver is logged. The two sends above pass
    // DontRequireReceiver.
    EXPECT_FALSE(engine::SendMessage(*go, "OnNobody"));
    EXPECT_TRUE(m_Player.log().Contains("SendMessage OnNobody has no receiver on Behave"));
    // True although the handler raises: the result tells that a receiver was found, not that it
    // succeeded.
    EXPECT_TRUE(engine::SendMessage(*go, "OnBroken"));
    EXPECT_TRUE(m_Player.log().Contains("broken handler"));
    EXPECT_EQ(Calls(), "awake Behave Aim,start,ping");
    engine::Object::Destroy(go);
    m_Player.Step();
}

TEST(SkeletonDataAssetTest, ADurationBeyondAFloatLeavesTheAssetWithoutData) {
    testing_support::LogCapture log;
    // A float ends near 3.4e38, so 1e39 does not fit and 1e30 does. -1 fits but is refused as a
    // duration.
    for (const char* duration : {"1e39", "-1", "1e30"}) {
        engine::skeleton::SkeletonDataAsset asset;
        asset.Deserialize(nlohmann::json::parse(std::string(R"({"m_Animations": [{"name": "idle", "duration": )") + duration + "}]}"));
        // Null data is expected for the first two texts only, which is also why the log is
        // expected to count two bad durations.
        EXPECT_EQ(asset.GetSkeletonData() == nullptr, std::string(duration) != "1e30") << duration;
    }
    EXPECT_EQ(log.Count("animation 'idle' has a bad duration"), 2u);
}

}  // namespace
