/*
 * Builds a playable that switches a scene object on and off with the clip and steers the
 * PlayableDirector found on it. ControlClip resolves the object once, when the playable is
 * created, and hands it to the behaviour. On play the behaviour saves the director's update mode
 * and sets Manual, each prepared frame copies the clip's time across and evaluates, and on pause
 * the saved mode returns.
 */
#include "engine/anim/ControlClip.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/assets/Serialized.h"

namespace engine::anim {

namespace {

class ControlPlayable final : public PlayableBehaviour {
public:
    ObjRef<GameObject> target;
    bool switchActive = true;

    void OnBehaviourPlay(Playable playable, const FrameData&) override {
        GameObject* go = target.Get();
        if (!go) return;
        if (switchActive) go->SetActive(true);
        if (PlayableDirector* d = Director()) {
            // Driven from here while the clip plays; its own clock resumes afterwards.
            m_PreviousMode = d->timeUpdateMode();
            // Tells OnBehaviourPause that m_PreviousMode holds a saved mode; without it a pause
            // could write the GameTime default over the director's own setting.
            m_Driving = true;
            d->set_timeUpdateMode(DirectorUpdateMode::Manual);
        }
        Follow(playable);
    }
    void PrepareFrame(Playable playable, const FrameData&) override { Follow(playable); }
    void OnBehaviourPause(Playable, const FrameData&) override {
        GameObject* go = target.Get();
        if (!go) return;
        if (PlayableDirector* d = Director(); d && m_Driving) d->set_timeUpdateMode(m_PreviousMode);
        m_Driving = false;
        if (switchActive) go->SetActive(false);
    }

private:
    PlayableDirector* Director() const {
        GameObject* go = target.Get();
        return go ? go->GetComponent<PlayableDirector>() : nullptr;
    }
    void Follow(Playable playable) {
        PlayableDirector* d = Director();
        if (!d || !d->playableAsset()) return;
        d->set_time(playable.GetTime());
        d->Evaluate();
    }
    DirectorUpdateMode m_PreviousMode = DirectorUpdateMode::GameTime;
    bool m_Driving = false;
};

}  // namespace

Playable ControlClip::CreatePlayable(PlayableGraph graph, GameObject*) {
    auto behaviour = std::make_shared<ControlPlayable>();
    const auto* table = dynamic_cast<const IExposedPropertyTable*>(graph.GetResolver());
    // A resolver that is null or not a property table leaves table null, and Resolve then falls
    // back to defaultValue.
    behaviour->target = ObjRef<GameObject>(sourceGameObject.Resolve(table));
    behaviour->switchActive = active;
    return Playable::Create(graph, std::move(behaviour));
}

void ControlClip::Deserialize(const nlohmann::json& data) {
    PlayableAsset::Deserialize(data);
    if (auto it = data.find("sourceGameObject"); it != data.end() && it->is_object())
        serialized::Read(*it, "exposedName", sourceGameObject.exposedName);
    serialized::Read(data, "active", active);
}

}  // namespace engine::anim
