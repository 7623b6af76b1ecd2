/*
 * Draws many animated models with instanced draw calls whose poses come from baked bone textures.
 * LoadBoneTexture turns an asset into clip data and a texture, and must come before AddMeshVertex,
 * which ties a model's renderers to shared vertex caches and material blocks. Before rendering,
 * ApplyBoneMatrixs advances the models and writes their matrices and frame indices into the
 * blocks' packages. Render then draws the filled slots for each game camera. Blocks and packages
 * are owned by the caches, while the per-frame lists point at them with raw pointers.
 */
#include "render/skinning/GPUSkinningManager.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/RecyclingPool.h"
#include "engine/core/Time.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "render/skinning/BoneTextureReader.h"
#include "render/skinning/GPUSkinningMono.h"
#include "render/skinning/SkinningHash.h"

namespace CV::GPUSkinning {

using engine::Matrix4x4;
using engine::ObjRef;
using engine::Vector4;
using engine::render::Material;
using engine::render::Mesh;

namespace {
// Empty until Instance is called and again after ResetInstance. The step and camera callbacks test
// this slot instead of calling Instance, so that they never create a manager.
std::unique_ptr<GPUSkinningManager>& InstanceSlot() {
    static std::unique_ptr<GPUSkinningManager> s_Instance;
    return s_Instance;
}

// Kept outside the manager, so a source that was set survives ResetInstance.
GPUSkinningManager::BoneTextureSource& Source() {
    static GPUSkinningManager::BoneTextureSource s_Source;
    return s_Source;
}

std::optional<std::string> LoadFromContent(const std::string& address) {
    auto handle = engine::content::Content::LoadAssetAsync<engine::content::TextAsset>(address);
    std::optional<std::string> bytes;
    // Waits for the load to finish, then copies the text into an own string, because the handle is
    // released before returning.
    if (handle.WaitForCompletion() && handle.Result()) bytes = handle.Result()->text();
    handle.Release();
    return bytes;
}

struct Ids {
    int boneTex = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_NAME);
    int width = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_WIDTH);
    int height = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_HEIGHT);
    int blockWidth = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_BLOCK_WIDTH);
    int blockHeight = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_BLOCK_HEIGHT);
    int frame = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_FRAME_INDEX);
    int preFrame = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_PREFRAME_INDEX);
    int progress = engine::render::Shader::PropertyToID(GPUSkinningManager::BONE_TEX_TRANSITION_PROGRESS);
};
const Ids& PropertyIds() {
    // Built on first use, so the shader property lookups do not run during static initialisation
    // and are made only once.
    static const Ids s_Ids;
    return s_Ids;
}

std::vector<ObjRef<Material>> Refs(const std::vector<Material*>& materials) {
    std::vector<ObjRef<Material>> out;
    out.reserve(materials.size());
    // Null materials become empty references instead of being dropped, so that the list index
    // still equals the submesh index.
    for (Material* m : materials) out.emplace_back(m);
    return out;
}

}  // namespace

// ---- instance and assets

GPUSkinningManager& GPUSkinningManager::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot.reset(new GPUSkinningManager());
    return *slot;
}

// The slot is already empty while the destructor runs, so a callback fired during the teardown
// finds no manager.
void GPUSkinningManager::ResetInstance() { InstanceSlot().reset(); }

// An empty source switches back to loading through Content. Addresses already counted are not read
// again.
void GPUSkinningManager::SetBoneTextureSource(BoneTextureSource source) { Source() = std::move(source); }

GPUSkinningManager::~GPUSkinningManager() {
    // m_Owned lists the textures and material copies made here. Those already destroyed elsewhere
    // give null and are passed over.
    for (const auto& ref : m_Owned)
        if (engine::Object* o = ref.Get()) engine::Object::DestroyImmediate(o);
    // The step number belongs to the player it was added to, so it is removed only when that
    // player is still the current one.
    if (auto* player = engine::Player::Current(); player && player == m_DriverPlayer) player->RemoveStep(m_DriverStep);
}

SkinnedAnimationInfo& GPUSkinningManager::SearchInfo() {
    // One object is made and handed out on every call, so a later search overwrites what an
    // earlier one wrote into it.
    if (!m_SearchInfo) m_SearchInfo = std::make_unique<SkinnedAnimationInfo>();
    return *m_SearchInfo;
}

int GPUSkinningManager::BoneTextureRefCount(const std::string& btAddress) const {
    auto it = m_BoneTextureRefs.find(btAddress);
    // Zero means not loaded; a stored count is at least 1, because UnloadBoneTexture erases the
    // entry instead of letting it reach zero.
    return it == m_BoneTextureRefs.end() ? 0 : it->second;
}

