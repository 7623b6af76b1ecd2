/*
 * Turns timeline shots into a camera override on the bound brain. A clip's playable does no work
 * of its own and just carries the resolved camera. The track's mixer reads those inputs on each
 * processed frame, picks one and keeps a single override id alive across frames. That id is given
 * back when no shot has weight, the bound brain changes, or the graph stops or is destroyed.
 */
#include "engine/rig/CameraShotClip.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCameraBase.h"

namespace engine::rig {

namespace {

using anim::FrameData;
using anim::Playable;

class ShotPlayable final : public anim::PlayableBehaviour {
public:
    ObjRef<VirtualCameraBase> camera;
};

class ShotMixer final : public anim::PlayableBehaviour {
public:
    void ProcessFrame(Playable playable, const FrameData&, Object* playerData) override {
        auto* brain = dynamic_cast<CameraBrain*>(playerData);
        // Comes before the null check so that an override held on the previous brain is given back
        // even when the track has lost its binding.
        if (brain != m_Brain.Get()) Release();
        if (!brain) return;
        VirtualCameraBase* best = nullptr;
        float bestWeight = 0;
        for (int i = 0; i < playable.GetInputCount(); ++i) {
            const float weight = playable.GetInputWeight(i);
            auto* shot = playable.GetInput(i).GetBehaviour<ShotPlayable>();
            VirtualCameraBase* cam = shot ? shot->camera.Get() : nullptr;
            // The comparison is strict, so on a tie the lower input index stays: weights 0.5 and
            // 0.5 keep the first shot.
            if (!cam || weight <= 0 || weight <= bestWeight) continue;
            best = cam;
            bestWeight = weight;
        }
        if (!best) {
            Release();
            return;
        }
        m_Brain = ObjRef<CameraBrain>(brain);
        // The id is -1 on the first call; the returned one is passed back on later frames and is
        // what Release hands in.
        m_OverrideId = brain->SetCameraOverride(m_OverrideId, best);
    }
    void OnGraphStop(Playable) override { Release(); }
    void OnPlayableDestroy(Playable) override { Release(); }

private:
    // Can run twice in a row, as on stop and then destroy: the first call clears the brain and id,
    // so the second has nothing to give back.
    void Release() {
        if (CameraBrain* b = m_Brain.Get(); b && m_OverrideId >= 0) b->ReleaseCameraOverride(m_OverrideId);
        m_Brain.Reset();
        m_OverrideId = -1;
    }
    ObjRef<CameraBrain> m_Brain;
    int m_OverrideId = -1;
};

}  // namespace

Playable CameraShotClip::CreatePlayable(anim::PlayableGraph graph, GameObject*) {
    auto shot = std::make_shared<ShotPlayable>();
    const auto* table = dynamic_cast<const anim::IExposedPropertyTable*>(graph.GetResolver());
    shot->camera = ObjRef<VirtualCameraBase>(virtualCamera.Resolve(table));
    return Playable::Create(graph, std::move(shot));
}

void CameraShotClip::Deserialize(const nlohmann::json& data) {
    PlayableAsset::Deserialize(data);
    if (auto it = data.find("virtualCamera"); it != data.end() && it->is_object())
        serialized::Read(*it, "exposedName", virtualCamera.exposedName);
}

Playable CameraTrack::CreateTrackMixer(anim::PlayableGraph graph, GameObject*, int inputCount) {
    return Playable::Create(graph, std::make_shared<ShotMixer>(), inputCount);
}

void RegisterCameraShotTypes() {
    AssetTypes::Register<CameraShotClip, anim::PlayableAsset>();
    AssetTypes::Register<CameraTrack, anim::TrackAsset>();
}

}  // namespace engine::rig
