/*
 * Plays one music track and overlapping effects by asset address, and sends their volumes to the
 * mixer and to PlayerPrefs. A play request looks in the clip cache first; on a miss it starts or
 * joins a load, whose completion fills the cache before the clip is played. Effects run on pooled
 * sources: PlayClip takes one, and Update sees that it has ended, returns it to the pool and runs
 * its callback. Callbacks and fades are keyed by the source's instance ID, so both must be cleared
 * before the source is used again.
 */
#include "startup/audio/CVAudioManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/Content.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "startup/loaders/AssetLoader.h"

namespace CV {

using engine::ObjRef;
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::content::AsyncOperationStatus;
using engine::content::Content;

namespace {

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
ObjRef<CVAudioManager>& Live() {
    static ObjRef<CVAudioManager> s_Instance;
    return s_Instance;
}

// A ratio of 0.8 gives "80.0 %".
std::string Percent(float ratio) { return engine::ToFixed(static_cast<double>(ratio) * 100.0, 1) + " %"; }

}  // namespace

// The whole text has to be one finite number: "0.5" gives 0.5, while "0.5x", "inf" and an empty
// text give kDefaultVolume. The range is not checked here, so "3" gives 3 and the volume setters
// clamp it to 1.
float ParseStoredVolume(const std::string& text) {
    float value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return CVAudioManager::kDefaultVolume;
    return value;
}

CVAudioManager* CVAudioManager::Instance() {
    CVAudioManager* m = Live().Get();
    // The reference can still resolve while the manager is being torn down, so that state counts
    // as no manager.
    return m && !m->IsDestroying() ? m : nullptr;
}

// --- wake and teardown --------------------------------------------------------------------

void CVAudioManager::Awake() {
    // The manager that woke last is the instance.
    Live() = ObjRef<CVAudioManager>(this);
    m_ContentEpoch = Content::Epoch();
    // A source named by the template is kept; one is added only when there is none.
    if (!m_bgmSource.Get()) m_bgmSource = ObjRef<AudioSource>(gameObject()->AddComponent<AudioSource>());
    m_bgmSource.Get()->set_loop(true);
    m_bgmSource.Get()->set_playOnAwake(false);
    // Applying the stored volume also writes it back in clamped form if the mixer accepts it.
    SetBGMVolume(ParseStoredVolume(engine::PlayerPrefs::GetString(BGM_RECORD_KEY, "0.8")));
    SetSFXVolume(ParseStoredVolume(engine::PlayerPrefs::GetString(SFX_RECORD_KEY, "0.8")));
}

void CVAudioManager::OnDestroy() {
    // The fades go first, so no tween keeps writing volumes for a manager that is gone.
    for (auto& [id, fade] : m_Fades)
        if (fade.tween) fade.tween->Kill();
    m_Fades.clear();
    if (m_BgmFade) m_BgmFade->Kill();
    // Loads in flight are released when they complete (nobody is left to cache them).
    m_CacheHandler.clear();
    ReleaseAll();
    // A newer manager may have taken the place already, and its reference must stay.
    if (Live().Get() == this) Live() = {};
}

// Also forgets the addresses that failed to load, so the next request tries them again. Loads in
// flight are not touched and still enter the cache when they complete.
void CVAudioManager::ReleaseAll() {
    for (auto& [address, cached] : m_CachedAudioAssets) Corvane::Addressable::ReleaseContentHandle(cached.handle, m_ContentEpoch);
    m_CachedAudioAssets.clear();
}

// --- volumes ------------------------------------------------------------------------------

float CVAudioManager::ConvertToMixerVoulme(float ratio) const {
    // The ratio is linear in decibels, not in amplitude: with minDB -80 and maxDB 0, 0.8 gives -80
    // + 0.8 * 80 = -16 dB. NaN and infinity count as 0 and so give minDB.
    const float r = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0.0f;
    return minDB + r * (maxDB - minDB);
}

bool CVAudioManager::SetVolume(float ratio, const char* mixerName, const char* recordKey) {
    const float db = ConvertToMixerVoulme(ratio);
    engine::audio::AudioMixer* mixer = m_audioMixer.Get();
    // Without a mixer, or when it refuses the parameter, nothing is stored; the caller's volume
    // field has changed all the same.
    if (!mixer || !mixer->SetFloat(mixerName, db)) return false;
    // Stored whenever the mixer took it, so the first choice on a fresh install is kept too.
    engine::PlayerPrefs::SetString(recordKey, engine::ToString(ratio));
    engine::Debug::Log(engine::Format("CVAudioManager set [{0}] volume: {1}dB, {2}", recordKey, engine::ToFixed(db, 2), Percent(ratio)));
    return true;
}

void CVAudioManager::SetBGMVolume(float value) {
    // NaN would pass through clamp unchanged, so it is turned into 0 first. The field and the
    // stored text therefore stay within 0 to 1.
    m_bgmVolume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    SetVolume(m_bgmVolume, BGM_MIXER_NAME, BGM_RECORD_KEY);
}

void CVAudioManager::SetSFXVolume(float value) {
    m_sfxVolume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    SetVolume(m_sfxVolume, SFX_MIXER_NAME, SFX_RECORD_KEY);
}

// Sends the kept volumes to the mixer again. FadeBGMVolume moves the mixer but not m_bgmVolume, so
// after a finished fade this brings the music back to its chosen level.
void CVAudioManager::InitMixerVolume() {
    SetBGMVolume(m_bgmVolume);
    SetSFXVolume(m_sfxVolume);
}

void CVAudioManager::set_IsBgmOn(bool value) {
    m_isBgmOn = value;
    AudioSource* source = m_bgmSource.Get();
    // Muted and not stopped, so turning music on again needs no new PlayBGM.
    if (source) source->set_mute(!value);
    if (m_showLog)
        engine::Debug::Log(engine::Format("AudioManager IsBgmOn is {0}, bgmSource muted is {1}", value, source ? source->mute() : !value));
}

void CVAudioManager::set_IsSfxOn(bool value) {
    m_isSfxOn = value;
    // Sources waiting in the pool are skipped, since PlayClip sets the mute of each source it
    // takes.
    for (const auto& ref : m_activeAduioSources)
        if (AudioSource* s = ref.Get()) s->set_mute(!value);
}

// --- clips --------------------------------------------------------------------------------

CVAudioManager::Handle CVAudioManager::LoadAudioClipByName(const std::string& address) {
    // A second request for an address still loading joins that load, so its clip is not loaded
    // twice.
    if (auto it = m_CacheHandler.find(address); it != m_CacheHandler.end() && it->second.IsValid()) return it->second;
    Handle handle = Content::LoadAsset(address, engine::content::ObjectResourceType<AudioClip>());
    // Stored before the completion is attached: should that run at once, its erase has to find the
    // entry, or a finished load would stay listed as in flight.
    m_CacheHandler[address] = handle;
    ObjRef<CVAudioManager> self(this);
    const std::uint64_t epoch = Content::Epoch();
    // Attached before the caller gets the handle. PlayBGM and PlaySFX add their own completions
    // afterwards and read the clip from the cache, so this one has to run before theirs.
    handle.Completed([self, address, epoch](Handle done) {
        CVAudioManager* me = self.Get();
        if (!me || me->IsDestroying()) {
            Corvane::Addressable::ReleaseContentHandle(done, epoch);
            return;
        }
        me->m_CacheHandler.erase(address);
        CachedClip entry;
        if (done.Status() == AsyncOperationStatus::Succeeded)
            entry.clip = ObjRef<AudioClip>(engine::content::AssetObject<AudioClip>(done.Convert<engine::content::ContentObjectPtr>().Result().get()));
        if (entry.clip.Get()) {
            entry.handle = done;
        } else {
            // The entry is cached even so, with a null clip and no handle. Later requests for the
            // address then count as cached and play nothing, without another load, until
            // ReleaseAll.
            engine::Debug::LogWarning("CVAudioManager: clip " + address + " could not be loaded: " + done.ErrorMessage());
            Corvane::Addressable::ReleaseContentHandle(done, epoch);
        }
        // The handle of an entry about to be replaced is released first, because overwriting it
        // would lose the last record of it here.
        if (auto old = me->m_CachedAudioAssets.find(address); old != me->m_CachedAudioAssets.end())
            Corvane::Addressable::ReleaseContentHandle(old->second.handle, epoch);
        me->m_CachedAudioAssets[address] = std::move(entry);
    });
    return handle;
}

// The flag tells an address that was never loaded from one whose load failed, as both return null.
AudioClip* CVAudioManager::CachedClipOf(const std::string& address, bool& cached) const {
    auto it = m_CachedAudioAssets.find(address);
    cached = it != m_CachedAudioAssets.end();
    return cached ? it->second.clip.Get() : nullptr;
}

// --- music --------------------------------------------------------------------------------

void CVAudioManager::PlayBGM(const std::string& address, float offset) {
    AudioSource* source = m_bgmSource.Get();
    // The track that is already playing goes on undisturbed, and the new offset is ignored.
    if (source && source->isPlaying() && m_lastBGMName == address) return;
    // Set for cached clips too. If A is still loading and B is cached, B starts at once, and A's
    // completion finds B here and gives up.
    m_PendingBGM = address;
    bool cached = false;
    AudioClip* clip = CachedClipOf(address, cached);
    if (cached) {
        StartBGM(clip, address, offset);
        return;
    }
    Handle load = LoadAudioClipByName(address);
    ObjRef<CVAudioManager> self(this);
    load.Completed([self, address, offset](Handle) {
        CVAudioManager* me = self.Get();
        // A later request replaced this one while its clip loaded.
        if (!me || me->IsDestroying() || me->m_PendingBGM != address) return;
        bool hit = false;
        AudioClip* loaded = me->CachedClipOf(address, hit);
        me->StartBGM(loaded, address, offset);
    });
}

// The clip is null after a failed load. The previous track is stopped even then, and the address
// is recorded as the last one.
void CVAudioManager::StartBGM(AudioClip* clip, const std::string& address, float offset) {
    AudioSource* source = m_bgmSource.Get();
    if (!source) return;
    source->Stop();
    source->set_clip(clip);
    source->set_outputAudioMixerGroup(m_bgmAudioMixerGroup.Get());
    // The offset is set after the new clip is in place and before Play, so the track starts from
    // it.
    source->set_time(offset);
    m_lastBGMName = address;
    source->Play();
    if (m_showLog) engine::Debug::Log(engine::Format("AudioManager play bgm {0}, volume: {1}", address, Percent(m_bgmVolume)));
}

void CVAudioManager::FadeBGMVolume(float percent, float duration) {
    engine::audio::AudioMixer* mixer = m_audioMixer.Get();
    // The percent scales the chosen volume and does not replace it: volume 0.8 with 0.5 gives 0.4,
    // which is -48 dB for a range of -80 to 0. A product above 1 is cut to 1. Neither m_bgmVolume
    // nor the stored value changes.
    const float ratio = std::isfinite(percent) ? std::clamp(m_bgmVolume * percent, 0.0f, 1.0f) : 0.0f;
    if (m_showLog) engine::Debug::Log(engine::Format("AudioManager fadeBGM to volume: {0}", Percent(ratio)));
    if (!mixer) return;
    // Two fades would write the same mixer parameter against each other. The new one reads its
    // starting point from the mixer, so it carries on from where the old one stopped.
    if (m_BgmFade) m_BgmFade->Kill();
    ObjRef<engine::audio::AudioMixer> mixerRef(mixer);
    m_BgmFade = engine::anim::Tweens::To(
        [mixerRef] {
            float v = 0;
            if (auto* m = mixerRef.Get()) m->GetFloat(BGM_MIXER_NAME, v);
            return v;
        },
        [mixerRef](float v) {
            if (auto* m = mixerRef.Get()) m->SetFloat(BGM_MIXER_NAME, v);
        },
        ConvertToMixerVoulme(ratio), duration);
    // Named, so the tweens' default ease never changes a fade.
    m_BgmFade->SetEase(engine::anim::Ease::Linear)->SetTarget(this);
}

void CVAudioManager::StopBGM() {
    if (AudioSource* s = m_bgmSource.Get()) s->Stop();
}
void CVAudioManager::PauseBGM() {
    if (AudioSource* s = m_bgmSource.Get()) s->Pause();
}
void CVAudioManager::ResumeBGM() {
    if (AudioSource* s = m_bgmSource.Get()) s->UnPause();
}

// --- effects ------------------------------------------------------------------------------

AudioSource* CVAudioManager::PlaySFX(const std::string& address, bool looping, Callback callback, bool isForcePlay) {
    // Tested before the lookup, so an effect that would not be played does not cause a load.
    if (!isForcePlay && (!m_isSfxOn || m_sfxVolume == 0)) return nullptr;
    bool cached = false;
    AudioClip* clip = CachedClipOf(address, cached);
    if (cached) return PlayClip(clip, looping, std::move(callback), isForcePlay);
    Handle load = LoadAudioClipByName(address);
    ObjRef<CVAudioManager> self(this);
    // The callback waits with the load. If the manager goes away or the clip cannot be loaded, it
    // is dropped and never runs.
    auto shared = std::make_shared<Callback>(std::move(callback));
    load.Completed([self, address, looping, shared](Handle) {
        CVAudioManager* me = self.Get();
        if (!me || me->IsDestroying()) return;
        bool hit = false;
        AudioClip* loaded = me->CachedClipOf(address, hit);
        // Forced: the on/off and volume test was made when it was asked for.
        me->PlayClip(loaded, looping, std::move(*shared), true);
    });
    // Null here means that the effect has no source yet, not that it was refused.
    return nullptr;
}

AudioSource* CVAudioManager::PlaySFX(AudioClip* clip, bool looping, Callback callback, bool isForcePlay) {
    return PlayClip(clip, looping, std::move(callback), isForcePlay);
}

// Takes the most recently returned source and drops pool entries whose object has gone. A new
// object is made only when the pool has nothing usable.
AudioSource* CVAudioManager::TakeSource() {
    while (!m_sfxSourcePool.empty()) {
        AudioSource* pooled = m_sfxSourcePool.back().Get();
        m_sfxSourcePool.pop_back();
        if (pooled && !pooled->IsDestroying()) return pooled;
    }
    engine::GameObject* made = nullptr;
    if (engine::GameObject* origin = m_audioObjOrigin.Get())
        made = engine::content::Instantiate(*origin, transform(), false);
    else
        made = engine::GameObject::Create("SFX");
    if (!made) return nullptr;
    if (made->transform()->parent() != transform()) made->transform()->SetParent(transform(), false);
    made->SetActive(true);
    // A copy of the origin object may bring its own source; the bare object has none.
    AudioSource* source = made->GetComponent<AudioSource>();
    if (!source) source = made->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    return source;
}

AudioSource* CVAudioManager::PlayClip(AudioClip* clip, bool looping, Callback callback, bool isForcePlay) {
    if (!isForcePlay && (!m_isSfxOn || m_sfxVolume == 0)) return nullptr;
    // A clip that failed to load plays nothing.
    if (!clip) return nullptr;
    AudioSource* source = TakeSource();
    if (!source) return nullptr;
    m_activeAduioSources.emplace_back(source);
    // A forced effect started while effects are off plays muted, and set_IsSfxOn can make it heard
    // partway through.
    source->set_mute(!m_isSfxOn);
    // A pooled source still has the settings of its last effect, so they are all set afresh.
    // Volume is not among them, which is why KillFade and the end of a fade must restore it.
    source->set_loop(looping);
    source->set_clip(clip);
    source->set_time(0);
    source->set_outputAudioMixerGroup(m_sfxAudioMixerGroup.Get());
    if (callback) m_callBackDic[source->GetInstanceID()] = std::move(callback);
    source->Play();
    if (m_showLog) engine::Debug::Log("CVAudioManager play sfx: " + clip->name());
    return source;
}

// Matches the clip's own name, not the address it was loaded by. When several sources play the
// same clip, the one started first is returned.
AudioSource* CVAudioManager::FindActive(const std::string& clipName) const {
    for (const auto& ref : m_activeAduioSources) {
        AudioSource* s = ref.Get();
        if (s && s->clip() && s->clip()->name() == clipName) return s;
    }
    return nullptr;
}

void CVAudioManager::KillFade(AudioSource* source) {
    if (!source) return;
    auto it = m_Fades.find(source->GetInstanceID());
    if (it == m_Fades.end()) return;
    // Copied because the erase destroys the entry. Erasing before Kill means that nothing Kill
    // sets off can still find the fade.
    Fade fade = it->second;
    m_Fades.erase(it);
    if (fade.tween) fade.tween->Kill();
    source->set_volume(fade.volume);
}

void CVAudioManager::FadeOutSFX(const std::string& clipName, float duration) {
    AudioSource* source = FindActive(clipName);
    if (!source) return;
    // A fade already running keeps the volume from before it.
    float before = source->volume();
    if (auto it = m_Fades.find(source->GetInstanceID()); it != m_Fades.end()) {
        // If a source at volume 1 has faded to 0.4 when a second fade is asked for, the new tween
        // starts at 0.4 but 1 is what gets restored.
        before = it->second.volume;
        if (it->second.tween) it->second.tween->Kill();
    }
    ObjRef<AudioSource> ref(source);
    ObjRef<CVAudioManager> self(this);
    // Kept by value, so the entry can be erased even when the source no longer exists.
    const std::int64_t id = source->GetInstanceID();
    auto tween = engine::anim::Tweens::To(
        [ref] { return ref.Get() ? ref.Get()->volume() : 0.0f; },
        [ref](float v) {
            if (AudioSource* s = ref.Get()) s->set_volume(v);
        },
        0.0f, duration);
    tween->SetEase(engine::anim::Ease::Linear)->SetTarget(source)->OnComplete([ref, self, id, before] {
        AudioSource* s = ref.Get();
        if (CVAudioManager* me = self.Get()) me->m_Fades.erase(id);
        if (!s) return;
        // Stopped before the volume is restored, or the effect would be heard at full level for a
        // moment. Update then finds the source stopped, pools it and runs its callback.
        s->Stop();
        s->set_volume(before);
    });
    m_Fades[id] = Fade{tween, before};
}

// Stops one matching source only. The callback still runs, from the next Update that finds the
// source ended.
void CVAudioManager::StopSFX(const std::string& clipName) {
    if (AudioSource* s = FindActive(clipName)) {
        KillFade(s);
        s->Stop();
    }
}

void CVAudioManager::StopAllSFX() {
    // Stopping leaves the list as it is; Update removes the entries later, so the loop is not
    // disturbed.
    for (const auto& ref : m_activeAduioSources)
        if (AudioSource* s = ref.Get()) {
            KillFade(s);
            s->Stop();
        }
}

void CVAudioManager::PauseAllSFX() {
    for (const auto& ref : m_activeAduioSources)
        if (AudioSource* s = ref.Get()) s->Pause();
}

void CVAudioManager::ResumeAllSFX() {
    for (const auto& ref : m_activeAduioSources)
        if (AudioSource* s = ref.Get()) s->UnPause();
}

// The effect itself plays on; only its callback is forgotten.
void CVAudioManager::ClearAudioCallback(AudioSource* source) {
    if (source) m_callBackDic.erase(source->GetInstanceID());
}

// Exceptions end here, so one failing callback does not keep Update from handling the remaining
// sources.
void CVAudioManager::RunCallback(Callback& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("CVAudioManager: sfx callback failed: ") + e.what());
    } catch (...) {
        engine::Debug::LogError("CVAudioManager: sfx callback failed");
    }
}

