#include "startup/pool/PooledInstanceTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/InstanceProvider.h"
#include "startup/pool/AssetInstantiator.h"
#include "startup/pool/PooledInstanceProvider.h"

namespace Corvane::Addressable {

void RegisterPooledInstanceTypes() {
    engine::content::InstanceProviderTypes::Register(PooledInstanceProvider::kTypeName,
                                                     [] { return std::make_shared<PooledInstanceProvider>(); });
    engine::content::ComponentTypes::Register<CV::AssetInstantiator>(CV::AssetInstantiator::kTypeName);
}

}  // namespace Corvane::Addressable
