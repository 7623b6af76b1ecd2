/*
 * Each label carries a count of outstanding work: one for its location lookup and one for each
 * bundle load that the lookup starts. Every end passes through EndOne, and the one that brings the
 * count to zero hands the label's map to the callback. Every completion also compares the
 * generation it started under with the current one, so work begun before a Reset changes neither
 * counts nor maps and only releases its handle.
 */
#include "startup/remote/PreloadProcessor.h"

#include <unordered_set>

#include "engine/content/AssetBundleResource.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "startup/content/AddressableManager.h"
#include "startup/remote/ArgumentError.h"

namespace Corvane::Addressable {

using namespace engine::content;
using engine::Debug;
using engine::LogType;

PreloadProcessor& PreloadProcessor::Instance() {
    static PreloadProcessor s_Instance;
    return s_Instance;
}

void PreloadProcessor::ProcessPreloadAsync(const std::vector<std::string>& labels, Callback callback) {
    if (!callback) throw ArgumentError("Value cannot be null.", "callback");
    std::unordered_set<std::string> started;
    for (const auto& label : labels) {
        // A label named twice in one call still ends once.
        if (!started.insert(label).second) continue;
        // Counted before the load starts, so a lookup that completes at once still finds its count
        // to lower.
        InsertPreloadHandle(label);
        auto handle = Content::LoadResourceLocationsAsync(label);
        std::uint64_t generation = m_Generation;
        handle.Completed([this, label, callback, generation](const AsyncOperationHandle<Locations>& done) {
            if (generation == m_Generation) OnLocations(label, done, callback);
            done.Release();
        });
    }
}

void PreloadProcessor::OnLocations(const std::string& label, const AsyncOperationHandle<Locations>& handle, const Callback& callback) {
    if (handle.Status() != AsyncOperationStatus::Succeeded) {
        Debug::LogFormat(LogType::Error, "Preload [{0}] location lookup failed: {1}", label, handle.ErrorMessage());
    } else {
        // Locations often share bundles, so the cache key keeps each bundle to one load per
        // lookup. Null dependencies are skipped.
        std::unordered_set<std::string> seen;
        for (const auto& location : handle.Result())
            for (const auto& bundle : location->Dependencies())
                if (bundle && seen.insert(bundle->CacheKey()).second) LoadBundle(label, bundle, callback);
    }
    // Gives up the lookup's own count, and must stay after the loop. With two bundles the count
    // goes 1, 2, 3; even if both finish inside LoadBundle it only falls back to 1, so the callback
    // cannot run before the last bundle has been started. After a failed lookup this call is what
    // ends the label.
    EndOne(label, callback);
}

void PreloadProcessor::LoadBundle(const std::string& label, const ResourceLocationPtr& bundle, const Callback& callback) {
    bool remote = bundle->InternalId().find(AddressableManager::kRemoteAssetFlag) != std::string::npos;
    InsertPreloadHandle(label);
    auto handle = Content::GetResourceManager().ProvideResource(bundle, ResourceType::Any());
    std::uint64_t generation = m_Generation;
    // Copied for the completion, which needs the id for its failure message.
    std::string id = bundle->InternalId();
    handle.Completed([this, label, callback, generation, remote, id](const AsyncOperationHandle<>& done) {
        if (generation == m_Generation) {
            OnBundleLoaded(label, done, remote, id);
            EndOne(label, callback);
        }
        // Comes after the texts were copied into the map, and also runs for an outdated
        // generation, so the handle is given back either way.
        done.Release();
    });
}

void PreloadProcessor::OnBundleLoaded(const std::string& label, const AsyncOperationHandle<>& handle, bool remote,
                                      const std::string& bundleId) {
    if (handle.Status() != AsyncOperationStatus::Succeeded) {
        Debug::LogFormat(LogType::Error, "Preload [{0}] bundle {1} failed to load: {2}", label, bundleId, handle.ErrorMessage());
        return;
    }
    CopyTextAssets(label, handle.Convert<ContentObjectPtr>().Result(), remote);
}

void PreloadProcessor::CopyTextAssets(const std::string& label, const ContentObjectPtr& resource, bool remote) {
    auto* bundleResource = dynamic_cast<IAssetBundleResource*>(resource.get());
    auto bundle = bundleResource ? bundleResource->GetAssetBundle() : nullptr;
    // A result that is no asset bundle resource, or holds no bundle, adds nothing; the label still
    // ends through EndOne.
    if (!bundle) return;
    ObjectMap& objects = GetObjectMap(label);
    for (const auto& entry : bundle->assets()) {
        if (entry.type != TextAsset::kAssetKind) continue;
        // If a local bundle brings a name first, a later remote one overwrites it below; if the
        // remote one came first, the local one stops here. Between two remote bundles the later
        // one wins.
        if (!remote && objects.count(entry.name)) continue;
        std::string error;
        auto text = std::dynamic_pointer_cast<TextAsset>(bundleResource->LoadAsset(entry.name, error));
        if (!text) {
            Debug::LogFormat(LogType::Error, "Preload [{0}] asset {1} does not read: {2}", label, entry.name, error);
            continue;
        }
        objects.insert_or_assign(entry.name, text->text());
    }
}

void PreloadProcessor::EndOne(const std::string& label, const Callback& callback) {
    RemovePreloadHandle(label);
    // GetObjectMap creates the map when nothing was loaded, so the callback gets an empty map in
    // that case.
    if (IsPreloadAsyncDone(label)) callback(label, GetObjectMap(label));
}

// A label that was never started has no count either and reads as done.
bool PreloadProcessor::IsPreloadAsyncDone(const std::string& label) const { return m_Label2HandleCounts.count(label) == 0; }

bool PreloadProcessor::IsPreloadAsyncDone(const std::vector<std::string>& labels) const {
    for (const auto& label : labels)
        if (!IsPreloadAsyncDone(label)) return false;
    return true;
}

PreloadProcessor::ObjectMap& PreloadProcessor::GetObjectMap(const std::string& label) {
    auto it = m_preloadObjs.find(label);
    if (it != m_preloadObjs.end()) return it->second;
    // References to map elements survive the insertion of other labels, so one handed out stays
    // valid until Release of that label or Reset.
    ObjectMap& objects = m_preloadObjs[label];
    objects.reserve(Capacity);
    return objects;
}

bool PreloadProcessor::Release(const std::string& label) { return m_preloadObjs.erase(label) > 0; }

void PreloadProcessor::InsertPreloadHandle(const std::string& label) { ++m_Label2HandleCounts[label]; }

void PreloadProcessor::RemovePreloadHandle(const std::string& label) {
    auto it = m_Label2HandleCounts.find(label);
    // The entry is erased at zero rather than kept, because IsPreloadAsyncDone tests for its
    // presence.
    if (it != m_Label2HandleCounts.end() && --it->second <= 0) m_Label2HandleCounts.erase(it);
}

void PreloadProcessor::Reset() {
    ++m_Generation;
    m_preloadObjs.clear();
    m_Label2HandleCounts.clear();
}

}  // namespace Corvane::Addressable
