#pragma once

namespace engine::luamodules::proto {

// Deepest message nesting encode and decode accept; the same limit the wire
// parser applies, so whatever encodes also decodes.
constexpr int kMaxDepth = 100;

}  // namespace engine::luamodules::proto
