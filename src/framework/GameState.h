#pragma once
#include <cstdint>

#include "engine/assets/EnumNames.h"

namespace CV {

// The manager's phase, and the state in which a system startup wakes.
enum class GameState : std::int32_t { None = 0, Awake = 1, Game = 2 };

}  // namespace CV

ENGINE_ENUM_NAMES(CV::GameState, {"None", 0}, {"Awake", 1}, {"Game", 2});
