/*
 * Caches an item's rect and canvas group on first use and turns Show and Hide into a canvas group
 * change. With no DeferGroupChanges alive the change is made at once; otherwise the item queues
 * itself in s_Pending, and the last scope to end applies the final m_Visible.
 */
#include "ui/wrap/UIWrapItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace CV {

engine::ui::RectTransform* UIWrapItem<>::rectTransform() const {
    if (engine::ui::RectTransform* rect = m_Rect.Get()) return rect;
    engine::ui::RectTransform* rect = UIBehaviour::rectTransform();
    m_Rect = engine::ObjRef<engine::ui::RectTransform>(rect);
    return rect;
}

engine::ui::CanvasGroup* UIWrapItem<>::canvasGroup() const {
    if (engine::ui::CanvasGroup* group = m_CanvasGroup.Get()) return group;
    engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
    m_CanvasGroup = engine::ObjRef<engine::ui::CanvasGroup>(group);
    return group;
}

UIWrapItem<>::~UIWrapItem() {
    // The slot is nulled, not erased, so the index loop in ~DeferGroupChanges keeps its place if
    // an item dies while it runs.
    if (m_Pending) std::replace(s_Pending.begin(), s_Pending.end(), this, static_cast<UIWrapItem<>*>(nullptr));
}

void UIWrapItem<>::Show() { SetVisible(true); }
void UIWrapItem<>::Hide() { SetVisible(false); }

void UIWrapItem<>::SetVisible(bool visible) {
    m_Visible = visible;
    if (s_DeferDepth == 0) {
        ApplyVisible();
        return;
    }
    if (!m_Pending) {
        m_Pending = true;
        s_Pending.push_back(this);
    }
}

void UIWrapItem<>::ApplyVisible() {
    m_Pending = false;
    if (engine::ui::CanvasGroup* group = canvasGroup()) group->SetState(m_Visible ? 1.0f : 0.0f, m_Visible, m_Visible);
}

UIWrapItem<>::DeferGroupChanges::~DeferGroupChanges() {
    // Depth is zero before the loop, so a SetVisible called from it outside a new scope applies at
    // once and clears m_Pending, which makes the loop skip that entry.
    if (--s_DeferDepth > 0) return;
    // Applying may run canvas callbacks; items they defer again join the list.
    for (std::size_t i = 0; i < s_Pending.size(); ++i)
        if (UIWrapItem<>* item = s_Pending[i]; item && item->m_Pending) engine::Guarded([item] { item->ApplyVisible(); });
    s_Pending.clear();
}

}  // namespace CV
