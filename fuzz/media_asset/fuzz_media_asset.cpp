// Audio and video entries as their readers take them from a bundle: a WAV clip, a mixer and
// a video clip's JSON.
#include <span>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/JsonText.h"
#include "engine/video/Video.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string error;
    if (auto* clip = engine::audio::AudioClip::FromWav(std::span(reinterpret_cast<const std::byte*>(data), size), "Fuzz", error))
        engine::Object::DestroyImmediate(clip);
    std::string parseError;
    auto json = engine::ParseJson(fuzz::Text(data, size), parseError);
    if (json.is_discarded()) return 0;
    if (auto* mixer = engine::audio::AudioMixer::FromJson(json, "Fuzz", error)) {
        mixer->FindMatchingGroups("Master");
        engine::Object::DestroyImmediate(mixer);
    }
    if (auto* video = engine::video::VideoClip::FromJson(json, "Fuzz", error)) engine::Object::DestroyImmediate(video);
    return 0;
}
