#pragma once
// Every call into Lua is protected, with a message handler that appends the traceback.
#include <string>

#include "engine/lua/Lua.h"

namespace engine::lua {

// Message handler: the error text (or a description of a non-text error) plus the traceback.
int Traceback(lua_State* L);

// Calls the function below the `nargs` arguments on top of the stack, protected, with
// Traceback as handler. Leaves `nresults` results, or the error text, like lua_pcall.
int ProtectedCall(lua_State* L, int nargs, int nresults);

// The text of the error value at `index` (never raises).
std::string ErrorText(lua_State* L, int index);

// The name of the value's type for error texts: a bound type's full name, else Lua's.
const char* ValueTypeName(lua_State* L, int index);

}  // namespace engine::lua
