#include "ui/wrap/UIWrapItem.h"

#include "engine/core/GameObject.h"

namespace CV {

engine::ui::RectTransform* UIWrapItem<>::rectTransform() const {
    if (!m_Rect) m_Rect = engine::ObjRef<engine::ui::RectTransform>(UIBehaviour::rectTransform());
    return m_Rect.Get();
}

engine::ui::CanvasGroup* UIWrapItem<>::canvasGroup() const {
    if (!m_CanvasGroup) m_CanvasGroup = engine::ObjRef<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
    return m_CanvasGroup.Get();
}

void UIWrapItem<>::Show() {
    if (engine::ui::CanvasGroup* group = canvasGroup()) {
        group->set_alpha(1);
        group->set_interactable(true);
        group->set_blocksRaycasts(true);
    }
}

void UIWrapItem<>::Hide() {
    if (engine::ui::CanvasGroup* group = canvasGroup()) {
        group->set_alpha(0);
        group->set_interactable(false);
        group->set_blocksRaycasts(false);
    }
}

}  // namespace CV
