#pragma once

namespace engine::ui {

// Adds the scripts' face of the event records, the dropdowns, input fields, the soft
// keyboard and the text-mesh text to every new Lua environment. Call after the scene
// types (engine.Behaviour) are bound, so the widgets are behaviours.
void RegisterUiLua();

}  // namespace engine::ui
