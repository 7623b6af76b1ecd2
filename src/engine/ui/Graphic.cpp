/*
 * Turns UI graphics into meshes and materials on their canvas renderers, lazily. Setters and
 * engine callbacks mark vertices or material dirty and queue the graphic, and Rebuild later does
 * just the marked work. A static registry maps a canvas's instance ID to raw graphic pointers; the
 * enable, disable, destroy, reparent and hierarchy callbacks keep it current, with
 * m_RegisteredCanvas remembering where the graphic was filed. Draw depth and raycast acceptance
 * are not stored but worked out by walking the transform tree on each call.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceCast.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Guard.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/MeshModifiers.h"
#include "engine/ui/Shader.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

namespace {
// The graphics are not owned, so each must be taken out before it is destroyed.
std::unordered_map<std::int64_t, std::vector<Graphic*>>& Registry() {
    static std::unordered_map<std::int64_t, std::vector<Graphic*>> s_Map;
    return s_Map;
}
}  // namespace

// Shared for the whole process; the raw pointer keeps it reachable until exit.
Material* Graphic::defaultGraphicMaterial() {
    static ObjRef<Material> s_Material;
    static Material* s_Keep = nullptr;
    if (!s_Material) {
        s_Keep = Object::Create<Material>(Shader::kBuiltinUI);
        s_Keep->set_name("Default UI Material");
        s_Material = ObjRef<Material>(s_Keep);
    }
    return s_Material.Get();
}

Texture2D* Graphic::whiteTexture() {
    static ObjRef<Texture2D> s_White;
    static Texture2D* s_Keep = nullptr;
    if (!s_White) {
        s_Keep = Object::Create<Texture2D>(4, 4);
        s_Keep->set_name("White");
        // The pixel count has to match the size above: 4 x 4 = 16.
        s_Keep->SetPixels(std::vector<Color>(16, Color::white));
        s_White = ObjRef<Texture2D>(s_Keep);
    }
    return s_White.Get();
}

// The search before adding keeps a graphic from being listed twice under one canvas. A graphic
// without a canvas is not listed.
void GraphicRegistry::RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
    if (!canvas || !graphic) return;
    auto& list = Registry()[canvas->GetInstanceID()];
    if (std::find(list.begin(), list.end(), graphic) == list.end()) list.push_back(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
    if (!canvas || !graphic) return;
    // Uses find rather than the index operator, which would create an entry for an unknown canvas.
    auto it = Registry().find(canvas->GetInstanceID());
    if (it == Registry().end()) return;
    std::erase(it->second, graphic);
    // Dropping the empty list destroys the vector, so a reference obtained earlier from
    // GetGraphicsForCanvas no longer holds.
    if (it->second.empty()) Registry().erase(it);
}

// Returns the live list, not a copy. A caller that runs code able to enable, disable or reparent
// graphics while iterating must copy it first.
const std::vector<Graphic*>& GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
    static const std::vector<Graphic*> s_Empty;
    if (!canvas) return s_Empty;
    auto it = Registry().find(canvas->GetInstanceID());
    return it == Registry().end() ? s_Empty : it->second;
}

// Appends in pre-order: an object's own graphics, then its children in sibling order, so later
// entries draw on top. An inactive object cuts off its whole subtree, while a disabled or culled
// graphic is left out but its children are still visited.
void GraphicRegistry::CollectDrawOrder(Transform* root, std::vector<const Graphic*>& order) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    for (Component* c : root->gameObject()->components()) {
        auto* g = InterfaceCast<Graphic>(c);
        if (g && !c->IsDestroying() && g->isActiveAndEnabled() && !g->canvasRenderer().cull()) order.push_back(g);
    }
    for (Transform* c : root->children()) CollectDrawOrder(c, order);
}

void Graphic::set_color(const Color& value) {
    // An exact comparison, so assigning the same colour costs no rebuild. A real change needs new
    // vertices alone, because the colour is written into them by OnPopulateMesh.
    if (m_Color.r == value.r && m_Color.g == value.g && m_Color.b == value.b && m_Color.a == value.a) return;
    m_Color = value;
    SetVerticesDirty();
}

void Graphic::set_raycastTarget(bool value) { m_RaycastTarget = value; }

Material* Graphic::material() const {
    Material* m = m_Material.Get();
    return m ? m : defaultMaterial();
}

void Graphic::set_material(Material* value) {
    // Compares with the stored reference, not with the default that material() falls back on.
    // Setting null returns the graphic to that default.
    if (m_Material.Get() == value) return;
    m_Material = ObjRef<Material>(value);
    SetMaterialDirty();
}

// Chains the modifiers in component order, each receiving the result of the one before. Components
// being destroyed are skipped, but disabled ones are still asked.
Material* Graphic::materialForRendering() const {
    Material* current = material();
    for (Component* c : gameObject()->components()) {
        if (c->IsDestroying()) continue;
        if (auto* mod = InterfaceCast<IMaterialModifier>(c)) current = mod->GetModifiedMaterial(current);
    }
    return current;
}

Texture* Graphic::mainTexture() const { return whiteTexture(); }

// Finds the nearest enabled canvas, starting at this object itself and passing over inactive
// objects. The flag is set even when the search finds nothing.
void Graphic::CacheCanvas() const {
    m_Canvas.Reset();
    m_CanvasCached = true;
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) {
                m_Canvas = ObjRef<Canvas>(c);
                return;
            }
    }
}

Canvas* Graphic::canvas() const {
    // An empty reference triggers a new search despite the flag, so a graphic without a canvas
    // walks its parents on each call.
    if (!m_CanvasCached || !m_Canvas) CacheCanvas();
    return m_Canvas.Get();
}

// Gives the position in the draw order of the root canvas, so nested canvases share one numbering.
// If A has children B and C and B is culled, the order is A, C: A gets 0, C gets 1 and B gets -1.
// The whole order is rebuilt on each call, so avoid calling this in tight loops.
int Graphic::depth() const {
    Canvas* c = canvas();
    if (!c || !isActiveAndEnabled() || m_CanvasRenderer.cull()) return -1;
    std::vector<const Graphic*> order;
    GraphicRegistry::CollectDrawOrder(c->rootCanvas()->transform(), order);
    auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    m_OnDirtyLayout.Invoke();
}

// While inactive nothing is recorded or queued; OnEnable marks everything dirty again, so a change
// made in the meantime still reaches the mesh.
void Graphic::SetVerticesDirty() {
    if (!IsActive()) return;
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    m_OnDirtyVertices.Invoke();
}

void Graphic::SetMaterialDirty() {
    if (!IsActive()) return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    m_OnDirtyMaterial.Invoke();
}

void Graphic::Rebuild(CanvasUpdate update) {
    // Returning before the flags are touched leaves the work marked as due while the graphic is
    // culled.
    if (m_CanvasRenderer.cull()) return;
    if (update != CanvasUpdate::PreRender) return;
    if (m_VertsDirty) {
        UpdateGeometry();
        m_VertsDirty = false;
    }
    if (m_MaterialDirty) {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateGeometry() { DoMeshGeneration(); }

const Graphic::Neighbours& Graphic::RefreshNeighbours() const {
    GameObject* go = gameObject();
    // Stamps the cached data with the component version it was built from, so a later change of
    // components can be detected.
    m_Neighbours.componentsVersion = go ? go->componentsVersion() : 0;
    m_Neighbours.rectTransform = rectTransform();
    m_Neighbours.meshModifiers.clear();
    if (go)
        for (Component* c : go->components())
            if (auto* mod = InterfaceCast<IMeshModifier>(c)) m_Neighbours.meshModifiers.emplace_back(ObjRef<Component>(c), mod);
    return m_Neighbours;
}

void Graphic::DoMeshGeneration() {
    // One builder is reused across graphics; a rebuild started from inside another one
    // (a modifier forcing a graphic) takes a fresh builder.
    thread_local VertexHelper s_Shared;
    thread_local bool s_InUse = false;
    VertexHelper local;
    // Read before the flag is set below; afterwards it would always look taken.
    const bool useShared = !s_InUse;
    VertexHelper& vh = useShared ? s_Shared : local;
    // Only the call that took the shared builder gives it back, also when an exception is thrown.
    // A nested call must leave the flag alone, because the outer one is still filling that
    // builder.
    struct Release {
        bool owner;
        ~Release() {
            if (owner) s_InUse = false;
        }
    } release{useShared};
    s_InUse = true;
    vh.Clear();
    RectTransform* rt = neighbours().rectTransform;
    // A zero width or height still populates; a negative one, or no rect transform, yields an
    // empty builder. Modifiers and the final swap run in both cases.
    if (const Rect r = rt ? rt->rect() : Rect(); rt && r.width() >= 0 && r.height() >= 0) {
        OnPopulateMesh(vh);
    } else {
        vh.Clear();
    }
    // Read after populating: that may have added or removed components.
    if (const Neighbours& n = neighbours(); !n.meshModifiers.empty()) {
        // Taken before the first runs: a modifier may add or remove components.
        std::vector<std::pair<ObjRef<Component>, IMeshModifier*>> modifiers;
        for (const auto& m : n.meshModifiers)
            if (Component* c = m.first.Get(); c && !c->IsDestroying()) modifiers.push_back(m);
        for (auto& [ref, mod] : modifiers)
            if (ref.Get()) mod->ModifyMesh(vh);
    }
    vh.SwapIntoMesh(m_CanvasRenderer.EditMesh());
}

void Graphic::UpdateMaterial() {
    if (!IsActive()) return;
    m_CanvasRenderer.SetMaterial(materialForRendering());
    m_CanvasRenderer.SetTexture(mainTexture());
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = GetPixelAdjustedRect();
    // Converts position and size to minimum and maximum corners: x -50, y -20, width 100, height
    // 40 becomes (-50, -20, 50, 20). The last argument below maps the full 0 to 1 texture range
    // onto it.
    const Vector4 v(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    vh.Clear();
    vh.AddRectQuad(v, Color32(m_Color), Vector4(0, 0, 1, 1));
}

// Writes the fields directly and marks everything dirty once, rather than once per setter.
void Graphic::CopyGraphicSettings(const Graphic& other) {
    m_Color = other.m_Color;
    m_RaycastPadding = other.m_RaycastPadding;
    m_Material = other.m_Material;
    set_raycastTarget(other.m_RaycastTarget);
    SetAllDirty();
}

// Returns the rect unchanged, with no rounding, or an empty one without a rect transform.
Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = neighbours().rectTransform;
    return rt ? rt->rect() : Rect();
}

void Graphic::OnEnable() {
    Canvas::EnsureUpdateStep();
    CacheCanvas();
    // Remembers the canvas used for registration, because m_Canvas may be looked up anew before
    // the graphic is unregistered.
    m_RegisteredCanvas = m_Canvas;
    GraphicRegistry::RegisterGraphicForCanvas(m_Canvas.Get(), this);
    SetAllDirty();
}

void Graphic::OnDisable() {
    GraphicRegistry::UnregisterGraphicForCanvas(m_RegisteredCanvas.Get(), this);
    m_RegisteredCanvas.Reset();
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    m_CanvasRenderer.Clear();
    // Called directly because SetLayoutDirty does nothing once the graphic counts as inactive, yet
    // the layout still has to close the gap.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Repeats the removals of OnDisable so that neither registry keeps a raw pointer to a dead
// graphic; with the registered canvas already reset, the first call does nothing.
void Graphic::OnDestroy() {
    GraphicRegistry::UnregisterGraphicForCanvas(m_RegisteredCanvas.Get(), this);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void Graphic::OnRectTransformDimensionsChange() {
    if (!gameObject()->activeInHierarchy()) return;
    // Inside the layout pass only the mesh follows; the layout is being computed already.
    if (CanvasUpdateRegistry::IsRebuildingLayout()) {
        SetVerticesDirty();
    } else {
        SetVerticesDirty();
        SetLayoutDirty();
    }
}

void Graphic::OnTransformParentChanged() {
    // Done before the activity check, so that an inactive graphic does not stay listed under its
    // former canvas either.
    GraphicRegistry::UnregisterGraphicForCanvas(m_RegisteredCanvas.Get(), this);
    m_RegisteredCanvas.Reset();
    m_CanvasCached = false;
    if (!IsActive()) return;
    CacheCanvas();
    m_RegisteredCanvas = m_Canvas;
    GraphicRegistry::RegisterGraphicForCanvas(m_Canvas.Get(), this);
    SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged() {
    Canvas* previous = m_RegisteredCanvas.Get();
    m_CanvasCached = false;
    if (!IsActive()) {
        GraphicRegistry::UnregisterGraphicForCanvas(previous, this);
        m_RegisteredCanvas.Reset();
        return;
    }
    CacheCanvas();
    // Registration is touched only if the nearest canvas really changed; otherwise the graphic
    // keeps its place in the list.
    if (previous != m_Canvas.Get()) {
        GraphicRegistry::UnregisterGraphicForCanvas(previous, this);
        m_RegisteredCanvas = m_Canvas;
        GraphicRegistry::RegisterGraphicForCanvas(m_Canvas.Get(), this);
    }
}

// Asks the filters on this object and its parents whether the point is acceptable; one refusal is
// final, and no filter at all means true. The graphic's own rectangle is not tested here.
bool Graphic::Raycast(const Vector2& screenPoint, ICanvasCamera* eventCamera) {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (Transform* t = transform(); t;) {
        bool continueTraversal = true;
        // By index: a filter that adds a component cannot invalidate the walk.
        const std::vector<Component*>& comps = t->gameObject()->components();
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (c->IsDestroying()) continue;
            // Ends the climb after this object: its remaining components are still checked, but
            // its parents are not.
            if (auto* cv = InterfaceCast<Canvas>(c); cv && cv->overrideSorting()) continueTraversal = false;
            auto* filter = InterfaceCast<ICanvasRaycastFilter>(c);
            if (!filter) continue;
            bool valid = true;
            if (auto* group = InterfaceCast<CanvasGroup>(c)) {
                if (!group->enabled()) continue;
                // The group that ignores its parents is itself still asked; groups met after it
                // are not. If a child group with this setting accepts and its parent group would
                // refuse, the result is true. Filters that are not canvas groups keep their say
                // all the way up.
                if (!ignoreParentGroups && group->ignoreParentGroups()) {
                    ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                } else if (!ignoreParentGroups) {
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                }
            } else {
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            if (!valid) return false;
        }
        t = continueTraversal ? t->parent() : nullptr;
    }
    return true;
}

Graphic* BaseMeshEffect::graphic() const {
    // Looked up on first use and again whenever the reference is empty, so a graphic added after
    // this effect is still found.
    if (!m_Graphic) m_Graphic = ObjRef<Graphic>(GetComponent<Graphic>());
    return m_Graphic.Get();
}

void BaseMeshEffect::SetGraphicDirty() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace engine::ui
