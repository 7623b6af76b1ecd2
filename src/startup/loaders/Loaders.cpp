/*
 * Puts loaded assets on the components that show or play them. AssetLoaderBase reaches OnComplete
 * with the typed asset, and the loader finds its component through FindTarget, passing over a
 * missing one. The sprite and texture loaders also take null, which empties the target, while the
 * audio and video loaders ignore it. The Deserialize methods let their base read first and then
 * add their own fields.
 */
#include "startup/loaders/Loaders.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Player.h"

namespace Corvane::Addressable {

using engine::render::Sprite;
using engine::render::Texture2D;
using engine::serialized::Read;

// --- audio --------------------------------------------------------------------------------

void AudioClipLoader::OnComplete(engine::audio::AudioClip* clip) {
    engine::audio::AudioSource* s = source();
    // A loaded object of another type becomes null in the cast before this call and leaves the
    // source as it was.
    if (!s || !clip) return;
    s->set_clip(clip);
    // Play comes after the clip is set, so that it starts the new one.
    if (m_PlayOnAwake) s->Play();
}

void AudioClipLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    Read(data, "m_PlayOnAwake", m_PlayOnAwake);
}

void AudioMixerLoader::OnComplete(engine::audio::AudioMixer* mixer) {
    engine::audio::AudioSource* s = source();
    if (!s || !mixer) return;
    // The search may return several groups. The first is taken, and with none the source keeps its
    // present output.
    auto groups = mixer->FindMatchingGroups(m_GroupName);
    if (!groups.empty()) s->set_outputAudioMixerGroup(groups.front());
}

void AudioMixerLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    Read(data, "m_GroupName", m_GroupName);
}

// --- sprites ------------------------------------------------------------------------------

void SpriteLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    // Read after the base has handled "m_Reference", so this field wins when both are present.
    // Text goes through set_Reference, while a reference object is stored whole, because
    // set_Reference would reduce it to its runtime key.
    if (auto it = data.find("m_ReferenceSprite"); it != data.end()) {
        engine::content::AssetReference reference;
        if (it->is_string())
            set_Reference(engine::content::AssetReference(it->get<std::string>()));
        else if (engine::content::AssetReference::Read(*it, reference))
            m_ReferenceSprite = reference;
    }
    Sprite* sprite = nullptr;
    if (resolver.ReadAsset(data, "m_DefaultSprite", sprite)) set_defaultSprite(sprite);
}

void ImageLoader::OnComplete(Sprite* sprite) {
    engine::ui::Image* target = image();
    if (!target) return;
    target->set_sprite(sprite);
    // The sprite has to be set before this, as the native size is taken from it.
    if (m_Resizable) target->SetNativeSize();
}

void ImageLoader::set_Resizable(bool value) {
    if (value == m_Resizable) return;
    m_Resizable = value;
    if (m_Resizable)
        if (engine::ui::Image* target = image()) target->SetNativeSize();
}

void ImageLoader::ModifyMesh(engine::ui::VertexHelper& verts) {
    engine::ui::Image* target = image();
    // Removes the vertices of an image that has no sprite, so that nothing is drawn until one
    // arrives.
    if (target && !target->sprite()) verts.Clear();
}

void ImageLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    SpriteLoader::Deserialize(data, resolver);
    Read(data, "m_Resizable", m_Resizable);
}

void SpriteRendererLoader::OnComplete(Sprite* sprite) {
    if (engine::render::SpriteRenderer* target = renderer()) target->set_sprite(sprite);
}

// --- textures -----------------------------------------------------------------------------

void RawImageLoader::OnComplete(Texture2D* texture) {
    engine::ui::RawImage* target = rawImage();
    if (!target) return;
    target->set_texture(texture);
    if (m_Resizable) target->SetNativeSize();
}

void RawImageLoader::OnLoadBegin() {
    // With isNeedReset the old texture disappears as soon as a load begins. Without it the old one
    // stays visible until the load completes, which works because its handle is still held during
    // that time.
    if (isNeedReset)
        if (engine::ui::RawImage* target = rawImage()) target->set_texture(nullptr);
}

void RawImageLoader::set_Resizable(bool value) {
    if (value == m_Resizable) return;
    m_Resizable = value;
    if (m_Resizable)
        if (engine::ui::RawImage* target = rawImage()) target->SetNativeSize();
}

void RawImageLoader::ModifyMesh(engine::ui::VertexHelper& verts) {
    engine::ui::RawImage* target = rawImage();
    // Tests the image's own texture and not the loader's state, so a texture set from elsewhere is
    // drawn as well.
    if (target && !target->texture()) verts.Clear();
}

void RawImageLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    Read(data, "m_Resizable", m_Resizable);
    Texture2D* texture = nullptr;
    // When ReadAsset returns false, the default texture stays as it was.
    if (resolver.ReadAsset(data, "m_DefaultTex", texture)) set_defaultTex(texture);
}

// The sprite was made by this loader and no content handle covers it, so it has to be destroyed
// together with the loader.
SpriteRendererTextureLoader::~SpriteRendererTextureLoader() {
    if (Sprite* s = m_Sprite.Get()) engine::Object::DestroyImmediate(s);
}

void SpriteRendererTextureLoader::DestroyMadeSprite() {
    Sprite* made = m_Sprite.Get();
    // The reference is dropped before the sprite is destroyed, so madeSprite stops returning it
    // whichever way it is destroyed below.
    m_Sprite = {};
    if (!made) return;
    if (engine::Player::Current())
        engine::Object::Destroy(made);
    else
        engine::Object::DestroyImmediate(made);
}

// Makes a sprite over the whole texture: 256x128 gives the rect (0, 0, 256, 128) with the pivot in
// the middle, at (128, 64). The previously made sprite goes first. For a null texture m_Sprite
// stays empty, and the renderer is emptied with it.
void SpriteRendererTextureLoader::OnComplete(Texture2D* texture) {
    engine::render::SpriteRenderer* target = renderer();
    DestroyMadeSprite();
    if (texture) {
        Sprite* sprite = Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                                        {0.5f, 0.5f});
        sprite->set_name(texture->name());
        m_Sprite = engine::ObjRef<Sprite>(sprite);
    }
    if (target) target->set_sprite(m_Sprite.Get());
}

// The texture's handle has been given back by the time this runs, so a sprite over that texture
// must not stay on the renderer.
void SpriteRendererTextureLoader::OnUnloaded() {
    DestroyMadeSprite();
    if (engine::render::SpriteRenderer* target = renderer()) target->set_sprite(nullptr);
}

void SpriteRendererTextureLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    Texture2D* texture = nullptr;
    if (resolver.ReadAsset(data, "m_DefaultTex", texture)) set_defaultTex(texture);
}

// --- video --------------------------------------------------------------------------------

void VideoClipLoader::OnComplete(engine::video::VideoClip* clip) {
    engine::video::VideoPlayer* p = player();
    // As with audio, a null clip leaves the player with the clip it has.
    if (!p || !clip) return;
    p->set_clip(clip);
    if (m_PlayOnAwake) p->Play();
}

void VideoClipLoader::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    AssetLoaderBase::Deserialize(data, resolver);
    Read(data, "m_PlayOnAwake", m_PlayOnAwake);
}

}  // namespace Corvane::Addressable
