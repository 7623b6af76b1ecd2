#pragma once
// Timeline clips that set the global time scale. Where the clips' weights sum to less than 1
// (gaps, the end of the track) the remainder runs at the scale found when the mixer started,
// and that scale comes back when the graph stops or the mixer goes.
#include <memory>

#include "engine/anim/Playable.h"
#include "engine/anim/Timeline.h"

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

// "template": {"timeScale": ...}
class TimeScaleClip : public engine::anim::PlayableAsset {
public:
    ENGINE_TYPE_NAME("VorelRP.TimeScaleClip")
    static constexpr int kClipCapsBlending = engine::anim::ClipCaps::Blending;
    TimeScaleBehaviour templateBehaviour;
    int clipCaps() const override { return kClipCapsBlending; }
    engine::anim::Playable CreatePlayable(engine::anim::PlayableGraph graph, engine::GameObject* owner = nullptr) override {
        (void)owner;
        return engine::anim::Playable::Create(graph, std::make_shared<TimeScaleBehaviour>(templateBehaviour));
    }
    void Deserialize(const nlohmann::json& data) override;
};

class TimeScaleTrack : public engine::anim::TrackAsset {
public:
    ENGINE_TYPE_NAME("VorelRP.TimeScaleTrack")
    engine::anim::Playable CreateTrackMixer(engine::anim::PlayableGraph graph, engine::GameObject* owner, int inputCount) override {
        (void)owner;
        return engine::anim::Playable::Create(graph, std::make_shared<TimeScaleMixerBehaviour>(), inputCount);
    }
};

}  // namespace VorelRP
