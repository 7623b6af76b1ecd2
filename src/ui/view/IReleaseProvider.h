#pragma once
// The panel's release contract lives with the Lua binding, which looks for it.
#include "luabind/binding/IReleaseProvider.h"
