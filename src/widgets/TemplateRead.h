#pragma once
// Reads a template field holding a list of references; entries naming nothing stay null
// (the components skip them).
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"

namespace CV::Widgets {

using engine::content::ReadRefs;

}  // namespace CV::Widgets
