// The audio manager created from content over the bus, driven frame by frame with a fixed
// dt: volumes in the mixer and the preference store, music, pooled effects and callbacks,
// fades, pausing, the hot-update road and the scripts' face.
#include <stdexcept>

#include "AssetTestSupport.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/audio/Audio.h"
#include "engine/content/RuntimeSettings.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "framework/events/MessengerEvents.h"
#include "startup/audio/CVAudioManager.h"
#include "startup/pool/PooledInstanceProvider.h"
#include "startup/pool/PooledInstanceProviderBehaviour.h"
#include "startup/pool/PooledInstanceTypes.h"

namespace {

using namespace startup_testing;
using CV::CVAudioManager;
using engine::PlayerPrefs;
using engine::audio::AudioClip;
using engine::audio::AudioSource;

// Builds a manager template whose music source has id 1 and whose inactive child, id 2, is the
// origin for effect sources. Groups are addressed inside the mixer, as in audio-mixer[Music], so
// the mixer passed in must have groups named Music and Sounds.
std::string ManagerTemplate(const std::string& name, const std::string& mixer) {
    return R"({"name": ")" + name + R"(", "components": [
        {"$type": "engine.audio.AudioSource", "$id": 1, "m_PlayOnAwake": false},
        {"$type": "CV.CVAudioManager", "m_bgmSource": {"$ref": 1}, "m_audioMixer": {"$asset": ")" + mixer + R"("},
         "m_bgmAudioMixerGroup": {"$asset": ")" + mixer + R"([Music]"}, "m_sfxAudioMixerGroup": {"$asset": ")" + mixer + R"([Sounds]"},
         "m_audioObjOrigin": {"$ref": 2}}],
      "children": [{"name": "SfxOrigin", "$id": 2, "active": false,
                    "components": [{"$type": "engine.audio.AudioSource", "m_PlayOnAwake": false}]}]})";
}

// A test calls Start first, then creates the manager, usually through Load. Frames steps the
// player until a condition holds, for work that waits on loading; Frame advances one frame by an
// exact time, for checks on playback.
class AudioManagerTest : public AssetBundleFixture {
protected:
    AudioManagerTest() {
        // Both registrations come before any template or setting that names these types is read.
        // Messenger listeners are static, so they are cleared before and after each test.
        Corvane::Addressable::RegisterPooledInstanceTypes();
        CV::RegisterAudioManagerTypes();
        CV::Messenger::Cleanup();
    }
    ~AudioManagerTest() override { CV::Messenger::Cleanup(); }

    // A failed ASSERT here returns from Start only; the test body carries on.
    void Start() {
        engine::content::RuntimeSettings settings;
        std::string error;
        // With this provider a released instance goes to a pool, which the hot-update test relies
        // on.
        ASSERT_TRUE(engine::content::RuntimeSettings::Parse(R"({"instanceProvider": {"type": "Corvane.Addressable.PooledInstanceProvider"}})",
                                                            settings, error))
            << error;
        auto init = engine::content::Content::InitializeAsync(settings);
        ASSERT_TRUE(Frames([&] { return init.IsDone(); }));
        init.Release();
        AddBundle("audio", {
            {"audio-audio", "template", ManagerTemplate("AudioManager", "audio-mixer")},
            {"bare-audio", "template", ManagerTemplate("BareManager", "bare-mixer")},
            {"audio-mixer", "audiomixer", R"({"exposedParameters": [{"name": "MusicVolume", "value": 0}, {"name": "SoundsVolume", "value": 0}],
                                              "groups": {"name": "Master", "children": [{"name": "Music"}, {"name": "Sounds"}]}})"},
            {"bare-mixer", "audiomixer", R"({"groups": {"name": "Master", "children": [{"name": "Music"}, {"name": "Sounds"}]}})"},
            {"half", "audioclip", Wav(0.5)},
            {"beep", "audioclip", Wav(0.25)},
            {"music", "audioclip", Wav(2.0)},
            {"broken", "audioclip", "RIFF but not really"},
        });
        // The loader has to exist before Load broadcasts, as it answers the event and becomes the
        // manager's parent.
        m_LoaderObject = engine::GameObject::Create("Scene");
        m_Loader = m_LoaderObject->AddComponent<CV::CVAudioLoader>();
    }

    // No frame is stepped here, so the manager must be ready when the broadcast returns; otherwise
    // the result is null.
    CVAudioManager* Load() {
        CV::MessengerEvent<CV::MessengerEventCallback>::Broadcast(CV::MessengerType::ON_LOAD_AUDIO_MANAGER);
        return CVAudioManager::Instance();
    }

    float Mixer(CVAudioManager* m, const char* name) {
        // The start value lies far below the -80 dB floor, so a failed read cannot pass for a
        // volume.
        float v = -1000;
        EXPECT_TRUE(m->audioMixer()->GetFloat(name, v));
        return v;
    }

    // Loads the clip into the manager's cache.
    void Cache(CVAudioManager* m, const std::string& address) {
        auto h = m->LoadAudioClipByName(address);
        // The wait also ends when the cache has an entry and the handle is no longer valid. The
        // count covers every clip, so that branch speaks for this address only if the cache was
        // empty before.
        ASSERT_TRUE(Frames([&] { return m->cachedClipCount() > 0 && !h.IsValid() ? true : h.IsDone(); }));
        m_Player.Step(2);
    }

    // 0.125 is exact in binary, so clip lengths fall on whole frames: beep lasts two, half lasts
    // four and music sixteen.
    void Frame(double dt = 0.125) { m_Player.player().RunFrame(dt); }

    engine::GameObject* m_LoaderObject = nullptr;
    CV::CVAudioLoader* m_Loader = nullptr;
};

