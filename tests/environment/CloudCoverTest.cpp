// Cloud cover: which regions are stamped into the mask in which frame, the fade and the shadows.
#include "EnvironmentTestSupport.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "environment/EnvironmentTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/UpdatableRenderTexture.h"
#include "engine/render/record/RenderRecord.h"
#include "environment/clouds/CloudManager.h"
#include "support/LogCapture.h"

namespace environment_test {
namespace {

using CV::CloudManager;

// A real updatable texture that also keeps, across frames, each update's zone centres (x).
class RecordingMask : public UpdatableRenderTexture {
public:
    explicit RecordingMask(Material* material) : UpdatableRenderTexture(RenderTextureDescriptor{8, 8}) { set_material(material); }
    void Initialize() override {
        UpdatableRenderTexture::Initialize();
        ++initializes;
    }
    // The base class runs first and the zones are read afterwards. Each update adds its own list,
    // so the outer size counts the updates and an inner list shows what was stamped together.
    void Update(int count) override {
        UpdatableRenderTexture::Update(count);
        std::vector<float> xs;
        for (const UpdateZone& z : updateZones()) xs.push_back(z.updateZoneCenter.x);
        updates.push_back(xs);
    }

    int initializes = 0;
    std::vector<std::vector<float>> updates;  // the zones' centre x of each update
};

// Region ids double as x positions, so the centres that RecordingMask notes down read directly as
// the ids stamped in each update.
class CloudCoverTest : public EnvFixture {
protected:
    CloudCoverTest() {
        texture = Own(Object::Create<Texture2D>(100, 10));
        // The sprite covers only part of its texture, so that its UV rectangle differs from the
        // full one and can be recognised in the material.
        sprite = Own(Sprite::Create(texture, Rect(10, 0, 20, 10)));
        cloudMaterial = Own(Object::Create<Material>(std::string("Vorel/Clouds")));
        updateMaterial = Own(Object::Create<Material>(std::string("Vorel/CloudMask")));
        mask = Own(Object::Create<RecordingMask>(updateMaterial));
    }

    // Region i sits at x = i.
    CloudManager* MakeClouds(int regions) {
        GameObject* go = Make("Clouds");
        // The manager must find its regions, shadow origin and mask already set when it is first
        // enabled.
        go->SetActive(false);
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(cloudMaterial);
        auto* clouds = go->AddComponent<CloudManager>();
        std::vector<CloudManager::Fog> fogs;
        // Ids start at 1, so region i is at index i - 1 in the list.
        for (int i = 1; i <= regions; ++i) fogs.push_back({i, Bounds(Vector3(static_cast<float>(i), 0, 0), Vector3(2, 1, 2)), sprite});
        clouds->m_Shadow.origin = Vector2(3, 4);
        clouds->set_fogs(fogs);
        clouds->set_renderTexture(mask);
        go->SetActive(true);
        Step();  // the reset frame
        // Only the list of updates is emptied. The count of initializes keeps the reset made here,
        // so a test that checks for a further reset must compare with a count taken beforehand.
        mask->updates.clear();
        return clouds;
    }

