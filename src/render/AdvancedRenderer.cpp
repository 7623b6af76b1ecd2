/*
 * Turns renderer state into a mesh, a material and a property block just before a camera draws.
 * Setters and OnEnable raise dirty flags; the tracker, subscribed to the pipeline's camera event
 * while it holds a renderer, calls Rebuild, which does only the flagged work. Geometry and colour
 * updates both pass the vertex builder through the object's mesh modifiers and then copy it into
 * the renderer's own work mesh. The default material, the property block and the tracked set are
 * shared between renderers.
 */
#include "render/AdvancedRenderer.h"

#include "engine/ui/InterfaceCast.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "framework/utility/ListPool.h"
#include "framework/utility/SetPropertyUtility.h"

namespace CV {

using namespace engine;
using namespace engine::render;

namespace {

// Every modifier on the object, in component order, into a pooled list.
std::vector<IMeshModifier*>& CollectModifiers(const GameObject* go) {
    // Borrowed from the pool: the caller must release it. A null object gives an empty list, and
    // components being destroyed are left out.
    auto& list = ListPool<IMeshModifier*>::Get();
    if (go)
        for (Component* c : go->components())
            if (auto* m = ui::InterfaceCast<IMeshModifier>(c); m && !c->IsDestroying()) list.push_back(m);
    return list;
}

}  // namespace

int AdvancedRenderer::kMainTexID() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

// Also covers a renderer whose OnDestroy did not run. After OnDestroy both steps do nothing: the
// set no longer holds it and m_Mesh is empty.
AdvancedRenderer::~AdvancedRenderer() {
    CameraRenderTracker::UntrackRender(this);
    if (Mesh* m = m_Mesh.Get()) Object::DestroyImmediate(m);
}

MeshRenderer* AdvancedRenderer::meshRenderer() {
    // The lookup is repeated while the reference is null, so a mesh renderer added later is still
    // found.
    if (!m_MeshRenderer.Get()) m_MeshRenderer = ObjRef<MeshRenderer>(GetComponent<MeshRenderer>());
    return m_MeshRenderer.Get();
}

MeshFilter* AdvancedRenderer::meshFilter() {
    if (!m_MeshFilter.Get()) m_MeshFilter = ObjRef<MeshFilter>(GetComponent<MeshFilter>());
    return m_MeshFilter.Get();
}

Mesh* AdvancedRenderer::workerMesh() {
    if (!m_Mesh.Get()) m_Mesh = ObjRef<Mesh>(Object::Create<Mesh>(std::string("Advanced Mesh")));
    return m_Mesh.Get();
}

Material* AdvancedRenderer::defaultStaticMaterial() {
    static ObjRef<Material> s_DefaultStaticMaterial;
    static Material* s_Keep = nullptr;  // shared for the process's life
    // A null reference makes a new material, both on first use and if the shared one was
    // destroyed.
    if (!s_DefaultStaticMaterial.Get()) {
        s_Keep = Object::Create<Material>(std::string(Shader::kDefaultSprite));
        s_Keep->set_name("Advanced Default Material");
        s_DefaultStaticMaterial = ObjRef<Material>(s_Keep);
    }
    return s_DefaultStaticMaterial.Get();
}

MaterialPropertyBlock& AdvancedRenderer::materialPropertyBlock() {
    static MaterialPropertyBlock s_MaterialPropertyBlock;
    return s_MaterialPropertyBlock;
}

Material* AdvancedRenderer::defaultMaterial() { return defaultStaticMaterial(); }

Material* AdvancedRenderer::material() {
    // Falls back to the shared default without storing it, so m_Material stays null until one is
    // assigned.
    if (Material* m = m_Material.Get()) return m;
    return defaultMaterial();
}

void AdvancedRenderer::set_material(Material* value) {
    if (m_Material.Get() == value) return;
    m_Material = ObjRef<Material>(value);
    SetMaterialDirty();
}

// Raises only the colour flag, which allows a cheaper update than the flips: those change texture
// coordinates and need a full build.
void AdvancedRenderer::set_color(const Color& value) {
    if (SetPropertyUtility::SetColor(m_Color, value)) SetColorDirty();
}

void AdvancedRenderer::set_flipX(bool value) {
    if (SetPropertyUtility::SetStruct(m_FlipX, value)) SetVerticesDirty();
}

void AdvancedRenderer::set_flipY(bool value) {
    if (SetPropertyUtility::SetStruct(m_FlipY, value)) SetVerticesDirty();
}

std::string AdvancedRenderer::sortingLayerName() {
    MeshRenderer* r = meshRenderer();
    return r ? r->sortingLayerName() : SortingLayer::IDToName(m_SortingLayerID);
}

void AdvancedRenderer::set_sortingLayerName(const std::string& value) {
    MeshRenderer* r = meshRenderer();
    // Without a mesh renderer the call is ignored and the stored layer stays as it was.
    if (!r || r->sortingLayerName() == value) return;
    r->set_sortingLayerName(value);
    // Read back from the renderer, so the field holds the layer it really took;
    // UpdateSortingSetting applies that ID at the next enable.
    m_SortingLayerID = r->sortingLayerID();
}

int AdvancedRenderer::sortingLayerID() {
    MeshRenderer* r = meshRenderer();
    return r ? r->sortingLayerID() : m_SortingLayerID;
}

void AdvancedRenderer::set_sortingLayerID(int value) {
    MeshRenderer* r = meshRenderer();
    if (!r || r->sortingLayerID() == value) return;
    r->set_sortingLayerID(value);
    m_SortingLayerID = r->sortingLayerID();
}

int AdvancedRenderer::sortingOrder() {
    MeshRenderer* r = meshRenderer();
    return r ? r->sortingOrder() : m_SortingOrder;
}

void AdvancedRenderer::set_sortingOrder(int value) {
    MeshRenderer* r = meshRenderer();
    if (!r || r->sortingOrder() == value) return;
    r->set_sortingOrder(value);
    m_SortingOrder = r->sortingOrder();
}

void AdvancedRenderer::SetVerticesDirty() {
    // Changes made while disabled raise no flag, but they aren't lost: the field is already set
    // and OnEnable marks everything.
    if (isActiveAndEnabled()) m_VertsDirty = true;
}

void AdvancedRenderer::SetMaterialDirty() {
    if (isActiveAndEnabled()) m_MaterialDirty = true;
}

void AdvancedRenderer::SetColorDirty() {
    if (isActiveAndEnabled()) m_ColorDirty = true;
}

// Colour needs no mark of its own, as a full geometry build writes the current colour.
void AdvancedRenderer::SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
}

