#include "lua/helpers/HostraExtension.h"

#include "engine/core/Hash128.h"

namespace CV {

std::string HostraExtension::GetMd5Hash(std::string_view input) { return engine::Hash128::Compute(input).ToString(); }

}  // namespace CV
