#pragma once

namespace engine::lua {
class Env;
}

namespace CV::PathFinding {

// The scripts' face of the path finder.
void BindPathFindingLua(engine::lua::Env& env);

}  // namespace CV::PathFinding