const GPUSkinningRTInfo* GPUSkinningManager::FindRTInfo(const std::string& btAddress) const {
    auto it = m_SkinningRTInfos.find(btAddress);
    // Null for an address that was never read successfully. UnloadBoneTexture leaves this map
    // alone, so the info is still found after the last unload.
    return it == m_SkinningRTInfos.end() ? nullptr : &it->second;
}

bool GPUSkinningManager::set_InstanceSizePerPackage(int size) {
    if (size < 1 || size > engine::render::RenderPipeline::kMaxInstances) {
        engine::Debug::LogError(engine::Format("GPUSkinning: InstanceSizePerPackage {0} is out of 1..{1}", size,
                                               engine::render::RenderPipeline::kMaxInstances));
        return false;
    }
    // Existing packages have arrays of the old size, and ApplyBoneMatrixs fills slots up to the
    // current one. A larger value would write past their ends.
    if (m_HasPackages) {
        engine::Debug::LogError("GPUSkinning: InstanceSizePerPackage cannot change once a package exists");
        return false;
    }
    m_InstanceSizePerPackage = size;
    return true;
}

void GPUSkinningManager::LoadBoneTexture(const std::string& btAddress) {
    if (btAddress.empty()) return;
    // A repeated load only raises the count. Two loads followed by one unload leave the address
    // loaded with a count of 1.
    if (auto it = m_BoneTextureRefs.find(btAddress); it != m_BoneTextureRefs.end()) {
        ++it->second;
        return;
    }
    // A failed load is not counted, so the next call for the same address tries again.
    std::optional<std::string> bytes = Source() ? Source()(btAddress) : LoadFromContent(btAddress);
    if (!bytes) {
        engine::Debug::LogError("GPUSkinning: bone texture asset could not be loaded: " + btAddress);
        return;
    }
    // Looks into the string's own buffer, so it must be used up before the string is moved into
    // the map below.
    const std::span<const std::byte> view(reinterpret_cast<const std::byte*>(bytes->data()), bytes->size());
    // Only a readable asset is kept and counted.
    if (!InitAnimation(btAddress, view)) return;
    m_Address2BoneTextures[btAddress] = std::move(*bytes);
    m_BoneTextureRefs[btAddress] = 1;
}

void GPUSkinningManager::UnloadBoneTexture(const std::string& btAddress) {
    auto it = m_BoneTextureRefs.find(btAddress);
    if (it == m_BoneTextureRefs.end()) return;
    if (it->second <= 1) {
        // Drops the count and the raw bytes only. The clip info and the texture stay, so a later
        // load of this address gets through InitAnimation without parsing again.
        m_BoneTextureRefs.erase(it);
        m_Address2BoneTextures.erase(btAddress);
        return;
    }
    --it->second;
}

bool GPUSkinningManager::InitAnimation(const std::string& btAddress, std::span<const std::byte> boneTexture) {
    const bool haveInfo = m_SkinningRTInfos.count(btAddress) > 0;
    const bool haveTexture = m_AnimationTextures.count(btAddress) > 0;
    // Info and texture are tested separately, and below only the half that is not there yet is
    // filled in. Existing data is never replaced, so pointers to it keep their meaning.
    if (haveInfo && haveTexture) return true;
    std::optional<BoneTextureAsset> asset = BoneTextureReader::Read(boneTexture, btAddress);
    if (!asset) return false;
    if (!haveInfo) m_SkinningRTInfos[btAddress] = std::move(asset->Info);
    if (!haveTexture) {
        const BoneTextureData& data = asset->Texture;
        auto* texture = engine::Object::Create<engine::render::Texture2D>(data.TextureSize, data.TextureSize,
                                                                           engine::render::TextureFormat::RGBAHalf, false, true);
        texture->set_name(btAddress);
        // The texture map keeps only a reference; this list is what gets the texture destroyed
        // along with the manager.
        m_Owned.emplace_back(texture);
        texture->LoadRawTextureData(data.Texels.data(), data.Texels.size());
        // Texels are bone data and not a picture: blending neighbours would mix unrelated values.
        texture->set_filterMode(engine::render::FilterMode::Point);
        texture->Apply(false, false);
        m_AnimationTextures[btAddress] = AnimationTexture{data.BlockWidth, data.BlockHeight, ObjRef(texture)};
    }
    return true;
}

void GPUSkinningManager::InsertSkinningMono(GPUSkinningMono* mono) {
    if (!mono) return;
    // Keyed by instance id, so inserting the same model twice keeps one entry. It is drawn from
    // the next rebuild of the frame list on.
    m_GPUSkinningMonos[mono->GetInstanceID()] = ObjRef(mono);
    m_ModelsDirty = true;
    EnsureDriver();
}

