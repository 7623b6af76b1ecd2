#pragma once
// A view with its own canvas: a layer type, a sorting order given by the layer, a mask
// behind it when it is transparent, and "Open" and "Close" clips.
#include "engine/core/Routine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Canvas.h"
#include "luabind/binding/IReleaseProvider.h"
#include "ui/view/UIView.h"

namespace CV::UISystem {

class UIPanel final : public UIView, public CV::Addressable::IReleaseProvider {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UIPanel")
    static constexpr const char* kOnShowMessage = "ON_UI_PANEL_SHOW";
    static constexpr const char* kOnHideMessage = "ON_UI_PANEL_HIDE";
    static constexpr const char* kOpenClip = "Open";
    static constexpr const char* kCloseClip = "Close";

    UICanvasType CanvasType() const override { return m_CanvasType; }
    void Show(bool withoutAnim) override;
    void Hide(bool withoutAnim) override;
    void OnShow() override;
    void OnHide() override;
    // Plays the close clip when there is one, then hides and goes back to the pool.
    void Destroy() override;
    void Release() override { Destroy(); }
    // A click on the mask that serves this panel.
    void OnPanelMaskClick();

    int SortingOrder();
    void set_SortingOrder(int order);
    bool IsSkipAnim() const { return m_IsSkipAnim; }
    void set_IsSkipAnim(bool value) { m_IsSkipAnim = value; }
    engine::Event<>& OnMaskClick() { return m_OnMaskClick; }
    bool IsClosing() const { return m_Closing; }

    // Authored settings.
    UICanvasType m_CanvasType = UICanvasType::Auto;
    bool m_Transparent = true;
    UIMaskType m_MaskType = UIMaskType::Default;
    int m_Order = 0;
    bool m_MaskEvent = false;
    bool m_BeginHideMaskWhenClose = false;
    engine::ObjRef<engine::Animation> m_Animation;
    engine::ObjRef<engine::AnimationClip> m_OpenAnimClip;
    engine::ObjRef<engine::AnimationClip> m_CloseAnimClip;
    engine::Event<> m_OnMaskClick;

    engine::Animation* animation();
    engine::ui::Canvas* canvas();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnActive() override;
    void OnDisable() override;

private:
    engine::Routine CloseRoutine();
    engine::AnimationClip* ClipNamed(const char* name, const engine::ObjRef<engine::AnimationClip>& fallback);
    // Jumps a playing "Open" clip to its end pose and stops it.
    void CutOpenClip();
    bool AnyClipPlaying();

    engine::ObjRef<engine::ui::Canvas> m_Canvas;
    bool m_IsSkipAnim = false;
    bool m_Closing = false;
};

}  // namespace CV::UISystem
