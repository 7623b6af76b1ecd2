#pragma once

namespace CV::Widgets {

// Tint and grey groups, pixel raycast filters and empty meshes, the polygon sprite and the
// line-crossing helpers: their template readers, and their face to the scripts.
void RegisterColorAndHitTypes();
void RegisterColorAndHitLua();

}  // namespace CV::Widgets
