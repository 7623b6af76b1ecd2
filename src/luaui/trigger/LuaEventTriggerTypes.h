#pragma once

namespace CV::Lua {

// The event trigger for object templates.
void RegisterLuaEventTriggerTypes();
// Its face to the scripts with the touch and pinch records; after the binding layer's types.
void RegisterLuaEventTriggerLua();

}  // namespace CV::Lua