void GPUSkinningManager::RemoveSkinningMono(std::int64_t instanceId) {
    auto it = m_GPUSkinningMonos.find(instanceId);
    if (it == m_GPUSkinningMonos.end()) return;
    // Out of this frame's walk at once: the walk holds the model by pointer.
    if (GPUSkinningMono* m = it->second.Get()) {
        const auto slot = static_cast<std::size_t>(m->m_ManagerSlot);
        // The slot is an index into the current frame list. It is checked for range and for still
        // naming this model, so that another model's entry is never cleared.
        if (m->m_ManagerSlot >= 0 && slot < m_Models.size() && m_Models[slot].mono == m) m_Models[slot].mono = nullptr;
        m->m_ManagerSlot = -1;
    }
    m_GPUSkinningMonos.erase(it);
    m_ModelsDirty = true;
}

void GPUSkinningManager::EnsureDriver() {
    engine::Player* player = engine::Player::Current();
    // Adds the step again when the current player is a different one or no longer has it. With no
    // player nothing is added, and the next inserted model tries again.
    if (player && (player != m_DriverPlayer || !player->HasStep(m_DriverStep))) {
        m_DriverPlayer = player;
        // Captures no manager pointer but looks in the slot on each run, so a step that outlives
        // the manager does nothing.
        m_DriverStep = player->AddStep(engine::PlayerPhase::BeforeRender, "GPUSkinning.ApplyBoneMatrixs", [] {
            if (InstanceSlot()) InstanceSlot()->ApplyBoneMatrixs(engine::Time::deltaTime());
        });
    }
    if (!m_CameraHooked) {
        m_CameraHooked = true;
        using Handler = engine::Delegate<void(engine::render::ScriptableRenderContext&, engine::render::Camera*)>;
        // Static, so that every manager adds and removes the very same delegate.
        static const Handler s_Handler([](engine::render::ScriptableRenderContext&, engine::render::Camera* camera) {
            if (InstanceSlot() && camera && camera->cameraType() == engine::render::CameraType::Game) InstanceSlot()->Render(camera);
        });
        // A new manager starts unhooked although an earlier one may have left the handler
        // subscribed. Removing it first keeps it there once; twice would draw every model twice
        // per camera.
        engine::render::RenderPipeline::beginCameraRendering().Remove(s_Handler);
        engine::render::RenderPipeline::beginCameraRendering().Add(s_Handler);
    }
}

// ---- packages

std::unique_ptr<GSMaterialBlock> GPUSkinningManager::CreateMaterialBlock(Mesh* mesh, const std::vector<ObjRef<Material>>& materials,
                                                                         const std::string& btAddress) {
    auto block = std::make_unique<GSMaterialBlock>();
    block->InstanceData = std::make_shared<GSInstanceData>();
    // A raw pointer for the per-frame reset. The caller stores the block in a cache's
    // InstanceBlocks, and it must live there as long as this list is walked.
    m_AllBlocks.push_back(block.get());
    PreparePackageMaterial(*CreateInstancePackage(*block, mesh, materials), btAddress);
    return block;
}

GSInstancePackage* GPUSkinningManager::CreateInstancePackage(GSMaterialBlock& block, Mesh* mesh,
                                                             const std::vector<ObjRef<Material>>& materials) {
    auto package = std::make_unique<GSInstancePackage>();
    package->SubMeshCount = mesh ? mesh->subMeshCount() : 1;
    // Materials are matched to submeshes by index. A submesh without a material gets an empty
    // entry, which Render skips, so that the later ones do not shift.
    for (int s = 0; s < package->SubMeshCount; ++s) {
        Material* source = s < static_cast<int>(materials.size()) ? materials[s].Get() : nullptr;
        if (!source) {
            package->Materials.emplace_back();
            continue;
        }
        // The keywords and bone texture values go on a copy, so renderers elsewhere that use the
        // source material are not changed.
        auto* copy = engine::Object::Create<Material>(*source);
        m_Owned.emplace_back(copy);
        copy->set_enableInstancing(true);
        copy->EnableKeyword("INSTANCING_ON");
        copy->EnableKeyword("USE_CONSTANT_BUFFER");
        copy->DisableKeyword("USE_COMPUTE_BUFFER");
        package->Materials.emplace_back(copy);
    }
    const auto size = static_cast<std::size_t>(m_InstanceSizePerPackage);
    GSInstanceData& data = *block.InstanceData;
    // The four lists run in parallel: entry n of each belongs to InstancePackages[n]. They must
    // grow together with it, or slots would be written to another package's arrays.
    data.WorldMatrixs.push_back(engine::RecyclingPool<GSMatrixArray>::Acquire());
    // A pooled array may still hold matrices from its last use, so all of it is overwritten.
    data.WorldMatrixs.back()->assign(size, Matrix4x4::zero);
    data.FrameIndexs.emplace_back(size, 0.0f);
    data.PreFrameIndexs.emplace_back(size, 0.0f);
    data.TransitionProgress.emplace_back(size, 0.0f);
    // Empty until a model takes a slot: nothing is drawn from a package made at set-up.
    package->InstanceCount = 0;
    // From here on set_InstanceSizePerPackage refuses any change.
    m_HasPackages = true;
    m_AllPackages.push_back(package.get());
    block.InstancePackages.push_back(std::move(package));
    // The package lives on the heap, so this pointer and the one in m_AllPackages stay good when
    // the vector grows.
    return block.InstancePackages.back().get();
}

