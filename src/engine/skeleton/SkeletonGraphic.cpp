/*
 * Builds a skeleton and its animation state from a data asset, drives them each frame and draws
 * only while a skeleton exists. Initialize must run before Update or OnPopulateMesh has anything
 * to work on; skeleton and state are created and dropped together.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/ui/VertexHelper.h"

namespace engine::skeleton {

void SkeletonGraphic::Initialize(bool overwrite) {
    SkeletonDataAsset* asset = m_SkeletonDataAsset.Get();
    std::shared_ptr<const SkeletonData> data = asset ? asset->GetSkeletonData() : nullptr;
    if (!data) {
        m_Skeleton.reset();
        m_State.reset();
        m_BuiltFrom.reset();
        SetVerticesDirty();
        return;
    }
    // The same data object means the running animation carries on undisturbed. m_BuiltFrom shares
    // ownership, so a new object cannot turn up at the old address and pass for it.
    if (!overwrite && m_Skeleton && m_BuiltFrom == data) return;
    m_BuiltFrom = data;
    m_Skeleton = std::make_unique<Skeleton>(data);
    m_State = std::make_unique<AnimationState>(data);
    const std::string& skin = m_InitialSkinName.empty() ? data->defaultSkin : m_InitialSkinName;
    // An unknown skin is only logged: the new skeleton stays without a skin and still plays.
    if (!m_Skeleton->SetSkin(skin)) Debug::LogFormat(LogType::Error, "Skin not found: {0}", skin);
    if (!m_StartingAnimation.empty()) m_State->SetAnimation(0, m_StartingAnimation, m_StartingLoop);
    SetVerticesDirty();
}

void SkeletonGraphic::Clear() {
    m_SkeletonDataAsset.Reset();
    m_BuiltFrom.reset();
    m_Skeleton.reset();
    m_State.reset();
    SetVerticesDirty();
}

void SkeletonGraphic::UpdateMesh() {
    ++m_MeshRebuilds;
    ForceRebuildMesh();
}

void SkeletonGraphic::Update() {
    if (m_State) m_State->Update(Time::deltaTime());
}

void SkeletonGraphic::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    if (!m_Skeleton) {
        // Leaves an empty mesh, so nothing is drawn without a skeleton.
        vh.Clear();
        return;
    }
    MaskableGraphic::OnPopulateMesh(vh);
}

void SkeletonGraphic::Deserialize(const nlohmann::json& data) {
    using engine::serialized::Read;
    Read(data, "m_InitialSkinName", m_InitialSkinName);
    Read(data, "m_StartingAnimation", m_StartingAnimation);
    Read(data, "m_StartingLoop", m_StartingLoop);
}

}  // namespace engine::skeleton
