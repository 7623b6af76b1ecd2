/*
 * Keeps an ordered list of open views, the last being the topmost, and a second list of views set
 * aside for later. Changes to the open list or the base order only mark the layer dirty; the next
 * OnWillRenderCanvases assigns the sorting orders and finds the foremost masked panels. View hooks
 * can change the lists during a loop, so the loops that call views walk a snapshot and check that
 * each view is still listed.
 */
#include "ui/view/UICanvasLayer.h"

#include <algorithm>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "ui/view/SortingOrder.h"
#include "ui/view/UIPanel.h"
#include "ui/view/UIView.h"

namespace CV::UISystem {

namespace {

using ViewList = UICanvasLayer::ViewList;

// A null view is never found, even if the list holds dead references.
bool Has(const ViewList& list, const UIView* view) {
    return view && std::any_of(list.begin(), list.end(), [view](const auto& ref) { return ref.Get() == view; });
}

void Erase(ViewList& list, const UIView* view) {
    std::erase_if(list, [view](const auto& ref) { return ref.Get() == view; });
}

}  // namespace

void UICanvasLayer::set_BaseOrder(int order) {
    if (m_BaseOrder == order) return;
    m_BaseOrder = order;
    m_Dirty = true;
}

UIPanel* UICanvasLayer::FrontedMaskPanel() const { return m_FrontedMaskPanel.Get(); }
UIPanel* UICanvasLayer::FrontedTransparentMaskPanel() const { return m_FrontedTransparentMaskPanel.Get(); }

// Adds the group on first need, but not to an object being destroyed, so callers must handle null.
engine::ui::CanvasGroup* UICanvasLayer::canvasGroup() {
    if (!m_CanvasGroup) {
        engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
        if (!group && gameObject() && !gameObject()->IsDestroying()) group = gameObject()->AddComponent<engine::ui::CanvasGroup>();
        m_CanvasGroup = group;
    }
    return m_CanvasGroup.Get();
}

bool UICanvasLayer::Contains(const UIView* view) const { return Has(m_Views, view); }

void UICanvasLayer::ShowView(UIView* view) {
    if (!view) return;
    view->transform()->SetParent(transform(), false);
    // Opening an open view again moves it to the top instead of listing it twice.
    Erase(m_Views, view);
    m_Views.emplace_back(view);
    view->Show(false);
    m_Dirty = true;
}

// The view leaves both lists before its Hide runs, so hooks no longer find it in this layer.
void UICanvasLayer::HideView(UIView* view) {
    if (!view) return;
    Erase(m_Views, view);
    Erase(m_StoredViews, view);
    view->Hide(false);
    m_Dirty = true;
}

// Goes from the topmost view down. Without force only views that close automatically are
// destroyed; entries are not erased here.
void UICanvasLayer::DestroyAllViews(bool force) {
    ViewList snapshot = m_Views;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        UIView* view = it->Get();
        // A view that left meanwhile (closed by an earlier one's hooks) is not touched again.
        if (!view || !Has(m_Views, view)) continue;
        if (force || view->autoClose()) view->Destroy();
    }
}

void UICanvasLayer::HideAllViews() {
    ViewList snapshot = m_Views;
    for (const auto& ref : snapshot)
        if (UIView* view = ref.Get(); view && Has(m_Views, view)) view->Hide(true);
}

void UICanvasLayer::ShowAllViews() {
    ViewList snapshot = m_Views;
    for (const auto& ref : snapshot)
        if (UIView* view = ref.Get(); view && Has(m_Views, view)) view->Show(true);
}

void UICanvasLayer::HideLayer() {
    if (auto* group = canvasGroup()) {
        group->set_alpha(0);
        group->set_interactable(false);
        group->set_blocksRaycasts(false);
    }
}

void UICanvasLayer::ShowLayer() {
    if (auto* group = canvasGroup()) {
        group->set_alpha(1);
        group->set_interactable(true);
        group->set_blocksRaycasts(true);
    }
}

// Alpha stays as it is, so the layer can remain visible while it ignores input.
void UICanvasLayer::SetInteractable(bool isInteract) {
    if (auto* group = canvasGroup()) {
        group->set_interactable(isInteract);
        group->set_blocksRaycasts(isInteract);
    }
}

// Matches any part of the object's name and returns the lowest match in the list: "Shop" also
// finds "ShopDetail".
UIView* UICanvasLayer::FindView(const std::string& viewName) const {
    for (const auto& ref : m_Views) {
        UIView* view = ref.Get();
        if (view && view->gameObject() && view->gameObject()->name().find(viewName) != std::string::npos) return view;
    }
    return nullptr;
}

void UICanvasLayer::ClearStoredViews() {
    ViewList snapshot = m_StoredViews;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (UIView* view = it->Get(); view && Has(m_StoredViews, view)) view->Destroy();
    m_StoredViews.clear();
}

// Destroys the previously stored views first, so only one set is held at a time. The open list is
// emptied before any view is hidden, and dead references are left behind.
void UICanvasLayer::StoreAllViews() {
    ClearStoredViews();
    ViewList moved;
    moved.swap(m_Views);
    for (auto& ref : moved)
        if (ref) m_StoredViews.push_back(ref);
    ViewList snapshot = m_StoredViews;
    for (const auto& ref : snapshot)
        if (UIView* view = ref.Get(); view && Has(m_StoredViews, view)) view->Hide(true);
    m_Dirty = true;
}

