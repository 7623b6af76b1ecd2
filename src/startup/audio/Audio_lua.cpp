// The audio manager's face to the scripts: CV.CVAudioManager.Instance.
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/Function.h"
#include "startup/audio/CVAudioManager.h"

namespace CV {

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::lua::Env;
using LuaCallback = engine::lua::Function<void()>;

// A Lua function as an effect's completion: an error in it is logged, never thrown on.
CVAudioManager::Callback Wrap(LuaCallback fn) {
    // An empty Lua function gives an empty callback, which PlayClip then does not store.
    if (!fn) return {};
    // Shared ownership lets every copy of the returned callback refer to one Lua function.
    auto shared = std::make_shared<LuaCallback>(std::move(fn));
    return [shared] {
        // A failing script comes back as a result value, so it is reported here and not by the
        // catch blocks in RunCallback.
        auto result = shared->TryCall();
        if (!result) engine::Debug::LogError("CVAudioManager: sfx callback failed: " + result.Error());
    };
}

// Fills one Lua environment. The clip and source types come first because the manager's PlaySFX
// and ClearAudioCallback take or return them.
void BindAudio(Env& env) {
    // Bound only when this environment has no such type yet, so a binding made elsewhere stays in
    // force and is not declared twice.
    if (!env.Types().Of<AudioClip>())
        env.Class<AudioClip>("engine.audio.AudioClip")
            .Property("name", [](const AudioClip& c) { return c.name(); })
            .Property("length", &AudioClip::length)
            .Property("samples", &AudioClip::samples)
            .Property("frequency", &AudioClip::frequency)
            .Property("channels", &AudioClip::channels);
    if (!env.Types().Of<AudioSource>()) {
        auto source = env.Class<AudioSource>("engine.audio.AudioSource");
        // The base is linked only if Behaviour is already bound in this environment. Otherwise the
        // class is still bound, but without that base, so the order of the binders matters for
        // inherited members. The manager and the loader below follow the same rule.
        if (env.Types().Of<engine::Behaviour>()) source.Base<engine::Behaviour>();
        source.Property("clip", &AudioSource::clip, [](AudioSource& s, AudioClip* c) { s.set_clip(c); })
            .Property("loop", &AudioSource::loop, [](AudioSource& s, bool v) { s.set_loop(v); })
            .Property("mute", &AudioSource::mute, [](AudioSource& s, bool v) { s.set_mute(v); })
            .Property("volume", &AudioSource::volume, [](AudioSource& s, float v) { s.set_volume(v); })
            .Property("time", &AudioSource::time, [](AudioSource& s, float v) { s.set_time(v); })
            .Property("isPlaying", &AudioSource::isPlaying)
            .Property("isPaused", &AudioSource::isPaused)
            .Method("Play", &AudioSource::Play)
            .Method("Stop", &AudioSource::Stop)
            .Method("Pause", &AudioSource::Pause)
            .Method("UnPause", &AudioSource::UnPause);
    }

    // Shorter script calls are separate lambdas because a pointer to a member function carries no
    // default arguments. PlayBGM with an address alone starts at offset 0, and each PlaySFX form
    // leaves the arguments it lacks to the C++ defaults. Setters are wrapped in lambdas too, so
    // that each takes the manager and the value.
    auto m = env.Class<CVAudioManager>("CV.CVAudioManager");
    if (env.Types().Of<engine::Behaviour>()) m.Base<engine::Behaviour>();
    m.StaticProperty("Instance", [] { return CVAudioManager::Instance(); })
        .Constant("BGM_RECORD_KEY", std::string(CVAudioManager::BGM_RECORD_KEY))
        .Constant("SFX_RECORD_KEY", std::string(CVAudioManager::SFX_RECORD_KEY))
        .Constant("BGM_MIXER_NAME", std::string(CVAudioManager::BGM_MIXER_NAME))
        .Constant("SFX_MIXER_NAME", std::string(CVAudioManager::SFX_MIXER_NAME))
        .Field("minDB", &CVAudioManager::minDB)
        .Field("maxDB", &CVAudioManager::maxDB)
        .Property("IsBgmOn", &CVAudioManager::IsBgmOn, [](CVAudioManager& a, bool v) { a.set_IsBgmOn(v); })
        .Property("IsSfxOn", &CVAudioManager::IsSfxOn, [](CVAudioManager& a, bool v) { a.set_IsSfxOn(v); })
        .Property("BGMVolume", &CVAudioManager::BGMVolume, [](CVAudioManager& a, float v) { a.set_BGMVolume(v); })
        .Property("SFXVolume", &CVAudioManager::SFXVolume, [](CVAudioManager& a, float v) { a.set_SFXVolume(v); })
        .Property("ShowLog", &CVAudioManager::ShowLog, [](CVAudioManager& a, bool v) { a.set_ShowLog(v); })
        .Method("SetBGMVolume", &CVAudioManager::SetBGMVolume)
        .Method("SetSFXVolume", &CVAudioManager::SetSFXVolume)
        .Method("InitMixerVolume", &CVAudioManager::InitMixerVolume)
        .Method("ConvertToMixerVoulme", &CVAudioManager::ConvertToMixerVoulme)
        .Method("PlayBGM", [](CVAudioManager& a, const std::string& address) { a.PlayBGM(address, 0); })
        .Method("PlayBGM", [](CVAudioManager& a, const std::string& address, float offset) { a.PlayBGM(address, offset); })
        .Method("FadeBGMVolume", &CVAudioManager::FadeBGMVolume)
        .Method("StopBGM", &CVAudioManager::StopBGM)
        .Method("PauseBGM", &CVAudioManager::PauseBGM)
        .Method("ResumeBGM", &CVAudioManager::ResumeBGM)
        .Method("PlaySFX", [](CVAudioManager& a, const std::string& address) { return a.PlaySFX(address); })
        .Method("PlaySFX", [](CVAudioManager& a, const std::string& address, bool looping) { return a.PlaySFX(address, looping); })
        .Method("PlaySFX",
                [](CVAudioManager& a, const std::string& address, bool looping, LuaCallback fn) { return a.PlaySFX(address, looping, Wrap(std::move(fn))); })
        .Method("PlaySFX",
                [](CVAudioManager& a, const std::string& address, bool looping, LuaCallback fn, bool force) {
                    // With force set, the test for effects being off or at volume 0 is skipped.
                    // The first play of an address that is not cached returns null even when
                    // forced, since its source is taken only once the clip has loaded.
                    return a.PlaySFX(address, looping, Wrap(std::move(fn)), force);
                })
        .Method("PlaySFX",
                [](CVAudioManager& a, AudioClip* clip, bool looping, LuaCallback fn, bool force) {
                    // Takes a clip the script already holds, so no address is looked up and
                    // nothing is loaded or cached. The source is returned at once, or null for a
                    // null clip or an unforced play while effects are off or at volume 0.
                    return a.PlaySFX(clip, looping, Wrap(std::move(fn)), force);
                })
        .Method("FadeOutSFX", &CVAudioManager::FadeOutSFX)
        .Method("StopSFX", &CVAudioManager::StopSFX)
        .Method("StopAllSFX", &CVAudioManager::StopAllSFX)
        .Method("PauseAllSFX", &CVAudioManager::PauseAllSFX)
        .Method("ResumeAllSFX", &CVAudioManager::ResumeAllSFX)
        .Method("ClearAudioCallback", &CVAudioManager::ClearAudioCallback)
        .Method("ReleaseAll", &CVAudioManager::ReleaseAll);

    // Scripts get the same two methods that the loader attaches to the message bus, so a load or
    // unload asked for from Lua takes the same path as one from an event.
    auto loader = env.Class<CVAudioLoader>("CV.CVAudioLoader");
    if (env.Types().Of<engine::Behaviour>()) loader.Base<engine::Behaviour>();
    loader.Method("LoadAudioManager", &CVAudioLoader::LoadAudioManager).Method("UnloadAudioManager", &CVAudioLoader::UnloadAudioManager);
}

}  // namespace

// BindAudio needs an environment to work on, so it is handed to the binder list and not called
// here.
void RegisterAudioManagerLua() { engine::lua::Binders::Add(&BindAudio); }

// Registers the engine's audio types, then the two components under their type names, then the Lua
// binder. No reader function is passed for the manager, which takes its template data in its own
// Deserialize.
void RegisterAudioManagerTypes() {
    engine::audio::RegisterAudioTypes();
    engine::content::ComponentTypes::Register<CVAudioManager>(CVAudioManager::kTypeName);
    engine::content::ComponentTypes::Register<CVAudioLoader>(CVAudioLoader::kTypeName);
    RegisterAudioManagerLua();
}

}  // namespace CV
