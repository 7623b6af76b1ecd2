#include "engine/luamodules/ProtoEncoder.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/core/Format.h"
#include "engine/luamodules/ProtoLimits.h"
#include "engine/luamodules/Utf8.h"

namespace engine::luamodules::proto {
namespace {

namespace pb = google::protobuf;

bool IsProto3(const pb::FileDescriptor* file) {
    return file->syntax() == pb::FileDescriptor::SYNTAX_PROTO3;
}

}  // namespace

bool ProtoEncoder::Encode(int index, Message& message) {
    m_Error.clear();
    m_Path.clear();
    if (Table(lua_absindex(m_L, index), message, 0)) return true;
    m_Error = message.GetDescriptor()->full_name() + m_Path + ": " + m_Error;
    return false;
}

// Lua calls made during the walk only read (lua_next, raw gets, lua_tolstring on
// strings) and cannot raise, so the walk may hold C++ objects.
bool ProtoEncoder::Table(int index, Message& message, int depth) {
    if (depth >= kMaxDepth) return Fail(Format("nesting deeper than {0} levels (a cyclic table?)", kMaxDepth));
    if (!lua_checkstack(m_L, 6)) return Fail("out of Lua stack space");
    const pb::Descriptor* type = message.GetDescriptor();
    lua_pushnil(m_L);
    while (lua_next(m_L, index)) {
        if (lua_type(m_L, -2) != LUA_TSTRING)
            return Fail(Format("field names must be strings, got {0}", luaL_typename(m_L, -2)));
        size_t size = 0;
        const char* text = lua_tolstring(m_L, -2, &size);
        std::string name(text, size);
        const Field* field = type->FindFieldByName(name);
        if (!field) return Fail("no field named '" + name + "'");
        if (!Member(lua_gettop(m_L), message, field, depth)) {
            Prefix("." + name);
            return false;
        }
        lua_pop(m_L, 1);
    }
    return true;
}

bool ProtoEncoder::Member(int index, Message& message, const Field* field, int depth) {
    if (field->is_map()) return Map(index, message, field, depth);
    if (field->is_repeated()) return Repeated(index, message, field, depth);
    if (!OneofFree(message, field)) return false;
    return Value(index, message, field, Mode::Set, depth);
}

bool ProtoEncoder::OneofFree(const Message& message, const Field* field) {
    const pb::OneofDescriptor* oneof = field->real_containing_oneof();
    if (!oneof) return true;
    const Field* current = message.GetReflection()->GetOneofFieldDescriptor(message, oneof);
    if (!current || current == field) return true;
    return Fail("'" + current->name() + "' is set too, but oneof '" + oneof->name() + "' holds only one field");
}

bool ProtoEncoder::Repeated(int index, Message& message, const Field* field, int depth) {
    if (lua_type(m_L, index) != LUA_TTABLE) return Expect("an array", index);
    lua_Integer length = ArrayLength(index);
    if (length < 0) return Fail("expects an array, a table with keys 1..n");
    for (lua_Integer i = 1; i <= length; ++i) {
        lua_rawgeti(m_L, index, i);
        if (!Value(lua_gettop(m_L), message, field, Mode::Add, depth)) {
            Prefix(Format("[{0}]", i));
            return false;
        }
        lua_pop(m_L, 1);
    }
    return true;
}

lua_Integer ProtoEncoder::ArrayLength(int index) {
    auto length = static_cast<lua_Integer>(lua_rawlen(m_L, index));
    lua_Integer count = 0;
    lua_pushnil(m_L);
    while (lua_next(m_L, index)) {
        lua_pop(m_L, 1);
        lua_Integer key = lua_isinteger(m_L, -1) ? lua_tointeger(m_L, -1) : 0;
        if (key < 1 || key > length) {
            lua_pop(m_L, 1);
            return -1;
        }
        ++count;
    }
    return count == length ? length : -1;
}

bool ProtoEncoder::Map(int index, Message& message, const Field* field, int depth) {
    if (lua_type(m_L, index) != LUA_TTABLE) return Expect("a table", index);
    const pb::Descriptor* entryType = field->message_type();
    const Field* keyField = entryType->map_key();
    const Field* valueField = entryType->map_value();
    lua_pushnil(m_L);
    while (lua_next(m_L, index)) {
        int valueIndex = lua_gettop(m_L);
        Message* entry = message.GetReflection()->AddMessage(&message, field);
        bool ok = Scalar(valueIndex - 1, *entry, keyField, Mode::Set) &&
                  Value(valueIndex, *entry, valueField, Mode::Set, depth);
        if (!ok) {
            Prefix(Format("[{0}]", KeyText(valueIndex - 1)));
            return false;
        }
        lua_pop(m_L, 1);
    }
    return true;
}

// Reads the key without converting it in place, which would upset lua_next.
std::string ProtoEncoder::KeyText(int index) {
    switch (lua_type(m_L, index)) {
    case LUA_TSTRING: return Format("\"{0}\"", lua_tostring(m_L, index));
    case LUA_TBOOLEAN: return lua_toboolean(m_L, index) ? "true" : "false";
    case LUA_TNUMBER:
        if (lua_isinteger(m_L, index)) return std::to_string(lua_tointeger(m_L, index));
        return Format("{0}", static_cast<double>(lua_tonumber(m_L, index)));
    default: return luaL_typename(m_L, index);
    }
}

bool ProtoEncoder::Value(int index, Message& message, const Field* field, Mode mode, int depth) {
    if (field->cpp_type() != Field::CPPTYPE_MESSAGE) return Scalar(index, message, field, mode);
    if (lua_type(m_L, index) != LUA_TTABLE) return Expect("a table", index);
    const pb::Reflection* reflection = message.GetReflection();
    Message* child = mode == Mode::Set ? reflection->MutableMessage(&message, field)
                                       : reflection->AddMessage(&message, field);
    return Table(index, *child, depth + 1);
}

bool ProtoEncoder::Scalar(int index, Message& message, const Field* field, Mode mode) {
    const pb::Reflection* r = message.GetReflection();
    bool set = mode == Mode::Set;
    lua_Integer integer = 0;
    switch (field->cpp_type()) {
    case Field::CPPTYPE_INT32:
        if (!Integer(index, INT32_MIN, INT32_MAX, integer)) return false;
        set ? r->SetInt32(&message, field, static_cast<int32_t>(integer))
            : r->AddInt32(&message, field, static_cast<int32_t>(integer));
        return true;
    case Field::CPPTYPE_INT64:
        if (!Integer(index, LUA_MININTEGER, LUA_MAXINTEGER, integer)) return false;
        set ? r->SetInt64(&message, field, integer) : r->AddInt64(&message, field, integer);
        return true;
    case Field::CPPTYPE_UINT32:
        if (!Integer(index, 0, UINT32_MAX, integer)) return false;
        set ? r->SetUInt32(&message, field, static_cast<uint32_t>(integer))
            : r->AddUInt32(&message, field, static_cast<uint32_t>(integer));
        return true;
    case Field::CPPTYPE_UINT64:
        // Values above the Lua integer range travel as negative integers, bit for bit.
        if (!Integer(index, LUA_MININTEGER, LUA_MAXINTEGER, integer)) return false;
        set ? r->SetUInt64(&message, field, static_cast<uint64_t>(integer))
            : r->AddUInt64(&message, field, static_cast<uint64_t>(integer));
        return true;
    case Field::CPPTYPE_DOUBLE: {
        if (lua_type(m_L, index) != LUA_TNUMBER) return Expect("a number", index);
        auto value = static_cast<double>(lua_tonumber(m_L, index));
        set ? r->SetDouble(&message, field, value) : r->AddDouble(&message, field, value);
        return true;
    }
    case Field::CPPTYPE_FLOAT: {
        if (lua_type(m_L, index) != LUA_TNUMBER) return Expect("a number", index);
        auto value = static_cast<double>(lua_tonumber(m_L, index));
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return Fail(Format("{0} is out of range for a float", value));
        set ? r->SetFloat(&message, field, static_cast<float>(value))
            : r->AddFloat(&message, field, static_cast<float>(value));
        return true;
    }
    case Field::CPPTYPE_BOOL: {
        if (lua_type(m_L, index) != LUA_TBOOLEAN) return Expect("a boolean", index);
        bool value = lua_toboolean(m_L, index) != 0;
        set ? r->SetBool(&message, field, value) : r->AddBool(&message, field, value);
        return true;
    }
    case Field::CPPTYPE_ENUM: return Enum(index, message, field, mode);
    case Field::CPPTYPE_STRING: return String(index, message, field, mode);
    case Field::CPPTYPE_MESSAGE: break;
    }
    return Fail("expects a table");
}

bool ProtoEncoder::Enum(int index, Message& message, const Field* field, Mode mode) {
    const pb::Reflection* r = message.GetReflection();
    const pb::EnumDescriptor* type = field->enum_type();
    if (lua_type(m_L, index) == LUA_TSTRING) {
        std::string name = lua_tostring(m_L, index);
        const pb::EnumValueDescriptor* value = type->FindValueByName(name);
        if (!value) return Fail("'" + name + "' is not a value of " + type->full_name());
        mode == Mode::Set ? r->SetEnum(&message, field, value) : r->AddEnum(&message, field, value);
        return true;
    }
    if (lua_type(m_L, index) != LUA_TNUMBER) return Expect("an enum name or number", index);
    lua_Integer number = 0;
    if (!Integer(index, INT32_MIN, INT32_MAX, number)) return false;
    // Proto2 enums are closed: a number outside the enum would be dropped on the wire.
    if (!IsProto3(type->file()) && !type->FindValueByNumber(static_cast<int>(number)))
        return Fail(Format("{0} is not a value of {1}", number, type->full_name()));
    mode == Mode::Set ? r->SetEnumValue(&message, field, static_cast<int>(number))
                      : r->AddEnumValue(&message, field, static_cast<int>(number));
    return true;
}

bool ProtoEncoder::String(int index, Message& message, const Field* field, Mode mode) {
    bool bytes = field->type() == Field::TYPE_BYTES;
    if (lua_type(m_L, index) != LUA_TSTRING) return Expect(bytes ? "a string of bytes" : "a string", index);
    size_t size = 0;
    const char* text = lua_tolstring(m_L, index, &size);
    // The wire parser refuses proto3 strings that are not UTF-8; refuse them here first.
    if (!bytes && IsProto3(field->file()) && !IsValidUtf8(text, size))
        return Fail("expects valid UTF-8 text (raw bytes belong in a bytes field)");
    const pb::Reflection* r = message.GetReflection();
    mode == Mode::Set ? r->SetString(&message, field, std::string(text, size))
                      : r->AddString(&message, field, std::string(text, size));
    return true;
}

bool ProtoEncoder::Integer(int index, lua_Integer low, lua_Integer high, lua_Integer& out) {
    if (lua_type(m_L, index) != LUA_TNUMBER) return Expect("an integer", index);
    int exact = 0;
    out = lua_tointegerx(m_L, index, &exact);
    if (!exact) return Fail(Format("expects an integer, got {0}", static_cast<double>(lua_tonumber(m_L, index))));
    if (out < low || out > high) return Fail(Format("{0} is out of range", out));
    return true;
}

bool ProtoEncoder::Fail(std::string message) {
    m_Error = std::move(message);
    return false;
}

bool ProtoEncoder::Expect(const char* what, int index) {
    return Fail(Format("expects {0}, got {1}", what, luaL_typename(m_L, index)));
}

}  // namespace engine::luamodules::proto
