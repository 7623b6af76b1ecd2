#pragma once
// Reads whole labels of text assets into memory: every bundle the label's locations depend on
// is loaded, the bytes of its text assets are copied into the label's map, and the bundle is
// released. A name in a remote-module bundle holds the remote bytes whatever the order the
// bundles arrive in; otherwise the first bundle to arrive keeps the name. The callback runs
// once per label of a call, also for a label without bundles or with failed loads (with what
// did load). Main thread only.
//
//   PreloadProcessor::Instance().ProcessPreloadAsync({"lua", "protos"}, [](auto& label, auto& map) { ... });
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ResourceLocation.h"

namespace Corvane::Addressable {

class PreloadProcessor {
public:
    static constexpr int Capacity = 2000;
    using ObjectMap = std::unordered_map<std::string, std::string>;
    using Callback = std::function<void(const std::string& label, ObjectMap& objects)>;

    static PreloadProcessor& Instance();

    // Throws ArgumentError when callback is empty.
    void ProcessPreloadAsync(const std::vector<std::string>& labels, Callback callback);
    bool IsPreloadAsyncDone(const std::string& label) const;
    bool IsPreloadAsyncDone(const std::vector<std::string>& labels) const;
    ObjectMap& GetObjectMap(const std::string& label);
    bool Release(const std::string& label);
    void InsertPreloadHandle(const std::string& label);
    void RemovePreloadHandle(const std::string& label);

    // Forgets every label; loads still running report to no one (tests).
    void Reset();

private:
    using Locations = std::vector<engine::content::ResourceLocationPtr>;
    PreloadProcessor() = default;

    void OnLocations(const std::string& label, const engine::content::AsyncOperationHandle<Locations>& handle, const Callback& callback);
    void LoadBundle(const std::string& label, const engine::content::ResourceLocationPtr& bundle, const Callback& callback);
    void OnBundleLoaded(const std::string& label, const engine::content::AsyncOperationHandle<>& handle, bool remote,
                        const std::string& bundleId);
    void CopyTextAssets(const std::string& label, const engine::content::ContentObjectPtr& resource, bool remote);
    // Lowers the label's count; at 0 the callback gets the label's map.
    void EndOne(const std::string& label, const Callback& callback);

    std::unordered_map<std::string, ObjectMap> m_preloadObjs;
    std::unordered_map<std::string, int> m_Label2HandleCounts;
    std::uint64_t m_Generation = 0;
};

}  // namespace Corvane::Addressable
