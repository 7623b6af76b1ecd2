// The tutorial guide: timeline clips that message the scripts through a real Event.dispatch,
// quick-time events that freeze the timeline, the track binding helper and the spotlight.
#include <cmath>
#include <string>
#include <vector>

#include "InteractionTestSupport.h"
#include "engine/anim/PlayableDirector.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/GuideTimelinePlayHelper.h"
#include "ui/guide/TlEventTrack.h"

namespace ui_testing {
namespace {

using engine::Object;
using engine::anim::PlayableDirector;
using engine::anim::TimelineAsset;
using CV::GuideTimelinePlayHelper;

// Messages become "NAME", "NAME:text" or, with the director, "NAME@time".
const char* kGuideRecorder = R"(
seen = {}
LoopManager = { update = function() end }
Event = { dispatch = function(name, v)
    if v == nil then seen[#seen + 1] = name
    elseif type(v) == 'string' then seen[#seen + 1] = name .. ':' .. v
    else seen[#seen + 1] = name .. '@' .. string.format('%.1f', v.time) end
end }
)";

// Frames are 0.1 seconds long and the first one after Play evaluates time 0, so Step(3) ends at
// 0.2. Messages() hands over what the recorder saw since the last call, which is why an empty list
// means nothing new.
class GuideTest : public InteractionFixture {
protected:
    void SetUp() override {
        BootLua(kGuideRecorder);
        director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
        timeline = Object::Create<TimelineAsset>();
        // Longer than any clip placed in it, so leaving a clip and reaching the end of the
        // timeline stay separate.
        timeline->set_fixedDuration(3);
    }
    void TearDown() override {
        // The director goes before the timeline it plays. The helper's state is static and
        // outlives the fixture, so it is cleared for the next test.
        Object::DestroyImmediate(director->gameObject());
        Object::DestroyImmediate(timeline);
        GuideTimelinePlayHelper::Clear();
    }

    CV::TlEventClip* EventClip(engine::anim::TrackAsset* track, double start, double duration) {
        auto* clip = Object::Create<CV::TlEventClip>();
        clip->tmpl().startEvent = "GUIDE_STEP";
        clip->tmpl().paramString = "arrow";
        clip->tmpl().stopEvent = {"GUIDE_HIDE", "GUIDE_NEXT"};
        track->CreateClip(clip, start, duration);
        return clip;
    }
    // Adds a track of its own to whatever timeline the member points to at that moment, which the
    // never-freeze test uses to build in a fresh one.
    CV::TlQteClip* QteClip(double start, double duration, bool hasToPause = true, float weight = 1) {
        auto* clip = Object::Create<CV::TlQteClip>();
        clip->tmpl().eventName = "QTE_OPEN";
        clip->tmpl().hasToPause = hasToPause;
        timeline->CreateTrack<CV::TlQteTrack>("Qte")->CreateClip(clip, start, duration).set_weight(weight);
        return clip;
    }
    // Needs a valid graph, so it cannot be asked after Stop. Speed 0 is what freezing means here:
    // the director still reports Playing.
    double RootSpeed() const { return director->playableGraph().GetRootPlayable(0).GetSpeed(); }

    PlayableDirector* director = nullptr;
    TimelineAsset* timeline = nullptr;
};

TEST_F(GuideTest, AnEventClipSendsItsStartWithItsValueAndItsStopsInOrder) {
    // The clip runs from 0.25 to 0.75, halfway between frames, so rounding in the 0.1 steps cannot
    // change which frame is the first inside or outside.
    EventClip(timeline->CreateTrack<CV::TlEventTrak>("Guide"), 0.25, 0.5);
    director->Play(timeline);
    Step(3);  // 0, 0.1, 0.2
    EXPECT_EQ(Messages(), Strings{});
    Step();  // 0.3
    EXPECT_EQ(Messages(), Strings{"GUIDE_STEP:arrow"});
    Step(4);  // 0.7
    EXPECT_EQ(Messages(), Strings{});
    Step();  // 0.8: the playhead left the clip
    EXPECT_EQ(Messages(), (Strings{"GUIDE_HIDE", "GUIDE_NEXT"}));
}

TEST_F(GuideTest, PausingOrStoppingInsideAnEventClipSendsNoStop) {
    EventClip(timeline->CreateTrack<CV::TlEventTrak>("Guide"), 0, 1);
    director->Play(timeline);
    Step(3);
    EXPECT_EQ(Messages(), Strings{"GUIDE_STEP:arrow"});
    director->Pause();
    director->Stop();
    // Twelve frames are 1.2 seconds, enough to pass the clip's end at 1 if anything were still
    // running.
    Step(12);
    EXPECT_EQ(Messages(), Strings{});
}

TEST_F(GuideTest, AQuickTimeClipFreezesTheTimelineUntilTheScriptsResumeIt) {
    QteClip(0.15, 0.3);
    director->Play(timeline);
    Step(6);  // up to 0.5: the clip ended at 0.45
    // The message goes out as the clip ends, not as it begins: 0.5 is the first frame past 0.45,
    // and the time in the text is where the playhead then stands.
    EXPECT_EQ(Messages(), Strings{"QTE_OPEN@0.5"});
    EXPECT_EQ(RootSpeed(), 0);
    EXPECT_EQ(director->state(), engine::anim::PlayState::Playing);
    Step(5);
    EXPECT_NEAR(director->time(), 0.5, 1e-6) << "frozen where it was";
    EXPECT_TRUE(m_Player.log().Contains("debugQte ProcessFrame,"));
    EXPECT_TRUE(m_Player.log().Contains("debugQte OnBehaviourPause,"));

    m_Lua->global().Set("director", director);
    // Resuming puts the root speed back to 1, and the next frame goes on from 0.5 to 0.6 without
    // sending the message again.
    m_Lua->DoString("assert(not CV.GuideTimelinePlayHelper.IsLoop(director))\nCV.GuideTimelinePlayHelper.ResumeDirector(director)",
                    "answer", engine::lua::Table());
    EXPECT_EQ(RootSpeed(), 1);
    Step();
    EXPECT_NEAR(director->time(), 0.6, 1e-6);
    EXPECT_EQ(Messages(), Strings{});

    GuideTimelinePlayHelper::PauseDirector(director);
    EXPECT_EQ(director->state(), engine::anim::PlayState::Playing) << "paused by speed only";
    EXPECT_EQ(RootSpeed(), 0);
}

TEST_F(GuideTest, QuickTimeClipsThatNeverFreeze) {
    struct Case {
        const char* name;
        bool hasToPause;
        float weight;
        bool logsFrames;
    };
    // Both clips are played well past their end at 0.45. Without hasToPause the behaviour still
    // processes frames and logs them; at weight 0 it does not even do that.
    for (const Case& c : {Case{"no pause wanted", false, 1, true}, Case{"weight 0", true, 0, false}}) {
        SCOPED_TRACE(c.name);
        TimelineAsset* own = Object::Create<TimelineAsset>();
        // QteClip writes to the member, so the fresh timeline takes its place while the case runs
        // and own holds the fixture's. The second swap puts them back, so that the fresh one is
        // destroyed here and the original in TearDown.
        std::swap(own, timeline);
        QteClip(0.15, 0.3, c.hasToPause, c.weight);
        // Lines left by the first case would otherwise count in the log check of the second.
        m_Player.log().Clear();
        director->Play(timeline);
        Step(8);
        EXPECT_EQ(Messages(), Strings{});
        EXPECT_EQ(RootSpeed(), 1);
        EXPECT_EQ(m_Player.log().Contains("debugQte ProcessFrame,"), c.logsFrames);
        director->Stop();
        std::swap(own, timeline);
        Object::DestroyImmediate(own);
    }
}

TEST_F(GuideTest, StoppingInsideAQuickTimeClipFreezesNothingAndAReplaySchedulesAgain) {
    // The clip covers 0 to 0.45, so three frames leave the playhead inside it at 0.2. Stopping
    // there also tears down the graph, and the second Play starts again from 0.
    CV::TlQteClip* clip = QteClip(0, 0.45);
    director->Play(timeline);
    Step(3);
    director->Stop();
    EXPECT_EQ(Messages(), Strings{});
    EXPECT_FALSE(director->playableGraph().IsValid());
    (void)clip;
    director->Play(timeline);
    Step(3);
    director->Pause();
    EXPECT_EQ(Messages(), Strings{});
    // The pause drops the pending freeze without sending its message, so the clip has to set it up
    // again on resuming. The four frames then carry the playhead from 0.2 past 0.45.
    director->Resume();
    EXPECT_EQ(RootSpeed(), 1);
    Step(4);
    EXPECT_EQ(Messages(), Strings{"QTE_OPEN@0.5"}) << "the resumed clip scheduled its freeze again";
}

TEST_F(GuideTest, TrackNamesAreCachedPerTimeline) {
    auto* actorA = timeline->CreateTrack<CV::TlEventTrak>("Actor");
    auto* shadowA = timeline->CreateTrack<CV::TlEventTrak>("Actor");
    // Holds a track of the same name, so a cache keyed by name alone would give one director the
    // other's track.
    TimelineAsset* other = Object::Create<TimelineAsset>();
    auto* actorB = other->CreateTrack<CV::TlEventTrak>("Actor");
    PlayableDirector* second = GameObject::Create("Second")->AddComponent<PlayableDirector>();
    PlayableDirector* third = GameObject::Create("Third")->AddComponent<PlayableDirector>();
    director->set_playableAsset(timeline);
    second->set_playableAsset(other);
    third->set_playableAsset(timeline);
    GameObject* hero = GameObject::Create("Hero");
    GameObject* villain = GameObject::Create("Villain");

    // The names come from the asset a director holds, so set_playableAsset has to run first. Third
    // is not cached here, because it plays the first timeline, whose names are then known.
    GuideTimelinePlayHelper::CacheAllBindings(director);
    GuideTimelinePlayHelper::CacheAllBindings(second);
    GuideTimelinePlayHelper::SetTrackObject(director, "Actor", hero);
    GuideTimelinePlayHelper::SetTrackObject(second, "Actor", villain);
    EXPECT_EQ(director->GetGenericBinding(actorA), hero) << "the first of equal names";
    EXPECT_EQ(director->GetGenericBinding(shadowA), nullptr);
    EXPECT_EQ(second->GetGenericBinding(actorB), villain);
    EXPECT_EQ(GuideTimelinePlayHelper::GetTrackObject(director, "Actor"), hero);
    EXPECT_EQ(GuideTimelinePlayHelper::GetTrackObject(second, "Actor"), villain);

    // Another director of the same timeline finds its names.
    GuideTimelinePlayHelper::SetTrackObject(third, "Actor", villain->transform() ? villain : nullptr);
    EXPECT_EQ(GuideTimelinePlayHelper::GetTrackObject(third, "Actor"), villain);
    EXPECT_EQ(GuideTimelinePlayHelper::GetTrackObject(third, "Missing"), nullptr);

    // A null object is logged under the names of director and track, and it still clears the
    // binding.
    GuideTimelinePlayHelper::SetTrackObject(director, "Actor", nullptr);
    EXPECT_TRUE(m_Player.log().Contains("SetTrackObject Director/Actor, gameObject is nil"));
    EXPECT_EQ(GuideTimelinePlayHelper::GetTrackObject(director, "Actor"), nullptr);

    Object::DestroyImmediate(second->gameObject());
    Object::DestroyImmediate(third->gameObject());
    Object::DestroyImmediate(other);
}

struct ShrinkCase {
    double dt;
    std::vector<float> scales;  // at Tween, then after each frame
};

class GuideMaskTest : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(GuideMaskTest, TheShrinkStepsFromTheLargestToTheSmallestRadius) {
    const ShrinkCase& c = GetParam();
    testing_support::TestPlayer player{c.dt};
    GameObject* go = GameObject::Create<engine::ui::RectTransform>("Spot");
    auto* mask = go->AddComponent<CV::GuideMask>();
    player.Step();
    std::vector<float> seen;
    mask->Tween();
    seen.push_back(go->transform()->localScale().x);
    // The limit of 20 ends the loop if the tween does not stop; the size check then fails instead
    // of the run hanging.
    while (mask->tweening() && seen.size() < 20) {
        player.Step();
        seen.push_back(go->transform()->localScale().x);
    }
    ASSERT_EQ(seen.size(), c.scales.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.scales[i], 1e-5) << i;
}

// Both rows fit a fall of 2 per second from 1.5, with Tween taking the first step itself: 1.5 -
// 0.2 = 1.3 and 1.5 - 0.6 = 0.9. A step below the smallest radius of 0.5 shows for one frame, as
// 0.9 - 0.6 = 0.3 does, and the next frame ends the tween on 0.5.
INSTANTIATE_TEST_SUITE_P(Frames, GuideMaskTest,
                         ::testing::Values(ShrinkCase{0.1, {1.3f, 1.1f, 0.9f, 0.7f, 0.5f, 0.5f}}, ShrinkCase{0.3, {0.9f, 0.3f, 0.5f}}));

TEST(GuideMaskFollowTest, TheSpotlightFollowsItsArrowAndHidesWithIt) {
    testing_support::TestPlayer player{0.1};
    GameObject* root = GameObject::Create<engine::ui::RectTransform>("Overlay");
    auto* overlay = root->AddComponent<engine::ui::CanvasGroup>();
    GameObject* arrowGo = GameObject::Create<engine::ui::RectTransform>("Arrow");
    arrowGo->transform()->SetParent(root->transform(), false);
    auto* arrowGroup = arrowGo->AddComponent<engine::ui::CanvasGroup>();
    GameObject* spotGo = GameObject::Create<engine::ui::RectTransform>("Spot");
    spotGo->transform()->SetParent(root->transform(), false);
    auto* mask = spotGo->AddComponent<CV::GuideMask>();
    // The arrow and the spotlight share one parent, so their local positions can be compared
    // directly. The fields are set before the first frame, which already copies the position.
    mask->m_arrow = dynamic_cast<engine::ui::RectTransform*>(arrowGo->transform());
    mask->m_arrowCanvas = arrowGroup;
    mask->m_maskCanvas = overlay;
    arrowGo->transform()->set_localPosition({40, -20, 0});
    player.Step();
    EXPECT_EQ(spotGo->transform()->localPosition(), engine::Vector3(40, -20, 0));
    mask->SetFollow(false);
    arrowGo->transform()->set_localPosition({0, 0, 0});
    player.Step();
    EXPECT_EQ(spotGo->transform()->localPosition(), engine::Vector3(40, -20, 0));
    mask->SetFollow(true);
    // An alpha of 0 on the arrow's group counts as hidden, and the next frame passes it on to the
    // group over the whole overlay.
    arrowGroup->set_alpha(0);
    player.Step();
    EXPECT_EQ(overlay->alpha(), 0);
}

}  // namespace
}  // namespace ui_testing
