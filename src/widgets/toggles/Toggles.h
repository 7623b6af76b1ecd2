/*
 * Declares small components that map a bool to one of two stored values and write it to a target.
 * Targets are fetched through Driven, which caches the component in the ObjRef and falls back to
 * the owner's object. Plain setters store a value without showing it; the handler has to run for
 * it to take effect. The two types that also remember their state apply it again on enable. Since
 * templates call handlers by name, renaming one, or evening out OnValueChange and OnValueChanged,
 * would break those bindings.
 */
#pragma once
// Handlers a toggle's value-changed event calls by name in the templates: each switches one
// look of a component on its own object between an on and an off value. The driven
// component is found on first use and again whenever it is gone.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/text/Text3D.h"
#include "engine/ui/TextMeshUI.h"
#include <memory>
#include "startup/loaders/AtlasLoaders.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::Widgets {
// The component of type T on the owner's object, looked up again once the held one is gone.
template <typename T>
T* Driven(const engine::Component& owner, engine::ObjRef<T>& held) {
    // A component set by hand may sit on another object and is used while it lives; after that the
    // search goes to the owner's object. If nothing is found, held stays empty and the next call
    // searches again.
    if (!held && owner.gameObject()) held = owner.gameObject()->GetComponent<T>();
    return held.Get();
}
}  // namespace CV::Widgets

// Fades a whole group by switching its alpha between two values.
class CanvasGroupToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CanvasGroupToggle")
    float OnAlpha() const { return m_OnAlpha; }
    void set_OnAlpha(float v) { m_OnAlpha = v; }
    float OffAlpha() const { return m_OffAlpha; }
    void set_OffAlpha(float v) { m_OffAlpha = v; }
    engine::ui::CanvasGroup* CanvasGroup() { return CV::Widgets::Driven(*this, m_CanvasGroup); }
    void set_CanvasGroup(engine::ui::CanvasGroup* v) { m_CanvasGroup = v; }
    void OnValueChanged(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    // Both start at 0, so a toggle without data makes the group fully transparent in either state.
    float m_OnAlpha = 0, m_OffAlpha = 0;
    engine::ObjRef<engine::ui::CanvasGroup> m_CanvasGroup;
};

// Switches the sprite name of an atlas loader and leaves fetching the sprite to the loader.
class ImageAtlasLoaderToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("ImageAtlasLoaderToggle")
    const std::string& OnSpriteName() const { return m_OnSpriteName; }
    // Stored only; the loader gets the new name at the next OnValueChanged.
    void set_OnSpriteName(const std::string& v) { m_OnSpriteName = v; }
    const std::string& OffSpriteName() const { return m_OffSpriteName; }
    void set_OffSpriteName(const std::string& v) { m_OffSpriteName = v; }
    CV::ImageAtlasLoader* Loader() { return CV::Widgets::Driven(*this, m_Loader); }
    void set_Loader(CV::ImageAtlasLoader* v) { m_Loader = v; }
    void OnValueChanged(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    std::string m_OnSpriteName, m_OffSpriteName;
    engine::ObjRef<CV::ImageAtlasLoader> m_Loader;
};

// Tints an image with one of two colors. Both default to white, so an unset side shows the sprite
// in its own colors.
class ImageColorToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("ImageColorToggle")
    engine::Color onColor = engine::Color::white;
    engine::Color offColor = engine::Color::white;
    engine::ui::Image* Image() { return CV::Widgets::Driven(*this, image); }
    void set_Image(engine::ui::Image* v) { image = v; }
    void OnValueChange(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::ObjRef<engine::ui::Image> image;
};

// Swaps an image's sprite between two assets and can resize the image to fit each one.
class ImageSpriteToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("ImageSpriteToggle")
    engine::render::Sprite* OnSprite() const { return onSprite.Get(); }
    void set_OnSprite(engine::render::Sprite* v) { onSprite = v; }
    engine::render::Sprite* OffSprite() const { return offSprite.Get(); }
    void set_OffSprite(engine::render::Sprite* v) { offSprite = v; }
    // When true, each switch resizes the image to the new sprite; when false, the layout size
    // stays.
    bool nativeSize = false;
    engine::ui::Image* Image() { return CV::Widgets::Driven(*this, image); }
    void set_Image(engine::ui::Image* v) { image = v; }
    void OnValueChanged(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::ObjRef<engine::render::Sprite> onSprite, offSprite;
    engine::ObjRef<engine::ui::Image> image;
};

// Shows or hides a list of renderers together. The list comes from the data, from direct edits or
// from set_Auto, and the stored state is applied whenever the component is enabled.
class RendererVisibleToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("RendererVisibleToggle")
    bool Auto() const { return m_Auto; }
    void set_Auto(bool v);
    bool isOn() const { return m_IsOn; }
    // Has no equality check, so setting the same state again reapplies it, for instance after
    // m_Renderers was changed.
    void set_isOn(bool v) {
        m_IsOn = v;
        OnValueChanged(v);
    }
    std::vector<engine::ObjRef<engine::render::Renderer>> m_Renderers;
    void OnValueChanged(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    // Brings the renderers in line with the stored state, which starts as off: without data,
    // enabling hides them.
    void OnEnable() override { OnValueChanged(m_IsOn); }

private:
    bool m_Auto = false;
    bool m_IsOn = false;
};

// Switches several properties of a UI text at once. The color is set on every call, while size,
// material and margin each have a condition that leaves the text's own setting in place.
class GLXColorAndMatToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("GLXColorAndMatToggle")
    engine::Color onColor = engine::Color::white;
    engine::Color offColor = engine::Color::white;
    // Both are needed; with just one set, the material is not touched.
    engine::ObjRef<engine::render::Material> onMat, offMat;
    // Whole font sizes; zero or less on either side turns size switching off.
    int onSize = 0, offSize = 0;
    bool setMargin = false;
    engine::Vector4 onMargin{0, 0, 0, 0}, offMargin{0, 0, 0, 0};
    engine::text::TextMeshUI* Text() { return CV::Widgets::Driven(*this, text); }
    void set_Text(engine::text::TextMeshUI* v) { text = v; }
    void OnValueChange(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    engine::ObjRef<engine::text::TextMeshUI> text;
};

// Switches a 3D text between two fonts; the renderer follows with the font's material.
class TextMeshFontToggle : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("TextMeshFontToggle")
    TextMeshFontToggle() : m_PropertyBlock(std::make_unique<engine::render::MaterialPropertyBlock>()) {}
    // Each font also supplies the renderer's material, so text and material change as a pair.
    engine::ObjRef<engine::text::Font> onFont, offFont;
    bool isOn() const { return m_IsOn; }
    // Stores the state first and applies it right away, even if it is unchanged.
    void set_isOn(bool v) {
        m_IsOn = v;
        OnValueChanged(v);
    }
    engine::text::Text3D* textMesh() { return CV::Widgets::Driven(*this, m_TextMesh); }
    // Looked up apart from the text, so a renderer set by Deserialize may belong to a different
    // object.
    engine::render::MeshRenderer* meshRenderer() { return CV::Widgets::Driven(*this, m_MeshRenderer); }
    void OnValueChanged(bool isOn);
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    // Applies the font for the stored state, replacing whatever font the text had before it was
    // enabled.
    void OnEnable() override { OnValueChanged(m_IsOn); }

private:
    bool m_IsOn = false;
    engine::ObjRef<engine::text::Text3D> m_TextMesh;
    engine::ObjRef<engine::render::MeshRenderer> m_MeshRenderer;
    std::unique_ptr<engine::render::MaterialPropertyBlock> m_PropertyBlock;
};
