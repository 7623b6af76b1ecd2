#pragma once
// The records of GPU skinning: a bone texture asset's clip table and texture, and the vertex
// caches, material blocks and instance packages the manager draws from.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"
#include "engine/render/DrawEntry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace CV::GPUSkinning {

struct SkinnedAnimationEvent {
    std::int32_t intParameter = 0;
    float time = 0;
    float floatParameter = 0;
    std::string stringParameter;
    std::string objectParameter;
    std::string function;
};

struct SkinnedAnimationInfo {
    bool RootMotion = false;
    std::int32_t NameHash = 0;
    std::int32_t TotalFrame = 0;
    std::int32_t FPS = 0;
    std::int32_t AnimationIndex = 0;
    std::int32_t WrapMode = 0;
    std::string Name;
    std::vector<engine::Vector3> Velocitys;
    std::vector<engine::Vector3> AngularVelocitys;
    std::shared_ptr<std::vector<SkinnedAnimationEvent>> Events;  // null when the clip has none
};

struct ExtraBoneInfo {
    std::vector<std::string> extraBones;
    std::vector<engine::Matrix4x4> extraBindPoses;
};

struct AnimationTexture {
    std::int32_t BlockWidth = 0;
    std::int32_t BlockHeight = 0;
    engine::ObjRef<engine::render::Texture2D> BoneTexture;
};

// Orders clips by name hash, signed.
struct SkinningNameHashComparer {
    bool operator()(const SkinnedAnimationInfo& a, const SkinnedAnimationInfo& b) const { return a.NameHash < b.NameHash; }
    int Compare(const SkinnedAnimationInfo& a, const SkinnedAnimationInfo& b) const {
        return a.NameHash < b.NameHash ? -1 : a.NameHash > b.NameHash ? 1 : 0;
    }
};

struct GPUSkinningRTInfo {
    std::vector<SkinnedAnimationInfo> AnimationInfos;  // ascending NameHash
    std::optional<ExtraBoneInfo> ExBoneInfo;
};

// A package's instance matrices, one per slot. The draws of a full package share the array,
// so a package fills a fresh one (from a pool) while last frame's draws still hold it.
struct GSMatrixArray : std::vector<engine::Matrix4x4> {};

struct GSInstanceData {
    std::vector<std::shared_ptr<GSMatrixArray>> WorldMatrixs;
    std::vector<std::vector<float>> FrameIndexs;
    std::vector<std::vector<float>> PreFrameIndexs;
    std::vector<std::vector<float>> TransitionProgress;
};

struct GSInstancePackage {
    std::int32_t SubMeshCount = 1;
    std::int32_t InstanceCount = 0;
    std::vector<engine::ObjRef<engine::render::Material>> Materials;
    engine::render::MaterialPropertyBlock PropertyBlock;
};

struct GSMaterialBlock {
    std::shared_ptr<GSInstanceData> InstanceData;
    std::vector<std::unique_ptr<GSInstancePackage>> InstancePackages;
    std::size_t FillCursor = 0;  // first package that may have room this frame
    // The package at FillCursor and its arrays once a slot was taken from it this frame (null
    // after the frame's reset), so most slots are filled without a search.
    GSInstancePackage* FillPackage = nullptr;
    engine::Matrix4x4* FillWorldMatrixs = nullptr;
    float* FillFrameIndexs = nullptr;
    float* FillPreFrameIndexs = nullptr;
    float* FillTransitionProgress = nullptr;
};

struct VertexCache {
    std::int32_t NameCode = 0;
    std::string BoneTexAddress;
    engine::ObjRef<engine::render::Mesh> Mesh;
    std::vector<engine::Vector4> Weights;
    std::vector<engine::Vector4> BoneIndexs;
    std::vector<engine::ObjRef<engine::render::Material>> Materials;
    std::vector<engine::Matrix4x4> BindPoses;
    std::map<std::int32_t, std::unique_ptr<GSMaterialBlock>> InstanceBlocks;
    engine::render::ShadowCastingMode shadowcastingMode = engine::render::ShadowCastingMode::Off;
    bool receiveShadow = false;
    std::int32_t layer = 0;
};

// Lets object templates name the model component:
//   {"$type": "CV.GPUSkinning.GPUSkinningMono", "m_BoneTextureAddress": "hero_bt", "BonePerVertex": 2}
void RegisterSkinningTypes();

}  // namespace CV::GPUSkinning
