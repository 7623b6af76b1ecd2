/*
 * Routes view and layer operations to the canvas layer of the matching type and, before canvases
 * render, hands out sorting orders and tells the masks which panels to serve. Awake registers the
 * root; the layers are collected on first use and kept sorted by type, so calls made before Start
 * work too. A layer marked dirty makes OnWillRenderCanvases run UpdateOrder, which ends in
 * UpdateMask. The bulk operations run over a copy of the layer list.
 */
#include "ui/view/UIRoot.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/GameManager.h"
#include "lua/LuaSystem.h"
#include "engine/render/Camera.h"
#include "ui/camera/CullingMaskManager.h"
#include "ui/view/EmptyGraphic.h"
#include "ui/view/UICanvasLayer.h"
#include "ui/view/UIManager.h"
#include "ui/view/UIMask.h"
#include "ui/view/UIPanel.h"

namespace CV::UISystem {

namespace {

using LayerRefs = std::vector<engine::ObjRef<UICanvasLayer>>;

template <typename F>
void TopDown(const LayerRefs& layers, F&& fn) {
    // The callback can run view code that changes the layers, so the walk uses a copy; a layer
    // destroyed by an earlier call reads as null and is passed over.
    LayerRefs snapshot = layers;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (UICanvasLayer* layer = it->Get()) fn(*layer);
}

template <typename F>
void BottomUp(const LayerRefs& layers, F&& fn) {
    LayerRefs snapshot = layers;
    for (auto& ref : snapshot)
        if (UICanvasLayer* layer = ref.Get()) fn(*layer);
}

std::runtime_error NoLayer(UICanvasType type) {
    return std::runtime_error(engine::Format("Can't find layer of type {0}", CanvasTypeName(type)));
}

// Doubles a base order (0 or less becomes 2) without leaving the int range.
int Raise(int order) {
    // Zero or a negative number would not grow by doubling, so the series starts at 2: 0, 2, 4, 8.
    if (order <= 0) return 2;
    // Doubling beyond half the range would overflow a signed int. Returning the maximum also ends
    // the loop in UpdateOrder, as no order can be above it.
    if (order > std::numeric_limits<int>::max() / 2) return std::numeric_limits<int>::max();
    return order * 2;
}

}  // namespace

// Compares the enum's numbers, which gives Follow, Auto, Fixed, GM from bottom to top.
bool UIRoot::s_LayerComparison(const UICanvasLayer* a, const UICanvasLayer* b) { return a->CanvasType() < b->CanvasType(); }

void UIRoot::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
    UIManager::set_root(this);
}

void UIRoot::Start() { EnsureLayers(); }

// Each Add here needs its Remove in OnDisable with the same object and method; a handler left
// behind would still call a disabled or destroyed root.
void UIRoot::OnEnable() {
    engine::ui::Canvas::EnsureUpdateStep();
    engine::ui::Canvas::willRenderCanvases.Add(engine::Delegate<void()>::Bind(this, &UIRoot::OnWillRenderCanvases));
    engine::SceneManager::activeSceneChanged().Add(
        engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(this, &UIRoot::OnActiveSceneChanged));
    GameManager::AddResetCallback(GameManager::ResetCallback::Bind(this, &UIRoot::ResetRoutine));
}

void UIRoot::OnDisable() {
    engine::ui::Canvas::willRenderCanvases.Remove(engine::Delegate<void()>::Bind(this, &UIRoot::OnWillRenderCanvases));
    engine::SceneManager::activeSceneChanged().Remove(
        engine::Delegate<void(engine::Scene*, engine::Scene*)>::Bind(this, &UIRoot::OnActiveSceneChanged));
    GameManager::RemoveResetCallback(GameManager::ResetCallback::Bind(this, &UIRoot::ResetRoutine));
}

void UIRoot::OnDestroy() {
    // Another root may have registered since; its registration is left alone.
    if (UIManager::root() == this) UIManager::set_root(nullptr);
}

void UIRoot::EnsureLayers() {
    if (!m_LayersReady) InitCanvasLayers();
}

const std::vector<engine::ObjRef<UICanvasLayer>>& UIRoot::layers() {
    EnsureLayers();
    return m_Layers;
}

void UIRoot::InitCanvasLayers() {
    m_LayersReady = true;
    m_Layers.clear();
    m_CanvasLayers.clear();
    std::vector<UICanvasLayer*> found = gameObject()->GetComponentsInChildren<UICanvasLayer>(true);
    // The stable sort keeps layers of equal type in the order they were found, which decides the
    // one the loop below keeps.
    std::stable_sort(found.begin(), found.end(), s_LayerComparison);
    for (UICanvasLayer* layer : found) {
        if (m_CanvasLayers.count(layer->CanvasType())) {
            // Only the first layer of a type takes part.
            engine::Object::Destroy(layer->gameObject());
            continue;
        }
        m_CanvasLayers[layer->CanvasType()] = layer;
        m_Layers.emplace_back(layer);
    }
}

