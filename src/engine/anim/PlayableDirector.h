#pragma once
// Plays a timeline: builds its graph (the director is the graph's resolver), advances it
// by the frame's time times the root playable's speed after Update, and binds each track's
// output to an object.
//
// A clip's playable plays while the playhead is inside the clip; its behaviour hears
// OnBehaviourPlay when the clip starts in a playing graph and OnBehaviourPause when the
// playhead leaves it (the graph still playing), or when the director pauses or stops (the
// graph no longer playing). At the end of the timeline the clips still running get their
// pause first, then the wrap mode applies: Hold stays at the end and goes on playing, Loop
// starts over, None stops. A root speed of 0 freezes the time but the director still plays.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ExposedReference.h"
#include "engine/anim/Playable.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Behaviour.h"

namespace engine::anim {

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

class PlayableDirector : public Behaviour, public IExposedPropertyTable {
public:
    ENGINE_TYPE_NAME("engine.anim.PlayableDirector")

    PlayableAsset* playableAsset() const { return m_Asset.Get(); }
    // A new asset stops the old graph.
    void set_playableAsset(PlayableAsset* asset);
    // The asset when it is a timeline.
    TimelineAsset* timelineAsset() const;

    double time() const;
    void set_time(double time);
    double initialTime() const { return m_InitialTime; }
    void set_initialTime(double v) { m_InitialTime = std::isfinite(v) ? v : 0.0; }
    double duration() const;
    DirectorWrapMode extrapolationMode() const { return m_WrapMode; }
    void set_extrapolationMode(DirectorWrapMode mode) { m_WrapMode = mode; }
    DirectorUpdateMode timeUpdateMode() const { return m_UpdateMode; }
    void set_timeUpdateMode(DirectorUpdateMode mode);
    bool playOnAwake() const { return m_PlayOnAwake; }
    void set_playOnAwake(bool v) { m_PlayOnAwake = v; }
    // Playing while the graph exists and plays (also at root speed 0).
    PlayState state() const;
    PlayableGraph playableGraph() const { return m_Graph; }

    // Builds the graph when there is none and plays from the current time.
    void Play();
    void Play(PlayableAsset* asset);
    void Play(PlayableAsset* asset, DirectorWrapMode mode);
    // The graph stops playing but stays, keeping the time.
    void Pause();
    void Resume();
    // The graph stops and is destroyed; the time goes back to the initial time.
    void Stop();
    // Evaluates the graph at the current time now (building it when needed), playing or not.
    void Evaluate();
    // Destroys the graph and builds it anew, keeping the time and the play state.
    void RebuildGraph();

    // What a track's output acts on (handed to its behaviours' ProcessFrame).
    void SetGenericBinding(Object* key, Object* value);
    Object* GetGenericBinding(Object* key) const;
    void ClearGenericBinding(Object* key);

    // The scene objects the asset's exposed references name; a graph built before a change
    // keeps what it resolved until RebuildGraph.
    void SetReferenceValue(const std::string& name, Object* value) override;
    Object* GetReferenceValue(const std::string& name, bool& valid) const override;
    void ClearReferenceValue(const std::string& name) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class TimelinePlayable;
    void BuildGraph();
    void DestroyGraph();

    struct Binding {
        ObjRef<Object> key;
        ObjRef<Object> value;
    };

    ObjRef<PlayableAsset> m_Asset;
    PlayableGraph m_Graph;
    Playable m_Root;
    double m_Time = 0;
    double m_InitialTime = 0;
    DirectorWrapMode m_WrapMode = DirectorWrapMode::Hold;
    DirectorUpdateMode m_UpdateMode = DirectorUpdateMode::GameTime;
    bool m_PlayOnAwake = true;
    std::vector<Binding> m_Bindings;
    struct Reference {
        std::string name;
        ObjRef<Object> value;
    };
    std::vector<Reference> m_References;
};

}  // namespace engine::anim
