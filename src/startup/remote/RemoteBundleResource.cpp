#include "startup/remote/RemoteBundleResource.h"

#include <filesystem>

#include "engine/content/Bundle.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/AssetBundlePriorityRequestOptions.h"

namespace Corvane::Addressable {

using namespace engine::content;
using engine::Debug;
using engine::LogType;

bool RemoteBundleResource::IsUsableCopy(const std::filesystem::path& copy, std::uint32_t crc) {
    std::string error;
    auto bundle = Bundle::Open(copy, error);
    if (bundle && crc != 0 && bundle->crc() != crc) {
        error = engine::Format("CRC Mismatch. Provided {0}, calculated {1}", crc, bundle->crc());
        bundle.reset();
    }
    if (bundle) return true;
    std::error_code ec;
    std::filesystem::remove(copy, ec);
    Debug::LogFormat(LogType::Warning, "Downloaded bundle {0} does not open ({1}); deleted, it loads from its remote address",
                     copy.string(), error);
    return false;
}

AssetBundleResource::LoadType RemoteBundleResource::GetLoadInfo(const IResourceLocation& location, ResourceManager& rm,
                                                                CopyLoad copyLoad, std::string& path) {
    auto options = location.DataAs<AssetBundlePriorityRequestOptions>();
    if (!options) {
        path.clear();
        return LoadType::None;
    }
    path = rm.TransformInternalId(location);
    bool webForLocal = options->UseUnityWebRequestForLocalBundles;
    if (engine::Application::platform() == engine::RuntimePlatform::Android && path.rfind("jar:", 0) == 0)
        return webForLocal ? LoadType::Web : LoadType::Local;
    if (IsRemoteUrl(path)) {
        auto copy = AddressableManager::GetRemoteAssetBundleLocalPath(location);
        std::error_code ec;
        if (copy.empty() || !std::filesystem::is_regular_file(copy, ec) || !IsUsableCopy(copy, options->Crc)) return LoadType::Web;
        path = FileUrlOf(copy);
        return copyLoad == CopyLoad::WebRequest || webForLocal ? LoadType::Web : LoadType::Local;
    }
    if (webForLocal) {
        path = FileUrlOf(LocalPathOf(path));
        return LoadType::Web;
    }
    return LoadType::Local;
}

AssetBundleResource::LoadType RemoteBundleResource::GetLoadInfo(std::string& path) const {
    const auto& handle = provideHandle();
    if (!handle.IsValid() || !handle.Location()) {
        path.clear();
        return LoadType::None;
    }
    return GetLoadInfo(*handle.Location(), *resourceManager(), CopyLoadKind(), path);
}

}  // namespace Corvane::Addressable
