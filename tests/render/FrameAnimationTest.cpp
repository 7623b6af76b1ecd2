// Flip-book clips and their players: frame timing, loops, events, culling and the clip list.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "render/WorldRenderSupport.h"
#include "render/animation/FrameAnimations.h"

namespace world_render_test {
namespace {

using namespace CV::Animations;

// The three sprites stand for frame numbers, so a test can ask which index is on screen.
class FrameAnimationTest : public WorldFixture {
protected:
    FrameAnimationTest() {
        for (int i = 0; i < 3; ++i) sprites.push_back(MakeSprite(10, 10));
    }

    SpriteAnimationClip* MakeClip(const std::string& name, std::vector<float> durations, std::vector<float> eventTimes = {},
                                  bool loop = true) {
        auto* clip = Own(Object::Create<SpriteAnimationClip>());
        clip->set_name(name);
        std::vector<AssetFrame<Sprite>> frames;
        // With more durations than sprites, the sprites repeat in a cycle.
        for (std::size_t i = 0; i < durations.size(); ++i) frames.push_back({ObjRef(sprites[i % sprites.size()]), durations[i]});
        clip->set_Assets(std::move(frames));
        std::vector<EventFrame> events;
        for (float t : eventTimes) {
            EventFrame e;
            e.time = t;
            // Each event carries its own time as its parameter, so the recorded values show which
            // events fired and in what order.
            e.parameters.floatValue = t;
            events.push_back(e);
        }
        clip->set_Events(std::move(events));
        clip->set_LoopTime(loop);
        return clip;
    }

    SpriteAnimation* MakePlayer(SpriteAnimationClip* clip) {
        GameObject* go = Track(GameObject::Create("Flip"));
        // Depth 10 is in front of the camera; the culling test moves the player behind it.
        go->transform()->set_position({0, 0, 10});
        go->AddComponent<SpriteRenderer>();
        auto* player = go->AddComponent<SpriteAnimation>();
        // Most tests don't render a frame before advancing, so the player must not depend on
        // visibility.
        player->set_CullingType(CustomAnimationCullingType::AlwaysAnimate);
        player->AddClip(clip);
        // The fixture's base destroys the players after this part of it is gone.
        player->OnEventFire().Add(PlayAnimEvent::Handler([r = record](const EventParams& p) { r->fired.push_back(p.floatValue); }));
        player->OnPlayEnd().Add(PlayEndEvent::Handler([r = record] { ++r->ended; }));
        return player;
    }

    // Returns -1 when the renderer shows no sprite or one that isn't in the list.
    static int Shown(SpriteAnimation* p, const std::vector<Sprite*>& sprites) {
        Sprite* s = p->SpriteRenderer()->sprite();
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (sprites[i] == s) return static_cast<int>(i);
        return -1;
    }

    // Shared with the listeners, which keep it alive through their own pointer.
    struct Record {
        std::vector<float> fired;
        int ended = 0;
    };
    std::vector<Sprite*> sprites;
    // The record must be declared before the two references below, because members are initialised
    // in declaration order and those bind to its contents.
    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::vector<float>& fired = record->fired;
    int& ended = record->ended;
};

TEST_F(FrameAnimationTest, ClipLengthAndFrameLookup) {
    SpriteAnimationClip* clip = MakeClip("c", {0.1f, 0.1f, 0.1f}, {0.5f});
    // The frames end at 0.3 s and the event lies at 0.5 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f) << "the latest event outlasts the frames";
    // The second frame covers 0.1 to 0.2 s.
    EXPECT_EQ(clip->GetAssetIndex(0.15f), 1);
    EXPECT_EQ(clip->GetAssetIndex(0.45f), 2) << "after the frames: the last";
    // A frame's time is the sum of the durations before it: 0.1 + 0.1.
    EXPECT_NEAR(clip->GetAssetTime(2), 0.2f, 1e-6f);
    EXPECT_NEAR(clip->GetAssetTime(9), 0.2f, 1e-6f) << "clamped";
    EXPECT_EQ(MakeClip("e", {})->GetAssetIndex(0), -1);
    EXPECT_EQ(MakeClip("e", {})->Length(), 0);
}

TEST_F(FrameAnimationTest, OnceClipShowsFramesAndEndsOnce) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {0.1f, 0.1f, 0.1f}, {}, false));
    ASSERT_TRUE(p->Play("walk"));
    EXPECT_EQ(Shown(p, sprites), 0);
    p->Advance(0.25f);
    EXPECT_EQ(Shown(p, sprites), 2);
    // The time is now 0.29 of 0.3 s, still inside the clip; the next advance takes it to 0.31 and
    // ends it.
    p->Advance(0.04f);
    EXPECT_TRUE(p->Playing());
    p->Advance(0.02f);
    EXPECT_FALSE(p->Playing());
    EXPECT_EQ(Shown(p, sprites), 2) << "the last frame stays";
    EXPECT_EQ(ended, 1);
    // A further advance on a finished clip must not report the end a second time.
    p->Advance(0.1f);
    EXPECT_EQ(ended, 1);
}

