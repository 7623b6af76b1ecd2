#pragma once
// Video clips and a player. Nothing is decoded: a clip is its length and picture size
// ("videoclip" entries: JSON {"length": seconds, "width": w, "height": h}), and the player
// records what it was asked to do.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine::content {
class CloneMap;
class TemplateResolver;
}  // namespace engine::content

namespace engine::video {

class VideoClip final : public Object {
public:
    static constexpr const char* kTypeName = "engine.video.VideoClip";
    static constexpr const char* kAssetKind = "videoclip";
    const char* GetTypeName() const override { return kTypeName; }
    VideoClip(double length, int width, int height) : m_Length(length), m_Width(width), m_Height(height) {}
    // Null with error for anything but an object with a length of at least 0 and whole
    // sizes of at least 0.
    static VideoClip* FromJson(const nlohmann::json& data, std::string name, std::string& error);

    double length() const { return m_Length; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }

private:
    double m_Length;
    int m_Width;
    int m_Height;
};

class VideoPlayer final : public Behaviour {
public:
    static constexpr const char* kTypeName = "engine.video.VideoPlayer";
    const char* GetTypeName() const override { return kTypeName; }

    VideoClip* clip() const { return m_Clip.Get(); }
    // A new clip stops the player.
    void set_clip(VideoClip* clip);
    bool isPlaying() const { return m_Playing && m_Clip.Get(); }
    bool playOnAwake() const { return m_PlayOnAwake; }
    void set_playOnAwake(bool value) { m_PlayOnAwake = value; }
    // Without a clip nothing plays.
    void Play();
    void Stop() { m_Playing = false; }

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);
    void CopyFrom(const VideoPlayer& source, const content::CloneMap& map);

protected:
    void OnDisable() override { Stop(); }

private:
    ObjRef<VideoClip> m_Clip;
    bool m_Playing = false;
    bool m_PlayOnAwake = true;
};

void RegisterVideoTypes();

}  // namespace engine::video
