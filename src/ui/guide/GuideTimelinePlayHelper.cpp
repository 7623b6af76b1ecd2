/*
 * Static helpers through which scripts bind objects to timeline tracks by name and control
 * playback. CacheAllBindings has to run first for a timeline: it stores the track names under the
 * asset's instance id, and setting or reading a track looks the name up there. Pausing and
 * resuming work on the speed of the graph's first root playable. A null director is logged and
 * ends the call, except in OpenQTE, which just sends the message.
 */
#include "ui/guide/GuideTimelinePlayHelper.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "lua/LuaSystem.h"

namespace CV {

using engine::anim::PlayableDirector;

namespace {

bool Present(PlayableDirector* director, const char* operation) {
    if (director) return true;
    engine::Debug::LogFormat(engine::LogType::Error, "GuideTimelinePlayHelper.{0}: the director is nil", operation);
    return false;
}

}  // namespace

// Entries are judged by their asset reference, which reads null once the timeline is gone; this
// keeps the static map from holding on to stale ids.
void GuideTimelinePlayHelper::DropUnloaded() {
    std::erase_if(s_BindingDict, [](const auto& entry) { return !entry.second.asset.Get(); });
}

// The returned pointer leads into the static map, so use it before anything caches, clears or
// drops entries.
const GuideTimelinePlayHelper::AssetBindings* GuideTimelinePlayHelper::Find(PlayableDirector* director) {
    DropUnloaded();
    engine::anim::TimelineAsset* timeline = director ? director->timelineAsset() : nullptr;
    if (!timeline) return nullptr;
    auto it = s_BindingDict.find(timeline->GetInstanceID());
    return it == s_BindingDict.end() ? nullptr : &it->second;
}

void GuideTimelinePlayHelper::CacheAllBindings(PlayableDirector* director) {
    if (!Present(director, "CacheAllBindings")) return;
    DropUnloaded();
    engine::anim::TimelineAsset* timeline = director->timelineAsset();
    if (!timeline) return;
    // Creates the entry or reuses the old one; clearing the tracks lets a second call replace
    // names instead of keeping earlier ones.
    AssetBindings& cached = s_BindingDict[timeline->GetInstanceID()];
    cached.asset = timeline;
    cached.tracks.clear();
    // The first of equal names wins.
    for (const engine::anim::PlayableBinding& output : timeline->outputs())
        cached.tracks.emplace(output.streamName, engine::ObjRef<engine::Object>(output.sourceObject));
}

void GuideTimelinePlayHelper::SetTrackObject(PlayableDirector* director, const std::string& trackName, engine::GameObject* gameObject) {
    if (!Present(director, "SetTrackObject")) return;
    // A null object is reported but does not end the call: null is still passed on as the track's
    // binding.
    if (!gameObject) engine::Debug::LogError("SetTrackObject " + director->gameObject()->name() + "/" + trackName + ", gameObject is nil");
    const AssetBindings* cached = Find(director);
    if (!cached) return;
    auto it = cached->tracks.find(trackName);
    if (it == cached->tracks.end()) return;
    // The director keeps bindings per track object, so the cached name only serves to find that
    // object.
    if (engine::Object* track = it->second.Get()) director->SetGenericBinding(track, gameObject);
}

engine::GameObject* GuideTimelinePlayHelper::GetTrackObject(PlayableDirector* director, const std::string& trackName) {
    if (!Present(director, "GetTrackObject")) return nullptr;
    const AssetBindings* cached = Find(director);
    if (!cached) return nullptr;
    auto it = cached->tracks.find(trackName);
    if (it == cached->tracks.end() || !it->second.Get()) return nullptr;
    engine::Object* bound = director->GetGenericBinding(it->second.Get());
    // A track may be bound to a game object or to one of its components; both lead to the game
    // object, and anything else gives null.
    if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go;
    if (auto* component = dynamic_cast<engine::Component*>(bound)) return component->gameObject();
    return nullptr;
}

bool GuideTimelinePlayHelper::IsLoop(PlayableDirector* director) {
    if (!Present(director, "IsLoop")) return false;
    return director->extrapolationMode() == engine::anim::DirectorWrapMode::Loop;
}

void GuideTimelinePlayHelper::PauseDirector(PlayableDirector* director) {
    if (!Present(director, "PauseDirector")) return;
    engine::anim::PlayableGraph graph = director->playableGraph();
    // Speed 0 holds the timeline without pausing the director itself. A graph that is invalid or
    // has no root is left alone.
    if (graph.IsValid() && graph.GetRootPlayableCount() > 0) graph.GetRootPlayable(0).SetSpeed(0);
}

void GuideTimelinePlayHelper::ResumeDirector(PlayableDirector* director) {
    if (!Present(director, "ResumeDirector")) return;
    director->Play();
    // The graph is fetched after Play so that the speed goes to the one now in use. Setting it to
    // 1 undoes the 0 left by PauseDirector or by a quick-time-event clip.
    engine::anim::PlayableGraph graph = director->playableGraph();
    if (graph.IsValid() && graph.GetRootPlayableCount() > 0) graph.GetRootPlayable(0).SetSpeed(1);
}

void GuideTimelinePlayHelper::OpenQTE(const std::string& eventName, PlayableDirector* director) {
    Lua::LuaManager::DispatchMessage(eventName, engine::ObjRef<PlayableDirector>(director));
}

}  // namespace CV
