#include "Registration.h"

#include "framework/FrameworkTypes.h"
#include "lua/LuaSystem.h"
#include "net/handler/NetHandler.h"

namespace app {

void RegisterAllTypes() {
    CV::RegisterFrameworkTypes();
    CV::Lua::RegisterLuaTypes();
    CV::RegisterNetLua();
}

}  // namespace app
