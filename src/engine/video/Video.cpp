/*
 * Turns "videoclip" JSON into VideoClip objects and keeps the play state of VideoPlayer
 * components. RegisterVideoTypes connects both to the content system: the asset reader parses the
 * bytes, FromJson checks and builds the clip, and the asset takes it over. A player then finds its
 * clip through Deserialize or CopyFrom, and Play only sets a flag.
 */
#include "engine/video/Video.h"

#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/JsonText.h"

namespace engine::video {

VideoClip* VideoClip::FromJson(const nlohmann::json& data, std::string name, std::string& error) {
    auto number = [&](const char* key, double& out) {
        auto it = data.find(key);
        if (it == data.end() || !it->is_number()) return false;
        out = it->get<double>();
        return std::isfinite(out) && out >= 0;
    };
    double length = 0, width = 0, height = 0;
    // The 65536 limit also keeps the casts to int below in range. A width of 1920.0 passes, while
    // 1920.5 differs from its floor and is refused.
    if (!data.is_object() || !number("length", length) || !number("width", width) || !number("height", height) ||
        width != std::floor(width) || height != std::floor(height) || width > 65536 || height > 65536) {
        error = "video clip '" + name + "' needs a \"length\" and whole \"width\" and \"height\" of at least 0";
        return nullptr;
    }
    auto* clip = Object::Create<VideoClip>(length, static_cast<int>(width), static_cast<int>(height));
    clip->set_name(std::move(name));
    return clip;
}

void VideoPlayer::set_clip(VideoClip* clip) {
    // Setting the clip already held returns early, so it does not interrupt playing.
    if (clip == m_Clip.Get()) return;
    m_Clip = ObjRef<VideoClip>(clip);
    m_Playing = false;
}

void VideoPlayer::Play() {
    if (m_Clip.Get() && isActiveAndEnabled()) m_Playing = true;
}

void VideoPlayer::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    VideoClip* clip = nullptr;
    if (resolver.ReadAsset(data, "m_VideoClip", clip)) set_clip(clip);
    serialized::Read(data, "m_PlayOnAwake", m_PlayOnAwake);
}

void VideoPlayer::CopyFrom(const VideoPlayer& source, const content::CloneMap&) {
    // Assigned directly, not through set_clip, so m_Playing of this player stays as it was; the
    // play state of the source is not carried over.
    m_Clip = source.m_Clip;
    m_PlayOnAwake = source.m_PlayOnAwake;
}

void RegisterVideoTypes() {
    content::ComponentTypes::Register<VideoPlayer>(VideoPlayer::kTypeName);
    content::RegisterAssetObjectReader("videoclip", [](content::Asset& asset, const content::AssetReadContext& context, std::string& error) {
        std::string parseError;
        auto json = ParseJson(std::string_view(reinterpret_cast<const char*>(context.bytes.data()), context.bytes.size()), parseError);
        if (json.is_discarded()) {
            error = "video clip '" + asset.name() + "' is not valid JSON: " + parseError;
            return false;
        }
        VideoClip* clip = VideoClip::FromJson(json, asset.name(), error);
        if (!clip) return false;
        asset.Own(clip);
        return true;
    });
}

}  // namespace engine::video