void AdvancedRenderer::UpdateSortingSetting() {
    if (MeshRenderer* r = meshRenderer()) {
        r->set_sortingLayerID(m_SortingLayerID);
        r->set_sortingOrder(m_SortingOrder);
    }
}

void AdvancedRenderer::OnEnable() {
    // Kept across disable and enable; Rebuild does nothing until it exists.
    if (!m_VertexHelper) m_VertexHelper = std::make_unique<VertexHelper>();
    UpdateSortingSetting();
    // Shown at once, empty: the pipeline gathers meshes before the first camera's
    // notification fills it, so the first build is drawn in the same frame.
    if (MeshFilter* f = meshFilter()) f->set_sharedMesh(workerMesh());
    CameraRenderTracker::TrackRender(this);
    SetAllDirty();
}

void AdvancedRenderer::OnDisable() {
    CameraRenderTracker::UntrackRender(this);
    // Takes the mesh off screen but keeps the work mesh itself for the next enable.
    if (MeshFilter* f = meshFilter()) f->set_sharedMesh(nullptr);
    if (m_VertexHelper) m_VertexHelper->Clear();
}

void AdvancedRenderer::OnDestroy() {
    CameraRenderTracker::UntrackRender(this);
    m_VertexHelper.reset();
    // The work mesh is the renderer's own: it goes with it.
    if (Mesh* m = m_Mesh.Get()) Object::DestroyImmediate(m);
    // Cleared so that the destructor doesn't destroy the mesh a second time.
    m_Mesh = {};
}

