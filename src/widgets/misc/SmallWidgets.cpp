/*
 * Small independent widgets, grouped by banner, that share no state with each other. The ones with
 * an Update do their work there: scrolling backgrounds, playing a button scale, spreading an alpha
 * value. The others act when called or enabled, and the Deserialize methods fill fields from
 * template data without applying them.
 */
#include "widgets/misc/SmallWidgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "luabind/events/LuaEventStoredForm.h"
#include "widgets/TemplateRead.h"

using engine::serialized::Read;

// ---- BackGroundLoop

void BackGroundLoop::SetSpeed(float speed) {
    scrollSpeed = speed;
    // offsetY is a distance per Update call: speed 50 with a fixed step of 0.02 gives 1 unit.
    offsetY = engine::Time::fixedDeltaTime() * speed;
}

void BackGroundLoop::Update() {
    for (auto& bg : bgList) {
        if (!bg) continue;
        const engine::Vector2 p = bg->anchoredPosition();
        float y = p.y + offsetY;
        // The overshoot is carried over so the spacing between pieces survives the wrap: with a
        // top of 1000 and a bottom of -1000, 1003 becomes -997. Exactly 1000 does not wrap yet,
        // and there is no wrap for downward movement.
        if (y > topPosY) y = y - topPosY + bottomPosY;
        newAnchoredPosition = {p.x, y};
        bg->set_anchoredPosition(newAnchoredPosition);
    }
}

void BackGroundLoop::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "scrollSpeed", scrollSpeed);
    CV::Widgets::ReadRefs(data, "bgList", resolver, bgList);
    Read(data, "topPosY", topPosY);
    Read(data, "bottomPosY", bottomPosY);
    // offsetY comes from the data as it is, not from scrollSpeed; SetSpeed is what ties the two
    // together.
    Read(data, "offsetY", offsetY);
}

// ---- BtnAnimation

BtnAnimation::BtnAnimation()
    : m_AnimPress({{0.0f, 1.0f, 0, 0}, {0.05f, 0.95f, 0, 0}, {0.12f, 0.91f, 0, 0}}),
      m_AnimRelease({{0.0f, 0.91f, 0, 0}, {0.05f, 0.9f, 0, 0}, {0.12f, 1.0f, 0, 0}}) {}

void BtnAnimation::SetCurStateAnimation(const engine::AnimationCurve* curve) {
    // The curve is borrowed, not copied, so it must outlive the playback. Null stops the animation
    // at the current scale.
    curStateAnimation_ = curve;
    m_StartTime = engine::Time::time();
}

void BtnAnimation::Update() {
    if (!curStateAnimation_) return;
    const float t = engine::Time::time() - m_StartTime;
    m_KeyFrameValue = curStateAnimation_->Evaluate(t);
    transform()->set_localScale({m_KeyFrameValue, m_KeyFrameValue, 1.0f});
    // Checked after the scale is set, so the first frame past the end still applies a value. For a
    // 0.12 second curve, frames at 0.11 and 0.13 both set the scale and the second one ends it.
    if (t > curStateAnimation_->endTime()) curStateAnimation_ = nullptr;
}

// ---- BtnGreyModify

void BtnGreyModify::SetGrey(bool grey) {
    m_IsGrey = grey;
    for (auto& t : texts)
        if (t) t->set_color(grey ? greyColor : normalColor);
    // An image whose wanted sprite is missing has its sprite set to null; only a missing target is
    // skipped.
    for (GreyInfo& info : images)
        if (info.target) info.target->set_sprite(grey ? info.greySprite.Get() : info.normalSprite.Get());
}

void BtnGreyModify::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "m_IsGrey", m_IsGrey);
    Read(data, "normalColor", normalColor);
    Read(data, "greyColor", greyColor);
    CV::Widgets::ReadRefs(data, "texts", resolver, texts);
    if (auto it = data.find("images"); it != data.end() && it->is_array()) {
        images.clear();
        for (const nlohmann::json& e : *it) {
            GreyInfo info;
            if (e.is_object()) {
                resolver.Read(e, "target", info.target);
                engine::render::Sprite* s = nullptr;
                if (resolver.ReadAsset(e, "normalSprite", s)) info.normalSprite = s;
                s = nullptr;
                if (resolver.ReadAsset(e, "greySprite", s)) info.greySprite = s;
            }
            // An entry that is not an object is still added, empty, so the list keeps the length
            // and order of the data; SetGrey passes it over.
            images.push_back(info);
        }
    }
}

// ---- MeshRendererLayerSetter

engine::render::MeshRenderer* MeshRendererLayerSetter::renderer() {
    if (!m_MeshRenderer && gameObject()) m_MeshRenderer = gameObject()->GetComponent<engine::render::MeshRenderer>();
    return m_MeshRenderer.Get();
}

std::string MeshRendererLayerSetter::sortingLayerName() const {
    // Asks only the reference already held, without the lookup in renderer(), so the answer is
    // empty until one is found.
    return m_MeshRenderer ? m_MeshRenderer->sortingLayerName() : std::string();
}

