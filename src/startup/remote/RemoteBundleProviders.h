#pragma once
// Makes the hot-fix and remote-module providers known to the content system: their catalog
// locations read the priority bundle options, and the resource manager gets one of each.
namespace engine::content {
class ResourceManager;
}

namespace Corvane::Addressable {

void RegisterRemoteOptionReaders();
// Adds the providers the manager does not have yet.
void RegisterRemoteBundleProviders(engine::content::ResourceManager& resourceManager);

}  // namespace Corvane::Addressable
