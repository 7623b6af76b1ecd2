#pragma once

namespace CV::Widgets {

// Registers the widget components for templates and their Lua faces.
void RegisterWidgetTypes();

}  // namespace CV::Widgets
