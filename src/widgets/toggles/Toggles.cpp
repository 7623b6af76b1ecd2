/*
 * Implements the handlers that push an on or off value into a component, and the reading of those
 * values from template data. Each handler gets its target through an accessor that may return
 * null, and then leaves that target alone. Deserialize only stores values, so the look changes
 * with the next handler call, which RendererVisibleToggle and TextMeshFontToggle also make from
 * OnEnable.
 */
#include "widgets/toggles/Toggles.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "widgets/TemplateRead.h"

using engine::serialized::Read;

void CanvasGroupToggle::OnValueChanged(bool isOn) {
    if (engine::ui::CanvasGroup* group = CanvasGroup()) group->set_alpha(isOn ? m_OnAlpha : m_OffAlpha);
}

void CanvasGroupToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "m_OnAlpha", m_OnAlpha);
    Read(data, "m_OffAlpha", m_OffAlpha);
    resolver.Read(data, "m_CanvasGroup", m_CanvasGroup);
}

void ImageAtlasLoaderToggle::OnValueChanged(bool isOn) {
    if (CV::ImageAtlasLoader* loader = Loader()) loader->set_SpriteName(isOn ? m_OnSpriteName : m_OffSpriteName);
}

void ImageAtlasLoaderToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "m_OnSpriteName", m_OnSpriteName);
    Read(data, "m_OffSpriteName", m_OffSpriteName);
    resolver.Read(data, "m_Loader", m_Loader);
}

void ImageColorToggle::OnValueChange(bool isOn) {
    if (engine::ui::Image* img = Image()) img->set_color(isOn ? onColor : offColor);
}

void ImageColorToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "onColor", onColor);
    Read(data, "offColor", offColor);
    resolver.Read(data, "image", image);
}

void ImageSpriteToggle::OnValueChanged(bool isOn) {
    engine::ui::Image* img = Image();
    if (!img) return;
    // A missing sprite is passed on as null, so that state clears the image's sprite.
    img->set_sprite(isOn ? onSprite.Get() : offSprite.Get());
    // Has to follow set_sprite, because the native size comes from the sprite now shown.
    if (nativeSize) img->SetNativeSize();
}

void ImageSpriteToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::render::Sprite* sprite = nullptr;
    if (resolver.ReadAsset(data, "onSprite", sprite)) onSprite = sprite;
    // Cleared so that the on sprite cannot be taken for the off sprite.
    sprite = nullptr;
    if (resolver.ReadAsset(data, "offSprite", sprite)) offSprite = sprite;
    Read(data, "nativeSize", nativeSize);
    resolver.Read(data, "image", image);
}

// Turning it on collects the renderers at once and replaces the whole list, including entries
// added by hand. Turning it off keeps the list as it is. Renderers added to the object later are
// picked up only by another call with true.
void RendererVisibleToggle::set_Auto(bool v) {
    m_Auto = v;
    if (!v || !gameObject()) return;
    m_Renderers.clear();
    for (engine::render::Renderer* r : gameObject()->GetComponentsInChildren<engine::render::Renderer>(false))
        m_Renderers.emplace_back(r);
}

// Applies the state without storing it; set_isOn is the way to change what OnEnable will apply.
void RendererVisibleToggle::OnValueChanged(bool isOn) {
    for (auto& r : m_Renderers)
        if (r) r->set_enabled(isOn);  // missing or destroyed entries are passed over
}

void RendererVisibleToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    // Sets the flag without collecting anything; after loading, the list is the one from the data.
    Read(data, "m_Auto", m_Auto);
    Read(data, "m_IsOn", m_IsOn);
    CV::Widgets::ReadRefs(data, "m_Renderers", resolver, m_Renderers);
}

void GLXColorAndMatToggle::OnValueChange(bool isOn) {
    engine::text::TextMeshUI* t = Text();
    if (!t) return;
    t->set_color(isOn ? onColor : offColor);
    // Size and material are switched only when both sides are set, so the text never gets stuck in
    // a one-sided change. With onSize 24 and offSize 0 the font size is left alone in both states.
    if (onSize > 0 && offSize > 0) t->set_fontSize(static_cast<float>(isOn ? onSize : offSize));
    if (onMat && offMat) t->set_fontSharedMaterial(isOn ? onMat.Get() : offMat.Get());
    // Margins need their own switch, since zero is a valid margin and cannot mean unset.
    if (setMargin) t->set_margin(isOn ? onMargin : offMargin);
}

void GLXColorAndMatToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    Read(data, "onColor", onColor);
    Read(data, "offColor", offColor);
    engine::render::Material* m = nullptr;
    if (resolver.ReadAsset(data, "onMat", m)) onMat = m;
    m = nullptr;
    if (resolver.ReadAsset(data, "offMat", m)) offMat = m;
    Read(data, "onSize", onSize);
    Read(data, "offSize", offSize);
    Read(data, "setMargin", setMargin);
    Read(data, "onMargin", onMargin);
    Read(data, "offMargin", offMargin);
    resolver.Read(data, "text", text);
}

void TextMeshFontToggle::OnValueChanged(bool isOn) {
    engine::text::Font* font = isOn ? onFont.Get() : offFont.Get();
    // Text and renderer are handled separately, so either may be missing. A missing font is still
    // passed to the text, but the renderer keeps its material, as there is no font to take one
    // from.
    if (engine::text::Text3D* t = textMesh()) t->set_font(font);
    if (engine::render::MeshRenderer* r = meshRenderer(); r && font) r->set_sharedMaterial(font->material());
}

void TextMeshFontToggle::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::text::Font* f = nullptr;
    if (resolver.ReadAsset(data, "onFont", f)) onFont = f;
    // Cleared so that the on font does not carry over into the off font.
    f = nullptr;
    if (resolver.ReadAsset(data, "offFont", f)) offFont = f;
    Read(data, "m_IsOn", m_IsOn);
    resolver.Read(data, "m_TextMesh", m_TextMesh);
    resolver.Read(data, "m_MeshRenderer", m_MeshRenderer);
}
