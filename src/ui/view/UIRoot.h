#pragma once
// The persistent root of the view stack: one canvas layer per UICanvasType, the dim and the
// transparent mask, the click blocker and the visual block. Before the canvases render it
// sorts the layers' panels, places the masks and, when optimising, hides what lies behind
// an opaque panel.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/view/UICanvasType.h"

namespace engine {
class Scene;
}
namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class UICanvasLayer;
class UIMask;
class UIPanel;
class UIView;
class EmptyGraphic;

class UIRoot final : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UIRoot")
    static constexpr const char* kSortingOrderChanged = "ON_UIPANEL_SORTING_ORDER_CHANGED";

    void ShowView(UIView* view);
    void HideView(UIView* view);
    void HideMask(UIView* view);
    UIView* FindView(const std::string& viewName);
    const std::vector<engine::ObjRef<UIView>>* GetAllViews(UICanvasType canvasType);
    void StoreAllViews();
    void RestoreAllViews();
    void ShowAllViews();
    void HideAllViews();
    void SetInteractable(bool isInteract);
    void DestroyAllViews(UICanvasType type);
    void HideAllLayer();
    void ShowAllLayer();
    void HideCanvasLayer(UICanvasType canvasType);
    void SetCanvasLayerHide(UICanvasType canvasType);
    void SetCanvasLayerShow(UICanvasType canvasType);
    void SetVisualBlock(bool isBlock);
    void BlockClick(bool isBlock);
    bool IsMaskOpened();
    UICanvasLayer* GetCanvasLayer(UICanvasType canvasType);

    // The sorting pass: runs when a layer other than Follow is dirty.
    void OnWillRenderCanvases();
    void UpdateOrder(bool isNeedUpdateMask);
    void UpdateMask(UIPanel* maskPanel, UIPanel* transparentMaskPanel);
    // Collects the layers below the root, sorted by type; a second layer of a type is destroyed.
    void InitCanvasLayers();
    const std::vector<engine::ObjRef<UICanvasLayer>>& layers();

    // Authored settings.
    bool m_Optimize = false;
    engine::ObjRef<UIMask> m_Mask;
    engine::ObjRef<UIMask> m_TransparentMask;
    engine::ObjRef<EmptyGraphic> m_Blocker;
    engine::ObjRef<engine::ui::Image> m_VisualBlock;

    static bool s_LayerComparison(const UICanvasLayer* a, const UICanvasLayer* b);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    UICanvasLayer& LayerFor(UICanvasType type);
    void EnsureLayers();
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
    engine::Routine ResetRoutine();
    void UpdateWorldCamera(bool worldVisible);

    engine::ObjRef<engine::ui::Canvas> m_Canvas;
    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
    std::vector<engine::ObjRef<UICanvasLayer>> m_Layers;
    std::map<UICanvasType, engine::ObjRef<UICanvasLayer>> m_CanvasLayers;
    bool m_LayersReady = false;
};

}  // namespace CV::UISystem
