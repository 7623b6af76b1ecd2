/*
 * Splits atlas loading in two: SpriteAtlasLoader keeps the atlas, the sprite name and the default
 * sprite, and its subclasses decide through OnSpriteChanged where the picked sprite is shown.
 * Loading, failure and unloading arrive from AssetLoaderBase as OnComplete, OnFailed and
 * OnUnloaded, and all three end in that hook. The two event types report a sprite that has
 * appeared on a renderer or an image.
 */
#pragma once
// Loaders that pick a sprite out of a loaded atlas by name, and the name-based setter over
// atlases referenced directly.
#include <string>

#include "engine/core/PersistentEvent.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "startup/loaders/Loaders.h"
#include "startup/loaders/NamedSpriteLoader.h"
#include "startup/loaders/SpriteAtlas.h"

namespace CV {

// One argument: the sprite renderer that shows the new sprite.
class SpriteLoaderCompletedEvent : public engine::PersistentEvent<engine::render::SpriteRenderer*> {};
// One argument: the image that shows the new sprite.
class ImageLoaderCompletedEvent : public engine::PersistentEvent<engine::ui::Image*> {};

// Base of the atlas loaders. The atlas is held by the content handle in AssetLoaderBase;
// m_SpriteAtlas just refers to it and is emptied by OnUnloaded once that handle has been given
// back.
class SpriteAtlasLoader : public Corvane::Addressable::AssetLoader<Corvane::TexturePacker::SpriteAtlas> {
public:
    using Sprite = engine::render::Sprite;
    using SpriteAtlas = Corvane::TexturePacker::SpriteAtlas;
    using AssetLoaderBase::LoadAsync;
    // Loads the atlas, then shows its sprite of that name.
    void LoadAsync(const Corvane::Addressable::AssetKey& key, const std::string& spriteName);

    const std::string& SpriteName() const { return m_SpriteName; }
    // Another name picks again.
    void set_SpriteName(const std::string& name);
    Sprite* defaultSprite() const { return m_DefaultSprite.Get(); }
    // Takes effect at the next pick or failure; the sprite on show is not replaced.
    void set_defaultSprite(Sprite* sprite) { m_DefaultSprite = engine::ObjRef<Sprite>(sprite); }
    SpriteAtlas* spriteAtlas() const { return m_SpriteAtlas.Get(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(SpriteAtlas* atlas) override;
    // OnUnloaded has already emptied the atlas here, so Pick would give null. The default sprite
    // is passed on directly instead.
    void OnFailed() override { OnSpriteChanged(m_DefaultSprite.Get()); }
    void OnUnloaded() override { OnComplete(nullptr); }
    virtual void OnSpriteChanged(Sprite* /*sprite*/) {}

private:
    void Pick();
    engine::ObjRef<Sprite> m_DefaultSprite;
    std::string m_SpriteName;
    engine::ObjRef<SpriteAtlas> m_SpriteAtlas;
};

// Shows the picked sprite on the Image of its own object. As a mesh modifier it also removes the
// image's vertices while the image has no sprite.
class ImageAtlasLoader : public SpriteAtlasLoader, public engine::ui::IMeshModifier {
public:
    static constexpr const char* kTypeName = "CV.ImageAtlasLoader";
    const char* GetTypeName() const override { return kTypeName; }
    // Not const, because a lookup stores the component it finds.
    engine::ui::Image* image() { return Corvane::Addressable::FindTarget(*this, m_Image); }
    bool Resizable() const { return m_Resizable; }
    // Switching it on applies the native size to the current sprite at once; switching it off
    // leaves the present size.
    void set_Resizable(bool value);
    void ModifyMesh(engine::ui::VertexHelper& verts) override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnSpriteChanged(Sprite* sprite) override;

private:
    engine::ObjRef<engine::ui::Image> m_Image;
    bool m_Resizable = false;
};

// Shows the picked sprite on the SpriteRenderer of its own object, then raises the event with that
// renderer. Without a renderer nothing is shown and no event is raised.
class SpriteRendererAtlasLoader : public SpriteAtlasLoader {
public:
    static constexpr const char* kTypeName = "CV.SpriteRendererAtlasLoader";
    const char* GetTypeName() const override { return kTypeName; }
    engine::render::SpriteRenderer* renderer() { return Corvane::Addressable::FindTarget(*this, m_SpriteRenderer); }
    SpriteLoaderCompletedEvent& SpriteCompletedEvent() { return m_SpriteCompletedEvent; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnSpriteChanged(Sprite* sprite) override;

private:
    engine::ObjRef<engine::render::SpriteRenderer> m_SpriteRenderer;
    SpriteLoaderCompletedEvent m_SpriteCompletedEvent;
};

// An ImageLoader that raises an event after a sprite was put on its image. It needs an Image on
// the object, since the event passes that image on.
class ImageLoaderWithCallback : public Corvane::Addressable::ImageLoader {
public:
    // Hides the name inherited from ImageLoader, so the two types register separately.
    static constexpr const char* kTypeName = "CV.ImageLoaderWithCallback";
    const char* GetTypeName() const override { return kTypeName; }
    ImageLoaderCompletedEvent& ImageCompletedEvent() { return m_ImageCompletedEvent; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnComplete(engine::render::Sprite* sprite) override;

private:
    ImageLoaderCompletedEvent m_ImageCompletedEvent;
};

}  // namespace CV

namespace Corvane {

// Binds NamedSpriteLoader to an Image target and supplies the names; the picking itself is left to
// that template.
class TPSpriteLoader : public NamedSpriteLoader<engine::ui::Image> {
public:
    static constexpr const char* kTypeName = "Corvane.TPSpriteLoader";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Image* image() { return target(); }

protected:
    const char* LoaderName() const override { return "TPSpriteLoader"; }
};

}  // namespace Corvane