UICanvasLayer* UIRoot::GetCanvasLayer(UICanvasType canvasType) {
    EnsureLayers();
    auto it = m_CanvasLayers.find(canvasType);
    return it == m_CanvasLayers.end() ? nullptr : it->second.Get();
}

// For operations that cannot go on without the layer: throws an error naming the type, where
// GetCanvasLayer returns null.
UICanvasLayer& UIRoot::LayerFor(UICanvasType type) {
    UICanvasLayer* layer = GetCanvasLayer(type);
    if (!layer) throw NoLayer(type);
    return *layer;
}

void UIRoot::ShowView(UIView* view) {
    if (!view) return;
    LayerFor(view->CanvasType()).ShowView(view);
}

void UIRoot::HideView(UIView* view) {
    if (!view) return;
    LayerFor(view->CanvasType()).HideView(view);
}

void UIRoot::HideMask(UIView* view) {
    auto* panel = dynamic_cast<UIPanel*>(view);
    // Opaque panels and those with the transparent mask or none leave m_Mask alone, since it is
    // not shown for them.
    if (!panel || !panel->m_Transparent) return;
    if (panel->m_MaskType != UIMaskType::Default && panel->m_MaskType != UIMaskType::Blur) return;
    if (UIMask* mask = m_Mask.Get()) {
        // Without this the mask would still count as opening, and its next Show would return
        // before playing the clip.
        mask->ClearOpening();
        mask->HideForce();
    }
}

// Searches from the bottom layer up, so when two layers hold a view of the same name the lower one
// is returned.
UIView* UIRoot::FindView(const std::string& viewName) {
    for (auto& ref : layers())
        if (UICanvasLayer* layer = ref.Get())
            if (UIView* view = layer->FindView(viewName)) return view;
    return nullptr;
}

const std::vector<engine::ObjRef<UIView>>* UIRoot::GetAllViews(UICanvasType canvasType) {
    for (auto& ref : layers())
        if (UICanvasLayer* layer = ref.Get(); layer && layer->CanvasType() == canvasType) return &layer->GetAllViews();
    return nullptr;
}

void UIRoot::StoreAllViews() {
    BottomUp(layers(), [](UICanvasLayer& layer) { layer.StoreAllViews(); });
}

void UIRoot::RestoreAllViews() {
    BottomUp(layers(), [](UICanvasLayer& layer) { layer.RestoreAllViews(); });
}

void UIRoot::ShowAllViews() {
    BottomUp(layers(), [](UICanvasLayer& layer) { layer.ShowAllViews(); });
}

void UIRoot::HideAllViews() {
    BottomUp(layers(), [](UICanvasLayer& layer) {
        // The GM layer keeps its views here, although ShowAllViews does include it.
        if (layer.CanvasType() != UICanvasType::GM) layer.HideAllViews();
    });
}

void UIRoot::SetInteractable(bool isInteract) {
    TopDown(layers(), [isInteract](UICanvasLayer& layer) {
        if (layer.CanvasType() != UICanvasType::GM) layer.SetInteractable(isInteract);
    });
    // Only the main mask follows the switch; the transparent mask keeps its setting.
    if (UIMask* mask = m_Mask.Get()) mask->SetInteractable(isInteract);
}

void UIRoot::DestroyAllViews(UICanvasType type) {
    TopDown(layers(), [type](UICanvasLayer& layer) {
        // Clears the given layer and those above it, top first: Auto clears Fixed and then Auto,
        // Follow clears everything but GM, and GM itself matches nothing.
        if (layer.CanvasType() >= type && layer.CanvasType() != UICanvasType::GM) layer.DestroyAllViews(false);
    });
}

void UIRoot::HideAllLayer() {
    TopDown(layers(), [](UICanvasLayer& layer) {
        if (layer.CanvasType() != UICanvasType::GM) layer.HideLayer();
    });
}

void UIRoot::ShowAllLayer() {
    TopDown(layers(), [](UICanvasLayer& layer) { layer.ShowLayer(); });
}

// Destroys the layer's views and does not hide the layer itself. GM is accepted here, and a
// missing layer is ignored, while SetCanvasLayerHide throws for one.
void UIRoot::HideCanvasLayer(UICanvasType canvasType) {
    LayerRefs snapshot = layers();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        UICanvasLayer* layer = it->Get();
        if (layer && layer->CanvasType() == canvasType) {
            layer->DestroyAllViews(false);
            return;
        }
    }
}

void UIRoot::SetCanvasLayerHide(UICanvasType canvasType) { LayerFor(canvasType).HideLayer(); }

void UIRoot::SetCanvasLayerShow(UICanvasType canvasType) { LayerFor(canvasType).ShowLayer(); }

void UIRoot::SetVisualBlock(bool isBlock) {
    engine::Debug::Log(std::string("debugGuide UIRoot SetVisualBlock:") + (isBlock ? "true" : "false"));
    if (auto* image = m_VisualBlock.Get()) image->set_enabled(isBlock);
}

