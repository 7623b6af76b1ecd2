#pragma once
// One canvas layer under the root: its open views bottom to top, the views put aside by a
// store, a base sorting order and the panel pass that gives its visible panels their orders.
// The lists hold weak references; a view destroyed elsewhere drops out of them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/view/UICanvasType.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class UIView;
class UIPanel;

class UICanvasLayer final : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UICanvasLayer")
    using ViewList = std::vector<engine::ObjRef<UIView>>;

    UICanvasType CanvasType() const { return m_CanvasType; }
    void set_CanvasType(UICanvasType type) { m_CanvasType = type; }
    int BaseOrder() const { return m_BaseOrder; }
    void set_BaseOrder(int order);
    int CurrentOrder() const;
    bool dirty() const { return m_Dirty; }
    void SetDirty() { m_Dirty = true; }
    UIPanel* FrontedMaskPanel() const;
    UIPanel* FrontedTransparentMaskPanel() const;

    void ShowView(UIView* view);
    void HideView(UIView* view);
    void DestroyAllViews(bool force);
    void HideAllViews();
    void ShowAllViews();
    void HideLayer();
    void ShowLayer();
    void SetInteractable(bool isInteract);
    UIView* FindView(const std::string& viewName) const;
    // The live list of open views, bottom to top.
    const ViewList& GetAllViews() const { return m_Views; }
    const ViewList& GetStoredViews() const { return m_StoredViews; }
    bool Contains(const UIView* view) const;

    void StoreAllViews();
    void RestoreAllViews();
    void ClearStoredViews();

    // Shows the views from the topmost opaque panel up and hides those below it; the index of
    // that panel in the view list, or -1 when there is none.
    int HideBehindOpaquePanel();
    // The panel pass: gives the visible panels from index `start` on their orders; the
    // layer's top order.
    int OnWillRenderCanvases(int start);
    int GetPanelOrder(int order);
    void ResetCache();
    // Forgets views that were destroyed elsewhere; the layer is dirty when any went.
    void DropDeadViews();

    engine::ui::CanvasGroup* canvasGroup();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    UICanvasType m_CanvasType = UICanvasType::Auto;
    int m_BaseOrder = 0;
    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
    ViewList m_Views;
    ViewList m_StoredViews;
    bool m_Dirty = false;
    int m_CachedOrder = 0;
    engine::ObjRef<UIPanel> m_FrontedMaskPanel;
    engine::ObjRef<UIPanel> m_FrontedTransparentMaskPanel;
};

}  // namespace CV::UISystem