void GPUSkinningManager::PreparePackageMaterial(GSInstancePackage& package, const std::string& btAddress) {
    auto it = m_AnimationTextures.find(btAddress);
    // For an address without a texture the materials are left untouched, which is why the bone
    // texture has to be loaded before packages are made.
    if (it == m_AnimationTextures.end()) return;
    const AnimationTexture& t = it->second;
    engine::render::Texture2D* texture = t.BoneTexture.Get();
    const Ids& ids = PropertyIds();
    for (const auto& ref : package.Materials) {
        Material* m = ref.Get();
        if (!m) continue;
        // Set on the package's own material copies, so blocks with different bone textures do not
        // disturb each other.
        m->SetTexture(ids.boneTex, texture);
        m->SetInt(ids.width, texture ? texture->width() : 0);
        m->SetInt(ids.height, texture ? texture->height() : 0);
        m->SetInt(ids.blockWidth, t.BlockWidth);
        m->SetInt(ids.blockHeight, t.BlockHeight);
    }
}

// ---- model set-up

void GPUSkinningManager::AddMeshVertex(const std::string& btAddress, SkinningMeshInfo& info, const std::vector<engine::Transform*>& bones,
                                       const std::vector<Matrix4x4>& bindPoses, int bonePerVertex, const std::string& alias) {
    // The frame list keeps each model's parts.
    m_ModelsDirty = true;
    const std::size_t skinnedCount = info.SkinnedRenderers.size();
    const std::size_t total = skinnedCount + info.MeshRenderers.size();
    // Skinned renderers take the first slots and mesh renderers follow: with 2 skinned and 3 plain
    // ones, the plain ones use slots 2 to 4. A skipped renderer leaves null in its slot, which
    // ApplyBoneMatrixs passes over.
    info.Vertexs.assign(total, nullptr);
    info.GSMatBlocks.assign(total, nullptr);

    // Points slot at the cache under key and its block for these materials; a cache made here
    // is filled by setup.
    auto link = [&](std::size_t slot, std::int32_t key, std::int32_t nameCode, Mesh* mesh, const std::vector<Material*>& materials,
                    auto setup) {
        const std::int32_t materialHash = GPUSkinningHelper::GetMaterialsIdentify(materials);
        // The key decides the sharing. The first model to bring a key supplies mesh, bind poses
        // and weights, and later models with that key reuse them.
        auto it = m_VertexCaches.find(key);
        if (it == m_VertexCaches.end()) {
            auto cache = std::make_unique<VertexCache>();
            cache->NameCode = nameCode;
            cache->BoneTexAddress = btAddress;
            cache->Mesh = ObjRef(mesh);
            // Sized to the mesh's vertices here, because the skinned setup loops over the length
            // of this list.
            cache->Weights.assign(static_cast<std::size_t>(mesh->vertexCount()), Vector4());
            cache->BoneIndexs.assign(static_cast<std::size_t>(mesh->vertexCount()), Vector4());
            cache->BindPoses = bindPoses;
            // Taken before the move below; the cache stays at the same heap address, so the
            // reference remains valid.
            VertexCache& c = *cache;
            it = m_VertexCaches.emplace(key, std::move(cache)).first;
            auto block = CreateMaterialBlock(mesh, Refs(materials), btAddress);
            GSMaterialBlock& b = *block;
            c.InstanceBlocks[materialHash] = std::move(block);
            // Runs only for a new cache, since it writes vertex data that belongs to the mesh and
            // not to one set of materials.
            setup(c, b);
        } else if (!it->second->InstanceBlocks.count(materialHash)) {
            // Same mesh with other materials: only a block is added, built on the cache's mesh,
            // whose vertex data is already in place.
            it->second->InstanceBlocks[materialHash] = CreateMaterialBlock(it->second->Mesh.Get(), Refs(materials), btAddress);
        }
        // Plain pointers into m_VertexCaches, which keeps ownership; the model's info must not
        // free them.
        info.Vertexs[slot] = it->second.get();
        info.GSMatBlocks[slot] = it->second->InstanceBlocks[materialHash].get();
    };

    for (std::size_t i = 0; i < skinnedCount; ++i) {
        engine::render::SkinnedMeshRenderer* renderer = info.SkinnedRenderers[i].Get();
        if (!renderer || !renderer->sharedMesh()) continue;
        // Same-named objects share one cache, so the object's name must stand for its mesh.
        const std::int32_t key = StringHash(renderer->gameObject()->name());
        link(i, key, key, renderer->sharedMesh(), renderer->sharedMaterials(), [&](VertexCache& c, GSMaterialBlock& b) {
            SetupSkinnedVertexCache(c, b, *renderer, bones, bonePerVertex, btAddress);
        });
    }

    const std::int32_t aliasHash = alias.empty() ? 0 : StringHash(alias);
    for (std::size_t i = 0; i < info.MeshRenderers.size(); ++i) {
        engine::render::MeshRenderer* renderer = info.MeshRenderers[i].Get();
        engine::render::MeshFilter* filter = i < info.MeshFilters.size() ? info.MeshFilters[i].Get() : nullptr;
        Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        if (!renderer || !mesh) continue;
        const std::int32_t nameHash = StringHash(renderer->gameObject()->name());
        // The alias gives a same-named attachment a cache of its own, while NameCode keeps the
        // plain name hash. Adding as unsigned makes the wrap well defined: 2147483647 plus 1
        // becomes -2147483648. No alias adds 0.
        const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(nameHash) + static_cast<std::uint32_t>(aliasHash));
        link(skinnedCount + i, key, nameHash, mesh, renderer->sharedMaterials(), [&](VertexCache& c, GSMaterialBlock& b) {
            SetupMeshVertexCache(c, b, *renderer, *mesh, bones, btAddress);
        });
    }
}

