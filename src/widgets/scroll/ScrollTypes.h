#pragma once

namespace CV::Widgets {

// The carousel, pagers, snapping, nested-routing, frame-rate and pinch-zoom scroll components
// for templates, and their Lua faces (after the scene types).
void RegisterScrollTypes();
void RegisterScrollLua();

}  // namespace CV::Widgets
