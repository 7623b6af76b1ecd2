#pragma once
// Timeline clips that set the global time scale. Where the clips' weights sum to less than 1
// (gaps, the end of the track) the remainder runs at the scale found when the mixer started,
// and that scale comes back when the graph stops or the mixer goes.
#include <memory>

#include "engine/anim/Playable.h"

namespace VorelRP {

class TimeScaleBehaviour : public engine::anim::PlayableBehaviour {
public:
    float timeScale = 1;
};

class TimeScaleMixerBehaviour : public engine::anim::PlayableBehaviour {
public:
    void ProcessFrame(engine::anim::Playable playable, const engine::anim::FrameData& info, engine::Object* playerData) override;
    void OnGraphStop(engine::anim::Playable playable) override;
    void OnPlayableDestroy(engine::anim::Playable playable) override;

private:
    void Restore();
    bool m_Started = false;
    float m_Original = 1;
};

class TimeScaleClip {
public:
    static constexpr int kClipCapsBlending = 16;
    TimeScaleBehaviour templateBehaviour;
    int clipCaps() const { return kClipCapsBlending; }
    engine::anim::Playable CreatePlayable(engine::anim::PlayableGraph graph) const {
        return engine::anim::Playable::Create(graph, std::make_shared<TimeScaleBehaviour>(templateBehaviour));
    }
};

class TimeScaleTrack {
public:
    engine::anim::Playable CreateTrackMixer(engine::anim::PlayableGraph graph, engine::Object* owner, int inputCount) const {
        (void)owner;
        return engine::anim::Playable::Create(graph, std::make_shared<TimeScaleMixerBehaviour>(), inputCount);
    }
};

}  // namespace VorelRP
