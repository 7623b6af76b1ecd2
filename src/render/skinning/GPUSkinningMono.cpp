/*
 * Gives a model its GPU-skinned life: set-up, clip choice, clip events, root motion and clean-up.
 * Set-up runs once from Start: it loads the bone texture by address, collects and switches off the
 * model's renderers, then has the shared manager build the vertex data and register the model.
 * Playback state is a clip index plus a fractional frame, m_CurFrame, which the event and root
 * motion steps read to find their place in the clip. Destruction gives back the bone texture and
 * the registration.
 */
#include "render/skinning/GPUSkinningMono.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderPipeline.h"
#include "render/skinning/GPUSkinningManager.h"
#include "render/skinning/SkinningHash.h"

namespace CV::GPUSkinning {

using engine::Vector3;

namespace {
// Every active transform under root (root included), depth first.
void ActiveTransforms(engine::Transform* t, std::vector<engine::Transform*>& out) {
    // An inactive object ends the walk for its whole subtree, since nothing below it can be active
    // in the hierarchy.
    if (!t->gameObject()->activeInHierarchy()) return;
    out.push_back(t);
    for (engine::Transform* child : t->children()) ActiveTransforms(child, out);
}
}  // namespace

GPUSkinningMono::~GPUSkinningMono() = default;

// Binary search, so the clip list must be sorted by name hash. A miss returns the complement of
// the insertion point, which is always negative: a hash that belongs before position 2 gives -3.
// With no list the result is -1.
int GPUSkinningMono::GetAnimationIndex(std::int32_t aniHash) const {
    const auto* list = AnimationInfos();
    if (!list) return -1;
    // The search key is one object shared through the manager; only its NameHash is set here.
    SkinnedAnimationInfo& key = GPUSkinningManager::Instance().SearchInfo();
    key.NameHash = aniHash;
    auto it = std::lower_bound(list->begin(), list->end(), key, SkinningNameHashComparer{});
    const int position = static_cast<int>(it - list->begin());
    if (it != list->end() && it->NameHash == aniHash) return position;
    return ~position;
}

// Asking for the clip already playing changes nothing, but asking for it while paused restarts it
// from frame 0 at speed 1. A refused index leaves the current clip and frame in place, though a
// running transition has been ended by then.
void GPUSkinningMono::PlayAnimation(int aniIndex) {
    const auto* list = AnimationInfos();
    if (!list) return;
    if (aniIndex == m_AniIndex && !IsPause()) return;
    m_TransitionDuration = 0;
    m_TransitionProgress = 1;
    m_IsTransitioning = false;
    const int count = static_cast<int>(list->size());
    if (aniIndex < 0 || aniIndex >= count) {
        engine::Debug::LogError(engine::Format("GPUSkinning Animation Index: {0} Out Of Range({1}) At: {2}", aniIndex, count,
                                               gameObject()->name()));
        return;
    }
    const SkinnedAnimationInfo& clip = (*list)[static_cast<std::size_t>(aniIndex)];
    // FireDueEvent divides by FPS, so a clip with a rate of zero must not become current.
    if (clip.FPS <= 0 || clip.TotalFrame <= 0) {
        // Listed, but nothing to play: the current clip goes on.
        engine::Debug::LogError(engine::Format("GPUSkinning Animation {0} has no frames to play (FPS {1}, frames {2}) At: {3}",
                                               clip.Name, clip.FPS, clip.TotalFrame, gameObject()->name()));
        return;
    }
    m_PreAniIndex = m_AniIndex;
    // The outgoing frame is rounded to the nearest whole one, so 12.6 is kept as 13. It has to be
    // read before m_CurFrame is reset.
    m_PreFrame = std::floor(m_CurFrame + 0.5f);
    m_AniIndex = aniIndex;
    m_CurFrame = 0;
    m_EventIndex = -1;
    m_SpeedParameter = 1;
    m_WrapMode = clip.WrapMode;
}

// An unknown name yields a negative index, which ends in the out-of-range error.
void GPUSkinningMono::PlayAnimation(const std::string& name) { PlayAnimation(GetAnimationIndex(StringHash(name))); }

void GPUSkinningMono::Pause() {
    m_CacheSpeedParameter = m_SpeedParameter;
    m_SpeedParameter = 0;
}

void GPUSkinningMono::Resume() { m_SpeedParameter = m_CacheSpeedParameter; }

// With the index at -1, a later request for clip 0 counts as a change and starts it.
void GPUSkinningMono::Stop() {
    m_AniEvent = nullptr;
    m_AniEventList.reset();
    m_AniIndex = -1;
    m_PreAniIndex = -1;
    m_EventIndex = -1;
    m_CurFrame = 0;
}

void GPUSkinningMono::FollowAttachments() {
    for (const auto& ref : m_Attachments)
        if (GPUSkinningMono* a = ref.Get()) a->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

// Works in two stages: an event still ahead of the current time is picked and remembered, and a
// later call sends it once its time is reached. At 30 FPS an event at 0.5 s can be picked at frame
// 10 (0.33 s) and is sent from frame 15 on.
void GPUSkinningMono::FireDueEvent(const SkinnedAnimationInfo& clip) {
    const float t = m_CurFrame / static_cast<float>(clip.FPS);
    if (!m_AniEvent) {
        const auto& events = *clip.Events;
        // Resumes at the last picked event; once sent, its time is no longer ahead, so the search
        // moves past it.
        for (std::size_t k = static_cast<std::size_t>(std::max(m_EventIndex, 0)); k < events.size(); ++k)
            if (events[k].time > t) {
                m_AniEvent = &events[k];
                // m_AniEvent points into this list, so the two are set and cleared together.
                m_AniEventList = clip.Events;
                m_EventIndex = static_cast<int>(k);
                break;
            }
    }
    if (m_AniEvent && t >= m_AniEvent->time) {
        // Copied, and the pending state cleared, before sending, because the receiver may call
        // Stop or start another clip.
        const SkinnedAnimationEvent event = *m_AniEvent;
        m_AniEvent = nullptr;
        m_AniEventList.reset();
        gameObject()->SendMessage(event.function, event);
    }
}

void GPUSkinningMono::MoveByRootMotion(const SkinnedAnimationInfo& clip, float deltaTime) {
    const int n = static_cast<int>(m_CurFrame);
    // Blending needs a following frame, so the last frame moves nothing: with 30 frames, motion
    // ends once m_CurFrame reaches 29.
    if (n < 0 || n + 1 >= clip.TotalFrame || n + 1 >= static_cast<int>(clip.Velocitys.size())) return;
    // The fraction is the blend weight: frame 4.25 takes three quarters of velocity 4 and one
    // quarter of velocity 5.
    const float t = std::clamp(m_CurFrame - static_cast<float>(n), 0.0f, 1.0f);
    const Vector3 v = Vector3::Lerp(clip.Velocitys[n], clip.Velocitys[n + 1], t) * deltaTime;
    // Degrees per second over the step; our Euler takes degrees.
    const Vector3 a = Vector3::Lerp(clip.AngularVelocitys[n], clip.AngularVelocitys[n + 1], t) * deltaTime;
    engine::Transform* root = transform();
    // The turn is applied first and the step is rotated by the result, so velocities are relative
    // to the model's new heading.
    const engine::Quaternion r = root->localRotation() * engine::Quaternion::Euler(a);
    root->set_localPosition(root->localPosition() + r * v);
    root->set_localRotation(r);
}

// ---- life cycle

void GPUSkinningMono::Start() {
    if (!m_SetUp) SetUp();
}

void GPUSkinningMono::GatherMeshInfo() {
    std::vector<engine::Transform*> all;
    ActiveTransforms(transform(), all);
    for (engine::Transform* t : all) {
        engine::GameObject* go = t->gameObject();
        for (auto* r : go->GetComponents<engine::render::SkinnedMeshRenderer>()) {
            m_SkinningMeshInfo.SkinnedRenderers.emplace_back(r);
            r->set_enabled(false);
        }
        for (auto* r : go->GetComponents<engine::render::MeshRenderer>()) {
            m_SkinningMeshInfo.MeshRenderers.emplace_back(r);
            // One filter entry is added per mesh renderer, keeping the two lists matched by index.
            m_SkinningMeshInfo.MeshFilters.emplace_back(go->GetComponent<engine::render::MeshFilter>());
            r->set_enabled(false);
        }
    }
}

void GPUSkinningMono::SetUp() {
    // Set before anything can fail, so Start does not repeat a failed set-up.
    m_SetUp = true;
    if (m_BoneTextureAddress.empty()) {
        engine::Debug::LogError("GPUSkinningMono BoneTextureAddress Is Empty At: " + gameObject()->name() + " !");
        return;
    }
    GPUSkinningManager& manager = GPUSkinningManager::Instance();
    manager.LoadBoneTexture(m_BoneTextureAddress);
    // Remembered so that OnDestroy gives back only a load made here.
    m_LoadedBoneTex = true;
    GatherMeshInfo();
    m_WorldTransform = engine::ObjRef(transform());
    m_Animator = engine::ObjRef(GetComponent<engine::anim::Animator>());
    m_Layer = gameObject()->layer();
    // The pipeline's setting only lowers the model's own bone count: 4 becomes 2 under TwoBones,
    // while 1 stays 1.
    switch (engine::render::RenderPipeline::asset()->skinWeights()) {
        case engine::render::SkinWeights::OneBone: BonePerVertex = 1; break;
        case engine::render::SkinWeights::TwoBones: BonePerVertex = std::min(BonePerVertex, 2); break;
        case engine::render::SkinWeights::FourBones: BonePerVertex = std::min(BonePerVertex, 4); break;
        default: break;
    }
    const GPUSkinningRTInfo* info = manager.FindRTInfo(m_BoneTextureAddress);
    if (!info) {
        engine::Debug::LogError("Not Found GPUSkinning Animation By: " + m_BoneTextureAddress);
    } else {
        Prepare(*info, info->ExBoneInfo ? &*info->ExBoneInfo : nullptr);
        manager.InsertSkinningMono(this);
    }
    // Matters only when no animation was found; Prepare has otherwise destroyed the animator and
    // cleared the reference.
    if (engine::anim::Animator* animator = m_Animator.Get()) animator->set_enabled(false);
    m_Visible = isActiveAndEnabled();
}

void GPUSkinningMono::Prepare(const GPUSkinningRTInfo& animationInfos, const ExtraBoneInfo* boneInfos) {
    // Kept by pointer, so the manager's entry has to outlive this model.
    m_SkinningRTInfo = &animationInfos;
    std::vector<engine::Matrix4x4> bindPoses;
    // A negative Capacity would turn into a huge size in the cast, hence the clamp to 0.
    bindPoses.reserve(static_cast<std::size_t>(std::max(Capacity, 0)));
    std::vector<engine::render::SkinnedMeshRenderer*> skinned;
    for (const auto& r : m_SkinningMeshInfo.SkinnedRenderers) skinned.push_back(r.Get());
    m_AllTransforms = GPUSkinningHelper::MergeBone(skinned, &bindPoses);
    if (boneInfos) {
        std::vector<engine::Transform*> all;
        ActiveTransforms(transform(), all);
        // Extra bones go after the merged ones, leaving the merged indices unchanged: with 20
        // merged bones the first extra match gets index 20.
        for (std::size_t k = 0; k < boneInfos->extraBones.size(); ++k) {
            for (engine::Transform* t : all)
                if (t->gameObject()->name() == boneInfos->extraBones[k]) m_AllTransforms.push_back(t);
            if (k < boneInfos->extraBindPoses.size()) bindPoses.push_back(boneInfos->extraBindPoses[k]);
        }
    }
    GPUSkinningManager& manager = GPUSkinningManager::Instance();
    manager.AddMeshVertex(m_BoneTextureAddress, m_SkinningMeshInfo, m_AllTransforms, bindPoses, BonePerVertex, std::string());
    for (VertexCache* cache : m_SkinningMeshInfo.Vertexs) {
        if (!cache) continue;
        cache->shadowcastingMode = ShadowCastingMode;
        cache->receiveShadow = ShadowCastingMode != engine::render::ShadowCastingMode::Off;
        cache->layer = m_Layer;
    }
    if (engine::anim::Animator* animator = m_Animator.Get()) {
        engine::Object::Destroy(animator);
        m_Animator = {};
    }
    PlayAnimation(0);
}

void GPUSkinningMono::OnEnable() {
    m_PlaySpeed = 1;
    m_Visible = true;
    for (const auto& ref : m_Attachments)
        if (GPUSkinningMono* a = ref.Get()) a->gameObject()->SetActive(true);
}

// Stops playback through m_PlaySpeed and leaves m_SpeedParameter alone, so a model paused before
// being disabled is still paused when enabled again.
void GPUSkinningMono::OnDisable() {
    m_PlaySpeed = 0;
    m_Visible = false;
    for (const auto& ref : m_Attachments)
        if (GPUSkinningMono* a = ref.Get()) a->gameObject()->SetActive(false);
}

void GPUSkinningMono::OnDestroy() {
    GPUSkinningManager& manager = GPUSkinningManager::Instance();
    if (m_LoadedBoneTex) manager.UnloadBoneTexture(m_BoneTextureAddress);
    m_LoadedBoneTex = false;
    manager.RemoveSkinningMono(GetInstanceID());
}

}  // namespace CV::GPUSkinning
