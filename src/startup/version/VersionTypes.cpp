#include "startup/version/VersionTypes.h"

#include "engine/assets/AssetTypes.h"
#include "startup/version/VersionProcedure.h"

namespace CV {

void RegisterVersionTypes() {
    engine::AssetTypes::Register<VersionProcedure, ProcedureBase>();
    RegisterVersionLua();
}

}  // namespace CV
