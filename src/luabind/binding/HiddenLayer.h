#pragma once
#include <string_view>

namespace CV::Lua {

// The layer that hidden instances move to while they have no canvas group to fade them; no
// camera draws it. Templates may name it "Hidden".
inline constexpr std::string_view kHiddenLayerName = "Hidden";
inline constexpr int kHiddenLayer = 31;

// The number of the "Hidden" layer, registering it under kHiddenLayer when no one has.
int HiddenLayer();

}  // namespace CV::Lua
