#pragma once
// The audio manager: one looping music track on its own source and any number of effects
// on pooled sources, clips loaded by address and cached, and the two user volumes (music,
// effects; ratios 0..1) mapped linearly onto mixer decibels and kept in the preference
// store. It is a content template ("audio-audio"), so mixer, groups and the effect-source
// template come with the content. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/content/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::anim {
class Tween;
}
namespace engine::content {
class TemplateResolver;
}

namespace CV {

class CVAudioManager : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CV.CVAudioManager";
    const char* GetTypeName() const override { return kTypeName; }
    using Callback = std::function<void()>;
    using Handle = engine::content::AsyncOperationHandle<>;

    static constexpr const char* BGM_RECORD_KEY = "BGMVolume";
    static constexpr const char* SFX_RECORD_KEY = "SFXVolume";
    static constexpr const char* BGM_MIXER_NAME = "MusicVolume";
    static constexpr const char* SFX_MIXER_NAME = "SoundsVolume";
    static constexpr float kDefaultVolume = 0.8f;

    // The live manager, or null.
    static CVAudioManager* Instance();

    float minDB = -80.0f;
    float maxDB = 20.0f;

    bool IsBgmOn() const { return m_isBgmOn; }
    void set_IsBgmOn(bool value);
    bool IsSfxOn() const { return m_isSfxOn; }
    void set_IsSfxOn(bool value);
    float BGMVolume() const { return m_bgmVolume; }
    void set_BGMVolume(float value) { SetBGMVolume(value); }
    float SFXVolume() const { return m_sfxVolume; }
    void set_SFXVolume(float value) { SetSFXVolume(value); }
    bool ShowLog() const { return m_showLog; }
    void set_ShowLog(bool value) { m_showLog = value; }

    void SetBGMVolume(float value);
    void SetSFXVolume(float value);
    void InitMixerVolume();
    float ConvertToMixerVoulme(float ratio) const;

    void PlayBGM(const std::string& address, float offset = 0);
    void FadeBGMVolume(float percent, float duration);
    void StopBGM();
    void PauseBGM();
    void ResumeBGM();

    // The effect source when it started at once; null when it waits for its clip or plays
    // nothing (effects off or silent, unless forced).
    engine::audio::AudioSource* PlaySFX(const std::string& address, bool looping = false, Callback callback = {}, bool isForcePlay = false);
    engine::audio::AudioSource* PlaySFX(engine::audio::AudioClip* clip, bool looping = false, Callback callback = {}, bool isForcePlay = false);
    void FadeOutSFX(const std::string& clipName, float duration);
    void StopSFX(const std::string& clipName);
    void StopAllSFX();
    void PauseAllSFX();
    void ResumeAllSFX();
    void ClearAudioCallback(engine::audio::AudioSource* source);
    void ReleaseAll();

    // The load of a clip: the one in flight, or a new one.
    Handle LoadAudioClipByName(const std::string& address);

    engine::audio::AudioSource* bgmSource() const { return m_bgmSource.Get(); }
    engine::audio::AudioMixer* audioMixer() const { return m_audioMixer.Get(); }
    const std::vector<engine::ObjRef<engine::audio::AudioSource>>& activeSources() const { return m_activeAduioSources; }
    std::size_t pooledSourceCount() const { return m_sfxSourcePool.size(); }
    std::size_t cachedClipCount() const { return m_CachedAudioAssets.size(); }
    const std::string& lastBGMName() const { return m_lastBGMName; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct CachedClip {
        engine::ObjRef<engine::audio::AudioClip> clip;  // null: the load failed
        Handle handle;
    };

    bool SetVolume(float ratio, const char* mixerName, const char* recordKey);
    engine::audio::AudioClip* CachedClipOf(const std::string& address, bool& cached) const;
    void StartBGM(engine::audio::AudioClip* clip, const std::string& address, float offset);
    engine::audio::AudioSource* PlayClip(engine::audio::AudioClip* clip, bool looping, Callback callback, bool isForcePlay);
    engine::audio::AudioSource* TakeSource();
    engine::audio::AudioSource* FindActive(const std::string& clipName) const;
    void KillFade(engine::audio::AudioSource* source);
    void RunCallback(Callback& callback);

    engine::ObjRef<engine::audio::AudioSource> m_bgmSource;
    engine::ObjRef<engine::audio::AudioMixer> m_audioMixer;
    engine::ObjRef<engine::audio::AudioMixerGroup> m_bgmAudioMixerGroup;
    engine::ObjRef<engine::audio::AudioMixerGroup> m_sfxAudioMixerGroup;
    engine::ObjRef<engine::GameObject> m_audioObjOrigin;
    std::unordered_map<std::int64_t, Callback> m_callBackDic;
    std::vector<engine::ObjRef<engine::audio::AudioSource>> m_activeAduioSources;
    std::vector<engine::ObjRef<engine::audio::AudioSource>> m_sfxSourcePool;
    std::unordered_map<std::string, CachedClip> m_CachedAudioAssets;
    std::unordered_map<std::string, Handle> m_CacheHandler;
    std::uint64_t m_ContentEpoch = 0;
    // Fades of effect sources by instance id, with the volume each had before.
    struct Fade {
        std::shared_ptr<engine::anim::Tween> tween;
        float volume = 1;
    };
    std::unordered_map<std::int64_t, Fade> m_Fades;
    std::shared_ptr<engine::anim::Tween> m_BgmFade;
    std::string m_PendingBGM;
    bool m_isBgmOn = true;
    bool m_isSfxOn = true;
    float m_bgmVolume = kDefaultVolume;
    float m_sfxVolume = kDefaultVolume;
    bool m_showLog = true;
    std::string m_lastBGMName;
};

// Creates the manager from the content when the catalog is ready and gives it back when
// the content is hot-updated.
class CVAudioLoader : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CV.CVAudioLoader";
    const char* GetTypeName() const override { return kTypeName; }
    static constexpr const char* kManagerAddress = "audio-audio";

    void LoadAudioManager();
    void UnloadAudioManager();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_Listening = false;
};

// A stored volume text as a ratio: culture-independent; text that is not a finite number
// counts as the default 0.8.
float ParseStoredVolume(const std::string& text);

void RegisterAudioManagerTypes();
void RegisterAudioManagerLua();

}  // namespace CV
