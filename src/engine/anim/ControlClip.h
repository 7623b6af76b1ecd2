#pragma once
// A clip that drives another scene object: the object is active while the playhead is
// inside the clip, and a director on it follows the clip's local time (it is evaluated by
// hand meanwhile). The object is an exposed reference, resolved by the playing director.
//   "m_Asset": {"$type": "engine.anim.ControlClip", "sourceGameObject": {"exposedName": "Ship"}}
#include "engine/anim/ExposedReference.h"
#include "engine/anim/Timeline.h"

namespace engine::anim {

class ControlClip : public PlayableAsset {
public:
    ENGINE_TYPE_NAME("engine.anim.ControlClip")

    ExposedReference<GameObject> sourceGameObject;
    // Whether the object is switched on inside the clip and off outside it.
    bool active = true;

    Playable CreatePlayable(PlayableGraph graph, GameObject* owner) override;
    void Deserialize(const nlohmann::json& data) override;
};

}  // namespace engine::anim