    Texture2D* texture = nullptr;
    Sprite* sprite = nullptr;
    Material* cloudMaterial = nullptr;
    Material* updateMaterial = nullptr;
    RecordingMask* mask = nullptr;
};

TEST_F(CloudCoverTest, AnIdUnlockedTwiceIsStampedOnce) {
    CloudManager* clouds = MakeClouds(3);
    clouds->Unlock(2, true);
    clouds->Unlock(2, true);
    // Two frames, because a duplicate left in the queue could also be stamped one frame later.
    Step(2);
    EXPECT_EQ(mask->updates, (std::vector<std::vector<float>>{{2}}));
    const auto rects = updateMaterial->GetVectorArray("_UVRects");
    // The array always has the full batch size of 50, even when a single region is stamped.
    ASSERT_EQ(rects.size(), 50u);
    // The sprite's rectangle divided by the size of its 100 by 10 texture: 10/100, 0/10, 20/100
    // and 10/10.
    EXPECT_TRUE(Near(rects[0], Vector4(0.1f, 0, 0.2f, 1)));
    EXPECT_EQ(cloudMaterial->GetTexture("_MaskMap"), mask->GetDoubleBufferRenderTexture());
    EXPECT_EQ(cloudMaterial->GetTexture("_LastMaskMap"), mask);
}

// A frame stamps either immediate or faded regions. Immediate ones go first and start no fade; the
// faded region follows in the next frame and starts the animation.
TEST_F(CloudCoverTest, FadedRegionsWaitForAFrameWithoutImmediateOnes) {
    CloudManager* clouds = MakeClouds(3);
    clouds->Unlock(1, true);
    clouds->Unlock(2, false);
    Step();
    EXPECT_EQ(mask->updates, (std::vector<std::vector<float>>{{1}}));
    EXPECT_FALSE(clouds->isInAnim());
    Step();
    EXPECT_EQ(mask->updates, (std::vector<std::vector<float>>{{1}, {2}}));
    EXPECT_TRUE(clouds->isInAnim());
    EXPECT_TRUE(cloudMaterial->IsKeywordEnabled("_FOG_ANIMATION"));
}

TEST_F(CloudCoverTest, TheDefaultFadeRunsTwoSecondsFromOneToMinusOne) {
    CloudManager* clouds = MakeClouds(1);
    clouds->Unlock(1, false);
    Step();
    // The frame that starts the fade still shows the curve's first value.
    EXPECT_NEAR(cloudMaterial->GetFloat("_AnimDuration"), 1, 1e-4f);
    float last = 1;
    int frames = 0;
    // The limit of 100 frames turns a fade that never ends into a failed count instead of an
    // endless loop.
    while (clouds->isInAnim() && frames < 100) {
        Step();
        const float v = cloudMaterial->GetFloat("_AnimDuration");
        // The value may only fall; the small allowance covers float rounding.
        EXPECT_LE(v, last + 1e-5f);
        last = v;
        ++frames;
    }
    EXPECT_EQ(frames, 41);  // 2 s at 20 frames a second, ended in the frame after
    EXPECT_NEAR(last, -1, 1e-4f);
    EXPECT_FALSE(cloudMaterial->IsKeywordEnabled("_FOG_ANIMATION"));
}

TEST_F(CloudCoverTest, LockingOneAreaKeepsTheOthersWithoutAFade) {
    CloudManager* clouds = MakeClouds(3);
    clouds->Unlock({1, 2, 3}, false);
    Step();
    // Taken after the unlock, so the difference below counts only the reset caused by Lock.
    const int resets = mask->initializes;
    // The mask cannot take back a single stamp, so locking resets it and stamps the regions still
    // unlocked, 1 and 3, in one update. They were already visible, so this must not fade, and the
    // fade begun a frame earlier ends too.
    clouds->Lock(2);
    Step();
    EXPECT_EQ(mask->initializes, resets + 1);
    EXPECT_EQ(mask->updates.back(), (std::vector<float>{1, 3}));
    EXPECT_FALSE(clouds->isInAnim());
    EXPECT_FALSE(clouds->IsUnlocked(2));
    EXPECT_TRUE(clouds->IsUnlocked(3));
}

TEST_F(CloudCoverTest, HidingAndShowingRestoreTheShadowOrigin) {
    CloudManager* clouds = MakeClouds(1);
    clouds->SetVisible(false);
    EXPECT_FALSE(clouds->meshRenderer()->enabled());
    // Hiding shifts the origin by 99999 on both axes, 3 + 99999 = 100002 and 4 + 99999 = 100003,
    // which moves the shadow far away from the map.
    EXPECT_TRUE(Near(Shader::GetGlobalVector(Shader::PropertyToID("_G_CloudShadowOrigin")), Vector4(100002, 100003, 0, 0)));
    clouds->SetVisible(true);
    EXPECT_TRUE(clouds->meshRenderer()->enabled());
    EXPECT_TRUE(Near(Shader::GetGlobalVector(Shader::PropertyToID("_G_CloudShadowOrigin")), Vector4(3, 4, 0, 0)));
}

// One update takes at most 50 regions, the size of the rectangle array. The rest waits for the
// next frame in its original order, so the second batch starts with 51.
TEST_F(CloudCoverTest, SixtyRegionsGoOutAsFiftyThenTen) {
    CloudManager* clouds = MakeClouds(60);
    std::vector<int> ids;
    for (int i = 1; i <= 60; ++i) ids.push_back(i);
    clouds->Unlock(ids, true);
    Step();
    ASSERT_EQ(mask->updates.size(), 1u);
    EXPECT_EQ(mask->updates[0].size(), 50u);
    Step();
    ASSERT_EQ(mask->updates.size(), 2u);
    EXPECT_EQ(mask->updates[1].size(), 10u);
    EXPECT_FLOAT_EQ(mask->updates[1][0], 51);
}

TEST_F(CloudCoverTest, ARegionWithoutASpriteIsSkipped) {
    testing_support::LogCapture log;
    GameObject* go = Make("Clouds");
    go->SetActive(false);
    auto* clouds = go->AddComponent<CloudManager>();
    // The scene is built by hand because MakeClouds gives every region a sprite. Region 7 gets
    // none and must not stop region 8 behind it from being stamped.
    clouds->set_fogs({{7, Bounds(Vector3(7, 0, 0), Vector3::one), {}}, {8, Bounds(Vector3(8, 0, 0), Vector3::one), sprite}});
    clouds->set_renderTexture(mask);
    go->SetActive(true);
    clouds->Unlock({7, 8}, true);
    // No separate reset frame here: the mask is reset and stamped within this one step.
    Step();
    EXPECT_TRUE(log.Contains("region 7 has no sprite"));
    EXPECT_EQ(mask->updates, (std::vector<std::vector<float>>{{8}}));
}

TEST_F(CloudCoverTest, TheFrameRecordShowsTheMaskResetAndItsStampedZones) {
    CloudManager* clouds = MakeClouds(2);
    // MakeClouds has already spent the first reset, so another one is asked for to get the reset
    // and the stamp into the same frame's record.
    clouds->Initialize();
    clouds->Unlock(2, true);
    // The record is written at the end of the frame: read the mask's events inside it.
    nlohmann::json textures;
    const auto step = m_Player.player().AddStep(PlayerPhase::EndOfFrame, "probe", [&] { textures = RenderRecord::FrameLine()["renderTextures"]; });
    Step();
    // The step writes to a local variable and must be gone before this test returns.
    m_Player.player().RemoveStep(step);
    ASSERT_EQ(textures.size(), 1u) << textures.dump();
    const nlohmann::json& events = textures[0]["events"];
    ASSERT_EQ(events.size(), 2u) << events.dump();
    EXPECT_EQ(events[0]["op"], "Initialize");
    EXPECT_EQ(events[1]["op"], "Update");
    // The centre and size are the bounds of region 2 as MakeClouds set them.
    EXPECT_EQ(events[1]["zones"], (nlohmann::json::parse(R"([{"center": [2, 0, 0], "size": [2, 1, 2], "rotation": 0, "pass": 0, "swap": true}])")));
    EXPECT_EQ(events[1]["material"]["values"]["_UVRects"].size(), 50u);
    // Nothing is unlocked or locked in this frame, so the mask has no events and its key is left
    // out of the record altogether.
    Step();
    EXPECT_FALSE(RenderRecord::FrameLine().contains("renderTextures"));
}

TEST_F(CloudCoverTest, InstanceIsFoundInTheScenesAndSoughtAgainOnceDestroyed) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<CloudManager>();
    // A manager on an inactive object does not count as the instance.
    EXPECT_EQ(CloudManager::Instance(), nullptr);
    CloudManager* first = Add<CloudManager>("First");
    CloudManager* second = Add<CloudManager>("Second");
    // The one found is kept; adding a second does not replace it.
    EXPECT_EQ(CloudManager::Instance(), first);
    Object::Destroy(first->gameObject());
    // Destroy takes effect only during the frame, so the search for a new instance is checked
    // after a step.
    Step();
    EXPECT_EQ(CloudManager::Instance(), second);
}

TEST_F(CloudCoverTest, ScriptsUnlockAndLockByTheirMembers) {
    CloudManager* clouds = MakeClouds(3);
    VorelRP::RegisterEnvironmentLua();
    lua::Env env;
    lua::BindMath(env);
    lua::Binders::ApplyAll(env);
    // The script reaches the same manager through Instance and uses both forms of Unlock, a single
    // id and a table of ids.
    env.DoString(R"(
        local c = CV.CloudManager.Instance
        c:Unlock(1, true)
        c:Unlock({2, 3}, false)
        c:Lock(3)
        c:SetVisible(false)
    )",
                 "probe");
    // No frame has run since the script: the lock state changes at once, and only the stamping
    // waits for a step.
    EXPECT_TRUE(clouds->IsUnlocked(1));
    EXPECT_TRUE(clouds->IsUnlocked(2));
    EXPECT_FALSE(clouds->IsUnlocked(3));
    EXPECT_FALSE(clouds->meshRenderer()->enabled());
}

