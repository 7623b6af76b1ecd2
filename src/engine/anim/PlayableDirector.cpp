/*
 * Turns a timeline asset into a playable graph and steers it with one playhead. BuildGraph creates
 * a root, a mixer per track and a playable per clip, and copies the clip data into the root's
 * behaviour, which on evaluation matches clip times, weights and play states to the root's time.
 * While the graph exists the root holds the current time; m_Time carries it between graphs.
 * Bindings and references live in the director and outlast the graph.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace engine::anim {

// The root of a timeline's graph: moves the clips' play states, times and weights with the
// playhead, and applies the wrap mode at the end.
class TimelinePlayable final : public PlayableBehaviour {
public:
    // Values copied from the clip by BuildGraph, so later edits to it show after a rebuild. With
    // start 2 and duration 3, time 2 is inside and 5 is not.
    struct RuntimeClip {
        double start = 0;
        double duration = 0;
        float weight = 1;
        ClipRamp ramp;
        Playable playable;
        Playable mixer;
        int input = 0;
        bool active = false;
        bool Covers(double t) const {
            return duration > 0 && std::isfinite(duration) && std::isfinite(start) && t >= start && t < start + duration;
        }
    };

    ObjRef<PlayableDirector> director;
    double duration = 0;
    std::vector<RuntimeClip> clips;

    // Runs before the clips are prepared, as the graph goes from the roots down, so what is set
    // here counts in the same evaluation. A graph that is not playing skips the end handling, so
    // Evaluate can show a time past the end.
    void PrepareFrame(Playable root, const FrameData&) override {
        double t = root.GetTime();
        PlayableGraph graph = root.GetGraph();
        const bool ended = !(duration > 0) || !std::isfinite(duration) || t >= duration;
        if (graph.IsPlaying() && ended) {
            // The clips still running end while the graph plays; then the wrap mode applies.
            for (RuntimeClip& c : clips)
                if (c.active) Leave(c);
            PlayableDirector* d = director.Get();
            const DirectorWrapMode mode = d ? d->extrapolationMode() : DirectorWrapMode::Hold;
            const bool loopable = duration > 0 && std::isfinite(duration);
            if (mode == DirectorWrapMode::None) {
                if (d) d->Stop();
                return;
            }
            // With a duration of 4 and a time of 9.5, Loop goes on at 1.5 and Hold goes back to 4.
            // The loopable test keeps fmod from a zero divisor.
            t = mode == DirectorWrapMode::Loop && loopable ? std::fmod(t, duration) : (loopable ? duration : 0.0);
            root.SetTime(t);
        }
        // Leaving comes before entering, so at the seam of two adjoining clips the old one pauses
        // before the new one plays.
        for (RuntimeClip& c : clips)
            if (c.active && !c.Covers(t)) Leave(c);
        for (RuntimeClip& c : clips) {
            if (!c.Covers(t)) continue;
            // Time and weight are in place before Play, so the behaviour starts with this frame's
            // values. SetTime also keeps the clip from adding its own step on top.
            c.playable.SetTime(t - c.start);
            c.mixer.SetInputWeight(c.input, c.weight * c.ramp.Evaluate(t - c.start));
            if (!c.active) {
                c.active = true;
                c.playable.Play();
            }
        }
    }

private:
    static void Leave(RuntimeClip& c) {
        c.active = false;
        c.mixer.SetInputWeight(c.input, 0);
        c.playable.Pause();
    }
};

void PlayableDirector::set_playableAsset(PlayableAsset* asset) {
    if (m_Asset.Get() == asset) return;
    if (m_Graph.IsValid()) Stop();
    m_Asset = ObjRef<PlayableAsset>(asset);
}

TimelineAsset* PlayableDirector::timelineAsset() const { return dynamic_cast<TimelineAsset*>(m_Asset.Get()); }

double PlayableDirector::time() const { return m_Root.IsValid() ? m_Root.GetTime() : m_Time; }

void PlayableDirector::set_time(double time) {
    if (!std::isfinite(time)) return;
    m_Time = time;
    if (m_Root.IsValid()) m_Root.SetTime(time);
}

double PlayableDirector::duration() const {
    PlayableAsset* asset = m_Asset.Get();
    if (!asset) return 0;
    const double d = asset->duration();
    return std::isfinite(d) ? d : 0.0;
}

void PlayableDirector::set_timeUpdateMode(DirectorUpdateMode mode) {
    m_UpdateMode = mode;
    m_Graph.SetTimeUpdateMode(mode);
}

PlayState PlayableDirector::state() const { return m_Graph.IsPlaying() ? PlayState::Playing : PlayState::Paused; }

// Expects the old graph to be gone; without an asset it changes nothing. The resolver is set
// before the first playable is created, because OnPlayableCreate runs at once and may look up
// references through it.
void PlayableDirector::BuildGraph() {
    PlayableAsset* asset = m_Asset.Get();
    if (!asset) return;
    GameObject* owner = gameObject();
    m_Graph = PlayableGraph::Create(owner ? owner->name() : name());
    m_Graph.SetResolver(this);
    m_Graph.SetTimeUpdateMode(m_UpdateMode);
    TimelineAsset* timeline = timelineAsset();
    if (!timeline) {
        Guarded([&] { m_Root = asset->CreatePlayable(m_Graph, owner); });
        // Play, Resume and Evaluate test for a valid root, so a plain playable stands in when the
        // asset gives none.
        if (!m_Root.IsValid()) m_Root = Playable::Create(m_Graph);
        m_Root.SetTime(m_Time);
        return;
    }
    auto root = std::make_shared<TimelinePlayable>();
    root->director = ObjRef<PlayableDirector>(this);
    root->duration = timeline->duration();
    const std::vector<TrackAsset*> tracks = timeline->GetOutputTracks();
    m_Root = Playable::Create(m_Graph, root, static_cast<int>(tracks.size()));
    m_Root.SetDuration(root->duration);
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i) {
        TrackAsset* track = tracks[i];
        const int clipCount = static_cast<int>(track->GetClips().size());
        // The ramps copied below come from the blends, so these are worked out first.
        track->UpdateBlends();
        Playable mixer;
        Guarded([&] { mixer = track->CreateTrackMixer(m_Graph, owner, clipCount); });
        if (!mixer.IsValid()) mixer = Playable::Create(m_Graph, clipCount);
        m_Root.ConnectInput(i, mixer, 1);
        for (int j = 0; j < clipCount; ++j) {
            const TimelineClip& clip = track->GetClips()[j];
            Playable p;
            if (PlayableAsset* a = clip.asset()) Guarded([&] { p = a->CreatePlayable(m_Graph, owner); });
            if (!p.IsValid()) p = Playable::Create(m_Graph);
            // Clips begin paused and with weight 0, matching active = false; PrepareFrame plays
            // those under the playhead.
            p.Pause();
            p.SetDuration(clip.duration());
            mixer.ConnectInput(j, p, 0);
            root->clips.push_back({clip.start(), clip.duration(), clip.weight(), clip.ramp(), p, mixer, j, false});
        }
        // Port i limits the output to this track's mixer and what lies below it. The track as
        // reference object lets SetGenericBinding find the output later.
        PlayableOutput out = PlayableOutput::Create(m_Graph, track->name(), GetGenericBinding(track));
        out.SetReferenceObject(track);
        out.SetSourcePlayable(m_Root, i);
    }
    m_Root.SetTime(m_Time);
}

// Stopping first gives playing behaviours their OnBehaviourPause with the graph no longer playing.
// The handles are cleared at once, even where an evaluation puts off the actual destruction.
void PlayableDirector::DestroyGraph() {
    if (m_Graph.IsValid()) {
        m_Graph.Stop();
        m_Graph.Destroy();
    }
    m_Graph = {};
    m_Root = {};
}

void PlayableDirector::Play() {
    if (!m_Asset) {
        Debug::LogWarning("PlayableDirector.Play: no playable asset is set");
        return;
    }
    if (!m_Root.IsValid()) BuildGraph();
    m_Graph.Play();
}

void PlayableDirector::Play(PlayableAsset* asset) {
    set_playableAsset(asset);
    Play();
}

void PlayableDirector::Play(PlayableAsset* asset, DirectorWrapMode mode) {
    set_extrapolationMode(mode);
    Play(asset);
}

void PlayableDirector::Pause() {
    if (m_Graph.IsValid()) {
        m_Time = time();
        m_Graph.Stop();
    }
}

void PlayableDirector::Resume() {
    if (m_Root.IsValid())
        m_Graph.Play();
    else
        Play();
}

void PlayableDirector::Stop() {
    DestroyGraph();
    m_Time = m_InitialTime;
}

void PlayableDirector::Evaluate() {
    if (!m_Asset) return;
    if (!m_Root.IsValid()) BuildGraph();
    m_Graph.Evaluate(0);
}

// Time and play state are read before DestroyGraph clears the handles they come from; m_Time can
// lag behind while a graph runs.
void PlayableDirector::RebuildGraph() {
    if (!m_Graph.IsValid()) return;
    const bool playing = m_Graph.IsPlaying();
    const double t = time();
    DestroyGraph();
    m_Time = t;
    BuildGraph();
    if (playing) m_Graph.Play();
}

// Entries whose key has died are dropped on the way. Outputs of a live graph get the new target at
// once, without a rebuild.
void PlayableDirector::SetGenericBinding(Object* key, Object* value) {
    if (!key) return;
    std::erase_if(m_Bindings, [](const Binding& b) { return !b.key; });
    auto it = std::find_if(m_Bindings.begin(), m_Bindings.end(), [&](const Binding& b) { return b.key.Get() == key; });
    if (it == m_Bindings.end())
        m_Bindings.push_back({ObjRef<Object>(key), ObjRef<Object>(value)});
    else
        it->value = ObjRef<Object>(value);
    for (int i = 0; i < m_Graph.GetOutputCount(); ++i) {
        PlayableOutput out = m_Graph.GetOutput(i);
        if (out.GetReferenceObject() == key) out.SetTarget(value);
    }
}

Object* PlayableDirector::GetGenericBinding(Object* key) const {
    if (!key) return nullptr;
    for (const Binding& b : m_Bindings)
        if (b.key.Get() == key) return b.value.Get();
    return nullptr;
}

// Binding null first takes the target away from live outputs; erasing the entry alone would leave
// them with the old one.
void PlayableDirector::ClearGenericBinding(Object* key) {
    if (!key) return;
    SetGenericBinding(key, nullptr);
    std::erase_if(m_Bindings, [&](const Binding& b) { return b.key.Get() == key; });
}

void PlayableDirector::SetReferenceValue(const std::string& name, Object* value) {
    if (name.empty()) return;
    for (Reference& r : m_References)
        if (r.name == name) {
            r.value = ObjRef<Object>(value);
            return;
        }
    m_References.push_back({name, ObjRef<Object>(value)});
}

// valid tells a name set to null from a name that was not set, as both return null.
Object* PlayableDirector::GetReferenceValue(const std::string& name, bool& valid) const {
    for (const Reference& r : m_References)
        if (r.name == name) {
            valid = true;
            return r.value.Get();
        }
    valid = false;
    return nullptr;
}

void PlayableDirector::ClearReferenceValue(const std::string& name) {
    std::erase_if(m_References, [&](const Reference& r) { return r.name == name; });
}

// A graph that already exists, playing or paused, is left as it is when the director is enabled
// again.
void PlayableDirector::OnEnable() {
    if (m_PlayOnAwake && m_Asset && !m_Graph.IsValid()) Play();
}

void PlayableDirector::OnDestroy() { DestroyGraph(); }

}  // namespace engine::anim