TEST_F(FrameAnimationTest, LoopSubtractsWholeLengthsAtOnce) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {0.1f, 0.1f, 0.1f}));
    p->Play("walk");
    p->Advance(0.65f);
    // Two whole passes of 0.3 s are taken off at once: 0.65 - 0.6 = 0.05.
    EXPECT_NEAR(p->CurrentTime(), 0.05f, 1e-5f);
    EXPECT_EQ(Shown(p, sprites), 0);
    p->Advance(3000.15f);
    // This covers about ten thousand passes. A float near 3000 has a spacing of roughly 0.0002, so
    // the test checks the range of the remainder and not its exact value.
    EXPECT_GT(p->CurrentTime(), 0);
    EXPECT_LE(p->CurrentTime(), 0.3f + 1e-4f);
    EXPECT_TRUE(p->Playing());
}

TEST_F(FrameAnimationTest, EventsFireThroughTheTailAndHeadOfALoop) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {0.1f, 0.1f, 0.1f}, {0.05f, 0.25f}));
    p->Play("walk");
    p->Advance(0.2f);
    EXPECT_EQ(fired, (std::vector<float>{0.05f}));
    // The time goes from 0.2 to 0.4 and wraps to 0.1. The event at 0.25 belongs to the old pass
    // and the one at 0.05 to the new, so they fire in that order.
    p->Advance(0.2f);
    EXPECT_EQ(fired, (std::vector<float>{0.05f, 0.25f, 0.05f})) << "the tail of the previous pass, then the head";
}

TEST_F(FrameAnimationTest, ThrowingListenerDoesNotStopLaterEvents) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {0.1f, 0.1f, 0.1f}, {0.05f, 0.1f}));
    // This listener is added after the recording one and throws for both events, so the second
    // record proves that the player went on.
    p->OnEventFire().Add(PlayAnimEvent::Handler([](const EventParams&) { throw std::runtime_error("listener broke"); }));
    testing_support::LogCapture log;
    p->Play("walk");
    p->Advance(0.2f);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_TRUE(log.Contains("listener broke"));
}

TEST_F(FrameAnimationTest, ClipsWithoutLengthStopInsteadOfLooping) {
    SpriteAnimationClip* empty = MakeClip("empty", {});
    SpriteAnimation* p = MakePlayer(empty);
    EXPECT_FALSE(p->Play("empty")) << "a zero-length clip stops at once";
    SpriteAnimationClip* zero = MakeClip("zero", {0.0f, 0.0f}, {});
    p->AddClip(zero);
    EXPECT_FALSE(p->Play("zero"));
    // A NaN duration makes the length NaN, and comparisons with NaN are false, so a plain test for
    // having reached the end would not stop this clip.
    SpriteAnimationClip* nan = MakeClip("nan", {std::nanf(""), 0.1f});
    p->AddClip(nan);
    p->Play("nan");
    p->Advance(0.5f);
    EXPECT_FALSE(p->Playing()) << "a clip of no finite length ends";
}

TEST_F(FrameAnimationTest, PlayPauseResumeAndTheNameCache) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {0.1f, 0.1f, 0.1f}));
    p->Play("walk");
    p->Advance(0.15f);
    EXPECT_TRUE(p->Play("walk"));
    EXPECT_NEAR(p->CurrentTime(), 0.15f, 1e-6f) << "no restart";
    p->Pause();
    p->Advance(0.1f);
    EXPECT_NEAR(p->CurrentTime(), 0.15f, 1e-6f);
    EXPECT_TRUE(p->Play("walk"));
    EXPECT_NEAR(p->CurrentTime(), 0.15f, 1e-6f) << "only unpauses";
    // Asking for an unknown name also drops the current clip, so the player is left with none.
    EXPECT_FALSE(p->Play("unknown"));
    EXPECT_EQ(p->CurrentClip(), nullptr);
    p->Play("walk");
    // Removing the name from the cache drops the clip that is playing too, which leaves nothing to
    // resume. The list returned by Clips is separate.
    p->RemoveCachedClip("walk");
    p->Pause();
    EXPECT_FALSE(p->Resume());
    EXPECT_EQ(p->CurrentClip(), nullptr);
    EXPECT_EQ(p->Clips().size(), 1u) << "the list keeps the clip";
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->Play("walk")) << "inactive players do not play";
}

