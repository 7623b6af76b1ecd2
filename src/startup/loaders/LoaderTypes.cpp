/*
 * Registers the asset readers and then the concrete loaders under their type names. SpriteLoader
 * and SpriteAtlasLoader are left out, being bases without a type name of their own.
 */
#include "startup/loaders/LoaderTypes.h"

#include "engine/audio/Audio.h"
#include "engine/content/ComponentTypes.h"
#include "engine/render/AssetReaders.h"
#include "engine/video/Video.h"
#include "startup/loaders/AtlasLoaders.h"
#include "startup/loaders/Loaders.h"
#include "startup/loaders/SpriteAdvancedRendererLoader.h"

namespace Corvane::Addressable {

namespace {

using engine::content::ComponentTypes;
using engine::content::TemplateResolver;

// Expects T to declare its own kTypeName; a subclass without one would register under the name of
// its base.
template <typename T>
void Loader() {
    ComponentTypes::Register<T>(T::kTypeName);
}

}  // namespace

void RegisterLoaderTypes() {
    engine::render::RegisterImageAssetReaders();
    engine::audio::RegisterAudioTypes();
    engine::video::RegisterVideoTypes();
    TexturePacker::RegisterSpriteAtlasReader();
    Loader<AudioClipLoader>();
    Loader<AudioMixerLoader>();
    Loader<ImageLoader>();
    Loader<SpriteRendererLoader>();
    Loader<RawImageLoader>();
    Loader<SpriteRendererTextureLoader>();
    Loader<VideoClipLoader>();
    Loader<CV::ImageAtlasLoader>();
    Loader<CV::SpriteRendererAtlasLoader>();
    Loader<CV::ImageLoaderWithCallback>();
    // Registered with explicit functions in place of the helper: the first reads the fields,
    // passing "m_Image" as the name, and the second copies them to a clone using the clone map.
    ComponentTypes::Register<TPSpriteLoader>(
        TPSpriteLoader::kTypeName,
        [](TPSpriteLoader& l, const nlohmann::json& data, const TemplateResolver& r) { l.ReadFields(data, r, "m_Image"); },
        [](const TPSpriteLoader& s, TPSpriteLoader& t, const engine::content::CloneMap& m) { t.CopyFields(s, m); });
    UIExtension::RegisterSpriteAdvancedRendererLoader();
    RegisterLoadersLua();
}

}  // namespace Corvane::Addressable
