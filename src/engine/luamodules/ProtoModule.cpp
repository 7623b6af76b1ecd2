// The "protobuf.c" module: the Lua face of the schema pool and the codec.
#include <google/protobuf/stubs/logging.h>

#include <climits>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/luamodules/LuaBox.h"
#include "engine/luamodules/LuaModules.h"
#include "engine/luamodules/ProtoDecoder.h"
#include "engine/luamodules/ProtoEncoder.h"
#include "engine/luamodules/ProtoPool.h"

namespace engine::luamodules {
namespace {

namespace pb = google::protobuf;
using proto::ProtoPool;

// Lets Lua load protobuf schemas and turn tables into message bytes and back. Each Lua function
// checks its arguments and the pool first, while no C++ object needing a destructor exists, then
// calls a worker that catches C++ exceptions and leaves one result or one error message on the
// stack. Messages in progress sit in userdata boxes on the Lua stack, so an error raised by Lua
// midway leaves them to the garbage collector. The functions share one pool per state, so a type
// must be in it before encode or decode can name it.
constexpr const char* kPoolKey = "engine.luamodules.protobuf.pool";

// Every worker below pushes its result and returns true, or pushes an error
// message and returns false; the Lua function raises it after the worker's
// C++ objects are gone.
bool PushError(lua_State* L, int top, const char* function, const std::string& error) {
    // Drops whatever the worker left above top, half-built tables included, so the message is the
    // one value added. Lua copies the text, so the temporary string may die here.
    lua_settop(L, top);
    lua_pushstring(L, (std::string("protobuf.c.") + function + ": " + error).c_str());
    return false;
}

// The pool is an upvalue of every function; it is gone only while the state closes.
ProtoPool& CheckPool(lua_State* L) {
    auto* pool = BoxObject<ProtoPool>(L, lua_upvalueindex(1));
    // luaL_error does not return, so the dereference below never sees null.
    if (!pool) luaL_error(L, "protobuf.c: the schema pool is closed");
    return *pool;
}

bool LoadSet(lua_State* L, ProtoPool& pool, const char* bytes, size_t size) {
    int top = lua_gettop(L);
    std::string error;
    try {
        error = pool.Load(bytes, size);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    // An empty string is the success signal of ProtoPool::Load.
    if (error.empty()) return true;
    Debug::LogError("protobuf.c.load: " + error);
    return PushError(L, top, "load", error);
}

// Boxed rather than local: lua_pushlstring can raise a memory error, and that jump would skip the
// destructors of locals holding the message and its bytes.
struct EncodeWork {
    std::unique_ptr<pb::Message> message;
    std::string bytes;
};

bool EncodeMessage(lua_State* L, ProtoPool& pool, const char* name, int table) {
    int top = lua_gettop(L);
    std::string error;
    try {
        const pb::Descriptor* type = pool.FindMessage(name);
        if (!type) return PushError(L, top, "encode", std::string("unknown message type '") + name + "'");
        auto* work = PushBox<EncodeWork>(L);
        work->message = pool.NewMessage(type);
        proto::ProtoEncoder encoder(L);
        if (!encoder.Encode(table, *work->message)) {
            // The encoder's text already names the field; PushError adds only the function in
            // front.
            error = encoder.Error();
        } else if (!work->message->IsInitialized()) {
            // Checked apart from serializing so that the error can list the missing fields; the
            // partial serializer below does not look at them again.
            error = type->full_name() + ": required fields not set: " + work->message->InitializationErrorString();
        } else if (!work->message->SerializePartialToString(&work->bytes)) {
            error = type->full_name() + ": the message is too large to serialize";
        } else {
            lua_pushlstring(L, work->bytes.data(), work->bytes.size());
            // The box is at top + 1 and the result at top + 2. Removing the emptied box moves the
            // result down to top + 1, where the caller returns it.
            ReleaseBox(L, top + 1);
            lua_remove(L, top + 1);
            return true;
        }
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    // Nothing lies above top if the failure came before the box was pushed, for example in
    // FindMessage.
    if (lua_gettop(L) > top) ReleaseBox(L, top + 1);
    return PushError(L, top, "encode", error);
}

bool Parse(pb::Message& message, const char* bytes, size_t size) {
    // The parser takes an int size, so a longer input is refused before the cast could wrap.
    if (size > static_cast<size_t>(INT_MAX)) return false;
    // The parser's own complaints (invalid UTF-8 and the like) become our error message.
    pb::LogSilencer quiet;
    return message.ParsePartialFromArray(bytes, static_cast<int>(size));
}

bool DecodeMessage(lua_State* L, ProtoPool& pool, const char* name, const char* bytes, size_t size) {
    int top = lua_gettop(L);
    std::string error;
    try {
        const pb::Descriptor* type = pool.FindMessage(name);
        if (!type) return PushError(L, top, "decode", std::string("unknown message type '") + name + "'");
        auto* message = PushBox<std::unique_ptr<pb::Message>>(L);
        *message = pool.NewMessage(type);
        // The partial parse accepts missing required fields, which keeps corrupt bytes and
        // incomplete messages as two separate errors.
        if (!Parse(**message, bytes, size)) {
            error = type->full_name() + ": bytes are truncated or corrupt";
        } else if (!(*message)->IsInitialized()) {
            error = type->full_name() + ": required fields not set: " + (*message)->InitializationErrorString();
        } else if (proto::PushMessage(L, **message, error)) {
            ReleaseBox(L, top + 1);
            lua_remove(L, top + 1);
            return true;
        } else {
            // PushMessage filled error; the type name goes in front of it. Any values it left on
            // the stack go with PushError.
            error = type->full_name() + ": " + error;
        }
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    if (lua_gettop(L) > top) ReleaseBox(L, top + 1);
    return PushError(L, top, "decode", error);
}

bool PushExists(lua_State* L, ProtoPool& pool, const char* name) {
    try {
        // Looks up message types alone, so the name of an enum gives false.
        lua_pushboolean(L, pool.FindMessage(name) != nullptr);
        return true;
    } catch (...) {
        return PushError(L, lua_gettop(L), "exists", "lookup failed");
    }
}

// enum_value (number == nullptr) or enum_name; an unknown value gives nil.
bool PushEnumLookup(lua_State* L, ProtoPool& pool, const char* enumName, const char* valueName, lua_Integer number) {
    const char* function = valueName ? "enum_value" : "enum_name";
    int top = lua_gettop(L);
    try {
        const pb::EnumDescriptor* type = pool.FindEnum(enumName);
        if (!type) return PushError(L, top, function, std::string("unknown enum type '") + enumName + "'");
        const pb::EnumValueDescriptor* value = nullptr;
        // The range check comes before the cast: 4294967297 would otherwise typically wrap to 1
        // and return the name of value 1, while here it gives nil. When several names share a
        // number, the first one defined is returned.
        if (valueName) value = type->FindValueByName(valueName);
        else if (number >= INT_MIN && number <= INT_MAX) value = type->FindValueByNumber(static_cast<int>(number));
        if (!value) lua_pushnil(L);
        else if (valueName) lua_pushinteger(L, value->number());
        else lua_pushstring(L, value->name().c_str());
        return true;
    } catch (...) {
        return PushError(L, top, function, "lookup failed");
    }
}

int Load(lua_State* L) {
    // A strict type check: a number is refused rather than converted, so lua_tolstring returns the
    // argument's own bytes. They stay valid while the argument is on the stack.
    luaL_checktype(L, 1, LUA_TSTRING);
    ProtoPool& pool = CheckPool(L);
    size_t size = 0;
    const char* bytes = lua_tolstring(L, 1, &size);
    if (!LoadSet(L, pool, bytes, size)) return lua_error(L);
    lua_pushboolean(L, 1);
    return 1;
}

int Encode(lua_State* L) {
    luaL_checktype(L, 1, LUA_TSTRING);
    luaL_checktype(L, 2, LUA_TTABLE);
    ProtoPool& pool = CheckPool(L);
    // Extra arguments are dropped, so the table is at index 2 and the worker's box lands at 3.
    lua_settop(L, 2);
    if (!EncodeMessage(L, pool, lua_tostring(L, 1), 2)) return lua_error(L);
    return 1;
}

int Decode(lua_State* L) {
    luaL_checktype(L, 1, LUA_TSTRING);
    luaL_checktype(L, 2, LUA_TSTRING);
    ProtoPool& pool = CheckPool(L);
    lua_settop(L, 2);
    size_t size = 0;
    const char* bytes = lua_tolstring(L, 2, &size);
    if (!DecodeMessage(L, pool, lua_tostring(L, 1), bytes, size)) return lua_error(L);
    return 1;
}

int Exists(lua_State* L) {
    luaL_checktype(L, 1, LUA_TSTRING);
    ProtoPool& pool = CheckPool(L);
    if (!PushExists(L, pool, lua_tostring(L, 1))) return lua_error(L);
    return 1;
}

int EnumValue(lua_State* L) {
    luaL_checktype(L, 1, LUA_TSTRING);
    luaL_checktype(L, 2, LUA_TSTRING);
    ProtoPool& pool = CheckPool(L);
    if (!PushEnumLookup(L, pool, lua_tostring(L, 1), lua_tostring(L, 2), 0)) return lua_error(L);
    return 1;
}

int EnumName(lua_State* L) {
    luaL_checktype(L, 1, LUA_TSTRING);
    // Unlike the strict string checks, this also takes a float with an integral value or a numeric
    // string, so 3.0 and "3" both mean 3.
    lua_Integer number = luaL_checkinteger(L, 2);
    ProtoPool& pool = CheckPool(L);
    if (!PushEnumLookup(L, pool, lua_tostring(L, 1), nullptr, number)) return lua_error(L);
    return 1;
}

// The null pair ends the list for luaL_setfuncs. It must stay a real array, since luaL_newlibtable
// sizes the table from it.
const luaL_Reg kFunctions[] = {
    {"load", Load},
    {"encode", Encode},
    {"decode", Decode},
    {"exists", Exists},
    {"enum_value", EnumValue},
    {"enum_name", EnumName},
    {nullptr, nullptr},
};

// One pool per state, kept in the registry so a second require shares it and
// closing the state frees it.
bool PushPool(lua_State* L) {
    if (lua_getfield(L, LUA_REGISTRYINDEX, kPoolKey) == LUA_TUSERDATA) return true;
    // The stack height before lua_getfield pushed its value, which the failure path restores.
    int top = lua_gettop(L) - 1;
    lua_pop(L, 1);
    std::string error;
    try {
        PushBox<ProtoPool>(L);
        // lua_setfield pops this copy, leaving the original on top for the caller, just as when
        // the pool was found.
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kPoolKey);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown failure";
    }
    lua_settop(L, top);
    lua_pushstring(L, ("protobuf.c: cannot create the schema pool: " + error).c_str());
    return false;
}

}  // namespace

int luaopen_protobuf_c(lua_State* L) {
    if (!PushPool(L)) return lua_error(L);
    luaL_newlibtable(L, kFunctions);
    // luaL_setfuncs pops this copy and gives it to each function as upvalue 1, where CheckPool
    // looks for it.
    lua_pushvalue(L, -2);
    luaL_setfuncs(L, kFunctions, 1);
    return 1;
}

}  // namespace engine::luamodules
