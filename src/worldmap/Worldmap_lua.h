#pragma once

namespace CV {

// Adds the city grid's and the path finder's faces to every new Lua environment.
void RegisterWorldmapLua();

// Lets object templates name the map's scene components and fill their fields.
void RegisterWorldmapTypes();

}  // namespace CV
