/*
 * Turns clip callbacks of the tutorial timeline into Lua messages. Both behaviours look up their
 * director when the playable is created and need it later to tell a clip that ran out from a
 * director that was paused or stopped, since both arrive as the same pause callback. The
 * quick-time-event clip arms itself on its first weighted frame and acts when it ends, holding the
 * timeline at speed 0.
 */
#include "ui/guide/TlEventTrack.h"

#include <sstream>
#include <stdexcept>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "lua/LuaSystem.h"
#include "ui/guide/GuideTimelinePlayHelper.h"

namespace CV {

namespace {

// Gives null when the graph is resolved by something other than a director; Require turns that
// into an exception at first use.
engine::anim::PlayableDirector* ResolvedDirector(engine::anim::Playable playable) {
    return dynamic_cast<engine::anim::PlayableDirector*>(playable.GetGraph().GetResolver());
}

engine::anim::PlayableDirector& Require(const engine::ObjRef<engine::anim::PlayableDirector>& director) {
    engine::anim::PlayableDirector* d = director.Get();
    if (!d) throw std::runtime_error("the clip's graph is not played by a director");
    return *d;
}

// The clip ended while the timeline ran, not because the director paused or stopped.
bool EndedWhilePlaying(engine::anim::PlayableDirector& director) {
    engine::anim::PlayableGraph graph = director.playableGraph();
    return graph.IsValid() && graph.IsPlaying();
}

void LogQte(const char* step, engine::anim::PlayableDirector& director) {
    std::ostringstream line;
    line << "debugQte " << step << "," << engine::Time::realtimeSinceStartup() << ",timeline.time = " << director.time();
    engine::Debug::Log(line.str());
}

}  // namespace

void TlEventBehaviour::OnPlayableCreate(engine::anim::Playable playable) { director = ResolvedDirector(playable); }

void TlEventBehaviour::OnBehaviourPlay(engine::anim::Playable, const engine::anim::FrameData&) {
    Lua::LuaManager::DispatchMessage(startEvent, paramString);
}

void TlEventBehaviour::OnBehaviourPause(engine::anim::Playable, const engine::anim::FrameData&) {
    // Stop messages go out in list order, and only if the graph is still playing.
    if (!EndedWhilePlaying(Require(director))) return;
    for (const std::string& name : stopEvent) Lua::LuaManager::DispatchMessage(name);
}

void TlEventBehaviour::Deserialize(const nlohmann::json& data) {
    engine::serialized::Read(data, "startEvent", startEvent);
    engine::serialized::Read(data, "stopEvent", stopEvent);
    engine::serialized::Read(data, "paramString", paramString);
}

void TlQteBehaviour::OnPlayableCreate(engine::anim::Playable playable) { director = ResolvedDirector(playable); }

void TlQteBehaviour::ProcessFrame(engine::anim::Playable, const engine::anim::FrameData& info, engine::Object*) {
    // Frames with zero weight do not count as playing the clip, and clipPlayed limits the arming
    // and the log line to once per run.
    if (clipPlayed || !(info.weight > 0)) return;
    engine::anim::PlayableDirector& d = Require(director);
    if (hasToPause) pauseScheduled = true;
    LogQte("ProcessFrame", d);
    clipPlayed = true;
}

void TlQteBehaviour::OnBehaviourPause(engine::anim::Playable, const engine::anim::FrameData&) {
    engine::anim::PlayableDirector& d = Require(director);
    LogQte("OnBehaviourPause", d);
    if (pauseScheduled) {
        // The flag is dropped before the playing test, so a pause inside the clip discards the
        // armed freeze. If the clip then goes on, its next weighted frame arms it again.
        pauseScheduled = false;
        // A director paused or stopped inside the clip is left alone: nothing freezes, no message.
        if (EndedWhilePlaying(d)) {
            // The speed is set to 0 before the message, so a script that resumes the director at
            // once has the last word.
            d.playableGraph().GetRootPlayable(0).SetSpeed(0);
            GuideTimelinePlayHelper::OpenQTE(eventName, &d);
        }
    }
    // Lets the clip arm again when it is replayed or looped.
    clipPlayed = false;
}

void TlQteBehaviour::Deserialize(const nlohmann::json& data) {
    engine::serialized::Read(data, "eventName", eventName);
    engine::serialized::Read(data, "hasToPause", hasToPause);
}

}  // namespace CV