void MeshRendererLayerSetter::set_sortingLayerName(const std::string& name) {
    engine::render::MeshRenderer* r = renderer();
    if (!r || r->sortingLayerName() == name) return;
    r->set_sortingLayerName(name);
    // The id is read back from the renderer so that OnEnable later applies the layer chosen here.
    m_SortingLayerID = r->sortingLayerID();
}

int MeshRendererLayerSetter::sortingLayerID() const { return m_MeshRenderer ? m_MeshRenderer->sortingLayerID() : 0; }

void MeshRendererLayerSetter::set_sortingLayerID(int id) {
    engine::render::MeshRenderer* r = renderer();
    if (!r || r->sortingLayerID() == id) return;
    r->set_sortingLayerID(id);
    m_SortingLayerID = r->sortingLayerID();
}

void MeshRendererLayerSetter::OnEnable() {
    if (engine::render::MeshRenderer* r = renderer()) {
        r->set_sortingLayerID(m_SortingLayerID);
        r->set_sortingOrder(m_SortingOrder);
    }
}

void MeshRendererLayerSetter::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "m_SortingLayerID", m_SortingLayerID);
    Read(data, "m_SortingOrder", m_SortingOrder);
    resolver.Read(data, "m_MeshRenderer", m_MeshRenderer);
}

// ---- AndroidEscapeHandler

void AndroidEscapeHandler::OnEscape() {
    // Held for the call: a listener may replace either event.
    if (m_LuaButtonEventHandler)
        if (std::shared_ptr<CV::Lua::LuaEvent<>> relay = m_LuaButtonEventHandler->OnClick()) relay->Invoke();
    // Read after the relay has run, so an event put in place by the relay's listeners is the one
    // invoked.
    if (std::shared_ptr<CV::Lua::LuaEvent<>> own = m_OnClick) own->Invoke();
}

void AndroidEscapeHandler::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_LuaButtonEventHandler", m_LuaButtonEventHandler);
    if (m_OnClick) CV::Lua::ReadLuaEvent(data, "m_OnClick", resolver, *m_OnClick);
}

// ---- TipsBuiltinLink

void TipsBuiltinLink::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "m_LinkFileName", m_LinkFileName);
    resolver.Read(data, "m_Text", m_Text);
}

// ---- GameObjectUtility

void GameObjectUtility::SetGameObjectLayer(engine::GameObject* go, int layer, bool includeChildren) {
    if (!go) return;
    if (layer < 0 || layer > 31) {
        engine::Debug::LogError("GameObjectUtility.SetGameObjectLayer: layer " + std::to_string(layer) + " for '" + go->name() +
                                "' is outside 0..31; nothing changed");
        return;
    }
    if (!includeChildren) {
        go->set_layer(layer);
        return;
    }
    // Reused between calls: this runs for every pooled effect that is shown.
    static std::vector<engine::Transform*> s_Transforms;
    s_Transforms.clear();
    s_Transforms.push_back(go->transform());
    // The list grows while it is walked: each object's children are queued at its end, which
    // covers the whole tree without recursion. A root with children A and B, where A has C, is
    // visited as root, A, B, C. An index is used because push_back can invalidate iterators.
    for (std::size_t i = 0; i < s_Transforms.size(); ++i) {
        engine::Transform* t = s_Transforms[i];
        t->gameObject()->set_layer(layer);
        for (int c = 0; c < t->childCount(); ++c) s_Transforms.push_back(t->GetChild(c));
    }
    s_Transforms.clear();
}

bool GameObjectUtility::IsSpriteRenderVisible(const engine::render::SpriteRenderer* renderer) {
    return renderer && renderer->isVisible();
}

// ---- SetChildrenAlphaValue

void SetChildrenAlphaValue::Update() {
    const float a = alpha, b = m_PreAplha;
    // Skips the frame when alpha is practically the value last applied. The tolerance is relative,
    // about 5e-7 around 0.5; the tiny floor is needed when both are 0, where a relative tolerance
    // of 0 would fail the strict comparison and rewrite the colours every frame.
    if (std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8)) return;
    m_PreAplha = alpha;
    auto withAlpha = [&](engine::Color c) {
        c.a = alpha;
        return c;
    };
    // Entries that are missing or destroyed are passed over.
    for (auto& s : spriteRenderers)
        if (s) s->set_color(withAlpha(s->color()));
    for (auto& t : textMeshs)
        if (t) t->set_color(withAlpha(t->color()));
    for (auto& t : glyxMeshs)
        if (t) t->set_color(withAlpha(t->color()));
}

void SetChildrenAlphaValue::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    CV::Widgets::ReadRefs(data, "spriteRenderers", resolver, spriteRenderers);
    CV::Widgets::ReadRefs(data, "textMeshs", resolver, textMeshs);
    CV::Widgets::ReadRefs(data, "glyxMeshs", resolver, glyxMeshs);
    Read(data, "alpha", alpha);
}
