#pragma once
// The Lua 5.4 C API. Debian builds Lua as C: a Lua error is a longjmp, so no C++ object
// may be alive in a frame that a Lua error can cross.
#include <lua.hpp>
