/*
 * Connects a loaded atlas to the component that shows one of its sprites. A new atlas or a new
 * name leads to Pick, which chooses a sprite and passes it to OnSpriteChanged, where the
 * subclasses put it on an image or a sprite renderer. ImageLoaderWithCallback stands apart: it
 * loads a single sprite and adds an event.
 */
#include "startup/loaders/AtlasLoaders.h"

namespace CV {

using engine::render::Sprite;

void SpriteAtlasLoader::LoadAsync(const Corvane::Addressable::AssetKey& key, const std::string& spriteName) {
    // When the atlas of this key is already shown, this returns early and just the name picks
    // anew.
    LoadAsync(key);
    set_SpriteName(spriteName);
}

void SpriteAtlasLoader::set_SpriteName(const std::string& name) {
    if (name == m_SpriteName) return;
    m_SpriteName = name;
    Pick();
}

void SpriteAtlasLoader::OnComplete(SpriteAtlas* atlas) {
    m_SpriteAtlas = engine::ObjRef<SpriteAtlas>(atlas);
    Pick();
}

// Without an atlas the result is null and the target is emptied; with one, an unknown name falls
// back to the default sprite.
void SpriteAtlasLoader::Pick() {
    Sprite* picked = nullptr;
    if (SpriteAtlas* atlas = m_SpriteAtlas.Get()) {
        picked = atlas->GetSprite(m_SpriteName);
        if (!picked) picked = m_DefaultSprite.Get();
    }
    OnSpriteChanged(picked);
}

void SpriteAtlasLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    Sprite* sprite = nullptr;
    if (resolver.ReadAsset(data, "m_DefaultSprite", sprite)) set_defaultSprite(sprite);
    // Written straight to the field, so reading a template does not pick.
    engine::serialized::Read(data, "m_SpriteName", m_SpriteName);
}

void ImageAtlasLoader::OnSpriteChanged(Sprite* sprite) {
    engine::ui::Image* target = image();
    if (!target) return;
    target->set_sprite(sprite);
    if (m_Resizable) target->SetNativeSize();
}

void ImageAtlasLoader::set_Resizable(bool value) {
    if (value == m_Resizable) return;
    m_Resizable = value;
    if (m_Resizable)
        if (engine::ui::Image* target = image()) target->SetNativeSize();
}

void ImageAtlasLoader::ModifyMesh(engine::ui::VertexHelper& verts) {
    engine::ui::Image* target = image();
    // An image without a sprite loses its vertices and so draws nothing.
    if (target && !target->sprite()) verts.Clear();
}

void ImageAtlasLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    SpriteAtlasLoader::Deserialize(data, resolver);
    engine::serialized::Read(data, "m_Resizable", m_Resizable);
}

void SpriteRendererAtlasLoader::OnSpriteChanged(Sprite* sprite) {
    engine::render::SpriteRenderer* target = renderer();
    if (!target) return;
    target->set_sprite(sprite);
    // Fires once the renderer holds the sprite, for the default sprite as well; emptying the
    // renderer raises no event.
    if (sprite) m_SpriteCompletedEvent.Invoke(target);
}

void SpriteRendererAtlasLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    SpriteAtlasLoader::Deserialize(data, resolver);
    m_SpriteCompletedEvent.Read(data, "m_SpriteCompletedEvent", resolver);
}

void ImageLoaderWithCallback::OnComplete(Sprite* sprite) {
    ImageLoader::OnComplete(sprite);
    // The base class has set the sprite by now. The default sprite shown after a failure comes
    // through here too and raises the event.
    if (sprite)
        if (engine::ui::Image* target = image()) m_ImageCompletedEvent.Invoke(target);
}

void ImageLoaderWithCallback::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    ImageLoader::Deserialize(data, resolver);
    m_ImageCompletedEvent.Read(data, "m_ImageCompletedEvent", resolver);
}

}  // namespace CV
