#pragma once
// What the scripts need to run tutorial timelines: binding scene objects to named tracks,
// reading them back, pausing, resuming, the loop test and the quick-time-event message.
// Track names are cached per timeline asset, so a director playing the same timeline finds
// them, and two timelines with equal names never bind each other's tracks.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::anim {
class PlayableDirector;
class TimelineAsset;
}  // namespace engine::anim

namespace CV {

class GuideTimelinePlayHelper {
public:
    static void CacheAllBindings(engine::anim::PlayableDirector* director);
    static void SetTrackObject(engine::anim::PlayableDirector* director, const std::string& trackName, engine::GameObject* gameObject);
    static engine::GameObject* GetTrackObject(engine::anim::PlayableDirector* director, const std::string& trackName);
    static bool IsLoop(engine::anim::PlayableDirector* director);
    static void PauseDirector(engine::anim::PlayableDirector* director);
    static void ResumeDirector(engine::anim::PlayableDirector* director);
    static void OpenQTE(const std::string& eventName, engine::anim::PlayableDirector* director);

    // Forgets every cached timeline.
    static void Clear() { s_BindingDict.clear(); }

private:
    struct AssetBindings {
        engine::ObjRef<engine::anim::TimelineAsset> asset;
        std::unordered_map<std::string, engine::ObjRef<engine::Object>> tracks;
    };
    // The cached outputs of the director's timeline, or null.
    static const AssetBindings* Find(engine::anim::PlayableDirector* director);
    static void DropUnloaded();

    static inline std::unordered_map<std::int64_t, AssetBindings> s_BindingDict;
};

}  // namespace CV
