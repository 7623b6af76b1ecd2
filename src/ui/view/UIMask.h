#pragma once
// A full-screen mask under the root that sits one order below the panel it serves: dimmed
// with a colour, or over a blurred capture of the screen for Blur panels. A click on it goes
// to that panel.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Math.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "ui/view/RenderTexture.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::UISystem {

class UIPanel;

class UIMask final : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    ENGINE_TYPE_NAME("CV.UISystem.UIMask")
    static constexpr const char* kOpenClip = "Open";

    // Serves `panel` (or none): placed one order below it, shown when it is a new one.
    void InitPanel(UIPanel* panel);
    void Show();
    void ShowForce();
    void Hide();
    void HideForce();
    void StopAnimation();
    void InitTexture();
    engine::Routine CaptureTexture();
    // Keeps a texture of the screen's size, making a new one when there is none or the size changed.
    void InitCaptureTexture(engine::ObjRef<RenderTexture>& texture);
    void SetInteractable(bool value) { m_IsInteractable = value; }
    bool IsInteractable() const { return m_IsInteractable; }
    // The mask object's click.
    void OnMaskClick();
    void OnPointerClick(engine::ui::PointerEventData&) override { OnMaskClick(); }

    int SortingOrder();
    void set_SortingOrder(int order);
    UIPanel* Panel() const;
    void set_Panel(UIPanel* panel);
    UIPanel* LastPanel() const;
    bool IsOpening() const { return m_IsOpening; }
    void ClearOpening() { m_IsOpening = false; }
    RenderTexture* captureTexture() const { return m_CaptureTextureA.Get(); }

    engine::ui::CanvasGroup* canvasGroup();
    engine::Animation* animation();
    engine::ui::RawImage* rawImage() const { return GetComponent<engine::ui::RawImage>(); }

    // Authored settings.
    engine::ObjRef<engine::AnimationClip> m_OpenAnimClip;
    engine::Color m_InitColor{0, 0, 0, 0.8f};
    engine::ObjRef<engine::ui::Material> m_BlitMaterial;
    engine::Color m_BlurColor{0.8f, 0.8f, 0.8f, 1};
    int m_BlurIterations = 10;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnDestroy() override;

private:
    engine::ui::Canvas* canvas();

    engine::ObjRef<engine::ui::Canvas> m_Canvas;
    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
    engine::ObjRef<engine::Animation> m_Animation;
    bool m_IsOpening = false;
    bool m_IsInteractable = true;
    engine::ObjRef<UIPanel> m_Panel;
    engine::ObjRef<UIPanel> m_LastPanel;
    engine::ObjRef<RenderTexture> m_CaptureTextureA;
    engine::ObjRef<RenderTexture> m_CaptureTextureB;
};

}  // namespace CV::UISystem