// Rewrites the mesh's bone indices from the renderer's own bone order to the merged list's order
// and scales the weights to sum to 1. Both are then stored in the mesh for the shader.
void GPUSkinningManager::SetupSkinnedVertexCache(VertexCache& cache, GSMaterialBlock& block, engine::render::SkinnedMeshRenderer& renderer,
                                                 const std::vector<engine::Transform*>& bones, int b, const std::string& btAddress) {
    Mesh& mesh = *cache.Mesh.Get();
    const std::vector<engine::Transform*> own = renderer.bones();
    // Bones are matched by the hash of their object's name, and the first match wins. No match
    // gives -1.
    auto mergedPosition = [&bones](std::int32_t hash) {
        for (std::size_t k = 0; k < bones.size(); ++k)
            if (bones[k] && StringHash(bones[k]->gameObject()->name()) == hash) return static_cast<int>(k);
        return -1;
    };
    // Bone remap: none when the renderer's bones are the merged list's length.
    std::vector<int> map;
    // Equal lengths are taken to mean the same order, so the indices then pass through unchanged.
    if (own.size() != bones.size()) {
        // A renderer without bones follows its parent object. The map gets one entry, the parent's
        // merged position or 0, so only index 0 is mapped.
        if (own.empty()) {
            engine::Transform* parent = renderer.transform()->parent();
            const int found = parent ? mergedPosition(StringHash(parent->gameObject()->name())) : -1;
            map.push_back(found < 0 ? 0 : found);
        } else {
            // With own bones Spine, Hand and merged bones Root, Spine, Arm, Hand, the map is 1, 3:
            // index 1 in the mesh becomes 3.
            for (engine::Transform* bone : own) map.push_back(bone ? mergedPosition(StringHash(bone->gameObject()->name())) : -1);
        }
    }
    auto remap = [&map](int index) -> float {
        if (map.empty()) return static_cast<float>(index);
        // An index outside the map gives -1, the same mark as a bone that has no match.
        if (index < 0 || index >= static_cast<int>(map.size())) return -1.0f;
        return static_cast<float>(map[static_cast<std::size_t>(index)]);
    };
    const auto& weights = mesh.boneWeights();
    const float nan = BoneWeightNAN;
    for (std::size_t v = 0; v < cache.Weights.size(); ++v) {
        const engine::render::BoneWeight w = v < weights.size() ? weights[v] : engine::render::BoneWeight{};
        cache.BoneIndexs[v] = Vector4(remap(w.boneIndex0), remap(w.boneIndex1), remap(w.boneIndex2), remap(w.boneIndex3));
        // Dropping the weights beyond the chosen count would leave a sum below 1, so the rest are
        // scaled up: for two bones, 0.6 and 0.2 become 0.75 and 0.25. Lanes not in use hold
        // BoneWeightNAN.
        switch (b) {
            case 2: {
                const float sum = w.weight0 + w.weight1;
                cache.Weights[v] = Vector4(w.weight0 / sum, w.weight1 / sum, nan, nan);
                break;
            }
            case 3: {
                const float sum = w.weight0 + w.weight1 + w.weight2;
                cache.Weights[v] = Vector4(w.weight0 / sum, w.weight1 / sum, w.weight2 / sum, nan);
                break;
            }
            case 4: {
                const float sum = w.weight0 + w.weight1 + w.weight2 + w.weight3;
                cache.Weights[v] = Vector4(w.weight0 / sum, w.weight1 / sum, w.weight2 / sum, w.weight3 / sum);
                break;
            }
            // Any count other than 2, 3 or 4 binds the vertex fully to its first bone.
            default: cache.Weights[v] = Vector4(1, nan, nan, nan);
        }
    }
    if (cache.Materials.empty()) cache.Materials = Refs(renderer.sharedMaterials());
    // Has to follow the loop, because it copies the finished weights and indices into the mesh.
    SetupAdditionData(cache);
    PreparePackageMaterial(*CreateInstancePackage(block, &mesh, cache.Materials), btAddress);
}

