#pragma once

namespace CV::Widgets {

// Registers the widget components for templates and their Lua faces.
void RegisterWidgetTypes();
// After the scene types, so the widgets are behaviours to the scripts.
void RegisterWidgetLua();

}  // namespace CV::Widgets
