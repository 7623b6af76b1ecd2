#pragma once
// Turns a message into Lua tables through reflection.
#include <google/protobuf/message.h>
#include <lua.hpp>

#include <string>

namespace engine::luamodules::proto {

// Pushes the message as a table and returns true, or fills error and returns
// false. Fields without presence are left out, as are unset optional ones.
bool PushMessage(lua_State* L, const google::protobuf::Message& message, std::string& error);

}  // namespace engine::luamodules::proto
