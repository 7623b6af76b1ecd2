/*
 * Declares components that keep plain settings plus references to the objects they drive, and push
 * the settings out when a setter, an engine callback or an event calls for it. References are held
 * as ObjRef and tested before use, because the target may be missing or destroyed. The slider, the
 * press effect and the text-driven sizer act from their own callbacks, whereas the size modifier
 * waits for a caller to hand it a renderer.
 */
#pragma once
// Sprite-renderer bars and sizers, a press effect for touches, and animation hooks.
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Messages.h"
#include "engine/core/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace UIExtension {

// A progress bar: the fill's length is Size x Value, its start edge fixed at Offset - Size/2.
class SpriteSlider : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("UIExtension.SpriteSlider")
    engine::render::SpriteRenderer* Fill() const { return m_Fill.Get(); }
    void set_Fill(engine::render::SpriteRenderer* v);
    float Size() const { return m_Size; }
    void set_Size(float v);
    float Value() const { return m_Value; }
    // Skips the update when the value is approximately unchanged.
    void set_Value(float v) { SetValue(v, false); }
    void SetValue(float value, bool force);
    // Does nothing without a fill; set_Fill calls it again once there is one.
    void UpdateValue();

    // Writing this or m_Offset directly does not redraw the bar; call UpdateValue afterwards.
    bool m_Vertical = false;
    engine::Vector2 m_Offset{0, 0};
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    // Applies what Deserialize stored, since reading the data does not touch the fill.
    void OnEnable() override { UpdateValue(); }

private:
    engine::ObjRef<engine::render::SpriteRenderer> m_Fill;
    // Full length of the bar, reached by the fill at value 1.
    float m_Size = 1.0f;
    float m_Value = 0.0f;
};

// Holds a size and writes it to a renderer on request. Its own renderer is looked up on the same
// object at first use and kept for callers to fetch.
class SpriteRendererSizeModify : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("UIExtension.SpriteRendererSizeModify")
    engine::Vector2 Size() const { return m_Size; }
    // Only stores the size; a renderer takes it at the next OnSizeModify.
    void set_Size(const engine::Vector2& v) { m_Size = v; }
    engine::render::SpriteRenderer* SpriteRenderer();
    void set_SpriteRenderer(engine::render::SpriteRenderer* v) { m_SpriteRenderer = v; }
    void OnSizeModify(engine::render::SpriteRenderer* renderer);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::Vector2 m_Size{0, 0};
    engine::ObjRef<engine::render::SpriteRenderer> m_SpriteRenderer;
};

// Shows its effect where a single pointer goes down, restarting it, and hides it later.
class PointerDownEffect : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("UIExtension.PointerDownEffect")
    engine::ui::RectTransform* EffectRt() const { return m_EffectRt.Get(); }
    void set_EffectRt(engine::ui::RectTransform* v) { m_EffectRt = v; }
    // Seconds from a press until the effect is hidden; a change counts from the next press on.
    float EffectDuration = 1.0f;
    float hideTime() const { return m_HideTime; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Update() override;

private:
    engine::ObjRef<engine::ui::RectTransform> m_EffectRt;
    // Time at which to hide the effect; -1 means nothing is pending.
    float m_HideTime = -1.0f;
};

}  // namespace UIExtension

// Sizes a background sprite around a world text and an optional icon.
class SpriteRendererAutoWidthByText : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("SpriteRendererAutoWidthByText")
    engine::ObjRef<engine::text::TextMesh> text;
    engine::ObjRef<engine::render::SpriteRenderer> spriteRenderer;
    // The paddings are added on both sides, so each counts twice in the background's size.
    float paddingWidth = 0, paddingHidth = 0, maxTextWidth = 0;
    engine::ObjRef<engine::render::SpriteRenderer> iconRenderer;
    // Used only while iconRenderer is set. The width is taken from here and not measured from the
    // icon's sprite.
    float iconWidth = 0, iconInterval = 0;

    // Must stay the same method in Add and Remove, or the subscription would outlive the
    // component.
    void textLayoutCallBack(engine::text::TextMesh* changed);
    static void setLocalOffsetX(engine::Transform* placement, float x);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // True between a successful subscription and its removal, so that disabling without a text
    // removes nothing.
    bool m_Subscribed = false;
};

// Target of clip events: tells the scripts a clip finished.
class AnimEventFunc : public engine::Behaviour, public engine::IMessageReceiver {
public:
    ENGINE_TYPE_NAME("AnimEventFunc")
    void OnAnimComplete();
    // The name must match exactly; false tells the sender that this receiver did not handle the
    // message.
    bool ReceiveMessage(std::string_view name) override {
        if (name != "OnAnimComplete") return false;
        OnAnimComplete();
        return true;
    }
};

namespace Corvane {

// Turns on the keep-state flag of the animator on its own object once, in Awake; without an
// animator it does nothing.
class AnimatorKeepStateOnDisable : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("Corvane.AnimatorKeepStateOnDisable")
    engine::anim::Animator* Animator();

protected:
    void Awake() override;

private:
    engine::ObjRef<engine::anim::Animator> m_Animator;
};

}  // namespace Corvane
