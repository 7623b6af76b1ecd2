/*
 * Puts a mask one sorting order under the panel it serves and fills its image with a flat colour
 * or a blurred screen capture. The root calls InitPanel at the end of its order pass; a new panel
 * leads to Show, which prepares the image and then plays the open clip or sets the canvas group
 * directly. Clicks travel the other way, from the mask to the current panel. The mask owns its two
 * capture textures.
 */
#include "ui/view/UIMask.h"

#include <algorithm>
#include <utility>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "ui/view/SortingOrder.h"
#include "ui/common/EndOfFrame.h"
#include "ui/view/UIPanel.h"

namespace CV::UISystem {

// Looked up once and then cached; a missing canvas is added, except on an object being destroyed,
// so callers must accept null.
engine::ui::Canvas* UIMask::canvas() {
    if (!m_Canvas) {
        engine::ui::Canvas* c = GetComponent<engine::ui::Canvas>();
        if (!c && gameObject() && !gameObject()->IsDestroying()) c = gameObject()->AddComponent<engine::ui::Canvas>();
        m_Canvas = c;
    }
    return m_Canvas.Get();
}

engine::ui::CanvasGroup* UIMask::canvasGroup() {
    if (!m_CanvasGroup) {
        engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
        if (!group && gameObject() && !gameObject()->IsDestroying()) group = gameObject()->AddComponent<engine::ui::CanvasGroup>();
        m_CanvasGroup = group;
    }
    return m_CanvasGroup.Get();
}

engine::Animation* UIMask::animation() {
    if (!m_Animation) m_Animation = GetComponent<engine::Animation>();
    return m_Animation.Get();
}

int UIMask::SortingOrder() {
    engine::ui::Canvas* c = canvas();
    return c ? c->sortingOrder() : 0;
}

void UIMask::set_SortingOrder(int order) {
    engine::ui::Canvas* c = canvas();
    if (!c) return;
    // The override goes on with the order so that the canvas sorts by its own number and not by
    // its parent's.
    c->set_overrideSorting(true);
    c->set_sortingOrder(order);
}

UIPanel* UIMask::Panel() const { return m_Panel.Get(); }
UIPanel* UIMask::LastPanel() const { return m_LastPanel.Get(); }

void UIMask::set_Panel(UIPanel* panel) {
    // Setting the same panel again must not touch m_LastPanel, or the panel would become its own
    // predecessor and InitTexture could no longer tell what was shown before.
    if (m_Panel.Get() == panel) return;
    m_LastPanel = m_Panel;
    m_Panel = panel;
}

void UIMask::InitPanel(UIPanel* panel) {
    if (panel) {
        // Done even for a panel already served, because an order pass may have moved it: a panel
        // now at 20 puts the mask at 19.
        set_SortingOrder(AddOrders(panel->SortingOrder(), -1));
    } else {
        m_IsOpening = false;
        HideForce();
    }
    if (m_Panel.Get() == panel) return;
    set_Panel(panel);
    if (panel) Show();
}

void UIMask::Show() {
    InitTexture();
    engine::Animation* anim = animation();
    engine::AnimationClip* clip = nullptr;
    // The component's own "Open" clip wins over the authored one; with neither, the mask appears
    // at once.
    if (anim) clip = anim->GetClip(kOpenClip) ? anim->GetClip(kOpenClip) : m_OpenAnimClip.Get();
    if (!anim || !clip) {
        ShowForce();
        return;
    }
    // The flag outlives the clip and is cleared when the mask is hidden for good, so passing
    // straight from one panel to another updates the image without replaying the fade.
    if (m_IsOpening) return;
    m_IsOpening = true;
    anim->AddClip(clip, kOpenClip);
    engine::Debug::Log("debugGuide UIMASK open");
    anim->Play(kOpenClip, engine::PlayMode::StopAll);
    // Applies the clip's first pose now, so the mask is not drawn for a frame in its old state.
    anim->Sample();
}

void UIMask::StopAnimation() {
    engine::Animation* anim = animation();
    if (anim && anim->isPlaying()) anim->Stop();
}

void UIMask::ShowForce() {
    StopAnimation();
    if (auto* group = canvasGroup()) {
        group->set_alpha(1);
        group->set_interactable(true);
        group->set_blocksRaycasts(true);
    }
}

void UIMask::HideForce() {
    StopAnimation();
    if (auto* group = canvasGroup()) {
        group->set_alpha(0);
        group->set_interactable(false);
        group->set_blocksRaycasts(false);
    }
}

void UIMask::Hide() {
    m_IsOpening = false;
    HideForce();
}

void UIMask::InitTexture() {
    UIPanel* panel = m_Panel.Get();
    engine::ui::RawImage* image = rawImage();
    if (!panel || !image) return;
    if (panel->m_MaskType != UIMaskType::Blur) {
        image->set_texture(nullptr);
        image->set_color(m_InitColor);
        return;
    }
    UIPanel* last = m_LastPanel.Get();
    // A blurred panel straight above another keeps the capture already shown.
    if (last && last != panel && last->m_MaskType == UIMaskType::Blur) return;
    // The capture comes only at the end of the frame; until then the image is kept clear so that
    // the old texture neither shows nor gets into the capture.
    image->set_color(engine::Color(0, 0, 0, 0));
    StartCoroutine(CaptureTexture());
}

void UIMask::InitCaptureTexture(engine::ObjRef<RenderTexture>& texture) {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (RenderTexture* current = texture.Get(); current && current->width() == width && current->height() == height) return;
    // After a resize from 1920x1080 to 1280x720, the old texture is destroyed at once, before the
    // new one is made, so that both are not held together.
    if (RenderTexture* old = texture.Get()) engine::Object::DestroyImmediate(old);
    auto* created = engine::Object::Create<RenderTexture>(width, height, 0);
    created->set_transient(true);
    texture = created;
}

engine::Routine UIMask::CaptureTexture() {
    engine::ObjRef<UIMask> self(this);
    // The work runs later, when the mask may be gone, so it keeps an ObjRef and looks the mask up
    // again.
    engine::Routine step = EndOfFrame::Run([self] {
        UIMask* mask = self.Get();
        if (!mask) return;
        mask->InitCaptureTexture(mask->m_CaptureTextureA);
        mask->InitCaptureTexture(mask->m_CaptureTextureB);
        RenderCommands::CaptureScreenshotIntoRenderTexture(mask->m_CaptureTextureA.Get());
        const engine::ui::Material* material = mask->m_BlitMaterial.Get();
        if (!material) engine::Debug::LogWarning("UIMask: no blur material; the capture is shown unblurred.");
        // Clamped here as well as on load, since the field is public and code can change it in
        // between.
        const int iterations = std::clamp(mask->m_BlurIterations, 1, 10);
        for (int i = 0; material && i < iterations; ++i) {
            // The first blit uses pass 0 and the later ones pass 1, so three iterations run 0, 1,
            // 1. The swap after each blit puts the newest result back in m_CaptureTextureA, which
            // is why that one is shown whatever the count.
            RenderCommands::Blit(mask->m_CaptureTextureA.Get(), mask->m_CaptureTextureB.Get(), material, i == 0 ? 0 : 1);
            std::swap(mask->m_CaptureTextureA, mask->m_CaptureTextureB);
        }
        if (engine::ui::RawImage* image = mask->rawImage()) {
            image->set_texture(mask->m_CaptureTextureA.Get());
            image->set_color(mask->m_BlurColor);
        }
    });
    co_await step;
}

void UIMask::OnMaskClick() {
    if (!m_IsInteractable) return;
    engine::Debug::Log("OnMaskClick1");
    engine::Animation* anim = animation();
    // Clicks are dropped while the fade plays, so a quick second tap does not close a panel that
    // is just opening.
    if (anim && anim->isActiveAndEnabled() && anim->isPlaying()) return;
    engine::Debug::Log("OnMaskClick2");
    if (UIPanel* panel = m_Panel.Get()) panel->OnPanelMaskClick();
}

void UIMask::OnDestroy() {
    // The image only borrows these textures; the mask made them and has to release them.
    if (RenderTexture* a = m_CaptureTextureA.Get()) engine::Object::Destroy(a);
    if (RenderTexture* b = m_CaptureTextureB.Get()) engine::Object::Destroy(b);
}

void UIMask::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "m_InitColor", m_InitColor);
    Read(data, "m_BlurColor", m_BlurColor);
    if (Read(data, "m_BlurIterations", m_BlurIterations)) m_BlurIterations = std::clamp(m_BlurIterations, 1, 10);
    resolver.Read(data, "m_OpenAnimClip", m_OpenAnimClip);
    resolver.Read(data, "m_BlitMaterial", m_BlitMaterial);
}

}  // namespace CV::UISystem