void CVAudioManager::Update() {
    // An index is used because a callback may start another effect, and the growing vector would
    // invalidate iterators. After an erase the index stays, since the next source has moved into
    // that place.
    for (std::size_t i = 0; i < m_activeAduioSources.size();) {
        AudioSource* s = m_activeAduioSources[i].Get();
        // A source that was destroyed is dropped without running its callback.
        if (!s || s->IsDestroying()) {
            m_activeAduioSources.erase(m_activeAduioSources.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        AudioClip* clip = s->clip();
        // A paused effect waits to be resumed.
        const bool finished = !clip || (!s->isPlaying() && !s->isPaused()) || (!s->loop() && s->time() >= clip->length());
        if (!finished) {
            ++i;
            continue;
        }
        // Restores the volume from before a fade, so the next effect on this source does not start
        // quiet.
        KillFade(s);
        s->Stop();
        Callback callback;
        if (auto it = m_callBackDic.find(s->GetInstanceID()); it != m_callBackDic.end()) {
            // Forgotten before it runs: a callback that plays again registers afresh.
            callback = std::move(it->second);
            m_callBackDic.erase(it);
        }
        // The source moves to the pool before the callback runs, so an effect started by the
        // callback can take this very source.
        m_activeAduioSources.erase(m_activeAduioSources.begin() + static_cast<std::ptrdiff_t>(i));
        m_sfxSourcePool.emplace_back(s);
        if (callback) RunCallback(callback);
    }
}

// --- template -----------------------------------------------------------------------------

void CVAudioManager::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    resolver.Read(data, "m_bgmSource", m_bgmSource);
    engine::audio::AudioMixer* mixer = nullptr;
    // An asset field is replaced only when the resolver reports a value; otherwise it keeps what
    // it had.
    if (resolver.ReadAsset(data, "m_audioMixer", mixer)) m_audioMixer = ObjRef<engine::audio::AudioMixer>(mixer);
    engine::audio::AudioMixerGroup* group = nullptr;
    if (resolver.ReadAsset(data, "m_bgmAudioMixerGroup", group)) m_bgmAudioMixerGroup = ObjRef<engine::audio::AudioMixerGroup>(group);
    group = nullptr;
    if (resolver.ReadAsset(data, "m_sfxAudioMixerGroup", group)) m_sfxAudioMixerGroup = ObjRef<engine::audio::AudioMixerGroup>(group);
    resolver.Read(data, "m_audioObjOrigin", m_audioObjOrigin);
    Read(data, "minDB", minDB);
    Read(data, "maxDB", maxDB);
    Read(data, "m_isBgmOn", m_isBgmOn);
    Read(data, "m_isSfxOn", m_isSfxOn);
    Read(data, "m_showLog", m_showLog);
}

}  // namespace CV