void GPUSkinningManager::SetupMeshVertexCache(VertexCache& cache, GSMaterialBlock& block, engine::render::MeshRenderer& renderer, Mesh& mesh,
                                              const std::vector<engine::Transform*>& bones, const std::string& btAddress) {
    // A plain mesh has no bone weights of its own. Its parent object is looked up by name among
    // the merged bones, and the first match's position goes to BindAttachment. With no match the
    // weights stay zero.
    if (engine::Transform* parent = renderer.transform()->parent()) {
        const std::int32_t hash = StringHash(parent->gameObject()->name());
        for (std::size_t k = 0; k < bones.size(); ++k)
            if (bones[k] && StringHash(bones[k]->gameObject()->name()) == hash) {
                BindAttachment(nullptr, &cache, &mesh, static_cast<int>(k));
                break;
            }
    }
    if (cache.Materials.empty()) cache.Materials = Refs(renderer.sharedMaterials());
    SetupAdditionData(cache);
    PreparePackageMaterial(*CreateInstancePackage(block, &mesh, cache.Materials), btAddress);
}

void GPUSkinningManager::SetupAdditionData(VertexCache& cache) {
    Mesh* mesh = cache.Mesh.Get();
    if (!mesh) return;
    std::vector<engine::Color> colors;
    colors.reserve(cache.Weights.size());
    // Weights travel as vertex colours and bone indices as UV set 2. This replaces what the mesh
    // held there, for everything that uses the mesh.
    for (const Vector4& w : cache.Weights) colors.emplace_back(w.x, w.y, w.z, w.w);
    mesh->set_colors(std::move(colors));
    mesh->SetUVs(2, cache.BoneIndexs);
    mesh->UploadMeshData(false);
}

// ---- per frame

void GPUSkinningManager::RebuildFrameModels() {
    // Models that leave the list must not keep an old slot number, or RemoveSkinningMono would
    // look at another model's entry. Removed models are already null here.
    for (const FrameModel& e : m_Models)
        if (e.mono) e.mono->m_ManagerSlot = -1;
    m_Models.clear();
    m_Parts.clear();
    for (auto it = m_GPUSkinningMonos.begin(); it != m_GPUSkinningMonos.end();) {
        GPUSkinningMono* m = it->second.Get();
        if (!m) {
            // erase returns the next entry, so the iterator is advanced only at the end of a kept
            // model's pass.
            it = m_GPUSkinningMonos.erase(it);
            continue;
        }
        FrameModel e;
        e.mono = m;
        e.transform = m->ModelTransform() ? m->ModelTransform() : m->transform();
        // All parts lie in one flat list, and a model records its start and count: after a model
        // with 3 parts, the next one starts at 3.
        e.firstPart = static_cast<std::uint32_t>(m_Parts.size());
        const SkinningMeshInfo& info = m->CurSkinningMesh();
        for (std::size_t i = 0; i < info.GSMatBlocks.size(); ++i)
            m_Parts.push_back({info.GSMatBlocks[i], i < info.Vertexs.size() ? info.Vertexs[i] : nullptr});
        e.partCount = static_cast<std::uint32_t>(m_Parts.size()) - e.firstPart;
        // Lets RemoveSkinningMono reach this entry directly instead of searching the list.
        m->m_ManagerSlot = static_cast<int>(m_Models.size());
        m_Models.push_back(e);
        ++it;
    }
}

