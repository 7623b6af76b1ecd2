#pragma once
// Registers the online-service wrappers' asset classes (after the framework's types).
#include "engine/assets/AssetTypes.h"
#include "net/services/AIHelpProcedure.h"

namespace CV {

inline void RegisterServicesTypes() {
    engine::AssetTypes::Register<Quorv::AIHelp::AIHelpProcedure, ProcedureBase>();
}

}  // namespace CV
