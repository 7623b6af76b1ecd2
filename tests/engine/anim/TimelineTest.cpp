/*
 * Plays small timelines on a PlayableDirector and compares the callbacks their clips receive, line
 * by line, with the expected text. Recorder behaviours write to one shared log, which SetUp clears
 * before a test and Frame clears before a step, so Frame returns the lines of a single frame. The
 * player steps 0.25 s at a time, and the first frame after Play stays at time 0, so n steps bring
 * the director to (n - 1) * 0.25. Later parts cover bindings, loading from JSON, use from Lua, and
 * the weights of clips that ramp or overlap.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "support/TestPlayer.h"

namespace {

using engine::GameObject;
using engine::Object;
using namespace engine::anim;
using testing_support::TestPlayer;

// A function-local static, so behaviours created deep inside a graph can reach the log without
// being handed a pointer. It outlives a single test, which is why SetUp has to clear it.
std::vector<std::string>& Log() {
    static std::vector<std::string> s_Log;
    return s_Log;
}

// Writes every callback it hears into the log.
struct Recorder : PlayableBehaviour {
    std::string name = "?";
    bool throwOnPlay = false;
    bool stopOnPlay = false;
    int frames = 0;

    void OnPlayableCreate(Playable p) override {
        // The suffix shows that the graph already had its resolver when the behaviour was created.
        Log().push_back("create " + name + (p.GetGraph().GetResolver() ? " resolved" : ""));
    }
    void OnBehaviourPlay(Playable p, const FrameData&) override {
        // Throws before logging, so a failed start leaves no "play" line while later "frame" lines
        // can still appear.
        if (throwOnPlay) throw std::runtime_error("play failed in " + name);
        Log().push_back("play " + name);
        // The graph's resolver is the director that plays it, which gives the behaviour a way to
        // stop its own director in the middle of a frame.
        if (stopOnPlay) dynamic_cast<PlayableDirector*>(p.GetGraph().GetResolver())->Stop();
    }
    void OnBehaviourPause(Playable p, const FrameData&) override {
        // Tells the two causes of a pause apart: "playing" when the playhead left the clip,
        // "stopped" when the director was paused or stopped.
        Log().push_back("pause " + name + (p.GetGraph().IsPlaying() ? " playing" : " stopped"));
    }
    // Reads the fields that the JSON test sets. stopOnPlay is not read and has to be set in code.
    void Deserialize(const nlohmann::json& data) {
        engine::serialized::Read(data, "name", name);
        engine::serialized::Read(data, "throwOnPlay", throwOnPlay);
    }
    void ProcessFrame(Playable p, const FrameData& info, Object* target) override {
        ++frames;
        std::ostringstream line;
        // t is the time within the clip, not the director's time, and w is the clip's weight in
        // this frame.
        line << "frame " << name << " w=" << info.weight << " dt=" << info.deltaTime << " t=" << p.GetTime();
        if (target) line << " on " << target->name();
        Log().push_back(line.str());
    }
};

// Gives the recorder a clip asset with a type name, so that a settings file can ask for it by
// "$type".
class RecordClip : public TemplateClip<Recorder> {
public:
    ENGINE_TYPE_NAME("test.RecordClip")
};

class RecordTrack : public TrackAsset {
public:
    ENGINE_TYPE_NAME("test.RecordTrack")
};

struct TimelineTest : ::testing::Test {
    TestPlayer player{0.25};
    GameObject* go = nullptr;
    PlayableDirector* director = nullptr;
    TimelineAsset* timeline = nullptr;

    void SetUp() override {
        RegisterAnimTypes();
        // Registration pairs a type with the base it is loaded as. Without it the JSON test could
        // not create these types from their names.
        engine::AssetTypes::Register<RecordClip, PlayableAsset>();
        engine::AssetTypes::Register<RecordTrack, TrackAsset>();
        Log().clear();
        go = GameObject::Create("Stage");
        director = go->AddComponent<PlayableDirector>();
        timeline = Object::Create<TimelineAsset>();
    }
    void TearDown() override { Object::DestroyImmediate(timeline); }

    // Returns the asset so that a test can still change its template. That has to happen before
    // the director plays, because the graph works on a copy of the template.
    RecordClip* AddClip(TrackAsset* track, const std::string& name, double start, double duration, float weight = 1) {
        auto* asset = Object::Create<RecordClip>();
        asset->m_Template.name = name;
        TimelineClip& clip = track->CreateClip(asset, start, duration);
        clip.set_weight(weight);
        return asset;
    }
    // Steps one frame and answers what it logged.
    std::vector<std::string> Frame() {
        // Cleared first, so lines logged by Play or by setup, such as "create", do not show up in
        // the frame's answer.
        Log().clear();
        player.Step();
        return Log();
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TimelineTest, PlaysClipsAsThePlayheadEntersAndLeavesThem) {
    AddClip(timeline->CreateTrack("T"), "A", 0.5, 0.5);
    timeline->set_fixedDuration(2);
    director->set_playableAsset(timeline);
    director->Play();
    EXPECT_EQ(Log(), (Lines{"create A resolved"}));
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_EQ(Frame(), Lines{});  // 0: the first frame stays at the start
    EXPECT_EQ(Frame(), Lines{});  // 0.25
    // 0.5 s: the playhead is on the clip's start. Play and the first processing fall in the same
    // frame, and the clip's own time is 0.
    EXPECT_EQ(Frame(), (Lines{"play A", "frame A w=1 dt=0.25 t=0"}));
    EXPECT_EQ(Frame(), (Lines{"frame A w=1 dt=0.25 t=0.25"}));
    // The end of a clip is exclusive. At exactly 1.0 the clip 0.5 to 1.0 is paused and no longer
    // processed.
    EXPECT_EQ(Frame(), (Lines{"pause A playing"}));  // 1.0: the playhead left the clip
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
}

TEST_F(TimelineTest, PauseAndStopInsideAClipNotifyWithTheGraphStopped) {
    AddClip(timeline->CreateTrack("T"), "A", 0, 1);
    director->Play(timeline);
    player.Step(2);  // 0.25
    Log().clear();
    director->Pause();
    EXPECT_EQ(Log(), (Lines{"pause A stopped"}));
    EXPECT_EQ(director->state(), PlayState::Paused);
    // Pause keeps the graph alive, which lets Resume go on from the same time. Stop, further down,
    // destroys it.
    EXPECT_TRUE(director->playableGraph().IsValid());
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_DOUBLE_EQ(director->time(), 0.25);

    Log().clear();
    director->Resume();
    EXPECT_EQ(Log(), (Lines{"play A"}));
    // There is no held first frame after Resume: the next step goes straight from 0.25 to 0.5.
    EXPECT_EQ(Frame(), (Lines{"frame A w=1 dt=0.25 t=0.5"}));

    Log().clear();
    // A copy of the handle taken before Stop. It turns invalid together with the graph, so old
    // handles can be asked whether they still point at something.
    PlayableGraph graph = director->playableGraph();
    director->Stop();
    EXPECT_EQ(Log(), (Lines{"pause A stopped"}));
    EXPECT_FALSE(graph.IsValid());
    // A stopped director reports Paused too. The graph's validity and the time set back to 0 are
    // what mark a stop.
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director->time(), 0);
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TimelineTest, NaturalEndForEachWrapMode) {
    struct Case {
        DirectorWrapMode mode;
        bool valid;
        PlayState state;
        // Hold stays at the end of 1 s, Loop wraps to 0, and None stops the director, which also
        // puts the time back to 0.
        double timeAfter;
        Lines nextFrame;
    };
    const Case cases[] = {
        {DirectorWrapMode::Hold, true, PlayState::Playing, 1.0, {}},
        {DirectorWrapMode::Loop, true, PlayState::Playing, 0.0, {}},
        {DirectorWrapMode::None, false, PlayState::Paused, 0.0, {}},
    };
    AddClip(timeline->CreateTrack("T"), "A", 0.5, 0.5);  // ends with the timeline
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The cases share one director, so it is stopped first and each mode starts from a fresh
        // graph.
        director->Stop();
        director->set_extrapolationMode(c.mode);
        director->Play(timeline);
        player.Step(4);  // 0 .. 0.75
        // The clip leaves before the end of the timeline is handled, so even the mode that
        // destroys the graph logs "playing" here.
        EXPECT_EQ(Frame(), (Lines{"pause A playing"}));  // 1.0: the end
        EXPECT_EQ(director->playableGraph().IsValid(), c.valid);
        EXPECT_EQ(director->state(), c.state);
        EXPECT_DOUBLE_EQ(director->time(), c.timeAfter);
    }
    // A loop plays the clip again.
    director->Stop();
    director->Play(timeline, DirectorWrapMode::Loop);
    // Five steps cover 0 to 0.75 and the wrap back to 0, so the next frames stand at 0.25 and 0.5,
    // where the clip starts again.
    player.Step(5);
    EXPECT_EQ(Frame(), Lines{});  // 0.25
    EXPECT_EQ(Frame(), (Lines{"play A", "frame A w=1 dt=0.25 t=0"}));
}

TEST_F(TimelineTest, ABehaviourThatStopsItsDirectorEndsTheFrameSafely) {
    AddClip(timeline->CreateTrack("T"), "S", 0.25, 1)->m_Template.stopOnPlay = true;
    AddClip(timeline->CreateTrack("U"), "U", 0, 1);
    director->Play(timeline);
    player.Step();
    PlayableGraph graph = director->playableGraph();
    // S starts at 0.25 and stops the director from inside its own callback. Both running clips get
    // their pause at once, S before U, and no "frame" line follows even though U was due in this
    // frame.
    EXPECT_EQ(Frame(), (Lines{"play S", "pause S stopped", "pause U stopped"}));  // nothing is processed after
    EXPECT_FALSE(graph.IsValid());
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_EQ(Frame(), Lines{});
    director->Play();  // a new graph from the start
    // S is missing because the new graph starts at 0 and S begins at 0.25.
    EXPECT_EQ(Frame(), (Lines{"play U", "frame U w=1 dt=0.25 t=0"}));
}

// With no clips and no fixed duration the length is 0, so the held first frame is already the end
// and mode None stops the director.
TEST_F(TimelineTest, AnEmptyTimelineEndsAtItsFirstStep) {
    director->Play(timeline, DirectorWrapMode::None);
    player.Step();
    EXPECT_FALSE(director->playableGraph().IsValid());
    EXPECT_DOUBLE_EQ(director->time(), 0);
}

TEST_F(TimelineTest, RootSpeedZeroFreezesTimeButKeepsPlaying) {
    AddClip(timeline->CreateTrack("T"), "A", 0, 2);
    director->Play(timeline);
    player.Step(2);
    director->playableGraph().GetRootPlayable(0).SetSpeed(0);
    // The root's speed scales the delta handed down to the clips: 0.25 * 0 = 0. The clip is still
    // processed each frame, at the same time.
    EXPECT_EQ(Frame(), (Lines{"frame A w=1 dt=0 t=0.25"}));
    EXPECT_EQ(Frame(), (Lines{"frame A w=1 dt=0 t=0.25"}));
    EXPECT_EQ(director->state(), PlayState::Playing);
    director->playableGraph().GetRootPlayable(0).SetSpeed(1);
    EXPECT_EQ(Frame(), (Lines{"frame A w=1 dt=0.25 t=0.5"}));
}

TEST_F(TimelineTest, TheUpdateModeChoosesTheClock) {
    struct Case {
        DirectorUpdateMode mode;
        double time;
    };
    // With the time scale at 0, the unscaled clock alone moves: three steps give 0, 0.25 and 0.5.
    // Manual ignores the player's steps altogether.
    const Case cases[] = {{DirectorUpdateMode::GameTime, 0}, {DirectorUpdateMode::UnscaledGameTime, 0.5}, {DirectorUpdateMode::Manual, 0}};
    // A fixed length keeps this timeline without clips from ending at its first step.
    timeline->set_fixedDuration(10);
    engine::Time::set_timeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        director->Stop();
        director->set_timeUpdateMode(c.mode);
        director->Play(timeline);
        player.Step(3);
        EXPECT_DOUBLE_EQ(director->time(), c.time);
    }
}

// A weight of 0 does not skip the clip, so a behaviour still sees the frame and can undo or hide
// its own effect.
TEST_F(TimelineTest, AClipOfWeightZeroIsProcessedWithWeightZero) {
    AddClip(timeline->CreateTrack("T"), "A", 0, 1, 0.0f);
    director->Play(timeline);
    EXPECT_EQ(Frame(), (Lines{"play A", "frame A w=0 dt=0.25 t=0"}));
}

TEST_F(TimelineTest, EvaluateWhilePausedProcessesWithoutPlaying) {
    AddClip(timeline->CreateTrack("T"), "A", 0.5, 1);
    director->set_playableAsset(timeline);
    director->set_time(0.75);
    director->Evaluate();
    // Evaluate builds the graph if there is none and processes the clip at 0.75 - 0.5 = 0.25 with
    // a delta of 0. There is no "play" line, because the director is not running; that comes with
    // Resume.
    EXPECT_EQ(Log(), (Lines{"create A resolved", "frame A w=1 dt=0 t=0.25"}));
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_EQ(Frame(), Lines{});
    Log().clear();
    director->Resume();
    EXPECT_EQ(Log(), (Lines{"play A"}));
}

TEST_F(TimelineTest, BindingsByTrack) {
    TrackAsset* guide = timeline->CreateTrack<RecordTrack>("Guide");
    TrackAsset* arrow = timeline->CreateTrack("Arrow");
    AddClip(guide, "G", 0, 1);
    AddClip(arrow, "R", 0, 1);
    auto outputs = timeline->outputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].streamName, "Guide");
    EXPECT_EQ(outputs[0].sourceObject, guide);
    EXPECT_EQ(outputs[1].streamName, "Arrow");

    GameObject* hand = GameObject::Create("Hand");
    GameObject* pointer = GameObject::Create("Pointer");
    // The track itself is the key of a binding. An output's source object is that track, so a
    // caller can bind without knowing the timeline's layout.
    director->SetGenericBinding(outputs[0].sourceObject, hand);
    EXPECT_EQ(director->GetGenericBinding(guide), hand);
    EXPECT_EQ(director->GetGenericBinding(arrow), nullptr);
    director->Play(timeline);
    // Starts come before processing across the tracks: both clips play first, then both are
    // processed in track order. An unbound track passes a null target.
    EXPECT_EQ(Frame(), (Lines{"play G", "play R", "frame G w=1 dt=0.25 t=0 on Hand", "frame R w=1 dt=0.25 t=0"}));
    director->SetGenericBinding(arrow, pointer);  // a live graph follows at once
    director->SetGenericBinding(guide, nullptr);
    // Binding null removes the target from the running graph, and the new binding on the other
    // track is seen in the same frame.
    EXPECT_EQ(Frame(), (Lines{"frame G w=1 dt=0.25 t=0.25", "frame R w=1 dt=0.25 t=0.25 on Pointer"}));
    EXPECT_EQ(director->GetGenericBinding(arrow), pointer);
}

TEST_F(TimelineTest, EachPlayGetsItsOwnCopyOfTheTemplate) {
    RecordClip* asset = AddClip(timeline->CreateTrack("T"), "A", 0, 1);
    director->Play(timeline);
    player.Step(3);
    // The path down the graph is root, then track, then clip: input 0 of the root is the first
    // track and input 0 of that is its first clip.
    auto* first = director->playableGraph().GetRootPlayable(0).GetInput(0).GetInput(0).GetBehaviour<Recorder>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frames, 3);
    // The counter on the asset stays 0 because the frames were counted on the copy. A second play
    // therefore starts with clean state.
    EXPECT_EQ(asset->m_Template.frames, 0);
    director->RebuildGraph();
    auto* second = director->playableGraph().GetRootPlayable(0).GetInput(0).GetInput(0).GetBehaviour<Recorder>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->frames, 0);
}

TEST_F(TimelineTest, LoadsFromASettingsAssetAndLogsWhatItCannotUse) {
    player.WriteBuiltin("Timelines/Intro.json", R"({
        "$type": "engine.anim.TimelineAsset", "m_Duration": 3,
        "m_Tracks": [
            {"$type": "test.RecordTrack", "m_Name": "Events",
             "m_Clips": [{"m_Start": 0, "m_Duration": 1, "m_Asset": {"$type": "test.RecordClip", "template": {"name": "E", "throwOnPlay": true}}},
                         {"m_Start": 0, "m_Duration": 2, "m_Weight": 0.5, "m_DisplayName": "Q",
                          "m_Asset": {"$type": "test.RecordClip", "template": {"name": "Q"}}},
                         {"m_Start": 1, "m_Duration": 1, "m_Asset": {"$type": "engine.Nothing"}}]},
            {"$type": "engine.Nothing", "m_Name": "Lost"},
            "not a track"
        ]})");
    auto* loaded = engine::Resources::Load<TimelineAsset>("Timelines/Intro");
    ASSERT_NE(loaded, nullptr);
    EXPECT_DOUBLE_EQ(loaded->duration(), 3);
    ASSERT_EQ(loaded->outputTrackCount(), 1);
    EXPECT_NE(dynamic_cast<RecordTrack*>(loaded->GetOutputTrack(0)), nullptr);
    const auto& clips = loaded->GetOutputTrack(0)->GetClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1].displayName(), "Q");
    EXPECT_FLOAT_EQ(clips[1].weight(), 0.5f);
    EXPECT_EQ(clips[2].asset(), nullptr);
    // The three are the clip asset of unknown type, the track of unknown type and the array entry
    // that is no object. The clip itself survives with a null asset, while the two tracks are
    // dropped, which leaves three clips on one track.
    EXPECT_EQ(player.log().Count("left out"), 3u);

    // A throwing behaviour is logged; the others go on.
    director->Play(loaded);
    // E throws in its play callback, so its "play" line is missing, yet it is processed afterwards
    // like Q. The third clip starts at 1 and has no part in this frame.
    EXPECT_EQ(Frame(), (Lines{"play Q", "frame E w=1 dt=0.25 t=0", "frame Q w=0.5 dt=0.25 t=0"}));
    EXPECT_TRUE(player.log().Contains("play failed in E"));
}

TEST_F(TimelineTest, ScriptsHoldTheDirectorAsAnObjectHandle) {
    RegisterAnimLua();
    AddClip(timeline->CreateTrack("T"), "A", 0, 1);
    director->Play(timeline);
    player.Step(2);
    engine::lua::Env env;
    // The Lua types must be registered before this call, since it applies the registered binders
    // to the new environment.
    engine::lua::Binders::ApplyAll(env);
    env.DoString(R"(
        function pause(d) d:Pause(); return d.time + d.duration end
        function paused(d) return d.state == engine.anim.PlayState.Paused end
        function same(a, b) return a == b end)",
                 "director");
    // Paused at 0.25 on a timeline of 1 s, so the script returns 0.25 + 1.
    EXPECT_DOUBLE_EQ(env.GetFunction<double(PlayableDirector*)>("pause")(director), 1.25);
    EXPECT_TRUE(env.GetFunction<bool(PlayableDirector*)>("paused")(director));
    EXPECT_EQ(director->state(), PlayState::Paused);
    // The same object passed twice must compare equal in Lua, whichever way it is wrapped on the
    // way in.
    EXPECT_TRUE(env.GetFunction<bool(PlayableDirector*, PlayableDirector*)>("same")(director, director));

    // Tween handles reach the scripts the same way.
    float value = 0;
    auto tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    env.DoString("function kill(t) local was = t:IsActive(); t:Kill(true); return was and not t:IsActive() end", "tween");
    // Kill(true) jumps to the end value without a frame having run, which is why value reads 1
    // below.
    EXPECT_TRUE(env.GetFunction<bool(std::shared_ptr<Tween>)>("kill")(tween));
    EXPECT_FLOAT_EQ(value, 1);
}

}  // namespace

namespace {

TEST(ClipRampTest, LinearRampsShareShortClipsAndBlendOnlyWhenTheAssetCan) {
    // The ramp's fields are whether the asset can blend, the clip's length, and the ease in and
    // ease out durations. t is measured from the clip's start.
    struct Case {
        engine::anim::ClipRamp ramp;
        double t;
        float weight;
    };
    const Case cases[] = {
        {{false, 2, 1, 1}, 0, 1},      // cannot blend
        {{true, 2, 1, 0}, 0, 0},       // ease in
        {{true, 2, 1, 0}, 0.5, 0.5f},
        {{true, 2, 1, 0}, 1.5, 1},
        {{true, 2, 0, 1}, 1.5, 0.5f},  // ease out
        {{true, 2, 0, 1}, 2.5, 0},
        {{true, 2, 2, 2}, 0.5, 0.5f},  // ramps longer than the clip share it: 1 and 1
        {{true, 2, 2, 2}, 1, 1},
        {{true, 2, 2, 2}, 1.5, 0.5f},
        {{true, 2, 0, 0}, 0, 1},
    };
    // Ease out counts back from the end: at 1.5 of 2 with a 1 s ramp, (2 - 1.5) / 1 = 0.5. Two
    // ramps of 2 s on a 2 s clip are scaled by 2 / (2 + 2) to 1 s each, so they meet at full
    // weight in the middle.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.ramp.Evaluate(c.t), c.weight) << c.ramp.blending << " " << c.ramp.in << "/" << c.ramp.out << " at " << c.t;
}

// Differs from a plain PlayableAsset in its capability flag alone, which is what decides whether
// overlaps become blends.
struct BlendingClip : PlayableAsset {
    int clipCaps() const override { return engine::anim::ClipCaps::Blending; }
};

TEST(ClipRampTest, OverlappingBlendingClipsCrossFade) {
    TestPlayer player{0.25};
    auto* track = Object::Create<TrackAsset>();
    track->CreateClip(Object::Create<BlendingClip>(), 0, 2).set_easeInDuration(0.5);
    track->CreateClip(Object::Create<BlendingClip>(), 1.5, 1.5);
    track->CreateClip(Object::Create<BlendingClip>(), 0.2, 0.5);
    track->CreateClip(Object::Create<PlayableAsset>(), 1, 2);
    // Blends are worked out from the clips' positions, so this has to run after the clips are
    // placed and before the durations are read.
    track->UpdateBlends();
    const TimelineClip& a = track->GetClips()[0];
    const TimelineClip& b = track->GetClips()[1];
    const TimelineClip& inside = track->GetClips()[2];
    const TimelineClip& plain = track->GetClips()[3];
    // The first clip ends at 2 and the second starts at 1.5, so both fade over the 0.5 s they
    // share.
    EXPECT_DOUBLE_EQ(a.blendOutDuration(), 0.5);
    EXPECT_DOUBLE_EQ(b.blendInDuration(), 0.5);
    // A clip lying wholly inside another gets no blend, since there is no single edge at which one
    // hands over to the other.
    EXPECT_DOUBLE_EQ(inside.blendInDuration() + inside.blendOutDuration(), 0);
    EXPECT_DOUBLE_EQ(plain.blendInDuration() + plain.blendOutDuration(), 0);
    // The argument is time within the clip: 0.25 of the 0.5 s ease in gives 0.5. Near the end, (2
    // - 1.75) / 0.5 gives 0.5 as well.
    EXPECT_FLOAT_EQ(a.EvaluateMixWeight(0.25), 0.5f);   // its own ease in
    EXPECT_FLOAT_EQ(a.EvaluateMixWeight(1.75), 0.5f);   // fading out over the overlap
    EXPECT_FLOAT_EQ(b.EvaluateMixWeight(0.25), 0.5f);   // fading in
    EXPECT_FLOAT_EQ(plain.EvaluateMixWeight(0), 1.0f);
    Object::DestroyImmediate(track);
}

}  // namespace