void GPUSkinningManager::ApplyBoneMatrixs(float deltaTime) {
    // Every package is emptied, including those no model uses this time, since Render draws
    // whatever count it finds.
    for (GSInstancePackage* p : m_AllPackages) p->InstanceCount = 0;
    for (GSMaterialBlock* b : m_AllBlocks) {
        b->FillCursor = 0;
        // Null sends the block's first part of this frame through ChoosePackage, which renews the
        // fill pointers and checks whether the matrix array is still in use.
        b->FillPackage = nullptr;
    }
    // A model's events may add or remove models: models added now are walked from the next
    // frame, removed ones drop out of the walk at once.
    if (m_ModelsDirty) {
        // Cleared before the walk, so a change made by a model's events sets it again and is
        // picked up next frame.
        m_ModelsDirty = false;
        RebuildFrameModels();
    }
    for (std::size_t k = 0; k < m_Models.size(); ++k) {
        GPUSkinningMono* m = m_Models[k].mono;
        // Null marks a model removed during this walk, and a negative m_AniIndex one without a
        // clip to play.
        if (!m || m->IsDestroying() || m->m_AniIndex < 0) continue;
        // Root motion, then the advance: what ApplyRootMotion and UpdateAnimation do, the clip
        // looked up once unless other code ran in between.
        const SkinnedAnimationInfo* clip = m->GetCurrentAnimationInfo();
        bool ranOther = false;
        if (clip && clip->RootMotion && m->m_SpeedParameter != 0 && m->m_PlaySpeed != 0) {
            m->MoveByRootMotion(*clip, deltaTime);
            // Moving the model runs other code, so the clip found before may no longer be the
            // current one.
            clip = m->GetCurrentAnimationInfo();
            ranOther = true;
        }
        if (clip && m->Advance(*clip, deltaTime)) ranOther = true;
        // Its events may have destroyed it.
        if (ranOther && !m_Models[k].mono) continue;
        // Tested after the advance, so a hidden model keeps its time and root motion running and
        // only goes undrawn.
        if (!m->m_Visible) continue;

        // Attached models show the parent's clip, frame and progress (most have no parent: skip the lookup).
        const GPUSkinningMono* parent = m->ParentMono.handle().slot != 0 ? m->ParentMono.Get() : nullptr;
        const GPUSkinningMono* source = parent ? parent : m;
        // The clip looked up above can be reused only when the model shows its own animation and
        // nothing else ran in between.
        const SkinnedAnimationInfo* current = source == m && !ranOther ? clip : source->GetCurrentAnimationInfo();
        if (!current) continue;
        const SkinnedAnimationInfo* previous = source->GetPreAnimationInfo();
        const float frame = source->m_CurFrame;
        // AnimationIndex shifts the clip's frame to its place in the shared texture: frame 12 of a
        // clip with index 100 reads 112. The previous clip is read at the same frame number, so
        // with index 40 it reads 52; -1 says there is none.
        const float frameIndex = frame + static_cast<float>(current->AnimationIndex);
        const float preFrameIndex = previous ? frame + static_cast<float>(previous->AnimationIndex) : -1.0f;
        const float progress = source->m_TransitionProgress;
        const FrameModel& e = m_Models[k];
        // Taken from the model itself even when its animation comes from the parent, so an
        // attached model keeps its own place.
        const engine::Matrix4x4& world = e.transform->localToWorldMatrix();
        for (std::uint32_t p = 0; p < e.partCount; ++p) {
            const FramePart& part = m_Parts[e.firstPart + p];
            GSMaterialBlock* block = part.block;
            if (!block || !part.cache) continue;
            // Happens on the block's first part and again once the package is full. With a size of
            // 100, slots 0 to 99 are filled and the next part moves on.
            if (!block->FillPackage || block->FillPackage->InstanceCount >= m_InstanceSizePerPackage) ChoosePackage(*block, *part.cache, *m);
            const auto slot = static_cast<std::size_t>(block->FillPackage->InstanceCount++);
            // The same slot number is used in all four arrays, which is how the shader finds a
            // matrix and its frames together.
            block->FillWorldMatrixs[slot] = world;
            block->FillFrameIndexs[slot] = frameIndex;
            block->FillPreFrameIndexs[slot] = preFrameIndex;
            block->FillTransitionProgress[slot] = progress;
        }
    }
}

void GPUSkinningManager::ChoosePackage(GSMaterialBlock& block, VertexCache& cache, const GPUSkinningMono& model) {
    // Counts only grow within a frame, so the search starts at the last package filled.
    std::size_t n = block.FillCursor;
    for (; n < block.InstancePackages.size(); ++n)
        if (block.InstancePackages[n]->InstanceCount < m_InstanceSizePerPackage) break;
    block.FillCursor = n;
    // All packages are full, so a new one is added. It lands at index n, which makes the lookups
    // below valid.
    if (n == block.InstancePackages.size())
        PreparePackageMaterial(*CreateInstancePackage(block, cache.Mesh.Get(), cache.Materials), model.BoneTextureAddress());
    GSInstanceData& data = *block.InstanceData;
    block.FillPackage = block.InstancePackages[n].get();
    std::shared_ptr<GSMatrixArray>& matrices = data.WorldMatrixs[n];
    // More than one owner means the array is also held elsewhere, for example by a draw that
    // received it in Render. Writing into it would change that draw, so a pooled array takes its
    // place. No slot has been filled this frame yet, so nothing is lost.
    if (matrices.use_count() > 1) {
        matrices = engine::RecyclingPool<GSMatrixArray>::Acquire();
        // Old contents may remain; only slots below InstanceCount are drawn, and those are written
        // first.
        matrices->resize(static_cast<std::size_t>(m_InstanceSizePerPackage), Matrix4x4::zero);
    }
    // Taken last, because a new package or a swapped array above changes what they must point to.
    block.FillWorldMatrixs = matrices->data();
    block.FillFrameIndexs = data.FrameIndexs[n].data();
    block.FillPreFrameIndexs = data.PreFrameIndexs[n].data();
    block.FillTransitionProgress = data.TransitionProgress[n].data();
}