// The flags are cleared once handled, so a second camera in the same frame finds no work unless
// something was marked in between.
void AdvancedRenderer::Rebuild(Camera* /*camera*/) {
    if (!m_VertexHelper) return;
    if (m_VertsDirty) {
        UpdateGeometry();
        // Cleared after the build: if the build throws, the flag stays for the next camera, while
        // a mark made during the build is cleared with it. Colour is cleared too, so setting a
        // flip and a colour together costs one build.
        m_VertsDirty = false;
        m_ColorDirty = false;
    } else if (m_ColorDirty) {
        // Effects that append copies would append them again to recoloured copies.
        if (ModifiersAddVertices())
            UpdateGeometry();
        else
            UpdateVertsColor();
        m_ColorDirty = false;
    }
    if (m_MaterialDirty) {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

// Asked again at each colour update, since an effect may start or stop appending vertices.
bool AdvancedRenderer::ModifiersAddVertices() const {
    auto& list = CollectModifiers(gameObject());
    bool adds = false;
    for (IMeshModifier* m : list) adds = adds || m->AddsVertices();
    ListPool<IMeshModifier*>::Release(list);
    return adds;
}

void AdvancedRenderer::ApplyBuilder() {
    Mesh* mesh = workerMesh();
    m_VertexHelper->FillMesh(*mesh);
    // OnEnable has normally assigned the mesh already; this puts it back if something else
    // replaced it.
    if (MeshFilter* f = meshFilter(); f && f->sharedMesh() != mesh) f->set_sharedMesh(mesh);
}

void AdvancedRenderer::UpdateGeometry() {
    VertexHelper& vh = *m_VertexHelper;
    // Without a texture the builder is emptied, but the modifiers still run and the empty result
    // replaces the old mesh.
    if (mainTexture())
        OnPopulateMesh(vh);
    else
        vh.Clear();
    auto& list = CollectModifiers(gameObject());
    // Returns the list to the pool even if a modifier throws.
    struct Release {
        std::vector<IMeshModifier*>& l;
        ~Release() { ListPool<IMeshModifier*>::Release(l); }
    } release{list};
    for (IMeshModifier* m : list) m->ModifyMesh(vh);
    ApplyBuilder();
}

// Works on the vertices left in the builder by the last build. OnDisable clears them, but OnEnable
// marks the vertices dirty, so a full build comes first.
void AdvancedRenderer::UpdateVertsColor() {
    VertexHelper& vh = *m_VertexHelper;
    OnUpdateColor(vh);
    auto& list = CollectModifiers(gameObject());
    struct Release {
        std::vector<IMeshModifier*>& l;
        ~Release() { ListPool<IMeshModifier*>::Release(l); }
    } release{list};
    for (IMeshModifier* m : list) m->ModifyColor(vh);
    ApplyBuilder();
}

void AdvancedRenderer::OnUpdateColor(VertexHelper& vh) {
    // The quick path recolours in place. When it reports false, the triangles are copied out,
    // recoloured and put back.
    if (vh.RecolorTriangleStream(Color32(m_Color))) return;
    auto& stream = ListPool<ui::UIVertex>::Get();
    vh.GetUIVertexStream(stream);
    const Color32 c(m_Color);
    // Replaces each vertex colour, alpha included, so tints added by effects are lost here and
    // must be applied again in ModifyColor.
    for (ui::UIVertex& v : stream) v.color = c;
    // The builder must be emptied first, or the recoloured triangles would be added to the old
    // ones.
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
    ListPool<ui::UIVertex>::Release(stream);
}

// Builds one quad around the origin, reaching one texelSize to each side: (0.01, 0.02) gives
// corners from (-0.01, -0.02) to (0.01, 0.02).
void AdvancedRenderer::OnPopulateMesh(VertexHelper& vh) {
    Texture* tex = mainTexture();
    const Vector2 texel = tex ? tex->texelSize() : Vector2(0, 0);
    const float tx = texel.x, ty = texel.y;
    // A flip swaps texture coordinates and leaves the corners in place: with m_FlipX the left
    // corners get u = 1 and the right ones 1 - 1 = 0.
    const float fx = m_FlipX ? 1.0f : 0.0f, fy = m_FlipY ? 1.0f : 0.0f;
    const Color32 c(m_Color);
    vh.Clear();
    vh.AddVert(Vector3(-tx, -ty, 0), c, Vector4(fx, fy, 0, 0));
    vh.AddVert(Vector3(-tx, ty, 0), c, Vector4(fx, 1 - fy, 0, 0));
    vh.AddVert(Vector3(tx, ty, 0), c, Vector4(1 - fx, 1 - fy, 0, 0));
    vh.AddVert(Vector3(tx, -ty, 0), c, Vector4(1 - fx, fy, 0, 0));
    // The corners run bottom left, top left, top right, bottom right, so both triangles wind the
    // same way and share the diagonal 0-2.
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void AdvancedRenderer::UpdateMaterial() {
    if (!isActiveAndEnabled()) return;
    Texture* tex = mainTexture();
    MeshRenderer* r = meshRenderer();
    // Rebuild clears the material flag even after this early return, so a texture that arrives
    // later needs a new SetMaterialDirty.
    if (!tex || !r) return;
    r->set_sharedMaterial(material());
    MaterialPropertyBlock& block = materialPropertyBlock();
    // The block is shared, so the last renderer's values are cleared first. This renderer's own
    // block is then loaded, which keeps properties set on it elsewhere.
    block.Clear();
    r->GetPropertyBlock(block);
    block.SetTexture(kMainTexID(), tex);
    // Runs after the texture is set, so a subclass can add to or override what is in the block.
    UpdateMaterialPropertyBlock(block);
    r->SetPropertyBlock(block);
}

// Writes the fields directly, with no dirty mark and no call to the mesh renderer; OnEnable
// applies them.
void AdvancedRenderer::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    resolver.Read(data, "m_Material", m_Material);
    serialized::Read(data, "m_Color", m_Color);
    serialized::Read(data, "m_FlipX", m_FlipX);
    serialized::Read(data, "m_FlipY", m_FlipY);
    serialized::Read(data, "m_SortingLayerID", m_SortingLayerID);
    serialized::Read(data, "m_SortingOrder", m_SortingOrder);
}

// ---- tracker

std::unordered_set<AdvancedRenderer*>& CameraRenderTracker::m_RenderTracked() {
    static std::unordered_set<AdvancedRenderer*> s_Set;
    return s_Set;
}

namespace {

// One stored delegate serves both Add and Remove, so that the removal matches what was added.
const Delegate<void(ScriptableRenderContext&, Camera*)>& Handler() {
    static const Delegate<void(ScriptableRenderContext&, Camera*)> s_Handler(
        [](ScriptableRenderContext& context, Camera* camera) { CameraRenderTracker::OnPreRender(context, camera); });
    return s_Handler;
}

bool& Subscribed() {
    static bool s_Subscribed = false;
    return s_Subscribed;
}

}  // namespace

void CameraRenderTracker::TrackRender(AdvancedRenderer* r) {
    auto& set = m_RenderTracked();
    // The first renderer brings the subscription. Tracking the same renderer twice changes
    // nothing, as the set holds it once.
    if (set.empty() && !Subscribed()) {
        RenderPipeline::beginCameraRendering().Add(Handler());
        Subscribed() = true;
    }
    set.insert(r);
}

// Accepts a renderer that is not tracked, which lets OnDisable, OnDestroy and the destructor each
// call it. When the last one leaves, the pipeline event is dropped.
void CameraRenderTracker::UntrackRender(AdvancedRenderer* r) {
    auto& set = m_RenderTracked();
    set.erase(r);
    if (set.empty() && Subscribed()) {
        RenderPipeline::beginCameraRendering().Remove(Handler());
        Subscribed() = false;
    }
}

bool CameraRenderTracker::IsTracked(const AdvancedRenderer* r) {
    // The cast only matches the set's key type; the pointer is compared, not followed.
    return m_RenderTracked().count(const_cast<AdvancedRenderer*>(r)) != 0;
}

std::size_t CameraRenderTracker::trackedCount() { return m_RenderTracked().size(); }

bool CameraRenderTracker::subscribed() { return Subscribed(); }

void CameraRenderTracker::OnPreRender(ScriptableRenderContext& /*context*/, Camera* camera) {
    // A snapshot: a rebuild may enable, disable or destroy renderers.
    auto& snapshot = ListPool<ObjRef<AdvancedRenderer>>::Get();
    struct Release {
        std::vector<ObjRef<AdvancedRenderer>>& l;
        ~Release() { ListPool<ObjRef<AdvancedRenderer>>::Release(l); }
    } release{snapshot};
    for (AdvancedRenderer* r : m_RenderTracked()) snapshot.emplace_back(r);
    for (const auto& ref : snapshot) {
        AdvancedRenderer* r = ref.Get();
        // If rebuilding A destroys B, disables C and enables D, then B's reference is null, C is
        // no longer tracked, and D, absent from the snapshot, waits for the next camera.
        if (r && IsTracked(r)) r->Rebuild(camera);
    }
}

}  // namespace CV
