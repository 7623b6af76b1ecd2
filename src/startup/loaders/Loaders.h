/*
 * Gives each asset type a loader that knows its target component. AssetLoader handles keys and
 * handles; the classes here add a cached target, found through FindTarget, and override OnComplete
 * to apply the asset. Sprite and texture loaders route failure to a default asset and unloading to
 * an empty target. Loaders that draw through the UI are mesh modifiers too, so they can suppress
 * an image that has nothing to show.
 */
#pragma once
// The typed loaders: each shows what it loaded on a component of its own object, found
// the first time it is needed and kept.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifiers.h"
#include "engine/video/Video.h"
#include "startup/loaders/AssetLoader.h"

namespace Corvane::Addressable {

// The component of type C on the loader's object, looked up once and kept (again only
// once the kept one has died).
template <typename C>
C* FindTarget(engine::Component& self, engine::ObjRef<C>& kept) {
    if (C* c = kept.Get()) return c;
    // A component already kept is still returned during destruction; just a new lookup is refused
    // then.
    if (self.IsDestroying() || !self.gameObject()) return nullptr;
    // A lookup that finds nothing leaves the kept reference empty, so a component added later is
    // found by the next call.
    kept = engine::ObjRef<C>(self.gameObject()->template GetComponent<C>());
    return kept.Get();
}

// Gives the loaded clip to the AudioSource of its own object and can start it.
class AudioClipLoader : public AssetLoader<engine::audio::AudioClip> {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.AudioClipLoader";
    const char* GetTypeName() const override { return kTypeName; }
    // Read when a clip arrives, not on awake. Disabling and enabling the loader loads the clip
    // again, so it also plays again.
    bool m_PlayOnAwake = true;
    engine::audio::AudioSource* source() { return FindTarget(*this, m_Source); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(engine::audio::AudioClip* clip) override;

private:
    engine::ObjRef<engine::audio::AudioSource> m_Source;
};

// Loads a mixer and routes the AudioSource of its own object to one of the mixer's groups. The
// source's clip is not touched.
class AudioMixerLoader : public AssetLoader<engine::audio::AudioMixer> {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.AudioMixerLoader";
    const char* GetTypeName() const override { return kTypeName; }
    // The group searched for in the loaded mixer. It is read when the mixer arrives, so a later
    // change has no effect until the next load.
    std::string m_GroupName = "Master";
    engine::audio::AudioSource* source() { return FindTarget(*this, m_Source); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(engine::audio::AudioMixer* mixer) override;

private:
    engine::ObjRef<engine::audio::AudioSource> m_Source;
};

// Sprite loaders: a failure shows the default sprite, an unload shows none.
class SpriteLoader : public AssetLoader<engine::render::Sprite> {
public:
    // Together with set_Reference this moves the reference into m_ReferenceSprite. The base class
    // reads and writes its reference through these two virtual methods, so both must be overridden
    // together or they would use different fields.
    const engine::content::AssetReference& Reference() const override { return m_ReferenceSprite; }
    // Keeps only the given reference's asset identity.
    void set_Reference(const engine::content::AssetReference& value) override {
        m_ReferenceSprite = engine::content::AssetReference(value.RuntimeKey());
    }
    engine::render::Sprite* defaultSprite() const { return m_DefaultSprite.Get(); }
    // Stores the sprite for the next failure; a default that is already on show is not exchanged.
    void set_defaultSprite(engine::render::Sprite* sprite) { m_DefaultSprite = engine::ObjRef<engine::render::Sprite>(sprite); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    // OnComplete is virtual, so a subclass shows the default just like a loaded sprite. On a
    // failed load OnUnloaded has run before this, so it does not wipe the default.
    void OnFailed() override { OnComplete(m_DefaultSprite.Get()); }
    void OnUnloaded() override { OnComplete(nullptr); }

    engine::ObjRef<engine::render::Sprite> m_DefaultSprite;
    engine::content::AssetReference m_ReferenceSprite;
};

// Shows the loaded sprite on the Image of its own object, optionally at the sprite's native size,
// and removes the image's vertices while it has no sprite.
class ImageLoader : public SpriteLoader, public engine::ui::IMeshModifier {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.ImageLoader";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Image* image() { return FindTarget(*this, m_Image); }
    bool Resizable() const { return m_Resizable; }
    // Becoming true applies the native size at once.
    void set_Resizable(bool value);
    void ModifyMesh(engine::ui::VertexHelper& verts) override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(engine::render::Sprite* sprite) override;
    // Deserialize writes this directly, without set_Resizable, so a value from a template resizes
    // at the next OnComplete.
    bool m_Resizable = false;

private:
    engine::ObjRef<engine::ui::Image> m_Image;
};

// Shows the loaded sprite on the SpriteRenderer of its own object; null empties the renderer.
class SpriteRendererLoader : public SpriteLoader {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.SpriteRendererLoader";
    const char* GetTypeName() const override { return kTypeName; }
    engine::render::SpriteRenderer* renderer() { return FindTarget(*this, m_sprite); }

protected:
    void OnComplete(engine::render::Sprite* sprite) override;

private:
    engine::ObjRef<engine::render::SpriteRenderer> m_sprite;
};

// Shows a loaded texture on the RawImage of its own object. It is the loader here that honours
// isNeedReset, through OnLoadBegin.
class RawImageLoader : public AssetLoader<engine::render::Texture2D>, public engine::ui::IMeshModifier {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.RawImageLoader";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::RawImage* rawImage() { return FindTarget(*this, m_RawImage); }
    bool Resizable() const { return m_Resizable; }
    void set_Resizable(bool value);
    engine::render::Texture2D* defaultTex() const { return m_DefaultTex.Get(); }
    void set_defaultTex(engine::render::Texture2D* texture) { m_DefaultTex = engine::ObjRef<engine::render::Texture2D>(texture); }
    void ModifyMesh(engine::ui::VertexHelper& verts) override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(engine::render::Texture2D* texture) override;
    void OnLoadBegin() override;
    // A failure shows the default texture through the same path as a loaded one, native size
    // included. With no default set, the image is left empty.
    void OnFailed() override { OnComplete(m_DefaultTex.Get()); }
    void OnUnloaded() override { OnComplete(nullptr); }

private:
    engine::ObjRef<engine::render::Texture2D> m_DefaultTex;
    bool m_Resizable = false;
    engine::ObjRef<engine::ui::RawImage> m_RawImage;
};

// A SpriteRenderer shows sprites, so this loader wraps the loaded texture in a sprite of its own
// making. It owns that sprite and destroys it on the next texture, on unload and in the
// destructor; do not hold on to the result of madeSprite beyond that.
class SpriteRendererTextureLoader : public AssetLoader<engine::render::Texture2D> {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.SpriteRendererTextureLoader";
    const char* GetTypeName() const override { return kTypeName; }
    ~SpriteRendererTextureLoader() override;
    engine::render::SpriteRenderer* renderer() { return FindTarget(*this, m_sprite); }
    engine::render::Texture2D* defaultTex() const { return m_DefaultTex.Get(); }
    void set_defaultTex(engine::render::Texture2D* texture) { m_DefaultTex = engine::ObjRef<engine::render::Texture2D>(texture); }
    // The sprite made from the texture shown.
    engine::render::Sprite* madeSprite() const { return m_Sprite.Get(); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(engine::render::Texture2D* texture) override;
    void OnFailed() override { OnComplete(m_DefaultTex.Get()); }
    void OnUnloaded() override;

private:
    // Also empties m_Sprite, so a second call does nothing.
    void DestroyMadeSprite();
    engine::ObjRef<engine::render::SpriteRenderer> m_sprite;
    engine::ObjRef<engine::render::Texture2D> m_DefaultTex;
    // The sprite made here and owned by this class. m_sprite, with a small s, is the renderer that
    // shows it.
    engine::ObjRef<engine::render::Sprite> m_Sprite;
};

// Gives the loaded clip to the VideoPlayer of its own object and can start it.
class VideoClipLoader : public AssetLoader<engine::video::VideoClip> {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.VideoClipLoader";
    const char* GetTypeName() const override { return kTypeName; }
    // Read when the clip arrives, as in AudioClipLoader. Set to false, it leaves starting the
    // player to other code.
    bool m_PlayOnAwake = true;
    engine::video::VideoPlayer* player() { return FindTarget(*this, m_Player); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(engine::video::VideoClip* clip) override;

private:
    engine::ObjRef<engine::video::VideoPlayer> m_Player;
};

}  // namespace Corvane::Addressable