TEST_F(FrameAnimationTest, CulledRendererKeepsTimeAndEventsButNotFrames) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {0.1f, 0.1f, 0.1f}, {0.15f}));
    p->set_CullingType(CustomAnimationCullingType::BasedOnRenderers);
    p->Play("walk");
    ASSERT_EQ(Shown(p, sprites), 0);
    p->gameObject()->transform()->set_position({0, 0, -50});  // behind the camera
    // Visibility is decided when a frame is rendered, so one step is needed before the renderer
    // counts as culled.
    Step();
    ASSERT_FALSE(p->SpriteRenderer()->isVisible());
    p->Advance(0.2f);
    // At 0.2 s the first sprite would long have been replaced, and the event at 0.15 has been
    // passed.
    EXPECT_EQ(Shown(p, sprites), 0) << "frames are not applied";
    EXPECT_EQ(fired.size(), 1u) << "events still advance";
}

TEST_F(FrameAnimationTest, StartOffsetIsARandomTimeUpToIt) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {1, 1}));
    p->set_StartOffset(0.5f);
    // A fixed seed keeps the 50 samples, and with them the spread checked below, the same in each
    // run.
    engine::Random::InitState(7);
    float low = 1, high = 0;
    for (int i = 0; i < 50; ++i) {
        // Stopping first matters: Play on a clip that is already playing keeps its time and would
        // draw no new offset.
        p->Stop(true);
        p->Play("walk");
        low = std::min(low, p->CurrentTime());
        high = std::max(high, p->CurrentTime());
    }
    EXPECT_GE(low, 0);
    EXPECT_LE(high, 0.5f);
    EXPECT_GT(high - low, 0.2f);
}

TEST_F(FrameAnimationTest, ClearRenderStopsAndEmptiesTheTarget) {
    SpriteAnimation* p = MakePlayer(MakeClip("walk", {0.1f}));
    p->Play("walk");
    p->ClearRender();
    EXPECT_FALSE(p->Playing());
    EXPECT_EQ(p->SpriteRenderer()->sprite(), nullptr);
}

TEST_F(FrameAnimationTest, MeshSetterAndMeshAnimation) {
    GameObject* go = Track(GameObject::Create("Meshes"));
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    auto* setter = go->AddComponent<MeshSetter>();
    Mesh* a = Own(Object::Create<Mesh>(std::string("a")));
    // Both meshes carry the same name on purpose, and the null entry in the list must simply be
    // passed over.
    Mesh* b = Own(Object::Create<Mesh>(std::string("a")));
    setter->set_Meshes({a, nullptr, b});
    setter->SetMesh("a");
    EXPECT_EQ(setter->MeshFilter()->sharedMesh(), b) << "a later mesh of the same name wins";
    // An unknown name clears the filter instead of keeping the previous mesh.
    setter->SetMesh("none");
    EXPECT_EQ(setter->MeshFilter()->sharedMesh(), nullptr);

    auto* clip = Own(Object::Create<MeshAnimationClip>());
    clip->set_name("m");
    clip->set_Assets({{ObjRef(a), 0.1f}, {ObjRef(b), 0.1f}});
    auto* player = go->AddComponent<MeshAnimation>();
    player->set_CullingType(CustomAnimationCullingType::AlwaysAnimate);
    player->AddClip(clip);
    player->Play("m");
    // At 0.15 s the second 0.1 s frame is showing, which holds the other mesh.
    player->Advance(0.15f);
    EXPECT_EQ(player->MeshFilter()->sharedMesh(), b);
}

TEST_F(FrameAnimationTest, ImageAnimationSwitchesToSpriteMeshesAndDrawsNothingWithoutASprite) {
    GameObject* go = Track(GameObject::Create<ui::RectTransform>("Icon"));
    auto* image = go->AddComponent<ui::Image>();
    auto* player = go->AddComponent<ImageAnimation>();
    // Adding the player is enough to switch the image to sprite meshes.
    EXPECT_TRUE(image->useSpriteMesh());
    ui::VertexHelper vh;
    vh.AddVert(Vector3(0, 0, 0), Color32(255, 255, 255, 255), Vector2());
    // The image has no sprite yet, so the vertex put in beforehand must be removed; otherwise an
    // untextured shape would be drawn.
    player->ModifyMesh(vh);
    EXPECT_EQ(vh.currentVertCount(), 0);
    SpriteAnimationClip* clip = MakeClip("icon", {0.1f});
    player->AddClip(clip);
    player->set_Resizable(true);
    player->Play("icon");
    EXPECT_EQ(image->sprite(), sprites[0]);
    // The width of 10 comes from the 10 x 10 sprite, applied because the player is resizable.
    EXPECT_FLOAT_EQ(go->GetComponent<ui::RectTransform>()->sizeDelta().x, 10) << "native size";
    player->ClearRender();
    EXPECT_EQ(image->sprite(), nullptr);
}

}  // namespace
}  // namespace world_render_test