// --- volumes ------------------------------------------------------------------------------

TEST_F(AudioManagerTest, FreshInstallStoresTheVolumes) {
    Start();
    // Without an empty store at the start, the texts below could be left over from earlier.
    ASSERT_FALSE(PlayerPrefs::HasKey("BGMVolume"));
    CVAudioManager* m = Load();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->transform()->parent(), m_LoaderObject->transform());
    EXPECT_EQ(PlayerPrefs::GetString("BGMVolume"), "0.8");
    EXPECT_EQ(PlayerPrefs::GetString("SFXVolume"), "0.8");
    EXPECT_NEAR(Mixer(m, "MusicVolume"), 0.0f, 1e-4);
    // A second event keeps the live manager.
    EXPECT_EQ(Load(), m);
}

TEST_F(AudioManagerTest, VolumesMapOntoDecibelsAndSurvive) {
    Start();
    CVAudioManager* m = Load();
    ASSERT_NE(m, nullptr);
    struct Case {
        float ratio;
        float db;
        const char* stored;
    };
    // The scale is centred on 0.8, which is 0 dB; 0 gives -80 and 1 gives 20. A ratio of 1.5 is
    // clamped, both in the mixer and in the stored text.
    for (const Case& c : {Case{0.0f, -80.0f, "0"}, Case{0.8f, 0.0f, "0.8"}, Case{1.0f, 20.0f, "1"}, Case{1.5f, 20.0f, "1"}}) {
        m->SetBGMVolume(c.ratio);
        m->SetSFXVolume(c.ratio);
        EXPECT_NEAR(Mixer(m, "MusicVolume"), c.db, 1e-4) << c.ratio;
        EXPECT_NEAR(Mixer(m, "SoundsVolume"), c.db, 1e-4) << c.ratio;
        EXPECT_EQ(PlayerPrefs::GetString("BGMVolume"), c.stored);
        EXPECT_EQ(m->ConvertToMixerVoulme(c.ratio), m->ConvertToMixerVoulme(std::min(c.ratio, 1.0f)));
    }
    // Stored texts are read back culture-independently; other text counts as 0.8.
    for (auto [text, ratio] : std::vector<std::pair<std::string, float>>{{"0.25", 0.25f}, {"abc", 0.8f}, {"nan", 0.8f}, {"inf", 0.8f}, {"0,5", 0.8f}})
        EXPECT_FLOAT_EQ(CV::ParseStoredVolume(text), ratio) << text;
}

