#pragma once
// Timelines: a settings asset of tracks, each with clips placed in time. A director turns
// one into a playable graph: a timeline playable at the root, one mixer per track (the
// track's own, or a plain one) with one input per clip, and one output per track named
// after the track.
//
//   { "$type": "engine.anim.TimelineAsset", "m_Duration": 4,
//     "m_Tracks": [ { "$type": "my.EventTrack", "m_Name": "Guide",
//                     "m_Clips": [ { "m_Start": 0.5, "m_Duration": 1, "m_Weight": 1, "m_DisplayName": "Intro",
//                                    "m_Asset": { "$type": "my.EventClip", "template": { ... } } } ] } ] }
//
// "m_Duration" is optional: without it the timeline lasts until its last clip ends. A track
// or clip class named in "$type" must be registered and derive from TrackAsset or
// PlayableAsset; anything else is reported and left out.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Playable.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/GameObject.h"

namespace engine::anim {

// What a clip's asset lets the timeline do with it.
namespace ClipCaps {
constexpr int None = 0;
constexpr int Blending = 16;  // eases in and out, and cross-fades where clips overlap
}  // namespace ClipCaps

// Something that makes a playable: a clip's asset, a track, a timeline.
class PlayableAsset : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.anim.PlayableAsset")
    virtual int clipCaps() const { return ClipCaps::None; }
    // A plain playable unless a subclass makes its own (a clip makes one of its behaviour).
    virtual Playable CreatePlayable(PlayableGraph graph, GameObject* owner);
    virtual double duration() const { return kInfiniteDuration; }
};

// A clip asset whose playable runs its own copy of the behaviour template B; the template's
// fields come from "template" when B has Deserialize(const nlohmann::json&).
template <typename B>
class TemplateClip : public PlayableAsset {
public:
    B m_Template;

    Playable CreatePlayable(PlayableGraph graph, GameObject*) override { return ScriptPlayable<B>::Create(graph, m_Template); }
    void Deserialize(const nlohmann::json& data) override {
        PlayableAsset::Deserialize(data);
        if constexpr (requires(B& b, const nlohmann::json& j) { b.Deserialize(j); }) {
            if (auto t = data.find("template"); t != data.end() && t->is_object()) m_Template.Deserialize(*t);
        }
    }
};

struct ObjectDestroyer {
    void operator()(Object* o) const { Object::DestroyImmediate(o); }
};

// The linear ramps of a blending clip, as the graph evaluates them.
struct ClipRamp {
    bool blending = false;
    double duration = 0, in = 0, out = 0;
    // The ramp (0..1) at a time local to the clip; 1 throughout for a clip that cannot blend.
    float Evaluate(double localTime) const;
};

// A clip's place on its track; the asset it owns makes the clip's playable.
class TimelineClip {
public:
    double start() const { return m_Start; }
    void set_start(double v) { m_Start = v; }
    double duration() const { return m_Duration; }
    void set_duration(double v) { m_Duration = v; }
    double end() const { return m_Start + m_Duration; }
    // The weight of the clip's input while the playhead is inside the clip.
    float weight() const { return m_Weight; }
    void set_weight(float v) { m_Weight = v; }
    const std::string& displayName() const { return m_DisplayName; }
    void set_displayName(std::string v) { m_DisplayName = std::move(v); }
    PlayableAsset* asset() const { return m_Asset.get(); }
    // Takes the asset (it dies with the clip).
    void set_asset(PlayableAsset* asset) { m_Asset.reset(asset); }
    // A clip with no positive finite length never plays.
    bool Covers(double time) const;

    // Linear ramps at the ends of a blending clip ("m_EaseInDuration", "m_EaseOutDuration").
    double easeInDuration() const { return m_EaseIn; }
    void set_easeInDuration(double v) { m_EaseIn = std::isfinite(v) && v > 0 ? v : 0; }
    double easeOutDuration() const { return m_EaseOut; }
    void set_easeOutDuration(double v) { m_EaseOut = std::isfinite(v) && v > 0 ? v : 0; }
    // Where a clip overlaps its neighbour on the track, the overlap cross-fades them; the
    // track sets these and they win over the eases.
    double blendInDuration() const { return m_BlendIn; }
    double blendOutDuration() const { return m_BlendOut; }
    void SetBlends(double in, double out) {
        m_BlendIn = in;
        m_BlendOut = out;
    }
    // The blends where set, else the eases; none for a clip whose asset cannot blend.
    ClipRamp ramp() const;
    float EvaluateMixWeight(double localTime) const { return ramp().Evaluate(localTime); }

private:
    double m_Start = 0;
    double m_Duration = 0;
    float m_Weight = 1;
    double m_EaseIn = 0, m_EaseOut = 0, m_BlendIn = 0, m_BlendOut = 0;
    std::string m_DisplayName;
    std::unique_ptr<PlayableAsset, ObjectDestroyer> m_Asset;
};

class TrackAsset : public PlayableAsset {
public:
    ENGINE_TYPE_NAME("engine.anim.TrackAsset")
    ~TrackAsset() override;

    const std::vector<TimelineClip>& GetClips() const { return m_Clips; }
    std::vector<TimelineClip>& clips() { return m_Clips; }
    // A clip owning the asset (which may be null: the clip then plays an empty playable).
    TimelineClip& CreateClip(PlayableAsset* asset, double start, double duration);
    // The end of its last clip.
    double end() const;
    // Cross-fades of blending clips that overlap on this track (the later one fades in over
    // the overlap while the earlier one fades out).
    void UpdateBlends();

    // The playable that mixes the track's clips; a plain one unless the track makes its own.
    virtual Playable CreateTrackMixer(PlayableGraph graph, GameObject* owner, int inputCount);

    void Deserialize(const nlohmann::json& data) override;

private:
    std::vector<TimelineClip> m_Clips;
};

// An output of a timeline: its stream name (the track's name) and the track it stands for.
struct PlayableBinding {
    std::string streamName;
    Object* sourceObject = nullptr;
};

class TimelineAsset : public PlayableAsset {
public:
    ENGINE_TYPE_NAME("engine.anim.TimelineAsset")
    ~TimelineAsset() override;

    double duration() const override;
    // A fixed length; a value below 0 (the default) means "until the last clip ends".
    void set_fixedDuration(double v) { m_FixedDuration = v; }

    int outputTrackCount() const { return static_cast<int>(m_Tracks.size()); }
    TrackAsset* GetOutputTrack(int index) const;
    std::vector<TrackAsset*> GetOutputTracks() const;
    // One per track, in track order.
    std::vector<PlayableBinding> outputs() const;

    // Adds a track of class T named `name` (for timelines built in code).
    template <typename T = TrackAsset>
    T* CreateTrack(const std::string& name) {
        auto* track = Object::Create<T>();
        track->set_name(name);
        m_Tracks.emplace_back(track);
        return track;
    }

    void Deserialize(const nlohmann::json& data) override;

private:
    std::vector<std::unique_ptr<TrackAsset, ObjectDestroyer>> m_Tracks;
    double m_FixedDuration = -1;
};

}  // namespace engine::anim
