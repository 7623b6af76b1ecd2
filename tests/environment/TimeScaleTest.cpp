// The time-scale track: weighted clips, gaps at the starting scale, the scale restored at the end.
#include "EnvironmentTestSupport.h"
#include "engine/core/Time.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/assets/Resources.h"
#include "environment/effects/TimeScale.h"

namespace environment_test {
namespace {

using namespace VorelRP;
using engine::anim::Playable;
using engine::anim::PlayableGraph;
using engine::anim::PlayableOutput;

class TimeScaleTest : public EnvFixture {
protected:
    // The time scale is global, so it goes back to 1 even when a test stops halfway with another
    // value set.
    ~TimeScaleTest() override { Time::set_timeScale(1); }
};

TEST_F(TimeScaleTest, WeightsMixAndGapsRunAtTheStartingScale) {
    Time::set_timeScale(1);
    PlayableGraph graph = PlayableGraph::Create("cut");
    // In manual mode time moves when Evaluate is called, so each case below sees exactly the
    // weights just set.
    graph.SetTimeUpdateMode(engine::anim::DirectorUpdateMode::Manual);
    TimeScaleTrack track;
    Playable mixer = track.CreateTrackMixer(graph, nullptr, 2);
    TimeScaleClip fast, slow;
    fast.templateBehaviour.timeScale = 1;
    slow.templateBehaviour.timeScale = 0.2f;
    EXPECT_EQ(slow.clipCaps(), 16);
    mixer.ConnectInput(0, fast.CreatePlayable(graph), 0.5f);
    mixer.ConnectInput(1, slow.CreatePlayable(graph), 0.5f);
    PlayableOutput::Create(graph, "TimeScale").SetSourcePlayable(mixer);
    graph.Play();
    struct Case {
        float w0, w1, scale;
    } cases[] = {{0.5f, 0.5f, 0.6f}, {0, 0, 1}, {0, 1, 0.2f}, {0, 0.5f, 0.6f}};
    // The share of weight not taken by clips runs at the starting scale of 1. Weights 0 and 0.5
    // give 0.5 * 0.2 + 0.5 * 1 = 0.6, the same as two halves, because the fast clip's scale is
    // also 1.
    for (const Case& c : cases) {
        mixer.SetInputWeight(0, c.w0);
        mixer.SetInputWeight(1, c.w1);
        graph.Evaluate(0.05f);
        EXPECT_NEAR(Time::timeScale(), c.scale, 1e-6f) << c.w0 << " " << c.w1;
    }
    graph.Stop();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    graph.Destroy();
}

TEST_F(TimeScaleTest, DestroyingTheGraphRestoresTheScale) {
    // A start other than 1 shows that the earlier scale is put back and not a fixed default.
    Time::set_timeScale(0.5f);
    PlayableGraph graph = PlayableGraph::Create("cut");
    graph.SetTimeUpdateMode(engine::anim::DirectorUpdateMode::Manual);
    Playable mixer = TimeScaleTrack().CreateTrackMixer(graph, nullptr, 1);
    TimeScaleClip clip;
    clip.templateBehaviour.timeScale = 2;
    mixer.ConnectInput(0, clip.CreatePlayable(graph), 1);
    PlayableOutput::Create(graph, "TimeScale").SetSourcePlayable(mixer);
    graph.Play();
    graph.Evaluate(0.05f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2);
    mixer.SetInputWeight(0, 0.25f);
    graph.Evaluate(0.05f);
    // The missing 0.75 takes the scale from before the graph played, 0.5, not the 2 set by the
    // previous evaluation: 0.5 + 0.375 = 0.875.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f * 2 + 0.75f * 0.5f);
    // There is no Stop first, so destroying the graph has to restore the scale by itself.
    graph.Destroy();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(TimeScaleTest, ATimelineAssetEasesAndCrossFadesItsClips) {
    Time::set_timeScale(1);
    // Must come before the load, which finds the track and clip types by their $type names.
    engine::anim::RegisterAnimTypes();
    m_Player.WriteBuiltin("Cuts/Slow.json", R"({"$type": "engine.anim.TimelineAsset", "m_Duration": 4,
        "m_Tracks": [{"$type": "VorelRP.TimeScaleTrack", "m_Name": "Scale", "m_Clips": [
            {"m_Start": 0, "m_Duration": 2, "m_EaseInDuration": 1, "m_Asset": {"$type": "VorelRP.TimeScaleClip", "template": {"timeScale": 0.5}}},
            {"m_Start": 1.5, "m_Duration": 1.5, "m_Asset": {"$type": "VorelRP.TimeScaleClip", "template": {"timeScale": 0.2}}}]}]})");
    auto* timeline = Resources::Load<engine::anim::TimelineAsset>("Cuts/Slow");
    ASSERT_NE(timeline, nullptr);
    ASSERT_NE(dynamic_cast<TimeScaleTrack*>(timeline->GetOutputTrack(0)), nullptr);
    auto* director = Add<engine::anim::PlayableDirector>("Director");
    // Unscaled: the clips change the scale the director would otherwise run on.
    director->set_timeUpdateMode(engine::anim::DirectorUpdateMode::UnscaledGameTime);
    director->set_playableAsset(timeline);
    director->Play();
    // The scale the weights give at a timeline time; the unweighted share runs at 1.
    auto expected = [](double t) {
        double wa = 0, wb = 0;
        // The first clip eases in over 1 s and fades out from 1.5 to 2, where the second overlaps
        // it and fades in. At t = 1.75 both weigh 0.5, giving 0.25 + 0.1 = 0.35; at t = 0.5 the
        // first weighs 0.5, giving 0.25 + 0.5 = 0.75.
        if (t < 2) wa = std::min(1.0, t / 1.0) * (t > 1.5 ? (2 - t) / 0.5 : 1.0);
        if (t >= 1.5 && t < 3) wb = std::min(1.0, (t - 1.5) / 0.5);
        return wa * 0.5 + wb * 0.2 + std::max(0.0, 1 - wa - wb);
    };
    int checked = 0;
    // 70 frames of 0.05 s make 3.5 s: past the last clip at 3 s, but short of the timeline's end
    // at 4 s.
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        const double t = director->time();
        if (t <= 0 || t >= 3) continue;
        EXPECT_NEAR(Time::timeScale(), expected(t), 1e-4) << "at " << t;
        ++checked;
    }
    // About 60 frames fall inside the clips; this guards against a director that never moved,
    // where each frame would be skipped.
    EXPECT_GT(checked, 50);
    EXPECT_NEAR(Time::timeScale(), 1, 1e-6);  // past the clips: the starting scale
}

}  // namespace
}  // namespace environment_test
