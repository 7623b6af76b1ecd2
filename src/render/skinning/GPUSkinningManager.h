#pragma once
// The GPU skinning manager: one per process. Holds every bone texture asset (raw bytes counted
// by address; parsed clip tables and textures cached for the process), rewrites model parts'
// meshes for the skinning shader, batches instances into packages of material copies and draws
// them instanced. A frame step after LateUpdate advances the models and fills the packages;
// each game camera's begin-rendering draws them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "render/skinning/SkinningTypes.h"

namespace CV::GPUSkinning {

class GPUSkinningMono;
struct SkinningMeshInfo;

class GPUSkinningManager {
public:
    static constexpr const char* BONE_TEX_NAME = "_boneTexture";
    static constexpr const char* BONE_TEX_WIDTH = "_boneTextureWidth";
    static constexpr const char* BONE_TEX_HEIGHT = "_boneTextureHeight";
    static constexpr const char* BONE_TEX_BLOCK_WIDTH = "_boneTextureBlockWidth";
    static constexpr const char* BONE_TEX_BLOCK_HEIGHT = "_boneTextureBlockHeight";
    static constexpr const char* BONE_TEX_FRAME_INDEX = "frameIndex";
    static constexpr const char* BONE_TEX_PREFRAME_INDEX = "preFrameIndex";
    static constexpr const char* BONE_TEX_TRANSITION_PROGRESS = "transitionProgress";
    static constexpr float BoneWeightNAN = -0.1f;

    // The asset's bytes by address, or nothing when it cannot be loaded. The default loads a
    // text asset synchronously from the content system.
    using BoneTextureSource = std::function<std::optional<std::string>(const std::string& address)>;

    static GPUSkinningManager& Instance();
    // Drops the process's manager (tests); the next Instance is a new one.
    static void ResetInstance();
    static void SetBoneTextureSource(BoneTextureSource source);

    SkinningNameHashComparer NameHashComparer;

    void LoadBoneTexture(const std::string& btAddress);
    void UnloadBoneTexture(const std::string& btAddress);
    // Parses the bytes into the address's clip table and texture unless both are cached;
    // false (logged with the address) for an unreadable asset, which caches nothing.
    bool InitAnimation(const std::string& btAddress, std::span<const std::byte> boneTexture);

    void InsertSkinningMono(GPUSkinningMono* mono);
    void RemoveSkinningMono(std::int64_t instanceId);

    void AddMeshVertex(const std::string& btAddress, SkinningMeshInfo& skinningMeshInfo,
                       const std::vector<engine::Transform*>& bones, const std::vector<engine::Matrix4x4>& bindPoses,
                       int bonePerVertex, const std::string& alias);

    // Advances every registered playing model and fills one slot per visible model and part.
    // The counts of the previous frame are emptied first.
    void ApplyBoneMatrixs(float deltaTime);
    // The instanced draws of the filled packages for one camera.
    void Render(engine::render::Camera* renderCamera);

    void BindAttachment(VertexCache* /*parentVertex*/, VertexCache* /*attachmentVertex*/, engine::render::Mesh* /*sharedMesh*/,
                        int /*boneIndex*/) {}

    const std::map<std::string, GPUSkinningRTInfo>& SkinningRTInfos() const { return m_SkinningRTInfos; }
    const std::map<std::string, AnimationTexture>& AnimationTextures() const { return m_AnimationTextures; }
    const std::map<std::int32_t, std::unique_ptr<VertexCache>>& VertexCaches() const { return m_VertexCaches; }
    SkinnedAnimationInfo& SearchInfo();
    // The reference count of an address (0 when its bytes are not held).
    int BoneTextureRefCount(const std::string& btAddress) const;
    const GPUSkinningRTInfo* FindRTInfo(const std::string& btAddress) const;

    int InstanceSizePerPackage() const { return m_InstanceSizePerPackage; }
    // 1..1023, and only before the first package exists; refused (logged) otherwise.
    bool set_InstanceSizePerPackage(int size);

