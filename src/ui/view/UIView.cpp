/*
 * Ties pool activation to opening and closing through UIManager, and visibility to the canvas
 * group. Show and Hide change the flag first, then the group, the fitter, the event listeners and
 * last the Lua message, so a call that asks for the current state does nothing. Destroy offers the
 * object to the content system and destroys it here only when that system does not take it.
 */
#include "ui/view/UIView.h"

#include "engine/assets/Serialized.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "lua/LuaSystem.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/view/UIManager.h"

namespace CV::UISystem {

void UIView::Awake() { Hide(false); }

void UIView::OnActiveChanged(bool active) {
    if (active)
        UIManager::OpenView(this);
    else
        UIManager::CloseView(this);
}

engine::ui::CanvasGroup* UIView::canvasGroup() {
    // Looked up again whenever the cached reference is empty. The result can still be null while
    // the object is being destroyed, so callers test it.
    if (!m_CanvasGroup) {
        engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
        // A view needs one; a template without it gets one rather than a view that cannot hide.
        if (!group && gameObject() && !gameObject()->IsDestroying()) group = gameObject()->AddComponent<engine::ui::CanvasGroup>();
        m_CanvasGroup = group;
    }
    return m_CanvasGroup.Get();
}

void UIView::SetFitterEnabled(bool enabled) {
    if (auto* fitter = GetComponent<AspectFullFitter>()) fitter->set_enabled(enabled);
}

void UIView::Show(bool) {
    if (m_IsVisible) return;
    // Set before any listener runs, so a listener that calls Show again returns at the check above
    // instead of recursing.
    m_IsVisible = true;
    if (auto* group = canvasGroup()) {
        group->set_alpha(1);
        group->set_blocksRaycasts(true);
    }
    SetFitterEnabled(true);
    engine::Guarded([&] { m_OnVisibleChanged.Invoke(true); });
    OnShow();
}

void UIView::Hide(bool) {
    if (!m_IsVisible) return;
    m_IsVisible = false;
    if (auto* group = canvasGroup()) {
        group->set_alpha(0);
        group->set_blocksRaycasts(false);
    }
    SetFitterEnabled(false);
    engine::Guarded([&] { m_OnVisibleChanged.Invoke(false); });
    OnHide();
}

void UIView::OnShow() { Lua::LuaManager::DispatchMessage(kOnShowMessage, this); }

void UIView::OnHide() { Lua::LuaManager::DispatchMessage(kOnHideMessage, this); }

void UIView::Destroy() {
    engine::GameObject* go = gameObject();
    if (!go || go->IsDestroying()) return;
    // True ends the work here: neither CloseView nor the destruction below is reached for a
    // content instance.
    if (engine::content::Content::ReleaseInstance(go)) return;
    // Not an instance of the content system: close it and let it go.
    engine::Guarded([&] { UIManager::CloseView(this); });
    engine::Object::Destroy(go);
}

void UIView::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_AutoClose", m_AutoClose);
}

}  // namespace CV::UISystem
