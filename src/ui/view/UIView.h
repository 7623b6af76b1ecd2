#pragma once
// A screen on a canvas layer. The pool's activation opens it through UIManager (the object
// stays active); showing and hiding switch its canvas group and tell Lua.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "startup/pool/PooledInstanceBehaviour.h"
#include "ui/view/UICanvasType.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class UIView : public Corvane::Addressable::PooledInstanceBehaviour {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UIView")
    static constexpr const char* kOnShowMessage = "ON_UI_VIEW_SHOW";
    static constexpr const char* kOnHideMessage = "ON_UI_VIEW_HIDE";

    int priority() const override { return 100; }
    void OnActiveChanged(bool active) override;

    virtual UICanvasType CanvasType() const { return UICanvasType::Follow; }
    virtual void Show(bool withoutAnim);
    virtual void Hide(bool withoutAnim);
    virtual void OnShow();
    virtual void OnHide();
    // Closes the view: its instance goes back to its pool.
    virtual void Destroy();

    bool IsVisible() const { return m_IsVisible; }
    bool autoClose() const { return m_AutoClose; }
    void set_autoClose(bool value) { m_AutoClose = value; }
    engine::Event<bool>& OnVisibleChanged() { return m_OnVisibleChanged; }
    engine::ui::CanvasGroup* canvasGroup();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    // Authored: bulk closing closes the view only when set.
    bool m_AutoClose = true;
    engine::Event<bool> m_OnVisibleChanged;

protected:
    void Awake() override;

private:
    void SetFitterEnabled(bool enabled);

    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
    bool m_IsVisible = false;
};

}  // namespace CV::UISystem
