// The time-scale track: weighted clips, gaps at the starting scale, the scale restored at the end.
#include "EnvironmentTestSupport.h"
#include "engine/core/Time.h"
#include "environment/effects/TimeScale.h"

namespace environment_test {
namespace {

using namespace VorelRP;
using engine::anim::Playable;
using engine::anim::PlayableGraph;
using engine::anim::PlayableOutput;

class TimeScaleTest : public EnvFixture {
protected:
    ~TimeScaleTest() override { Time::set_timeScale(1); }
};

TEST_F(TimeScaleTest, WeightsMixAndGapsRunAtTheStartingScale) {
    Time::set_timeScale(1);
    PlayableGraph graph = PlayableGraph::Create("cut");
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
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f * 2 + 0.75f * 0.5f);
    graph.Destroy();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

}  // namespace
}  // namespace environment_test
