#pragma once

namespace CV {

// Lets object templates name the world renderers and their mesh effects. Safe to call more
// than once.
void RegisterWorldRenderTypes();

// Adds the scripts' view of the sorting components to every new Lua environment.
void RegisterWorldRenderLua();

}  // namespace CV
