/*
 * Turns a key into an object from a bundle that was loaded as a dependency. Provide finds the
 * bundle resource among the dependency results, maps the location to a key and lets
 * LoadBundledAsset pick between a list, a sub-asset and a single asset. Lists and sub-assets share
 * one helper that gathers an asset with its "name/sub" entries. Each result is checked against the
 * requested type, and a null one makes the operation fail with the inner error attached when there
 * is one.
 */
#include "engine/content/BundledAssetProvider.h"

#include "engine/content/Assets.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/ResourceManager.h"
#include "engine/core/Format.h"

namespace engine::content {

// The returned pointer does not own the resource. Pass holder to share ownership while using it;
// it stays unchanged when no bundle is found.
IAssetBundleResource* FindBundleResource(const std::vector<ContentObjectPtr>& dependencies, ContentObjectPtr* holder) {
    for (const auto& d : dependencies) {
        if (auto* r = dynamic_cast<IAssetBundleResource*>(d.get())) {
            if (holder) *holder = d;
            return r;
        }
    }
    return nullptr;
}

std::string UnableToLoadAssetMessage(const ResourceType& type, const IResourceLocation& location) {
    return Format("Unable to load asset of type {0} from location {1}.", type.IsAny() ? "engine.content.ContentObject" : type.name,
                  location.InternalId());
}

namespace {

void RenameSub(const ContentObjectPtr& object, std::string_view sub) {
    if (auto* asset = dynamic_cast<Asset*>(object.get())) asset->set_name(std::string(sub));
}

// The asset itself (when the bundle has it) and its entries "name/sub".
std::vector<ContentObjectPtr> LoadWithSubAssets(IAssetBundleResource& resource, std::string_view name, std::string& error) {
    std::vector<ContentObjectPtr> out;
    auto bundle = resource.GetAssetBundle();
    if (!bundle) return out;
    // Errors of sub-assets are dropped and the entry left out; only a failure of the main asset
    // reaches the caller.
    std::string ignored;
    if (bundle->Contains(name))
        if (auto main = resource.LoadAsset(name, error)) out.push_back(main);
    // With "icons" the prefix is "icons/": the entry "icons/sword" matches and is renamed "sword",
    // while "icons2" and a bare "icons/" are skipped.
    std::string prefix = std::string(name) + "/";
    for (const auto& entry : bundle->assets()) {
        if (entry.name.size() <= prefix.size() || entry.name.compare(0, prefix.size(), prefix) != 0) continue;
        if (auto sub = resource.LoadAsset(entry.name, ignored)) {
            RenameSub(sub, std::string_view(entry.name).substr(prefix.size()));
            out.push_back(sub);
        }
    }
    return out;
}

}  // namespace

ContentObjectPtr LoadBundledAsset(IAssetBundleResource& resource, const std::string& key, const ResourceType& type, std::string& error) {
    auto bundle = resource.GetAssetBundle();
    if (!bundle) {
        error = "bundle is not loaded";
        return nullptr;
    }
    BundleAssetKey parsed = ParseBundleAssetKey(key);
    // A list with no accepted object counts as a failure and gives null, not an empty list.
    if (type.isList) {
        auto list = std::make_shared<ContentObjectList>();
        for (auto& object : LoadWithSubAssets(resource, parsed.name, error))
            if (type.Accepts(*object)) list->items.push_back(object);
        return list->items.empty() ? nullptr : list;
    }
    // An entry literally named "icons[sword]" wins over reading the key as sub-asset "sword" of
    // "icons". Otherwise the match depends on the names LoadWithSubAssets has just set.
    if (parsed.HasSubName() && !bundle->Contains(key)) {
        for (auto& object : LoadWithSubAssets(resource, parsed.name, error)) {
            auto* asset = dynamic_cast<Asset*>(object.get());
            if (asset && asset->name() == parsed.subName && type.Accepts(*object)) return object;
        }
        return nullptr;
    }
    auto object = resource.LoadAsset(key, error);
    // A type mismatch leaves error empty, so Provide then reports its general message without an
    // inner exception.
    if (object && !type.Accepts(*object)) return nullptr;
    return object;
}

void BundledAssetProvider::Provide(ProvideHandle handle) {
    // Keeps the bundle resource alive for the whole call, as resource is only a raw pointer into
    // it.
    ContentObjectPtr holder;
    IAssetBundleResource* resource = FindBundleResource(handle.GetDependencies(), &holder);
    const auto& location = *handle.Location();
    if (!resource || !resource->GetAssetBundle()) {
        handle.Complete(nullptr, false, "Unable to load dependent bundle from location " + location.InternalId());
        return;
    }
    std::string error;
    auto result = LoadBundledAsset(*resource, handle.GetResourceManager().TransformInternalId(location), handle.Type(), error);
    if (result)
        handle.Complete(result, true);
    else
        handle.Complete(nullptr, false, MakeOperationException(UnableToLoadAssetMessage(handle.Type(), location),
                                                               error.empty() ? nullptr : MakeOperationException(error)));
}

}  // namespace engine::content
