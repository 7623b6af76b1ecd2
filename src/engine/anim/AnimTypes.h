#pragma once

namespace engine::anim {

// Lets settings assets name the timeline classes and object templates the director:
//   {"$type": "engine.anim.TimelineAsset", "m_Tracks": [{"$type": "engine.anim.TrackAsset", ...}]}
//   {"$type": "engine.anim.PlayableDirector", "m_PlayOnAwake": false, "m_WrapMode": "Loop",
//    "m_InitialTime": 0, "m_UpdateMode": "GameTime"}
void RegisterAnimTypes();
// Only the legacy clip player ("engine.Animation": m_PlayAutomatically, m_WrapMode), which UI
// templates name; RegisterAnimTypes includes it.
void RegisterLegacyAnimationType();
// The scripts' face of the director (an object handle with its play controls).
void RegisterAnimLua();

}  // namespace engine::anim
