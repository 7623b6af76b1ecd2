#include "engine/luamodules/JsonDecoder.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstring>
#include <exception>
#include <string>

#include "engine/core/Format.h"
#include "engine/luamodules/JsonTypes.h"
#include "engine/luamodules/LuaBox.h"
#include "engine/luamodules/Utf8.h"

namespace engine::luamodules::json {
namespace {

// Iterative parsing keeps a nesting bomb off the C stack; depth is capped while
// the document becomes Lua values.
constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag |
                                 rapidjson::kParseFullPrecisionFlag;

bool PushValue(lua_State* L, const rapidjson::Value& value, int depth, std::string& error);

// The parser lets a lone low surrogate escape through (as bytes that are not
// UTF-8); raw bytes it has already checked.
bool PushString(lua_State* L, const rapidjson::Value& value, std::string& error) {
    if (!IsValidUtf8(value.GetString(), value.GetStringLength())) {
        error = "string holds a lone surrogate escape";
        return false;
    }
    lua_pushlstring(L, value.GetString(), value.GetStringLength());
    return true;
}

bool PushArray(lua_State* L, const rapidjson::Value& value, int depth, std::string& error) {
    rapidjson::SizeType size = value.Size();
    lua_createtable(L, static_cast<int>(size), 0);
    for (rapidjson::SizeType i = 0; i < size; ++i) {
        if (!PushValue(L, value[i], depth + 1, error)) return false;
        lua_rawseti(L, -2, static_cast<lua_Integer>(i) + 1);
    }
    // An empty array keeps its kind, so it encodes back as [].
    if (size == 0) {
        PushMarker(L, TableKind::Array);
        lua_setmetatable(L, -2);
    }
    return true;
}

bool PushObject(lua_State* L, const rapidjson::Value& value, int depth, std::string& error) {
    lua_createtable(L, 0, static_cast<int>(value.MemberCount()));
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
        if (!PushString(L, it->name, error)) return false;
        if (!PushValue(L, it->value, depth + 1, error)) return false;
        lua_rawset(L, -3);
    }
    return true;
}

void PushNumber(lua_State* L, const rapidjson::Value& value) {
    if (value.IsInt64()) {
        lua_pushinteger(L, static_cast<lua_Integer>(value.GetInt64()));
    } else {
        // Doubles, and integers beyond the range of a Lua integer.
        lua_pushnumber(L, static_cast<lua_Number>(value.GetDouble()));
    }
}

bool PushValue(lua_State* L, const rapidjson::Value& value, int depth, std::string& error) {
    if (!lua_checkstack(L, 4)) {
        error = "out of Lua stack space";
        return false;
    }
    switch (value.GetType()) {
    case rapidjson::kNullType: PushNull(L); return true;
    case rapidjson::kFalseType: lua_pushboolean(L, 0); return true;
    case rapidjson::kTrueType: lua_pushboolean(L, 1); return true;
    case rapidjson::kNumberType: PushNumber(L, value); return true;
    case rapidjson::kStringType: return PushString(L, value, error);
    case rapidjson::kArrayType:
    case rapidjson::kObjectType:
        if (depth >= kMaxDepth) {
            error = Format("nesting deeper than {0} levels", kMaxDepth);
            return false;
        }
        return value.IsArray() ? PushArray(L, value, depth, error) : PushObject(L, value, depth, error);
    }
    error = "unknown JSON value type";
    return false;
}

// Fills error when the text does not parse; the document sits in a box on the stack.
void ParseInto(rapidjson::Document& document, const char* text, std::size_t size, std::string& error) {
    // The parser reads a zero byte as the end of the text, which would hide what follows it.
    if (const void* zero = std::memchr(text, 0, size)) {
        error = Format("zero byte at offset {0}", static_cast<const char*>(zero) - text);
        return;
    }
    document.Parse<kParseFlags>(text, size);
    if (document.HasParseError()) {
        error = Format("{0} at offset {1}", rapidjson::GetParseError_En(document.GetParseError()),
                       document.GetErrorOffset());
    }
}

}  // namespace

bool Decode(lua_State* L, const char* text, std::size_t size) {
    int base = lua_gettop(L);
    std::string error;
    try {
        auto* document = PushBox<rapidjson::Document>(L);
        ParseInto(*document, text, size, error);
        if (error.empty() && PushValue(L, *document, 0, error)) {
            ReleaseBox(L, base + 1);
            lua_replace(L, base + 1);
            return true;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    ReleaseBox(L, base + 1);
    lua_settop(L, base);
    lua_pushstring(L, ("rapidjson.decode: " + error).c_str());
    return false;
}

}  // namespace engine::luamodules::json
