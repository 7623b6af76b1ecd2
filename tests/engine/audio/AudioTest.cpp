// Clips from WAV bytes, mixers from JSON, sources stepped frame by frame with a fixed dt,
// and the per-frame record of what would be heard.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/video/Video.h"
#include "support/TestPlayer.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioMixer;
using engine::audio::AudioSource;

// Builds a silent WAV file in memory. The defaults give 16-bit stereo PCM at 1000 Hz, so 500
// frames last 0.5 seconds. A positive dataExtra raises the declared size of the data chunk without
// adding bytes, which makes the chunk run past the end of the file.
std::string Wav(std::uint32_t frames, int format = 1, int channels = 2, int rate = 1000, int bits = 16, int dataExtra = 0) {
    // Appends the low bytes of v, lowest first, as WAV stores its numbers.
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // Bytes per frame: 2 channels * 16 bits / 8 = 4. With no channels it is 0, so the data chunk
    // is empty too.
    const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    std::string out = "RIFF";
    // The RIFF size stays zero and the clip still has to load, so the reader cannot depend on this
    // field.
    le(out, 0, 4);
    out += "WAVE";
    out += "LIST";  // a chunk the reader steps over
    // The declared size is odd, and RIFF pads chunks to an even length. A reader that forgot the
    // pad byte would look for "fmt " one byte too early.
    le(out, 3, 4);
    out += std::string(4, 'x');  // three bytes and the pad byte
    out += "fmt ";
    le(out, 16, 4);
    le(out, static_cast<std::uint32_t>(format), 2);
    le(out, static_cast<std::uint32_t>(channels), 2);
    le(out, static_cast<std::uint32_t>(rate), 4);
    le(out, static_cast<std::uint32_t>(rate) * block, 4);
    le(out, block, 2);
    le(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    le(out, frames * block + static_cast<std::uint32_t>(dataExtra), 4);
    out += std::string(frames * block, '\0');
    return out;
}

// A view that owns nothing. In calls such as Bytes(Wav(500)) the temporary string lives until the
// full expression ends, which covers the FromWav call.
std::span<const std::byte> Bytes(const std::string& s) { return {reinterpret_cast<const std::byte*>(s.data()), s.size()}; }

TEST(AudioClipTest, ReadsPcmWavAndRefusesEverythingElse) {
    std::string error;
    AudioClip* clip = AudioClip::FromWav(Bytes(Wav(500)), "step", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->samples(), 500);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 1000);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    engine::Object::DestroyImmediate(clip);

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Cutting at the chunk's tag keeps the header and the format chunk intact, so the missing data
    // is the only fault.
    std::string noData = Wav(10);
    noData.resize(noData.find("data"));
    const std::vector<Case> cases = {
        {"empty", "", "is not a WAV file"},
        {"other bytes", std::string(64, 'z'), "is not a WAV file"},
        {"float samples", Wav(10, 3), "is not PCM"},
        {"odd bit depth", Wav(10, 1, 1, 1000, 12), "unusable format"},
        {"no channels", Wav(10, 1, 0), "unusable format"},
        {"data past the end", Wav(10, 1, 2, 1000, 16, 400), "passes the end"},
        {"no data chunk", noData, "has no data chunk"},
    };
    for (const auto& c : cases) {
        // Cleared so that a message from the previous case cannot satisfy the checks.
        error.clear();
        EXPECT_EQ(AudioClip::FromWav(Bytes(c.bytes), "bad", error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("'bad'"), std::string::npos) << c.name;
    }
}

TEST(AudioMixerTest, ExposedParametersAndGroups) {
    std::string error;
    AudioMixer* mixer = AudioMixer::FromJson(nlohmann::json::parse(R"({"exposedParameters": [{"name": "MusicVolume", "value": -3}],
        "groups": {"name": "Master", "children": [{"name": "Music", "children": [{"name": "Ambience"}]}, {"name": "Sounds"}]}})"),
                                             "main", error);
    ASSERT_NE(mixer, nullptr) << error;
    float v = 0;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
    EXPECT_FLOAT_EQ(v, -3);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", 4));
    // A group called Sounds exists, but groups do not create parameters; only names listed in
    // exposedParameters can be set or read.
    EXPECT_FALSE(mixer->SetFloat("SoundsVolume", 4));
    EXPECT_FALSE(mixer->GetFloat("SoundsVolume", v));
    // Clearing drops the 4 set above and goes back to the value from the JSON, -3.
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    mixer->GetFloat("MusicVolume", v);
    EXPECT_FLOAT_EQ(v, -3);
    auto paths = [](const std::vector<engine::audio::AudioMixerGroup*>& groups) {
        std::vector<std::string> out;
        for (auto* g : groups) out.push_back(g->path());
        return out;
    };
    // Results come depth first, a parent before its children. "Master" gives the whole tree,
    // "Music" gives that group without its child Ambience, and a partial name such as "Mus" gives
    // nothing.
    EXPECT_EQ(paths(mixer->FindMatchingGroups("Master")),
              (std::vector<std::string>{"Master", "Master/Music", "Master/Music/Ambience", "Master/Sounds"}));
    EXPECT_EQ(paths(mixer->FindMatchingGroups("Music")), (std::vector<std::string>{"Master/Music"}));
    EXPECT_EQ(paths(mixer->FindMatchingGroups("Mus")), std::vector<std::string>{});
    EXPECT_EQ(mixer->FindSubObject("Sounds")->name(), "Sounds");
    engine::Object::DestroyImmediate(mixer);

    // A slash is refused in a group name because it separates the levels of a path, and two
    // siblings called X would share the path M/X.
    for (const char* bad : {R"([])", R"({"exposedParameters": {}})", R"({"exposedParameters": [{"name": "A"}, {"name": "A"}]})",
                            R"({"groups": {"name": "a/b"}})", R"({"groups": {"name": "M", "children": [{"name": "X"}, {"name": "X"}]}})"}) {
        error.clear();
        EXPECT_EQ(AudioMixer::FromJson(nlohmann::json::parse(bad), "bad", error), nullptr) << bad;
        EXPECT_NE(error.find("'bad'"), std::string::npos) << bad << ": " << error;
    }
}

