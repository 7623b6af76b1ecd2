/*
 * Runs a panel's life: showing it with its open clip, hiding it, and closing it through a routine
 * that plays the close clip before the base class takes over. Destroy is the way into a close,
 * whether from Release or from a mask click, and ends in UIView::Destroy either directly or
 * through CloseRoutine. m_Closing turns away further requests while that routine runs. Show and
 * hide notices go to Lua with the panel as argument.
 */
#include "ui/view/UIPanel.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "lua/LuaSystem.h"
#include "ui/view/UIManager.h"

namespace CV::UISystem {

engine::Animation* UIPanel::animation() {
    if (!m_Animation) m_Animation = GetComponent<engine::Animation>();
    return m_Animation.Get();
}

engine::ui::Canvas* UIPanel::canvas() {
    if (!m_Canvas) {
        engine::ui::Canvas* c = GetComponent<engine::ui::Canvas>();
        // The sorting order lives on the panel's own canvas.
        if (!c && gameObject() && !gameObject()->IsDestroying()) c = gameObject()->AddComponent<engine::ui::Canvas>();
        m_Canvas = c;
    }
    return m_Canvas.Get();
}

int UIPanel::SortingOrder() {
    engine::ui::Canvas* c = canvas();
    return c ? c->sortingOrder() : 0;
}

void UIPanel::set_SortingOrder(int order) {
    engine::ui::Canvas* c = canvas();
    if (!c) return;
    c->set_overrideSorting(true);
    c->set_sortingOrder(order);
}

engine::AnimationClip* UIPanel::ClipNamed(const char* name, const engine::ObjRef<engine::AnimationClip>& fallback) {
    engine::Animation* anim = animation();
    // Without an Animation component nothing could play the fallback, so it is not offered.
    if (!anim) return nullptr;
    if (engine::AnimationClip* clip = anim->GetClip(name)) return clip;
    return fallback.Get();
}

bool UIPanel::AnyClipPlaying() {
    engine::Animation* anim = animation();
    // A disabled component may still report a clip while not advancing it; counting that as
    // playing could keep CloseRoutine waiting without end.
    return anim && anim->isActiveAndEnabled() && anim->isPlaying();
}

void UIPanel::CutOpenClip() {
    engine::Animation* anim = animation();
    if (!anim || !anim->IsPlaying(kOpenClip)) return;
    if (engine::AnimationState* state = anim->GetState(kOpenClip)) {
        // Stopping alone would leave the panel in a half-open pose. A 0.3 s clip cut at 0.1 s is
        // moved to 0.3 s and sampled, then stopped.
        state->set_time(state->length());
        anim->Sample();
    }
    anim->Stop();
}

void UIPanel::Show(bool withoutAnim) {
    // A panel already visible does not replay its open clip.
    if (IsVisible()) return;
    UIView::Show(withoutAnim);
    engine::Animation* anim = animation();
    if (withoutAnim || !anim) return;
    engine::AnimationClip* clip = ClipNamed(kOpenClip, m_OpenAnimClip);
    if (!clip) return;
    // Registered under the fixed name because Play, CutOpenClip and later lookups all go by
    // "Open", whatever the authored clip is called.
    anim->AddClip(clip, kOpenClip);
    anim->Play(kOpenClip, engine::PlayMode::StopAll);
    anim->Sample();
}

void UIPanel::Hide(bool withoutAnim) {
    if (!IsVisible()) return;
    CutOpenClip();
    UIView::Hide(withoutAnim);
}

void UIPanel::OnShow() { Lua::LuaManager::DispatchMessage(kOnShowMessage, this); }

void UIPanel::OnHide() { Lua::LuaManager::DispatchMessage(kOnHideMessage, this); }

void UIPanel::Destroy() {
    if (m_Closing) return;  // a close is under way; it ends in the release
    engine::Animation* anim = animation();
    engine::AnimationClip* clip = (anim && !m_IsSkipAnim) ? ClipNamed(kCloseClip, m_CloseAnimClip) : nullptr;
    // The skip request holds for one close only; a reused panel plays its close clip again.
    m_IsSkipAnim = false;
    // HideMask throws while no root is registered, hence the guard: the close has to go on.
    if (m_BeginHideMaskWhenClose) engine::Guarded([&] { UIManager::HideMask(this); });
    if (!clip) {
        UIView::Destroy();
        return;
    }
    anim->AddClip(clip, kCloseClip);
    // Set before the routine starts, because the routine clears it at its end; set afterwards, it
    // would stay on if the routine finished at once.
    m_Closing = true;
    StartCoroutine(CloseRoutine());
}

engine::Routine UIPanel::CloseRoutine() {
    // A panel that is already hidden skips the clip and goes straight to its release.
    if (IsVisible()) {
        // A release during the open clip is kept: the clip jumps to its end and the close plays.
        CutOpenClip();
        if (engine::Animation* anim = animation()) {
            anim->Play(kCloseClip, engine::PlayMode::StopAll);
            while (AnyClipPlaying()) co_await engine::NextFrame{};
        }
    }
    Hide(false);
    // Cleared before the release, so an instance handed back for reuse does not refuse its next
    // close.
    m_Closing = false;
    UIView::Destroy();
}

void UIPanel::OnPanelMaskClick() {
    if (AnyClipPlaying()) return;
    // By default a mask click closes the panel. With m_MaskEvent set, only the listeners run and
    // closing is up to them.
    if (!m_MaskEvent) {
        Destroy();
        return;
    }
    engine::Guarded([&] { m_OnMaskClick.Invoke(); });
}

void UIPanel::OnActive() {
    // A reused instance starts without a close left over from before.
    m_Closing = false;
}

void UIPanel::OnDisable() {
    // Routines end with the object's activity; a close cut short must not block the next one.
    m_Closing = false;
}

// Listeners are not part of the data read here; a panel with m_MaskEvent gets them through
// OnMaskClick().
void UIPanel::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    UIView::Deserialize(data, resolver);
    Read(data, "m_CanvasType", m_CanvasType);
    Read(data, "m_Transparent", m_Transparent);
    Read(data, "m_MaskType", m_MaskType);
    Read(data, "m_Order", m_Order);
    Read(data, "m_MaskEvent", m_MaskEvent);
    Read(data, "m_BeginHideMaskWhenClose", m_BeginHideMaskWhenClose);
    resolver.Read(data, "m_Animation", m_Animation);
    resolver.Read(data, "m_OpenAnimClip", m_OpenAnimClip);
    resolver.Read(data, "m_CloseAnimClip", m_CloseAnimClip);
}

}  // namespace CV::UISystem
