// Audio's template readers and bundle entry readers.
#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/audio/Audio.h"
#include "engine/content/Bundle.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/JsonText.h"

namespace engine::audio {

void AudioSource::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    using serialized::Read;
    AudioClip* clip = nullptr;
    // Goes through the setter, so a different clip also puts the position back to 0. When nothing
    // is read the current clip stays.
    if (resolver.ReadAsset(data, "m_audioClip", clip)) set_clip(clip);
    AudioMixerGroup* group = nullptr;
    if (resolver.ReadAsset(data, "m_OutputAudioMixerGroup", group)) set_outputAudioMixerGroup(group);
    Read(data, "m_Loop", m_Loop);
    Read(data, "m_Mute", m_Mute);
    Read(data, "m_PlayOnAwake", m_PlayOnAwake);
    // Read into a local so that set_volume applies its range; the flags above need no check and
    // are read straight into the fields.
    float volume = m_Volume;
    if (Read(data, "m_Volume", volume)) set_volume(volume);
}

// Copies settings but not position or state, so a copy does not take over playback in progress.
// m_Registered is left out as well: if it were copied as true, Awake would not enlist the copy.
void AudioSource::CopyFrom(const AudioSource& source, const content::CloneMap&) {
    m_Clip = source.m_Clip;
    m_Output = source.m_Output;
    m_Loop = source.m_Loop;
    m_Mute = source.m_Mute;
    m_PlayOnAwake = source.m_PlayOnAwake;
    m_Volume = source.m_Volume;
}

namespace {

bool ReadClip(content::Asset& asset, const content::AssetReadContext& context, std::string& error) {
    AudioClip* clip = AudioClip::FromWav(context.bytes, asset.name(), error);
    if (!clip) return false;
    asset.Own(clip);
    return true;
}

bool ReadMixer(content::Asset& asset, const content::AssetReadContext& context, std::string& error) {
    std::string parseError;
    // The bytes need no terminating zero, since the view carries their size.
    auto json = ParseJson(std::string_view(reinterpret_cast<const char*>(context.bytes.data()), context.bytes.size()), parseError);
    if (json.is_discarded()) {
        error = "mixer '" + asset.name() + "' is not valid JSON: " + parseError;
        return false;
    }
    AudioMixer* mixer = AudioMixer::FromJson(json, asset.name(), error);
    if (!mixer) return false;
    // Handed over only once parsing has succeeded; FromJson has already destroyed a mixer that
    // failed.
    asset.Own(mixer);
    return true;
}

}  // namespace

void RegisterAudioAssetReaders() {
    content::RegisterAssetObjectReader("audioclip", &ReadClip);
    content::RegisterAssetObjectReader("audiomixer", &ReadMixer);
}

// Covers the asset readers too, so this one call is enough for all of audio.
void RegisterAudioTypes() {
    content::ComponentTypes::Register<AudioSource>(AudioSource::kTypeName);
    RegisterAudioAssetReaders();
}

}  // namespace engine::audio
