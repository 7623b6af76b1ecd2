#pragma once

namespace CV {

// Adds the city grid's and the path finder's faces to every new Lua environment.
void RegisterWorldmapLua();

}  // namespace CV
