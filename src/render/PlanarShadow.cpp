/*
 * Draws flattened copies of an object's meshes whenever the pipeline announces a camera. While
 * enabled, the component listens to that event; each call gathers the renderers afresh, returns
 * the bake passes of renderers that have gone, writes its values into the property block and then
 * issues the draws. Plain meshes are drawn directly, whereas a skinned one holds a bake pass for
 * as long as it stays in the gathered list. The pass pool and the property block are shared by all
 * components, so passes must be returned exactly once and the block rewritten before drawing.
 */
#include "render/PlanarShadow.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"

namespace CV::PlanarShadow {

using namespace engine;
using namespace engine::render;

namespace {

// The property ids are looked up on first use and then kept in function-local statics.
int ShadowColorId() {
    static const int id = Shader::PropertyToID("_ShadowColor");
    return id;
}
int ShadowFalloffId() {
    static const int id = Shader::PropertyToID("_ShadowFalloff");
    return id;
}
int PlaneId() {
    static const int id = Shader::PropertyToID("_Plane");
    return id;
}

// The renderers on the object and its active descendants.
void CollectRenderers(const GameObject* go, std::vector<ObjRef<Renderer>>& out) {
    // The starting object's own active flag is not tested. An inactive child is skipped together
    // with everything below it.
    for (Renderer* r : go->GetComponents<Renderer>()) out.emplace_back(r);
    for (Transform* child : go->transform()->children())
        if (GameObject* c = child->gameObject(); c && c->activeSelf()) CollectRenderers(c, out);
}

}  // namespace

// ---- passes

PlanarShadow::RenderPass::RenderPass() {
    m_Owned = Object::Create<Mesh>(std::string("PlanarShadowBakeMesh"));
    m_Owned->MarkDynamic();
    m_Mesh = ObjRef<Mesh>(m_Owned);
}

// Clears the renderer handle and puts the pass back on the free stack. Calling it twice would put
// the pass there twice, and two renderers would then share one bake mesh; callers therefore drop
// their entry right after.
void PlanarShadow::RenderPass::Release() {
    renderer = {};
    s_FreePasses().push_back(this);
}

void PlanarShadow::RenderPass::Execute(Camera* camera) {
    SkinnedMeshRenderer* r = renderer.Get();
    Mesh* mesh = m_Mesh.Get();
    // A destroyed renderer, a missing mesh or a failed bake means no draw. The bake has to precede
    // the loop, which reads the sub-mesh count from the baked mesh.
    if (!r || !mesh || !r->BakeMesh(*mesh, true)) return;
    const Matrix4x4 matrix = r->transform()->localToWorldMatrix();
    const int layer = r->gameObject()->layer();
    for (int s = 0; s < mesh->subMeshCount(); ++s)
        Graphics::DrawMesh(mesh, matrix, material.Get(), layer, camera, s, &materialPropertyBlock());
}

// Passes live for the process: the stack only grows and their meshes are reused.
std::vector<PlanarShadow::RenderPass*>& PlanarShadow::s_FreePasses() {
    // The vector is allocated and never freed, so a component destroyed while the process exits
    // can still return its passes to it.
    static auto* s_Stack = new std::vector<RenderPass*>();
    return *s_Stack;
}

std::size_t PlanarShadow::freePassCount() { return s_FreePasses().size(); }

// Reuses the most recently released pass or creates one. It sets just the renderer: a reused pass
// still carries its previous user's material until the caller assigns another.
PlanarShadow::RenderPass* PlanarShadow::GetOrCreatePass(SkinnedMeshRenderer* renderer) {
    auto& free = s_FreePasses();
    RenderPass* pass = nullptr;
    if (!free.empty()) {
        pass = free.back();
        free.pop_back();
    } else {
        pass = new RenderPass();
    }
    pass->renderer = ObjRef<SkinnedMeshRenderer>(renderer);
    return pass;
}

MaterialPropertyBlock& PlanarShadow::materialPropertyBlock() {
    static MaterialPropertyBlock s_Block;
    return s_Block;
}

// ---- component

PlanarShadow::~PlanarShadow() {
    // Covers destruction without a preceding OnDisable. After OnDisable the list is empty, so no
    // pass is released twice.
    if (m_Handler) RenderPipeline::beginCameraRendering().Remove(m_Handler);
    for (Used& u : m_InUsedPasses) u.pass->Release();
    m_InUsedPasses.clear();
}

void PlanarShadow::WriteShadowValues() {
    MaterialPropertyBlock& block = materialPropertyBlock();
    block.SetColor(ShadowColorId(), m_Color);
    block.SetFloat(ShadowFalloffId(), m_FallOff);
}

void PlanarShadow::OnEnable() {
    if (!m_Handler)
        m_Handler = Delegate<void(ScriptableRenderContext&, Camera*)>(
            [self = ObjRef<PlanarShadow>(this)](ScriptableRenderContext& context, Camera* camera) {
                if (PlanarShadow* p = self.Get()) p->BeginCameraRendering(context, camera);
            });
    RenderPipeline::beginCameraRendering().Add(m_Handler);
    WriteShadowValues();
}

void PlanarShadow::OnDisable() {
    RenderPipeline::beginCameraRendering().Remove(m_Handler);
    for (Used& u : m_InUsedPasses) u.pass->Release();
    m_InUsedPasses.clear();
    m_LastRenderers.clear();
    m_Renderers.clear();
}

PlanarShadow::Used* PlanarShadow::FindPass(const ObjRef<Renderer>& r) {
    for (Used& u : m_InUsedPasses)
        if (ObjRef<Renderer>(u.renderer) == r) return &u;
    return nullptr;
}

// Returns the passes whose renderer is destroyed or missing from m_Renderers, so that list must
// have been collected first.
void PlanarShadow::ReleaseRenderers() {
    // By handle: a renderer destroyed since the last notification still finds its pass.
    for (std::size_t i = 0; i < m_InUsedPasses.size();) {
        const ObjRef<Renderer> key(m_InUsedPasses[i].renderer);
        const bool kept = key.Get() && std::find(m_Renderers.begin(), m_Renderers.end(), key) != m_Renderers.end();
        if (kept) {
            ++i;
            continue;
        }
        m_InUsedPasses[i].pass->Release();
        // The index stays put after an erase because the next entry has moved into this slot.
        m_InUsedPasses.erase(m_InUsedPasses.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PlanarShadow::BeginCameraRendering(ScriptableRenderContext& /*context*/, Camera* camera) {
    GameObject* go = gameObject();
    if (!go) return;
    // Swapping before the clear keeps the previous list in m_LastRenderers and refills the older
    // vector, whose capacity is reused.
    Swap();
    m_Renderers.clear();
    CollectRenderers(go, m_Renderers);
    ReleaseRenderers();
    // Each component's own values travel with its requests.
    WriteShadowValues();
    // The plane's height is the object's world y, read anew for each camera so that the shadow
    // plane follows a moving object.
    materialPropertyBlock().SetFloat(PlaneId(), transform()->position().y);
    const int layer = go->layer();
    for (const ObjRef<Renderer>& ref : m_Renderers) {
        Renderer* r = ref.Get();
        if (!r) continue;
        // Renderers that are neither mesh nor skinned mesh renderers are passed over, as are mesh
        // renderers without a filter or mesh.
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            MeshFilter* filter = mr->GetComponent<MeshFilter>();
            Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
            if (!mesh) continue;
            const Matrix4x4 matrix = mr->transform()->localToWorldMatrix();
            for (int s = 0; s < mesh->subMeshCount(); ++s)
                Graphics::DrawMesh(mesh, matrix, m_Material.Get(), layer, camera, s, &materialPropertyBlock());
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            Used* used = FindPass(ref);
            if (!used) {
                RenderPass* pass = GetOrCreatePass(skinned);
                pass->material = m_Material;
                m_InUsedPasses.push_back({ObjRef<SkinnedMeshRenderer>(skinned), pass});
                // This pointer into the vector holds until the next push_back or erase, so it is
                // used at once and not stored.
                used = &m_InUsedPasses.back();
            }
            used->pass->Execute(camera);
        }
    }
}

void PlanarShadow::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    resolver.Read(data, "m_Material", m_Material);
    serialized::Read(data, "m_Color", m_Color);
    serialized::Read(data, "m_FallOff", m_FallOff);
}

}  // namespace CV::PlanarShadow
