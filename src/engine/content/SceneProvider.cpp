/*
 * Finds the bundle among the location's dependencies, looks up the entry by the transformed id and
 * parses its text into a SceneAsset. Each way out completes the handle once, with the asset or
 * with an error.
 */
#include "engine/content/SceneProvider.h"

#include "engine/content/AssetBundleResource.h"
#include "engine/content/BundledAssetProvider.h"
#include "engine/content/ResourceManager.h"
#include "engine/content/SceneAsset.h"

namespace engine::content {

void SceneProvider::Provide(ProvideHandle handle) {
    const auto& location = *handle.Location();
    IAssetBundleResource* resource = FindBundleResource(handle.GetDependencies());
    auto bundle = resource ? resource->GetAssetBundle() : nullptr;
    if (!bundle) {
        handle.Complete(nullptr, false, "Unable to load dependent bundle from location " + location.InternalId());
        return;
    }
    std::string name = handle.GetResourceManager().TransformInternalId(location);
    const BundleAsset* entry = bundle->Find(name);
    // The kind is checked along with the name, so an entry of another type is reported as no scene
    // instead of failing later as bad JSON.
    if (!entry || entry->type != SceneAsset::kAssetKind) {
        handle.Complete(nullptr, false, "Bundle " + bundle->name() + " holds no scene " + name);
        return;
    }
    std::string error;
    auto scene = SceneAsset::Parse(bundle->Text(name), name, error);
    if (scene)
        handle.Complete(scene, true);
    else
        handle.Complete(nullptr, false, error);
}

}  // namespace engine::content
