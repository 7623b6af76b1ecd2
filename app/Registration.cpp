#include "Registration.h"

#include "framework/FrameworkTypes.h"
#include "lua/LuaSystem.h"
#include "net/handler/NetHandler.h"
#include "startup/procedures/StartupProcedures.h"

namespace app {

void RegisterAllTypes() {
    CV::RegisterFrameworkTypes();
    CV::Lua::RegisterLuaTypes();
    CV::RegisterNetLua();
    CV::RegisterProcedureTypes();
}

}  // namespace app
