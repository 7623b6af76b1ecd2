/*
 * Holds the timeline data, clips on tracks and tracks in an asset, and works out lengths and fade
 * weights from it. Reading from JSON goes down the tree: the asset creates its tracks by type name
 * through CreateTyped, and a track does the same for its clips' assets. UpdateBlends has to run
 * after clips change and before ramp is taken, since ramp reads the blends it stores.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"

namespace engine::anim {

namespace {
using Json = nlohmann::json;
using serialized::Read;

// An object of a registered class deriving from `base`, read from its JSON; null (and a
// line naming the owner) for anything else.
template <typename T>
T* CreateTyped(const Json& data, const char* base, const std::string& owner) {
    if (!data.is_object()) {
        Debug::LogFormat(LogType::Error, "{0}: an entry that is not an object is left out", owner);
        return nullptr;
    }
    std::string type;
    Read(data, "$type", type);
    if (type.empty() || !AssetTypes::DerivesFrom(type, base)) {
        Debug::LogFormat(LogType::Error, "{0}: \"{1}\" is not a known {2} class; left out", owner, type, base);
        return nullptr;
    }
    Object* created = AssetTypes::Create(type);
    T* typed = dynamic_cast<T*>(created);
    // The name check does not prove the C++ type, so the cast decides; an object that fails it is
    // destroyed here, and a good one is handed to the caller to own.
    if (!typed) {
        Object::DestroyImmediate(created);
        Debug::LogFormat(LogType::Error, "{0}: \"{1}\" cannot be created; left out", owner, type);
        return nullptr;
    }
    typed->Deserialize(data);
    return typed;
}
}  // namespace

Playable PlayableAsset::CreatePlayable(PlayableGraph graph, GameObject*) { return Playable::Create(graph); }

// The end is exclusive, so of two clips that touch, 0 to 2 and 2 to 4, time 2 belongs to the
// second. Written as !(x > 0), the test also turns away a NaN duration.
bool TimelineClip::Covers(double time) const {
    if (!(m_Duration > 0) || !std::isfinite(m_Duration) || !std::isfinite(m_Start)) return false;
    return time >= m_Start && time < m_Start + m_Duration;
}

// An overlap with a neighbour takes the place of the clip's own ease on that side. Without an
// asset that can blend, the ramp is off and Evaluate gives 1.
ClipRamp TimelineClip::ramp() const {
    ClipRamp r;
    r.blending = m_Asset && (m_Asset->clipCaps() & ClipCaps::Blending) && m_Duration > 0 && std::isfinite(m_Duration);
    r.duration = m_Duration;
    r.in = m_BlendIn > 0 ? m_BlendIn : m_EaseIn;
    r.out = m_BlendOut > 0 ? m_BlendOut : m_EaseOut;
    return r;
}

float ClipRamp::Evaluate(double t) const {
    if (!blending) return 1;
    double in = this->in, out = this->out;
    // Ramps longer than the clip share it in proportion.
    if (in + out > duration) {
        // With a duration of 4, an in ramp of 3 and an out ramp of 5, the scale is 0.5: they
        // become 1.5 and 2.5 and meet without overlapping.
        const double scale = duration / (in + out);
        in *= scale;
        out *= scale;
    }
    double w = 1;
    if (in > 0 && t < in) w = std::min(w, std::max(0.0, t / in));
    if (out > 0 && t > duration - out) w = std::min(w, std::max(0.0, (duration - t) / out));
    return static_cast<float>(w);
}

TrackAsset::~TrackAsset() = default;

// Starts from zero on each call, so blends of moved clips do not linger, and clips that cannot
// blend keep zero.
void TrackAsset::UpdateBlends() {
    std::vector<TimelineClip*> order;
    for (TimelineClip& c : m_Clips) {
        c.SetBlends(0, 0);
        if (c.asset() && (c.asset()->clipCaps() & ClipCaps::Blending) && c.duration() > 0 && std::isfinite(c.duration()) &&
            std::isfinite(c.start()))
            order.push_back(&c);
    }
    std::stable_sort(order.begin(), order.end(), [](const TimelineClip* a, const TimelineClip* b) { return a->start() < b->start(); });
    // Clips per track are few: every pair that overlaps in part cross-fades.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            TimelineClip& earlier = *order[i];
            TimelineClip& later = *order[j];
            // A clip lying wholly inside the other does not cross-fade.
            if (later.start() >= earlier.end() || later.end() <= earlier.end()) continue;
            // A clip from 0 to 5 and one from 3 to 8 share 2 seconds: the first gets a blend out
            // of 2, the second a blend in of 2. The max keeps the longest overlap when a clip
            // meets several others.
            const double overlap = earlier.end() - later.start();
            earlier.SetBlends(earlier.blendInDuration(), std::max(earlier.blendOutDuration(), overlap));
            later.SetBlends(std::max(later.blendInDuration(), overlap), later.blendOutDuration());
        }
}

TimelineClip& TrackAsset::CreateClip(PlayableAsset* asset, double start, double duration) {
    TimelineClip& clip = m_Clips.emplace_back();
    clip.set_asset(asset);
    clip.set_start(start);
    clip.set_duration(duration);
    return clip;
}

// Clips with an end that is not finite are passed over, and a track without clips ends at 0.
double TrackAsset::end() const {
    double end = 0;
    for (const TimelineClip& c : m_Clips)
        if (std::isfinite(c.end())) end = std::max(end, c.end());
    return end;
}

Playable TrackAsset::CreateTrackMixer(PlayableGraph graph, GameObject*, int inputCount) {
    return Playable::Create(graph, inputCount);
}

void TrackAsset::Deserialize(const Json& data) {
    PlayableAsset::Deserialize(data);
    std::string name = this->name();
    if (Read(data, "m_Name", name)) set_name(name);
    auto clips = data.find("m_Clips");
    if (clips == data.end()) return;
    if (!clips->is_array()) {
        Debug::LogFormat(LogType::Error, "track {0}: \"m_Clips\" is not an array", this->name());
        return;
    }
    for (const Json& c : *clips) {
        if (!c.is_object()) {
            Debug::LogFormat(LogType::Error, "track {0}: a clip that is not an object is left out", this->name());
            continue;
        }
        double start = 0, length = 0;
        float weight = 1;
        double easeIn = 0, easeOut = 0;
        std::string displayName;
        Read(c, "m_Start", start);
        Read(c, "m_Duration", length);
        Read(c, "m_Weight", weight);
        Read(c, "m_DisplayName", displayName);
        Read(c, "m_EaseInDuration", easeIn);
        Read(c, "m_EaseOutDuration", easeOut);
        // A missing, null or rejected asset still leaves a clip on the track, which BuildGraph
        // gives a plain playable.
        PlayableAsset* asset = nullptr;
        if (auto a = c.find("m_Asset"); a != c.end() && !a->is_null())
            asset = CreateTyped<PlayableAsset>(*a, PlayableAsset::kTypeName, "track " + this->name());
        TimelineClip& clip = CreateClip(asset, start, length);
        clip.set_weight(std::isfinite(weight) ? weight : 1.0f);
        clip.set_displayName(std::move(displayName));
        clip.set_easeInDuration(easeIn);
        clip.set_easeOutDuration(easeOut);
    }
}

TimelineAsset::~TimelineAsset() = default;

// A fixed duration of 0 counts as set; a negative or non-finite one falls back to the latest track
// end.
double TimelineAsset::duration() const {
    if (m_FixedDuration >= 0 && std::isfinite(m_FixedDuration)) return m_FixedDuration;
    double end = 0;
    for (const auto& t : m_Tracks) end = std::max(end, t->end());
    return end;
}

TrackAsset* TimelineAsset::GetOutputTrack(int index) const {
    return index >= 0 && index < static_cast<int>(m_Tracks.size()) ? m_Tracks[index].get() : nullptr;
}

// Order matters: the director uses a track's index here as the input number on its root.
std::vector<TrackAsset*> TimelineAsset::GetOutputTracks() const {
    std::vector<TrackAsset*> out;
    for (const auto& t : m_Tracks) out.push_back(t.get());
    return out;
}

std::vector<PlayableBinding> TimelineAsset::outputs() const {
    std::vector<PlayableBinding> out;
    // The track goes in beside its name because the director looks up bindings by track.
    for (const auto& t : m_Tracks) out.push_back({t->name(), t.get()});
    return out;
}

void TimelineAsset::Deserialize(const Json& data) {
    PlayableAsset::Deserialize(data);
    Read(data, "m_Duration", m_FixedDuration);
    auto tracks = data.find("m_Tracks");
    if (tracks == data.end()) return;
    if (!tracks->is_array()) {
        Debug::LogFormat(LogType::Error, "timeline {0}: \"m_Tracks\" is not an array", name());
        return;
    }
    // A rejected track leaves no gap, so the ones after it move up by one index.
    for (const Json& t : *tracks)
        if (auto* track = CreateTyped<TrackAsset>(t, TrackAsset::kTypeName, "timeline " + name())) m_Tracks.emplace_back(track);
}

}  // namespace engine::anim
