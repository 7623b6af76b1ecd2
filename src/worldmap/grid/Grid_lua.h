#pragma once

namespace engine::lua {
class Env;
}

namespace CV::Grid {

// The scripts' face of the city grid and its road field.
void BindGridLua(engine::lua::Env& env);

}  // namespace CV::Grid