// The views are shown while still in the stored list, because that list is what tells whether a
// hook has removed one.
void UICanvasLayer::RestoreAllViews() {
    ViewList snapshot = m_StoredViews;
    for (const auto& ref : snapshot)
        if (UIView* view = ref.Get(); view && Has(m_StoredViews, view)) view->Show(true);
    // Restored views go above those opened since the store.
    for (const auto& ref : m_StoredViews)
        if (UIView* view = ref.Get(); view && !Has(m_Views, view)) m_Views.push_back(ref);
    m_StoredViews.clear();
    m_Dirty = true;
}

// Walks down from the top, showing views until it meets an opaque panel, and hides the views below
// it. For opaque A, opaque B, transparent C, it shows C and B, hides A and returns 1. With no
// opaque panel all are shown and the answer is -1.
int UICanvasLayer::HideBehindOpaquePanel() {
    ViewList snapshot = m_Views;
    int result = -1;
    engine::ObjRef<UIView> opaque;
    for (int i = static_cast<int>(snapshot.size()) - 1; i >= 0; --i) {
        UIView* view = snapshot[static_cast<std::size_t>(i)].Get();
        if (!view || !Has(m_Views, view)) continue;
        if (i > result) {
            view->Show(true);
            auto* panel = dynamic_cast<UIPanel*>(view);
            if (panel && !panel->m_Transparent) {
                result = i;
                opaque = snapshot[static_cast<std::size_t>(i)];
            }
        } else {
            view->Hide(true);
        }
    }
    if (!opaque) return -1;
    // The hooks may have changed the list: answer the panel's index as it stands now.
    auto it = std::find(m_Views.begin(), m_Views.end(), opaque);
    return it == m_Views.end() ? -1 : static_cast<int>(it - m_Views.begin());
}

// Turns a rank into a sorting order in steps of 2, starting 2 above the base: with base 100, rank
// 0 gives 102 and rank 3 gives 108. Negative ranks count as 0. The highest offset is remembered
// for CurrentOrder.
int UICanvasLayer::GetPanelOrder(int order) {
    // Authored ranks are bounded so that base plus offset stays an int.
    const int offset = static_cast<int>(std::min<long long>(static_cast<long long>(std::max(order, 0)) * 2 + 2, 1 << 29));
    m_CachedOrder = std::max(m_CachedOrder, offset);
    // A base raised to the top of the range stays there, as the raise itself does.
    return AddOrders(m_BaseOrder, offset);
}

int UICanvasLayer::CurrentOrder() const { return AddOrders(m_BaseOrder, m_CachedOrder); }

void UICanvasLayer::ResetCache() {
    m_CachedOrder = 0;
    m_FrontedMaskPanel.Reset();
    m_FrontedTransparentMaskPanel.Reset();
}

// Renumbers the visible panels from start upwards and returns the highest order used. A negative
// start, such as the -1 from HideBehindOpaquePanel, means the whole list.
int UICanvasLayer::OnWillRenderCanvases(int start) {
    if (!m_Dirty) return CurrentOrder();
    // Cleared before the work, so a change made during the pass marks the layer for another one.
    m_Dirty = false;
    ResetCache();
    int counter = 0;
    ViewList snapshot = m_Views;
    for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < snapshot.size(); ++i) {
        auto* panel = dynamic_cast<UIPanel*>(snapshot[i].Get());
        if (!panel || !panel->IsVisible() || !Has(m_Views, panel)) continue;
        // Fixed layers use each panel's own rank; other layers number visible panels by list
        // position, so hidden ones leave no gap.
        const int k = m_CanvasType == UICanvasType::Fixed ? panel->m_Order : counter;
        panel->set_SortingOrder(GetPanelOrder(k));
        // Later panels overwrite earlier ones, which leaves the one nearest the end of the list
        // for each kind of mask.
        if (panel->m_Transparent) {
            if (panel->m_MaskType == UIMaskType::Default || panel->m_MaskType == UIMaskType::Blur)
                m_FrontedMaskPanel = panel;
            else if (panel->m_MaskType == UIMaskType::Transparency)
                m_FrontedTransparentMaskPanel = panel;
        }
        ++counter;
    }
    return CurrentOrder();
}

// Also drops views that still exist but are being destroyed. A removal from either list marks the
// layer dirty, so the orders and mask panels are worked out again.
void UICanvasLayer::DropDeadViews() {
    auto dead = [](const engine::ObjRef<UIView>& ref) {
        UIView* view = ref.Get();
        return !view || view->IsDestroying();
    };
    if (std::erase_if(m_Views, dead) > 0) m_Dirty = true;
    if (std::erase_if(m_StoredViews, dead) > 0) m_Dirty = true;
}

void UICanvasLayer::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    Read(data, "m_CanvasType", m_CanvasType);
    Read(data, "m_BaseOrder", m_BaseOrder);
}

}  // namespace CV::UISystem
