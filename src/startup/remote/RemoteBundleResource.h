#pragma once
// The bundle resource of the hot-fix and remote-module providers: a remote bundle whose file
// already lies in "remoteabs" opens from that copy instead of being fetched. A copy that does
// not open as a bundle (or fails its CRC) is deleted, so the remote address loads instead and
// the next download fetches it again. The rest is the standard bundle resource.
#include <string>

#include "engine/content/AssetBundleResource.h"

namespace Corvane::Addressable {

class RemoteBundleResource : public engine::content::AssetBundleResource {
public:
    // How a copy in "remoteabs" loads: as a web load of its "file://" URL always, or as the
    // options ask for local bundles. A file URL opens the file itself, never through libcurl.
    enum class CopyLoad { WebRequest, AsOptionsAsk };

    // Where the location's bundle comes from and the path or URL to load.
    static LoadType GetLoadInfo(const engine::content::IResourceLocation& location, engine::content::ResourceManager& resourceManager,
                                CopyLoad copyLoad, std::string& path);

protected:
    LoadType GetLoadInfo(std::string& path) const override;
    virtual CopyLoad CopyLoadKind() const = 0;

private:
    static bool IsUsableCopy(const std::filesystem::path& copy, std::uint32_t crc);
};

}  // namespace Corvane::Addressable
