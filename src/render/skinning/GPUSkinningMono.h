#pragma once
// The component on the root of a model whose clips are baked into a bone texture asset. At
// set-up it hands its renderers to the skinning manager (which rewrites their meshes and
// switches them off); from then on the manager draws it instanced. It keeps the playback state
// (clip, fractional frame, signed speed, pause), moves the model by the clip's root motion and
// sends the clip's events to its object as messages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"
#include "render/skinning/SkinningTypes.h"

namespace CV::GPUSkinning {

struct SkinningMeshInfo {
    std::vector<engine::ObjRef<engine::render::SkinnedMeshRenderer>> SkinnedRenderers;
    std::vector<engine::ObjRef<engine::render::MeshRenderer>> MeshRenderers;
    std::vector<engine::ObjRef<engine::render::MeshFilter>> MeshFilters;
    // One per part, skinned parts first; null for a part without a mesh.
    std::vector<VertexCache*> Vertexs;
    std::vector<GSMaterialBlock*> GSMatBlocks;
};

// The clip record's wrap modes.
enum class SkinningWrapMode : std::int32_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class GPUSkinningMono : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.GPUSkinning.GPUSkinningMono")
    ~GPUSkinningMono() override;

    // Settings.
    int BonePerVertex = 4;
    engine::render::ShadowCastingMode ShadowCastingMode = engine::render::ShadowCastingMode::Off;
    engine::ObjRef<GPUSkinningMono> ParentMono;
    int Capacity = 50;
    const std::string& BoneTextureAddress() const { return m_BoneTextureAddress; }
    void set_BoneTextureAddress(std::string address) { m_BoneTextureAddress = std::move(address); }

    void PlayAnimation(int aniIndex);
    void PlayAnimation(const std::string& name);
    int GetAnimationIndex(std::int32_t aniHash) const;
    const SkinnedAnimationInfo* GetCurrentAnimationInfo() const { return ClipAt(m_AniIndex); }
    const SkinnedAnimationInfo* GetPreAnimationInfo() const { return ClipAt(m_PreAniIndex); }
    void Pause();
    void Resume();
    bool IsPause() const { return m_SpeedParameter == 0; }
    bool IsPlaying() const { return m_AniIndex >= 0; }
    void Stop();
    void UpdateAnimation(float deltaTime) {
        if (const SkinnedAnimationInfo* clip = GetCurrentAnimationInfo()) Advance(*clip, deltaTime);
    }
    void UpdateAnimationEvent() {
        const SkinnedAnimationInfo* clip = GetCurrentAnimationInfo();
        if (!clip || clip->FPS <= 0 || !clip->Events || clip->Events->empty()) return;
        FireDueEvent(*clip);
    }
    // Root motion of the current frame over deltaTime (the manager runs it before the advance).
    void ApplyRootMotion(float deltaTime) {
        const SkinnedAnimationInfo* clip = GetCurrentAnimationInfo();
        if (!clip || !clip->RootMotion) return;
        // Only while the model advances: a paused or disabled model stays where it is.
        if (m_SpeedParameter == 0 || m_PlaySpeed == 0) return;
        MoveByRootMotion(*clip, deltaTime);
    }
    void RefreshAttachment(int /*aniIndex*/) {}
    void Prepare(const GPUSkinningRTInfo& animationInfos, const ExtraBoneInfo* boneInfos);

