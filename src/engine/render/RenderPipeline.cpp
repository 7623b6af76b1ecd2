/*
 * Builds a sorted draw list for each camera that renders in a frame, then hands the camera to
 * ScriptableRenderer to record its passes. Graphics calls are checked, turned into DrawEntry
 * records and passed to Submit, which queues them until Render runs as a step of the Player.
 * Render orders the cameras, gathers renderer data once, then for one camera at a time notifies
 * handlers, culls, merges the queued requests and sorts. All of this shares one State, whose
 * current camera and rendering flag decide where a request submitted in mid-frame goes.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/core/RecyclingPool.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

ENGINE_ENUM_NAMES(engine::render::SkinWeights, {"OneBone", 1}, {"TwoBones", 2}, {"FourBones", 4}, {"Unlimited", 255});

namespace engine::render {

// The pipeline's hands on what cameras and renderers keep for it.
struct PipelineAccess {
    static std::vector<DrawEntry>& List(Camera& c) { return c.m_DrawList; }
    // The frame the camera's list was last built for; Submit compares it with the running frame to
    // tell whether a queued request would come too late for that camera.
    static long long& ListFrame(Camera& c) { return c.m_DrawListFrame; }
    static void SetVisible(Renderer& r, bool v) { r.m_IsVisible = v; }
    static const ObjRef<Material>& FirstMaterial(const Renderer& r) { return r.m_FirstMaterial; }
};

namespace {

// A renderer's culling data, gathered once per frame for every camera; its draw record is
// written only for the cameras that see it.
struct Item {
    Renderer* renderer;
    ObjRef<Renderer> ref;  // checked after handlers ran
    Mesh* mesh;
    SortingGroup* group;
    Bounds bounds;
    int layer;
    // At least 1, even for a mesh that reports no sub-meshes.
    int subMeshes;
    // Set once any camera of the frame sees the item, and copied to the renderer after the last
    // camera.
    bool visible;
    // Complete except for the sequence, which depends on the camera's own list.
    DrawEntry::SortKey key;
    Matrix4x4 matrix;
};

// A request waiting for its camera (null: every camera of the frame).
struct Request {
    DrawEntry entry;
    ObjRef<Camera> camera;
    // Kept apart from the reference because a named camera may be destroyed while the request
    // waits. Its reference then reads null, and without this flag the request would look as if it
    // were meant for every camera.
    bool anyCamera;
};

// Everything the pipeline keeps between calls. The vectors are cleared or overwritten rather than
// recreated, so their storage is reused from frame to frame.
struct State {
    Event<ScriptableRenderContext&, Camera*> beginCameraRendering;
    ObjRef<RenderPipelineAsset> asset;
    RenderPipelineAsset* defaultAsset = nullptr;
    Player* installedOn = nullptr;
    Player::StepId step = 0;
    // Set only while one camera's handlers, list and passes are being run; null otherwise.
    Camera* current = nullptr;
    bool rendering = false;
    // Frame number of the latest Render; -1 until the first one.
    long long frame = -1;
    std::vector<Camera*> order;
    std::vector<ObjRef<Camera>> orderRefs;  // the same, safe to check after handlers ran
    std::vector<Camera*> bases;
    std::vector<Item> items;
    std::vector<Request> requests;
};

// Built on first use, so a handler can be added or an asset set before any frame has run.
State& S() {
    static State s_State;
    return s_State;
}

// Tells whether a camera can produce a picture at all. The comparisons are written so that NaN
// fails them. Near and far may be in either order but must differ and be finite: equal planes
// leave a view volume with no depth, and an infinite far plane would pass the difference test
// alone.
bool Renderable(const Camera* c) {
    if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) return false;
    const Rect r = c->pixelRect();
    if (!(r.width() > 0 && r.height() > 0)) return false;
    return std::fabs(c->farClipPlane() - c->nearClipPlane()) > 0 && std::isfinite(c->nearClipPlane()) && std::isfinite(c->farClipPlane());
}

// The range test comes first because the shift is only meaningful for layers 0 to 31. With mask 5
// (binary 101), layers 0 and 2 pass and layer 1 does not.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// Default comes first in the table, so layer 0 needs no look-up.
int LayerValue(int id) { return id == 0 ? 0 : SortingLayer::GetLayerValueFromID(id); }

// Inside a sorting group the group's layer and order become the outer pair and the entry's own
// become the inner pair. An entry with layer value 2 and order 5 in a group at layer value 0 and
// order 1 gets outer (0, 1), inner (2, 5); without a group it gets outer (2, 5), inner (0, 0).
// GatherItems fills its keys by the same rule, so the two must change together.
void FillSortKey(DrawEntry& e, std::uint32_t sequence) {
    DrawEntry::SortKey& k = e.sortKey;
    const int own = LayerValue(e.sortingLayerID);
    if (e.group) {
        k.outerLayer = LayerValue(e.groupLayerID);
        k.outerOrder = e.groupOrder;
        k.group = e.group.handle().slot;
        k.innerLayer = own;
        k.innerOrder = e.sortingOrder;
    } else {
        k.outerLayer = own;
        k.outerOrder = e.sortingOrder;
        k.group = 0;
        k.innerLayer = 0;
        k.innerOrder = 0;
    }
    k.sequence = sequence;
}

// The check first makes an already ordered list cost one linear pass, with no sort and no
// temporary buffer.
void SortList(std::vector<DrawEntry>& list) {
    auto less = [](const DrawEntry& a, const DrawEntry& b) { return a.sortKey < b.sortKey; };
    if (!std::is_sorted(list.begin(), list.end(), less)) std::stable_sort(list.begin(), list.end(), less);
}

// The drawn mesh's box in world space: the centre moves, the extents grow by the absolute axes.
Bounds WorldBounds(const Matrix4x4& m, const Mesh& mesh) {
    // Example: a quarter turn about z with local extents (2, 1, 0.5) gives world extents (1, 2,
    // 0.5). At an eighth of a turn x becomes about 0.707 * 2 + 0.707 * 1 = 2.12, so the box still
    // encloses the turned one but may be larger than the mesh needs.
    const Bounds& local = mesh.bounds();
    const Vector3& e = local.extents();
    auto axis = [&](int r) { return std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z; };
    const Vector3 ext(axis(0), axis(1), axis(2));
    Bounds b;
    b.set_center(m.MultiplyPoint3x4(local.center()));
    b.set_extents(ext);
    return b;
}

// Refills the item array in place, with n counting the slots used so far. Runs before any camera's
// handlers, so the matrices and bounds used for culling are those from the start of the frame's
// walk.
void GatherItems(State& s) {
    const auto& renderers = Renderer::enabledRenderers();
    if (s.items.size() > renderers.size()) s.items.resize(renderers.size());  // kept items keep their buffers
    std::size_t n = 0;
    const std::size_t count = renderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Renderers, their objects and transforms lie apart on the heap: fetch them in stages a
        // few steps ahead (each stage reads a pointer the previous stage brought in).
        if (i + 24 < count) __builtin_prefetch(renderers[i + 24]);
        if (i + 16 < count) __builtin_prefetch(renderers[i + 16]->gameObject());
        if (i + 8 < count) {
            if (const GameObject* go = renderers[i + 8]->gameObject()) {
                const char* t = reinterpret_cast<const char*>(go->transform());
                for (int line = 0; line < 4; ++line) __builtin_prefetch(t + line * 64);
            }
        }
        Renderer* r = renderers[i];
        if (r->IsDestroying() || !r->gameObject() || !r->gameObject()->activeInHierarchy()) continue;
        // Cleared before the mesh test, so a renderer with nothing to draw also ends the frame as
        // not visible.
        PipelineAccess::SetVisible(*r, false);
        Mesh* mesh = r->drawMesh();
        if (!mesh) continue;
        if (n == s.items.size()) s.items.emplace_back();
        Item& item = s.items[n++];
        item.renderer = r;
        item.ref = r;
        item.mesh = mesh;
        item.visible = false;
        item.subMeshes = std::max(1, mesh->subMeshCount());
        item.layer = r->gameObject()->layer();
        item.matrix = r->drawMatrix();
        item.group = r->sortingGroup();
        DrawEntry::SortKey& k = item.key;
        const int own = LayerValue(r->sortingLayerID());
        if (item.group) {
            k.outerLayer = LayerValue(item.group->sortingLayerID());
            k.outerOrder = item.group->sortingOrder();
            k.group = ObjRef<SortingGroup>(item.group).handle().slot;
            k.innerLayer = own;
            k.innerOrder = r->sortingOrder();
        } else {
            k = DrawEntry::SortKey{own, r->sortingOrder(), 0, 0, 0, 0};
        }
        item.bounds = WorldBounds(item.matrix, *mesh);
    }
    // Drops slots left from an earlier frame when some renderers were skipped: with 10 old slots
    // and 3 of 10 renderers lacking a mesh, n is 7 and the last 3 go.
    s.items.resize(n);
}

// Requests are filtered by layer only; they are not tested against the frustum. The sequence is
// the list size after the push, so it is higher than that of everything already there: after 4
// renderer entries (0 to 3) the first request gets 5.
void AppendRequest(Camera& camera, const DrawEntry& entry) {
    if (!InMask(camera.cullingMask(), entry.layer)) return;
    PipelineAccess::List(camera).push_back(entry);
    FillSortKey(PipelineAccess::List(camera).back(), static_cast<std::uint32_t>(PipelineAccess::List(camera).size()));
}

// Rebuilds the camera's list from the gathered items, then adds the requests meant for it and
// sorts once at the end. Needs GatherItems to have run this frame.
void BuildDrawList(State& s, Camera& camera, bool handlersRan) {
    std::vector<DrawEntry>& list = PipelineAccess::List(camera);
    list.clear();
    Plane planes[6];
    camera.CalculateFrustumPlanes(planes);
    const int mask = camera.cullingMask();
    std::uint32_t sequence = 0;
    const std::size_t count = s.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Item& item = s.items[i];
        if (i + 8 < count) __builtin_prefetch(s.items[i + 8].renderer);  // read again when seen
        // The cheap mask test goes first and spares the six-plane test for layers the camera
        // ignores. Neither touches the renderer itself, which may be gone by now.
        if (!InMask(mask, item.layer) || !GeometryUtility::TestPlanesAABB(planes, item.bounds)) continue;
        if (handlersRan && !item.ref) continue;  // destroyed by a handler this frame
        Renderer& r = *item.renderer;
        item.visible = true;
        for (int sub = 0; sub < item.subMeshes; ++sub) {
            DrawEntry& e = list.emplace_back();
            e.kind = DrawEntry::Kind::Renderer;
            e.renderer = &r;
            e.mesh = item.mesh;
            e.subMesh = sub;
            // The first sub-mesh takes the material reference the renderer already holds; only
            // further sub-meshes go through the look-up by index.
            e.material = sub == 0 ? PipelineAccess::FirstMaterial(r) : ObjRef<Material>(r.materialAt(sub));
            e.matrix = item.matrix;
            e.block = r.propertyBlock();
            e.layer = item.layer;
            e.sortingLayerID = r.sortingLayerID();
            e.sortingOrder = r.sortingOrder();
            e.group = item.group;
            e.groupLayerID = item.group ? item.group->sortingLayerID() : 0;
            e.groupOrder = item.group ? item.group->sortingOrder() : 0;
            e.castShadows = r.shadowCastingMode();
            e.receiveShadows = r.receiveShadows();
            e.lightProbeUsage = r.lightProbeUsage();
            e.sortKey = item.key;
            // Counts entries, not renderers: one with 3 sub-meshes takes 0, 1 and 2, and the next
            // starts at 3.
            e.sortKey.sequence = sequence++;
        }
    }
    // Requests are read, not consumed, because one meant for every camera must reach the later
    // cameras too.
    for (const Request& q : s.requests)
        if (q.anyCamera || q.camera.Get() == &camera) AppendRequest(camera, q.entry);
    SortList(list);
}

}  // namespace

// Zero, negative, NaN and infinite values are logged and refused, and the previous scale stays in
// force.
bool RenderPipelineAsset::set_renderScale(float scale) {
    if (!std::isfinite(scale) || !(scale > 0)) {
        Debug::LogFormat(LogType::Error, "RenderPipelineAsset: render scale {0} refused (it must be a number above 0)", scale);
        return false;
    }
    m_RenderScale = scale;
    return true;
}

// Null when nothing is set, when the object is gone, or when it is not a RendererData.
RendererData* RenderPipelineAsset::rendererData() const { return dynamic_cast<RendererData*>(m_RendererData.Get()); }
void RenderPipelineAsset::set_rendererData(RendererData* data) { m_RendererData = ObjRef<ScriptableObject>(data); }

void RenderPipelineAsset::Deserialize(const nlohmann::json& data) {
    std::string rendererData;
    // If the named data does not load, the error is logged and whatever renderer data the asset
    // had is kept.
    if (serialized::Read(data, "m_RendererData", rendererData)) {
        if (auto* loaded = Resources::Load<RendererData>(rendererData))
            set_rendererData(loaded);
        else
            Debug::LogFormat(LogType::Error, "RenderPipelineAsset {0}: renderer data {1} does not load", name(), rendererData);
    }
    float scale = m_RenderScale;
    // Goes through the setter so that a bad scale in the data is refused like one set in code.
    if (serialized::Read(data, "m_RenderScale", scale)) set_renderScale(scale);
    serialized::Read(data, "m_SkinWeights", m_SkinWeights);
    serialized::Read(data, "m_SupportsHDR", m_SupportsHDR);
    serialized::Read(data, "m_MsaaSampleCount", m_MsaaSampleCount);
}

Event<ScriptableRenderContext&, Camera*>& RenderPipeline::beginCameraRendering() { return S().beginCameraRendering; }

// The quality level's asset wins, then the one given to set_asset, then a default created on
// demand.
RenderPipelineAsset* RenderPipeline::asset() {
    if (RenderPipelineAsset* level = QualitySettings::renderPipeline()) return level;
    return defaultAsset();
}

// Despite the name, an asset given to set_asset is returned first; the built-in one is created
// only when there is none.
RenderPipelineAsset* RenderPipeline::defaultAsset() {
    State& s = S();
    if (RenderPipelineAsset* a = s.asset.Get()) return a;
    if (!s.defaultAsset || !ObjRef<RenderPipelineAsset>(s.defaultAsset)) {
        s.defaultAsset = Object::Create<RenderPipelineAsset>();
        s.defaultAsset->set_name("DefaultRenderPipeline");
    }
    return s.defaultAsset;
}

void RenderPipeline::set_asset(RenderPipelineAsset* asset) { S().asset = asset; }

// Adds the render step at most once per player. A new player, or one that no longer has the step,
// gets it again. Without a player nothing happens, and a later call can still install it.
void RenderPipeline::EnsureInstalled() {
    State& s = S();
    Player* player = Player::Current();
    if (!player) return;
    if (s.installedOn == player && player->HasStep(s.step)) return;
    s.installedOn = player;
    s.step = player->AddStep(PlayerPhase::Render, "render pipeline", [] { Render(); });
}

Camera* RenderPipeline::currentCamera() { return S().current; }

std::vector<Camera*> RenderPipeline::renderedCameras() {
    std::vector<Camera*> out;
    // Cameras destroyed since the order was made are left out.
    for (const auto& ref : S().orderRefs)
        if (Camera* c = ref.Get()) out.push_back(c);
    return out;
}

long long RenderPipeline::lastFrame() { return S().frame; }

// Runs one frame. Ordering and gathering come first, then the walk over the cameras, then the
// visibility flags and the clearing of requests, which must wait until the last camera has read
// them.
void RenderPipeline::Render() {
    State& s = S();
    if (s.rendering) return;  // a handler that renders again would recurse
    s.rendering = true;
    s.frame = Time::frameCount();

    // Base cameras in depth order, each followed by its overlay stack.
    s.bases.clear();
    for (Camera* c : Camera::enabledCameras()) {
        const CameraData* data = c->pipelineData();
        // Overlay cameras are reached only through a base camera's stack; one that is in no stack
        // does not render. A camera without pipeline data counts as a base.
        if (data && data->renderType() == CameraRenderType::Overlay) continue;
        if (Renderable(c)) s.bases.push_back(c);
    }
    // Insertion sort: stable, and no buffer for the few cameras of a frame.
    for (std::size_t i = 1; i < s.bases.size(); ++i)
        for (std::size_t j = i; j > 0 && s.bases[j]->depth() < s.bases[j - 1]->depth(); --j) std::swap(s.bases[j], s.bases[j - 1]);
    s.order.clear();
    // Example: base A has depth 0 and stack [X], base B has depth -1 and stack [X, Y]. The order
    // becomes B, X, Y, A, since X is already listed when A's stack is read.
    for (Camera* base : s.bases) {
        s.order.push_back(base);
        if (const CameraData* data = base->pipelineData())
            for (const auto& ref : data->cameraStack())
                if (Camera* overlay = ref.Get(); overlay && Renderable(overlay) &&
                                                 std::find(s.order.begin(), s.order.end(), overlay) == s.order.end())
                    s.order.push_back(overlay);
    }

    s.orderRefs.clear();
    for (Camera* c : s.order) s.orderRefs.emplace_back(c);

    GatherItems(s);
    ScriptableRenderContext context;
    context.m_Frame = s.frame;
    // Only handlers run outside code during the walk; without any, no renderer can go.
    bool handlersRan = false;
    for (std::size_t i = 0; i < s.orderRefs.size(); ++i) {
        Camera* camera = s.orderRefs[i].Get();
        if (!camera) continue;  // destroyed by an earlier handler
        context.m_CameraIndex = static_cast<int>(i);
        // Set before the handlers run, so that a Submit from a handler without a camera goes to
        // this one.
        s.current = camera;
        // Read before the call, because a handler may remove itself while it runs. Once true it
        // stays true, as a renderer destroyed for one camera is also gone for the later ones.
        handlersRan = handlersRan || !s.beginCameraRendering.empty();
        s.beginCameraRendering.InvokeGuarded(context, camera);
        // The handlers may have destroyed or disabled this very camera. The reference is tested
        // before the pointer is used.
        if (!s.orderRefs[i] || !Renderable(camera)) {
            s.current = nullptr;
            continue;
        }
        BuildDrawList(s, *camera, handlersRan);
        // From here on, requests naming this camera from a later camera's handler go straight into
        // its list.
        PipelineAccess::ListFrame(*camera) = s.frame;
        ScriptableRenderer::RenderCamera(*camera);
        s.current = nullptr;
    }
    // Without handlers the reference check can be skipped; with them, a destroyed renderer must
    // not be written to.
    for (Item& item : s.items)
        if (!handlersRan || item.ref) PipelineAccess::SetVisible(*item.renderer, item.visible);
    // Requests last one frame; those for a camera that did not render are dropped as well.
    s.requests.clear();
    ScriptableRenderer::EndFrame();
    s.rendering = false;
}

// A null camera outside a camera's turn means every camera of the frame. During a camera's turn it
// means that camera alone, so a handler that runs once per camera does not have its request drawn
// by all of them.
void RenderPipeline::Submit(DrawEntry entry, Camera* camera) {
    State& s = S();
    if (!camera && s.current) camera = s.current;  // inside a notification: that camera
    // The named camera has built its list this frame already: add to it directly.
    if (camera && s.rendering && PipelineAccess::ListFrame(*camera) == s.frame && camera != s.current) {
        AppendRequest(*camera, entry);
        SortList(PipelineAccess::List(*camera));
        return;
    }
    // The flag is worked out after the current camera has been filled in above.
    s.requests.push_back({std::move(entry), ObjRef<Camera>(camera), camera == nullptr});
    // A request made outside a frame needs the render step to exist, or nothing would pick it up.
    if (!s.rendering) EnsureInstalled();
}

// Drops the state of the frame. The chosen asset, the handlers and the installed step are kept.
void RenderPipeline::Reset() {
    State& s = S();
    s.requests.clear();
    s.order.clear();
    s.orderRefs.clear();
    s.items.clear();
    s.current = nullptr;
    s.rendering = false;
    ScriptableRenderer::Reset();
}

namespace {
// The mesh is tested first because the second message uses its name. For a mesh with 3 sub-meshes,
// indices 0 to 2 pass and 3 is refused; a mesh with none refuses every index.
bool CheckRequest(const char* what, Mesh* mesh, int subMesh) {
    if (!mesh) {
        Debug::LogFormat(LogType::Error, "Graphics.{0}: no mesh", what);
        return false;
    }
    if (subMesh < 0 || subMesh >= mesh->subMeshCount()) {
        Debug::LogFormat(LogType::Error, "Graphics.{0}: mesh '{1}' has no sub-mesh {2} (it has {3})", what, mesh->name(), subMesh,
                         mesh->subMeshCount());
        return false;
    }
    return true;
}
}  // namespace

// Queues one mesh. True means the request was accepted, not that a camera will show it: the layer
// is checked later against each camera's mask. A null material is not refused here.
bool Graphics::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer, Camera* camera, int subMeshIndex,
                        const MaterialPropertyBlock* properties, bool castShadows, bool receiveShadows, bool useLightProbes) {
    if (!CheckRequest("DrawMesh", mesh, subMeshIndex)) return false;
    DrawEntry e;
    e.kind = DrawEntry::Kind::DrawMesh;
    e.mesh = mesh;
    e.subMesh = subMeshIndex;
    e.material = material;
    e.matrix = matrix;
    e.block = properties ? Snapshot(*properties) : nullptr;
    e.layer = layer;
    e.castShadows = castShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
    e.receiveShadows = receiveShadows;
    e.lightProbeUsage = useLightProbes ? LightProbeUsage::BlendProbes : LightProbeUsage::Off;
    RenderPipeline::Submit(std::move(e), camera);
    return true;
}

bool Graphics::DrawMeshInstanced(Mesh* mesh, int subMeshIndex, Material* material, const std::vector<Matrix4x4>& matrices, int count,
                                 const MaterialPropertyBlock* properties, ShadowCastingMode castShadows, bool receiveShadows,
                                 int layer, Camera* camera) {
    // No shared owner is passed, so the matrices are copied and the caller may change its vector
    // afterwards.
    return RecordInstanced(mesh, subMeshIndex, material, matrices, count, nullptr, properties, castShadows, receiveShadows, layer, camera);
}

bool Graphics::DrawMeshInstanced(Mesh* mesh, int subMeshIndex, Material* material,
                                 const std::shared_ptr<const std::vector<Matrix4x4>>& matrices, int count,
                                 const MaterialPropertyBlock* properties, ShadowCastingMode castShadows, bool receiveShadows,
                                 int layer, Camera* camera) {
    // Stands in for a null pointer. Being empty, it makes any count of 1 or more fail the size
    // check, so the null pointer is never stored as the instances.
    static const std::vector<Matrix4x4> s_None;
    return RecordInstanced(mesh, subMeshIndex, material, matrices ? *matrices : s_None, count, &matrices, properties, castShadows,
                           receiveShadows, layer, camera);
}

bool Graphics::RecordInstanced(Mesh* mesh, int subMeshIndex, Material* material, const std::vector<Matrix4x4>& matrices, int count,
                               const std::shared_ptr<const std::vector<Matrix4x4>>* shared, const MaterialPropertyBlock* properties,
                               ShadowCastingMode castShadows, bool receiveShadows, int layer, Camera* camera) {
    if (!CheckRequest("DrawMeshInstanced", mesh, subMeshIndex)) return false;
    if (count < 1 || count > RenderPipeline::kMaxInstances) {
        Debug::LogFormat(LogType::Error, "Graphics.DrawMeshInstanced: mesh '{0}': {1} instances (1 to {2} are allowed)", mesh->name(), count,
                         RenderPipeline::kMaxInstances);
        return false;
    }
    // The cast is sound because count is already known to be at least 1. Passing this check also
    // means the vector is not empty, which front() below relies on.
    if (static_cast<std::size_t>(count) > matrices.size()) {
        Debug::LogFormat(LogType::Error, "Graphics.DrawMeshInstanced: mesh '{0}': {1} instances but {2} matrices", mesh->name(), count,
                         matrices.size());
        return false;
    }
    DrawEntry e;
    e.kind = DrawEntry::Kind::DrawMeshInstanced;
    e.mesh = mesh;
    e.subMesh = subMeshIndex;
    e.material = material;
    e.matrix = matrices.front();
    e.block = properties ? Snapshot(*properties) : nullptr;
    e.layer = layer;
    e.castShadows = castShadows;
    e.receiveShadows = receiveShadows;
    e.instanceCount = count;
    // The caller's vector is shared only when it holds exactly the drawn instances. With 128
    // matrices and a count of 100, the first 100 are copied instead. A shared vector changed
    // through another handle would change the queued entry too.
    if (shared && matrices.size() == static_cast<std::size_t>(count)) {
        e.instances = *shared;
    } else {
        // Pooled: the next frame's draws copy into this frame's buffers once these are let go.
        std::shared_ptr<std::vector<Matrix4x4>> instances = RecyclingPool<std::vector<Matrix4x4>, 64>::Acquire();
        instances->assign(matrices.begin(), matrices.begin() + count);
        e.instances = std::move(instances);
    }
    RenderPipeline::Submit(std::move(e), camera);
    return true;
}

}  // namespace engine::render
