#pragma once
// Timeline shots of the virtual-camera rig. A CameraTrack is bound to a CameraBrain; while
// the playhead is inside one of its CameraShotClips, the shot's camera is the brain's camera
// over the priority order (the heaviest shot wins when clips overlap). Outside every shot, or
// once the graph is gone, the choice goes back to priority.
//   {"$type": "engine.rig.CameraTrack", "m_Name": "Cameras",
//    "m_Clips": [{"m_Start": 0, "m_Duration": 2, "m_DisplayName": "Close",
//                 "m_Asset": {"$type": "engine.rig.CameraShotClip", "virtualCamera": {"exposedName": "close"}}}]}
#include "engine/anim/ExposedReference.h"
#include "engine/anim/Timeline.h"

namespace engine::rig {

class VirtualCameraBase;

class CameraShotClip : public anim::PlayableAsset {
public:
    ENGINE_TYPE_NAME("engine.rig.CameraShotClip")

    anim::ExposedReference<VirtualCameraBase> virtualCamera;

    anim::Playable CreatePlayable(anim::PlayableGraph graph, GameObject* owner) override;
    void Deserialize(const nlohmann::json& data) override;
};

class CameraTrack : public anim::TrackAsset {
public:
    ENGINE_TYPE_NAME("engine.rig.CameraTrack")

    anim::Playable CreateTrackMixer(anim::PlayableGraph graph, GameObject* owner, int inputCount) override;
};

// Lets timelines name the two classes; part of RegisterRigTypes.
void RegisterCameraShotTypes();

}  // namespace engine::rig