TEST(AudioSourceTest, PlaybackFollowsTheUnscaledClock) {
    // 0.125 is exact in binary, so the summed steps below carry no rounding error.
    testing_support::TestPlayer player(0.125);
    std::string error;
    AudioClip* clip = AudioClip::FromWav(Bytes(Wav(500)), "step", error);
    auto* go = engine::GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->set_clip(clip);
    source->set_volume(0.5f);
    source->Play();
    engine::Time::set_timeScale(0);  // unscaled time drives audio
    player.Step(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.375f);
    const auto& frame = engine::audio::AudioSystem::LastFrame();
    ASSERT_EQ(frame.sources.size(), 1u);
    EXPECT_EQ(frame.sources[0].clip, "step");
    EXPECT_FLOAT_EQ(frame.sources[0].volume, 0.5f);
    // The fourth step brings the position to 0.5, the clip's length, so the source stops and
    // rewinds to 0.
    player.Step();
    EXPECT_FALSE(source->isPlaying());  // the end of a clip that does not loop
    EXPECT_FLOAT_EQ(source->time(), 0);
    EXPECT_TRUE(engine::audio::AudioSystem::LastFrame().sources.empty());

    source->set_loop(true);
    source->Play();
    // Five steps make 0.625 seconds; less one full length of 0.5, the position is 0.125.
    player.Step(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->Pause();
    player.Step(2);
    EXPECT_TRUE(source->isPaused());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // The time scale is global and would stay at 0 for later tests.
    engine::Time::set_timeScale(1);
    // The speaker goes first because its source still refers to the clip.
    engine::Object::DestroyImmediate(go);
    engine::Object::DestroyImmediate(clip);
}

TEST(VideoClipTest, ReadsLengthAndSize) {
    std::string error;
    auto* clip = engine::video::VideoClip::FromJson(nlohmann::json::parse(R"({"length": 3, "width": 4, "height": 2})"), "v", error);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->width(), 4);
    engine::Object::DestroyImmediate(clip);
    // Refused are a negative length, a fractional width, and an object without length and height.
    for (const char* bad : {R"({"length": -1, "width": 4, "height": 2})", R"({"length": 1, "width": 4.5, "height": 2})", R"({"width": 4})"})
        EXPECT_EQ(engine::video::VideoClip::FromJson(nlohmann::json::parse(bad), "v", error), nullptr) << bad;
}

}  // namespace