void UIRoot::BlockClick(bool isBlock) {
    engine::Debug::Log(std::string("debugGuide UIRoot BlockClick:") + (isBlock ? "true" : "false"));
    if (auto* blocker = m_Blocker.Get()) blocker->set_enabled(isBlock);
}

bool UIRoot::IsMaskOpened() {
    for (UIMask* mask : {m_Mask.Get(), m_TransparentMask.Get()})
        if (mask)
            if (auto* group = mask->canvasGroup(); group && group->alpha() > 0) return true;
    return false;
}

void UIRoot::OnWillRenderCanvases() {
    bool dirty = false;
    for (auto& ref : layers()) {
        UICanvasLayer* layer = ref.Get();
        if (!layer) continue;
        // Has to come before the dirty check, because dropping a dead view marks the layer dirty.
        layer->DropDeadViews();
        // A change on the Follow layer alone does not start a pass, though a pass started by
        // another layer covers it too.
        if (layer->CanvasType() != UICanvasType::Follow && layer->dirty()) dirty = true;
    }
    if (!dirty) return;
    UpdateOrder(true);
    // Sent after the pass, so that listeners read the new orders.
    Lua::LuaManager::DispatchMessage(kSortingOrderChanged);
}

void UIRoot::UpdateWorldCamera(bool worldVisible) {
    engine::render::Camera* camera = engine::render::Camera::main();
    if (!camera) return;
    if (auto* manager = camera->GetComponent<CullingMaskManager>()) manager->set_enabled(worldVisible);
}

// Works in two passes. The first goes from the top down to the highest opaque panel and hides what
// lies beneath; the second gives out orders from there up. With an opaque panel at index 2 of
// Auto, the second layer, a is 1 and b is 2: Follow's views are hidden, Auto is ordered from its
// third view on, and Fixed and GM from their first.
void UIRoot::UpdateOrder(bool isNeedUpdateMask) {
    LayerRefs snapshot = layers();
    std::size_t a = 0;
    int b = 0;
    if (m_Optimize) {
        bool found = false;
        // Testing before decrementing lets the unsigned index reach 0 without wrapping and makes
        // an empty list run no steps.
        for (std::size_t i = snapshot.size(); i-- > 0;) {
            UICanvasLayer* layer = snapshot[i].Get();
            if (!layer) continue;
            if (found) {
                layer->HideAllViews();
                continue;
            }
            int index = layer->HideBehindOpaquePanel();
            if (index >= 0) {
                found = true;
                a = i;
                b = index;
            }
        }
        // a is 0 when no opaque panel was found and also when it sits on the lowest layer; the
        // world stays visible in both cases.
        UpdateWorldCamera(a == 0);
    }
    // Carries the top order of the layer below, and the next base is doubled until it is no longer
    // under it. With c at 35, a base of 10 becomes 20 and then 40. Bases are never lowered here,
    // so later passes start from the raised value.
    int c = 0;
    UIPanel* maskPanel = nullptr;
    UIPanel* transparentMaskPanel = nullptr;
    for (std::size_t i = a; i < snapshot.size(); ++i) {
        UICanvasLayer* layer = snapshot[i].Get();
        if (!layer) continue;
        while (layer->BaseOrder() < c) layer->set_BaseOrder(Raise(layer->BaseOrder()));
        c = layer->OnWillRenderCanvases(i == a ? b : 0);
        // Later layers overwrite earlier ones, so each mask goes to the candidate from the highest
        // layer that has one.
        if (UIPanel* panel = layer->FrontedMaskPanel()) maskPanel = panel;
        if (UIPanel* panel = layer->FrontedTransparentMaskPanel()) transparentMaskPanel = panel;
    }
    if (isNeedUpdateMask) UpdateMask(maskPanel, transparentMaskPanel);
}

void UIRoot::UpdateMask(UIPanel* maskPanel, UIPanel* transparentMaskPanel) {
    // A null panel is passed on deliberately: InitPanel then hides the mask.
    if (UIMask* mask = m_Mask.Get()) mask->InitPanel(maskPanel);
    if (UIMask* mask = m_TransparentMask.Get()) mask->InitPanel(transparentMaskPanel);
}

// The root outlives scene changes, so views of the old scene must be cleared here. Follow is the
// lowest type, which makes this every layer but GM.
void UIRoot::OnActiveSceneChanged(engine::Scene*, engine::Scene*) { DestroyAllViews(UICanvasType::Follow); }

engine::Routine UIRoot::ResetRoutine() {
    // Unlike a scene change, a reset also clears the GM layer and passes force as true.
    TopDown(layers(), [](UICanvasLayer& layer) { layer.DestroyAllViews(true); });
    co_return;
}

// The four references are optional; the methods above test them before use.
void UIRoot::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::serialized::Read(data, "m_Optimize", m_Optimize);
    resolver.Read(data, "m_Mask", m_Mask);
    resolver.Read(data, "m_TransparentMask", m_TransparentMask);
    resolver.Read(data, "m_Blocker", m_Blocker);
    resolver.Read(data, "m_VisualBlock", m_VisualBlock);
}

}  // namespace CV::UISystem