TEST_F(CloudCoverTest, ScriptsReadTheRegionsCurveAndMaskTheManagerHandsOver) {
    CloudManager* clouds = MakeClouds(2);
    mask->set_name("CloudMask");
    VorelRP::RegisterEnvironmentLua();
    lua::Env env;
    lua::BindMath(env);
    lua::Binders::ApplyAll(env);
    // Lua counts from 1, so fogs[2] is the region at index 1 in C++. The script reads the old
    // values into locals first and then replaces the regions and the curve, so the returned values
    // describe the manager as it was before.
    auto read = env.DoString(R"(
        local c = CV.CloudManager.Instance
        local fogs = c.fogs
        local count, secondId = #fogs, fogs[2].id
        local fade = c.animCurve:Evaluate(2)
        local maskName = c.renderTexture.name
        local f = CV.CloudManager.Fog()
        f.id = 9
        c.fogs = {fogs[1], f}
        c:Unlock(9, true)
        local curve = engine.AnimationCurve.Linear(0, 0, 4, 1)
        c.animCurve = curve
        return count, secondId, fade, maskName
    )",
                             "probe");
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].As<int>(), 2);
    EXPECT_EQ(read[1].As<int>(), 2);
    EXPECT_FLOAT_EQ(read[2].As<float>(), 1);
    EXPECT_EQ(read[3].As<std::string>(), "CloudMask");
    // Assigning the table replaces the whole list, and the new region takes the place of region 2.
    ASSERT_EQ(clouds->fogs().size(), 2u);
    EXPECT_EQ(clouds->fogs()[1].id, 9);
    // Region 9 was given no sprite, and it still counts as unlocked.
    EXPECT_TRUE(clouds->IsUnlocked(9));
    EXPECT_FLOAT_EQ(clouds->m_AnimCurve.endTime(), 4);
}

}  // namespace
}  // namespace environment_test
