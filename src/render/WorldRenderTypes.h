#pragma once

namespace CV {

// Lets object templates name the world renderers and their mesh effects. Safe to call more
// than once.
void RegisterWorldRenderTypes();

}  // namespace CV