TEST_F(AudioManagerTest, MixerWithoutTheParameterStoresNothing) {
    Start();
    // This manager's mixer exposes no parameters, so setting a volume cannot reach it. The manager
    // still remembers 0.3, but neither key is written to the store.
    auto handle = engine::content::Content::InstantiateAsync("bare-audio");
    ASSERT_TRUE(Frames([&] { return handle.IsDone(); }));
    CVAudioManager* m = CVAudioManager::Instance();
    ASSERT_NE(m, nullptr);
    m->SetBGMVolume(0.3f);
    EXPECT_FLOAT_EQ(m->BGMVolume(), 0.3f);
    EXPECT_FALSE(PlayerPrefs::HasKey("BGMVolume"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SFXVolume"));
}

// --- music --------------------------------------------------------------------------------

TEST_F(AudioManagerTest, PlayBGMDoesNotRestartTheSameMusic) {
    Start();
    CVAudioManager* m = Load();
    m->PlayBGM("music", 0);
    // The clip is not cached yet, so playback starts only after some frames.
    ASSERT_TRUE(Frames([&] { return m->bgmSource()->isPlaying(); }));
    EXPECT_EQ(m->bgmSource()->outputAudioMixerGroup()->path(), "Master/Music");
    EXPECT_TRUE(m->bgmSource()->loop());
    Frame();
    Frame();
    const float at = m->bgmSource()->time();
    EXPECT_GT(at, 0.0f);
    // The music is still playing, so asking for it again with position 0 must not rewind it. After
    // StopBGM the same name does start again, at the 0.5 seconds given.
    m->PlayBGM("music", 0);
    EXPECT_FLOAT_EQ(m->bgmSource()->time(), at);
    m->StopBGM();
    m->PlayBGM("music", 0.5f);
    EXPECT_FLOAT_EQ(m->bgmSource()->time(), 0.5f);
    EXPECT_TRUE(m->bgmSource()->isPlaying());
    m->set_IsBgmOn(false);
    EXPECT_TRUE(m->bgmSource()->mute());
}

// --- effects ------------------------------------------------------------------------------

TEST_F(AudioManagerTest, EffectCallbackRunsInTheFrameTheClipEnds) {
    Start();
    CVAudioManager* m = Load();
    Cache(m, "half");
    int calledIn = 0, frame = 0;
    AudioSource* s = m->PlaySFX("half", false, [&] { calledIn = frame; });
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->outputAudioMixerGroup()->path(), "Master/Sounds");
    // The callback reads frame by reference, and 0 means not called yet. The clip takes 0.5 /
    // 0.125 = 4 frames, so calledIn becomes 4; the limit of 6 ends the loop if the callback does
    // not come.
    for (frame = 1; frame <= 6 && calledIn == 0; ++frame) Frame(0.125);
    EXPECT_EQ(calledIn, 4);
    EXPECT_TRUE(m->activeSources().empty());
    EXPECT_EQ(m->pooledSourceCount(), 1u);
    // The pooled source serves the next effect.
    EXPECT_EQ(m->PlaySFX("half"), s);
}

TEST_F(AudioManagerTest, EffectsAskedForDuringOneLoadBothPlay) {
    Start();
    CVAudioManager* m = Load();
    // Null means that the clip is still loading, not that the request is lost: both calls share
    // one load and play once it ends, leaving one cache entry.
    EXPECT_EQ(m->PlaySFX("beep"), nullptr);
    EXPECT_EQ(m->PlaySFX("beep"), nullptr);
    ASSERT_TRUE(Frames([&] { return m->activeSources().size() == 2; }));
    for (const auto& ref : m->activeSources()) EXPECT_TRUE(ref.Get()->isPlaying());
    EXPECT_EQ(m->cachedClipCount(), 1u);
    // A clip that fails is cached as missing and plays nothing.
    m->PlaySFX("broken");
    ASSERT_TRUE(Frames([&] { return m->cachedClipCount() == 2; }));
    EXPECT_EQ(m->PlaySFX("broken"), nullptr);
}

TEST_F(AudioManagerTest, MuteFollowsTheEffectsSwitch) {
    Start();
    CVAudioManager* m = Load();
    Cache(m, "beep");
    m->set_IsSfxOn(false);
    EXPECT_EQ(m->PlaySFX("beep"), nullptr);
    // The last argument plays the effect although effects are off, but the source is muted.
    AudioSource* forced = m->PlaySFX("beep", false, {}, true);
    ASSERT_NE(forced, nullptr);
    EXPECT_TRUE(forced->mute());
    // Four frames are 0.5 seconds, twice the clip's length, so the muted source has ended and gone
    // back to the pool.
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_EQ(m->pooledSourceCount(), 1u);
    // Effects on again: the pooled (muted) source comes back unmuted.
    m->set_IsSfxOn(true);
    AudioSource* again = m->PlaySFX("beep");
    EXPECT_EQ(again, forced);
    EXPECT_FALSE(again->mute());
    // The switch also reaches sources that are already playing.
    m->set_IsSfxOn(false);
    EXPECT_TRUE(again->mute());
}

TEST_F(AudioManagerTest, FadeOutRestoresTheSourcesOwnVolume) {
    Start();
    CVAudioManager* m = Load();
    Cache(m, "music");
    AudioSource* s = m->PlaySFX("music", true);
    ASSERT_NE(s, nullptr);
    s->set_volume(0.6f);
    // One frame is half of the 0.25 second fade, so 0.6 falls to 0.3, and the second frame
    // completes it. The clip is 2 seconds long, so the stop seen after three frames comes from the
    // fade, not from the clip's end.
    m->FadeOutSFX("music", 0.25f);
    Frame();
    EXPECT_NEAR(s->volume(), 0.3f, 1e-4);  // linear, whatever the tweens' default ease
    Frame();
    Frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.6f);
    // A fade cut short by a stop restores the volume as well.
    AudioSource* t = m->PlaySFX("music", true);
    t->set_volume(0.5f);
    m->FadeOutSFX("music", 1.0f);
    Frame();
    // The stop comes one eighth into the fade. The two frames after it show that the fade no
    // longer writes to the volume.
    m->StopSFX("music");
    EXPECT_FLOAT_EQ(t->volume(), 0.5f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(t->volume(), 0.5f);
}

TEST_F(AudioManagerTest, PausedEffectsWaitAndResume) {
    Start();
    CVAudioManager* m = Load();
    Cache(m, "half");
    bool called = false;
    AudioSource* s = m->PlaySFX("half", false, [&] { called = true; });
    Frame();
    m->PauseAllSFX();
    // Eight frames are a full second, twice the clip's length, so a paused source taken for a
    // finished one would have called back and left the active list by now.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_FALSE(called);
    ASSERT_EQ(m->activeSources().size(), 1u);
    EXPECT_TRUE(s->isPaused());
    m->ResumeAllSFX();
    EXPECT_TRUE(s->isPlaying());
    // One frame was played before the pause, which leaves 0.375 seconds, or three frames; the
    // fourth is slack.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(called);
}

TEST_F(AudioManagerTest, ThrowingCallbackIsLoggedAndTheWalkGoesOn) {
    Start();
    CVAudioManager* m = Load();
    Cache(m, "beep");
    int calls = 0;
    // The count goes up before the throw, so the first two effects make 2, while the cleared
    // callback would show up as 100 more. All three sources must reach the pool, including the one
    // whose callback threw.
    m->PlaySFX("beep", false, [&] {
        ++calls;
        throw std::runtime_error("boom");
    });
    m->PlaySFX("beep", false, [&] { ++calls; });
    AudioSource* cleared = m->PlaySFX("beep", false, [&] { calls += 100; });
    m->ClearAudioCallback(cleared);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(m_Player.log().Contains("CVAudioManager: sfx callback failed: boom"));
    EXPECT_EQ(m->pooledSourceCount(), 3u);
}

// --- the hot-update road ------------------------------------------------------------------

TEST_F(AudioManagerTest, HotUpdateGivesBackFlushesAndCreatesAgain) {
    Start();
    CVAudioManager* first = Load();
    ASSERT_NE(first, nullptr);
    Cache(first, "half");
    // The one reference is the manager's cache. The type has to be given, because loads are shared
    // per type.
    ASSERT_EQ(Refs<AudioClip>("half"), 1);
    // The raw pointer dangles once the pool is flushed, so the later check goes through this
    // reference.
    engine::ObjRef<CVAudioManager> firstRef(first);

    // The event only hands the manager back to the pool, so first can still be read until the
    // flush.
    CV::MessengerEvent<CV::MessengerEventCallback>::Broadcast(CV::MessengerType::ON_ASSETS_RELOADED);
    EXPECT_FALSE(first->isActiveAndEnabled());  // pooled, not live
    // Flushing destroys the pooled manager, and its hold on the clip goes with it: the count falls
    // from 1 to 0.
    Corvane::Addressable::PooledInstanceProviderBehaviour::Flush();
    m_Player.Step(2);
    EXPECT_FALSE(firstRef.Get());
    EXPECT_EQ(CVAudioManager::Instance(), nullptr);
    EXPECT_EQ(Refs<AudioClip>("half"), 0);

    // The same loader must be able to create a manager again after the flush.
    CVAudioManager* second = Load();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isActiveAndEnabled());
    EXPECT_FALSE(second->IsDestroying());
}

// --- the scripts' face --------------------------------------------------------------------

TEST_F(AudioManagerTest, ScriptsPlayEffectsWithLuaCallbacks) {
    Start();
    CVAudioManager* m = Load();
    Cache(m, "beep");
    engine::lua::Env env;
    // The bindings must be in place before the script runs, since it reaches the manager through
    // the CV table.
    engine::lua::Binders::ApplyAll(env);
    env.DoString(R"(
        done = 0
        local am = CV.CVAudioManager.Instance
        am.SFXVolume = 0.5
        src = am:PlaySFX("beep", false, function() done = done + 1 end, false)
        am:PlaySFX("beep", false, function() error("bad callback") end, false)
    )",
                 "audio");
    EXPECT_FLOAT_EQ(m->SFXVolume(), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("SFXVolume"), "0.5");
    // Three frames cover the 0.25 second clip, so both callbacks have run while env still exists.
    for (int i = 0; i < 3; ++i) Frame();
    // Only the first callback counts up; the error in the second is logged and does not reach the
    // test.
    EXPECT_EQ(env.DoString("return done", "probe")[0].As<int>(), 1);
    EXPECT_TRUE(m_Player.log().Contains("bad callback"));
}

}  // namespace
