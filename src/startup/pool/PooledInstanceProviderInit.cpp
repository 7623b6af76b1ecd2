#include "engine/content/ResourceManager.h"
#include "startup/pool/InstanceInitAsyncOp.h"

namespace Corvane::Addressable {

engine::content::AsyncOperationHandle<> PooledInstanceProvider::InitializeAsync(engine::content::ResourceManager& rm,
                                                                               const std::string& id, const std::string& data) {
    return rm.StartOperation(std::make_shared<InstanceInitAsyncOp>([this, id, data] { return Initialize(id, data); }));
}

}  // namespace Corvane::Addressable
