#include "Registration.h"

#include "framework/FrameworkTypes.h"
#include "lua/LuaSystem.h"

namespace app {

void RegisterAllTypes() {
    CV::RegisterFrameworkTypes();
    CV::Lua::RegisterLuaTypes();
}

}  // namespace app
