#pragma once

namespace CV::LandMap {

// Adds the map outline components' faces to every new Lua environment.
void RegisterOutlineLua();

// Lets object templates name the outline components and fill their fields.
void RegisterOutlineTypes();

}  // namespace CV::LandMap
