/*
 * Blends the time scales of weighted timeline clips into the engine's global one. The first
 * processed frame remembers the running scale, each frame writes a new mix, and the end of the
 * graph or of the mixer puts the remembered scale back.
 */
#include "environment/effects/TimeScale.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/core/Time.h"

namespace VorelRP {

void TimeScaleMixerBehaviour::ProcessFrame(engine::anim::Playable playable, const engine::anim::FrameData&, engine::Object*) {
    // Taken once, before the first write; later frames would read back the mixer's own result.
    if (!m_Started) {
        m_Original = engine::Time::timeScale();
        m_Started = true;
    }
    // A clip of 0.5 at weight 0.4 over an original 1 gives 0.2 + 0.6 = 0.8.
    float sum = 0, weights = 0;
    for (int i = 0; i < playable.GetInputCount(); ++i) {
        const float w = playable.GetInputWeight(i);
        auto* b = playable.GetInput(i).GetBehaviour<TimeScaleBehaviour>();
        if (!b) continue;
        sum += w * b->timeScale;
        weights += w;
    }
    // The unweighted part keeps the scale the track started from, so a gap does not freeze the game.
    engine::Time::set_timeScale(sum + std::max(0.0f, 1.0f - weights) * m_Original);
}

void TimeScaleMixerBehaviour::Restore() {
    if (!m_Started) return;
    engine::Time::set_timeScale(m_Original);
    // A stop followed by destruction restores only once, and a restarted graph captures afresh.
    m_Started = false;
}

void TimeScaleMixerBehaviour::OnGraphStop(engine::anim::Playable) { Restore(); }
void TimeScaleMixerBehaviour::OnPlayableDestroy(engine::anim::Playable) { Restore(); }

void TimeScaleClip::Deserialize(const nlohmann::json& data) {
    PlayableAsset::Deserialize(data);
    if (auto t = data.find("template"); t != data.end() && t->is_object()) engine::serialized::Read(*t, "timeScale", templateBehaviour.timeScale);
}

}  // namespace VorelRP