    // Joins the current player: the per-frame step and the per-camera draws.
    void EnsureDriver();

    ~GPUSkinningManager();

private:
    GPUSkinningManager() = default;
    std::unique_ptr<GSMaterialBlock> CreateMaterialBlock(engine::render::Mesh* mesh,
                                                         const std::vector<engine::ObjRef<engine::render::Material>>& materials,
                                                         const std::string& btAddress);
    GSInstancePackage* CreateInstancePackage(GSMaterialBlock& block, engine::render::Mesh* mesh,
                                             const std::vector<engine::ObjRef<engine::render::Material>>& materials);
    void PreparePackageMaterial(GSInstancePackage& package, const std::string& btAddress);
    void SetupSkinnedVertexCache(VertexCache& cache, GSMaterialBlock& block, engine::render::SkinnedMeshRenderer& renderer,
                                 const std::vector<engine::Transform*>& bones, int bonePerVertex, const std::string& btAddress);
    void SetupMeshVertexCache(VertexCache& cache, GSMaterialBlock& block, engine::render::MeshRenderer& renderer,
                              engine::render::Mesh& mesh, const std::vector<engine::Transform*>& bones, const std::string& btAddress);
    void SetupAdditionData(VertexCache& cache);
    // One model of the frame step: its inputs by pointer, so the step resolves no handles.
    // A model leaves the list (its entry nulled) as it unregisters; the list is rebuilt from
    // the registrations, in their order, before the next step.
    struct FrameModel {
        GPUSkinningMono* mono = nullptr;
        engine::Transform* transform = nullptr;
        std::uint32_t firstPart = 0;
        std::uint32_t partCount = 0;
    };
    struct FramePart {
        GSMaterialBlock* block = nullptr;
        VertexCache* cache = nullptr;
    };
    void RebuildFrameModels();
    void ChoosePackage(GSMaterialBlock& block, VertexCache& cache, const GPUSkinningMono& model);

    std::map<std::int64_t, engine::ObjRef<GPUSkinningMono>> m_GPUSkinningMonos;
    std::map<std::string, GPUSkinningRTInfo> m_SkinningRTInfos;
    std::map<std::string, AnimationTexture> m_AnimationTextures;
    std::map<std::int32_t, std::unique_ptr<VertexCache>> m_VertexCaches;
    std::map<std::string, std::string> m_Address2BoneTextures;
    std::map<std::string, std::int32_t> m_BoneTextureRefs;
    std::unique_ptr<SkinnedAnimationInfo> m_SearchInfo;
    std::int32_t m_InstanceSizePerPackage = 200;
    bool m_HasPackages = false;
    std::vector<engine::ObjRef<engine::Object>> m_Owned;  // material copies and textures made here
    std::vector<GSInstancePackage*> m_AllPackages;
    std::vector<GSMaterialBlock*> m_AllBlocks;  // every package, for the per-frame reset
    std::vector<FrameModel> m_Models;  // the map's models in map order
    std::vector<FramePart> m_Parts;    // their parts, each model's together
    bool m_ModelsDirty = false;
    void* m_DriverPlayer = nullptr;
    int m_DriverStep = 0;
    bool m_CameraHooked = false;
};

// The helpers of model set-up.
class GPUSkinningHelper {
public:
    // The merged bone list of a model's skinned renderers, each bone once (by object); with a
    // bind-pose list, the matching bind poses (a later renderer's pose of a shared bone wins).
    // The renderers are switched off.
    static std::vector<engine::Transform*> MergeBone(const std::vector<engine::render::SkinnedMeshRenderer*>& skinnedRenderers,
                                                     std::vector<engine::Matrix4x4>* bindPoses);
    // The sum (wrapping at 32 bits) of the material names' hashes.
    static std::int32_t GetMaterialsIdentify(const std::vector<engine::render::Material*>& materials);
    // The rotation looking along the matrix's third column with its second column as up.
    static engine::Quaternion QuaternionFromMatrix(const engine::Matrix4x4& matrix);
};

}  // namespace CV::GPUSkinning
