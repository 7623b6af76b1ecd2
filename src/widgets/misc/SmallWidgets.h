#pragma once
// Small behaviours of the templates: a scrolling background, a press-and-release scale, grey
// states, sorting of a mesh renderer, the escape-key relay and the tips link holder.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/AnimationCurve.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/text/Text3D.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UIBehaviour.h"
#include "luabind/events/LuaEvent.h"
#include "luaui/events/LuaEventHandlers.h"

namespace engine::content {
class TemplateResolver;
}

// Moves its rectangles up by offsetY each frame and wraps those above topPosY to the bottom.
class BackGroundLoop : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("BackGroundLoop")
    float scrollSpeed = 1.0f;
    std::vector<engine::ObjRef<engine::ui::RectTransform>> bgList;
    float topPosY = 0, bottomPosY = 0;
    engine::Vector2 newAnchoredPosition{0, 0};
    float offsetY = 0;

    void SetSpeed(float speed);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Update() override;
};

// Scales the object along a press curve on pointer down and a release curve on pointer up.
class BtnAnimation : public engine::ui::UIBehaviour,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler {
public:
    ENGINE_TYPE_NAME("BtnAnimation")
    BtnAnimation();

    engine::AnimationCurve& AnimPress() { return m_AnimPress; }
    void set_AnimPress(const engine::AnimationCurve& c) { m_AnimPress = c; }
    engine::AnimationCurve& AnimRelease() { return m_AnimRelease; }
    void set_AnimRelease(const engine::AnimationCurve& c) { m_AnimRelease = c; }
    const engine::AnimationCurve* curStateAnimation() const { return curStateAnimation_; }

    void SetCurStateAnimation(const engine::AnimationCurve* curve);
    void OnPointerDown(engine::ui::PointerEventData&) override { SetCurStateAnimation(&m_AnimPress); }
    void OnPointerUp(engine::ui::PointerEventData&) override { SetCurStateAnimation(&m_AnimRelease); }

protected:
    void Update() override;

private:
    engine::AnimationCurve m_AnimPress, m_AnimRelease;
    const engine::AnimationCurve* curStateAnimation_ = nullptr;
    float m_StartTime = 0;
    float m_KeyFrameValue = 0;
};

struct GreyInfo {
    engine::ObjRef<engine::ui::Image> target;
    engine::ObjRef<engine::render::Sprite> normalSprite, greySprite;
};

class BtnGreyModify : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("BtnGreyModify")
    engine::Color normalColor = engine::Color::white;
    engine::Color greyColor = engine::Color::white;
    std::vector<engine::ObjRef<engine::text::TextMeshUI>> texts;
    std::vector<GreyInfo> images;

    bool isGrey() const { return m_IsGrey; }
    void set_isGrey(bool v) {
        if (v != m_IsGrey) SetGrey(v);
    }
    void SetGrey(bool grey);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    bool m_IsGrey = false;
};

class MeshRendererLayerSetter : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("MeshRendererLayerSetter")
    std::string sortingLayerName() const;
    void set_sortingLayerName(const std::string& name);
    int sortingLayerID() const;
    void set_sortingLayerID(int id);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

    int m_SortingLayerID = 0;
    int m_SortingOrder = 0;

protected:
    void OnEnable() override;

private:
    engine::render::MeshRenderer* renderer();
    engine::ObjRef<engine::render::MeshRenderer> m_MeshRenderer;
};

// The back key's relay: raises the click of the button relay (when one is set) and its own.
class AndroidEscapeHandler : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("AndroidEscapeHandler")
    AndroidEscapeHandler() : m_OnClick(std::make_shared<CV::Lua::LuaEvent<>>()) {}
    const std::shared_ptr<CV::Lua::LuaEvent<>>& OnClick() const { return m_OnClick; }
    void set_OnClick(std::shared_ptr<CV::Lua::LuaEvent<>> e) { m_OnClick = std::move(e); }
    CV::UILuaEvents::LuaButtonEventHandler* LuaButtonEventHandler() const { return m_LuaButtonEventHandler.Get(); }
    void set_LuaButtonEventHandler(CV::UILuaEvents::LuaButtonEventHandler* v) { m_LuaButtonEventHandler = v; }
    void OnEscape();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::ObjRef<CV::UILuaEvents::LuaButtonEventHandler> m_LuaButtonEventHandler;
    std::shared_ptr<CV::Lua::LuaEvent<>> m_OnClick;
};

// Holds the tips file a text's links open; Lua decides what to open.
class TipsBuiltinLink : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("TipsBuiltinLink")
    const std::string& linkFileName() const { return m_LinkFileName; }
    void set_linkFileName(const std::string& v) { m_LinkFileName = v; }
    engine::text::TextMeshUI* text() const { return m_Text.Get(); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    std::string m_LinkFileName = "BuiltinTips";
    engine::ObjRef<engine::text::TextMeshUI> m_Text;
};

// Helpers for pooled effects and scripts.
class GameObjectUtility {
public:
    // Layers outside 0..31 are refused with an error.
    static void SetGameObjectLayer(engine::GameObject* go, int layer, bool includeChildren);
    // True for null and for an object destroyed while still referenced.
    static bool IsNull(const engine::ObjRef<engine::Object>& object) { return !object; }
    static bool IsSpriteRenderVisible(const engine::render::SpriteRenderer* renderer);
};

// Gives every listed sprite and text the alpha, once per change.
class SetChildrenAlphaValue : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("SetChildrenAlphaValue")
    std::vector<engine::ObjRef<engine::render::SpriteRenderer>> spriteRenderers;
    std::vector<engine::ObjRef<engine::text::Text3D>> textMeshs;
    std::vector<engine::ObjRef<engine::text::TextMesh>> glyxMeshs;
    float alpha = 0;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Update() override;

private:
    float m_PreAplha = 0;
};