    engine::Transform* WorldTransform() const { return m_WorldTransform.Get(); }
    bool Visible() const { return m_Visible; }
    float CurrentFrame() const { return m_CurFrame; }
    float PreFrame() const { return m_PreFrame; }
    int CurAniIndex() const { return m_AniIndex; }
    int PreAniIndex() const { return m_PreAniIndex; }
    float TransitionProgress() const { return m_TransitionProgress; }
    float SpeedParameter() const { return m_SpeedParameter; }
    int WrapMode() const { return m_WrapMode; }
    SkinningMeshInfo& CurSkinningMesh() { return m_SkinningMeshInfo; }
    const std::vector<SkinnedAnimationInfo>* AnimationInfos() const {
        return m_SkinningRTInfo ? &m_SkinningRTInfo->AnimationInfos : nullptr;
    }
    // The object's transform as set-up found it (null once it is gone).
    engine::Transform* ModelTransform() const { return m_WorldTransform.Get(); }
    const GPUSkinningRTInfo* SkinningRTInfo() const { return m_SkinningRTInfo; }
    std::vector<engine::ObjRef<GPUSkinningMono>>& Attachments() { return m_Attachments; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class GPUSkinningManager;
    const SkinnedAnimationInfo* ClipAt(int index) const {
        if (!m_SkinningRTInfo || index < 0 || index >= static_cast<int>(m_SkinningRTInfo->AnimationInfos.size())) return nullptr;
        return &m_SkinningRTInfo->AnimationInfos[static_cast<std::size_t>(index)];
    }
    // One frame of playback on clip, the current one: the manager runs it for every model each
    // frame, so it is inline and the rare parts are calls. True when it ran other code (moved
    // attachments, sent an event), which may have changed anything.
    [[gnu::always_inline]] bool Advance(const SkinnedAnimationInfo& clip, float deltaTime) {
        if (m_SpeedParameter == 0 || clip.FPS <= 0 || clip.TotalFrame <= 0) return false;
        m_CurFrame += m_SpeedParameter * m_PlaySpeed * deltaTime * static_cast<float>(clip.FPS);
        const float last = static_cast<float>(clip.TotalFrame - 1);
        switch (m_WrapMode) {
            case 0:
            case 1:
                if (m_CurFrame < 0 || m_CurFrame >= last) Pause();
                break;
            case 2:
                if (m_CurFrame < 0)
                    m_CurFrame += last;
                else if (m_CurFrame > last)
                    m_CurFrame -= last;
                break;
            case 4:
                if (m_CurFrame < 0) {
                    m_CurFrame = std::fabs(m_CurFrame);
                    m_SpeedParameter = std::fabs(m_SpeedParameter);
                } else if (m_CurFrame > last) {
                    m_CurFrame = 2 * last - m_CurFrame;
                    m_SpeedParameter = -std::fabs(m_SpeedParameter);
                }
                break;
            default: break;
        }
        m_CurFrame = std::clamp(m_CurFrame, 0.0f, last);
        if (!m_Attachments.empty()) {
            FollowAttachments();
            UpdateAnimationEvent();
            return true;
        }
        if (!clip.Events || clip.Events->empty()) return false;
        FireDueEvent(clip);
        return true;
    }
    void SetUp();
    void GatherMeshInfo();
    void FollowAttachments();
    void FireDueEvent(const SkinnedAnimationInfo& clip);
    void MoveByRootMotion(const SkinnedAnimationInfo& clip, float deltaTime);

    // What the manager's frame step reads and writes, kept together so a model costs it few
    // cache lines.
    const GPUSkinningRTInfo* m_SkinningRTInfo = nullptr;
    const SkinnedAnimationEvent* m_AniEvent = nullptr;
    float m_CurFrame = 0;
    // 0 until the first play: set-up's play of clip 0 is then not taken for a repeat.
    float m_SpeedParameter = 0;
    float m_PlaySpeed = 1;
    int m_AniIndex = 0;
    int m_PreAniIndex = -1;
    float m_TransitionProgress = 1;
    int m_WrapMode = 0;
    int m_EventIndex = -1;
    bool m_Visible = false;
    int m_ManagerSlot = -1;  // this model's place in the manager's frame list, -1 when not in it
    std::vector<engine::ObjRef<GPUSkinningMono>> m_Attachments;

    std::string m_BoneTextureAddress;
    bool m_LoadedBoneTex = false;
    bool m_SetUp = false;
    engine::ObjRef<engine::anim::Animator> m_Animator;
    engine::ObjRef<engine::Transform> m_WorldTransform;
    int m_Layer = 0;
    float m_CacheSpeedParameter = 0;
    float m_PreFrame = -1;
    float m_TransitionDuration = 0;
    float m_TransitionTimer = 0;
    bool m_IsTransitioning = false;
    std::shared_ptr<const std::vector<SkinnedAnimationEvent>> m_AniEventList;  // keeps m_AniEvent alive
    SkinningMeshInfo m_SkinningMeshInfo;
    std::vector<engine::Transform*> m_AllTransforms;
};

}  // namespace CV::GPUSkinning
