#pragma once

namespace CV::Widgets {

// The mesh-changing widgets (lines, arched text, UV animation, the sprite-asset graphic):
// their template readers and their face to the scripts.
void RegisterMeshTypes();
void RegisterMeshLua();

}  // namespace CV::Widgets
