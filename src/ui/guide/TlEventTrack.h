#pragma once
// The tutorial's timeline tracks. An event clip sends a Lua message when it starts and
// others when it ends during playback; a quick-time-event clip freezes the timeline as it
// ends and sends a Lua message with the director, so the scripts can wait for the player.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Playable.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"

namespace CV {

class TlEventBehaviour : public engine::anim::PlayableBehaviour {
public:
    std::string startEvent;
    std::vector<std::string> stopEvent;
    std::string paramString;
    engine::ObjRef<engine::anim::PlayableDirector> director;

    void OnPlayableCreate(engine::anim::Playable playable) override;
    void OnBehaviourPlay(engine::anim::Playable playable, const engine::anim::FrameData& info) override;
    void OnBehaviourPause(engine::anim::Playable playable, const engine::anim::FrameData& info) override;
    void Deserialize(const nlohmann::json& data);
};

class TlEventClip : public engine::anim::TemplateClip<TlEventBehaviour> {
public:
    ENGINE_TYPE_NAME("CV.TlEventClip")
    TlEventBehaviour& tmpl() { return m_Template; }
};

class TlEventTrak : public engine::anim::TrackAsset {
public:
    ENGINE_TYPE_NAME("CV.TlEventTrak")
};

class TlQteBehaviour : public engine::anim::PlayableBehaviour {
public:
    std::string eventName;
    bool hasToPause = false;
    bool clipPlayed = false;
    bool pauseScheduled = false;
    engine::ObjRef<engine::anim::PlayableDirector> director;

    void OnPlayableCreate(engine::anim::Playable playable) override;
    void ProcessFrame(engine::anim::Playable playable, const engine::anim::FrameData& info, engine::Object* playerData) override;
    void OnBehaviourPause(engine::anim::Playable playable, const engine::anim::FrameData& info) override;
    void Deserialize(const nlohmann::json& data);
};

class TlQteClip : public engine::anim::TemplateClip<TlQteBehaviour> {
public:
    ENGINE_TYPE_NAME("CV.TlQteClip")
    TlQteBehaviour& tmpl() { return m_Template; }
};

class TlQteTrack : public engine::anim::TrackAsset {
public:
    ENGINE_TYPE_NAME("CV.TlQteTrack")
};

}  // namespace CV
