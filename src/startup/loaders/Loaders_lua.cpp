// The loaders' face to the scripts: keys as address texts, sprite names, the completion
// events with Add/Remove.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/ui/UiLua.h"
#include "startup/loaders/AtlasLoaders.h"
#include "startup/loaders/LoaderTypes.h"
#include "startup/loaders/Loaders.h"

namespace Corvane::Addressable {

namespace {

using engine::lua::Env;

// Registers T under the given script name and returns the binder, so that members can be chained
// on it. AssetLoaderBase is declared as the base at compile time, except where T is that class
// itself, which cannot be its own base.
template <typename T>
auto Bind(Env& env, const std::string& name) {
    auto c = env.Class<T>(name);
    if constexpr (!std::is_same_v<T, AssetLoaderBase>) c.template Base<AssetLoaderBase>();
    return c;
}

// Scripts know no AssetKey, so the address comes in as text and is wrapped here. Taking the base
// by reference lets this one function serve the loader classes bound below.
void LoadText(AssetLoaderBase& loader, const std::string& key) { loader.LoadAsync(AssetKey(key)); }

// Bases are registered ahead of the classes that name them: Renderer before SpriteRenderer,
// AssetLoaderBase before the loaders, SpriteAtlasLoader before its two atlas variants. Keep that
// order when adding a class.
void BindLoaders(Env& env) {
    // Sprite is a shared engine type, so it is registered here only while the environment has no
    // entry for it; an earlier registration is left as it stands.
    if (!env.Types().Of<engine::render::Sprite>())
        env.Class<engine::render::Sprite>("engine.render.Sprite").Property("name", [](const engine::render::Sprite& s) { return s.name(); });
    engine::ui::BindGraphicBases(env);
    env.Class<engine::render::Renderer>("engine.render.Renderer").Base<engine::Behaviour>();
    env.Class<engine::render::SpriteRenderer>("engine.render.SpriteRenderer").Base<engine::render::Renderer>();

    // The lambdas adapt signatures: GetSprite takes a string view and CanBindTo a pointer to
    // const, while the script side is offered a std::string and a plain pointer.
    env.Class<TexturePacker::SpriteAtlas>("Corvane.TexturePacker.SpriteAtlas")
        .Property("tag", &TexturePacker::SpriteAtlas::tag)
        .Property("spriteCount", &TexturePacker::SpriteAtlas::spriteCount)
        .Method("GetSprite", [](const TexturePacker::SpriteAtlas& a, const std::string& name) { return a.GetSprite(name); })
        .Method("GetSprites", &TexturePacker::SpriteAtlas::GetSprites)
        .Method("CanBindTo", [](const TexturePacker::SpriteAtlas& a, engine::render::Sprite* s) { return a.CanBindTo(s); });

    auto base = env.Class<AssetLoaderBase>("Corvane.Addressable.AssetLoader");
    // The Behaviour base is declared only if the environment already knows that type; otherwise
    // the class is registered without it.
    if (env.Types().Of<engine::Behaviour>()) base.Base<engine::Behaviour>();
    base.Method("LoadAsync", &LoadText).Field("isNeedReset", &AssetLoaderBase::isNeedReset);

    Bind<AudioClipLoader>(env, "Corvane.Addressable.AudioClipLoader").Method("LoadAsync", &LoadText).Field("m_PlayOnAwake", &AudioClipLoader::m_PlayOnAwake);
    Bind<AudioMixerLoader>(env, "Corvane.Addressable.AudioMixerLoader").Method("LoadAsync", &LoadText).Field("m_GroupName", &AudioMixerLoader::m_GroupName);
    // Properties write through the loader's setter, so its code runs on a script's assignment.
    // Members bound with Field, such as m_PlayOnAwake, are given as plain member pointers with no
    // setter in between.
    Bind<ImageLoader>(env, "Corvane.Addressable.ImageLoader")
        .Method("LoadAsync", &LoadText)
        .Property("Resizable", &ImageLoader::Resizable, [](ImageLoader& l, bool v) { l.set_Resizable(v); })
        .Property("defaultSprite", &ImageLoader::defaultSprite, [](ImageLoader& l, engine::render::Sprite* s) { l.set_defaultSprite(s); });
    Bind<SpriteRendererLoader>(env, "Corvane.Addressable.SpriteRendererLoader").Method("LoadAsync", &LoadText);
    Bind<RawImageLoader>(env, "Corvane.Addressable.RawImageLoader")
        .Method("LoadAsync", &LoadText)
        .Property("Resizable", &RawImageLoader::Resizable, [](RawImageLoader& l, bool v) { l.set_Resizable(v); });
    Bind<SpriteRendererTextureLoader>(env, "Corvane.Addressable.SpriteRendererTextureLoader").Method("LoadAsync", &LoadText);
    Bind<VideoClipLoader>(env, "Corvane.Addressable.VideoClipLoader").Method("LoadAsync", &LoadText).Field("m_PlayOnAwake", &VideoClipLoader::m_PlayOnAwake);

    // The two-text form: the atlas address first, then the name of the sprite wanted from it. Both
    // lambdas take the base atlas loader, so the three atlas classes below share them.
    auto atlasLoad = [](CV::SpriteAtlasLoader& l, const std::string& key, const std::string& sprite) { l.LoadAsync(AssetKey(key), sprite); };
    auto atlasName = [](CV::SpriteAtlasLoader& l, const std::string& name) { l.set_SpriteName(name); };
    // LoadAsync is registered twice under one name: with the address alone, and with the address
    // plus a sprite name. The two forms differ in their argument count.
    Bind<CV::SpriteAtlasLoader>(env, "CV.SpriteAtlasLoader")
        .Method("LoadAsync", &LoadText)
        .Method("LoadAsync", atlasLoad)
        .Property("SpriteName", &CV::SpriteAtlasLoader::SpriteName, atlasName);
    // Bind is not used here because it would name AssetLoaderBase as the base. This class names
    // SpriteAtlasLoader, which was itself bound to AssetLoaderBase just above.
    env.Class<CV::ImageAtlasLoader>("CV.ImageAtlasLoader")
        .Base<CV::SpriteAtlasLoader>()
        .Method("LoadAsync", &LoadText)
        .Method("LoadAsync", atlasLoad)
        .Property("SpriteName", &CV::SpriteAtlasLoader::SpriteName, atlasName)
        .Property("Resizable", &CV::ImageAtlasLoader::Resizable, [](CV::ImageAtlasLoader& l, bool v) { l.set_Resizable(v); });
    env.Class<CV::SpriteRendererAtlasLoader>("CV.SpriteRendererAtlasLoader")
        .Base<CV::SpriteAtlasLoader>()
        .Method("LoadAsync", &LoadText)
        .Method("LoadAsync", atlasLoad)
        .Property("SpriteName", &CV::SpriteAtlasLoader::SpriteName, atlasName)
        .Event("SpriteCompletedEvent", &CV::SpriteRendererAtlasLoader::SpriteCompletedEvent);
    env.Class<CV::ImageLoaderWithCallback>("CV.ImageLoaderWithCallback")
        .Base<ImageLoader>()
        .Method("LoadAsync", &LoadText)
        .Event("ImageCompletedEvent", &CV::ImageLoaderWithCallback::ImageCompletedEvent);

    // This loader gets neither the AssetLoaderBase base nor a LoadAsync: scripts give it atlases
    // and then ask for a sprite by name. The image property has a getter only, so scripts cannot
    // assign it.
    auto tp = env.Class<TPSpriteLoader>("Corvane.TPSpriteLoader");
    if (env.Types().Of<engine::Behaviour>()) tp.Base<engine::Behaviour>();
    tp.Method("SetSprite", &TPSpriteLoader::SetSprite)
        .Method("ClearSprite", &TPSpriteLoader::ClearSprite)
        .Property("defaultSprite", &TPSpriteLoader::defaultSprite, [](TPSpriteLoader& l, engine::render::Sprite* s) { l.set_defaultSprite(s); })
        .Property("spriteAtlases", &TPSpriteLoader::spriteAtlases,
                  [](TPSpriteLoader& l, const std::vector<TexturePacker::SpriteAtlas*>& a) { l.set_spriteAtlases(a); })
        .Property("image", [](TPSpriteLoader& l) { return l.image(); });
}

}  // namespace

// Hands over the function only; the Env it fills is passed in by whoever runs the binders.
void RegisterLoadersLua() { engine::lua::Binders::Add(&BindLoaders); }

}  // namespace Corvane::Addressable