// Reads the slots and resets nothing, so several game cameras can draw the same frame's models.
// ApplyBoneMatrixs must have filled them before.
void GPUSkinningManager::Render(engine::render::Camera* renderCamera) {
    const Ids& ids = PropertyIds();
    for (auto& [key, cache] : m_VertexCaches) {
        Mesh* mesh = cache->Mesh.Get();
        if (!mesh) continue;
        for (auto& [hash, block] : cache->InstanceBlocks) {
            GSInstanceData& data = *block->InstanceData;
            for (std::size_t n = 0; n < block->InstancePackages.size(); ++n) {
                GSInstancePackage& package = *block->InstancePackages[n];
                // Packages without a model this frame cost no draw call.
                if (package.InstanceCount <= 0) continue;
                for (int s = 0; s < package.SubMeshCount; ++s) {
                    Material* material = s < static_cast<int>(package.Materials.size()) ? package.Materials[s].Get() : nullptr;
                    if (!material) continue;
                    package.PropertyBlock.SetFloatArray(ids.frame, data.FrameIndexs[n]);
                    package.PropertyBlock.SetFloatArray(ids.preFrame, data.PreFrameIndexs[n]);
                    package.PropertyBlock.SetFloatArray(ids.progress, data.TransitionProgress[n]);
                    // The matrices go out as the shared pointer itself, which is what lets
                    // ChoosePackage notice that they are still held. The arrays have full length,
                    // and InstanceCount limits what is drawn.
                    engine::render::Graphics::DrawMeshInstanced(mesh, s, material, data.WorldMatrixs[n], package.InstanceCount,
                                                                &package.PropertyBlock, cache->shadowcastingMode, cache->receiveShadow,
                                                                cache->layer, renderCamera);
                }
            }
        }
    }
}

// ---- helper

std::vector<engine::Transform*> GPUSkinningHelper::MergeBone(const std::vector<engine::render::SkinnedMeshRenderer*>& skinnedRenderers,
                                                             std::vector<Matrix4x4>* bindPoses) {
    // A working buffer kept between calls to save allocations. Callers get a copy, so the next
    // call does not change their list.
    static std::vector<engine::Transform*> s_Bones = [] {
        std::vector<engine::Transform*> v;
        v.reserve(50);
        return v;
    }();
    // Only the bone list is emptied. bindPoses must arrive empty, or its positions will not match
    // those of the returned bones.
    s_Bones.clear();
    for (engine::render::SkinnedMeshRenderer* renderer : skinnedRenderers) {
        if (!renderer) continue;
        const std::vector<engine::Transform*> bones = renderer->bones();
        const Mesh* mesh = renderer->sharedMesh();
        for (std::size_t j = 0; j < bones.size(); ++j) {
            // Bones beyond the mesh's bind poses get the identity.
            const Matrix4x4 pose = mesh && j < mesh->bindposes().size() ? mesh->bindposes()[j] : Matrix4x4::identity;
            auto it = std::find(s_Bones.begin(), s_Bones.end(), bones[j]);
            if (it == s_Bones.end()) {
                s_Bones.push_back(bones[j]);
                if (bindPoses) bindPoses->push_back(pose);
            } else if (bindPoses) {
                // A bone shared by several renderers keeps its first position but takes the pose
                // of the last renderer that lists it.
                const auto p = static_cast<std::size_t>(it - s_Bones.begin());
                if (p < bindPoses->size()) (*bindPoses)[p] = pose;
            }
        }
        // The manager draws these meshes from now on; left enabled, the renderer would draw them a
        // second time.
        renderer->set_enabled(false);
    }
    return s_Bones;
}

std::int32_t GPUSkinningHelper::GetMaterialsIdentify(const std::vector<Material*>& materials) {
    // Summed as unsigned so that overflow wraps in a defined way. Null materials add nothing, and
    // an empty list gives 0.
    std::uint32_t sum = 0;
    for (Material* m : materials)
        if (m) sum += static_cast<std::uint32_t>(StringHash(m->name()));
    return static_cast<std::int32_t>(sum);
}

engine::Quaternion GPUSkinningHelper::QuaternionFromMatrix(const Matrix4x4& m) {
    // Columns 2 and 1 are the matrix's forward and up axes; translation is ignored. The identity
    // gives (0, 0, 1) and (0, 1, 0).
    const engine::Vector3 forward(m(0, 2), m(1, 2), m(2, 2));
    const engine::Vector3 up(m(0, 1), m(1, 1), m(2, 1));
    return engine::Quaternion::LookRotation(forward, up);
}

}  // namespace CV::GPUSkinning
