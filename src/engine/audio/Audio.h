#pragma once
// Clips, mixers with exposed decibel parameters and a group tree, and sources. Nothing is
// heard: sources keep their playback time, which advances with the frame's unscaled time,
// and AudioRecorder lists per frame what would play.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/SubObjects.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine::content {
class CloneMap;
class TemplateResolver;
}  // namespace engine::content

namespace engine::audio {

class AudioClip final : public Object {
public:
    static constexpr const char* kTypeName = "engine.audio.AudioClip";
    static constexpr const char* kAssetKind = "audioclip";
    const char* GetTypeName() const override { return kTypeName; }

    // A clip of that many sample frames; frequency and channels above 0.
    AudioClip(int samples, int channels, int frequency);
    // Reads a PCM WAV file; null with error for any other bytes.
    static AudioClip* FromWav(std::span<const std::byte> bytes, std::string name, std::string& error);

    float length() const { return m_Frequency > 0 ? static_cast<float>(static_cast<double>(m_Samples) / m_Frequency) : 0.0f; }
    int samples() const { return m_Samples; }
    int frequency() const { return m_Frequency; }
    int channels() const { return m_Channels; }

private:
    int m_Samples;
    int m_Channels;
    int m_Frequency;
};

class AudioMixer;

class AudioMixerGroup final : public Object {
public:
    static constexpr const char* kTypeName = "engine.audio.AudioMixerGroup";
    const char* GetTypeName() const override { return kTypeName; }
    AudioMixerGroup(AudioMixer* mixer, std::string path);
    // The path from the root group ("Master/Music"); the name is its last part.
    const std::string& path() const { return m_Path; }
    AudioMixer* audioMixer() const { return m_Mixer.Get(); }

private:
    ObjRef<AudioMixer> m_Mixer;
    std::string m_Path;
};

class AudioMixer final : public Object, public content::ISubObjects {
public:
    static constexpr const char* kTypeName = "engine.audio.AudioMixer";
    static constexpr const char* kAssetKind = "audiomixer";
    const char* GetTypeName() const override { return kTypeName; }
    AudioMixer();
    ~AudioMixer() override;

    // From {"exposedParameters": [{"name": "MusicVolume", "value": 0}], "groups": {"name":
    // "Master", "children": [...]}}; null with error for anything malformed.
    static AudioMixer* FromJson(const nlohmann::json& data, std::string name, std::string& error);

    // False for a parameter that is not exposed (nothing changes).
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool ClearFloat(std::string_view name);
    // Exposed parameters and their current values, in declaration order.
    const std::vector<std::pair<std::string, float>>& parameters() const { return m_Values; }

    // Groups whose path is subPath, lies under it, or ends with it, in tree order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<AudioMixerGroup*>& groups() const { return m_Groups; }
    AudioMixerGroup* AddGroup(std::string path);
    bool AddParameter(std::string name, float defaultValue);

    Object* FindSubObject(std::string_view name) const override;

    // Every live mixer, in creation order (the recorder lists their values).
    static std::vector<AudioMixer*> All();

private:
    std::vector<std::pair<std::string, float>> m_Values;
    std::vector<std::pair<std::string, float>> m_Defaults;
    std::vector<AudioMixerGroup*> m_Groups;
};

class AudioSource final : public Behaviour {
public:
    static constexpr const char* kTypeName = "engine.audio.AudioSource";
    const char* GetTypeName() const override { return kTypeName; }
    ~AudioSource() override;

    AudioClip* clip() const { return m_Clip.Get(); }
    void set_clip(AudioClip* clip);
    bool loop() const { return m_Loop; }
    void set_loop(bool value) { m_Loop = value; }
    bool mute() const { return m_Mute; }
    void set_mute(bool value) { m_Mute = value; }
    float volume() const { return m_Volume; }
    void set_volume(float value);
    bool playOnAwake() const { return m_PlayOnAwake; }
    void set_playOnAwake(bool value) { m_PlayOnAwake = value; }
    // Seconds into the clip; set within 0..length.
    float time() const { return m_Time; }
    void set_time(float seconds);
    AudioMixerGroup* outputAudioMixerGroup() const { return m_Output.Get(); }
    void set_outputAudioMixerGroup(AudioMixerGroup* group) { m_Output = ObjRef<AudioMixerGroup>(group); }

    bool isPlaying() const { return m_State == State::Playing; }
    bool isPaused() const { return m_State == State::Paused; }
    // A disabled source does not play (warned).
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // One step of playback: a clip that is not looping stops at its end.
    void Advance(float seconds);

    // Every live source, in creation order.
    static std::vector<AudioSource*> All();

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);
    void CopyFrom(const AudioSource& source, const content::CloneMap& map);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    ObjRef<AudioClip> m_Clip;
    ObjRef<AudioMixerGroup> m_Output;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Time = 0.0f;
    State m_State = State::Stopped;
    bool m_Registered = false;
};

// What would be heard in one frame.
struct AudioFrameRecord {
    struct Source {
        std::string clip;
        float volume = 0;
        bool mute = false;
        std::string group;  // the output group's path; empty for none
        float time = 0;
    };
    struct Mixer {
        std::string name;
        std::vector<std::pair<std::string, float>> values;
    };
    int frame = 0;
    std::vector<Source> sources;
    std::vector<Mixer> mixers;
    nlohmann::json ToJson() const;
};

// Joins the running player: sources advance when the clocks do (early in the frame) and
// the frame is recorded at its end.
class AudioSystem {
public:
    // Joins the current player (a no-op when it already did or there is none).
    static void Attach();
    static const AudioFrameRecord& LastFrame();
    // Called with every recorded frame when set.
    static void SetFrameSink(std::function<void(const AudioFrameRecord&)> sink);
    static AudioFrameRecord Capture(int frame);
};

// Reads "audioclip" entries (PCM WAV) and "audiomixer" entries (JSON) into their objects.
void RegisterAudioAssetReaders();
void RegisterAudioTypes();

}  // namespace engine::audio
